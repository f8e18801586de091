#include "text/contents_pages.h"

#include <QList>
#include <QRegularExpression>
#include <algorithm>

namespace pv {

namespace {

constexpr int kLeastContentsLines = 4;
constexpr double kContentsShare = 0.6;
constexpr double kContinuedShare = 0.4;  // under a heading, or after a contents page
constexpr int kHeadingLines = 3;         // where a contents heading may stand

const QString kPageNumber = QStringLiteral("(?:[0-9]{1,4}|[ivxlcdm]{1,7})");

bool isEntry(const QString& line) {
    static const QRegularExpression entry(
        QStringLiteral("(\\.\\s?\\.\\s?\\.\\s?\\.|…\\s?…|\\S\\s+%1(\\s*[-–,]\\s*%1)*\\.?$)")
            .arg(kPageNumber),
        QRegularExpression::CaseInsensitiveOption);
    return entry.match(line).hasMatch();
}

bool isNumberOnly(const QString& line) {
    static const QRegularExpression number(
        QStringLiteral("^[.\\s…]*%1(\\s*[-–,]\\s*%1)*$").arg(kPageNumber),
        QRegularExpression::CaseInsensitiveOption);
    return number.match(line).hasMatch();
}

// Dot leaders in a line: entries run together when the converter lost the line breaks.
int leaderCount(const QString& line) {
    static const QRegularExpression leader(QStringLiteral("(?:\\.\\s?){4,}|(?:…\\s?){2,}"));
    int count = 0;
    for (auto it = leader.globalMatch(line); it.hasNext(); it.next()) {
        ++count;
    }
    return count;
}

// Numbers on lines of their own that count up one by one: the line numbers of a listing, not
// the page numbers of entries.
bool lineNumbers(const QList<int>& numbers) {
    constexpr int kLeastNumbered = 4;
    constexpr double kStepsByOne = 0.8;
    if (numbers.size() < kLeastNumbered) {
        return false;
    }
    int byOne = 0;
    for (qsizetype i = 1; i < numbers.size(); ++i) {
        byOne += numbers[i] == numbers[i - 1] + 1 ? 1 : 0;
    }
    return byOne >= kStepsByOne * (numbers.size() - 1);
}

bool hasLetter(const QString& line) {
    for (const QChar c : line) {
        if (c.isLetter()) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsContentsLine(const QString& line) {
    return !hasLetter(line) || isEntry(line) || isNumberOnly(line);
}

bool IsContentsHeading(const QString& line) {
    static const QRegularExpression heading(
        QStringLiteral("^\\W*(table of contents|contents|index|inhalt|inhaltsverzeichnis|"
                       "register|table des matières|sommaire|index alphabétique|"
                       "содержание|оглавление|указатель|предметный указатель|índice|indice|"
                       "sommario|spis treści|obsah|rejstřík|innhold)\\W*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return heading.match(line.trimmed()).hasMatch();
}

bool IsContentsPage(const QStringList& lines, bool afterContents) {
    int filled = 0;
    int entries = 0;
    int closing = 0;  // entries closed by a number on the line below
    bool underHeading = false;
    QList<int> alone;  // the arabic numbers on lines of their own, in order
    QString previous;
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t.isEmpty()) {
            continue;
        }
        if (filled < kHeadingLines && IsContentsHeading(t)) {
            underHeading = true;
        }
        // Entries run together count one a leader, as the lines they were.
        const int leaders = leaderCount(t);
        filled += std::max(1, leaders);
        if (isNumberOnly(t)) {
            bool arabic = false;
            const int number = t.toInt(&arabic);
            if (arabic) {
                alone.append(number);
            }
            // A page number on its own line closes the entry above it.
            if (hasLetter(previous) && !isEntry(previous)) {
                closing += 2;
            }
        } else if (leaders > 1) {
            entries += leaders;
        } else if (isEntry(t)) {
            ++entries;
        }
        previous = t;
    }
    if (!lineNumbers(alone)) {
        entries += closing;
    }
    const double share = (underHeading || afterContents) ? kContinuedShare : kContentsShare;
    return filled >= kLeastContentsLines && entries >= share * filled;
}

}  // namespace pv

#include "text/contents_pages.h"

#include <QRegularExpression>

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
    bool underHeading = false;
    QString previous;
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t.isEmpty()) {
            continue;
        }
        if (filled < kHeadingLines && IsContentsHeading(t)) {
            underHeading = true;
        }
        ++filled;
        if (isNumberOnly(t)) {
            // A page number on its own line closes the entry above it.
            if (hasLetter(previous) && !isEntry(previous)) {
                entries += 2;
            }
        } else if (isEntry(t)) {
            ++entries;
        }
        previous = t;
    }
    const double share = (underHeading || afterContents) ? kContinuedShare : kContentsShare;
    return filled >= kLeastContentsLines && entries >= share * filled;
}

}  // namespace pv

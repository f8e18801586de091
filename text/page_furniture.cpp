/*
 * Identifies page furniture: running heads and feet, page numbers, and chapter labels that must
 * not be taken for furniture. EdgeLines picks the first and last three non-blank lines of a page.
 * RunningHeads is filled through addPage for every page before being queried. For each edge it
 * keeps, per line key, the pages where that key appeared, and it keeps the first words of each
 * page's first line. repeatsNear and leadingHeadWords then compare a page only with those pages
 * nearby.
 */
#include "text/page_furniture.h"

#include <QRegularExpression>
#include <algorithm>

#include "text/words.h"

namespace pv {

namespace {

constexpr int kEdgeLines = 3;
constexpr int kNearPages = 2;      // running heads alternate between left and right pages
constexpr int kHeadWordsKept = 8;  // words of a page's first line kept for the comparison
constexpr int kLeastHeadWords = 3;
constexpr int kHeadNeighbours = 4;  // pages either side where a run-in head must come back
constexpr int kLeastHeadRepeats = 2;
// "Chapter 3" has a single letter word and is a label. "Chapter 3: The Storm" has three and may
// still be judged a running head.
constexpr int kLabelWords = 1;  // "Chapter 3: The Storm" on every page is a running head

bool isLetterOrMark(QChar c) {
    return c.isLetter() || c.isMark();
}

QStringList letterWords(const QString& line) {
    return LowercaseWords(line, isLetterOrMark);
}

// The page itself is excluded, so a line counts only if another page within two has it: page 12
// with the list {10, 12} is near; page 10 with the list {10} is not.
bool nearIn(const QList<int>& pages, int page) {
    return std::any_of(pages.cbegin(), pages.cend(), [page](int other) {
        return other != page && std::abs(other - page) <= kNearPages;
    });
}

int commonStart(const QStringList& a, const QStringList& b) {
    int n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) {
        ++n;
    }
    return n;
}

}  // namespace

QList<EdgeLine> EdgeLines(const QStringList& lines) {
    QList<int> filled;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty()) {
            filled.append(i);
        }
    }
    QList<EdgeLine> edges;
    for (int k = 0; k < filled.size(); ++k) {
        const bool top = k < kEdgeLines;
        // On a page with six or fewer filled lines a line can be both top and bottom: with four,
        // the second and third lines are both.
        const bool bottom = k >= filled.size() - kEdgeLines;
        if (top || bottom) {
            edges.append({filled[k], top, bottom});
        }
    }
    return edges;
}

bool IsPageNumberLine(const QString& line) {
    // Accepts "12", "– 12 –", "Page 3 of 40" and "xiv". Upper-case roman numerals are not
    // accepted.
    static const QRegularExpression number(
        QStringLiteral("^[\\s\\-–—]*([Pp]age\\s+|PAGE\\s+)?([0-9]{1,5}|[ivxlcdm]{1,8})"
                       "(\\s+of\\s+[0-9]{1,5})?[\\s\\-–—]*$"));
    return number.match(line).hasMatch();
}

bool IsNumberedLabel(const QString& line) {
    static const QRegularExpression label(
        QStringLiteral("^\\W*(chapter|kapitel|chapitre|capitolo|capítulo|capitulo|глава|"
                       "part|teil|partie|parte|часть|book|buch|livre|libro|книга|section|"
                       "abschnitt|lecture|lesson|lektion|leçon|урок|rozdział|kapitola|hoofdstuk|"
                       "kapittel|luku)\\s+([0-9]{1,4}|[ivxlcdm]{1,8})\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // Digits are not letters, so the number itself never counts among the words.
    return label.match(line).hasMatch() && letterWords(line).size() <= kLabelWords;
}

QString FurnitureKey(const QString& line) {
    return letterWords(line).join(u' ');
}

void RunningHeads::addPage(int page, const QStringList& lines) {
    // Each key is listed once per page and edge, even if the same line appears twice at that edge.
    QSet<QString> seenTop;
    QSet<QString> seenBottom;
    for (const EdgeLine& edge : EdgeLines(lines)) {
        const QString key = FurnitureKey(lines[edge.index]);
        if (key.isEmpty()) {
            continue;
        }
        if (edge.top && !seenTop.contains(key)) {
            seenTop.insert(key);
            top_[key].append(page);
        }
        if (edge.bottom && !seenBottom.contains(key)) {
            seenBottom.insert(key);
            bottom_[key].append(page);
        }
    }
    // Only the first non-blank line is kept, cut to its first eight words.
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty()) {
            firstWords_.insert(page, letterWords(line).mid(0, kHeadWordsKept));
            break;
        }
    }
}

bool RunningHeads::repeatsNear(int page, const QString& line, const EdgeLine& edge) const {
    const QString key = FurnitureKey(line);
    if (key.isEmpty()) {
        return false;
    }
    return (edge.top && nearIn(top_.value(key), page)) ||
           (edge.bottom && nearIn(bottom_.value(key), page));
}

int RunningHeads::leadingHeadWords(int page) const {
    const QStringList mine = firstWords_.value(page);
    // A first line of three words or fewer is left to the whole-line test.
    if (mine.size() <= kLeastHeadWords) {
        return 0;  // a short first line is a whole-line head or a heading, judged as a line
    }
    QHash<int, int> repeats;  // common length → pages sharing at least that much
    int best = 0;
    for (int other = page - kHeadNeighbours; other <= page + kHeadNeighbours; ++other) {
        if (other == page || !firstWords_.contains(other)) {
            continue;
        }
        const int common = commonStart(mine, firstWords_.value(other));
        // A neighbour whose first line matches in full is not counted, because the whole line
        // would then be the head. Each length from three up to the common start gets one more
        // vote. With 8 words, neighbours sharing 5 and 4 make repeats[3] = 2, repeats[4] = 2 and
        // repeats[5] = 1, so the result is 4.
        if (common >= kLeastHeadWords && common < mine.size()) {
            for (int n = kLeastHeadWords; n <= common; ++n) {
                if (++repeats[n] >= kLeastHeadRepeats) {
                    best = std::max(best, n);
                }
            }
        }
    }
    return best;
}

// Each step skips non-letters, then one run of letters and marks. Leading non-letters after the
// last word are skipped too. "THE STORM 12 It rained" with 2 gives "It rained". With 0 words, only
// the leading non-letters go.
QString AfterWords(const QString& line, int words) {
    qsizetype i = 0;
    for (int seen = 0; i < line.size() && seen < words;) {
        while (i < line.size() && !(line[i].isLetter() || line[i].isMark())) {
            ++i;
        }
        while (i < line.size() && (line[i].isLetter() || line[i].isMark())) {
            ++i;
        }
        ++seen;
    }
    while (i < line.size() && !line[i].isLetter()) {
        ++i;
    }
    return line.mid(i);
}

}  // namespace pv

#include "text/heading_search.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "text/words.h"

namespace pv {

namespace {

constexpr int kLeastWordsInASentence = 3;  // a heading found inside a line must be this long
constexpr int kMostLabelWords = 4;         // "Chapter 3", "2.4", "Part II", "A.1.2"
constexpr int kMostLabelWordLetters = 12;  // "Chapter", "Kapitel", "Appendix", "Глава"
constexpr int kNotAPlace = std::numeric_limits<int>::max();
constexpr int kLinelessWords = 100;  // a page of this many words on one or two lines has no lines

bool isHyphen(QChar c) {
    return c == u'-' || c == QChar(0x00AD) || c == QChar(0x2010) || c == QChar(0x2011);
}

// A section number or letter: "2", "iv", "a".
bool isNumbering(const QString& word) {
    static const QRegularExpression roman(QStringLiteral("^[ivxlcdm]{1,7}$"));
    return word.size() == 1 ||
           std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.isDigit(); }) ||
           roman.match(word).hasMatch();
}

bool isLetterOrNumber(QChar c) {
    return c.isLetterOrNumber();
}

bool stopBetween(const QString& line, int from, int to) {
    for (int i = from; i < to; ++i) {
        if (line[i] == u'.' || line[i] == u'!' || line[i] == u'?' || line[i] == u':') {
            return true;
        }
    }
    return false;
}

}  // namespace

QStringList HeadingWords(const QString& text) {
    return LowercaseWords(text, isLetterOrNumber);
}

HeadingSearch::HeadingSearch(const QStringList& lines, std::function<bool(int)> runningHead)
    : runningHead_(std::move(runningHead)) {
    for (int i = 0; i < lines.size(); ++i) {
        lineStarts_.append(static_cast<int>(words_.size()));
        const QList<std::pair<int, int>> spans = WordSpans(lines[i], isLetterOrNumber);
        for (int w = 0; w < spans.size(); ++w) {
            const auto [start, end] = spans[w];
            const bool stop = w > 0 && stopBetween(lines[i], spans[w - 1].second, start);
            words_.append(
                {HeadingWords(lines[i].mid(start, end - start)).value(0), i, false, stop});
        }
        const QString line = lines[i].trimmed();
        if (words_.size() > lineStarts_.last() && !line.isEmpty() && isHyphen(line.back()) &&
            line.size() >= 2 && line[line.size() - 2].isLetter()) {
            words_.last().splitAtLineEnd = true;
        }
    }
    lineStarts_.append(static_cast<int>(words_.size()));
    const auto filled = std::count_if(lines.cbegin(), lines.cend(),
                                      [](const QString& l) { return !l.trimmed().isEmpty(); });
    lineless_ = filled <= 2 && words_.size() >= kLinelessWords;
}

// One past the last page word of `wanted` starting at `first`, or -1. A word may stand split on
// the page: at a line's end ("Logi-" "cal"), or by a space the text layer put inside it ("ob"
// "jects"), in up to kMostWordPieces pieces.
int HeadingSearch::matchAt(int first, const QStringList& wanted) const {
    constexpr int kMostWordPieces = 3;
    int at = first;
    for (const QString& w : wanted) {
        if (at >= words_.size() || !w.startsWith(words_[at].text) || words_[at].text.isEmpty()) {
            return -1;
        }
        QString joined = words_[at].text;
        int next = at + 1;
        while (joined.size() < w.size() && next < words_.size() && next - at < kMostWordPieces &&
               w.startsWith(joined + words_[next].text) && !words_[next].text.isEmpty()) {
            joined += words_[next].text;
            ++next;
        }
        if (joined != w) {
            return -1;
        }
        at = next;
    }
    return at;
}

// What stands before word `first` on its line: nothing, a section number ("2.4"), a label word
// and its number ("Chapter 3", but also "See 2.4"), or other words.
HeadingSearch::Before HeadingSearch::before(int first) const {
    const int start = lineStarts_[words_[first].line];
    const int count = first - start;
    if (count == 0) {
        return Before::Nothing;
    }
    if (count > kMostLabelWords) {
        return Before::Words;
    }
    for (int i = start + 1; i < first; ++i) {
        if (!isNumbering(words_[i].text)) {
            return Before::Words;
        }
    }
    const QString& lead = words_[start].text;
    if (isNumbering(lead)) {
        return Before::Number;
    }
    const bool labelWord =
        count >= 2 && lead.size() <= kMostLabelWordLetters &&
        std::all_of(lead.cbegin(), lead.cend(), [](QChar c) { return c.isLetter(); });
    return labelWord ? Before::Label : Before::Words;
}

// A text layer without lines runs a page's headings into its sentences: a heading there follows
// its section number, which follows the end of a sentence ("… images. 2 Document Organization");
// on a page that has no lines at all, any number will do ("… structure 8.2.1 IFF Wrapper").
bool HeadingSearch::numberedAfterStop(int first) const {
    int number = first;
    while (number > 0 && first - number < kMostLabelWords && isNumbering(words_[number - 1].text) &&
           words_[number - 1].line == words_[first].line) {
        --number;
    }
    return number < first && (words_[number].afterStop || lineless_);
}

// 0 best: a whole line or run of lines; 1 the start of a line; 2 either on a running head;
// 3 inside a sentence; kNotAPlace where a short heading is only inside one.
int HeadingSearch::rankOf(const Match& match, int wantedWords) const {
    const int lastLine = words_[match.end - 1].line;
    const bool endsLine = match.end == words_.size() || words_[match.end].line != lastLine;
    // A label word is taken as one only before a heading that ends the line.
    const Before lead = before(match.first);
    const bool startsLine = lead == Before::Nothing || lead == Before::Number ||
                            (lead == Before::Label && endsLine) || numberedAfterStop(match.first);
    const bool onHead = runningHead_ && runningHead_(words_[match.first].line);
    if (startsLine) {
        return onHead ? 2 : (endsLine ? 0 : 1);
    }
    return wantedWords >= kLeastWordsInASentence ? 3 : kNotAPlace;
}

HeadingPlace HeadingSearch::best(const QStringList& wanted, int after) const {
    Match chosen;
    int chosenRank = kNotAPlace;
    for (int first = std::max(0, after + 1); first < words_.size(); ++first) {
        const int end = matchAt(first, wanted);
        if (end < 0) {
            continue;
        }
        const Match match{first, end};
        const int rank = rankOf(match, static_cast<int>(wanted.size()));
        if (rank < chosenRank) {
            chosen = match;
            chosenRank = rank;
        }
        if (chosenRank == 0) {
            break;
        }
    }
    if (chosenRank == kNotAPlace) {
        return {};
    }
    return {words_[chosen.first].line, words_[chosen.end - 1].line, chosen.first};
}

HeadingPlace HeadingSearch::find(const QString& heading, int after) const {
    const QStringList wanted = HeadingWords(heading);
    if (wanted.isEmpty()) {
        return {};
    }
    HeadingPlace place = best(wanted, after);
    if (!place.found()) {
        // The outline may number a heading the page does not ("2.4 Logical vectors" over a
        // line "Logical vectors"), or the other way round.
        int numbering = 0;
        while (numbering < wanted.size() - 1 && isNumbering(wanted[numbering])) {
            ++numbering;
        }
        if (numbering > 0) {
            place = best(wanted.mid(numbering), after);
        }
    }
    return place;
}

}  // namespace pv

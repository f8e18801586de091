#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace pv {

// Where a heading stands on a page: its first and last line and the place of its first word
// among the page's words (what a later search starts after).
struct HeadingPlace {
    int line = -1;  // -1: not on the page
    int lastLine = -1;
    int word = -1;
    bool found() const { return line >= 0; }
};

// Finds chapter headings among a page's lines, ignoring case, punctuation and line breaks, and
// joining a word split by a hyphen at a line's end. Places are ranked: the heading as a whole
// line or run of lines, perhaps after a section number or label ("2.4", "Chapter 3", "Kapitel
// 3"); then where it starts a line; then the same on a running head; last, for a heading of
// three words or more, inside a sentence. The first place of the best rank wins.
class HeadingSearch {
  public:
    // `runningHead(i)`: line `i` is a running head, which repeats headings of other places.
    explicit HeadingSearch(const QStringList& lines,
                           std::function<bool(int)> runningHead = nullptr);

    // The best place of `heading` whose first word comes after word `after`.
    HeadingPlace find(const QString& heading, int after = -1) const;

  private:
    struct Word {
        QString text;
        int line = 0;
        bool splitAtLineEnd = false;  // "-" ends its line right after it
        bool afterStop = false;       // a sentence ends just before it: ". 2 Overview"
    };
    struct Match {
        int first = -1;
        int end = -1;  // one past the last word
    };
    int matchAt(int first, const QStringList& wanted) const;
    int rankOf(const Match& match, int wantedWords) const;
    enum class Before { Nothing, Number, Label, Words };
    Before before(int first) const;
    bool numberedAfterStop(int first) const;
    HeadingPlace best(const QStringList& wanted, int after) const;

    QList<Word> words_;
    QList<int> lineStarts_;  // the first word of each line (words_.size() past the last)
    std::function<bool(int)> runningHead_;
    bool lineless_ = false;  // the page's words all on one or two lines
};

// The words of a text as the search compares them: letters and digits, lowercased.
QStringList HeadingWords(const QString& text);

}  // namespace pv

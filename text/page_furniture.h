#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace pv {

// A line at the top or bottom of a page: the first and last three lines with text.
struct EdgeLine {
    int index = 0;
    bool top = false;
    bool bottom = false;
};
QList<EdgeLine> EdgeLines(const QStringList& lines);

// A page number alone on its line, arabic or (in small letters) roman, with or without "Page".
bool IsPageNumberLine(const QString& line);
// A chapter or section label with its own number ("Kapitel 3", "Глава 3", "Chapter 3"): never
// furniture, though every chapter has one.
bool IsNumberedLabel(const QString& line);
// A line's letters only, lowercased, words one space apart: the form in which running heads are
// compared (the page numbers in them differ from page to page).
QString FurnitureKey(const QString& line);

// Where each line at a page's edge stands in the book: a running head (or foot) is a line that
// comes back at the same edge of a page at most two pages away. Learnt page by page in a first
// reading, then asked in a second.
class RunningHeads {
  public:
    void addPage(int page, const QStringList& lines);
    // Whether the line at that edge of the page comes back near it.
    bool repeatsNear(int page, const QString& line, const EdgeLine& edge) const;
    // How many of the first line's words, at its start, are a running head run into the text:
    // the same three or more words begin the first line of two pages nearby. 0 when none.
    int leadingHeadWords(int page) const;

  private:
    QHash<QString, QList<int>> top_;
    QHash<QString, QList<int>> bottom_;
    QHash<int, QStringList> firstWords_;  // each page's first line, its first words
};

// The text of a line after its first `words` words (and what stands between them).
QString AfterWords(const QString& line, int words);

}  // namespace pv

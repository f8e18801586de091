#pragma once

#include <QSet>
#include <QString>

namespace pv {

class SpellingDictionary;

// The words of a book, as the joiner needs them: every word, and the hyphenated words that
// stand inside a line ("right-hand", "floating-point"), lowercased.
struct BookVocabulary {
    QSet<QString> words;
    QSet<QString> repeated;  // of those, the ones written more than once
    QSet<QString> compounds;
    // Adds the words of one line; a word the line ends in with a hyphen is not whole and is left
    // out.
    void addLine(const QString& line);
};

// Decides how a word split by a hyphen at a line's end is read: whole ("re-" "spectively" →
// "respectively") or as the compound it is ("right-" "hand" → "right-hand"). The book's own
// vocabulary speaks first, then the language's spelling dictionary; a split nobody knows is
// joined, since most hyphens at a line's end are the typesetter's.
class HyphenJoiner {
  public:
    HyphenJoiner(const BookVocabulary& vocabulary, const SpellingDictionary* dictionary)
        : vocabulary_(vocabulary), dictionary_(dictionary) {}

    // `left` is the word before the hyphen, `right` the word that begins the next line.
    bool keepsHyphen(const QString& left, const QString& right) const;

  private:
    const BookVocabulary& vocabulary_;
    const SpellingDictionary* dictionary_;
};

// The leading letters of a text (its first word), skipping nothing.
QString FirstWord(const QString& text);
// The trailing letters of a text (its last word).
QString LastWord(const QString& text);

}  // namespace pv

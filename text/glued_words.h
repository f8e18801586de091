#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace pv {

class SpellingDictionary;
struct BookVocabulary;

// Words whose spaces the text layer lost ("Introductionandpreliminaries", "WiesetzeicheinPaket-
// auf") read as the words they are. A word is split only when the dictionary rejects it, the
// book does not write it anywhere else, and it falls into dictionary words of three letters or
// more and the language's short function words, in as few pieces as can be; words of code lines,
// addresses and paths, names with capitals inside (but German nouns) and words written in
// capitals stay whole.
class GluedWords {
  public:
    GluedWords(const BookVocabulary& vocabulary, const SpellingDictionary* dictionary,
               const QString& language);

    // The line with its glued words split; words in `kept` (lowercased) stay whole.
    QString split(const QString& line, const QSet<QString>& kept = {}) const;
    // The pieces of one word; the word alone when it is not glued.
    QStringList pieces(const QString& word) const;

  private:
    bool mayBePiece(const QString& piece) const;

    const BookVocabulary& vocabulary_;
    const SpellingDictionary* dictionary_;
    QString language_;
    QStringList shortWords_;  // the language's common short words (looked up once)
};

}  // namespace pv

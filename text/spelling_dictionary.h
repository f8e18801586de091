#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace pv {

// A spelling dictionary of one language, from the hunspell dictionaries installed on the system.
// Not safe to share between threads: each reader makes its own.
class SpellingDictionary {
  public:
    // Where Debian installs them.
    static QStringList DefaultFolders();
    // The dictionary for a language code ("en", "de", "pt-BR", "ru_RU"), or none when no
    // dictionary of that language is installed (or it cannot be read).
    static std::unique_ptr<SpellingDictionary> ForLanguage(
        const QString& language, const QStringList& folders = DefaultFolders());

    ~SpellingDictionary();
    SpellingDictionary(const SpellingDictionary&) = delete;
    SpellingDictionary& operator=(const SpellingDictionary&) = delete;

    // Whether the word, as written or with its first letter capitalised as at a sentence's
    // start, is spelled right.
    bool knows(const QString& word) const;
    // The same, but only as a word of its own, not one the dictionary makes up of others.
    bool knowsAsItsOwn(const QString& word) const;
    QString file() const { return file_; }

  private:
    SpellingDictionary(std::unique_ptr<Hunspell> speller, QString file, bool latin1);
    bool knows(const QString& word, bool compounds) const;

    std::unique_ptr<Hunspell> speller_;
    QString file_;
    bool latin1_ = false;  // the dictionary's words are ISO 8859-1, not UTF-8
};

}  // namespace pv

#pragma once

#include <QString>

namespace pv {

// How a text's symbols, web addresses, number ranges and currency amounts are said in one
// language. For a language without a table of its own the symbols are left to the speech
// engine, which reads many of them itself.
class SpokenSymbols {
  public:
    // "en", "de-CH", "fr_FR" … the part before any region counts.
    static SpokenSymbols ForLanguage(const QString& language);

    bool hasWords() const { return row_ >= 0; }
    // For an engine that reads bytes, not UTF-8: what is left after the words is spelled in ASCII.
    void spellInAscii() { ascii_ = true; }
    bool inAscii() const { return ascii_; }
    // The line with every symbol of the table written as words.
    QString say(const QString& line) const;

    // The primary language of a code: "en-GB" → "en".
    static QString PrimaryLanguage(const QString& language);

  private:
    explicit SpokenSymbols(int row) : row_(row) {}
    QString word(int symbol) const;
    QString addresses(const QString& line) const;
    QString currencies(const QString& line) const;
    QString ranges(const QString& line) const;
    QString arithmetic(const QString& line) const;
    QString operators(const QString& line) const;

    int row_ = -1;  // the language's column in the word table; -1 when it has none
    bool ascii_ = false;
};

// Digits grouped by a no-break or thin space ("10 000") become one number.
QString JoinDigitGroups(const QString& line);

// A line without the prompt a program printed at its start ("> ", "$ ", "gnuplot> ").
QString WithoutPrompt(const QString& line);

}  // namespace pv

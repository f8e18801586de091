/*
 * Puts a line written wholly in capitals into sentence case and returns any other line unchanged.
 * A first pass stops at the first small letter and counts capitals. A second pass walks the line
 * word by word, lowercases each word that is not a roman numeral, and capitalises the first word
 * after a full stop, "!", "?" or ":".
 */
#include "text/letter_case.h"

#include <QRegularExpression>

namespace pv {

namespace {

constexpr int kLeastCapitals = 4;  // fewer: an acronym or an initial, left as it is

// The regex accepts only well-formed numerals up to MMMCMXCIX. Every part of it is optional, so
// the empty-word check keeps "" from counting as a numeral.
bool isRomanNumeral(QStringView word) {
    static const QRegularExpression roman(
        QStringLiteral("^M{0,3}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})$"));
    return !word.isEmpty() && roman.match(word.toString()).hasMatch();
}

}  // namespace

QString SentenceCaseOfCapitals(const QString& line) {
    int capitals = 0;
    for (const QChar c : line) {
        // "ß" has no capital of its own in most fonts: "STRAßE" is a word in capitals.
        if (c.isLower() && c != QChar(0x00DF)) {
            return line;
        }
        capitals += c.isUpper() ? 1 : 0;
    }
    // "USA" has three capitals and so is returned as it is.
    if (capitals < kLeastCapitals) {
        return line;
    }
    QString out = line;
    bool sentenceStart = true;
    for (qsizetype i = 0; i < out.size();) {
        if (!out[i].isLetter()) {
            if (out[i] == u'.' || out[i] == u'!' || out[i] == u'?' || out[i] == u':') {
                sentenceStart = true;
            }
            ++i;
            continue;
        }
        qsizetype end = i;
        // Marks stay inside the word, so a combining accent goes with its letter.
        while (end < out.size() && (out[end].isLetter() || out[end].isMark())) {
            ++end;
        }
        const QStringView word = QStringView(line).mid(i, end - i);
        if (!isRomanNumeral(word)) {
            QString lower = word.toString().toLower();
            if (sentenceStart) {
                lower[0] = lower[0].toUpper();
            }
            out.replace(i, end - i, lower);
        }
        // Any word ends the sentence start, numerals too: "II. THE STORM" becomes "II. The storm".
        sentenceStart = false;
        i = end;
    }
    return out;
}

}  // namespace pv

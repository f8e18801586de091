/*
 * Splits text into words, each a run of characters that the caller's predicate accepts. WordSpans
 * gives half-open (start, end) index pairs, and LowercaseWords lowercases each of those spans.
 */
#include "text/words.h"

namespace pv {

QList<std::pair<int, int>> WordSpans(const QString& text, bool (*inWord)(QChar)) {
    QList<std::pair<int, int>> spans;
    int start = -1;
    // Letting i reach size() closes a word that runs to the end. For example, "ab c" gives (0,2)
    // when the space is met and (3,4) at i = 4.
    for (int i = 0; i <= text.size(); ++i) {
        const bool in = i < text.size() && inWord(text[i]);
        if (in && start < 0) {
            start = i;
        } else if (!in && start >= 0) {
            spans.append({start, i});
            start = -1;
        }
    }
    return spans;
}

QStringList LowercaseWords(const QString& text, bool (*inWord)(QChar)) {
    QStringList words;
    for (const auto& [start, end] : WordSpans(text, inWord)) {
        QString word;
        for (int i = start; i < end; ++i) {
            word += text[i].toLower();
        }
        words.append(word);
    }
    return words;
}

}  // namespace pv

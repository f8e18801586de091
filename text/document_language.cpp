/*
 * Picks the language from the guesser's ranked candidates for a sample of the text. A hint wins
 * when it matches a candidate or when there is no candidate at all.
 */
#include "text/document_language.h"

#include "text/language_guesser.h"
#include "text/language_sample.h"

namespace pv {

QString DocumentLanguage(const QString& textFile, const LanguageGuesser& guesser,
                         const QString& hint) {
    const QStringList candidates = guesser.guess(LanguageSample(textFile));
    if (!hint.isEmpty()) {
        for (const QString& candidate : candidates) {
            if (candidate.compare(hint, Qt::CaseInsensitive) == 0) {
                // The candidate is returned in its own spelling, not the hint's.
                return candidate;
            }
        }
        if (candidates.isEmpty()) {
            return hint;
        }
    }
    return candidates.value(0);
}

}  // namespace pv

/*
 * Derives from a document's voice how symbols are spoken and which three-letter language code goes
 * into the tag.
 */
#include "conversion/voice_choice.h"

#include <QLocale>

namespace pv {

SpokenSymbols SymbolsFor(const DocumentVoice& voice) {
    SpokenSymbols symbols = SpokenSymbols::ForLanguage(voice.language);
    if (voice.voice.engine == VoiceKey::kFlite) {
        symbols.spellInAscii();
    }
    return symbols;
}

QStringList LanguageTagOf(const DocumentVoice& voice) {
    if (voice.code.isEmpty()) {
        return {};
    }
    const QLocale::Language language =
        QLocale::codeToLanguage(SpokenSymbols::PrimaryLanguage(voice.code));
    const QString tag = QLocale::languageToCode(language, QLocale::ISO639Part2T);
    // An unrecognised code gives AnyLanguage, and a tag that is not exactly three letters is
    // refused too; both give an empty list.
    if (language == QLocale::AnyLanguage || tag.size() != 3) {
        return {};
    }
    return {tag};
}

}  // namespace pv

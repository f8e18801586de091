/*
 * Decides which voice reads a document, working from a snapshot of the voice list. A hand-picked
 * voice always wins. Under Automatic, an English document gets the preferred English voice,
 * another recognised language gets the eSpeak NG voice named for it if that voice is installed,
 * and anything else gets the fallback voice. index counts items with Automatic at 0, so a voice's
 * position is index - 1.
 */
#include "speech/voice_selection.h"

#include <algorithm>

#include "core/settings_keys.h"
#include "speech/language_voices.h"

namespace pv {

namespace {

bool isEnglish(const QString& code) {
    return code == u"en" || code.startsWith(u"en-");
}

}  // namespace

QString DocumentVoice::description() const {
    if (languageName.isEmpty() && !fallback) {
        return voice.displayName;  // picked by hand: the language did not matter
    }
    // For example, an unrecognised document gives "language not recognised, <name> (the fallback
    // voice)".
    const QString language =
        languageName.isEmpty() ? QStringLiteral("language not recognised") : languageName;
    return language + QStringLiteral(", ") + voice.displayName +
           (fallback ? QStringLiteral(" (the fallback voice)") : QString());
}

int VoiceSelection::positionOf(const VoiceKey& key) const {
    for (int i = 0; i < voices.size(); ++i) {
        if (voices[i].key() == key) {
            return i;
        }
    }
    return -1;
}

std::optional<VoiceInfo> VoiceSelection::picked() const {
    // Index 0 is Automatic; -1 or a stale index past the list also gives nothing. Index 1 gives
    // voices[0].
    if (index <= 0 || index > voices.size()) {
        return std::nullopt;
    }
    return voices[index - 1];
}

QString VoiceSelection::language() const {
    const std::optional<VoiceInfo> voice = picked();
    return voice && !voice->language.isEmpty() ? voice->language : QStringLiteral("en");
}

DocumentVoice VoiceSelection::forDocument(const QString& code) const {
    DocumentVoice chosen;
    const std::optional<LanguageVoice> language = LanguageByCode(code);
    // The language fields are filled even for a hand-picked voice, so its description still names
    // the document's language.
    if (language) {
        chosen.languageName = language->name;
        chosen.code = language->code;
    }
    if (const std::optional<VoiceInfo> voice = picked()) {
        chosen.voice = *voice;
        chosen.language = voice->language;
        return chosen;
    }
    if (voices.isEmpty()) {
        return chosen;
    }
    int position = -1;
    if (language && isEnglish(language->code) && !english.isEmpty()) {
        // std::max guards a preferredEnglish of -1.
        chosen.voice = english[std::max(0, preferredEnglish)];
        chosen.language = QStringLiteral("en");
        return chosen;
    }
    if (language) {
        position = positionOf({QString::fromLatin1(VoiceKey::kEspeak), language->voice});
    }
    if (position >= 0) {
        chosen.voice = voices[position];
        chosen.language = language->code;
        return chosen;
    }
    // clamp keeps a -1 or stale fallback inside the list.
    chosen.voice = voices[std::clamp(fallback, 0, static_cast<int>(voices.size()) - 1)];
    chosen.language = chosen.voice.language;
    chosen.fallback = true;
    return chosen;
}

QString VoiceSelection::settingsText() const {
    if (const std::optional<VoiceInfo> voice = picked()) {
        return voice->key().text();
    }
    const auto keyAt = [](const QList<VoiceInfo>& list, int i) {
        // Out-of-range positions give empty text, so the joined line always has four
        // space-separated fields.
        return i >= 0 && i < list.size() ? list[i].key().text() : QString();
    };
    return QStringList{QString::fromLatin1(keys::kAutomaticVoice), keyAt(voices, fallback),
                       keyAt(english, preferredEnglish), forcedLanguage}
        .join(u' ');
}

}  // namespace pv

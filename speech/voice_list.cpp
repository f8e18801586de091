#include "speech/voice_list.h"

#include "base/procedure.h"
#include "base/settings_keys.h"
#include "base/settings_store.h"
#include "platform/speech_engine.h"

namespace pv {

const QString VoiceList::kNoVoicesMessage =
    QStringLiteral("No voices found within the eSpeak NG speech engine.");
const QString VoiceList::kRefreshedMessage = QStringLiteral(
    "Done.\r\rList has been refreshed with the latest voices found within the eSpeak NG speech "
    "engine.");
const QString VoiceList::kAddVoicesQuestion = QStringLiteral(
    "This software uses eSpeak NG text-to-speech (TTS) as its backbone. If you would like to add "
    "voices, you need to:\r\n\r\n"
    "1. Download them from the web.\r\n"
    "2. Install them to the eSpeak NG speech engine.\r\n"
    "2. Click the 'Refresh List' button in this software.\r\n\r\n"
    "Would you like to see the voices available for download on the web?");
const QString VoiceList::kAddLanguagesQuestion = QStringLiteral(
    "This software uses eSpeak NG text-to-speech (TTS) as its backbone. If you would like to add "
    "languages, you need download and install them.\r\n\r\n"
    "Would you like to open the eSpeak NG website now?");
const QString VoiceList::kVoicesSearchUrl =
    QStringLiteral("https://duckduckgo.com/?q=espeak%20ng%20voices");
const QString VoiceList::kLanguagesUrl =
    QStringLiteral("https://github.com/espeak-ng/espeak-ng/blob/master/docs/languages.md");

VoiceList::VoiceList(SpeechEngine& engine, SettingsStore& store, Host& host)
    : engine_(engine), store_(store), host_(host) {}

bool VoiceList::load() {
    bool failed = !engine_.ready();
    if (!failed) {
        items_.clear();
        languages_.clear();
        index_ = -1;
        QList<VoiceInfo> voices;
        try {
            voices = engine_.voices();
            for (const VoiceInfo& voice : voices) {
                items_.append(voice.displayName);
                languages_.append(voice.language);
            }
        } catch (const SpeechError&) {
            failed = true;
        }
        try {
            // Nothing stored yet: the engine's default voice rather than whichever language
            // happens to sort first.
            const int stored =
                store_.readWholeNumber(keys::kVoiceIndex, SpeechEngine::DefaultVoiceIndex(voices));
            if (stored >= 0 && stored < items_.size()) {
                index_ = stored;
            }
        } catch (const AppError&) {
            failed = true;
        }
        emit changed();
    }
    if (failed) {
        host_.message(kNoVoicesMessage);
        return false;
    }
    return true;
}

QString VoiceList::language() const {
    const QString language = languages_.value(index_);
    return language.isEmpty() ? QStringLiteral("en") : language;
}

void VoiceList::select(int index) {
    if (index < -1 || index >= items_.size() || index == index_) {
        return;
    }
    index_ = index;
    emit changed();
    Procedure proc(host_, ReportLocation::ChooseVoice);
    proc.step([&] { store_.write(keys::kVoiceIndex, index_); });
}

void VoiceList::refresh() {
    Procedure proc(host_, ReportLocation::RefreshVoices);
    bool loaded = false;
    proc.step([&] { loaded = load(); });
    if (loaded) {
        proc.step([&] { host_.message(kRefreshedMessage); });
    }
}

void VoiceList::askAndOpen(ReportLocation location, const QString& question, const QString& url) {
    Procedure proc(host_, location);
    bool yes = false;
    proc.step([&] { yes = host_.askYesNo(question); });
    if (yes) {
        proc.step([&] { host_.openUrl(url); });
    }
}

void VoiceList::addVoices() {
    askAndOpen(ReportLocation::AddVoices, kAddVoicesQuestion, kVoicesSearchUrl);
}

void VoiceList::addLanguages() {
    askAndOpen(ReportLocation::AddLanguages, kAddLanguagesQuestion, kLanguagesUrl);
}

}  // namespace pv

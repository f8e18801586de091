/*
 * Fills the "Voice Used" list from the engine, sorted by display name, with Automatic as entry 0.
 * It then restores the stored choice, the fallback voice and the preferred English voice from
 * settings. Each selection updates its index, emits changed() and stores the voice's key text; the
 * main choice also stores a position counted in eSpeak NG's own listing order. Every query goes
 * through selection(), a snapshot of the lists and indices built on each call. Until load()
 * succeeds, the lists are empty and the indices are -1.
 */
#include "speech/voice_list.h"

#include <QCollator>
#include <algorithm>

#include "core/procedure.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "speech/language_voices.h"
#include "speech/speech_engine.h"

#include <algorithm>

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

// After a load that finds voices, items()[0] is always this entry, so every voice's item position
// is its voices() position plus one.
const QString VoiceList::kAutomaticItem =
    QStringLiteral("Automatic (the language of each document)");
const QString VoiceList::kVoiceGoneMessage = QStringLiteral(
    "The voice chosen before (%1) is no longer installed. Each document is now read in the voice "
    "of its language: Automatic (the language of each document).");

namespace {

// The value stored in settings for Automatic, which differs from the shown kAutomaticItem.
const QString kAutomatic = QString::fromLatin1(keys::kAutomaticVoice);
const VoiceKey kEspeakEnglish{QString::fromLatin1(VoiceKey::kEspeak), QStringLiteral("gmw/en")};
const VoiceKey kFliteRms{QString::fromLatin1(VoiceKey::kFlite), QStringLiteral("rms")};

// Matches "en" and codes such as "en-us" or "en-gb", but not "eng".
bool speaksEnglish(const VoiceInfo& voice) {
    return voice.language == u"en" || voice.language.startsWith(u"en-");
}

}  // namespace

VoiceList::VoiceList(SpeechEngine& engine, SettingsStore& store, Host& host)
    : engine_(engine), store_(store), host_(host) {}

int VoiceList::positionOf(const VoiceKey& key) const {
    return selection().positionOf(key);
}

// Prefers Flite rms, then eSpeak NG gmw/en, else voices_[0] because std::max turns -1 into 0. The
// caller must make sure voices_ is not empty.
const VoiceInfo& VoiceList::englishDefault() const {
    const int rms = positionOf(kFliteRms);
    return voices_[rms >= 0 ? rms : std::max(0, positionOf(kEspeakEnglish))];
}

// People look a voice up by its name; the engines list theirs by language code.
QList<VoiceInfo> VoiceList::SortedByName(QList<VoiceInfo> voices) {
    // Numeric mode puts "Voice 2" before "Voice 10". stable_sort keeps the engines' order for
    // names that compare equal.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(voices.begin(), voices.end(), [&](const VoiceInfo& a, const VoiceInfo& b) {
        return collator.compare(a.displayName, b.displayName) < 0;
    });
    return voices;
}

bool VoiceList::load() {
    // When the engine is not ready, the lists are left as they were and changed() is not emitted.
    bool failed = !engine_.ready();
    if (!failed) {
        // Everything is cleared first, so a failed reload leaves empty lists and -1 indices rather
        // than stale positions into old lists.
        items_.clear();
        voices_.clear();
        enumerated_.clear();
        english_.clear();
        index_ = fallback_ = preferredEnglish_ = -1;
        try {
            enumerated_ = engine_.voices();
            voices_ = SortedByName(enumerated_);
        } catch (const SpeechError&) {
            failed = true;
        }
        // voices_ is also empty here after a SpeechError, because it was cleared above.
        if (voices_.isEmpty()) {
            failed = true;
        } else {
            items_.append(kAutomaticItem);
            for (const VoiceInfo& voice : voices_) {
                items_.append(voice.displayName);
                if (speaksEnglish(voice)) {
                    english_.append(voice);
                }
            }
            try {
                restoreChoice();
            } catch (const AppError&) {
                failed = true;
            }
        }
        // This is emitted on failure too, so views drop the entries that were cleared.
        emit changed();
    }
    // The same "no voices" message is shown whatever the cause.
    if (failed) {
        host_.message(kNoVoicesMessage);
        return false;
    }
    return true;
}

void VoiceList::restoreChoice() {
    const QString stored = store_.read(keys::kVoice);
    // The stored value is Automatic, a key text, an empty string, or absent with an older index
    // saved instead.
    if (stored == kAutomatic) {
        index_ = 0;
    } else if (!stored.isEmpty()) {
        const int position = positionOf(VoiceKey::Parse(stored));
        // The +1 skips Automatic; for example "flite:rms" at voices_[3] gives index 4. An
        // uninstalled key gives -1 + 1, which is 0, that is Automatic, and Automatic is then
        // stored.
        index_ = position + 1;
        if (position < 0) {
            host_.message(kVoiceGoneMessage.arg(stored));
            store_.write(keys::kVoice, kAutomatic);
        }
    } else if (const int old = store_.read(keys::kVoiceIndex); old != keys::kVoiceIndex.fallback) {
        // Written by a version that listed eSpeak NG's voices alone, without Automatic.
        QList<VoiceInfo> before = enumerated_;
        // Older settings count only eSpeak NG voices, in the engines' order. For example, old = 2
        // means the third such voice, which is mapped to its sorted position plus one. Storing the
        // key means the next load takes the key branch.
        before.removeIf([](const VoiceInfo& v) { return v.engine != VoiceKey::kEspeak; });
        const bool known = old >= 0 && old < before.size();
        index_ = known ? positionOf(before[old].key()) + 1 : 0;
        store_.write(keys::kVoice, known ? before[old].key().text() : kAutomatic);
    } else {
        index_ = 0;
    }

    const int fallback = positionOf(VoiceKey::Parse(store_.read(keys::kFallbackVoice)));
    // An unknown or missing stored fallback falls back to eSpeak NG gmw/en, or to voices_[0].
    fallback_ = fallback >= 0 ? fallback : std::max(0, positionOf(kEspeakEnglish));
    const VoiceKey preferred = VoiceKey::Parse(store_.read(keys::kPreferredEnglishVoice));
    const VoiceKey english = englishDefault().key();
    // The stored preferred voice ends the search at once. A match with the English default is only
    // remembered.
    for (int i = 0; i < english_.size(); ++i) {
        if (english_[i].key() == preferred) {
            preferredEnglish_ = i;
            break;
        }
        if (english_[i].key() == english) {
            preferredEnglish_ = i;  // unless the stored one comes later
        }
    }
    // If neither voice is found, the first English voice is used; the index stays -1 when there
    // are no English voices.
    if (preferredEnglish_ < 0 && !english_.isEmpty()) {
        preferredEnglish_ = 0;
    }
}

void VoiceList::keepOldPositionInStep() {
    // Older versions read a position in eSpeak NG's list: the picked voice there, else English.
    const std::optional<VoiceInfo> voice = picked();
    const VoiceKey key =
        voice && voice->engine == VoiceKey::kEspeak ? voice->key() : kEspeakEnglish;
    // The position counts only eSpeak NG entries. If the key is not installed, nothing is written
    // and the old value stays.
    int position = 0;
    for (const VoiceInfo& v : enumerated_) {
        if (v.engine != VoiceKey::kEspeak) {
            continue;
        }
        if (v.key() == key) {
            store_.write(keys::kVoiceIndex, position);
            return;
        }
        ++position;
    }
}

void VoiceList::select(int index) {
    // An out-of-range index or the current index changes nothing: no signal and no store.
    if (index < 0 || index >= items_.size() || index == index_) {
        return;
    }
    index_ = index;
    emit changed();
    Procedure proc(host_, ReportLocation::ChooseVoice);
    proc.step([&] {
        const std::optional<VoiceInfo> voice = picked();
        // Automatic, index 0, stores the Automatic value rather than a key.
        store_.write(keys::kVoice, voice ? voice->key().text() : kAutomatic);
    });
    proc.step([&] { keepOldPositionInStep(); });
}

void VoiceList::selectFallback(int index) {
    // The fallback position is in voices_, not items_, so there is no +1 here.
    if (index < 0 || index >= voices_.size() || index == fallback_) {
        return;
    }
    fallback_ = index;
    emit changed();
    Procedure proc(host_, ReportLocation::ChooseVoice);
    proc.step([&] { store_.write(keys::kFallbackVoice, voices_[index].key().text()); });
}

void VoiceList::selectPreferredEnglish(int index) {
    // The position is in english_, the English-speaking subset in sorted order.
    if (index < 0 || index >= english_.size() || index == preferredEnglish_) {
        return;
    }
    preferredEnglish_ = index;
    emit changed();
    Procedure proc(host_, ReportLocation::ChooseVoice);
    proc.step([&] { store_.write(keys::kPreferredEnglishVoice, english_[index].key().text()); });
}

int VoiceList::find(const QString& wanted) const {
    // The checks run in a fixed order: "auto", then a number taken as an items() position (so "0"
    // is Automatic), then names. Before a load, "auto" gives -1.
    if (wanted.compare(kAutomatic, Qt::CaseInsensitive) == 0) {
        return items_.isEmpty() ? -1 : 0;
    }
    bool isNumber = false;
    const int index = wanted.toInt(&isNumber);
    if (isNumber) {
        return index >= 0 && index < items_.size() ? index : -1;
    }
    for (int i = 0; i < voices_.size(); ++i) {
        const VoiceInfo& v = voices_[i];
        if (v.displayName.compare(wanted, Qt::CaseInsensitive) == 0 ||
            v.key().text().compare(wanted, Qt::CaseInsensitive) == 0 ||
            v.name.compare(wanted, Qt::CaseInsensitive) == 0) {
            // The +1 turns a voices_ position into an items() position. A shown name, a key text
            // such as "espeak-ng:gmw/de", or the engine's name all match without regard to case.
            return i + 1;
        }
    }
    return -1;
}

void VoiceList::refresh() {
    Procedure proc(host_, ReportLocation::RefreshVoices);
    bool loaded = false;
    proc.step([&] { loaded = load(); });
    // Only after a successful load; load() has already told the user when it failed.
    if (loaded) {
        proc.step([&] { host_.message(kRefreshedMessage); });
    }
}

void VoiceList::askAndOpen(ReportLocation location, const QString& question, const QString& url) {
    Procedure proc(host_, location);
    bool yes = false;
    proc.step([&] { yes = host_.askYesNo(question); });
    // The page opens only on Yes.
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

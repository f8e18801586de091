#include "speech/speech_engine.h"

#include "speech/espeak_voice.h"
#include "speech/flite_voice.h"
#include "speech/speaker_groups.h"
#include "speech/speaker_process.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace pv {

namespace {

constexpr int kNormalWordsPerMinute = 175;
// Text per speaker program: about two minutes of speech. Starting one costs some milliseconds
// beside speaking and encoding; a conversion cut short goes on from the last group's end.
constexpr qint64 kGroupBytes = 2048;

QString escapeMarkup(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'&':
                out += QStringLiteral("&amp;");
                break;
            case u'<':
                out += QStringLiteral("&lt;");
                break;
            case u'>':
                out += QStringLiteral("&gt;");
                break;
            case u'"':
                out += QStringLiteral("&quot;");
                break;
            default:
                if (IsMark(c)) {
                    out += QStringLiteral("<mark name=\"%1\"/>").arg(c.unicode() - kFirstMark);
                    break;
                }
                out += c;
                break;
        }
    }
    return out;
}

}  // namespace

VoiceKey VoiceKey::Parse(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) {
        return VoiceKey{QString::fromLatin1(kEspeak), text};
    }
    return VoiceKey{text.left(colon), text.mid(colon + 1)};
}

QString VoiceKey::text() const {
    return engine + u':' + identifier;
}

SpeechEngine::SpeechEngine() {
    ok_ = initialise();
}

// espeak_ng_Terminate waits forever on the library's own queue thread, so the library is left
// as it is; the next engine starts it again.
SpeechEngine::~SpeechEngine() = default;

bool SpeechEngine::initialise() {
    speaker_ = SpeakerProgram();
    if (speaker_.isEmpty()) {
        reason_ = QStringLiteral("The speaker program pagevoice-speaker is not installed");
        return false;
    }
    // Here only to list the voices: speaking happens in the speaker program.
    reason_ = StartEspeak();
    if (!reason_.isEmpty()) {
        return false;
    }
    sampleRate_ = espeak_ng_GetSampleRate();
    return true;
}

bool SpeechEngine::ready(QString* reason) {
    if (!ok_ && reason != nullptr) {
        *reason = reason_;
    }
    return ok_;
}

int SpeechEngine::sampleRate() {
    return ready() ? sampleRate_ : 0;
}

QList<VoiceInfo> SpeechEngine::espeakVoices() {
    QList<VoiceInfo> list;
    const espeak_VOICE** all = espeak_ListVoices(nullptr);
    for (int i = 0; all != nullptr && all[i] != nullptr; ++i) {
        const QString name = QString::fromUtf8(all[i]->name);
        // `languages` is a priority byte, then the language's name; the first is its own.
        const char* language =
            all[i]->languages != nullptr && all[i]->languages[0] != 0 ? all[i]->languages + 1 : "";
        list.append(VoiceInfo{QStringLiteral("eSpeak NG ") + QString(name).replace(u'_', u' '),
                              name, QString::fromUtf8(all[i]->identifier),
                              QString::fromUtf8(language)});
    }
    return list;
}

QList<VoiceInfo> SpeechEngine::voices() {
    QString reason;
    if (!ready(&reason)) {
        throw SpeechError(reason);
    }
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        return lastVoices_;  // busy speaking: the list as last read
    }
    lastVoices_ = espeakVoices() + FliteVoices();
    return lastVoices_;
}

int SpeechEngine::DefaultVoiceIndex(const QList<VoiceInfo>& all) {
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].identifier == QStringLiteral("gmw/en")) {
            return i;
        }
    }
    return 0;
}

int SpeechEngine::SentencePauseMs(int wordsPerMinute) {
    // Measured: 360 ms at the default 175 words a minute, growing a little faster than the
    // speech slows down.
    constexpr double kDefaultWpm = 175.0;
    constexpr double kDefaultPauseMs = 360.0;
    constexpr double kGrowth = 1.25;
    return static_cast<int>(std::lround(
        kDefaultPauseMs * std::pow(kDefaultWpm / std::max(wordsPerMinute, 1), kGrowth)));
}

int SpeechEngine::WordsPerMinute(int rate) {
    const double wpm = kNormalWordsPerMinute * std::pow(3.0, rate / 10.0);
    // Halves go to the even neighbour, as everywhere else in the program.
    return std::clamp(static_cast<int>(std::nearbyint(wpm)), static_cast<int>(espeakRATE_MINIMUM),
                      static_cast<int>(espeakRATE_MAXIMUM));
}

QString SpeechEngine::PauseMarkup(const QString& text, int wordsPerMinute) {
    QString out;
    out.reserve(text.size() + 16);
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i] != u',') {
            qsizetype j = i;
            while (j < n && text[j] != u',') {
                ++j;
            }
            out += escapeMarkup(QStringView(text).mid(i, j - i));
            i = j;
            continue;
        }
        // After a sentence's end the run is only a break, and the break stands in for the
        // engine's own sentence pause, so it is that pause and the short pauses on top: a comma
        // there would turn the sentence pause into a shorter clause pause.
        const bool afterSentence =
            i > 0 && (text[i - 1] == u'.' || text[i - 1] == u'!' || text[i - 1] == u'?');
        qsizetype run = 0;
        while (i < n && text[i] == u',') {
            ++run;
            ++i;
        }
        if (afterSentence) {
            if (run > 1) {
                out += QStringLiteral("<break time=\"%1ms\"/>")
                           .arg(SentencePauseMs(wordsPerMinute) + (run - 1) * kShortPauseMs);
            }
            continue;
        }
        out += u',';
        if (run > 1) {
            out += QStringLiteral("<break time=\"%1ms\"/>").arg((run - 1) * kShortPauseMs);
        }
    }
    return out;
}

void SpeechEngine::speak(const ChunkSource& nextChunk, const SpeakSettings& settings,
                         const SpeechOutput& output) {
    QString reason;
    if (!ready(&reason)) {
        throw SpeechError(reason);
    }
    std::lock_guard lock(mutex_);
    SpeakerGroups groups(speaker_, settings);
    QString chunk;
    bool more = true;
    while (true) {
        while (more && groups.startedAhead() < std::max(1, settings.speakers)) {
            QStringList chunks;
            qint64 bytes = 0;
            while (bytes < kGroupBytes && (more = nextChunk(chunk))) {
                bytes += chunk.size();
                chunks.append(chunk);
            }
            if (!chunks.isEmpty()) {
                groups.start(chunks);
            }
        }
        if (!groups.deliverFirst(output)) {
            return;
        }
    }
}

}  // namespace pv

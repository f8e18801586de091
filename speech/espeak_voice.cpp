/*
 * Wraps the eSpeak NG library as one voice that synthesises a chunk of SSML synchronously and
 * hands its audio and mark positions to sinks supplied by the caller. StartEspeak must succeed
 * before a voice is set, so the constructor calls it first and then installs synthCallback. speak
 * gives the library a SynthTarget as user data; synthCallback reads it back from the events,
 * counts samples, reports marks and stops synthesis when the sink refuses. samples_ carries the
 * running sample count from one chunk to the next, so positions count from the voice's first
 * sample.
 */
#include "speech/espeak_voice.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>

namespace pv {

namespace {

// Where one chunk's audio and marks go.
struct SynthTarget {
    const SampleSink& sink;
    const MarkSink& marks;
    int sampleRate;
    qint64 chunkStarts;  // the voice's samples before this chunk
    qint64 samples = 0;  // made for this chunk
    bool stopped = false;
};

int synthCallback(short* samples, int count, espeak_EVENT* events) {
    // The target comes only from the event list's user data. With no event list there is no
    // target, and returning 0 lets synthesis go on.
    auto* target = static_cast<SynthTarget*>(events != nullptr ? events->user_data : nullptr);
    if (target == nullptr) {
        return 0;
    }
    if (target->marks) {
        for (const espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
            if (e->type == espeakEVENT_MARK && e->id.name != nullptr) {
                // The event's time counts from the start of its chunk.
                const qint64 at = qint64{e->audio_position} * target->sampleRate / 1000;
                target->marks(QByteArray(e->id.name).toInt(),
                              target->chunkStarts + std::min(at, target->samples + count));
            }
        }
    }
    if (samples == nullptr || count <= 0) {
        return 0;
    }
    target->samples += count;
    if (!target->sink(samples, count)) {
        target->stopped = true;
        // A nonzero return asks eSpeak to abort the synthesis.
        return 1;
    }
    return 0;
}

QString statusText(espeak_ng_STATUS status) {
    char buffer[512] = {};
    espeak_ng_GetStatusCodeMessage(status, buffer, sizeof buffer);
    return QString::fromLocal8Bit(buffer);
}

}  // namespace

QString StartEspeak() {
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    if (status == ENS_OK) {
        // Synchronous mode sends the audio to the callback instead of playing it.
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    }
    // The error context is cleared whether or not initialisation worked.
    espeak_ng_ClearErrorContext(&context);
    return status == ENS_OK ? QString() : statusText(status);
}

EspeakVoice::EspeakVoice(const QString& identifier, int volume, int rate)
    : wordsPerMinute_(SpeechEngine::WordsPerMinute(rate)) {
    if (const QString failure = StartEspeak(); !failure.isEmpty()) {
        throw SpeechError(failure);
    }
    espeak_SetSynthCallback(&synthCallback);
    sampleRate_ = espeak_ng_GetSampleRate();
    espeak_ng_STATUS status = ENS_OK;
    if (identifier.isEmpty()) {
        // With no identifier, the voice is chosen by language alone.
        espeak_VOICE defaults{};
        defaults.languages = "en";
        status = espeak_ng_SetVoiceByProperties(&defaults);
    } else {
        // The name lookup also takes a voice's identifier.
        status = espeak_ng_SetVoiceByName(identifier.toUtf8().constData());
    }
    if (status != ENS_OK) {
        throw VoiceUnavailable(statusText(status));
    }
    espeak_ng_SetParameter(espeakVOLUME, std::clamp(volume, 0, 100), 0);
    espeak_ng_SetParameter(espeakRATE, wordsPerMinute_, 0);
}

bool EspeakVoice::speak(const QString& chunk, const SampleSink& sink, const MarkSink& marks) {
    // The chunk's marks are offset by the samples already spoken by this voice.
    SynthTarget target{sink, marks, sampleRate_, samples_};
    const QByteArray utf8 =
        (QStringLiteral("<speak>") + SpeechEngine::PauseMarkup(chunk, wordsPerMinute_) +
         QStringLiteral("</speak>"))
            .toUtf8();
    const espeak_ng_STATUS status =
        espeak_ng_Synthesize(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0,
                             POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakSSML, nullptr, &target);
    samples_ += target.samples;
    // A stop is checked before the status, so it comes back as false rather than being thrown as
    // an error.
    if (target.stopped) {
        return false;
    }
    if (status != ENS_OK) {
        throw SpeechError(statusText(status));
    }
    return true;
}

}  // namespace pv

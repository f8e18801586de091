/*
 * Runs one speaker process: it checks its parent and arguments, then builds the one voice the
 * --voice key names. It then reads text chunks from standard input until ReadChunk gives none, and
 * answers each with sample and mark frames followed by an empty ChunkEnd frame on standard output.
 * A voice that cannot be built is reported as a single NoVoice or Failed frame. A write failure is
 * kept as its first errno and reported on standard error at the end.
 */
#include "helpers/speaker/speaker_program.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "speech/espeak_voice.h"
#include "speech/flite_voice.h"
#include "speech/speaker_frames.h"
#include "speech/speech_engine.h"

namespace pv {

namespace {

// Exit status for every failure once the arguments have been read; kUsage is returned only for a
// missing or non-numeric volume or rate.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

QString valueOf(const QStringList& arguments, const QString& option) {
    const qsizetype at = arguments.indexOf(option);
    // The value after the option's first occurrence, or an empty string when the option is absent
    // or last; an empty value then fails toInt, so a bare trailing "--volume" ends in the usage
    // message.
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

void fail(FrameKind kind, const QString& why) {
    const QByteArray text = why.toUtf8();
    WriteFrame(stdout, kind, text.constData(), static_cast<std::size_t>(text.size()));
    // Flushed at once, since main makes stdout fully buffered and the caller exits right after.
    std::fflush(stdout);
}

}  // namespace

int RunSpeaker(const QStringList& arguments) {
    // Ends with the program that started it, which may have been killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    bool isNumber = false;
    const qint64 parent = valueOf(arguments, QStringLiteral("--parent")).toLongLong(&isNumber);
    // The death signal only covers a parent that is still alive at this point: if the parent has
    // already ended, getppid no longer matches the given PID and the speaker quits. Without
    // --parent no check is made.
    if (isNumber && getppid() != parent) {
        return kFailed;
    }
    const VoiceKey voice = VoiceKey::Parse(valueOf(arguments, QStringLiteral("--voice")));
    bool volumeOk = false;
    bool rateOk = false;
    const int volume = valueOf(arguments, QStringLiteral("--volume")).toInt(&volumeOk);
    const int rate = valueOf(arguments, QStringLiteral("--rate")).toInt(&rateOk);
    if (!volumeOk || !rateOk) {
        std::fputs("usage: pagevoice-speaker --voice KEY --volume N --rate N [--parent PID]\n",
                   stderr);
        return kUsage;
    }

    // A write that fails (a full disk) ends the speaking; the reason goes to standard error.
    int writeError = 0;
    const SampleSink samples = [&writeError](const short* data, int count) {
        WriteFrame(stdout, FrameKind::Samples, data,
                   sizeof(short) * static_cast<std::size_t>(count));
        // Only the first errno is kept; from then on every call returns false, which is how the
        // sink ends the speaking.
        if (std::ferror(stdout) != 0 && writeError == 0) {
            writeError = errno;
        }
        return writeError == 0;
    };
    const MarkSink marks = [](int mark, qint64 sample) { WriteMarkFrame(stdout, mark, sample); };
    std::function<void(const QString&)> speak;
    std::unique_ptr<EspeakVoice> espeak;
    std::unique_ptr<FliteVoice> flite;
    try {
        if (voice.engine == VoiceKey::kEspeak) {
            espeak = std::make_unique<EspeakVoice>(voice.identifier, volume, rate);
            speak = [&](const QString& chunk) { espeak->speak(chunk, samples, marks); };
        } else if (voice.engine == VoiceKey::kFlite) {
            flite = std::make_unique<FliteVoice>(voice.identifier, volume, rate);
            speak = [&](const QString& chunk) { flite->speak(chunk, samples, marks); };
        } else {
            // An unknown engine name goes to the same NoVoice report as an engine that cannot load
            // the voice.
            throw VoiceUnavailable(
                QStringLiteral("No speech engine is called \"%1\"").arg(voice.engine));
        }
    } catch (const VoiceUnavailable& e) {
        // This handler comes before the SpeechError one, so an unavailable voice is reported with
        // its own frame kind.
        fail(FrameKind::NoVoice, e.description());
        return kFailed;
    } catch (const SpeechError& e) {
        fail(FrameKind::Failed, e.description());
        return kFailed;
    }
    try {
        // The loop stops as soon as stdout has an error; a chunk ReadChunk cannot give (nullopt)
        // ends it normally.
        while (std::ferror(stdout) == 0) {
            const std::optional<QString> chunk = ReadChunk(stdin);
            if (!chunk) {
                break;
            }
            speak(*chunk);
            // The empty ChunkEnd frame marks where one chunk's samples and marks end.
            WriteFrame(stdout, FrameKind::ChunkEnd, nullptr, 0);
        }
    } catch (const SpeechError& e) {
        fail(FrameKind::Failed, e.description());
        return kFailed;
    }
    // The final flush can be the first write to fail, because buffered frames only leave here.
    if ((std::fflush(stdout) != 0 || std::ferror(stdout) != 0) && writeError == 0) {
        writeError = errno;
    }
    if (writeError != 0) {
        std::fprintf(stderr, "Cannot write the audio: %s\n", std::strerror(writeError));
        return kFailed;
    }
    return 0;
}

}  // namespace pv

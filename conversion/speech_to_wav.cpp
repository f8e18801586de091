#include "conversion/speech_to_wav.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <mutex>
#include <thread>

#include "base/procedure.h"
#include "base/stop_request.h"
#include "conversion/wav_file_writer.h"

namespace pv {

namespace {

constexpr qint64 kReadBlock = 1024;  // about a minute of speech
constexpr std::chrono::milliseconds kPumpInterval{15};

// Hands the piece to the engine in blocks that end at a sentence end where there is one, else at
// a space, so a run of pause commas or a word is never cut in two.
qsizetype sentenceEnd(const QByteArray& text) {
    for (qsizetype i = text.size() - 2; i > 0; --i) {
        const char c = text[i];
        if (text[i + 1] == ' ' && (c == '.' || c == '!' || c == '?' || c == ',')) {
            // Past the mark's pause commas and the space.
            qsizetype end = i + 1;
            while (end < text.size() && (text[end] == ',' || text[end] == ' ')) {
                ++end;
            }
            return end;
        }
    }
    return 0;
}

// Where the first mark after the start of `text[0, end)` begins, a run of marks counting as one;
// `end` when there is none. A mark is reported only at the start of what the engine is given.
qsizetype firstMarkAfterStart(const QByteArray& text, qsizetype end) {
    const auto isMarkAt = [&text](qsizetype i) {
        // U+E000..U+F8FF in UTF-8.
        const auto lead = static_cast<unsigned char>(text[i]);
        return i + 2 < text.size() &&
               (lead == 0xEE || (lead == 0xEF && static_cast<unsigned char>(text[i + 1]) < 0xA4));
    };
    qsizetype i = 0;
    while (i < end && isMarkAt(i)) {
        i += 3;
    }
    for (; i < end; ++i) {
        if (isMarkAt(i)) {
            return i;
        }
    }
    return end;
}

class PieceReader {
  public:
    explicit PieceReader(QFile& file, std::atomic<qint64>& given) : file_(file), given_(given) {}
    bool next(QString& chunk) {
        while (true) {
            if (!file_.atEnd()) {
                pending_ += file_.read(kReadBlock);
            }
            if (pending_.isEmpty()) {
                return false;
            }
            qsizetype cut = file_.atEnd() ? pending_.size() : sentenceEnd(pending_);
            if (cut <= 0) {
                cut = pending_.lastIndexOf(' ') + 1;
            }
            if (cut <= 0) {
                if (pending_.size() < 4 * kReadBlock) {
                    continue;  // one very long word: read on
                }
                cut = pending_.size();
            }
            cut = firstMarkAfterStart(pending_, cut);
            chunk = QString::fromUtf8(pending_.constData(), cut);
            pending_.remove(0, cut);
            given_ += cut;
            return true;
        }
    }

  private:
    QFile& file_;
    std::atomic<qint64>& given_;
    QByteArray pending_;
};

}  // namespace

QString VoiceAdvice(const QString& engineDescription) {
    return engineDescription +
           QStringLiteral("\r\rPlease try selecting another voice from the dropdown.");
}

QString SpeakToSegments(Host& host, SpeechEngine& engine, const QString& textFile,
                        const SpeakSettings& settings, const Segmenting& segmenting,
                        const StopRequest* stop) {
    Procedure proc(host, ReportLocation::SpeakToWav);
    WavFileWriter wav(engine.sampleRate() > 0 ? engine.sampleRate() : 22050);
    QFile piece(textFile);
    int segment = 0;
    if (!proc.step([&] { wav.open(segmenting.pathOf(segment)); })) {
        return proc.lastFailure();
    }
    const bool readable = proc.step([&] {
        if (!piece.open(QIODevice::ReadOnly)) {
            throw AppError::cannotRead(textFile, piece.errorString());
        }
    });
    host.pumpEvents();

    // Segments the worker has finished, for this thread to hand on.
    std::mutex finishedLock;
    QStringList finished;
    struct Mark {
        int mark;
        QString wav;
        qint64 sample;
    };
    QList<Mark> marks;
    qint64 segmentBase = 0;  // samples of this call before the current segment
    std::atomic<bool> writeFailed{false};
    std::exception_ptr writeError;
    const auto stopped = [stop] { return stop != nullptr && stop->requested(); };
    const auto startNextSegment = [&] {
        const QString path = segmenting.pathOf(segment);
        segmentBase += wav.samplesWritten();
        wav.close();
        {
            const std::lock_guard lock(finishedLock);
            finished.append(path);
        }
        ++segment;
        wav.open(segmenting.pathOf(segment));
    };
    std::atomic<qint64> given{0};
    SpeechOutput output;
    output.samples = [&](const short* samples, int count) {
        if (stopped()) {
            return false;
        }
        try {
            wav.append(samples, count);
            return true;
        } catch (...) {
            writeError = std::current_exception();
            writeFailed = true;
            return false;
        }
    };
    output.marks = [&](int mark, qint64 sample) {
        const std::lock_guard lock(finishedLock);
        marks.append({mark, segmenting.pathOf(segment), std::max<qint64>(0, sample - segmentBase)});
    };
    // A segment ends between two chunks, counted in audio, so the cuts fall in the same places
    // at every run.
    output.chunkSpoken = [&] {
        if (segmenting.samplesPerSegment <= 0 || writeFailed ||
            wav.samplesWritten() < segmenting.samplesPerSegment) {
            return;
        }
        // Holds the engine while too many segments wait for an encoder.
        while (segmenting.mayGoOn && !segmenting.mayGoOn() && !stopped()) {
            std::this_thread::sleep_for(kPumpInterval);
        }
        try {
            startNextSegment();
        } catch (...) {
            writeError = std::current_exception();
            writeFailed = true;
        }
    };
    output.stopped = [&] { return stopped() || writeFailed; };
    auto spoken = std::async(std::launch::async, [&] {
        PieceReader reader(piece, given);
        engine.speak(
            [&](QString& chunk) {
                return piece.isOpen() && !stopped() && !writeFailed && reader.next(chunk);
            },
            settings, output);
    });
    const auto handOn = [&] {
        QStringList ready;
        QList<Mark> spoken;
        {
            const std::lock_guard lock(finishedLock);
            ready.swap(finished);
            spoken.swap(marks);
        }
        for (const Mark& m : spoken) {
            if (segmenting.marked) {
                segmenting.marked(m.mark, m.wav, m.sample);
            }
        }
        if (segmenting.given) {
            segmenting.given(given);
        }
        for (const QString& path : ready) {
            if (segmenting.done) {
                segmenting.done(path);
            }
        }
    };
    while (spoken.wait_for(kPumpInterval) != std::future_status::ready) {
        host.pumpEvents();
        handOn();
        if (segmenting.whileWaiting) {
            segmenting.whileWaiting();
        }
    }
    handOn();

    if (stop != nullptr) {
        stop->throwIfRequested();
    }
    QString failure = readable ? QString() : proc.lastFailure();
    try {
        spoken.get();
    } catch (const VoiceUnavailable& e) {
        host.message(VoiceAdvice(e.description()));
        failure = e.description();
    } catch (const SpeechError& e) {
        failure = e.description();  // part of the piece was not spoken
    }
    const bool emptyLast = segment > 0 && wav.samplesWritten() == 0;
    const bool closed = proc.step([&] {
        if (writeFailed) {
            std::rethrow_exception(writeError);
        }
        wav.close();
    });
    if (closed && emptyLast) {
        // The text ended just as a segment did: no segment of silence to encode.
        QFile::remove(segmenting.pathOf(segment));
    } else if (closed && segmenting.done) {
        segmenting.done(segmenting.pathOf(segment));
    }
    return closed ? failure : proc.lastFailure();
}

QString SpeakToWav(Host& host, SpeechEngine& engine, const QString& textFile,
                   const QString& wavFile, const SpeakSettings& settings, const StopRequest* stop) {
    Segmenting whole;
    whole.pathOf = [&wavFile](int) { return wavFile; };
    return SpeakToSegments(host, engine, textFile, settings, whole, stop);
}

}  // namespace pv

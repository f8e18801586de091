#include "conversion/speech_to_wav.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <exception>
#include <future>

#include "base/procedure.h"
#include "base/stop_request.h"
#include "conversion/wav_file_writer.h"

namespace pv {

namespace {

constexpr qint64 kReadBlock = 16 * 1024;
constexpr std::chrono::milliseconds kPumpInterval{15};

// Hands the piece to the engine in blocks that end at a space, so a run of pause commas or a
// word is never cut in two.
class PieceReader {
  public:
    explicit PieceReader(QFile& file) : file_(file) {}
    bool next(QString& chunk) {
        while (true) {
            if (!file_.atEnd()) {
                pending_ += file_.read(kReadBlock);
            }
            if (pending_.isEmpty()) {
                return false;
            }
            qsizetype cut = file_.atEnd() ? pending_.size() : pending_.lastIndexOf(' ') + 1;
            if (cut <= 0) {
                if (pending_.size() < 4 * kReadBlock) {
                    continue;  // one very long word: read on
                }
                cut = pending_.size();
            }
            chunk = QString::fromUtf8(pending_.constData(), cut);
            pending_.remove(0, cut);
            return true;
        }
    }

  private:
    QFile& file_;
    QByteArray pending_;
};

}  // namespace

QString VoiceAdvice(const QString& engineDescription) {
    return engineDescription +
           QStringLiteral("\r\rPlease try selecting another voice from the dropdown.");
}

QString SpeakToWav(Host& host, SpeechEngine& engine, const QString& textFile,
                   const QString& wavFile, const SpeakSettings& settings, const StopRequest* stop) {
    Procedure proc(host, ReportLocation::SpeakToWav);
    WavFileWriter wav(engine.sampleRate() > 0 ? engine.sampleRate() : 22050);
    QFile piece(textFile);
    if (!proc.step([&] { wav.open(wavFile); })) {
        return proc.lastFailure();
    }
    const bool readable = proc.step([&] {
        if (!piece.open(QIODevice::ReadOnly)) {
            throw AppError::cannotRead(textFile, piece.errorString());
        }
    });
    host.pumpEvents();

    std::atomic<bool> writeFailed{false};
    std::exception_ptr writeError;
    auto speaking = std::async(std::launch::async, [&] {
        PieceReader reader(piece);
        engine.speak([&](QString& chunk) { return piece.isOpen() && reader.next(chunk); }, settings,
                     [&](const short* samples, int count) {
                         if (stop != nullptr && stop->requested()) {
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
                     });
    });
    while (speaking.wait_for(kPumpInterval) != std::future_status::ready) {
        host.pumpEvents();
    }

    if (stop != nullptr) {
        stop->throwIfRequested();
    }
    QString failure = readable ? QString() : proc.lastFailure();
    try {
        speaking.get();
    } catch (const VoiceUnavailable& e) {
        host.message(VoiceAdvice(e.description()));
        failure = e.description();
    } catch (const SpeechError& e) {
        failure = e.description();  // part of the piece was not spoken
    }
    const bool closed = proc.step([&] {
        if (writeFailed) {
            std::rethrow_exception(writeError);
        }
        wav.close();
    });
    return closed ? failure : proc.lastFailure();
}

}  // namespace pv

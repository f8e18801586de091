/*
 * Turns a text file into a single WAV file for tests by feeding each segment SpeakToSegments
 * produces straight into a WavFileWriter. The Procedure turns thrown errors from the writer into
 * recorded failures instead of exceptions.
 */
#include "support/speaking.h"

#include "conversion/speaking_into_segments.h"
#include "core/procedure.h"
#include "support/wav_file_writer.h"

namespace pv::test {

namespace {
constexpr int kSegmentSeconds = 20;  // as a conversion cuts its audio
}  // namespace

QString SpeakToWav(Host& host, SpeechEngine& engine, const QString& textFile,
                   const QString& wavFile, const SpeakSettings& settings, const StopRequest* stop) {
    Procedure proc(host, ReportLocation::SpeakToWav);
    // An engine that reports no positive rate is written at 22050 Hz.
    const int sampleRate = engine.sampleRate() > 0 ? engine.sampleRate() : 22050;
    WavFileWriter wav(sampleRate);
    if (!proc.step([&] { wav.open(wavFile); })) {
        return proc.lastFailure().words;
    }
    Segmenting segments;
    // At 22050 Hz this is 20 × 22050 = 441000 samples per segment.
    segments.samplesPerSegment = qint64{kSegmentSeconds} * sampleRate;
    segments.done = [&](int, std::vector<short>&& samples) {
        proc.step([&] { wav.append(samples.data(), static_cast<int>(samples.size())); });
    };
    const Outcome said = SpeakToSegments(host, engine, textFile, settings, segments, stop);
    // The writer is closed even after speaking failed, so the header gets its sizes in every case.
    const bool closed = proc.step([&] { wav.close(); });
    // A speaking failure outranks a failed close.
    return !said ? said.failure().words : closed ? QString() : proc.lastFailure().words;
}

}  // namespace pv::test

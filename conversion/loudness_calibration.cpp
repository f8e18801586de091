/*
 * Finds, for each voice, volume and rate, the gain that brings speech to the target loudness after
 * peak limiting. gainFor first checks an in-memory map, then a kept file named by a hash, and only
 * then speaks a sample and measures it. The sample comes from the middle of the piece's text,
 * padded with fixed prose when the text is short. Measured gains are written to disk for later
 * runs.
 */
#include "conversion/loudness_calibration.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/even_loudness.h"
#include "audio/loudness_meter.h"
#include "audio/peak_limiter.h"
#include "conversion/speaking_into_segments.h"
#include "core/app_error.h"
#include "core/content_hash.h"
#include "core/file_utils.h"
#include "core/replacing_file.h"

namespace pv {

namespace {

// The sample is at most this many bytes of the piece.
constexpr qint64 kSampleBytes = 900;
// A sample shorter than this gets the calibration text appended.
constexpr qint64 kShortestSample = 400;
// The number of limiter rounds that correct the gain.
constexpr int kCorrections = 2;
// Each round changes the gain by no more than this, up or down.
constexpr double kMostCorrectionDb = 3.0;
// Ordinary running prose of about twenty seconds, for a book with little text.
constexpr char kCalibrationText[] =
    "The old lighthouse stood at the end of the harbour wall, and every evening the keeper "
    "climbed its narrow stairs to light the lamp. Ships passing in the night would see the beam "
    "sweep across the water, slow and steady, and know where the rocks were hidden. In the "
    "morning he wrote the weather in his book: the wind, the clouds, the height of the waves, "
    "and how many boats had gone out to fish. Nobody asked him to do this, but he thought that "
    "one day somebody might want to know.";

// Integrated loudness of the whole buffer, in LUFS.
double Loudness(const std::vector<short>& samples, int sampleRate) {
    LoudnessMeter meter(sampleRate);
    meter.add(samples.data(), static_cast<long>(samples.size()));
    return meter.integratedLufs();
}

}  // namespace

// For 2000 bytes, the search starts at (2000-900)/2 = 550. The sample runs from the first space at
// or after 550 to the last space within 900 bytes of it, with both spaces left out. If no space is
// found, the first 900 bytes are used. An unreadable file gives an empty text, which the padding
// then fills.
QByteArray LoudnessCalibration::Sample(const QString& pieceFile) {
    QFile piece(pieceFile);
    QByteArray text = piece.open(QIODevice::ReadOnly) ? piece.readAll() : QByteArray();
    if (text.size() > kSampleBytes) {
        // Spaces are single bytes in UTF-8: cutting at them never splits a letter.
        const qsizetype from = text.indexOf(' ', (text.size() - kSampleBytes) / 2);
        const qsizetype to = from < 0 ? -1 : text.lastIndexOf(' ', from + kSampleBytes);
        text = to > from ? text.mid(from + 1, to - from - 1) : text.left(kSampleBytes);
    }
    if (text.size() < kShortestSample) {
        text += ' ';
        text += kCalibrationText;
    }
    return text;
}

// The name depends on the voice settings, the aim (with the ceiling at 17 digits) and the sample
// bytes, so changing any of them means measuring again.
QString LoudnessCalibration::keptFile(const SpeakSettings& voice, const QByteArray& sample) const {
    ContentHash hash;
    hash.add(QStringLiteral("pagevoice gain 1\n%1 %2 %3\n%4 %5 %6\n")
                 .arg(voice.voice.text())
                 .arg(voice.volume)
                 .arg(voice.rate)
                 .arg(aim_.volume)
                 .arg(aim_.ceiling, 0, 'g', 17)
                 .arg(aim_.sampleRate)
                 .toUtf8());
    hash.add(sample);
    return keptIn_ + u'/' + hash.hex() + QStringLiteral(".gain");
}

double LoudnessCalibration::gainFor(Host& host, SpeechEngine& engine, const SpeakSettings& voice,
                                    const QString& pieceFile, const QString& scratchText,
                                    const StopRequest* stop) {
    // The sample is not part of this key, so the first gain found for a voice is reused for every
    // later piece.
    const QString key =
        QStringLiteral("%1 %2 %3").arg(voice.voice.text()).arg(voice.volume).arg(voice.rate);
    const auto known = gains_.constFind(key);
    if (known != gains_.constEnd()) {
        return *known;
    }
    const QByteArray sample = Sample(pieceFile);
    // With no folder to keep gains in, the name is empty and the open below fails, which leads to
    // measuring.
    const QString kept = keptIn_.isEmpty() ? QString() : keptFile(voice, sample);
    QFile keptGain(kept);
    bool read = false;
    // A missing file, text that is not a number, or a value that is infinite, NaN or negative is
    // measured again.
    double gain = keptGain.open(QIODevice::ReadOnly) ? keptGain.read(64).toDouble(&read) : 0;
    if (!read || !std::isfinite(gain) || gain < 0) {
        const std::optional<double> measured =
            measure(host, engine, voice, sample, scratchText, stop);
        // The book's own speaking says why the voice failed; the aim's gain until then.
        gain = measured.value_or(EvenLoudnessGain(kTargetLufs, aim_.volume));
        // Only a measured gain is stored. The fallback is kept in memory only, so a later run will
        // try the voice again.
        if (measured && !kept.isEmpty() && QDir().mkpath(keptIn_)) {
            ReplacingFile out(kept);
            if (out.open() && out.write(QByteArray::number(gain, 'g', 17))) {
                out.commit();
            }
        }
    }
    gains_.insert(key, gain);
    return gain;
}

std::optional<double> LoudnessCalibration::measure(Host& host, SpeechEngine& engine,
                                                   const SpeakSettings& voice,
                                                   const QByteArray& sample,
                                                   const QString& scratchText,
                                                   const StopRequest* stop) {
    // The sample must reach the disk first, because the engine speaks from a file.
    QFile text(scratchText);
    if (!text.open(QIODevice::WriteOnly | QIODevice::Truncate) || text.write(sample) < 0 ||
        !text.flush()) {
        throw AppError::cannotWrite(scratchText, text.errorString());
    }
    text.close();
    std::vector<short> spoken;
    Segmenting whole;
    // Segments arrive in order and are joined into one buffer.
    whole.done = [&spoken](int, std::vector<short>&& samples) {
        spoken.insert(spoken.end(), samples.begin(), samples.end());
    };
    const Outcome said = SpeakToSegments(host, engine, scratchText, voice, whole, stop);
    DeleteFileQuietly(scratchText);
    if (!said) {
        return std::nullopt;
    }
    // The first estimate ignores the limiter. The loop below corrects it.
    double gain = EvenLoudnessGain(Loudness(spoken, aim_.sampleRate), aim_.volume);
    // The limiter takes off a little of the loudness, more for a voice with sharper peaks: what
    // it takes from the sample is given back, a little past the aim where it then takes more.
    const double aimLufs = kTargetLufs + VolumeOffsetDb(aim_.volume);
    // Each round limits the speech at the current gain, measures how far it falls short of the aim
    // in dB, and scales the gain by 10^(dB/20). A shortfall of 1 dB multiplies it by about 1.12. A
    // shortfall of 5 dB is clamped to 3 dB, which multiplies it by about 1.41.
    for (int round = 0; round < kCorrections && gain > 0; ++round) {
        PeakLimiter limiter(gain, aim_.ceiling, aim_.sampleRate);
        std::vector<short> limited;
        limiter.add(spoken.data(), static_cast<int>(spoken.size()), limited);
        limiter.flush(limited);
        const double shortBy = aimLufs - Loudness(limited, aim_.sampleRate);
        // Silent output measures as negative infinity, so its shortfall is not finite and the gain
        // is left as it is.
        if (std::isfinite(shortBy)) {
            gain *= std::pow(10.0, std::clamp(shortBy, -kMostCorrectionDb, kMostCorrectionDb) / 20);
        }
    }
    return gain;
}

}  // namespace pv

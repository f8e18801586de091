/*
 * Reads 16-bit PCM WAV files into sample vectors and measures them for tests on spoken output. MP3
 * files are first decoded to WAV by the lame program. HoldsText searches raw bytes for a string in
 * the encodings a tag may use.
 */
#include "support/audio.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <cstdlib>

namespace pv::test {

namespace {
constexpr int kSilenceLevel = 200;
}

Audio ReadWav(const QString& path) {
    Audio a;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return a;
    }
    const QByteArray bytes = f.readAll();
    // Under 44 bytes there is no room for the RIFF header plus a minimal fmt chunk and data chunk;
    // such files return an Audio with valid false.
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        return a;
    }
    // Walk the chunks: decoders may put others before "data".
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const auto size = qFromLittleEndian<std::uint32_t>(bytes.constData() + pos + 4);
        if (id == "fmt ") {
            // Offsets count from the chunk's start, and fmt data begins at +8, so channels sit at
            // +10, the sample rate at +12 and bits per sample at +22.
            a.channels = qFromLittleEndian<std::uint16_t>(bytes.constData() + pos + 10);
            a.sampleRate =
                static_cast<int>(qFromLittleEndian<std::uint32_t>(bytes.constData() + pos + 12));
            a.bitsPerSample = qFromLittleEndian<std::uint16_t>(bytes.constData() + pos + 22);
        } else if (id == "data") {
            a.declaredDataBytes = size;
            // A short file yields what it holds: a declared 1000 bytes with 600 present reads 300
            // samples, while declaredDataBytes stays 1000.
            const qsizetype available = std::min<qsizetype>(size, bytes.size() - pos - 8);
            a.samples.resize(available / 2);
            for (size_t i = 0; i < a.samples.size(); ++i) {
                a.samples[i] = qFromLittleEndian<std::int16_t>(bytes.constData() + pos + 8 + 2 * i);
            }
            a.valid = true;
            break;
        }
        // An odd chunk size carries a pad byte, so a size of 3 moves on 8 + 3 + 1 = 12 bytes.
        pos += 8 + size + (size & 1);
    }
    return a;
}

Audio DecodeMp3(const QString& path) {
    QTemporaryDir dir;
    const QString wav = dir.path() + QStringLiteral("/decoded.wav");
    QProcess lame;
    lame.start(QStringLiteral("lame"),
               {QStringLiteral("--quiet"), QStringLiteral("--decode"), path, wav});
    // The limit is two minutes; a timeout or a nonzero exit gives an invalid Audio. The temporary
    // folder is removed only after ReadWav has read the file.
    if (!lame.waitForFinished(120000) || lame.exitCode() != 0) {
        return {};
    }
    return ReadWav(wav);
}

double LongestInnerSilence(const Audio& audio) {
    const auto& s = audio.samples;
    size_t first = 0;
    // Quiet at the start and end is trimmed, so only gaps between sounds count; an all-quiet
    // signal leaves first equal to last and returns 0.
    while (first < s.size() && std::abs(s[first]) < kSilenceLevel) {
        ++first;
    }
    size_t last = s.size();
    while (last > first && std::abs(s[last - 1]) < kSilenceLevel) {
        --last;
    }
    size_t longest = 0;
    size_t run = 0;
    for (size_t i = first; i < last; ++i) {
        run = std::abs(s[i]) < kSilenceLevel ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    // At 22050 Hz, a run of 11025 quiet samples gives 0.5 seconds.
    return audio.sampleRate > 0 ? double(longest) / audio.sampleRate : 0.0;
}

double Rms(const Audio& audio) {
    if (audio.samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (short v : audio.samples) {
        sum += double(v) * v;
    }
    return std::sqrt(sum / audio.samples.size());
}

bool HoldsText(const QByteArray& bytes, const QString& text) {
    QByteArray little;
    QByteArray big;
    for (const QChar c : text) {
        // Each UTF-16 code unit is written in both byte orders, so 'A' becomes 41 00 in one array
        // and 00 41 in the other.
        little.append(static_cast<char>(c.unicode() & 0xFF))
            .append(static_cast<char>(c.unicode() >> 8));
        big.append(static_cast<char>(c.unicode() >> 8))
            .append(static_cast<char>(c.unicode() & 0xFF));
    }
    return bytes.contains(text.toUtf8()) || bytes.contains(little) || bytes.contains(big);
}

}  // namespace pv::test

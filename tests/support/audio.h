#pragma once

#include <QString>
#include <vector>

namespace pv::test {

struct Audio {
    bool valid = false;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::uint32_t declaredDataBytes = 0;
    std::vector<short> samples;
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// Reads a 16-bit PCM WAV file.
Audio ReadWav(const QString& path);
// Decodes an MP3 file with the real encoder's decoder.
Audio DecodeMp3(const QString& path);
// Whether `bytes` hold `text` in UTF-8 or UTF-16 of either byte order, as tags write it.
bool HoldsText(const QByteArray& bytes, const QString& text);

// The longest run of near-silence between the first and the last sound, in seconds.
double LongestInnerSilence(const Audio& audio);
double Rms(const Audio& audio);

}  // namespace pv::test

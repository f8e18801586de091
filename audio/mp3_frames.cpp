/*
 * Decodes the four header bytes of an MPEG frame, accepting only Layer III. From them it derives
 * the frame's length in bytes, its sample count, sample rate and bit rate; any header it rejects
 * gives a zero-filled Mp3Frame.
 */
#include "audio/mp3_frames.h"

#include <array>

namespace pv {

namespace {

// Layer III bit rates in kbit/s by index, for MPEG-1 and for MPEG-2 and 2.5.
constexpr std::array<int, 16> kMpeg1Rates{0,   32,  40,  48,  56,  64,  80,  96,
                                          112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::array<int, 16> kMpeg2Rates{0,  8,  16, 24,  32,  40,  48,  56,
                                          64, 80, 96, 112, 128, 144, 160, 0};
constexpr std::array<int, 3> kMpeg1SampleRates{44100, 48000, 32000};

}  // namespace

Mp3Frame ReadFrameHeader(const unsigned char* h) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || ((h[1] >> 1) & 3) != 1) {
        return {};
    }
    const int version = (h[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int rateIndex = (h[2] >> 4) & 15;
    const int sampleIndex = (h[2] >> 2) & 3;
    if (version == 1 || sampleIndex == 3) {
        return {};
    }
    const bool mpeg1 = version == 3;
    const int bitRate = (mpeg1 ? kMpeg1Rates : kMpeg2Rates)[rateIndex] * 1000;
    if (bitRate == 0) {
        return {};
    }
    // MPEG-2 halves the MPEG-1 sample rates and MPEG-2.5 quarters them: index 0 gives 22050 or
    // 11025 Hz.
    const int divisor = mpeg1 ? 1 : version == 2 ? 2 : 4;
    const int sampleRate = kMpeg1SampleRates[sampleIndex] / divisor;
    const int padding = (h[2] >> 1) & 1;
    const int samples = mpeg1 ? 1152 : 576;
    // Example: MPEG-1 at 128 kbit/s and 44100 Hz gives 144 × 128000 / 44100 = 417 bytes, or 418
    // with padding.
    return {samples / 8 * bitRate / sampleRate + padding, samples, sampleRate, bitRate / 1000};
}

}  // namespace pv

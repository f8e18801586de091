/*
 * Maps the volume slider to a loudness offset in dB and turns a measured integrated loudness into
 * the linear gain that brings speech to kTargetLufs moved by that offset. It also supplies the
 * slider's help text.
 */
#include "audio/even_loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pv {

namespace {

constexpr int kTargetVolume = 20;
constexpr int kLoudestVolume = 100;
constexpr double kLoudestOffsetDb = 6.0;

}  // namespace

double VolumeOffsetDb(int volume) {
    if (volume <= 0) {
        return -std::numeric_limits<double>::infinity();
    }
    if (volume < kTargetVolume) {
        // Volume 10 gives 20·log10(10/20) ≈ -6.02 dB, the "6 dB quieter" the help text promises.
        return 20 * std::log10(static_cast<double>(volume) / kTargetVolume);
    }
    // Linear from 0 dB at 20 to 6 dB at 100, with anything above 100 held at 100: volume 60 gives
    // 6·40/80 = 3 dB.
    const int above = std::min(volume, kLoudestVolume) - kTargetVolume;
    return kLoudestOffsetDb * above / (kLoudestVolume - kTargetVolume);
}

double EvenLoudnessGain(double measuredLufs, int volume) {
    const double offset = VolumeOffsetDb(volume);
    // Silence (an infinite offset) gives a gain of 0. A measurement that is not finite, such as
    // the meter's minus infinity for silent input, leaves the audio as it is at 1.0.
    if (std::isinf(offset) || !std::isfinite(measuredLufs)) {
        return volume <= 0 ? 0.0 : 1.0;
    }
    // Speech measured at -25 LUFS at volume 20 gets 10^((-19 + 0 + 25)/20) ≈ 2.0.
    return std::pow(10.0, (kTargetLufs + offset - measuredLufs) / 20);
}

QString VolumeHelpText() {
    return QStringLiteral(
        "With \"Even Loudness\" on, every MP3 file is made equally loud whatever the voice and "
        "speed: at the volume 20 (the default) it measures -19 LUFS, as podcast and audiobook "
        "players expect of spoken word, with its peaks kept at least 1.5 dB below full scale. "
        "Below 20 the result is quieter (10 is 6 dB quieter, 0 is silence); from 20 to 100 it "
        "grows up to 6 dB louder, the peaks still held down.\r\r"
        "With \"Even Loudness\" off, the volume is the speech engine's own (0 to 100), as "
        "before.");
}

}  // namespace pv

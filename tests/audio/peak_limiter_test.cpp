// The limiter behind even loudness, on synthetic signals: peaks held, the gain smooth.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "audio/loudness_meter.h"
#include "audio/peak_limiter.h"

namespace pv {
namespace {

constexpr int kRate = 22050;

// Loud bursts of a tone near a quarter of the rate, where peaks between samples are highest,
// with quiet stretches between them.
std::vector<short> Bursts(double seconds) {
    std::vector<short> out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        const bool loud = std::fmod(t, 0.5) < 0.25;
        const double level = loud ? 30000.0 : 3000.0;
        out[n] = static_cast<short>(level * std::sin(2 * std::numbers::pi * 5400 * t + 0.7));
    }
    return out;
}

double TruePeakDb(const std::vector<short>& samples) {
    LoudnessMeter meter(kRate);
    meter.add(samples.data(), static_cast<long>(samples.size()));
    return meter.truePeakDb();
}

// Limits `in` fed in blocks of `block` samples.
std::vector<short> Limit(const std::vector<short>& in, double gain, double ceiling, int block) {
    PeakLimiter limiter(gain, ceiling, kRate);
    std::vector<short> out;
    for (std::size_t at = 0; at < in.size(); at += static_cast<std::size_t>(block)) {
        const int count = static_cast<int>(std::min<std::size_t>(block, in.size() - at));
        limiter.add(in.data() + at, count, out);
    }
    limiter.flush(out);
    return out;
}

TEST(PeakLimiterTest, HoldsTheTruePeakUnderTheCeilingWithoutJumpsInTheGain) {
    const std::vector<short> in = Bursts(3.0);
    const double ceiling = std::pow(10.0, -3.0 / 20);
    const double gain = 4.0;  // 12 dB: the loud bursts would clip by far
    const std::vector<short> out = Limit(in, gain, ceiling, 1000);
    ASSERT_EQ(out.size(), in.size()) << "sample n out is sample n in";
    EXPECT_LE(TruePeakDb(out), -3.0 + 0.1);

    // The gain applied, where the input is strong enough to read it from.
    double previous = -1;
    double least = 1;
    double largestStep = 0;
    for (std::size_t n = 0; n < in.size(); ++n) {
        if (std::abs(in[n]) < 1500) {
            continue;
        }
        const double applied = out[n] / (in[n] * gain);
        if (previous >= 0) {
            largestStep = std::max(largestStep, std::abs(applied - previous));
        }
        previous = applied;
        least = std::min(least, applied);
    }
    EXPECT_LT(least, 0.3) << "the bursts were brought down";
    EXPECT_LT(largestStep, 0.05) << "the gain moves smoothly, with no click";
}

TEST(PeakLimiterTest, QuietSoundPassesWithTheGainAloneHoweverItIsFed) {
    std::vector<short> in = Bursts(1.0);
    for (short& s : in) {
        s = static_cast<short>(s / 20);  // at most -20 dBFS
    }
    const std::vector<short> whole = Limit(in, 2.0, 0.8, static_cast<int>(in.size()));
    ASSERT_EQ(whole.size(), in.size());
    for (std::size_t n = 0; n < in.size(); ++n) {
        ASSERT_NEAR(whole[n], 2 * in[n], 1) << n;
    }
    const struct {
        const char* name;
        int block;
    } feeds[] = {{"one sample at a time", 1}, {"odd blocks", 333}, {"a long block", 20000}};
    for (const auto& feed : feeds) {
        EXPECT_EQ(Limit(in, 2.0, 0.8, feed.block), whole) << feed.name;
    }
    EXPECT_EQ(Limit(in, 0.0, 0.8, 512), std::vector<short>(in.size(), 0)) << "no gain: silence";
}

}  // namespace
}  // namespace pv

// How the volume slider moves the loudness when it is even.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/even_loudness.h"

namespace pv {
namespace {

TEST(EvenLoudnessTest, TheVolumeMovesTheLoudnessFromTheTarget) {
    const struct {
        int volume;
        double offsetDb;
    } cases[] = {{20, 0.0}, {10, -6.02}, {5, -12.04}, {1, -26.02},
                 {40, 1.5}, {60, 3.0},   {100, 6.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(VolumeOffsetDb(c.volume), c.offsetDb, 0.01) << c.volume;
        // Speech measured at -30 LUFS needs 11 dB to reach the target, and the offset on top.
        EXPECT_NEAR(20 * std::log10(EvenLoudnessGain(-30.0, c.volume)), 11.0 + c.offsetDb, 0.01)
            << c.volume;
    }
    EXPECT_TRUE(std::isinf(VolumeOffsetDb(0)));
    EXPECT_EQ(EvenLoudnessGain(-30.0, 0), 0.0) << "0 is silence";
}

}  // namespace
}  // namespace pv

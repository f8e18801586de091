#pragma once

#include <QtGlobal>
#include <vector>

namespace pv {

// A windowed-sinc resampler, not Flite's cst_wave_resample: that one works in whole kHz, so its
// 16 kHz to 22.05 kHz is really 16 to 22 kHz, 0.23 % short and sharp.
class Resampler {
  public:
    Resampler(int from, int to);

    int from() const { return from_; }
    // The output sample where input sample `at` falls.
    qint64 position(qint64 at) const { return at * up_ / down_; }
    std::vector<float> run(const short* in, qint64 count) const;

  private:
    static constexpr int kHalf = 16;
    static constexpr int kTaps = 2 * kHalf;
    int from_ = 0;
    int up_ = 1;
    int down_ = 1;
    std::vector<float> table_;
};

}  // namespace pv

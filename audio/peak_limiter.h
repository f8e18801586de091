#pragma once

#include <deque>
#include <vector>

namespace pv {

// Raises or lowers a stream of 16-bit samples by one fixed gain and holds its true peak (the
// peak between samples too, estimated at four times the rate) under a ceiling. It looks a few
// milliseconds ahead, so the gain comes down smoothly before a peak rather than on it, and goes
// back up slowly after: no clicks and no pumping on speech. Output sample n is input sample n;
// the last few milliseconds wait for what follows, or for flush().
class PeakLimiter {
  public:
    // `gain` and `ceiling` as factors of full scale (0 gain: silence).
    PeakLimiter(double gain, double ceiling, int sampleRate);

    // Appends to `out` what can be given so far.
    void add(const short* samples, int count, std::vector<short>& out);
    // Appends everything still held, as if silence followed; the gain's state carries on.
    void flush(std::vector<short>& out);
    // Flushes, then starts again as a new limiter would: where a segment of a result starts, so
    // that a run going on from a kept segment limits the rest as an uninterrupted run does.
    void restart(std::vector<short>& out);

    static constexpr int kPhases = 4;  // estimates between samples
    static constexpr int kTaps = 8;    // samples each estimate is drawn from

  private:
    // The gain sample `at` of the buffer may have without passing the ceiling.
    double allowedGain(std::size_t at) const;
    // Gives sample `at` of the buffer, its allowed gain known for the look-ahead after it.
    void give(std::size_t at, std::vector<short>& out);
    void runUntil(std::size_t end, std::vector<short>& out);

    const double gain_;
    const double ceiling_;
    const int lookAhead_;
    const double release_;
    std::vector<float> buffer_;  // gain applied; the taps' history first
    std::size_t given_ = 0;      // buffer samples given so far, history included
    std::size_t allowedUpTo_ = 0;
    // Allowed gains of the look-ahead window, rising (position, gain): the window's least first.
    std::deque<std::pair<std::size_t, double>> window_;
    bool started_ = false;
    double envelope_ = 1.0;
    // The last lookAhead_ envelope values and their sum, for the smoothing average.
    std::deque<double> recent_;
    double recentSum_ = 0;
    float interpolation_[kPhases - 1][kTaps] = {};
};

}  // namespace pv

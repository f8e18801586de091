/*
 * Converts 16-bit samples from one rate to another by the reduced ratio up_/down_, using a table
 * of Kaiser-windowed sinc filters with one row of kTaps coefficients per output phase. The
 * constructor builds the table once. run filters a whole buffer per call and carries no state
 * between calls, so each call treats samples outside its buffer as zero.
 */
#include "speech/resampler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pv {

namespace {

// Sums the power series of (x/2)^(2k)/(k!)^2. It stops once a term falls below 1e-12 of the
// running sum, or after 49 terms.
double BesselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < 1e-12 * sum) {
            break;
        }
    }
    return sum;
}

}  // namespace

Resampler::Resampler(int from, int to) : from_(from) {
    // For 16000 to 22050 the gcd is 50, so up_ is 441 and down_ is 320.
    const int divisor = std::gcd(from, to);
    up_ = to / divisor;
    down_ = from / divisor;
    // Below the lower of the two Nyquist frequencies, in cycles per input sample.
    const double cutoff = 0.5 * std::min(1.0, double(to) / from) * 0.94;
    constexpr double kBeta = 8.0;  // Kaiser window: about 80 dB down outside the band
    table_.resize(std::size_t(up_) * kTaps);
    for (int phase = 0; phase < up_; ++phase) {
        float* row = &table_[std::size_t(phase) * kTaps];
        double sum = 0.0;
        for (int k = 0; k < kTaps; ++k) {
            // t is the distance, in input samples, from tap k to the output point; phase/up_ is
            // that point's fractional offset.
            const double t = (k - kHalf + 1) - double(phase) / up_;
            const double x = 2.0 * cutoff * t;
            const double sinc = t == 0.0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
            const double w = t / kHalf;
            const double window = std::abs(w) >= 1.0
                                      ? 0.0
                                      : BesselI0(kBeta * std::sqrt(1.0 - w * w)) / BesselI0(kBeta);
            row[k] = static_cast<float>(2.0 * cutoff * sinc * window);
            sum += row[k];
        }
        for (int k = 0; k < kTaps; ++k) {
            row[k] = static_cast<float>(row[k] / sum);  // no ripple at a steady level
        }
    }
}

std::vector<float> Resampler::run(const short* in, qint64 count) const {
    // The output count rounds up: 320 input samples at 441/320 give 441 outputs, and 1 input
    // sample gives 2.
    const qint64 outCount = (count * up_ + down_ - 1) / down_;
    std::vector<float> out(std::size_t(std::max<qint64>(outCount, 0)));
    for (qint64 j = 0; j < outCount; ++j) {
        // pos counts in steps of 1/up_ input sample: pos/up_ is the input sample and pos%up_ picks
        // the filter row.
        const qint64 pos = j * down_;
        const qint64 base = pos / up_ - kHalf + 1;
        const float* row = &table_[std::size_t(pos % up_) * kTaps];
        float acc = 0.0f;
        for (int k = 0; k < kTaps; ++k) {
            const qint64 i = base + k;
            // Taps that fall outside the buffer are skipped, which is the same as reading zeros
            // there.
            if (i >= 0 && i < count) {
                acc += row[k] * in[i];
            }
        }
        out[std::size_t(j)] = acc;
    }
    return out;
}

}  // namespace pv

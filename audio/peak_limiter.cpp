#include "audio/peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pv {

namespace {

constexpr int kHistory = PeakLimiter::kTaps / 2 - 1;  // taps before the sample
constexpr int kFuture = PeakLimiter::kTaps / 2;       // taps from the next sample on
constexpr double kLookAheadSeconds = 0.005;
constexpr double kReleaseSeconds = 0.08;
constexpr double kFullScale = 32767.0;
constexpr std::size_t kKeep = 1 << 14;  // given samples kept before the buffer is trimmed

// A Hann-windowed sinc at distance d (in samples) from the point estimated.
double InterpolationWeight(double d) {
    if (std::abs(d) >= kFuture) {
        return 0;
    }
    const double sinc = d == 0 ? 1.0 : std::sin(std::numbers::pi * d) / (std::numbers::pi * d);
    return sinc * 0.5 * (1 + std::cos(std::numbers::pi * d / kFuture));
}

}  // namespace

PeakLimiter::PeakLimiter(double gain, double ceiling, int sampleRate)
    : gain_(gain),
      ceiling_(ceiling * kFullScale),
      lookAhead_(std::max(1, static_cast<int>(std::lround(sampleRate * kLookAheadSeconds)))),
      release_(1 - std::exp(-1 / (kReleaseSeconds * sampleRate))),
      buffer_(kHistory, 0.0f),
      given_(kHistory),
      allowedUpTo_(kHistory),
      recent_(static_cast<std::size_t>(lookAhead_), 1.0),
      recentSum_(lookAhead_) {
    for (int phase = 1; phase < kPhases; ++phase) {
        const double fraction = static_cast<double>(phase) / kPhases;
        double sum = 0;
        for (int t = 0; t < kTaps; ++t) {
            const double w = InterpolationWeight(t - kHistory - fraction);
            interpolation_[phase - 1][t] = static_cast<float>(w);
            sum += w;
        }
        for (float& w : interpolation_[phase - 1]) {
            w = static_cast<float>(w / sum);
        }
    }
}

void PeakLimiter::restart(std::vector<short>& out) {
    flush(out);
    buffer_.assign(kHistory, 0.0f);
    given_ = kHistory;
    allowedUpTo_ = kHistory;
    window_.clear();
    started_ = false;
    envelope_ = 1.0;
    recent_.assign(static_cast<std::size_t>(lookAhead_), 1.0);
    recentSum_ = lookAhead_;
}

double PeakLimiter::allowedGain(std::size_t at) const {
    const float* taps = buffer_.data() + at - kHistory;
    double peak = std::abs(buffer_[at]);
    for (const auto& weights : interpolation_) {
        double between = 0;
        for (int t = 0; t < kTaps; ++t) {
            between += weights[t] * taps[t];
        }
        peak = std::max(peak, std::abs(between));
    }
    return peak > ceiling_ ? ceiling_ / peak : 1.0;
}

void PeakLimiter::give(std::size_t at, std::vector<short>& out) {
    while (window_.front().first < at) {
        window_.pop_front();
    }
    if (!started_) {
        // Before the stream, as at its start: a loud first sound starts low, with no dip.
        started_ = true;
        envelope_ = window_.front().second;
        std::fill(recent_.begin(), recent_.end(), envelope_);
        recentSum_ = envelope_ * lookAhead_;
    }
    // Down at once to the least gain ahead, back up slowly; then averaged over the look-ahead,
    // which reaches that least gain just as its peak arrives.
    envelope_ = std::min(window_.front().second, envelope_ + (1 - envelope_) * release_);
    recentSum_ += envelope_ - recent_.front();
    recent_.pop_front();
    recent_.push_back(envelope_);
    double gain = std::max(0.0, recentSum_ / lookAhead_);
    // Only where the stream began or went on after a flush can the average lag behind.
    gain = std::min(gain, allowedGain(at));
    const double value = std::clamp(std::round(buffer_[at] * gain), -kFullScale, kFullScale);
    out.push_back(static_cast<short>(value));
}

void PeakLimiter::runUntil(std::size_t end, std::vector<short>& out) {
    // The window holds exactly the look-ahead after the sample given.
    while (given_ < end) {
        const std::size_t needed = given_ + static_cast<std::size_t>(lookAhead_);
        while (allowedUpTo_ < needed && allowedUpTo_ + kFuture < buffer_.size()) {
            const double allowed = allowedGain(allowedUpTo_);
            while (!window_.empty() && window_.back().second >= allowed) {
                window_.pop_back();
            }
            window_.emplace_back(allowedUpTo_++, allowed);
        }
        if (allowedUpTo_ < needed) {
            return;
        }
        give(given_++, out);
    }
}

void PeakLimiter::add(const short* samples, int count, std::vector<short>& out) {
    if (given_ > kKeep) {
        // Trim what was given, keeping the taps' history; positions move with it.
        const std::size_t drop = given_ - kHistory;
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(drop));
        given_ -= drop;
        allowedUpTo_ -= drop;
        for (auto& entry : window_) {
            entry.first -= drop;
        }
    }
    const auto gain = static_cast<float>(gain_);
    for (int i = 0; i < count; ++i) {
        buffer_.push_back(samples[i] * gain);
    }
    runUntil(buffer_.size(), out);
}

void PeakLimiter::flush(std::vector<short>& out) {
    const std::size_t end = buffer_.size();
    buffer_.resize(end + static_cast<std::size_t>(lookAhead_) + kTaps, 0.0f);
    runUntil(end, out);
    // The silence was only assumed: what comes next is measured afresh.
    buffer_.resize(end);
    while (!window_.empty() && window_.back().first >= end) {
        window_.pop_back();
    }
    allowedUpTo_ = std::min(allowedUpTo_, end);
}

}  // namespace pv

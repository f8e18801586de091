/*
 * Wraps a one-channel libebur128 state set for integrated loudness and true peak. Samples build up
 * through add(), and either measure can be read at any point. The state sits behind State so the
 * header does not need ebur128.h.
 */
#include "audio/loudness_meter.h"

#include <ebur128.h>

#include <cmath>
#include <limits>
#include <new>

namespace pv {

struct LoudnessMeter::State {
    ebur128_state* meter = nullptr;
};

LoudnessMeter::LoudnessMeter(int sampleRate) : state_(std::make_unique<State>()) {
    state_->meter = ebur128_init(1, static_cast<unsigned long>(sampleRate),
                                 EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    if (state_->meter == nullptr) {
        // A failed init throws, so every method can use the meter without a null check.
        throw std::bad_alloc();
    }
}

LoudnessMeter::~LoudnessMeter() {
    ebur128_destroy(&state_->meter);
}

void LoudnessMeter::add(const short* samples, long count) {
    if (count > 0) {
        ebur128_add_frames_short(state_->meter, samples, static_cast<size_t>(count));
    }
}

double LoudnessMeter::integratedLufs() const {
    double lufs = 0;
    // An error or a NaN result, as for silence or no input, becomes minus infinity.
    if (ebur128_loudness_global(state_->meter, &lufs) != EBUR128_SUCCESS || std::isnan(lufs)) {
        return -std::numeric_limits<double>::infinity();
    }
    return lufs;
}

double LoudnessMeter::truePeakDb() const {
    double peak = 0;
    // The peak is linear: 0.5 gives 20·log10(0.5) ≈ -6.02 dB. A peak of zero or less has no
    // logarithm and becomes minus infinity.
    if (ebur128_true_peak(state_->meter, 0, &peak) != EBUR128_SUCCESS || peak <= 0) {
        return -std::numeric_limits<double>::infinity();
    }
    return 20 * std::log10(peak);
}

}  // namespace pv

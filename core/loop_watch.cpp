/*
 * A 5 ms precise timer ticks on the owning thread, and each tick keeps the largest time between
 * ticks beyond 5 ms; e.g. ticks 25 ms apart record 20.
 */
#include "core/loop_watch.h"

#include <algorithm>

namespace pv {

namespace {
constexpr int kTickMs = 5;
}  // namespace

LoopWatch::LoopWatch() {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &LoopWatch::tick);
    timer_.start(kTickMs);
    sinceTick_.start();
}

void LoopWatch::tick() {
    longest_ = std::max(longest_, sinceTick_.restart() - kTickMs);
}

}  // namespace pv

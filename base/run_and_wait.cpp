/*
 * Starts a helper program and polls it until it ends, pumping the host's events after every poll
 * so the window stays live. Each poll goes through a WaitTicker: the caller may pass its own, and
 * otherwise RealTimeTicker waits up to kPollMs for the child. When a bar is given, the counter
 * text appears from the 50th tick on, and every 150 ticks after that the value creeps toward a cap
 * that CreepValue derives. A stop request kills the child and throws RunStopped.
 */
#include "base/run_and_wait.h"

#include "base/progress_model.h"
#include "base/stop_request.h"
#include "base/value_text.h"
#include "platform/child_process.h"

namespace pv {

namespace {
constexpr int kTicksBeforeCounter = 50;
constexpr int kTicksPerCreep = 150;
constexpr int kDefaultWindowStyle = 6;
}  // namespace

bool RealTimeTicker::tick(ChildProcess& child) {
    return child.waitForEnd(kPollMs);
}

int NormaliseWindowStyle(int style) {
    return style < 0 || style > 6 ? kDefaultWindowStyle : style;
}

// The step is a tenth of one file's share, and the cap sits one step short of that file's end.
// With 4 files and startValue 25: step = round(2.5) = 2 and cap = round(25 + 25 - 2) = 48. At tick
// 200 the value is (150 / 150) * 2 + 25 = 27. With no file count and startValue 40: step 6 and cap
// 94.
double CreepValue(int tick, int startValue, int fileCount) {
    int step = 0;
    int cap = 0;
    if (fileCount > 0) {
        step = RoundHalfEven(100.0 / fileCount / 10.0);
        cap = RoundHalfEven(100.0 / fileCount + startValue - step);
    } else {
        step = RoundHalfEven((100.0 - startValue) / 10.0);
        cap = 100 - step;
    }
    const double value =
        static_cast<double>(tick - kTicksBeforeCounter) / kTicksPerCreep * step + startValue;
    return value >= cap ? cap : value;
}

ToolResult RunAndWait(Host& host, const QString& program, const QStringList& arguments,
                      int windowStyle, const WaitProgress& progress, WaitTicker* ticker) {
    (void)NormaliseWindowStyle(windowStyle);
    ChildProcess child;
    if (const int error = child.start(program, arguments); error != 0) {
        // A start failure comes back as kStartErrorBase plus the start error, with empty error
        // output.
        return {kStartErrorBase + error, {}};
    }
    RealTimeTicker realTime;
    WaitTicker& clock = ticker != nullptr ? *ticker : realTime;
    ProgressModel* bar = progress.bar;

    int tick = 0;
    bool ended = false;
    do {
        ended = clock.tick(child);
        child.errorOutput();  // keeps only the end of a chatty tool's output
        host.pumpEvents();
        // Stop is honoured only while the child still runs, so a child that has just ended
        // finishes normally.
        if (!ended && progress.stop != nullptr && progress.stop->requested()) {
            child.kill();
            throw RunStopped{};
        }
        if (bar != nullptr) {
            ++tick;
            if (tick >= kTicksBeforeCounter) {
                const int counter = tick - kTicksBeforeCounter;
                QString text = progress.statusText;
                if (!text.isEmpty()) {
                    text += QStringLiteral(", ");
                }
                bar->setText(text + QStringLiteral("Please wait.. ") + QString::number(counter));
                // Counters 0, 150, 300… move the bar, so the first creep comes at tick 50.
                if (counter % kTicksPerCreep == 0) {
                    bar->setValue(CreepValue(tick, progress.startValue, progress.fileCount));
                }
                host.pumpEvents();
            }
        }
    } while (!ended);

    // Only the text is restored; the crept value stays where it reached.
    if (bar != nullptr) {
        bar->setText(progress.statusText.isEmpty() ? QString::fromLatin1(ProgressModel::kIdleText)
                                                   : progress.statusText);
    }
    return {child.exitCode(), child.errorOutput()};
}

}  // namespace pv

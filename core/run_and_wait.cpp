/*
 * Runs an external tool and waits for it while keeping the window responsive. RunAndWait starts a
 * ChildProcess, then loops on a WaitTicker until the tool ends: it pumps events, checks for a stop
 * request or a stalled output file, and advances the bar through ShowWaitTick and CreepValue. The
 * bar's text is put back after a normal end or a stall. ToolFailure turns the resulting ToolResult
 * into a one-line message.
 */
#include "core/run_and_wait.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include "core/progress_model.h"
#include "core/stall_watch.h"
#include "core/stop_request.h"
#include "core/value_text.h"

#include "core/child_process.h"

namespace pv {

namespace {
// At 100 ms a tick, the counter appears after about 5 seconds and the value creeps about every 15.
constexpr int kTicksBeforeCounter = 50;
constexpr int kTicksPerCreep = 150;

void restoreBar(const WaitProgress& progress) {
    if (progress.bar != nullptr) {
        progress.bar->setText(progress.statusText.isEmpty()
                                  ? QString::fromLatin1(ProgressModel::kIdleText)
                                  : progress.statusText);
    }
}

}  // namespace

// Ten waits of 10 ms each, pumping events between them, add up to one 100 ms tick.
bool RealTimeTicker::tick(ChildProcess& child) {
    // A tick lasts up to kPollMs, but the window is never left waiting longer than a slice.
    for (int waited = 0; waited < kPollMs; waited += kSliceMs) {
        if (child.waitForEnd(kSliceMs)) {
            return true;
        }
        host_.pumpEvents();
    }
    return false;
}

bool ShowWaitTick(const WaitProgress& progress, int tick) {
    if (progress.bar == nullptr || tick < kTicksBeforeCounter) {
        return false;
    }
    const int counter = tick - kTicksBeforeCounter;
    QString text = progress.statusText;
    if (!text.isEmpty()) {
        text += QStringLiteral(", ");
    }
    progress.bar->setText(text + QStringLiteral("Please wait.. ") + QString::number(counter));
    // Tick 50 shows counter 0 and creeps at once; the next creeps come at ticks 200, 350 and so
    // on.
    if (counter % kTicksPerCreep == 0) {
        progress.bar->setValue(CreepValue(tick, progress.startValue, progress.fileCount));
    }
    return true;
}

QString ToolFailure(const QString& program, const ToolResult& result, int stallSeconds) {
    if (result.stalled) {
        return QStringLiteral("%1 made no progress for %2 seconds and was ended")
            .arg(program)
            .arg(stallSeconds);
    }
    // The range just above kNotStartedBase holds the start errors RunAndWait encodes there.
    if (result.exitCode <= kNotStartedBase + 100 && result.exitCode > kNotStartedBase) {
        return QStringLiteral("%1 could not be started").arg(program);
    }
    // The last line the tool wrote to standard error says what went wrong.
    QString said;
    for (const QByteArray& line : result.errorOutput.split('\n')) {
        if (!line.trimmed().isEmpty()) {
            said = QString::fromLocal8Bit(line.trimmed());
        }
    }
    if (said.startsWith(program + QStringLiteral(": "))) {
        said.remove(0, program.size() + 2);  // the tool named itself already
    }
    const QString code = result.exitCode < 0 ? QStringLiteral("it crashed")
                                             : QStringLiteral("exit code %1").arg(result.exitCode);
    return said.isEmpty() ? QStringLiteral("%1 failed (%2)").arg(program, code)
                          : QStringLiteral("%1: %2 (%3)").arg(program, said, code);
}

double CreepValue(int tick, int startValue, int fileCount) {
    int step = 0;
    int cap = 0;
    if (fileCount > 0) {
        // Example with 4 files from 25: step is RoundHalfEven(2.5) = 2 and the cap is 48; at tick
        // 200 the value is 150 / 150 * 2 + 25 = 27.
        step = RoundHalfEven(100.0 / fileCount / 10.0);
        cap = RoundHalfEven(100.0 / fileCount + startValue - step);
    } else {
        // With no count, starting from 40: step 6 and cap 94, so the creep never reaches a full
        // bar.
        step = RoundHalfEven((100.0 - startValue) / 10.0);
        cap = 100 - step;
    }
    const double value =
        static_cast<double>(tick - kTicksBeforeCounter) / kTicksPerCreep * step + startValue;
    return value >= cap ? cap : value;
}

ToolResult RunAndWait(Host& host, const QString& program, const QStringList& arguments,
                      const WaitProgress& progress, WaitTicker* ticker,
                      const QString& standardOutputFile) {
    ChildProcess child;
    if (const int error = child.start(program, arguments, standardOutputFile); error != 0) {
        // The start error is encoded above kNotStartedBase, which ToolFailure recognises.
        return {kNotStartedBase + error, {}};
    }
    RealTimeTicker realTime(host);
    WaitTicker& clock = ticker != nullptr ? *ticker : realTime;
    ProgressModel* bar = progress.bar;

    int tick = 0;
    bool ended = false;
    StallWatch progressWatch(progress.outputFile, progress.stallSeconds);
    do {
        ended = clock.tick(child);
        child.errorOutput();  // keeps only the end of a chatty tool's output
        if (progress.whileWaiting) {
            progress.whileWaiting();
        }
        host.pumpEvents();
        // Checked only while the tool runs, so a tool that has just ended keeps its result instead
        // of throwing.
        if (!ended && progress.stop != nullptr && progress.stop->requested()) {
            child.kill();
            throw RunStopped{};
        }
        if (!ended && progressWatch.stalled()) {
            child.kill();
            ToolResult stalled{child.exitCode(), child.errorOutput(), true};
            restoreBar(progress);
            return stalled;
        }
        // The extra pump lets the window draw the new counter text before the next tick.
        if (bar != nullptr && ShowWaitTick(progress, ++tick)) {
            host.pumpEvents();
        }
    } while (!ended);

    restoreBar(progress);
    return {child.exitCode(), child.errorOutput()};
}

}  // namespace pv

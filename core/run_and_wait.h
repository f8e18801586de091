#pragma once

#include <QString>
#include <QStringList>

#include "core/host.h"

namespace pv {

class ChildProcess;
class StopRequest;
class ProgressModel;

// How long one poll of a running tool lasts. The real one waits up to 100 ms for the tool to end;
// tests drive the count of ticks without waiting.
class WaitTicker {
  public:
    virtual ~WaitTicker() = default;
    // Returns true once the program has ended.
    virtual bool tick(ChildProcess& child) = 0;
};

class RealTimeTicker : public WaitTicker {
  public:
    explicit RealTimeTicker(Host& host) : host_(host) {}
    static constexpr int kPollMs = 100;
    static constexpr int kSliceMs = 10;  // events are pumped at least this often
    bool tick(ChildProcess& child) override;

  private:
    Host& host_;
};

// What a wait shows on the progress bar.
struct WaitProgress {
    ProgressModel* bar = nullptr;       // none: nothing shown, nothing advanced
    QString statusText;                 // the bar's text before the wait
    int startValue = 0;                 // the bar's value before the wait
    int fileCount = 0;                  // documents sharing the bar; 0 when there is no count
    const StopRequest* stop = nullptr;  // when it is requested, the tool is ended
    // A tool whose output file has not grown for this long, and that has not ended, is ended
    // and reported as stalled. 0: no limit.
    QString outputFile;
    int stallSeconds = 0;
    // Called at every tick of the wait: the tool's output may tell how far it got.
    std::function<void()> whileWaiting = {};

    static WaitProgress OnBar(ProgressModel* bar, const QString& statusText = QString(),
                              int startValue = 0, int fileCount = 0) {
        WaitProgress wait;
        wait.bar = bar;
        wait.statusText = statusText;
        wait.startValue = startValue;
        wait.fileCount = fileCount;
        return wait;
    }
};

// After tick `tick` (1-based, 100 ms each) of a wait: from tick 50 on, the bar shows the status
// and "Please wait.. N", and creeps every 150 ticks. Returns whether it showed anything.
bool ShowWaitTick(const WaitProgress& progress, int tick);

// Where the bar creeps to after `tick` ticks (called when tick - 50 is a multiple of 150).
double CreepValue(int tick, int startValue, int fileCount);

inline constexpr int kNotStartedBase = -2147221504;

// How a tool ended: its exit code (-1 when it crashed, kNotStartedBase plus the error number when
// it could not be started) and the end of what it wrote to standard error.
struct ToolResult {
    int exitCode = 0;
    QByteArray errorOutput;
    bool stalled = false;  // ended by us after making no progress
    bool succeeded() const { return exitCode == 0 && !stalled; }
};

// Why a tool failed, in its own words where it gave any: "lame: Error writing mp3 output (exit
// code 1)", "djvutxt made no progress for 180 seconds and was ended".
QString ToolFailure(const QString& program, const ToolResult& result, int stallSeconds = 0);

// Runs a program (no shell) and waits for it while pumping events, with a "Please wait.. N"
// counter on the bar after 50 ticks and a slow creep of its value. When a stop is
// requested during the wait, the tool is ended and RunStopped thrown.
// The tool's standard output goes to `standardOutputFile` when one is named, else nowhere.
ToolResult RunAndWait(Host& host, const QString& program, const QStringList& arguments,
                      const WaitProgress& progress, WaitTicker* ticker = nullptr,
                      const QString& standardOutputFile = QString());

}  // namespace pv

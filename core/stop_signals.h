#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace pv {

// Turns SIGINT and SIGTERM into a call of `onSignal(signal number)` from the event loop, at the
// next pump of events, so that long work can stop and clean up instead of ending at once. The
// signal handler only writes the number to a pipe; this is the one place that needs process-wide
// state, since a handler can reach nothing else. One object at a time; the default handlers
// come back when it goes.
class StopSignals : public QObject {
    Q_OBJECT
  public:
    explicit StopSignals(std::function<void(int)> onSignal);
    ~StopSignals() override;

    // The first signal received; 0 when none.
    int received() const { return received_; }

  private:
    void readSignal();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};

}  // namespace pv

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace pv {

// How long the events of the thread it lives on waited at most: a tick every few milliseconds,
// and the longest time between two ticks beyond that. It tells how quickly a window on that
// thread would have answered.
class LoopWatch : public QObject {
    Q_OBJECT
  public:
    LoopWatch();
    qint64 longestWaitMs() const { return longest_; }

  private:
    void tick();

    QTimer timer_;
    QElapsedTimer sinceTick_;
    qint64 longest_ = 0;
};

}  // namespace pv

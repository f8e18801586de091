#pragma once

#include <QObject>

namespace pv {

// What several handlers guard on: a conversion run in progress (the sliders refuse changes and a
// second start returns at once), and the busy cursor that long operations show (the list refuses
// removals while it shows).
class RunState : public QObject {
    Q_OBJECT
  public:
    bool converting() const { return converting_; }
    void setConverting(bool on) {
        if (on != converting_) {
            converting_ = on;
            emit convertingChanged(on);
        }
    }

    bool busy() const { return busy_; }
    void setBusy(bool on) {
        if (on != busy_) {
            busy_ = on;
            emit busyChanged(on);
        }
    }

    // Shows what `source`, the state of work on another thread, reports, in its order.
    void follow(const RunState& source) {
        const auto pass = [this](auto change) {
            QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
        };
        connect(
            &source, &RunState::convertingChanged, &source,
            [this, pass](bool on) { pass([this, on] { setConverting(on); }); },
            Qt::DirectConnection);
        connect(
            &source, &RunState::busyChanged, &source,
            [this, pass](bool on) { pass([this, on] { setBusy(on); }); }, Qt::DirectConnection);
    }

  signals:
    void convertingChanged(bool on);
    void busyChanged(bool on);

  private:
    bool converting_ = false;
    bool busy_ = false;
};

}  // namespace pv

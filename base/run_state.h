#pragma once

#include <QObject>

namespace pv {

// What several handlers guard on: a conversion run in progress (the sliders refuse changes and a
// second start returns at once), and the hourglass that long operations show (the list refuses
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

    bool hourglass() const { return hourglass_; }
    void setHourglass(bool on) {
        if (on != hourglass_) {
            hourglass_ = on;
            emit hourglassChanged(on);
        }
    }

  signals:
    void convertingChanged(bool on);
    void hourglassChanged(bool on);

  private:
    bool converting_ = false;
    bool hourglass_ = false;
};

}  // namespace pv

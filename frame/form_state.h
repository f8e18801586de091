#pragma once

#include <QObject>

namespace pv {

// State of the main window that several handlers guard on: a conversion run in progress, and the
// hourglass that long operations show (the list refuses removals while it shows).
class FormState : public QObject {
    Q_OBJECT
  public:
    bool savingInProgress() const { return saving_; }
    void setSavingInProgress(bool on) { saving_ = on; }

    bool hourglass() const { return hourglass_; }
    void setHourglass(bool on) {
        if (on != hourglass_) {
            hourglass_ = on;
            emit hourglassChanged(on);
        }
    }

  signals:
    void hourglassChanged(bool on);

  private:
    bool saving_ = false;
    bool hourglass_ = false;
};

}  // namespace pv

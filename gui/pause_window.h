#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QSlider;

namespace pv {

class PauseSettings;

// "Pause Between Options": four sliders 0..3 with their labels and "?" buttons, and "Close".
// While it is open the main window is hidden; closing it by any way (Close, Escape, the close
// box) brings that back where it was.
class PauseWindow : public QWidget {
    Q_OBJECT
  public:
    PauseWindow(PauseSettings& pauses, QWidget* mainWindow);

    // "Pause Between Options" on the main window: hide it, show this window.
    void open();

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void showRow(int row);

    PauseSettings& pauses_;
    QWidget* mainWindow_;
    QByteArray mainGeometry_;  // where the main window was, to put it back there
    std::array<QSlider*, 4> sliders_{};
    std::array<QLabel*, 4> labels_{};
};

}  // namespace pv

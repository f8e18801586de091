#pragma once

#include <QProgressBar>

namespace pv {

class ProgressModel;

// The main window's progress bar: the run's true share done, and its text with the time left
// after it. A text too long for the bar is cut with "…"; the tooltip always holds all of it.
class ProgressBarView : public QProgressBar {
    Q_OBJECT
  public:
    explicit ProgressBarView(const ProgressModel& progress);

    // The whole text, time left included.
    QString fullText() const { return fullText_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void showProgress();
    void fitText();

    const ProgressModel& progress_;
    QString fullText_;
};

}  // namespace pv

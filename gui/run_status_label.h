#pragma once

#include <QLabel>
#include <QTimer>

namespace pv {

class ProgressModel;

// The line beside the progress bar that a person reads during a run: the document, what the run
// does with it, the share done and the time left (see RunStatusText). A line too long for its
// width loses its middle, so the time left at its end stays; the tooltip and the accessible
// name hold all of it. The time left is told again every second, as it falls.
class RunStatusLabel : public QLabel {
    Q_OBJECT
  public:
    explicit RunStatusLabel(const ProgressModel& progress);

    QString fullText() const { return fullText_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showProgress();
    void fitText();

    const ProgressModel& progress_;
    QString fullText_;
    QTimer clock_;
};

}  // namespace pv

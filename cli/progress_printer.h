#pragma once

#include <QElapsedTimer>

#include "conversion/progress_line.h"

namespace pv {

class ConsoleHost;
class ProgressModel;

// The command line's view of a run's progress, on standard error: on a terminal one line
// rewritten in place; elsewhere (a log, a pipe) plain lines, one a document and one each tenth
// of the run.
class ProgressPrinter {
  public:
    ProgressPrinter(const ProgressModel& progress, ConsoleHost& host);

  private:
    void showDocument();
    void showShare();
    // At once for a new document, else at most five times a second.
    void draw(bool now);

    const ProgressModel& progress_;
    ConsoleHost& host_;
    QElapsedTimer sinceDrawn_;
    ProgressLine line_;
    int tenthsLogged_ = 0;
    const bool terminal_;
};

}  // namespace pv

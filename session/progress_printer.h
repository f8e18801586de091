#pragma once

#include <QElapsedTimer>

#include "session/progress_line.h"

namespace pv {

class ConsoleHost;
class ProgressModel;

// The command line's view of a run's progress, on standard error: on a terminal one line
// rewritten in place; elsewhere (a log, a pipe) plain lines.
class ProgressPrinter {
  public:
    ProgressPrinter(const ProgressModel& progress, ConsoleHost& host);

  private:
    void showText(const QString& text);
    // At once for a new document, else at most five times a second.
    void draw(bool now);

    ConsoleHost& host_;
    QElapsedTimer clock_;
    QElapsedTimer sinceDrawn_;
    ProgressLine line_;
    const bool terminal_;
};

}  // namespace pv

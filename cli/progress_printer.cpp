/*
 * Follows a ProgressModel and writes its progress to standard error. On a terminal it keeps one
 * redrawn status line; otherwise it writes notes, one per document and one per tenth of the share
 * reached. The constructor's connections capture this, so the printer must outlive the model's
 * signals.
 */
#include "cli/progress_printer.h"

#include <QObject>

#include "core/console_host.h"
#include "core/progress_model.h"

namespace pv {

namespace {
// Share changes redraw at most every 200 ms; a new document redraws at once.
constexpr qint64 kRedrawMs = 200;
}

ProgressPrinter::ProgressPrinter(const ProgressModel& progress, ConsoleHost& host)
    : progress_(progress), host_(host), terminal_(ConsoleHost::ErrorIsTerminal()) {
    QObject::connect(&progress, &ProgressModel::documentChanged, [this] { showDocument(); });
    QObject::connect(&progress, &ProgressModel::shareChanged, [this] { showShare(); });
    QObject::connect(&progress, &ProgressModel::textChanged, [this](const QString& text) {
        if (text == QString::fromLatin1(ProgressModel::kIdleText)) {
            host_.clearStatus();
        }
    });
}

void ProgressPrinter::showDocument() {
    line_.follow(progress_);
    if (progress_.documentCount() == 0) {
        return;  // the run ended
    }
    if (terminal_) {
        draw(true);
    } else {
        host_.note(QStringLiteral("Converting %1 (document %2 of %3)")
                       .arg(progress_.documentName())
                       .arg(progress_.documentNumber())
                       .arg(progress_.documentCount()));
    }
}

void ProgressPrinter::showShare() {
    line_.follow(progress_);
    if (progress_.share() <= 0) {
        // A share of zero or less resets the count, so the tenths are logged afresh once the share
        // rises again.
        tenthsLogged_ = 0;
        return;
    }
    if (terminal_) {
        draw(false);
        return;
    }
    // For example, 0.37 gives 3: one note on reaching 0.3, and none more until 0.4.
    const int tenths = static_cast<int>(progress_.share() * 10);
    if (tenths > tenthsLogged_) {
        tenthsLogged_ = tenths;
        host_.note(line_.counts());
    }
}

void ProgressPrinter::draw(bool now) {
    if (now || !sinceDrawn_.isValid() || sinceDrawn_.elapsed() >= kRedrawMs) {
        sinceDrawn_.start();
        host_.showStatus(line_.line(ConsoleHost::TerminalWidth()));
    }
}

}  // namespace pv

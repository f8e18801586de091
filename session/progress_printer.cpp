/*
 * Connects a progress model to the console. On a terminal, texts and shares feed a ProgressLine
 * that is redrawn in place, throttled to the redraw interval. Elsewhere each text becomes a note,
 * with the waiting counter thinned out. The idle text clears the status in both cases.
 */
#include "session/progress_printer.h"

#include <QObject>

#include "base/progress_model.h"
#include "platform/console_host.h"

namespace pv {

namespace {
constexpr qint64 kRedrawMs = 200;
}

ProgressPrinter::ProgressPrinter(const ProgressModel& progress, ConsoleHost& host)
    : host_(host),
      line_([this] { return clock_.elapsed(); }),
      terminal_(ConsoleHost::ErrorIsTerminal()) {
    clock_.start();
    QObject::connect(&progress, &ProgressModel::textChanged,
                     [this](const QString& text) { showText(text); });
    QObject::connect(&progress, &ProgressModel::shareChanged, [this](double share) {
        // A share of zero draws nothing, and off a terminal shares are not shown at all.
        if (terminal_ && share > 0) {
            line_.share(share);
            draw(false);
        }
    });
}

void ProgressPrinter::showText(const QString& text) {
    if (text == QString::fromLatin1(ProgressModel::kIdleText)) {
        host_.clearStatus();
    } else if (terminal_) {
        draw(line_.text(text));
    } else {
        // The waiting counter ticks ten times a second; every fifth second is enough here.
        const qsizetype wait = text.lastIndexOf(QStringLiteral("Please wait.. "));
        // The 14 skips "Please wait.. ". A text without that counter always prints; with it, only
        // counts that are multiples of 50 print, such as 50 and 100.
        if (wait < 0 || text.mid(wait + 14).toInt() % 50 == 0) {
            host_.note(text);
        }
    }
}

void ProgressPrinter::draw(bool now) {
    // The first draw, before the timer has ever been started, always goes through.
    if (now || !sinceDrawn_.isValid() || sinceDrawn_.elapsed() >= kRedrawMs) {
        sinceDrawn_.start();
        host_.showStatus(line_.line(ConsoleHost::TerminalWidth()));
    }
}

}  // namespace pv

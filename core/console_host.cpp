/*
 * Writes everything to standard error, with print() as the one writer. When a status line is on
 * screen, print() erases it, writes the text, then redraws the status, so notes scroll above it.
 * Quiet mode drops notes and the status line but holds messages in held_ until printHeld(). The
 * dialog methods give fixed answers: No, nothing, or an empty result.
 */
#include "core/console_host.h"

#include <algorithm>
#include <utility>

#include <cstdio>

#include <sys/ioctl.h>
#include <unistd.h>

#include "core/event_pump.h"

namespace pv {

QString PlainLines(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

QString FailureLine(const QString& description) {
    // For example, "Cannot write /x:\r\nNo space" becomes "cannot write /x:; No space".
    QStringList lines = PlainLines(description).split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : lines) {
        line = line.trimmed();
    }
    // Trimming turns whitespace-only lines into empty ones, and those are dropped here.
    lines.removeAll(QString());
    QString line = lines.join(QStringLiteral("; "));
    // The first letter is lowered only when the second one is lower case, which leaves an acronym
    // such as "MP3" unchanged.
    if (line.size() > 1 && line[0].isUpper() && line[1].isLower()) {
        line[0] = line[0].toLower();
    }
    return line;
}

namespace {
// A carriage return back to column 0, then the ANSI sequence that erases to the end of the line.
constexpr char kClearLine[] = "\r\x1b[K";
constexpr int kDefaultWidth = 80;
}  // namespace

bool ConsoleHost::ErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

int ConsoleHost::TerminalWidth() {
    winsize size{};
    // Asks the terminal driver for the size of stderr's window; a failed call or a column count of
    // 0 falls back to 80.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return kDefaultWidth;
}

void ConsoleHost::print(const QString& text) {
    if (!status_.isEmpty()) {
        std::fputs(kClearLine, stderr);
    }
    std::fputs(PlainLines(text).toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    if (!status_.isEmpty()) {
        std::fputs(status_.toLocal8Bit().constData(), stderr);
    }
    std::fflush(stderr);
}

void ConsoleHost::note(const QString& text) {
    if (!quiet_) {
        print(text);
    }
}

void ConsoleHost::showStatus(const QString& line) {
    // An unchanged line is not written again, so frequent updates with the same text cost nothing.
    if (quiet_ || !ErrorIsTerminal() || line == status_) {
        return;
    }
    status_ = line;
    std::fputs(kClearLine, stderr);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void ConsoleHost::clearStatus() {
    if (!status_.isEmpty()) {
        std::fputs(kClearLine, stderr);
        std::fflush(stderr);
        status_.clear();
    }
}

void ConsoleHost::failure(const QString& text) {
    print(program_ + QStringLiteral(": ") + FailureLine(text));
}

void ConsoleHost::message(const QString& text) {
    if (quiet_) {
        held_.append(text);
    } else {
        print(text);
    }
}

void ConsoleHost::printHeld() {
    // std::exchange empties held_ before printing, so the held messages are printed only once.
    for (const QString& text : std::exchange(held_, {})) {
        print(text);
    }
}

void ConsoleHost::errorBox(const QString& description, const QString&) {
    failure(description);
}

bool ConsoleHost::askYesNo(const QString&) {
    return false;
}

std::optional<QString> ConsoleHost::askText(const QString&, const QString&) {
    return std::nullopt;
}

QString ConsoleHost::pickFolder(const QString&, const QString&) {
    return QString();
}

QStringList ConsoleHost::pickFiles(const QString&, const QString&) {
    return {};
}

void ConsoleHost::openUrl(const QString&) {}

void ConsoleHost::pumpEvents() {
    PumpEvents();
}

}  // namespace pv

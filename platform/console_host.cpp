/*
 * Implements the command-line Host. Text goes to standard error with plain line ends, questions
 * answer No, prompts and pickers return nothing, and pumpEvents runs pending events while
 * recording the longest gap between two pumps.
 */
#include "platform/console_host.h"

#include <algorithm>

#include <cstdio>

#include "platform/event_pump.h"

namespace pv {

QString PlainLines(const QString& text) {
    QString out = text;
    // CR LF is replaced first, then a lone CR, so a CR LF becomes one newline rather than two.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

void ConsoleHost::note(const QString& text) {
    std::fputs(PlainLines(text).toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void ConsoleHost::message(const QString& text) {
    note(text);
}

void ConsoleHost::errorBox(const QString& text) {
    note(QStringLiteral("Application Error: ") + text);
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
    // The first pump only starts the timer; each later pump measures the time since the one
    // before.
    if (sincePump_.isValid()) {
        longestGap_ = std::max(longestGap_, sincePump_.elapsed());
    }
    sincePump_.start();
    PumpEvents();
}

}  // namespace pv

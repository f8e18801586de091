#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <utility>

#include "core/host.h"

namespace pv {

// The host of the command line: messages go to standard error, questions are answered No,
// pickers are cancelled, and nothing is opened. A failure is one plain line that starts with the
// program's name; the window's report box, with its line number and plea for a screenshot, is no
// help in a terminal or a log.
class ConsoleHost : public Host {
  public:
    explicit ConsoleHost(QString program) : program_(std::move(program)) {}

    void message(const QString& text) override;
    void errorBox(const QString& description, const QString& report) override;
    bool askYesNo(const QString& text) override;
    std::optional<QString> askText(const QString& prompt, const QString& defaultAnswer) override;
    QString pickFolder(const QString& title, const QString& startFolder) override;
    QStringList pickFiles(const QString& title, const QString& filter) override;
    void openUrl(const QString& url) override;
    void pumpEvents() override;

    // Prints a line as it is, for progress.
    void note(const QString& text);
    // "<program>: <text>" on one line, even when quiet.
    void failure(const QString& text);

    // On a terminal: one status line at the bottom, rewritten in place; notes print above it.
    // Elsewhere nothing is shown.
    void showStatus(const QString& line);
    // Takes the status line off the screen.
    void clearStatus();
    // Quiet: notes and the status line are not printed, and messages are held back; failures
    // still are printed.
    void setQuiet(bool quiet) { quiet_ = quiet; }
    // Prints the messages quiet held back (the run failed, and they say why).
    void printHeld();
    // Whether standard error is a terminal, and how wide it is (80 when unknown).
    static bool ErrorIsTerminal();
    static int TerminalWidth();

  private:
    void print(const QString& text);

    QString program_;
    QStringList held_;
    bool quiet_ = false;
    QString status_;  // the status line on screen, "" when none
};

// Line ends of the message texts (CR LF, lone CR) as plain newlines.
QString PlainLines(const QString& text);
// A failure's description as one line of a command line's report: its lines joined with "; ", and
// its first word in lower case ("Cannot write" → "cannot write", "MP3" stays).
QString FailureLine(const QString& description);

}  // namespace pv

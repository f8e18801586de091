#pragma once

#include <QElapsedTimer>

#include "platform/host.h"

namespace pv {

// The host of the command line: messages go to standard error, questions are answered No,
// pickers are cancelled, and nothing is opened.
class ConsoleHost : public Host {
  public:
    void message(const QString& text) override;
    void errorBox(const QString& text) override;
    bool askYesNo(const QString& text) override;
    std::optional<QString> askText(const QString& prompt, const QString& defaultAnswer) override;
    QString pickFolder(const QString& title, const QString& startFolder) override;
    QStringList pickFiles(const QString& title, const QString& filter) override;
    void openUrl(const QString& url) override;
    void pumpEvents() override;

    // Prints a line as it is, for progress.
    void note(const QString& text);

    // On a terminal: one status line at the bottom, rewritten in place; notes print above it.
    // Elsewhere nothing is shown.
    void showStatus(const QString& line);
    // Takes the status line off the screen.
    void clearStatus();
    // Quiet: notes and messages are not printed; error reports still are.
    void setQuiet(bool quiet) { quiet_ = quiet; }
    // Whether standard error is a terminal, and how wide it is (80 when unknown).
    static bool ErrorIsTerminal();
    static int TerminalWidth();

    // The longest time between two pumps so far, in milliseconds: how long a window would have
    // waited for an answer.
    qint64 longestPumpGap() const { return longestGap_; }

  private:
    void print(const QString& text);

    QElapsedTimer sincePump_;
    qint64 longestGap_ = 0;
    bool quiet_ = false;
    QString status_;  // the status line on screen, "" when none
};

// Line ends of the message texts (CR LF, lone CR) as plain newlines.
QString PlainLines(const QString& text);

}  // namespace pv

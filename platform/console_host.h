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

    // The longest time between two pumps so far, in milliseconds: how long a window would have
    // waited for an answer.
    qint64 longestPumpGap() const { return longestGap_; }

  private:
    QElapsedTimer sincePump_;
    qint64 longestGap_ = 0;
};

// Line ends of the message texts (CR LF, lone CR) as plain newlines.
QString PlainLines(const QString& text);

}  // namespace pv

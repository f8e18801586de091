#pragma once

#include <QStringList>
#include <deque>
#include <functional>

#include "core/host.h"

namespace pv::test {

// The stand-in for dialogs and the desktop shell: records every text it is shown and answers
// from queues (No, cancel and nothing when a queue is empty).
class ScriptedHost : public Host {
  public:
    void message(const QString& text) override;
    void errorBox(const QString& description, const QString& report) override;
    bool askYesNo(const QString& text) override;
    std::optional<QString> askText(const QString& prompt, const QString& defaultAnswer) override;
    QString pickFolder(const QString& title, const QString& startFolder) override;
    QStringList pickFiles(const QString& title, const QString& filter) override;
    void openUrl(const QString& url) override;
    void pumpEvents() override;
    void keepAwake(bool on, const QString& why) override;
    void notify(const QString& summary, const QString& body) override;

    QStringList messages;  // plain boxes and questions, in order
    QStringList errors;    // "Application Error" boxes
    QStringList openedUrls;
    QList<bool> awake;          // each keepAwake, in order
    QStringList notifications;  // "summary: body"
    QStringList folderPickerStarts;
    QStringList folderPickerTitles;
    QStringList textPrompts;
    QStringList textDefaults;
    int pumps = 0;

    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<QString>> textAnswers;
    std::deque<QString> folderAnswers;
    std::deque<QStringList> fileAnswers;
    // Runs inside every message box, as a handler nested in a modal wait would.
    std::function<void(const QString&)> onMessage;
    // Runs at every pump, as a click handled in the middle of long work would.
    std::function<void()> duringPump;
};

}  // namespace pv::test

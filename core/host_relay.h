#pragma once

#include <QObject>
#include <atomic>

#include "core/host.h"

namespace pv {

// The host of work on a thread of its own: every box and question is passed to `target` on the
// thread `owner` lives in, and the work waits for the answer there. Boxes go through the
// target's non-waiting form, so that thread runs no loop inside a loop. The work stops waiting,
// with no answer, once `abandoned` is set (the owner is going away).
class HostRelay : public Host {
  public:
    HostRelay(QObject& owner, Host& target, const std::atomic<bool>& abandoned)
        : owner_(owner), target_(target), abandoned_(abandoned) {}

    void message(const QString& text) override;
    void errorBox(const QString& description, const QString& report) override;
    bool askYesNo(const QString& text) override;
    std::optional<QString> askText(const QString& prompt, const QString& defaultAnswer) override;
    QString pickFolder(const QString& title, const QString& startFolder) override;
    QStringList pickFiles(const QString& title, const QString& filter) override;
    void openUrl(const QString& url) override;
    // The work has no events of its own to let run.
    void pumpEvents() override {}
    void keepAwake(bool on, const QString& why) override;
    void notify(const QString& summary, const QString& body) override;

  private:
    // Runs `call` with the target on the owner's thread and waits until it returned.
    void tell(std::function<void(Host&)> call);
    // Runs `ask` on the owner's thread and waits until it hands over its answer.
    template <class T>
    T await(std::function<void(std::function<void(T)>)> ask, T unanswered);

    QObject& owner_;
    Host& target_;
    const std::atomic<bool>& abandoned_;
};

}  // namespace pv

#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pv {

// Everything the core asks of the person in front of it or of the desktop: messages, questions,
// pickers, the shell, and the pump of pending events while it waits. The window answers with real
// dialogs, the command line prints, and tests answer from a script.
class Host {
  public:
    virtual ~Host() = default;

    // A plain OK box titled with the application title.
    virtual void message(const QString& text) = 0;
    // The "Application Error" box showing `report`: exclamation icon, OK only. `description` is
    // the failure alone, for a host that prints one line instead of a box.
    virtual void errorBox(const QString& description, const QString& report) = 0;
    // The same two boxes without waiting for them: `closed` runs once the box is closed. The
    // window opens its box and returns at once, so no loop runs inside; a host that answers at
    // once calls back before returning.
    virtual void messageThen(const QString& text, std::function<void()> closed) {
        message(text);
        closed();
    }
    virtual void errorBoxThen(const QString& description, const QString& report,
                              std::function<void()> closed) {
        errorBox(description, report);
        closed();
    }
    virtual bool askYesNo(const QString& text) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> askText(const QString& prompt, const QString& defaultAnswer) = 0;
    // A folder picker opened at startFolder; "" when cancelled.
    virtual QString pickFolder(const QString& title, const QString& startFolder) = 0;
    // A multi-select open dialog; the chosen paths in the dialog's order, none when cancelled.
    virtual QStringList pickFiles(const QString& title, const QString& filter) = 0;
    // The desktop shell's default action on a web address or a local folder.
    virtual void openUrl(const QString& url) = 0;
    // Lets pending window events run; handlers may run nested inside.
    virtual void pumpEvents() = 0;
    // Keeps the machine from sleeping while `on` (a long run), saying `why`; let go when off.
    virtual void keepAwake(bool on, const QString& why) {
        (void)on;
        (void)why;
    }
    // A desktop notification, for a person looking at another window.
    virtual void notify(const QString& summary, const QString& body) {
        (void)summary;
        (void)body;
    }
};

}  // namespace pv

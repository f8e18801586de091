#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>

#include "core/host.h"

namespace pv {

class DesktopSession;

// How large the file and folder pickers open: room for the name, size, type and date columns,
// within the screen that holds `owner`.
inline constexpr int kDialogWidth = 960;
inline constexpr int kDialogHeight = 600;
QSize UsefulDialogSize(const QWidget* owner);

// The window's host: real message boxes, pickers and the desktop shell.
class DialogHost : public Host {
  public:
    // Boxes carry the application's title.
    explicit DialogHost(QString title);
    ~DialogHost() override;

    void setOwner(QWidget* owner) { owner_ = owner; }

    void message(const QString& text) override;
    void errorBox(const QString& description, const QString& report) override;
    void messageThen(const QString& text, std::function<void()> closed) override;
    void errorBoxThen(const QString& description, const QString& report,
                      std::function<void()> closed) override;
    bool askYesNo(const QString& text) override;
    std::optional<QString> askText(const QString& prompt, const QString& defaultAnswer) override;
    QString pickFolder(const QString& title, const QString& startFolder) override;
    QStringList pickFiles(const QString& title, const QString& filter) override;
    void openUrl(const QString& url) override;
    void pumpEvents() override;
    void keepAwake(bool on, const QString& why) override;
    void notify(const QString& summary, const QString& body) override;

  private:
    QString title_;
    QPointer<QWidget> owner_;
    std::unique_ptr<DesktopSession> desktop_;
};

}  // namespace pv

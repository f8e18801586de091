/*
 * Implements the Host with Qt dialogs owned by owner_. Messages and questions are captioned with
 * title_, while errors get a fixed caption and a warning icon. The host also offers a text prompt,
 * folder and file pickers, and desktop opening of links and paths. Box and prompt texts have their
 * line ends made plain first.
 */
#include "platform/dialog_host.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

#include "platform/console_host.h"
#include "platform/event_pump.h"

namespace pv {

namespace {
int showBox(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text,
            QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, PlainLines(text), buttons, owner);
    // exec() runs the box's own event loop until it is closed and returns the button pressed,
    // which askYesNo compares with Yes.
    return box.exec();
}
}  // namespace

void DialogHost::message(const QString& text) {
    showBox(owner_, QMessageBox::NoIcon, title_, text, QMessageBox::Ok);
}

void DialogHost::errorBox(const QString& text) {
    showBox(owner_, QMessageBox::Warning, QStringLiteral("Application Error"), text,
            QMessageBox::Ok);
}

bool DialogHost::askYesNo(const QString& text) {
    return showBox(owner_, QMessageBox::NoIcon, title_, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

std::optional<QString> DialogHost::askText(const QString& prompt, const QString& defaultAnswer) {
    bool ok = false;
    const QString answer = QInputDialog::getText(owner_, title_, PlainLines(prompt),
                                                 QLineEdit::Normal, defaultAnswer, &ok);
    // Cancel gives nullopt, which keeps an empty answer confirmed with OK apart from a cancelled
    // prompt.
    return ok ? std::optional<QString>(answer) : std::nullopt;
}

QString DialogHost::pickFolder(const QString& caption, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(owner_, caption, startFolder,
                                             QFileDialog::ShowDirsOnly);
}

QStringList DialogHost::pickFiles(const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileNames(owner_, caption, QString(), filter);
}

void DialogHost::openUrl(const QString& url) {
    // A string starting with "/" is taken as a local path and made a file URL; anything else is
    // parsed as a URL as it stands.
    const QUrl target = url.startsWith(u'/') ? QUrl::fromLocalFile(url) : QUrl(url);
    QDesktopServices::openUrl(target);
}

void DialogHost::pumpEvents() {
    PumpEvents();
}

}  // namespace pv

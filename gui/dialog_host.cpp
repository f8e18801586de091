/*
 * Implements the Host interface with Qt dialogs over the owner window. Modal boxes return the
 * button pressed, window-modal boxes call back when they close, and there are text prompts, file
 * and folder pickers sized to the screen, and URL opening. Keep-awake and notification requests go
 * to a DesktopSession. Message and prompt texts pass through PlainLines before they are shown.
 */
#include "gui/dialog_host.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include "core/console_host.h"
#include "gui/desktop_session.h"

namespace pv {

namespace {
int showBox(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text,
            QMessageBox::StandardButtons buttons) {
    // exec runs its own event loop until the box closes and returns the standard button that was
    // pressed.
    QMessageBox box(icon, caption, PlainLines(text), buttons, owner);
    return box.exec();
}

// A box over `owner` that blocks it, not the program: it returns at once and calls back when
// the box goes, closed or taken down with its window.
void openBox(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text,
             std::function<void()> closed) {
    auto* box = new QMessageBox(icon, caption, PlainLines(text), QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The callback is tied to destruction, which WA_DeleteOnClose causes on close and which the
    // owner's deletion also causes, so it runs whichever way the box goes.
    QObject::connect(box, &QObject::destroyed, [closed = std::move(closed)] { closed(); });
    box->open();
}
}  // namespace

void DialogHost::message(const QString& text) {
    showBox(owner_, QMessageBox::NoIcon, title_, text, QMessageBox::Ok);
}

// The description is ignored; only the report is shown, under a fixed caption.
void DialogHost::errorBox(const QString&, const QString& report) {
    showBox(owner_, QMessageBox::Warning, QStringLiteral("Application Error"), report,
            QMessageBox::Ok);
}

void DialogHost::messageThen(const QString& text, std::function<void()> closed) {
    openBox(owner_, QMessageBox::NoIcon, title_, text, std::move(closed));
}

void DialogHost::errorBoxThen(const QString&, const QString& report, std::function<void()> closed) {
    openBox(owner_, QMessageBox::Warning, QStringLiteral("Application Error"), report,
            std::move(closed));
}

bool DialogHost::askYesNo(const QString& text) {
    // Only Yes gives true; No and closing the box both give false.
    return showBox(owner_, QMessageBox::NoIcon, title_, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

std::optional<QString> DialogHost::askText(const QString& prompt, const QString& defaultAnswer) {
    bool ok = false;
    const QString answer = QInputDialog::getText(owner_, title_, PlainLines(prompt),
                                                 QLineEdit::Normal, defaultAnswer, &ok);
    // A cancelled prompt gives nullopt, so an empty answer that was accepted stays distinct from a
    // cancel.
    return ok ? std::optional<QString>(answer) : std::nullopt;
}

QSize UsefulDialogSize(const QWidget* owner) {
    const QScreen* screen = owner != nullptr && owner->screen() != nullptr
                                ? owner->screen()
                                : QGuiApplication::primaryScreen();
    // With no screen at all, a 1024 by 768 area is assumed.
    const QSize room = screen != nullptr ? screen->availableSize() : QSize(1024, 768);
    // Each side is capped at nine tenths of the screen: on a 1000 by 600 screen the dialog opens
    // at 900 by 540 instead of 960 by 600.
    return {std::min(kDialogWidth, room.width() * 9 / 10),
            std::min(kDialogHeight, room.height() * 9 / 10)};
}

namespace {
// A file dialog large enough for its columns, in the detail view; empty when cancelled.
QStringList pick(QWidget* owner, const QString& caption, const QString& startFolder,
                 QFileDialog::FileMode mode, const QString& filter) {
    QFileDialog dialog(owner, caption, startFolder, filter);
    dialog.setFileMode(mode);
    dialog.setViewMode(QFileDialog::Detail);
    if (mode == QFileDialog::Directory) {
        dialog.setOption(QFileDialog::ShowDirsOnly);
    }
    dialog.resize(UsefulDialogSize(owner));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}
}  // namespace

QString DialogHost::pickFolder(const QString& caption, const QString& startFolder) {
    // value(0) gives an empty string when the picker was cancelled.
    return pick(owner_, caption, startFolder, QFileDialog::Directory, QString()).value(0);
}

QStringList DialogHost::pickFiles(const QString& caption, const QString& filter) {
    return pick(owner_, caption, QString(), QFileDialog::ExistingFiles, filter);
}

void DialogHost::openUrl(const QString& url) {
    // A string that starts with a slash is taken as a local path and turned into a file URL;
    // anything else is parsed as a URL.
    const QUrl target = url.startsWith(u'/') ? QUrl::fromLocalFile(url) : QUrl(url);
    QDesktopServices::openUrl(target);
}

void DialogHost::pumpEvents() {
    // The window's thread runs no loop inside a loop: long work is on threads of its own.
}

// desktop_ is built from title_, which is declared before it and so already holds the title when
// desktop_ is constructed.
DialogHost::DialogHost(QString title)
    : title_(std::move(title)), desktop_(std::make_unique<DesktopSession>(title_)) {}

DialogHost::~DialogHost() = default;

void DialogHost::keepAwake(bool on, const QString& why) {
    desktop_->keepAwake(on, why);
}

void DialogHost::notify(const QString& summary, const QString& body) {
    desktop_->notify(summary, body);
}

}  // namespace pv

/*
 * Asks the desktop over D-Bus to keep the machine awake during a run and to show notifications.
 * keepAwake first tries logind's sleep inhibitor on the system bus and falls back to the screen
 * saver's Inhibit on the session bus; release drops whichever inhibitor is held. Replies arrive
 * later, so each reply handler checks wanted_ again to decide whether a lock is still needed.
 */
#include "gui/desktop_session.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace pv {

namespace {

const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");

// Sends `call` and hands its reply to `replied` once it comes, on this thread.
void callThen(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
              std::function<void(const QDBusMessage&)> replied) {
    // The watcher is parented to context, so it goes when the context does; after a reply it
    // deletes itself later.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, replied = std::move(replied)] {
                         replied(watcher->reply());
                         watcher->deleteLater();
                     });
}

}  // namespace

DesktopSession::DesktopSession(QString applicationName)
    : applicationName_(std::move(applicationName)) {}

DesktopSession::~DesktopSession() {
    wanted_ = false;
    release();
}

void DesktopSession::keepAwake(bool on, const QString& why) {
    // A call that repeats the current wish is ignored, so a second keepAwake(true) sends no second
    // request.
    if (on == wanted_) {
        return;
    }
    wanted_ = on;
    if (!on) {
        release();
        return;
    }
    const QDBusConnection system = QDBusConnection::systemBus();
    // Without a system bus, the screen saver on the session bus is asked directly.
    if (!system.isConnected()) {
        askScreenSaver(why);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        kLogin, QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // logind's Inhibit takes what, who, why and mode, and returns a descriptor that holds the lock
    // while it stays open.
    call << QStringLiteral("sleep:idle") << applicationName_ << why << QStringLiteral("block");
    callThen(system, call, this, [this, why](const QDBusMessage& reply) {
        // An error reply, or one with no arguments, falls back to the screen saver, but only while
        // the lock is still wanted.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            if (wanted_) {
                askScreenSaver(why);
            }
            return;
        }
        // A lock that comes after the run ended is closed at once, with the descriptor.
        if (wanted_) {
            lock_ = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().first());
        }
    });
}

void DesktopSession::askScreenSaver(const QString& why) {
    const QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                       kScreenSaver, QStringLiteral("Inhibit"));
    call << applicationName_ << why;
    callThen(session, call, this, [this](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            // A cookie that arrives after keepAwake(false) is stored and then released at once,
            // because release sends UnInhibit only for a nonzero cookie.
            cookie_ = reply.arguments().first().toUInt();
            if (!wanted_) {
                release();
            }
        }
    });
}

void DesktopSession::release() {
    // Assigning an empty descriptor closes logind's, which lifts that inhibitor.
    lock_ = QDBusUnixFileDescriptor();
    if (cookie_ != 0) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"), kScreenSaver,
            QStringLiteral("UnInhibit"));
        call << cookie_;
        QDBusConnection::sessionBus().asyncCall(call);
        cookie_ = 0;
    }
}

void DesktopSession::notify(const QString& summary, const QString& body) {
    const QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        kNotifications, QStringLiteral("/org/freedesktop/Notifications"), kNotifications,
        QStringLiteral("Notify"));
    // Notify takes the app name, a replaces id of 0 for a new notification, an icon, the summary,
    // the body, no actions, no hints, and a timeout of -1, which leaves the timeout to the server.
    call << applicationName_ << uint(0) << QStringLiteral("pagevoice") << summary << body
         << QStringList() << QVariantMap() << int(-1);
    session.asyncCall(call);
}

}  // namespace pv

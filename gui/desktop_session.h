#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

namespace pv {

// What the desktop offers a long run over D-Bus: keeping the machine from sleeping (logind's
// "sleep:idle" inhibitor, held as long as its file descriptor is open; else the screen saver's
// Inhibit) and a notification. Every call is asynchronous, so the window never waits on the bus;
// without a bus, or a service, nothing happens.
class DesktopSession : public QObject {
    Q_OBJECT
  public:
    explicit DesktopSession(QString applicationName);
    ~DesktopSession() override;

    void keepAwake(bool on, const QString& why);
    void notify(const QString& summary, const QString& body);
    // An inhibitor is held now.
    bool holdingAwake() const { return lock_.isValid() || cookie_ != 0; }

  private:
    void release();
    void askScreenSaver(const QString& why);

    QString applicationName_;
    bool wanted_ = false;
    QDBusUnixFileDescriptor lock_;  // logind's: sleep is allowed again once it is closed
    uint cookie_ = 0;               // the screen saver's
};

}  // namespace pv

#pragma once

#include "system/kxsystemeventsource.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusPendingCallWatcher;

// Screen lock, sleep and wake-up from the desktop's D-Bus services:
// - sleep and wake-up: logind's PrepareForSleep on the system bus. While running, the source
//   holds a "delay" sleep inhibitor, so the computer waits until allowSleep() closes it (or
//   until logind's own limit runs out); a new one is taken after each wake-up;
// - screen lock: the Lock and Unlock signals and the LockedHint property of this process's
//   logind session, and ActiveChanged of the screen saver on the session bus
//   (org.freedesktop.ScreenSaver, and the GNOME one). Several of them may report the same
//   lock; only changes are passed on.
// A bus or a service that is not there is logged once and otherwise ignored.
class KXDBusSystemEventSource : public KXSystemEventSource
{
    Q_OBJECT

public:
    // The machine's system bus and the user's session bus.
    explicit KXDBusSystemEventSource(QObject *parent = nullptr);
    // The given buses; both may be the same connection (tests use a private bus).
    KXDBusSystemEventSource(const QDBusConnection &systemBus, const QDBusConnection &sessionBus,
                            QObject *parent = nullptr);
    ~KXDBusSystemEventSource() override;

    void start() override;
    void stop() override;
    void allowSleep() override;

    // Whether a sleep inhibitor is held now.
    bool holdsSleepDelay() const { return m_sleepDelay.isValid(); }
    // The logind session whose lock is followed; empty until it is known.
    QString sessionPath() const { return m_sessionPath; }
    bool isScreenLocked() const { return m_locked; }

    // The program name given to logind with the inhibitor.
    static QString inhibitorWho();

private slots:
    void onPrepareForSleep(bool start);
    void onSessionLock();
    void onSessionUnlock();
    void onSessionPropertiesChanged(const QString &interfaceName, const QVariantMap &changed,
                                    const QStringList &invalidated);
    void onScreenSaverActiveChanged(bool active);

private:
    void takeSleepDelay();
    void findSession(bool byProcess);
    void followSession(const QString &path);
    void setLocked(bool locked);

    QDBusConnection m_system;
    QDBusConnection m_session;
    QDBusUnixFileDescriptor m_sleepDelay;
    QDBusPendingCallWatcher *m_pendingDelay = nullptr;
    QString m_sessionPath;
    bool m_started = false;
    bool m_locked = false;
    bool m_sleeping = false;
};

/*
 * Turns D-Bus messages from logind and from the screen savers into the base class's willSleep,
 * didWake, screenLocked and screenUnlocked signals. start() subscribes and sends asynchronous
 * calls for the sleep delay and the session path, and their replies come back later through the
 * event loop. Sleep messages go through onPrepareForSleep(), which works with allowSleep() and
 * takeSleepDelay() to hold one inhibitor per cycle. The lock reports all meet in setLocked(),
 * which drops repeats. stop() undoes the subscriptions and lets the inhibitor go, after which
 * start() may be called again.
 */
#include "system/kxdbussystemeventsource.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>

#include <unistd.h>

namespace {

const QString login1Service = QStringLiteral("org.freedesktop.login1");
const QString login1Path = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// One place where a screen saver may answer. start() and stop() walk the same table, so each
// subscription is ended with the arguments it was made with.
struct ScreenSaver
{
    const char *service;
    const char *path;
    const char *interface;
};

// The freedesktop screen saver answers on two paths; GNOME keeps its own interface.
const ScreenSaver screenSavers[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.freedesktop.ScreenSaver", "/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
};

// D-Bus signals reach a receiver only through its slot's signature (QDBusConnection takes no
// member function), so a signature that matches no slot is said here rather than lost quietly.
void follow(QDBusConnection &bus, const QString &service, const QString &path, const QString &interface,
            const QString &name, QObject *receiver, const char *slot)
{
    // A failed subscription is only logged, so the caller goes on with the remaining signals.
    if (!bus.connect(service, path, interface, name, receiver, slot))
        qWarning().noquote() << "D-Bus signal" << interface + QLatin1Char('.') + name
                             << "is not followed:" << bus.lastError().message();
}

} // namespace

KXDBusSystemEventSource::KXDBusSystemEventSource(QObject *parent)
    : KXDBusSystemEventSource(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), parent)
{
}

// Only keeps the connections; nothing is subscribed or asked for before start().
KXDBusSystemEventSource::KXDBusSystemEventSource(const QDBusConnection &systemBus, const QDBusConnection &sessionBus,
                                                 QObject *parent)
    : KXSystemEventSource(parent)
    , m_system(systemBus)
    , m_session(sessionBus)
{
}

KXDBusSystemEventSource::~KXDBusSystemEventSource()
{
    // Within the destructor this runs this class's own stop(), which also ends the subscriptions
    // and closes the inhibitor.
    stop();
}

QString KXDBusSystemEventSource::inhibitorWho()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Kexora") : name;
}

void KXDBusSystemEventSource::start()
{
    // A second start would subscribe every slot again, and each signal would then be delivered
    // twice.
    if (m_started)
        return;
    m_started = true;

    if (m_system.isConnected()) {
        // Subscribed before the delay is asked for, so a sleep that begins while that call is
        // under way sets m_sleeping and the late inhibitor is not kept.
        follow(m_system, login1Service, login1Path, managerInterface, QStringLiteral("PrepareForSleep"), this,
               SLOT(onPrepareForSleep(bool)));
        takeSleepDelay();
        findSession(true);
    } else {
        qInfo() << "No system bus: sleep, wake-up and the session lock are not followed";
    }

    if (m_session.isConnected()) {
        // One activation may arrive from more than one entry; setLocked() passes on only the
        // first.
        for (const ScreenSaver &saver : screenSavers) {
            follow(m_session, QLatin1String(saver.service), QLatin1String(saver.path), QLatin1String(saver.interface),
                   QStringLiteral("ActiveChanged"), this, SLOT(onScreenSaverActiveChanged(bool)));
        }
    } else {
        qInfo() << "No session bus: the screen saver's lock is not followed";
    }
}

void KXDBusSystemEventSource::stop()
{
    if (!m_started)
        return;
    m_started = false;
    if (m_system.isConnected()) {
        m_system.disconnect(login1Service, login1Path, managerInterface, QStringLiteral("PrepareForSleep"), this,
                            SLOT(onPrepareForSleep(bool)));
        // The session's signals are subscribed only once its path is known, so an empty path means
        // there is nothing to undo.
        if (!m_sessionPath.isEmpty()) {
            m_system.disconnect(login1Service, m_sessionPath, sessionInterface, QStringLiteral("Lock"), this,
                                SLOT(onSessionLock()));
            m_system.disconnect(login1Service, m_sessionPath, sessionInterface, QStringLiteral("Unlock"), this,
                                SLOT(onSessionUnlock()));
            m_system.disconnect(login1Service, m_sessionPath, propertiesInterface, QStringLiteral("PropertiesChanged"),
                                this, SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
        }
    }
    if (m_session.isConnected()) {
        for (const ScreenSaver &saver : screenSavers) {
            m_session.disconnect(QLatin1String(saver.service), QLatin1String(saver.path),
                                 QLatin1String(saver.interface), QStringLiteral("ActiveChanged"), this,
                                 SLOT(onScreenSaverActiveChanged(bool)));
        }
    }
    // followSession() refuses a path while one is set; clearing it lets the next start() follow a
    // session again.
    m_sessionPath.clear();
    // Deleting the watcher also ends its finished connection, so a reply still on its way cannot
    // store an inhibitor after the stop.
    delete m_pendingDelay;
    m_pendingDelay = nullptr;
    // Never keep the computer from sleeping once nobody listens.
    m_sleepDelay = QDBusUnixFileDescriptor();
}

void KXDBusSystemEventSource::allowSleep()
{
    // Assigning an empty descriptor closes the one held here, which is how logind learns that the
    // delay is over. With none held this changes nothing.
    m_sleepDelay = QDBusUnixFileDescriptor();
}

void KXDBusSystemEventSource::takeSleepDelay()
{
    // At most one inhibitor is held or asked for at a time; m_pendingDelay stands for the call
    // under way.
    if (m_sleepDelay.isValid() || m_pendingDelay || !m_system.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(login1Service, login1Path, managerInterface,
                                                       QStringLiteral("Inhibit"));
    // In logind's order: what is held up, who asks, why, and the mode. "delay" only postpones
    // sleep, where "block" would forbid it.
    call << QStringLiteral("sleep") << inhibitorWho() << QStringLiteral("Closing the keypads before sleep")
         << QStringLiteral("delay");
    m_pendingDelay = new QDBusPendingCallWatcher(m_system.asyncCall(call), this);
    connect(m_pendingDelay, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *watcher) {
        QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        // The watcher is the sender of the signal being handled, so it may not be deleted on the
        // spot.
        watcher->deleteLater();
        // Cleared on failure too, otherwise the next takeSleepDelay() would take the call for
        // still pending.
        m_pendingDelay = nullptr;
        if (reply.isError()) {
            qInfo() << "No sleep delay from logind:" << reply.error().message();
            return;
        }
        // A reply that comes in while the computer is already going to sleep is let go at once.
        if (m_started && !m_sleeping)
            m_sleepDelay = reply.value();
    });
}

// Asks logind at most twice: first by process id, then, if that fails, for "auto". Only the second
// failure is logged.
void KXDBusSystemEventSource::findSession(bool byProcess)
{
    QDBusMessage call;
    if (byProcess) {
        call = QDBusMessage::createMethodCall(login1Service, login1Path, managerInterface,
                                              QStringLiteral("GetSessionByPID"));
        // The method takes an unsigned 32-bit number; a plain int would be sent as a signed one
        // and not fit its signature.
        call << quint32(::getpid());
    } else {
        // "auto" is the caller's session, or the user's display session when the process
        // belongs to none (started as a service).
        call = QDBusMessage::createMethodCall(login1Service, login1Path, managerInterface,
                                              QStringLiteral("GetSession"));
        call << QStringLiteral("auto");
    }
    auto *watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, byProcess](QDBusPendingCallWatcher *w) {
        QDBusPendingReply<QDBusObjectPath> reply = *w;
        w->deleteLater();
        // stop() does not delete this watcher, so a reply may still come in after it; following
        // the session then would leave subscriptions nobody ends.
        if (!m_started)
            return;
        if (reply.isError()) {
            if (byProcess)
                findSession(false);
            else
                qInfo() << "No logind session found: its lock is not followed:" << reply.error().message();
            return;
        }
        followSession(reply.value().path());
    });
}

void KXDBusSystemEventSource::followSession(const QString &path)
{
    // The first path wins. After a quick stop() and start() two replies may arrive, and the second
    // must not subscribe the slots again.
    if (path.isEmpty() || !m_sessionPath.isEmpty())
        return;
    m_sessionPath = path;
    follow(m_system, login1Service, path, sessionInterface, QStringLiteral("Lock"), this, SLOT(onSessionLock()));
    follow(m_system, login1Service, path, sessionInterface, QStringLiteral("Unlock"), this, SLOT(onSessionUnlock()));
    follow(m_system, login1Service, path, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
           SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
}

void KXDBusSystemEventSource::onPrepareForSleep(bool start)
{
    if (start) {
        // Set before the signal goes out, so an Inhibit reply that arrives from now until wake-up
        // is not kept.
        m_sleeping = true;
        // The delay stays held here: the computer waits while listeners finish, until allowSleep()
        // is called.
        emit willSleep();
        return;
    }
    m_sleeping = false;
    // Asked for before didWake, so slow listeners do not put off the request. If allowSleep() was
    // never called, the old inhibitor is still held and no new one is taken.
    takeSleepDelay();
    emit didWake();
}

void KXDBusSystemEventSource::onSessionLock()
{
    setLocked(true);
}

void KXDBusSystemEventSource::onSessionUnlock()
{
    setLocked(false);
}

void KXDBusSystemEventSource::onSessionPropertiesChanged(const QString &interfaceName, const QVariantMap &changed,
                                                         const QStringList &invalidated)
{
    Q_UNUSED(invalidated);
    // The session object can report properties of other interfaces through the same signal.
    if (interfaceName != sessionInterface)
        return;
    // The map holds only what changed. A missing LockedHint says nothing about the lock, and
    // reading it as false would report an unlock that did not happen.
    const auto hint = changed.constFind(QStringLiteral("LockedHint"));
    if (hint != changed.constEnd())
        setLocked(hint->toBool());
}

void KXDBusSystemEventSource::onScreenSaverActiveChanged(bool active)
{
    // An active screen saver counts as a locked screen.
    setLocked(active);
}

void KXDBusSystemEventSource::setLocked(bool locked)
{
    // The latest report decides, whichever source it comes from. For example Lock, then LockedHint
    // true, then ActiveChanged(true) give one screenLocked; the first Unlock, or a false from
    // either of the others, gives one screenUnlocked.
    if (locked == m_locked)
        return;
    // Stored before the signal, so a listener that asks isScreenLocked() gets the new state.
    m_locked = locked;
    if (locked)
        emit screenLocked();
    else
        emit screenUnlocked();
}

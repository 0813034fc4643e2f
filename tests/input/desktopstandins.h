#pragma once

// The desktops' own services, played on a private session bus of the test's own (a real
// dbus-daemon), as their published interfaces describe them: GNOME Shell's org.gnome.Shell,
// GNOME's settings (a key file under the test home, read and written by the real gsettings
// tool), KDE's global shortcut service, shell, KRunner and keyboard layouts, and a notification
// server that lets clients hold notifications back.

#include <QDBusContext>
#include <QDBusError>
#include <QMutex>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

#include <atomic>

// The calls a stand-in answered; written on the services' thread, read by the test.
class CallLog
{
public:
    void operator<<(const QString &call)
    {
        QMutexLocker locker(&m_mutex);
        m_calls << call;
    }
    QStringList list() const
    {
        QMutexLocker locker(&m_mutex);
        return m_calls;
    }
    bool isEmpty() const { return list().isEmpty(); }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_calls.clear();
    }

private:
    mutable QMutex m_mutex;
    QStringList m_calls;
};

namespace DesktopStandIns {

// Starts a bus daemon that starts no services of the machine's; its address, empty on failure.
QString startBus(QProcess &daemon);
void stopBus(QProcess &daemon);

// Points this process and the gsettings it runs at a key file under the test home, with GNOME
// Shell's shortcut schema compiled into the test home (this machine may not have the shell).
// False (with the reason) when gsettings or GNOME's desktop schemas are missing.
bool useGnomeSettings(QString *reason);
bool setGnomeSetting(const QString &schema, const QString &key, const QString &value);
QString gnomeSetting(const QString &schema, const QString &key);

} // namespace DesktopStandIns

// org.gnome.Shell at /org/gnome/Shell: the overview can be shown and hidden by anyone; the
// search and the application grid refuse other programs, as the shell does.
class GnomeShellStandIn : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell")
    Q_PROPERTY(bool OverviewActive READ overviewActive WRITE setOverviewActive)
public:
    CallLog calls;
    std::atomic<bool> overview{false};

    bool overviewActive() const { return overview; }
    void setOverviewActive(bool active)
    {
        calls << QStringLiteral("OverviewActive %1").arg(active);
        overview = active;
    }

public slots:
    void FocusSearch() { refuse(QStringLiteral("FocusSearch")); }
    void ShowApplications() { refuse(QStringLiteral("ShowApplications")); }

private:
    void refuse(const QString &method)
    {
        calls << method;
        sendErrorReply(QDBusError::AccessDenied, method + QStringLiteral(" is not allowed"));
    }
};

#pragma once

// A desktop keyring of the test's own: gnome-keyring (scripts/install-deps.sh installs it) on a
// D-Bus session bus of its own, with its own folders, so that neither the desktop of whoever runs
// the tests nor another test sees it. The bus starts a keyring daemon when asked for one, as a
// desktop's bus does, only while `activatable`; started so, the daemon has the login keyring
// locked, and its unlock prompt cannot show unless the bus starts gcr's prompter (setPrompter),
// which shows it on the test's display for the test to answer. Nothing of it outlives the object:
// every process whose environment names its folder ends with it.

#include "blackbox.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>

namespace BlackBox {

class PrivateKeyring
{
public:
    PrivateKeyring()
        : m_dir(QDir::tempPath() + QStringLiteral("/kexora-keyring-XXXXXX"))
    {
        for (const char *folder : {"run", "share", "services", "config"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), m_dir.path());
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("share")));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        m_environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_environment.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
    }
    ~PrivateKeyring()
    {
        m_bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(m_busName);
        endAll();
    }

    // The bus up (with the keyring's service while `activatable`) and an unlocked daemon on it.
    bool start(bool activatable)
    {
        setActivatable(activatable);
        KXTest::writeFile(path(QStringLiteral("bus.conf")),
                          QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                                         "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                                         "busconfig.dtd\">\n<busconfig>\n  <type>session</type>\n"
                                         "  <listen>unix:dir=%1</listen>\n  <servicedir>%2</servicedir>\n"
                                         "  <policy context=\"default\">\n    <allow send_destination=\"*\"/>\n"
                                         "    <allow receive_sender=\"*\"/>\n    <allow own=\"*\"/>\n"
                                         "  </policy>\n</busconfig>\n")
                              .arg(path(QStringLiteral("run")), path(QStringLiteral("services")))
                              .toUtf8());
        QProcess bus;
        bus.setProcessEnvironment(m_environment);
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + path(QStringLiteral("bus.conf")),
                   QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1"), QStringLiteral("--fork")});
        if (!bus.waitForFinished(KXTest::waitLimitMs) || bus.exitCode() != 0)
            return false;
        const QStringList printed =
            QString::fromUtf8(bus.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (printed.size() < 2)
            return false;
        m_address = printed.at(0).trimmed();
        m_busPid = printed.at(1).trimmed().toLongLong();
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_bus = QDBusConnection::connectToBus(m_address, m_busName);
        return m_bus.isConnected() && unlock();
    }

    // Whether the bus starts a daemon when one is asked for and none runs.
    void setActivatable(bool activatable)
    {
        const QString service = path(QStringLiteral("services/org.freedesktop.secrets.service"));
        if (activatable)
            KXTest::writeFile(service,
                              "[D-BUS Service]\nName=org.freedesktop.secrets\n"
                              "Exec=/usr/bin/gnome-keyring-daemon --start --foreground --components=secrets\n");
        else
            QFile::remove(service);
        if (m_bus.isConnected())
            m_bus.interface()->call(QStringLiteral("ReloadConfig"));
    }

    // Whether the bus starts gcr's prompter, which shows the unlock prompt on the test's display.
    void setPrompter(bool shown)
    {
        for (const char *name : {"org.gnome.keyring.SystemPrompter", "org.gnome.keyring.PrivatePrompter"}) {
            const QString service = path(QStringLiteral("services/%1.service").arg(QLatin1String(name)));
            if (shown)
                KXTest::writeFile(service,
                                  QByteArray("[D-BUS Service]\nName=") + name + "\nExec=/usr/libexec/gcr-prompter\n");
            else
                QFile::remove(service);
        }
        if (m_bus.isConnected())
            m_bus.interface()->call(QStringLiteral("ReloadConfig"));
    }
    // The prompt's window once it shows (0 until then): the prompter's, on the test's display.
    unsigned long promptWindow() const
    {
        for (const qint64 pid : processes()) {
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (!cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().contains("gcr-prompter"))
                continue;
            const QList<X11TestWindow::Shown> shown = X11TestWindow::shownWindowsOf(long(pid));
            if (!shown.isEmpty())
                return shown.last().window;
        }
        return 0;
    }
    // The password the login keyring is unlocked with, as a person types it at the prompt.
    static QString typedPassword() { return QString::fromLatin1(password()); }
    // The daemon that serves the bus, stopped, goes on.
    bool continueDaemon()
    {
        const qint64 pid = serving();
        return pid > 0 && ::kill(pid_t(pid), SIGCONT) == 0;
    }

    // A daemon of the test's, the login keyring unlocked (made at the first one) with the
    // password on its input; once it serves the bus.
    bool unlock()
    {
        auto *daemon = new QProcess;
        m_daemons.append(daemon);
        daemon->setProcessEnvironment(m_environment);
        daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon->start(QStringLiteral("gnome-keyring-daemon"),
                      {QStringLiteral("--unlock"), QStringLiteral("--foreground"),
                       QStringLiteral("--components=secrets")});
        if (!daemon->waitForStarted(KXTest::waitLimitMs))
            return false;
        daemon->write(password());
        daemon->closeWriteChannel();
        return KXTest::waitFor(
                   [&] { return serving() == daemon->processId() || daemon->state() == QProcess::NotRunning; })
               && serving() == daemon->processId();
    }

    // The daemon that serves the bus now ends; 0 when none did.
    qint64 endDaemon()
    {
        const qint64 pid = serving();
        if (pid > 0) {
            ::kill(pid_t(pid), SIGTERM);
            // A stopped daemon goes on to take it.
            ::kill(pid_t(pid), SIGCONT);
            KXTest::waitFor([&] { return !processAlive(pid) && serving() == 0; });
        }
        return pid;
    }
    // The daemon that serves the bus stops where it is: it keeps its name and answers nothing.
    bool stopDaemon()
    {
        const qint64 pid = serving();
        return pid > 0 && ::kill(pid_t(pid), SIGSTOP) == 0;
    }

    // The process that owns the keyring's name on the bus; 0 when none does.
    qint64 serving() const
    {
        if (!m_bus.isConnected())
            return 0;
        const QDBusReply<uint> owner = m_bus.interface()->servicePid(QStringLiteral("org.freedesktop.secrets"));
        return owner.isValid() ? qint64(owner.value()) : 0;
    }

    // What the keyring holds for the program's secrets key, as its own client reads it (empty
    // when it holds nothing or does not answer).
    QByteArray storedKey() const
    {
        QProcess lookup;
        lookup.setProcessEnvironment(m_environment);
        lookup.start(QStringLiteral("secret-tool"),
                     {QStringLiteral("lookup"), QStringLiteral("server"), QStringLiteral("Kexora"),
                      QStringLiteral("user"), QStringLiteral("secrets-key")});
        if (!lookup.waitForFinished(KXTest::waitLimitMs) || lookup.exitCode() != 0)
            return QByteArray();
        return lookup.readAllStandardOutput().trimmed();
    }

    // A run of the program that asks this keyring for its key.
    void admit(Run &run) const
    {
        run.environment().remove(QStringLiteral("KEXORA_SECRETS_KEYRING"));
        run.environment().remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        run.environment().remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
        run.environment().insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    }

    // Every process that has the keyring's folder in its environment: the bus, each daemon, a
    // program admitted to it.
    QList<qint64> processes() const { return BlackBox::processesWhose("environ", m_dir.path().toUtf8()); }

private:
    static QByteArray password() { return QByteArrayLiteral("Kx-keyring-7"); }
    QString path(const QString &relative) const { return m_dir.path() + QLatin1Char('/') + relative; }

    void endAll()
    {
        const QList<qint64> pids = QList<qint64>{m_busPid} + processes();
        for (const qint64 pid : std::as_const(pids)) {
            if (pid > 0 && processAlive(pid)) {
                ::kill(pid_t(pid), SIGKILL);
                KXTest::waitFor([pid] { return !processAlive(pid); });
            }
        }
        for (QProcess *daemon : std::as_const(m_daemons)) {
            daemon->kill();
            daemon->waitForFinished(KXTest::waitLimitMs);
            delete daemon;
        }
        m_daemons.clear();
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
    QString m_address;
    qint64 m_busPid = 0;
    // Each keyring's connection by a name of its own: one that ends may still be closing.
    const QString m_busName = QStringLiteral("kexora-test-keyring-") + m_dir.path().section(QLatin1Char('-'), -1);
    QDBusConnection m_bus{QString()};
    QList<QProcess *> m_daemons;
};

} // namespace BlackBox

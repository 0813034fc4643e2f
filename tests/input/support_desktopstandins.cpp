#include "desktopstandins.h"

#include "kxtestenv.h"

#include <QDir>
#include <QStandardPaths>

namespace DesktopStandIns {

namespace {

// A session bus that takes any name and starts nothing: only the test's stand-ins answer.
const QByteArray kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// The two shortcut keys of GNOME Shell's own schema that the keys use, with the shell's defaults.
const QByteArray kShellKeybindings = R"(<schemalist>
  <schema id="org.gnome.shell.keybindings" path="/org/gnome/shell/keybindings/">
    <key name="toggle-application-view" type="as"><default>["&lt;Super&gt;a"]</default></key>
    <key name="toggle-message-tray" type="as"><default>["&lt;Super&gt;v","&lt;Super&gt;m"]</default></key>
  </schema>
</schemalist>
)";

bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(program), arguments);
    if (!process.waitForStarted() || !process.waitForFinished(30000))
        return false;
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

QString startBus(QProcess &daemon)
{
    const QString config = KXTest::homeDir() + QStringLiteral("/kx-test-bus.conf");
    KXTest::writeFile(config, kBusConfig);
    daemon.start(QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")),
                 {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                  QStringLiteral("--print-address=1")});
    if (!daemon.waitForStarted() || !daemon.waitForReadyRead(KXTest::waitLimitMs))
        return QString();
    return QString::fromUtf8(daemon.readLine()).trimmed();
}

void stopBus(QProcess &daemon)
{
    if (daemon.state() != QProcess::NotRunning) {
        daemon.terminate();
        daemon.waitForFinished();
    }
}

bool useGnomeSettings(QString *reason)
{
    for (const char *tool : {"gsettings", "glib-compile-schemas"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            *reason = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
            return false;
        }
    }
    const QString schemas = KXTest::homeDir() + QStringLiteral("/gsettings-schemas");
    KXTest::writeFile(schemas + QStringLiteral("/org.gnome.shell.keybindings.gschema.xml"), kShellKeybindings);
    if (!runTool(QStringLiteral("glib-compile-schemas"), {schemas})) {
        *reason = QStringLiteral("the shell's shortcut schema does not compile");
        return false;
    }
    qputenv("GSETTINGS_SCHEMA_DIR", schemas.toUtf8());
    qputenv("GSETTINGS_BACKEND", "keyfile");
    if (!runTool(QStringLiteral("gsettings"),
                 {QStringLiteral("list-keys"), QStringLiteral("org.gnome.desktop.notifications")})
        || !runTool(QStringLiteral("gsettings"),
                    {QStringLiteral("list-keys"), QStringLiteral("org.gnome.desktop.input-sources")})) {
        *reason = QStringLiteral("GNOME's desktop schemas are not installed");
        return false;
    }
    return true;
}

bool setGnomeSetting(const QString &schema, const QString &key, const QString &value)
{
    return runTool(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, value});
}

QString gnomeSetting(const QString &schema, const QString &key)
{
    QByteArray output;
    runTool(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key}, &output);
    return QString::fromUtf8(output);
}

} // namespace DesktopStandIns

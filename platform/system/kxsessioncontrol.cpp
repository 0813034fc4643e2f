#include "system/kxsessioncontrol.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutex>

#include <cmath>

namespace KXSessionControl {

namespace {

constexpr int kCallTimeoutMs = 2000;
const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");

QMutex &folderMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &backlightFolder()
{
    static QString folder = QStringLiteral("/sys/class/backlight");
    return folder;
}

bool call(const QDBusConnection &bus, const QString &service, const QString &path, const QString &interface,
          const QString &method, const QVariantList &arguments, QDBusMessage *reply = nullptr)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage answer = bus.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply)
        *reply = answer;
    return answer.type() == QDBusMessage::ReplyMessage;
}

// The screen saver answers on two paths, depending on the desktop.
bool callScreenSaver(const QString &method, const QVariantList &arguments)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    for (const QString &path : {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")}) {
        if (call(bus, kScreenSaver, path, kScreenSaver, method, arguments))
            return true;
    }
    return false;
}

// The path of this process's login session; "auto" lets logind pick the caller's session.
QString sessionPath()
{
    const QString id = qEnvironmentVariable("XDG_SESSION_ID", QStringLiteral("auto"));
    QDBusMessage reply;
    if (call(QDBusConnection::systemBus(), kLogindService, kLogindPath, kManager, QStringLiteral("GetSession"), {id},
             &reply)
        && !reply.arguments().isEmpty()) {
        const QString path = reply.arguments().first().value<QDBusObjectPath>().path();
        if (!path.isEmpty())
            return path;
    }
    return kLogindPath + QStringLiteral("/session/auto");
}

int readNumber(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const int value = file.readAll().trimmed().toInt(&ok);
    return ok ? value : -1;
}

} // namespace

bool lockScreen()
{
    if (callScreenSaver(QStringLiteral("Lock"), {}))
        return true;
    const QString id = qEnvironmentVariable("XDG_SESSION_ID", QStringLiteral("auto"));
    return call(QDBusConnection::systemBus(), kLogindService, kLogindPath, kManager, QStringLiteral("LockSession"),
                {id});
}

bool activateScreenSaver()
{
    return callScreenSaver(QStringLiteral("SetActive"), {true});
}

bool suspend()
{
    return call(QDBusConnection::systemBus(), kLogindService, kLogindPath, kManager, QStringLiteral("Suspend"),
                {false});
}

bool stepBacklight(int steps)
{
    QString folder;
    {
        QMutexLocker locker(&folderMutex());
        folder = backlightFolder();
    }
    const QStringList devices = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &device : devices) {
        const QString base = folder + QLatin1Char('/') + device;
        const int maximum = readNumber(base + QStringLiteral("/max_brightness"));
        const int current = readNumber(base + QStringLiteral("/brightness"));
        if (maximum <= 0 || current < 0)
            continue;
        const int step = qMax(1, int(std::lround(maximum / 16.0)));
        const uint target = uint(qBound(0, current + steps * step, maximum));
        // logind lets the session's own user set it, where the file itself needs root.
        return call(QDBusConnection::systemBus(), kLogindService, sessionPath(), kSession,
                    QStringLiteral("SetBrightness"), {QStringLiteral("backlight"), device, target});
    }
    return false;
}

void setBacklightFolderForTesting(const QString &folder)
{
    QMutexLocker locker(&folderMutex());
    backlightFolder() = folder;
}

} // namespace KXSessionControl

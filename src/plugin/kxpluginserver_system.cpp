#include "plugin/kxpluginserver.h"

#include "common/kxservices.h"
#include "devicemodel/utilities_devicedescription.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/pluginaccesstokens.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QJsonDocument>
#include <QMutexLocker>

#include <climits>

// Events about devices, watched applications, sleep, the keyboard's settings page, capture
// answers, the signed-in user and the screen lock.

namespace {

KXPluginManager *liveManager()
{
    return KXPluginManager::isInstancePointerRelease() ? nullptr : KXPluginManager::instance();
}

// A device description as plugins receive it: without its "id", which travels as "device".
QJsonObject withoutId(QJsonObject description)
{
    description.remove(QStringLiteral("id"));
    return description;
}

} // namespace

// ---- Devices ------------------------------------------------------------------------------------

void KXPluginServer::deviceDidConnect(const QString &modelKey, const QString &name, const QString &serialNumber)
{
    Q_UNUSED(name)
    const QJsonObject info = Utilities::getDeviceInfo(modelKey, serialNumber);
    sendToAllPlugins(QJsonObject{{QStringLiteral("event"), QStringLiteral("deviceDidConnect")},
                                 {QStringLiteral("device"), info.value(QLatin1String("id"))},
                                 {QStringLiteral("deviceInfo"), withoutId(info)}},
                     false);
}

void KXPluginServer::deviceDidConnect(int vendorId, int productId, const QString &serialNumber)
{
    const QJsonObject info = Utilities::getDeviceInfo(vendorId, productId, serialNumber);
    sendToAllPlugins(QJsonObject{{QStringLiteral("event"), QStringLiteral("deviceDidConnect")},
                                 {QStringLiteral("device"), info.value(QLatin1String("id"))},
                                 {QStringLiteral("deviceInfo"), withoutId(info)}},
                     false);
}

void KXPluginServer::deviceDidConnect(const QString &registrationUUID, const QString &modelKey, const QString &name,
                                      const QString &serialNumber)
{
    Q_UNUSED(name)
    QMutexLocker locker(&mutex);
    const QPointer<QWebSocket> socket = registrationSocket(registrationUUID);
    if (!usable(socket))
        return;
    const QJsonObject info = Utilities::getDeviceInfo(modelKey, serialNumber);
    send(socket, QJsonObject{{QStringLiteral("event"), QStringLiteral("deviceDidConnect")},
                             {QStringLiteral("device"), info.value(QLatin1String("id"))},
                             {QStringLiteral("deviceInfo"), withoutId(info)}});
}

void KXPluginServer::deviceDidConnect(const QString &registrationUUID, int vendorId, int productId,
                                      const QString &serialNumber)
{
    QMutexLocker locker(&mutex);
    const QPointer<QWebSocket> socket = registrationSocket(registrationUUID);
    if (!usable(socket))
        return;
    const QJsonObject info = Utilities::getDeviceInfo(vendorId, productId, serialNumber);
    send(socket, QJsonObject{{QStringLiteral("event"), QStringLiteral("deviceDidConnect")},
                             {QStringLiteral("device"), info.value(QLatin1String("id"))},
                             {QStringLiteral("deviceInfo"), withoutId(info)}});
}

void KXPluginServer::deviceDidDisconnect(const QString &modelKey, const QString &serialNumber)
{
    sendToAllPlugins(QJsonObject{{QStringLiteral("event"), QStringLiteral("deviceDidDisconnect")},
                                 {QStringLiteral("device"), Utilities::deviceId(modelKey, serialNumber)}},
                     false);
}

void KXPluginServer::deviceDidDisconnect(int vendorId, int productId, const QString &serialNumber)
{
    const QJsonObject info = Utilities::getDeviceInfo(vendorId, productId, serialNumber);
    sendToAllPlugins(QJsonObject{{QStringLiteral("event"), QStringLiteral("deviceDidDisconnect")},
                                 {QStringLiteral("device"), info.value(QLatin1String("id"))}},
                     false);
}

// ---- Applications and wake-up ---------------------------------------------------------------------

void KXPluginServer::applicationDidLaunch(const QString &application)
{
    if (application.isEmpty())
        return;
    sendToAllPlugins(QJsonObject{{QStringLiteral("event"), QStringLiteral("applicationDidLaunch")},
                                 {QStringLiteral("payload"),
                                  QJsonObject{{QStringLiteral("application"), application}}}},
                     false);
}

void KXPluginServer::applicationDidLaunch(const QString &registrationUUID, const QString &application)
{
    QMutexLocker locker(&mutex);
    const QPointer<QWebSocket> socket = registrationSocket(registrationUUID);
    if (application.isEmpty() || !usable(socket))
        return;
    send(socket, QJsonObject{{QStringLiteral("event"), QStringLiteral("applicationDidLaunch")},
                             {QStringLiteral("payload"), QJsonObject{{QStringLiteral("application"), application}}}});
}

void KXPluginServer::applicationDidTerminate(const QString &application)
{
    if (application.isEmpty())
        return;
    sendToAllPlugins(QJsonObject{{QStringLiteral("event"), QStringLiteral("applicationDidTerminate")},
                                 {QStringLiteral("payload"),
                                  QJsonObject{{QStringLiteral("application"), application}}}},
                     false);
}

void KXPluginServer::applicationDidTerminate(const QString &registrationUUID, const QString &application)
{
    QMutexLocker locker(&mutex);
    const QPointer<QWebSocket> socket = registrationSocket(registrationUUID);
    if (application.isEmpty() || !usable(socket))
        return;
    send(socket, QJsonObject{{QStringLiteral("event"), QStringLiteral("applicationDidTerminate")},
                             {QStringLiteral("payload"), QJsonObject{{QStringLiteral("application"), application}}}});
}

void KXPluginServer::systemDidWakeUp()
{
    sendToAllPlugins(QJsonObject{{QStringLiteral("event"), QStringLiteral("systemDidWakeUp")}}, true);
}

void KXPluginServer::systemDidWakeUp(const QString &registrationUUID)
{
    QMutexLocker locker(&mutex);
    const QPointer<QWebSocket> socket = registrationSocket(registrationUUID);
    if (usable(socket))
        send(socket, QJsonObject{{QStringLiteral("event"), QStringLiteral("systemDidWakeUp")}});
}

// ---- Keyboard settings page ---------------------------------------------------------------------

void KXPluginServer::onDeviceSendToWeb(const QByteArray &bytes)
{
    QMutexLocker locker(&mutex);
    if (!liveManager() || !usable(keyboardPageSocket))
        return;
    send(keyboardPageSocket, QJsonObject{{QStringLiteral("event"), QStringLiteral("onDeviceSendToWeb")},
                                         {QStringLiteral("command"), QString::fromLatin1(bytes.toBase64())}});
}

void KXPluginServer::onKeyBoardDeviceConnect(int productId, int vendorId)
{
    if (productId != -1)
        keyboardPid = productId;
    if (vendorId != -1)
        keyboardVid = vendorId;
    if (keyboardPid == -1 && keyboardVid == -1)
        return;
    QMutexLocker locker(&mutex);
    if (!liveManager() || !usable(keyboardPageSocket))
        return;
    send(keyboardPageSocket, QJsonObject{{QStringLiteral("event"), QStringLiteral("keyBoardDeviceConnect")},
                                         {QStringLiteral("pid"), keyboardPid},
                                         {QStringLiteral("vid"), keyboardVid}});
}

void KXPluginServer::onKeyBoardDeviceLanguage(const QString &language)
{
    QMutexLocker locker(&mutex);
    if (!liveManager() || !usable(keyboardPageSocket))
        return;
    send(keyboardPageSocket, QJsonObject{{QStringLiteral("event"), QStringLiteral("updateLanguage")},
                                         {QStringLiteral("language"), language}});
}

// ---- Capture answers --------------------------------------------------------------------------------

void KXPluginServer::onGetScreenCapture(QPointer<QWebSocket> requester, const QByteArray &image)
{
    // Image bytes are binary: they travel as a Base64 data URI, which any page can show.
    const QJsonObject message{{QStringLiteral("event"), QStringLiteral("getScreenshot")},
                              {QStringLiteral("payload"),
                               QJsonObject{{QStringLiteral("image"), QStringLiteral("data:image/png;base64,")
                                                                         + QString::fromLatin1(image.toBase64())}}}};
    onGetScreenCapture(requester, QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void KXPluginServer::onGetScreenCapture(QPointer<QWebSocket> requester, const QString &message)
{
    KXPluginManager *manager = liveManager();
    if (!manager || !requester)
        return;
    const QPointer<QWebSocket> socket = manager->getPluginCode(requester).webSocket;
    if (usable(socket))
        socket->sendTextMessage(message);
}

void KXPluginServer::onGetSystemAudioVolume(QPointer<QWebSocket> requester, double left, double right)
{
    const QJsonObject message{
        {QStringLiteral("event"), QStringLiteral("getSystemAudioVolume")},
        {QStringLiteral("payload"),
         QJsonObject{{QStringLiteral("leftChannel"), QJsonObject{{QStringLiteral("volume"), left}}},
                     {QStringLiteral("rightChannel"), QJsonObject{{QStringLiteral("volume"), right}}}}}};
    onGetSystemAudioVolume(requester, QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void KXPluginServer::onGetSystemAudioVolume(QPointer<QWebSocket> requester, const QString &message)
{
    onGetScreenCapture(requester, message);
}

// ---- User info and screen lock ----------------------------------------------------------------------

void KXPluginServer::sendUserInfo(QWebSocket *socket, const QString &accessToken, int expiresIn)
{
    QMutexLocker locker(&mutex);
    KXPluginManager *manager = liveManager();
    if (!socket || !manager || !usable(socket))
        return;
    QJsonObject user;
    if (userInfo.signedIn) {
        // The access token opens the user's account: only the application's own plugins get it.
        const PluginCode code = manager->getPluginCode(QPointer<QWebSocket>(socket));
        const bool privileged =
            !code.isPropertyInspector
            && manager->getPrivatePluginData(code.folderName).value(QLatin1String("PrivateAPI")).toBool();
        user.insert(QStringLiteral("expires_in"), privileged ? expiresIn : 0);
        user.insert(QStringLiteral("token"), privileged ? accessToken : QString());
        user.insert(QStringLiteral("loginImageUrl"), userInfo.imageUrl);
        user.insert(QStringLiteral("loginName"), userInfo.name);
        user.insert(QStringLiteral("loginID"),
                    QString::fromLatin1(
                        QCryptographicHash::hash(userInfo.id.toUtf8(), QCryptographicHash::Md5).toHex()));
    }
    send(socket,
         QJsonObject{{QStringLiteral("event"), QStringLiteral("sendUserInfo")}, {QStringLiteral("payload"), user}});
}

void KXPluginServer::readTokenReply(const QByteArray &body, QString *accessToken, int *expiresIn)
{
    *accessToken = QString();
    *expiresIn = 0;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return;
    const QJsonObject reply = document.object();
    const QJsonValue token = reply.value(QLatin1String("access_token"));
    if (token.isString())
        *accessToken = token.toString();
    const QJsonValue expiry = reply.value(QLatin1String("expires_in"));
    const double value = expiry.toDouble();
    if (expiry.isDouble() && value == double(qint64(value)) && value >= INT_MIN && value <= INT_MAX)
        *expiresIn = int(value);
}

void KXPluginServer::sendUserInfo()
{
    if (!liveManager())
        return;
    // One answer for every plugin; the service is asked away from this thread, which keeps
    // serving the plugins meanwhile.
    auto tellEveryPlugin = [this](const QByteArray &body) {
        QString token;
        int expiresIn = 0;
        readTokenReply(body, &token, &expiresIn);
        qInfo() << "User info for the plugins, the service answered:" << !body.isEmpty();
        QMutexLocker locker(&mutex);
        KXPluginManager *manager = liveManager();
        if (!manager)
            return;
        const QHash<QString, PluginCode> plugins = manager->getAllPluginCode();
        for (const PluginCode &code : plugins) {
            if (code.webSocket && !code.isPropertyInspector && usable(code.webSocket))
                sendUserInfo(code.webSocket, token, expiresIn);
        }
    };
    KXServices::get<PluginAccessTokens>().fetch(true, this, tellEveryPlugin);
}

void KXPluginServer::sendUserInfo(QWebSocket *requester)
{
    const QPointer<QWebSocket> socket = requester;
    auto answer = [this, socket](const QByteArray &body) {
        QString token;
        int expiresIn = 0;
        readTokenReply(body, &token, &expiresIn);
        if (socket)
            sendUserInfo(socket.data(), token, expiresIn);
    };
    KXServices::get<PluginAccessTokens>().fetch(false, this, answer);
}

void KXPluginServer::lockScreen(const QString &modelKey, const QString &serialNumber)
{
    QMutexLocker locker(&mutex);
    if (!liveManager())
        return;
    walkBackgroundSockets(QJsonObject{{QStringLiteral("event"), QStringLiteral("lockScreen")},
                                      {QStringLiteral("device"), Utilities::deviceId(modelKey, serialNumber)}});
}

void KXPluginServer::unLockScreen(const QString &modelKey, const QString &serialNumber)
{
    QMutexLocker locker(&mutex);
    if (!liveManager())
        return;
    walkBackgroundSockets(QJsonObject{{QStringLiteral("event"), QStringLiteral("unLockScreen")},
                                      {QStringLiteral("device"), Utilities::deviceId(modelKey, serialNumber)}});
}

void KXPluginServer::unRegistrationScreenSaverEvent(const QString &device)
{
    QMutexLocker locker(&mutex);
    if (!liveManager())
        return;
    const ScreenSaverEntry entry = screenSaverSockets.value(device);
    if (!usable(entry.socket))
        return;
    send(entry.socket, QJsonObject{{QStringLiteral("event"), QStringLiteral("unRegistrationScreenSaverEvent")},
                                   {QStringLiteral("device"), device},
                                   {QStringLiteral("context"), entry.context},
                                   {QStringLiteral("action"), entry.action}});
}

void KXPluginServer::unRegistrationScreenSaverEvent(const QString &modelKey, const QString &serialNumber)
{
    unRegistrationScreenSaverEvent(Utilities::deviceId(modelKey, serialNumber));
}

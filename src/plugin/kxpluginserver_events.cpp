#include "plugin/kxpluginserver.h"

#include "devicemodel/utilities_devicedescription.h"
#include "plugin/kxpluginmanager.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QJsonDocument>
#include <QMutexLocker>

// The events the application sends to plugins and inspectors: one compact JSON object per text
// message, to registered connections only, sent once and never queued.

namespace {

KXPluginManager *liveManager()
{
    return KXPluginManager::isInstancePointerRelease() ? nullptr : KXPluginManager::instance();
}

QJsonObject coordinates(int column, int row)
{
    return QJsonObject{{QStringLiteral("column"), column}, {QStringLiteral("row"), row}};
}

QJsonArray pointArray(const QPoint &point)
{
    return QJsonArray{point.x(), point.y()};
}

// A point pressed or released on a device's screen, for the plugins drawing its background.
QJsonObject screenPointMessage(const QString &event, const QString &device, int x, int y, const QSize &size)
{
    return QJsonObject{
        {QStringLiteral("event"), event},
        {QStringLiteral("device"), device},
        {QStringLiteral("payload"),
         QJsonObject{{QStringLiteral("coordinates"), QJsonObject{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}}},
                     {QStringLiteral("size"), QJsonObject{{QStringLiteral("width"), size.width()},
                                                          {QStringLiteral("height"), size.height()}}}}}};
}

// What an action tells of itself as it appears, goes, is deleted or has its settings read back.
QJsonObject actionPayload(const QJsonObject &settings, int column, int row, const QString &controller, int state,
                          bool isInMultiAction)
{
    return QJsonObject{{QStringLiteral("settings"), settings},
                       {QStringLiteral("coordinates"), coordinates(column, row)},
                       {QStringLiteral("controller"), controller},
                       {QStringLiteral("state"), state},
                       {QStringLiteral("isInMultiAction"), isInMultiAction}};
}

} // namespace

// ---- Sockets --------------------------------------------------------------------------------------

bool KXPluginServer::usable(const QWebSocket *socket) const
{
    return socket && !disconnectedSockets.contains(const_cast<QWebSocket *>(socket));
}

QPointer<QWebSocket> KXPluginServer::pluginSocketOf(const QString &action) const
{
    KXPluginManager *manager = liveManager();
    if (!manager)
        return nullptr;
    return manager->webSocketOfFolder(manager->findPluginPathByUUID(action));
}

QPointer<QWebSocket> KXPluginServer::registrationSocket(const QString &registrationUUID) const
{
    KXPluginManager *manager = liveManager();
    if (!manager || registrationUUID.isEmpty())
        return nullptr;
    return manager->getPluginCode(registrationUUID).webSocket;
}

void KXPluginServer::send(QWebSocket *socket, const QJsonObject &message)
{
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    // Written now, not when the event loop next looks at the socket: a key event reaches the
    // plugin without waiting for the rest of the press to be drawn.
    socket->flush();
}

QJsonObject KXPluginServer::inputPayload(const QString &action, const QString &controller,
                                         const QJsonObject &settings, int column, int row, int state,
                                         bool isInMultiAction) const
{
    QJsonObject payload{{QStringLiteral("controller"), controller},
                        {QStringLiteral("settings"), settings},
                        {QStringLiteral("coordinates"), coordinates(column, row)},
                        {QStringLiteral("state"), state}};
    // Actions that may not take part in multi-actions ask to keep the state the user chose.
    int desired = 0;
    if (KXPluginManager *manager = liveManager()) {
        const QJsonObject manifestAction = manager->findActionDataFromPluginByUUID(action);
        const auto it = manifestAction.constFind(QLatin1String("SupportedInMultiActions"));
        if (it != manifestAction.constEnd() && it->isBool() && !it->toBool())
            desired = 1;
    }
    payload.insert(QStringLiteral("userDesiredState"), desired);
    payload.insert(QStringLiteral("isInMultiAction"), isInMultiAction);
    return payload;
}

void KXPluginServer::sendToAction(const QString &event, const QString &action, const QString &context,
                                  const QString &modelKey, const QJsonObject &payload,
                                  const QString &serialNumber, const QJsonObject &extra)
{
    QMutexLocker locker(&mutex);
    if (!liveManager())
        return;
    const QPointer<QWebSocket> socket = pluginSocketOf(action);
    if (!usable(socket))
        return;
    QJsonObject message{{QStringLiteral("action"), action},
                        {QStringLiteral("event"), event},
                        {QStringLiteral("context"), context},
                        {QStringLiteral("device"), Utilities::deviceId(modelKey, serialNumber)}};
    if (!payload.isEmpty())
        message.insert(QStringLiteral("payload"), payload);
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        message.insert(it.key(), it.value());
    send(socket, message);
}

void KXPluginServer::sendToAllPlugins(const QJsonObject &message, bool includeInspectors)
{
    QMutexLocker locker(&mutex);
    KXPluginManager *manager = liveManager();
    if (!manager)
        return;
    const QHash<QString, PluginCode> all = manager->getAllPluginCode();
    for (const PluginCode &code : all) {
        if (!code.webSocket || !usable(code.webSocket) || (code.isPropertyInspector && !includeInspectors))
            continue;
        send(code.webSocket, message);
    }
}

void KXPluginServer::walkBackgroundSockets(const QJsonObject &message)
{
    for (int i = 0; i < backgroundSockets.size();) {
        QWebSocket *socket = backgroundSockets.at(i).data();
        if (!socket) {
            backgroundSockets.removeAt(i);
            continue;
        }
        if (usable(socket))
            send(socket, message);
        ++i;
    }
}

// ---- Input events -----------------------------------------------------------------------------------

void KXPluginServer::keyDown(const QString &action, const QString &context, const QString &modelKey,
                             const QString &controller, const QJsonObject &settings, int column, int row,
                             int state, bool isInMultiAction, const QString &serialNumber)
{
    sendToAction(QStringLiteral("keyDown"), action, context, modelKey,
                 inputPayload(action, controller, settings, column, row, state, isInMultiAction), serialNumber);
}

void KXPluginServer::keyUp(const QString &action, const QString &context, const QString &modelKey,
                           const QString &controller, const QJsonObject &settings, int column, int row,
                           int state, bool isInMultiAction, const QString &serialNumber)
{
    sendToAction(QStringLiteral("keyUp"), action, context, modelKey,
                 inputPayload(action, controller, settings, column, row, state, isInMultiAction), serialNumber);
}

void KXPluginServer::keyDown(const QString &action, const QString &context, const QString &modelKey,
                             const QString &controller, const QJsonObject &settings, int column, int row,
                             int state, bool isInMultiAction, const QString &serialNumber,
                             const QPoint &point, bool left)
{
    const QJsonObject mouse{{QStringLiteral("point"), pointArray(point)}, {QStringLiteral("left"), left}};
    sendToAction(QStringLiteral("keyDown"), action, context, modelKey,
                 inputPayload(action, controller, settings, column, row, state, isInMultiAction), serialNumber,
                 QJsonObject{{QStringLiteral("mouse"), mouse}});
}

void KXPluginServer::keyUp(const QString &action, const QString &context, const QString &modelKey,
                           const QString &controller, const QJsonObject &settings, int column, int row,
                           int state, bool isInMultiAction, const QString &serialNumber, const QPoint &point,
                           bool left)
{
    const QJsonObject mouse{{QStringLiteral("point"), pointArray(point)}, {QStringLiteral("left"), left}};
    sendToAction(QStringLiteral("keyUp"), action, context, modelKey,
                 inputPayload(action, controller, settings, column, row, state, isInMultiAction), serialNumber,
                 QJsonObject{{QStringLiteral("mouse"), mouse}});
}

void KXPluginServer::sendDeviceCoordinates(const QString &action, const QString &context,
                                           const QString &modelKey, const QString &controller,
                                           const QJsonObject &settings, int column, int row, int state,
                                           bool isInMultiAction, const QString &serialNumber,
                                           const QPoint &point, bool left)
{
    QJsonObject payload = inputPayload(action, controller, settings, column, row, state, isInMultiAction);
    payload.insert(QStringLiteral("point"), pointArray(point));
    payload.insert(QStringLiteral("left"), left);
    sendToAction(QStringLiteral("deviceCoordinates"), action, context, modelKey, payload, serialNumber);
}

void KXPluginServer::multiActionStepEvent(const QString &event, const QString &action, const QString &context,
                                          const QString &modelKey, const QJsonObject &settings, int column,
                                          int row, int state, const QString &serialNumber)
{
    QJsonObject payload = inputPayload(action, QString(), settings, column, row, state, true);
    payload.remove(QStringLiteral("controller"));
    sendToAction(event, action, context, modelKey, payload, serialNumber);
}

void KXPluginServer::dialDown(const QString &action, const QString &context, const QString &modelKey,
                              const QString &controller, const QJsonObject &settings, int column, int row,
                              const QString &serialNumber)
{
    sendToAction(QStringLiteral("dialDown"), action, context, modelKey,
                 QJsonObject{{QStringLiteral("controller"), controller},
                             {QStringLiteral("settings"), settings},
                             {QStringLiteral("coordinates"), coordinates(column, row)}},
                 serialNumber);
}

void KXPluginServer::dialUp(const QString &action, const QString &context, const QString &modelKey,
                            const QString &controller, const QJsonObject &settings, int column, int row,
                            const QString &serialNumber)
{
    sendToAction(QStringLiteral("dialUp"), action, context, modelKey,
                 QJsonObject{{QStringLiteral("controller"), controller},
                             {QStringLiteral("settings"), settings},
                             {QStringLiteral("coordinates"), coordinates(column, row)}},
                 serialNumber);
}

void KXPluginServer::dialRotate(const QString &action, const QString &context, const QString &modelKey,
                                const QJsonObject &settings, int column, int row, int ticks, bool pressed,
                                const QString &serialNumber)
{
    sendToAction(QStringLiteral("dialRotate"), action, context, modelKey,
                 QJsonObject{{QStringLiteral("settings"), settings},
                             {QStringLiteral("coordinates"), coordinates(column, row)},
                             {QStringLiteral("ticks"), ticks},
                             {QStringLiteral("pressed"), pressed}},
                 serialNumber);
}

void KXPluginServer::didReceiveSettings(const QString &registrationUUID, const QString &action,
                                        const QString &context, const QString &modelKey,
                                        const QJsonObject &settings, int column, int row, int state,
                                        bool isInMultiAction, const QString &controller,
                                        const QString &serialNumber)
{
    QMutexLocker locker(&mutex);
    if (!liveManager())
        return;
    const QPointer<QWebSocket> socket =
        registrationUUID.isEmpty() ? pluginSocketOf(action) : registrationSocket(registrationUUID);
    if (!usable(socket))
        return;
    send(socket, QJsonObject{{QStringLiteral("action"), action},
                             {QStringLiteral("event"), QStringLiteral("didReceiveSettings")},
                             {QStringLiteral("context"), context},
                             {QStringLiteral("device"), Utilities::deviceId(modelKey, serialNumber)},
                             {QStringLiteral("payload"),
                              actionPayload(settings, column, row, controller, state, isInMultiAction)}});
}

void KXPluginServer::didReceiveGlobalSettings(const QString &registrationUUID, const QJsonObject &settings)
{
    QMutexLocker locker(&mutex);
    const QPointer<QWebSocket> socket = registrationSocket(registrationUUID);
    if (!usable(socket))
        return;
    send(socket, QJsonObject{{QStringLiteral("event"), QStringLiteral("didReceiveGlobalSettings")},
                             {QStringLiteral("payload"), QJsonObject{{QStringLiteral("settings"), settings}}}});
}

void KXPluginServer::keyDownCord(const QString &modelKey, const QString &controller, const QJsonObject &settings,
                                 int x, int y, const QSize &size, bool isInMultiAction,
                                 const QString &serialNumber)
{
    Q_UNUSED(controller)
    Q_UNUSED(settings)
    Q_UNUSED(isInMultiAction)
    QMutexLocker locker(&mutex);
    if (!liveManager())
        return;
    walkBackgroundSockets(
        screenPointMessage(QStringLiteral("keyDownCord"), Utilities::deviceId(modelKey, serialNumber), x, y, size));
}

void KXPluginServer::keyUpCord(const QString &modelKey, const QString &controller, const QJsonObject &settings,
                               int x, int y, const QSize &size, bool isInMultiAction, const QString &serialNumber)
{
    Q_UNUSED(controller)
    Q_UNUSED(settings)
    Q_UNUSED(isInMultiAction)
    QMutexLocker locker(&mutex);
    if (!liveManager())
        return;
    walkBackgroundSockets(
        screenPointMessage(QStringLiteral("keyUpCord"), Utilities::deviceId(modelKey, serialNumber), x, y, size));
}

void KXPluginServer::sendGlobalEvent(const QString &event, const QString &device, const QString &deviceInfo)
{
    QJsonObject message{{QStringLiteral("event"), event}};
    if (event == QLatin1String("deviceDidConnect")) {
        message.insert(QStringLiteral("device"), device);
        message.insert(QStringLiteral("deviceInfo"), deviceInfo);
    } else if (event == QLatin1String("deviceDidDisconnect")) {
        message.insert(QStringLiteral("device"), device);
    } else if (event != QLatin1String("systemDidWakeUp")) {
        return;
    }
    sendToAllPlugins(message, true);
}

// ---- Backgrounds and screen savers ----------------------------------------------------------------

bool KXPluginServer::getPluginActionUUIDIsConnected(QString action) const
{
    if (!liveManager())
        return false;
    return usable(pluginSocketOf(action));
}

bool KXPluginServer::appendBackgroundDeviceSocket(QString action, const QString &modelKey,
                                                  const QString &serialNumber)
{
    if (!liveManager())
        return false;
    const QPointer<QWebSocket> socket = pluginSocketOf(action);
    if (!usable(socket))
        return false;
    backgroundDeviceSockets.insert(Utilities::deviceId(modelKey, serialNumber), socket);
    return true;
}

void KXPluginServer::stopBackGround(const QString &modelKey, const QString &serialNumber, const QString &source)
{
    QMutexLocker locker(&mutex);
    if (!liveManager())
        return;
    const QString device = Utilities::deviceId(modelKey, serialNumber);
    // Only the owner of this device is told; other devices' owners keep drawing theirs.
    const QPointer<QWebSocket> owner = backgroundDeviceSockets.value(device);
    if (usable(owner)) {
        send(owner, QJsonObject{{QStringLiteral("event"), QStringLiteral("stopBackground")},
                                {QStringLiteral("device"), device},
                                {QStringLiteral("source"), source}});
        qInfo().noquote() << "stopBackGround" << modelKey << device << owner.data();
    }
    if (owner)
        stoppedBackgroundSockets.append(owner);
    qInfo().noquote() << "stopBackGround" << modelKey << device << "former owner" << owner.data();
    backgroundDeviceSockets.insert(device, nullptr);
}

void KXPluginServer::stopBackGroundScreenSaver(const QString &modelKey, const QString &serialNumber,
                                               const QString &source)
{
    QMutexLocker locker(&mutex);
    const QString device = Utilities::deviceId(modelKey, serialNumber);
    if (!liveManager())
        return;
    const ScreenSaverEntry entry = screenSaverSockets.value(device);
    if (!usable(entry.socket))
        return;
    send(entry.socket, QJsonObject{{QStringLiteral("event"), QStringLiteral("stopBackground")},
                                   {QStringLiteral("device"), device},
                                   {QStringLiteral("source"), source}});
}

void KXPluginServer::stopWebSocketBackGround(const QString &device, QWebSocket *socket)
{
    QMutexLocker locker(&mutex);
    if (!socket || !liveManager() || !usable(socket))
        return;
    send(socket, QJsonObject{{QStringLiteral("event"), QStringLiteral("stopBackground")},
                             {QStringLiteral("device"), device}});
}

// ---- Action lifecycle and inspector events --------------------------------------------------------

void KXPluginServer::willAppear(const QString &action, const QString &context, const QString &modelKey,
                                const QJsonObject &settings, int column, int row, const QString &controller,
                                int state, bool isInMultiAction, const QString &serialNumber)
{
    QMutexLocker locker(&mutex);
    if (!liveManager() || !usable(pluginSocketOf(action)))
        return;
    qInfo().noquote() << "willAppear" << modelKey << serialNumber << Utilities::deviceId(modelKey, serialNumber);
    sendToAction(QStringLiteral("willAppear"), action, context, modelKey,
                 actionPayload(settings, column, row, controller, state, isInMultiAction),
                 serialNumber);
}

void KXPluginServer::willDisappear(const QString &action, const QString &context, const QString &modelKey,
                                   const QJsonObject &settings, int column, int row, int state,
                                   bool isInMultiAction, const QString &controller, const QString &serialNumber)
{
    sendToAction(QStringLiteral("willDisappear"), action, context, modelKey,
                 actionPayload(settings, column, row, controller, state, isInMultiAction),
                 serialNumber);
}

void KXPluginServer::deleteAction(const QString &action, const QString &context, const QString &modelKey,
                                  const QJsonObject &settings, int column, int row, int state,
                                  bool isInMultiAction, const QString &controller, const QString &serialNumber)
{
    sendToAction(QStringLiteral("deleteAction"), action, context, modelKey,
                 actionPayload(settings, column, row, controller, state, isInMultiAction),
                 serialNumber);
}

void KXPluginServer::titleParametersDidChange(const QString &action, const QString &context,
                                              const QString &modelKey, const QJsonObject &settings, int column,
                                              int row, int state, const QString &title,
                                              const QString &fontFamily, int fontSize, bool italic, bool bold,
                                              bool underline, bool showTitle, const QString &titleAlignment,
                                              const QString &titleColor, const QString &controller,
                                              const QString &serialNumber)
{
    const QString fontStyle = italic && bold ? QStringLiteral("Bold Italic")
                              : italic       ? QStringLiteral("Italic")
                              : bold         ? QStringLiteral("Bold")
                                             : QStringLiteral("Regular");
    const QJsonObject parameters{{QStringLiteral("fontFamily"), fontFamily},
                                 {QStringLiteral("fontSize"), fontSize},
                                 {QStringLiteral("fontStyle"), fontStyle},
                                 {QStringLiteral("fontUnderline"), underline},
                                 {QStringLiteral("showTitle"), showTitle},
                                 {QStringLiteral("titleAlignment"), titleAlignment},
                                 {QStringLiteral("titleColor"), titleColor}};
    sendToAction(QStringLiteral("titleParametersDidChange"), action, context, modelKey,
                 QJsonObject{{QStringLiteral("coordinates"), coordinates(column, row)},
                             {QStringLiteral("settings"), settings},
                             {QStringLiteral("state"), state},
                             {QStringLiteral("title"), title},
                             {QStringLiteral("controller"), controller},
                             {QStringLiteral("titleParameters"), parameters}},
                 serialNumber);
}

void KXPluginServer::propertyInspectorDidAppear(const QString &action, const QString &context,
                                                const QString &modelKey, const QString &serialNumber)
{
    if (action.isEmpty() || context.isEmpty())
        return;
    sendToAction(QStringLiteral("propertyInspectorDidAppear"), action, context, modelKey, QJsonObject(),
                 serialNumber);
}

void KXPluginServer::propertyInspectorDidDisappear(const QString &action, const QString &context,
                                                   const QString &modelKey, const QString &serialNumber)
{
    if (action.isEmpty() || context.isEmpty())
        return;
    sendToAction(QStringLiteral("propertyInspectorDidDisappear"), action, context, modelKey, QJsonObject(),
                 serialNumber);
}

namespace {

// The other side's message with the cell's context in it.
QJsonObject stamped(const QString &message, const QString &context)
{
    QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
    object.insert(QStringLiteral("context"), context);
    return object;
}

} // namespace

void KXPluginServer::sendToPlugin(const QString &action, const QString &context, const QString &message)
{
    QMutexLocker locker(&mutex);
    if (!liveManager() || action.isEmpty() || context.isEmpty() || message.isEmpty())
        return;
    const QPointer<QWebSocket> socket = pluginSocketOf(action);
    if (usable(socket))
        send(socket, stamped(message, context));
}

void KXPluginServer::sendToPropertyInspector(const QString &inspectorUUID, const QString &context,
                                             const QString &message)
{
    QMutexLocker locker(&mutex);
    if (!liveManager() || inspectorUUID.isEmpty() || context.isEmpty() || message.isEmpty())
        return;
    const QPointer<QWebSocket> socket = registrationSocket(inspectorUUID);
    if (usable(socket))
        send(socket, stamped(message, context));
}

/*
 * Turns key, dial, settings, lifecycle and background events into JSON messages and writes them to
 * the web socket of the plugin or inspector concerned. An event method builds its payload from an
 * ActionAddress and mostly hands it to sendToAction, which finds the socket through the plugin
 * manager, checks it with usable and adds the common members. Plain key events take a shorter way
 * through sendKeyEvent, and every route ends in sendText. Senders hold mutex from the socket
 * lookup to the write, and some call others that lock it again, so it has to be recursive. An
 * event whose manager or socket is gone is dropped silently.
 */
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

// The release check comes first, so instance() is not called once the manager has been released.
// Callers have to handle null.
KXPluginManager *liveManager()
{
    return KXPluginManager::isInstancePointerRelease() ? nullptr : KXPluginManager::instance();
}

// The same derivation from model key and serial number yields the keys of backgroundDeviceSockets
// and screenSaverSockets, so the device a plugin reads in a message matches the one its ownership
// is filed under.
QString deviceOf(const ActionAddress &address)
{
    return Utilities::deviceId(address.modelKey, address.serialNumber);
}

QJsonObject coordinates(const ActionAddress &address)
{
    return QJsonObject{{QStringLiteral("column"), address.column}, {QStringLiteral("row"), address.row}};
}

// Gives [x, y], so QPoint(10, 20) becomes [10,20]. The screen events use an object with named x
// and y instead; the two forms are not interchangeable for a receiver.
QJsonArray pointArray(const QPoint &point)
{
    return QJsonArray{point.x(), point.y()};
}

// A point pressed or released on a device's screen, for the plugins drawing its background.
QJsonObject screenPointMessage(const QString &event, const QString &device, int x, int y, const QSize &size)
{
    return QJsonObject{{QStringLiteral("event"), event},
                       {QStringLiteral("device"), device},
                       {QStringLiteral("payload"),
                        QJsonObject{{QStringLiteral("coordinates"),
                                     QJsonObject{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}}},
                                    {QStringLiteral("size"), QJsonObject{{QStringLiteral("width"), size.width()},
                                                                         {QStringLiteral("height"), size.height()}}}}}};
}

// What an action tells of itself as it appears, goes, is deleted or has its settings read back.
QJsonObject actionPayload(const ActionAddress &address)
{
    return QJsonObject{{QStringLiteral("settings"), address.settings},
                       {QStringLiteral("coordinates"), coordinates(address)},
                       {QStringLiteral("controller"), address.controller},
                       {QStringLiteral("state"), address.state},
                       {QStringLiteral("isInMultiAction"), address.isInMultiAction}};
}

// Where the mouse pressed or released a key of the window's replica, and with which button.
QJsonObject mouseMember(const QPoint &point, bool left)
{
    return QJsonObject{{QStringLiteral("mouse"),
                        QJsonObject{{QStringLiteral("point"), pointArray(point)}, {QStringLiteral("left"), left}}}};
}

// A knob's press or release.
QJsonObject dialPayload(const ActionAddress &address)
{
    return QJsonObject{{QStringLiteral("controller"), address.controller},
                       {QStringLiteral("settings"), address.settings},
                       {QStringLiteral("coordinates"), coordinates(address)}};
}

} // namespace

// ---- Sockets --------------------------------------------------------------------------------------

bool KXPluginServer::usable(const QWebSocket *socket) const
{
    // A socket can still exist and already be listed as disconnected, so a non-null pointer alone
    // is not enough to write to it. The const_cast only matches the container's element type for
    // the lookup; the socket is not changed.
    return socket && !disconnectedSockets.contains(const_cast<QWebSocket *>(socket));
}

// Goes from the action's UUID to its plugin's path, and from that path to the socket. The result
// is not checked against disconnectedSockets, so callers must pass it to usable before sending.
QPointer<QWebSocket> KXPluginServer::pluginSocketOf(const QString &action) const
{
    KXPluginManager *manager = liveManager();
    if (!manager)
        return nullptr;
    return manager->webSocketOfFolder(manager->findPluginPathByUUID(action));
}

// Folds "no manager", "no socket" and "disconnected" into one null result, so sendToAction and
// sendKeyEvent need a single test.
QPointer<QWebSocket> KXPluginServer::usableSocketOf(const QString &action) const
{
    const QPointer<QWebSocket> socket = pluginSocketOf(action);
    return usable(socket) ? socket : nullptr;
}

// Finds a socket by the id a connection registered with, which is how one particular inspector is
// reached instead of the plugin behind an action. Like pluginSocketOf, it leaves the usable check
// to the caller.
QPointer<QWebSocket> KXPluginServer::registrationSocket(const QString &registrationUUID) const
{
    KXPluginManager *manager = liveManager();
    // An empty id is turned away before the lookup, so it can never select a record.
    if (!manager || registrationUUID.isEmpty())
        return nullptr;
    return manager->getPluginCode(registrationUUID).webSocket;
}

void KXPluginServer::send(QWebSocket *socket, const QJsonObject &message)
{
    sendText(socket, QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// Dereferences socket without a test, so it must only be reached after usable has accepted it. The
// text is expected as UTF-8, which is what QJsonDocument::toJson produces.
void KXPluginServer::sendText(QWebSocket *socket, const QByteArray &text)
{
    socket->sendTextMessage(QString::fromUtf8(text));
    // Written now, not when the event loop next looks at the socket: a key event reaches the
    // plugin without waiting for the rest of the press to be drawn.
    socket->flush();
}

// Returns 1 only when the action's manifest entry holds SupportedInMultiActions as a real boolean
// false. A missing member, true, or a value of another type such as the string "false" gives 0,
// and so does a missing manager.
int KXPluginServer::userDesiredState(const QString &action) const
{
    // Actions that may not take part in multi-actions ask to keep the state the user chose.
    if (KXPluginManager *manager = liveManager()) {
        const QJsonObject manifestAction = manager->findActionDataFromPluginByUUID(action);
        const auto it = manifestAction.constFind(QLatin1String("SupportedInMultiActions"));
        if (it != manifestAction.constEnd() && it->isBool() && !it->toBool())
            return 1;
    }
    return 0;
}

// The payload shared by mouse key events, deviceCoordinates and multi-action steps. It looks up
// the manifest through userDesiredState on each call, so it is more than a copy of the address.
QJsonObject KXPluginServer::inputPayload(const ActionAddress &address) const
{
    QJsonObject payload{{QStringLiteral("controller"), address.controller},
                        {QStringLiteral("settings"), address.settings},
                        {QStringLiteral("coordinates"), coordinates(address)},
                        {QStringLiteral("state"), address.state}};
    payload.insert(QStringLiteral("userDesiredState"), userDesiredState(address.action));
    payload.insert(QStringLiteral("isInMultiAction"), address.isInMultiAction);
    return payload;
}

// Builds the envelope of action, event, context and device around a payload. Members of extra land
// at the top level beside payload, not inside it, and replace an envelope member of the same name
// because they are inserted last.
void KXPluginServer::sendToAction(const QString &event, const ActionAddress &address, const QJsonObject &payload,
                                  const QJsonObject &extra)
{
    QMutexLocker locker(&mutex);
    const QPointer<QWebSocket> socket = usableSocketOf(address.action);
    if (!socket)
        return;
    QJsonObject message{{QStringLiteral("action"), address.action},
                        {QStringLiteral("event"), event},
                        {QStringLiteral("context"), address.context},
                        {QStringLiteral("device"), deviceOf(address)}};
    // An empty payload leaves the member out altogether instead of sending an empty object; the
    // two property inspector events rely on this.
    if (!payload.isEmpty())
        message.insert(QStringLiteral("payload"), payload);
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        message.insert(it.key(), it.value());
    send(socket, message);
}

// Returns whether a usable socket was found and the text handed to it; true does not mean the
// plugin has received or handled the key.
bool KXPluginServer::sendKeyEvent(const QString &event, const ActionAddress &address)
{
    // The manifest lookup runs before the lock is taken, so it does not lengthen the time other
    // senders wait on mutex.
    const int desired = userDesiredState(address.action);
    QMutexLocker locker(&mutex);
    const QPointer<QWebSocket> socket = usableSocketOf(address.action);
    if (!socket)
        return false;
    // keyEventText supplies the finished text, so this path skips the QJsonObject building of
    // sendToAction and calls sendText directly.
    sendText(socket, keyEventText(event, address, deviceOf(address), desired));
    return true;
}

void KXPluginServer::sendToAllPlugins(const QJsonObject &message, bool includeInspectors)
{
    QMutexLocker locker(&mutex);
    KXPluginManager *manager = liveManager();
    if (!manager)
        return;
    // The loop runs over a local copy of the records, so a record added or removed while sending
    // does not disturb the iteration. QHash gives no fixed order, so connections must not depend
    // on who is told first.
    const QHash<QString, PluginCode> all = manager->getAllPluginCode();
    for (const PluginCode &code : all) {
        if (!code.webSocket || !usable(code.webSocket) || (code.isPropertyInspector && !includeInspectors))
            continue;
        send(code.webSocket, message);
    }
}

// Sends to each live background socket and drops entries whose socket object has been destroyed.
// Takes no lock itself; sendScreenPoint holds mutex around the call.
void KXPluginServer::walkBackgroundSockets(const QJsonObject &message)
{
    for (int i = 0; i < backgroundSockets.size();) {
        QWebSocket *socket = backgroundSockets.at(i).data();
        if (!socket) {
            // i stays put after a removal because the next entry moves into its place. With [A,
            // null, B], A is sent at 0, the null at 1 is removed, B is then sent at 1, and the
            // loop ends at 2.
            backgroundSockets.removeAt(i);
            continue;
        }
        // A socket that is disconnected but not yet destroyed is skipped and stays in the list; it
        // goes once its QPointer turns null.
        if (usable(socket))
            send(socket, message);
        ++i;
    }
}

// ---- Input events -----------------------------------------------------------------------------------

bool KXPluginServer::keyDown(const ActionAddress &address)
{
    // The caller learns from the result whether the press reached a usable socket; keyUp discards
    // the same result.
    return sendKeyEvent(QStringLiteral("keyDown"), address);
}

void KXPluginServer::keyUp(const ActionAddress &address)
{
    sendKeyEvent(QStringLiteral("keyUp"), address);
}

// Mouse presses go through sendToAction because they carry an extra member: "mouse" appears beside
// "payload", holding the point and the button.
void KXPluginServer::keyDown(const ActionAddress &address, const QPoint &point, bool left)
{
    sendToAction(QStringLiteral("keyDown"), address, inputPayload(address), mouseMember(point, left));
}

void KXPluginServer::keyUp(const ActionAddress &address, const QPoint &point, bool left)
{
    sendToAction(QStringLiteral("keyUp"), address, inputPayload(address), mouseMember(point, left));
}

// Here the point and button go inside the payload, unlike the mouse versions of keyDown and keyUp,
// which place them at the top level under "mouse".
void KXPluginServer::sendDeviceCoordinates(const ActionAddress &address, const QPoint &point, bool left)
{
    QJsonObject payload = inputPayload(address);
    payload.insert(QStringLiteral("point"), pointArray(point));
    payload.insert(QStringLiteral("left"), left);
    sendToAction(QStringLiteral("deviceCoordinates"), address, payload);
}

// Sends one step of a multi-action as an event of its own. The work is done on a copy, so the
// caller's address keeps its own isInMultiAction value.
void KXPluginServer::multiActionStepEvent(const QString &event, const ActionAddress &step)
{
    ActionAddress inside = step;
    // Must be set before inputPayload runs, since that copies the flag into the payload.
    inside.isInMultiAction = true;
    QJsonObject payload = inputPayload(inside);
    // inputPayload always adds the controller, so it is taken out again for steps.
    payload.remove(QStringLiteral("controller"));
    sendToAction(event, inside, payload);
}

void KXPluginServer::dialDown(const ActionAddress &address)
{
    sendToAction(QStringLiteral("dialDown"), address, dialPayload(address));
}

void KXPluginServer::dialUp(const ActionAddress &address)
{
    sendToAction(QStringLiteral("dialUp"), address, dialPayload(address));
}

void KXPluginServer::dialRotate(const ActionAddress &address, int ticks, bool pressed)
{
    // Unlike dialDown and dialUp, the rotation payload has no controller. The ticks value is
    // passed on as given, without clamping or a sign change.
    sendToAction(QStringLiteral("dialRotate"), address,
                 QJsonObject{{QStringLiteral("settings"), address.settings},
                             {QStringLiteral("coordinates"), coordinates(address)},
                             {QStringLiteral("ticks"), ticks},
                             {QStringLiteral("pressed"), pressed}});
}

// Answers whoever asked. With an empty registrationUUID the settings go to the plugin that owns
// the action; with an id they go only to the connection registered under it, for example an open
// inspector.
void KXPluginServer::didReceiveSettings(const QString &registrationUUID, const ActionAddress &address)
{
    QMutexLocker locker(&mutex);
    if (!liveManager())
        return;
    const QPointer<QWebSocket> socket = registrationUUID.isEmpty() ? pluginSocketOf(address.action)
                                                                   : registrationSocket(registrationUUID);
    if (!usable(socket))
        return;
    send(socket, QJsonObject{{QStringLiteral("action"), address.action},
                             {QStringLiteral("event"), QStringLiteral("didReceiveSettings")},
                             {QStringLiteral("context"), address.context},
                             {QStringLiteral("device"), deviceOf(address)},
                             {QStringLiteral("payload"), actionPayload(address)}});
}

// Needs a registration id: there is no action to fall back on, so an empty or unknown id sends
// nothing. The settings are wrapped one level down, as payload.settings.
void KXPluginServer::didReceiveGlobalSettings(const QString &registrationUUID, const QJsonObject &settings)
{
    QMutexLocker locker(&mutex);
    const QPointer<QWebSocket> socket = registrationSocket(registrationUUID);
    if (!usable(socket))
        return;
    send(socket, QJsonObject{{QStringLiteral("event"), QStringLiteral("didReceiveGlobalSettings")},
                             {QStringLiteral("payload"), QJsonObject{{QStringLiteral("settings"), settings}}}});
}

void KXPluginServer::keyDownCord(const QString &modelKey, const QString &serialNumber, const QPoint &point,
                                 const QSize &size)
{
    sendScreenPoint(QStringLiteral("keyDownCord"), Utilities::deviceId(modelKey, serialNumber), point, size);
}

void KXPluginServer::keyUpCord(const QString &modelKey, const QString &serialNumber, const QPoint &point,
                               const QSize &size)
{
    sendScreenPoint(QStringLiteral("keyUpCord"), Utilities::deviceId(modelKey, serialNumber), point, size);
}

// Reaches the sockets in backgroundSockets, whichever device they draw for, so a receiver has to
// use the "device" member to tell whether the point concerns it.
void KXPluginServer::sendScreenPoint(const QString &event, const QString &device, const QPoint &point,
                                     const QSize &size)
{
    QMutexLocker locker(&mutex);
    if (!liveManager())
        return;
    walkBackgroundSockets(screenPointMessage(event, device, point.x(), point.y(), size));
}

// Accepts three event names and drops any other without a message. deviceDidConnect carries device
// and deviceInfo, deviceDidDisconnect carries only device, and systemDidWakeUp carries the event
// name alone. Inspectors are told as well as plugins.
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

// Records the action's plugin as owner of the device's background. A device has one owner, so a
// later success replaces the earlier entry without sending it anything; when false is returned the
// earlier entry is left as it was.
bool KXPluginServer::appendBackgroundDeviceSocket(QString action, const QString &modelKey, const QString &serialNumber)
{
    if (!liveManager())
        return false;
    const QPointer<QWebSocket> socket = pluginSocketOf(action);
    if (!usable(socket))
        return false;
    backgroundDeviceSockets.insert(Utilities::deviceId(modelKey, serialNumber), socket);
    return true;
}

// Ends background ownership in three steps: tell the owner if it can be reached, note it in
// stoppedBackgroundSockets, then clear the device's entry. A second call for the same device finds
// a null owner, so it sends and notes nothing.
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
    // Tests only that the socket object exists, not usable, so an owner already marked
    // disconnected is still noted here although it was not sent the event.
    if (owner)
        stoppedBackgroundSockets.append(owner);
    qInfo().noquote() << "stopBackGround" << modelKey << device << "former owner" << owner.data();
    // The key stays with a null value. A later value() then yields null, just as for a device that
    // never had an owner. This must come after owner has been read.
    backgroundDeviceSockets.insert(device, nullptr);
}

// Sends the same stopBackground event to the screen saver's socket for this device. The entry in
// screenSaverSockets is only read, so a repeated call sends the event again while the socket is
// usable.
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

// For a caller that already holds the socket: it is told directly, without a "source" member, and
// the ownership tables are neither consulted nor changed.
void KXPluginServer::stopWebSocketBackGround(const QString &device, QWebSocket *socket)
{
    QMutexLocker locker(&mutex);
    if (!socket || !liveManager() || !usable(socket))
        return;
    send(socket,
         QJsonObject{{QStringLiteral("event"), QStringLiteral("stopBackground")}, {QStringLiteral("device"), device}});
}

// ---- Action lifecycle and inspector events --------------------------------------------------------

void KXPluginServer::willAppear(const ActionAddress &address)
{
    QMutexLocker locker(&mutex);
    // Tested here as well as in sendToAction so that the log line appears only when there is a
    // usable socket. The lock is kept over the nested call, which takes it a second time on this
    // thread.
    if (!liveManager() || !usable(pluginSocketOf(address.action)))
        return;
    qInfo().noquote() << "willAppear" << address.modelKey << address.serialNumber << deviceOf(address);
    sendToAction(QStringLiteral("willAppear"), address, actionPayload(address));
}

void KXPluginServer::willDisappear(const ActionAddress &address)
{
    sendToAction(QStringLiteral("willDisappear"), address, actionPayload(address));
}

void KXPluginServer::deleteAction(const ActionAddress &address)
{
    sendToAction(QStringLiteral("deleteAction"), address, actionPayload(address));
}

void KXPluginServer::titleParametersDidChange(const ActionAddress &address, const ActionTitle &title)
{
    // The combined case has to be tested first: with italic and bold both set, checking italic
    // alone would stop at "Italic" and lose the bold.
    const QString fontStyle = title.italic && title.bold ? QStringLiteral("Bold Italic")
                              : title.italic             ? QStringLiteral("Italic")
                              : title.bold               ? QStringLiteral("Bold")
                                                         : QStringLiteral("Regular");
    const QJsonObject parameters{{QStringLiteral("fontFamily"), title.fontFamily},
                                 {QStringLiteral("fontSize"), title.fontSize},
                                 {QStringLiteral("fontStyle"), fontStyle},
                                 {QStringLiteral("fontUnderline"), title.underline},
                                 {QStringLiteral("showTitle"), title.showTitle},
                                 {QStringLiteral("titleAlignment"), title.alignment},
                                 {QStringLiteral("titleColor"), title.colour}};
    sendToAction(QStringLiteral("titleParametersDidChange"), address,
                 QJsonObject{{QStringLiteral("coordinates"), coordinates(address)},
                             {QStringLiteral("settings"), address.settings},
                             {QStringLiteral("state"), address.state},
                             {QStringLiteral("title"), title.title},
                             {QStringLiteral("controller"), address.controller},
                             {QStringLiteral("titleParameters"), parameters}});
}

void KXPluginServer::propertyInspectorDidAppear(const ActionAddress &address)
{
    // Both ids are required, as the message has no payload and the plugin has only action, context
    // and device to tell which inspector opened.
    if (address.action.isEmpty() || address.context.isEmpty())
        return;
    sendToAction(QStringLiteral("propertyInspectorDidAppear"), address, QJsonObject());
}

void KXPluginServer::propertyInspectorDidDisappear(const ActionAddress &address)
{
    if (address.action.isEmpty() || address.context.isEmpty())
        return;
    sendToAction(QStringLiteral("propertyInspectorDidDisappear"), address, QJsonObject());
}

namespace {

// The other side's message with the cell's context in it.
QJsonObject stamped(const QString &message, const QString &context)
{
    // Text that is not a JSON object parses to an empty one, so the result then holds nothing but
    // the context.
    QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
    // insert replaces a context already in the message: {"event":"x","context":"old"} stamped with
    // "c1" goes out with "c1", so the sender cannot choose the cell.
    object.insert(QStringLiteral("context"), context);
    return object;
}

} // namespace

// Routes by action, so the message reaches the plugin that owns it. If the action, context or
// message is empty, nothing is sent.
void KXPluginServer::sendToPlugin(const QString &action, const QString &context, const QString &message)
{
    QMutexLocker locker(&mutex);
    if (!liveManager() || action.isEmpty() || context.isEmpty() || message.isEmpty())
        return;
    const QPointer<QWebSocket> socket = pluginSocketOf(action);
    if (usable(socket))
        send(socket, stamped(message, context));
}

// Routes by the inspector's registration id, since the action's UUID would lead to the plugin's
// socket instead. The message is stamped and sent as in sendToPlugin.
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

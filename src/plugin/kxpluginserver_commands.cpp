#include "plugin/kxpluginserver.h"

#include "common/utilities_files.h"
#include "common/utilities_language.h"
#include "edition/kxcoreconfiguration.h"
#include "plugin/kxpluginmanager.h"

#include <QDebug>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QTimer>

// The commands of plugins and inspectors: the message form, the order in which commands are
// recognised, and the signal each one becomes.

namespace {

// Application events a plugin may send back; they mean nothing here.
const char *const echoedEvents[] = {
    "keyDown",
    "keyUp",
    "willAppear",
    "willDisappear",
    "deviceDidConnect",
    "deviceDidDisconnect",
    "applicationDidLaunch",
    "applicationDidTerminate",
    "systemDidWakeUp",
    "titleParametersDidChange",
    "didReceiveSettings",
    "didReceiveGlobalSettings",
    "propertyInspectorDidAppear",
    "propertyInspectorDidDisappear",
    "dialDown",
    "dialUp",
    "dialRotate",
    "touchTap",
};

// Commands that name the action context they act on.
const char *const contextCommands[] = {
    "setTitle",
    "setAcImgTop",
    "setImage",
    "showAlert",
    "showOk",
    "getSettings",
    "exitFullScreen",
    "setSettings",
    "getGlobalSettings",
    "setGlobalSettings",
    "setState",
    "switchToProfile",
    "onSwitchToFolderProfile",
    "onSwitchFromFolderProfile",
    "openTouchbarSecondaryMenu",
    "exitTouchbarSecondaryMenu",
    "enterGatheringEvent",
    "sendToPropertyInspector",
    "sendToPlugin",
    "sendToDevice",
    "setRGB",
};

// Requests answered later, by the screen and the system-audio helpers.
const char *const captureCommands[] = {
    "getScreenshot",
    "startAudioCapture",
    "stopAudioCapture",
    "getSystemAudioVolume",
};

bool isOneOf(const QString &event, const char *const *names, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (event == QLatin1String(names[i]))
            return true;
    }
    return false;
}

template <size_t N>
bool isOneOf(const QString &event, const char *const (&names)[N])
{
    return isOneOf(event, names, N);
}

// A payload member by type, with the default when missing; a present member of another type
// also gives the default and is reported through `wrongType`.
struct PayloadReader
{
    const QJsonObject &payload;
    QStringList wrongType;

    QString text(const char *key)
    {
        const auto it = payload.constFind(QLatin1String(key));
        if (it == payload.constEnd())
            return QString();
        if (!it->isString())
            wrongType << QString::fromLatin1(key);
        return it->toString();
    }
    int integer(const char *key, int fallback)
    {
        const auto it = payload.constFind(QLatin1String(key));
        if (it == payload.constEnd())
            return fallback;
        if (!it->isDouble()) {
            wrongType << QString::fromLatin1(key);
            return fallback;
        }
        return it->toInt(fallback);
    }
    bool flag(const char *key, bool fallback)
    {
        const auto it = payload.constFind(QLatin1String(key));
        if (it == payload.constEnd())
            return fallback;
        if (!it->isBool()) {
            wrongType << QString::fromLatin1(key);
            return fallback;
        }
        return it->toBool();
    }
    QJsonObject object(const char *key)
    {
        const auto it = payload.constFind(QLatin1String(key));
        if (it == payload.constEnd())
            return QJsonObject();
        if (!it->isObject())
            wrongType << QString::fromLatin1(key);
        return it->toObject();
    }
    QJsonArray array(const char *key)
    {
        const auto it = payload.constFind(QLatin1String(key));
        if (it == payload.constEnd())
            return QJsonArray();
        if (!it->isArray())
            wrongType << QString::fromLatin1(key);
        return it->toArray();
    }
};

} // namespace

void KXPluginServer::dispatch(QWebSocket *socket, const QString &text, const QJsonObject &message)
{
    // The envelope: each member must have its type when present.
    struct Member
    {
        const char *name;
        QJsonValue::Type type;
    };
    static const Member envelope[] = {
        {"event", QJsonValue::String},  {"action", QJsonValue::String},  {"context", QJsonValue::String},
        {"device", QJsonValue::String}, {"payload", QJsonValue::Object}, {"uuid", QJsonValue::String},
    };
    for (const Member &member : envelope) {
        const auto it = message.constFind(QLatin1String(member.name));
        if (it != message.constEnd() && it->type() != member.type) {
            reject(socket, QStringLiteral("wrong type of \"%1\"").arg(QLatin1String(member.name)));
            return;
        }
    }
    const QString event = message.value(QLatin1String("event")).toString();
    const QString action = message.value(QLatin1String("action")).toString();
    const QString context = message.value(QLatin1String("context")).toString();
    const QString device = message.value(QLatin1String("device")).toString();
    const QJsonObject payload = message.value(QLatin1String("payload")).toObject();

    if (event.isEmpty()) {
        reject(socket, QStringLiteral("missing \"event\""));
        return;
    }
    if (isOneOf(event, echoedEvents))
        return;

    if (event == QLatin1String("registerPlugin") || event == QLatin1String("registerPropertyInspector")) {
        const QString uuid = message.value(QLatin1String("uuid")).toString();
        if (uuid.isEmpty()) {
            reject(socket, QStringLiteral("missing \"uuid\""), event);
            return;
        }
        registerConnection(socket, uuid, event == QLatin1String("registerPropertyInspector"));
        return;
    }

    const Connection state = connections.value(socket);
    if (state.uuid.isEmpty()) {
        reject(socket, QStringLiteral("command of an unregistered connection"), event);
        return;
    }
    if (isOneOf(event, contextCommands) && context.isEmpty()) {
        reject(socket, QStringLiteral("missing \"context\""), event);
        return;
    }

    // Every command below carries its sender, which the handler checks.
    KXPluginManager *manager = KXPluginManager::isInstancePointerRelease() ? nullptr : KXPluginManager::instance();
    const QString pluginUUID = !state.propertyInspector || !manager
                                   ? state.uuid
                                   : manager->getPluginCode(QString(), state.pluginFolder).uuid;
    const PluginCommand sent = PluginCommand::fromPlugin(pluginUUID, state.pluginFolder, context,
                                                         state.propertyInspector ? state.uuid : QString(), state.uuid);
    KXPluginCommandHandler *handler = commandHandler;
    PayloadReader read{payload, {}};
    auto reportTypes = [&] {
        if (!read.wrongType.isEmpty())
            reject(socket, QStringLiteral("payload member of the wrong type, its default is used"),
                   event + QLatin1Char(' ') + read.wrongType.join(QLatin1Char(',')));
    };

    // Recognised in this order; names are unique, so the first match is the only one.
    if (event == QLatin1String("setTitle")) {
        const QString title = read.text("title");
        const int target = read.integer("target", 0);
        const int titleState = read.integer("state", -1);
        reportTypes();
        if (handler)
            handler->onSetTitle(sent, title, target, titleState);
    } else if (event == QLatin1String("setAcImgTop")) {
        const QString image = read.text("image");
        reportTypes();
        if (handler)
            handler->onShowAcTop(sent, image);
    } else if (event == QLatin1String("setImage")) {
        const QString image = read.text("image");
        const int target = read.integer("target", 0);
        const int imageState = read.integer("state", -1);
        reportTypes();
        if (handler)
            handler->onSetImage(sent, image, target, imageState);
    } else if (event == QLatin1String("showAlert")) {
        if (handler)
            handler->onShowAlert(sent);
    } else if (event == QLatin1String("showOk")) {
        if (handler)
            handler->onShowOk(sent);
    } else if (event == QLatin1String("getSettings")) {
        if (handler)
            handler->onGetSettings(sent);
    } else if (event == QLatin1String("exitFullScreen")) {
        if (handler)
            handler->onExitAcTop(sent);
    } else if (event == QLatin1String("setSettings")) {
        if (handler)
            handler->onSetSettings(sent, payload);
    } else if (event == QLatin1String("getGlobalSettings")) {
        if (handler)
            handler->onGetGlobalSettings(sent);
    } else if (event == QLatin1String("setGlobalSettings")) {
        if (handler)
            handler->onSetGlobalSettings(sent, payload);
    } else if (event == QLatin1String("setState")) {
        const int newState = read.integer("state", 0);
        reportTypes();
        if (handler)
            handler->onSetState(sent, newState);
    } else if (event == QLatin1String("switchToProfile")) {
        const QString profile = read.text("profile");
        reportTypes();
        if (handler)
            handler->onSwitchToProfile(sent, action, device, profile);
    } else if (event == QLatin1String("onSwitchToFolderProfile")) {
        const QJsonObject settings = read.object("settings");
        reportTypes();
        if (handler)
            handler->onSwitchFolderProfile(sent, action, device, settings);
    } else if (event == QLatin1String("onSwitchFromFolderProfile")) {
        if (handler)
            handler->onSwitchFromFolderProfile(sent, action, device);
    } else if (event == QLatin1String("openTouchbarSecondaryMenu")) {
        const QJsonArray actions = read.array("actions");
        reportTypes();
        if (handler)
            handler->onTouchbarFolderProfile(sent, action, device, actions);
    } else if (event == QLatin1String("exitTouchbarSecondaryMenu")) {
        if (handler)
            handler->onTouchbarFromFolderProfile(sent, action, device);
    } else if (event == QLatin1String("enterGatheringEvent")) {
        if (handler)
            handler->onTouchbarEnterGatheringEvent(sent, action, device);
    } else if (event == QLatin1String("sendToPropertyInspector")) {
        if (handler)
            handler->onSendToPropertyInspector(sent, text, action);
    } else if (event == QLatin1String("sendToPlugin")) {
        if (handler)
            handler->onSendToPlugin(sent, text, action, payload);
    } else if (event == QLatin1String("sendToDevice")) {
        if (handler)
            handler->onSendToDevice(sent, action, payload);
    } else if (event == QLatin1String("webSendToDevice")) {
        if (action.isEmpty() && payload.isEmpty()) {
            // The keyboard settings page introduces itself.
            keyboardPageSocket = socket;
            onKeyBoardDeviceConnect(-1, -1);
            onKeyBoardDeviceLanguage(Utilities::getTranslatedFileName(KXCoreConfiguration::getSoftwareUUID()));
        } else {
            if (handler)
                handler->onWebSendToDevice(sent, action, payload);
        }
    } else if (event == QLatin1String("registerWebRequiredCommand")) {
        const auto command = message.constFind(QLatin1String("command"));
        if (command != message.constEnd() && !command->isString()) {
            reject(socket, QStringLiteral("wrong type of \"command\""), event);
            return;
        }
        if (handler)
            handler->onRegisterWebRequiredCommand(sent, message.value(QLatin1String("command")).toString());
    } else if (event == QLatin1String("openUrl")) {
        const QString url = read.text("url");
        reportTypes();
        Utilities::openWebUrlFromPlugin(url);
    } else if (event == QLatin1String("logMessage") || event == QLatin1String("setText")) {
        const QString line = read.text("message");
        reportTypes();
        // A plugin's own log lines go to the application's log file too, where a user who
        // reports a fault finds them.
        qInfo().noquote() << QStringLiteral("Plugin %1: %2").arg(connections.value(socket).uuid, line);
        if (handler)
            handler->onPrintLog(sent, line);
        emit sigPrintLog(line);
    } else if (event == QLatin1String("setBackground") || event == QLatin1String("stopBackground")
               || event == QLatin1String("registrationScreenSaverEvent")) {
        if (device.isEmpty()) {
            reject(socket, QStringLiteral("missing \"device\""), event);
            return;
        }
        handleBackgroundCommand(socket, sent, event, device, action, payload);
    } else if (event == QLatin1String("downUrlFile") || event == QLatin1String("webSaveJson")) {
        handleFileCommand(socket, event, message);
    } else if (event == QLatin1String("getUserInfo")) {
        sendUserInfo(socket);
    } else if (isOneOf(event, captureCommands)) {
        handleCaptureCommand(socket, event);
    } else if (event == QLatin1String("getDetectedSensorsData")) {
        if (handler)
            handler->onGetDetectedSensorsData(sent, text);
        emit sigGetDetectedSensorsData(text);
    } else if (event == QLatin1String("setRGB")) {
        if (handler)
            handler->onSetRGB(sent, action, payload);
    } else {
        reject(socket, QStringLiteral("unknown event"), event);
    }
}

void KXPluginServer::handleBackgroundCommand(QWebSocket *socket, const PluginCommand &sent, const QString &event,
                                             const QString &device, const QString &action, const QJsonObject &payload)
{
    const QString &context = sent.context;
    PayloadReader read{payload, {}};
    if (event == QLatin1String("setBackground")) {
        const QString image = read.text("image");
        read.integer("target", 0);
        const bool clearIcon = read.flag("clearIcon", false);
        if (!read.wrongType.isEmpty())
            reject(socket, QStringLiteral("payload member of the wrong type, its default is used"),
                   event + QLatin1Char(' ') + read.wrongType.join(QLatin1Char(',')));
        bool listed = false;
        for (const QPointer<QWebSocket> &entry : std::as_const(backgroundSockets))
            listed = listed || entry.data() == socket;
        if (!listed)
            backgroundSockets.append(socket);
        QWebSocket *owner = backgroundDeviceSockets.value(device).data();
        bool stopped = false;
        for (const QPointer<QWebSocket> &entry : std::as_const(stoppedBackgroundSockets))
            stopped = stopped || entry.data() == socket;
        if (socket == heldOffSocket || stopped)
            return;
        if (!owner) {
            if (commandHandler)
                commandHandler->onSetBackGround(sent, device, image, clearIcon);
            backgroundDeviceSockets.insert(device, socket);
            return;
        }
        if (owner == socket) {
            if (commandHandler)
                commandHandler->onSetBackGround(sent, device, image, clearIcon);
            return;
        }
        // Another plugin takes the device over: at most one take-over at a time, and the
        // displaced owner is told to stop and not heard for a moment.
        if (backgroundTakeoverPending)
            return;
        backgroundTakeoverPending = true;
        backgroundDeviceSockets.insert(device, socket);
        if (!image.isEmpty()) {
            stopWebSocketBackGround(device, owner);
            heldOffSocket = owner;
        }
        QTimer::singleShot(540, this, [this] {
            heldOffSocket = nullptr;
            backgroundTakeoverPending = false;
        });
        return;
    }
    if (event == QLatin1String("stopBackground")) {
        const bool clearIcon = read.flag("clearIcon", false);
        if (!read.wrongType.isEmpty())
            reject(socket, QStringLiteral("payload member of the wrong type, its default is used"),
                   event + QLatin1Char(' ') + read.wrongType.join(QLatin1Char(',')));
        bool interactive = false;
        if (KXPluginManager *manager = KXPluginManager::isInstancePointerRelease() ? nullptr
                                                                                   : KXPluginManager::instance()) {
            const PluginCode code = manager->getPluginCode(QPointer<QWebSocket>(socket));
            interactive = manager->getThirdPartyPluginData(code.folderName)
                              .value(QLatin1String("InteractiveBackground"))
                              .toBool(false);
        }
        stoppedBackgroundSockets.removeIf(
            [socket](const QPointer<QWebSocket> &entry) { return entry.data() == socket; });
        QWebSocket *owner = backgroundDeviceSockets.value(device).data();
        if (owner && owner != socket)
            return;
        if (owner == socket)
            backgroundDeviceSockets.insert(device, nullptr);
        heldOffSocket = socket;
        QTimer::singleShot(200, this, [this] { heldOffSocket = nullptr; });
        if (commandHandler)
            commandHandler->onStopBackGround(sent, device, clearIcon, !interactive);
        return;
    }
    // registrationScreenSaverEvent
    const ScreenSaverEntry entry{socket, action, context};
    const auto previous = screenSaverSockets.constFind(device);
    if (previous != screenSaverSockets.constEnd() && previous->context != context)
        unRegistrationScreenSaverEvent(device);
    screenSaverSockets.insert(device, entry);
}

#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// One command a plugin connection sent, with who sent it. The sender travels in the value, so a
// handler may take the command later or elsewhere (a queued call) and still let a plugin act only
// on its own actions and an inspector only on its own cell.
struct PluginCommand
{
    struct Sender
    {
        QString pluginUUID;
        QString pluginFolder;     // absolute folder of the sending plugin
        QString inspectorContext; // the inspector's UUID; empty for a plugin
        QString connectionId;     // names the sender's connection (records kept per connection)
    };

    // Unset: the command comes from inside the application.
    std::optional<Sender> sender;
    // The context the command names; empty for commands that name none.
    QString context;

    static PluginCommand fromApplication(const QString &context = QString())
    {
        return PluginCommand{std::nullopt, context};
    }
    // An empty connectionId means the plugin UUID.
    static PluginCommand fromPlugin(const QString &pluginUUID, const QString &pluginFolder, const QString &context,
                                    const QString &inspectorContext = QString(),
                                    const QString &connectionId = QString())
    {
        return PluginCommand{Sender{pluginUUID, pluginFolder, inspectorContext,
                                    connectionId.isEmpty() ? pluginUUID : connectionId},
                             context};
    }
};

// What the plugin server hands the commands of its connections to (the canvas in the window).
// The server has checked the message's form and read the payload's members with their defaults;
// the handler decides whether the sender may do it. Every call is made on the server's thread.
class KXPluginCommandHandler
{
public:
    virtual ~KXPluginCommandHandler() = default;

    virtual void onRegisterPlugin(const PluginCommand &command) = 0;
    virtual void onRegisterPropertyInspector(const PluginCommand &command) = 0;
    virtual void onSetTitle(const PluginCommand &command, const QString &title, int target, int state) = 0;
    virtual void onSetImage(const PluginCommand &command, const QString &image, int target, int state) = 0;
    virtual void onShowAcTop(const PluginCommand &command, const QString &image) = 0;
    virtual void onExitAcTop(const PluginCommand &command) = 0;
    virtual void onShowAlert(const PluginCommand &command) = 0;
    virtual void onShowOk(const PluginCommand &command) = 0;
    virtual void onGetSettings(const PluginCommand &command) = 0;
    virtual void onSetSettings(const PluginCommand &command, const QJsonObject &payload) = 0;
    virtual void onGetGlobalSettings(const PluginCommand &command) = 0;
    virtual void onSetGlobalSettings(const PluginCommand &command, const QJsonObject &settings) = 0;
    virtual void onSetState(const PluginCommand &command, int state) = 0;
    virtual void onSwitchToProfile(const PluginCommand &command, const QString &action, const QString &device,
                                   const QString &profile) = 0;
    virtual void onSendToPropertyInspector(const PluginCommand &command, const QString &message,
                                           const QString &action) = 0;
    virtual void onSendToPlugin(const PluginCommand &command, const QString &message, const QString &action,
                                const QJsonObject &payload) = 0;
    virtual void onSendToDevice(const PluginCommand &command, const QString &action, const QJsonObject &payload) = 0;
    virtual void onWebSendToDevice(const PluginCommand &command, const QString &action, const QJsonObject &payload) = 0;
    virtual void onSetRGB(const PluginCommand &command, const QString &action, const QJsonObject &payload) = 0;
    virtual void onRegisterWebRequiredCommand(const PluginCommand &command, const QString &reportPrefix) = 0;
    virtual void onSwitchFolderProfile(const PluginCommand &command, const QString &action, const QString &device,
                                       const QJsonObject &settings) = 0;
    virtual void onSwitchFromFolderProfile(const PluginCommand &command, const QString &action,
                                           const QString &device) = 0;
    virtual void onTouchbarFolderProfile(const PluginCommand &command, const QString &action, const QString &device,
                                         const QJsonArray &actions) = 0;
    virtual void onTouchbarFromFolderProfile(const PluginCommand &command, const QString &action,
                                             const QString &device) = 0;
    virtual void onTouchbarEnterGatheringEvent(const PluginCommand &command, const QString &action,
                                               const QString &device) = 0;
    virtual void onSetBackGround(const PluginCommand &command, const QString &device, const QString &image,
                                 bool clearIcon) = 0;
    virtual void onStopBackGround(const PluginCommand &command, const QString &device, bool clearIcon,
                                  bool needActivatedInteractiveBackground) = 0;
    // A registered connection closed; its id is the UUID it registered with.
    virtual void onConnectionClosed(const QString &connectionId) = 0;

    // News a handler may ignore; the server also emits them as signals for the log views.
    virtual void onPrintLog(const PluginCommand &command, const QString &line)
    {
        Q_UNUSED(command)
        Q_UNUSED(line)
    }
    virtual void onGetDetectedSensorsData(const PluginCommand &command, const QString &message)
    {
        Q_UNUSED(command)
        Q_UNUSED(message)
    }
};

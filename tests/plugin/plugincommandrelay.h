/*
 * Each handler method packs its arguments into a list under a command name, wraps the same call in
 * a closure and gives both to take(), the one place that records and forwards. The constructor
 * puts the relay in place of the server's current handler and the destructor puts that handler
 * back, so a relay is built after the real handler is joined and destroyed before that handler
 * goes. With queued delivery the closures wait for the event loop, so passedOn trails the heard
 * list until the loop has turned.
 */
#pragma once

// Stands between the plugin server and the handler it had (the canvas, or none): hears every
// command the server hands on, with its sender, and passes it on at once or later from the event
// queue, as a handler living elsewhere would take it.

#include "plugin/kxplugincommandhandler.h"
#include "plugin/kxpluginserver.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

namespace PluginProtocolTest {

// The handler to forward to is read once, at construction. Relays can be stacked, the later one
// forwarding to the earlier, but then they have to go in reverse order, because each holds a plain
// pointer to the next.
class CommandRelay : public KXPluginCommandHandler
{
public:
    // AtOnce runs the handler inside the server's own call. Queued lets that call return first, so
    // the handler runs on a later turn of the event loop.
    enum Delivery { AtOnce, Queued };

    struct Heard
    {
        QString name;
        PluginCommand command;
        // Commands recorded without the context start with their first own value:
        // registerWebRequiredCommand, setBackGround, stopBackGround, printLog and
        // getDetectedSensorsData. For connectionClosed the first value is the connection id.
        QVariantList arguments; // the values the handler was given, the command's context first
    };

    // The old handler has to be read before the relay is installed in the body; read afterwards,
    // it would be the relay itself and each command would loop back. The server must not be null,
    // as it is used right away.
    explicit CommandRelay(KXPluginServer *server, Delivery delivery = AtOnce)
        : server(server)
        , target(server->getCommandHandler())
        , delivery(delivery)
    {
        server->setCommandHandler(this);
    }
    ~CommandRelay() override
    {
        // The server may already be gone, which leaves the QPointer null. If another handler was
        // installed after this relay, it stays in place.
        if (server && server->getCommandHandler() == this)
            server->setCommandHandler(target);
    }
    CommandRelay(const CommandRelay &) = delete;
    CommandRelay &operator=(const CommandRelay &) = delete;

    QList<Heard> heard;
    // Counts the calls that have returned from the handler. With 3 commands heard and 2 passed on,
    // one is still queued or running. Without a handler it stays 0.
    int passedOn = 0;

    // Matches the recorded name exactly and keeps the order of arrival; a command that was never
    // heard gives an empty list.
    QList<QVariantList> argumentsOf(const QString &name) const
    {
        QList<QVariantList> list;
        for (const Heard &entry : heard) {
            if (entry.name == name)
                list.append(entry.arguments);
        }
        return list;
    }

    // One line per command: its name, its values and who sent it (the plugin's folder name and
    // the inspector's context).
    static QString line(const Heard &entry)
    {
        // Values are joined by single spaces without quotes. A setTitle with context "c1", title
        // "Hi", target 0 and state 1 starts "setTitle c1 Hi 0 1", and an empty value shows up as
        // two spaces in a row.
        QStringList parts{entry.name};
        for (const QVariant &value : entry.arguments) {
            // Booleans are written as 1 or 0, where QVariant's own text would be "true" or
            // "false".
            if (value.typeId() == QMetaType::Bool || value.typeId() == QMetaType::Int)
                parts << QString::number(value.toInt());
            else if (value.typeId() == QMetaType::QJsonObject)
                parts << QString::fromUtf8(QJsonDocument(value.toJsonObject()).toJson(QJsonDocument::Compact));
            else if (value.typeId() == QMetaType::QJsonArray)
                parts << QString::fromUtf8(QJsonDocument(value.toJsonArray()).toJson(QJsonDocument::Compact));
            else
                parts << value.toString();
        }
        // A command may have no sender, so this is tested before use. A plugin folder "/p/demo"
        // with inspector context "i1" gives "demo,i1"; a folder path ending in a slash would give
        // an empty name.
        const auto &sender = entry.command.sender;
        return parts.join(QLatin1Char(' ')) + QStringLiteral(" | ")
               + (sender ? QFileInfo(sender->pluginFolder).fileName() + QLatin1Char(',') + sender->inspectorContext
                         : QStringLiteral("no sender"));
    }

    void onRegisterPlugin(const PluginCommand &c) override
    {
        // The closure captures by value, here and in the methods below, because a queued call runs
        // after this method has returned and references to its parameters would no longer be
        // valid.
        take(QStringLiteral("registerPlugin"), c, {c.context},
             [=](KXPluginCommandHandler *h) { h->onRegisterPlugin(c); });
    }
    void onRegisterPropertyInspector(const PluginCommand &c) override
    {
        take(QStringLiteral("registerPropertyInspector"), c, {c.context},
             [=](KXPluginCommandHandler *h) { h->onRegisterPropertyInspector(c); });
    }
    void onSetTitle(const PluginCommand &c, const QString &title, int target, int state) override
    {
        // Values are recorded in parameter order after the context, so the title is at index 1,
        // target at 2 and state at 3. Inside this method target is the int parameter, which hides
        // the relay's handler of the same name.
        take(QStringLiteral("setTitle"), c, {c.context, title, target, state},
             [=](KXPluginCommandHandler *h) { h->onSetTitle(c, title, target, state); });
    }
    void onSetImage(const PluginCommand &c, const QString &image, int target, int state) override
    {
        take(QStringLiteral("setImage"), c, {c.context, image, target, state},
             [=](KXPluginCommandHandler *h) { h->onSetImage(c, image, target, state); });
    }
    void onShowAcTop(const PluginCommand &c, const QString &image) override
    {
        take(QStringLiteral("showAcTop"), c, {c.context, image},
             [=](KXPluginCommandHandler *h) { h->onShowAcTop(c, image); });
    }
    void onExitAcTop(const PluginCommand &c) override
    {
        take(QStringLiteral("exitAcTop"), c, {c.context}, [=](KXPluginCommandHandler *h) { h->onExitAcTop(c); });
    }
    void onShowAlert(const PluginCommand &c) override
    {
        take(QStringLiteral("showAlert"), c, {c.context}, [=](KXPluginCommandHandler *h) { h->onShowAlert(c); });
    }
    void onShowOk(const PluginCommand &c) override
    {
        take(QStringLiteral("showOk"), c, {c.context}, [=](KXPluginCommandHandler *h) { h->onShowOk(c); });
    }
    void onGetSettings(const PluginCommand &c) override
    {
        take(QStringLiteral("getSettings"), c, {c.context}, [=](KXPluginCommandHandler *h) { h->onGetSettings(c); });
    }
    void onSetSettings(const PluginCommand &c, const QJsonObject &payload) override
    {
        // The payload is stored as a QJsonObject, not as text, so tests can read its members and
        // line() can recognise its type.
        take(QStringLiteral("setSettings"), c, {c.context, payload},
             [=](KXPluginCommandHandler *h) { h->onSetSettings(c, payload); });
    }
    void onGetGlobalSettings(const PluginCommand &c) override
    {
        take(QStringLiteral("getGlobalSettings"), c, {c.context},
             [=](KXPluginCommandHandler *h) { h->onGetGlobalSettings(c); });
    }
    void onSetGlobalSettings(const PluginCommand &c, const QJsonObject &settings) override
    {
        take(QStringLiteral("setGlobalSettings"), c, {c.context, settings},
             [=](KXPluginCommandHandler *h) { h->onSetGlobalSettings(c, settings); });
    }
    void onSetState(const PluginCommand &c, int state) override
    {
        take(QStringLiteral("setState"), c, {c.context, state},
             [=](KXPluginCommandHandler *h) { h->onSetState(c, state); });
    }
    void onSwitchToProfile(const PluginCommand &c, const QString &action, const QString &device,
                           const QString &profile) override
    {
        take(QStringLiteral("switchToProfile"), c, {c.context, action, device, profile},
             [=](KXPluginCommandHandler *h) { h->onSwitchToProfile(c, action, device, profile); });
    }
    void onSendToPropertyInspector(const PluginCommand &c, const QString &message, const QString &action) override
    {
        take(QStringLiteral("sendToPropertyInspector"), c, {c.context, message, action},
             [=](KXPluginCommandHandler *h) { h->onSendToPropertyInspector(c, message, action); });
    }
    void onSendToPlugin(const PluginCommand &c, const QString &message, const QString &action,
                        const QJsonObject &payload) override
    {
        // The message text and the payload object are recorded separately, at indexes 1 and 3,
        // with the action between them.
        take(QStringLiteral("sendToPlugin"), c, {c.context, message, action, payload},
             [=](KXPluginCommandHandler *h) { h->onSendToPlugin(c, message, action, payload); });
    }
    void onSendToDevice(const PluginCommand &c, const QString &action, const QJsonObject &payload) override
    {
        take(QStringLiteral("sendToDevice"), c, {c.context, action, payload},
             [=](KXPluginCommandHandler *h) { h->onSendToDevice(c, action, payload); });
    }
    void onWebSendToDevice(const PluginCommand &c, const QString &action, const QJsonObject &payload) override
    {
        take(QStringLiteral("webSendToDevice"), c, {c.context, action, payload},
             [=](KXPluginCommandHandler *h) { h->onWebSendToDevice(c, action, payload); });
    }
    void onSetRGB(const PluginCommand &c, const QString &action, const QJsonObject &payload) override
    {
        take(QStringLiteral("setRGB"), c, {c.context, action, payload},
             [=](KXPluginCommandHandler *h) { h->onSetRGB(c, action, payload); });
    }
    void onRegisterWebRequiredCommand(const PluginCommand &c, const QString &reportPrefix) override
    {
        // The prefix is at index 0, since the context is not recorded here; the handler still gets
        // the whole command.
        take(QStringLiteral("registerWebRequiredCommand"), c, {reportPrefix},
             [=](KXPluginCommandHandler *h) { h->onRegisterWebRequiredCommand(c, reportPrefix); });
    }
    void onSwitchFolderProfile(const PluginCommand &c, const QString &action, const QString &device,
                               const QJsonObject &settings) override
    {
        take(QStringLiteral("switchFolderProfile"), c, {c.context, action, device, settings},
             [=](KXPluginCommandHandler *h) { h->onSwitchFolderProfile(c, action, device, settings); });
    }
    void onSwitchFromFolderProfile(const PluginCommand &c, const QString &action, const QString &device) override
    {
        take(QStringLiteral("switchFromFolderProfile"), c, {c.context, action, device},
             [=](KXPluginCommandHandler *h) { h->onSwitchFromFolderProfile(c, action, device); });
    }
    void onTouchbarFolderProfile(const PluginCommand &c, const QString &action, const QString &device,
                                 const QJsonArray &actions) override
    {
        // The recorded name differs from the method's name, and argumentsOf() finds the entry only
        // under this exact spelling. The actions are kept as a QJsonArray, which line() writes as
        // compact JSON.
        take(QStringLiteral("touchbarTofolder"), c, {c.context, action, device, actions},
             [=](KXPluginCommandHandler *h) { h->onTouchbarFolderProfile(c, action, device, actions); });
    }
    void onTouchbarFromFolderProfile(const PluginCommand &c, const QString &action, const QString &device) override
    {
        // This spelling too is the key that lookups have to use.
        take(QStringLiteral("touchbarFormfolder"), c, {c.context, action, device},
             [=](KXPluginCommandHandler *h) { h->onTouchbarFromFolderProfile(c, action, device); });
    }
    void onTouchbarEnterGatheringEvent(const PluginCommand &c, const QString &action, const QString &device) override
    {
        take(QStringLiteral("touchbarEnterGatheringEvent"), c, {c.context, action, device},
             [=](KXPluginCommandHandler *h) { h->onTouchbarEnterGatheringEvent(c, action, device); });
    }
    void onSetBackGround(const PluginCommand &c, const QString &device, const QString &image, bool clearIcon) override
    {
        // Device "D1", image "a.png" and clearIcon true are written by line() as "setBackGround D1
        // a.png 1".
        take(QStringLiteral("setBackGround"), c, {device, image, clearIcon},
             [=](KXPluginCommandHandler *h) { h->onSetBackGround(c, device, image, clearIcon); });
    }
    void onStopBackGround(const PluginCommand &c, const QString &device, bool clearIcon,
                          bool needActivatedInteractiveBackground) override
    {
        take(QStringLiteral("stopBackGround"), c, {device, clearIcon, needActivatedInteractiveBackground},
             [=](KXPluginCommandHandler *h) {
                 h->onStopBackGround(c, device, clearIcon, needActivatedInteractiveBackground);
             });
    }
    void onConnectionClosed(const QString &connectionId) override
    {
        // This call comes with a connection id and no command, so the entry is given one made by
        // fromApplication(). The handler receives only the id.
        take(QStringLiteral("connectionClosed"), PluginCommand::fromApplication(), {connectionId},
             [=](KXPluginCommandHandler *h) { h->onConnectionClosed(connectionId); });
    }
    void onPrintLog(const PluginCommand &c, const QString &line) override
    {
        // Here line is the logged text and hides the static method line().
        take(QStringLiteral("printLog"), c, {line}, [=](KXPluginCommandHandler *h) { h->onPrintLog(c, line); });
    }
    void onGetDetectedSensorsData(const PluginCommand &c, const QString &message) override
    {
        take(QStringLiteral("getDetectedSensorsData"), c, {message},
             [=](KXPluginCommandHandler *h) { h->onGetDetectedSensorsData(c, message); });
    }

private:
    // Runs once for each command the relay hears. The pass closure makes the matching call on
    // whichever handler it is given, so this method needs to know nothing about the command's own
    // arguments.
    void take(const QString &name, const PluginCommand &command, const QVariantList &arguments,
              const std::function<void(KXPluginCommandHandler *)> &pass)
    {
        // Recording comes before forwarding, so a command is listed even when there is no handler,
        // and one that the handler sets off in turn is listed after the command that caused it.
        heard.append({name, command, arguments});
        if (!target)
            return;
        if (delivery == AtOnce) {
            pass(target);
            // Counted only after the handler has returned, so during the call the command is heard
            // but not yet passed on.
            ++passedOn;
            return;
        }
        // The closure is copied into the queued call because the reference would not outlive this
        // method. Calls posted to the same object run in the order they were posted, so the
        // handler sees the commands in the order they were heard.
        QMetaObject::invokeMethod(
            &queue,
            [this, pass] {
                pass(target);
                ++passedOn;
            },
            Qt::QueuedConnection);
    }

    // Turns null when the server is deleted first, which the destructor checks.
    QPointer<KXPluginServer> server;
    // Borrowed and not tracked: the handler has to live as long as commands can still reach it,
    // queued ones included. Null means that commands are recorded only.
    KXPluginCommandHandler *target;
    Delivery delivery;
    // Being the last member, it is destroyed first, so pending calls are dropped while the members
    // they use still exist.
    QObject queue; // the queued calls go with the relay
};

} // namespace PluginProtocolTest

#pragma once

#include <QString>

// Who sent the plugin command being handled. The plugin server opens one around each emission
// of a command signal; the receivers (the canvas's slots, connected directly on the main thread)
// read it to let a plugin act only on its own actions and an inspector only on its own cell:
//     KXPluginCommandSender sender(pluginUUID, pluginFolder, inspectorContext, connectionId);
//     emit sigSetTitle(context, title, target, state);
// Without an open sender the command comes from inside the application.
class KXPluginCommandSender
{
public:
    // connectionId names the sender's connection (records kept per connection); empty means the
    // plugin UUID.
    KXPluginCommandSender(const QString &pluginUUID, const QString &pluginFolder,
                          const QString &inspectorContext = QString(),
                          const QString &connectionId = QString());
    ~KXPluginCommandSender();
    KXPluginCommandSender(const KXPluginCommandSender &) = delete;
    KXPluginCommandSender &operator=(const KXPluginCommandSender &) = delete;

    // The innermost open sender of this thread; null outside any.
    static const KXPluginCommandSender *current();

    const QString pluginUUID;
    const QString pluginFolder;      // absolute folder of the sending plugin
    const QString inspectorContext;  // the inspector's UUID; empty for a plugin
    const QString connectionId;

private:
    const KXPluginCommandSender *outer = nullptr;
};

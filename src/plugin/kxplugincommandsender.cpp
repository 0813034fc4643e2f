/*
 * Keeps the open senders of each thread as a chain through their outer pointers, so nested ones
 * must be closed in reverse order of opening, as local variables are.
 */
#include "plugin/kxplugincommandsender.h"

namespace {
thread_local const KXPluginCommandSender *innermostSender = nullptr;
} // namespace

KXPluginCommandSender::KXPluginCommandSender(const QString &pluginUUID, const QString &pluginFolder,
                                             const QString &inspectorContext,
                                             const QString &connectionId)
    : pluginUUID(pluginUUID)
    , pluginFolder(pluginFolder)
    , inspectorContext(inspectorContext)
    , connectionId(connectionId.isEmpty() ? pluginUUID : connectionId)
    , outer(innermostSender)
{
    innermostSender = this;
}

KXPluginCommandSender::~KXPluginCommandSender()
{
    // Brings back the surrounding sender after a nested one, or null after the outermost.
    innermostSender = outer;
}

const KXPluginCommandSender *KXPluginCommandSender::current()
{
    return innermostSender;
}

#include "cell/kxactioncanvaslabel.h"

#include "common/utilities_language.h"
#include "devicemodel/utilities_imagesize.h"
#include "devicemodel/utilities_keylayout.h"
#include "plugin/kxpluginserver.h"

#include <QFileInfo>

// The plugin system as the cell reaches it; the settings its plugin events carry are read by the
// record (cellrecord_pluginevents.cpp), the events themselves are the runner's
// (cellrunner_pluginevents.cpp).

namespace {

// A cell event sent on to the running plugin server, the same road as every other cell event.
template <typename... Args>
auto toServer(void (KXPluginServer::*event)(Args...))
{
    return [event](Args... args) {
        if (KXPluginServer *server = KXPluginServer::existingInstance())
            (server->*event)(args...);
    };
}

} // namespace

KXActionCanvasLabel::PluginSystem::PluginSystem()
    : willDisappear(toServer(&KXPluginServer::willDisappear))
    , deleteAction(toServer(&KXPluginServer::deleteAction))
    , propertyInspectorDidDisappear(toServer(&KXPluginServer::propertyInspectorDidDisappear))
    , isPluginActionConnected([](const QString &uuid) {
        const KXPluginServer *server = KXPluginServer::existingInstance();
        return server && server->getPluginActionUUIDIsConnected(uuid);
    })
{
}

#include "cell/cellpluginsystem.h"

#include "common/utilities_language.h"
#include "devicemodel/utilities_imagesize.h"
#include "devicemodel/utilities_keylayout.h"
#include "plugin/kxpluginserver.h"

#include <QFileInfo>

// The plugin system as the cells reach it when the window provides none: their events go to the
// running plugin server. The settings the events carry are read by the record
// (cellrecord_pluginevents.cpp); the events themselves are the runner's (cellrunner_pluginevents.cpp).

void PluginServerCells::willDisappear(const QString &uuid, const QString &context, const QString &modelKey,
                                      const QJsonObject &settings, int column, int row, int state,
                                      bool isInMultiAction, const QString &controller, const QString &serialNumber)
{
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        server->willDisappear(uuid, context, modelKey, settings, column, row, state, isInMultiAction, controller,
                              serialNumber);
}

void PluginServerCells::deleteAction(const QString &uuid, const QString &context, const QString &modelKey,
                                     const QJsonObject &settings, int column, int row, int state,
                                     bool isInMultiAction, const QString &controller, const QString &serialNumber)
{
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        server->deleteAction(uuid, context, modelKey, settings, column, row, state, isInMultiAction, controller,
                             serialNumber);
}

void PluginServerCells::propertyInspectorDidDisappear(const QString &uuid, const QString &context,
                                                      const QString &modelKey, const QString &serialNumber)
{
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        server->propertyInspectorDidDisappear(uuid, context, modelKey, serialNumber);
}

bool PluginServerCells::isPluginActionConnected(const QString &uuid)
{
    const KXPluginServer *server = KXPluginServer::existingInstance();
    return server && server->getPluginActionUUIDIsConnected(uuid);
}

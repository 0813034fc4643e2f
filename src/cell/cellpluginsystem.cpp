#include "cell/cellpluginsystem.h"

#include "plugin/kxpluginmanager.h"
#include "plugin/kxpluginserver.h"

// The plugin system as the cells reach it when the window provides none: their events go to the
// running plugin server. The settings the events carry are read by the record
// (cellrecord_pluginevents.cpp); the events themselves are the runner's (cellrunner_pluginevents.cpp).
// The only file of the cells that names the plugin server or manager.

KXPluginServer *PluginServerCells::server()
{
    return KXPluginServer::existingInstance();
}

QJsonObject PluginServerCells::thirdPartyPluginData(const QString &folderName)
{
    KXPluginManager *manager = KXPluginManager::existingInstance();
    return manager ? manager->getThirdPartyPluginData(folderName) : QJsonObject();
}

QString PluginServerCells::titleFolder(const QString &kind)
{
    // The manager the catalogue also reads: it reads the built-in kinds once, even before any
    // plugin runs.
    KXPluginManager *manager = KXPluginManager::instance();
    if (manager)
        manager->loadPrivatePlugins();
    return manager ? manager->findPluginPathByUUID(kind) : QString();
}

void PluginServerCells::willDisappear(const QString &uuid, const QString &context, const QString &modelKey,
                                      const QJsonObject &settings, int column, int row, int state,
                                      bool isInMultiAction, const QString &controller, const QString &serialNumber)
{
    if (KXPluginServer *running = server())
        running->willDisappear(uuid, context, modelKey, settings, column, row, state, isInMultiAction, controller,
                              serialNumber);
}

void PluginServerCells::deleteAction(const QString &uuid, const QString &context, const QString &modelKey,
                                     const QJsonObject &settings, int column, int row, int state,
                                     bool isInMultiAction, const QString &controller, const QString &serialNumber)
{
    if (KXPluginServer *running = server())
        running->deleteAction(uuid, context, modelKey, settings, column, row, state, isInMultiAction, controller,
                             serialNumber);
}

void PluginServerCells::propertyInspectorDidDisappear(const QString &uuid, const QString &context,
                                                      const QString &modelKey, const QString &serialNumber)
{
    if (KXPluginServer *running = server())
        running->propertyInspectorDidDisappear(uuid, context, modelKey, serialNumber);
}

bool PluginServerCells::isPluginActionConnected(const QString &uuid)
{
    const KXPluginServer *running = server();
    return running && running->getPluginActionUUIDIsConnected(uuid);
}

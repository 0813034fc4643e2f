#include "plugin/kxpluginserver.h"

#include "plugin/kxglobalsettingsmanager.h"
#include "plugin/kxpluginmanager.h"
#include "common/kxservices.h"
#include "plugin/pluginneighbours.h"

// What the canvas asks of the plugin system that is not an event to a plugin: plugin records,
// manifests, watched applications, store records and global settings. The server answers for
// the plugin manager and the global settings store, so that the canvas holds one pointer.

namespace {

// Only a manager that is running answers; none is made here, and a released one stays gone.
KXPluginManager *runningManager()
{
    return KXPluginManager::isInstancePointerRelease() ? nullptr : KXPluginManager::existingInstance();
}

} // namespace

void KXPluginServer::lampDeviceDidConnect(const QString &registrationUUID, int vendorId, int productId,
                                          const QString &serialNumber)
{
    deviceDidConnect(registrationUUID, vendorId, productId, serialNumber);
}

RunningPlugin KXPluginServer::getPluginCode(const QString &pluginUUID, const QString &folderName,
                                            const QString &folderPath)
{
    KXPluginManager *manager = runningManager();
    if (!manager)
        return {};
    const PluginCode code = pluginUUID.isEmpty() ? manager->getPluginCode(folderName, folderPath)
                                                 : manager->getPluginCode(pluginUUID);
    return RunningPlugin{code.uuid, code.folderName, code.folderPath};
}

QStringList KXPluginServer::applicationsToMonitor(const QString &actionUUID)
{
    KXPluginManager *manager = runningManager();
    return manager ? manager->getApplicationToMonitorByActionUUID(actionUUID) : QStringList();
}

bool KXPluginServer::applicationIsLaunched(const QString &application)
{
    KXPluginManager *manager = runningManager();
    return manager && KXServices::get<PluginApplicationMonitor>().applicationIsLaunched(application);
}

QJsonObject KXPluginServer::thirdPartyPluginData(const QString &pluginName)
{
    KXPluginManager *manager = runningManager();
    return manager ? manager->getThirdPartyPluginData(pluginName) : QJsonObject();
}

QJsonObject KXPluginServer::privatePluginData(const QString &pluginName)
{
    KXPluginManager *manager = runningManager();
    return manager ? manager->getPrivatePluginData(pluginName) : QJsonObject();
}

QStringList KXPluginServer::storeDeviceArray(const QString &pluginName)
{
    KXPluginManager *manager = runningManager();
    return manager ? manager->getStoreDeviceArray(pluginName) : QStringList();
}

QVariant KXPluginServer::globalSetting(const QString &folderName)
{
    return KXGlobalSettingsManager::readData(folderName);
}

void KXPluginServer::setGlobalSetting(const QString &folderName, const QVariant &value)
{
    KXGlobalSettingsManager::writeData(folderName, value);
}

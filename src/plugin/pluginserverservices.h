#pragma once

#include "plugin/actionaddress.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the device canvas asks of the plugin server, the plugin manager and their stores. The
// server implements these; the window's side provides them (KXServices), and while no server
// runs each call does nothing and lookups find nothing.

// A running plugin as the plugin manager records it.
struct RunningPlugin
{
    QString pluginUUID;
    QString folderName;
    QString folderPath;
};

// What the plugin commands need: events to one plugin, plugin records and global settings.
class PluginCommandServices
{
public:
    virtual ~PluginCommandServices() = default;

    // To one plugin: a keypad (model key, display name, serial) or a lamp device connected.
    virtual void deviceDidConnect(const QString &pluginUUID, const QString &modelKey, const QString &name,
                                  const QString &serialNumber) = 0;
    virtual void lampDeviceDidConnect(const QString &pluginUUID, int vendorId, int productId,
                                      const QString &serialNumber) = 0;
    // Settings of a cell's action; an empty recipient addresses the plugin of the action.
    virtual void didReceiveSettings(const QString &recipient, const ActionAddress &address) = 0;
    virtual void didReceiveGlobalSettings(const QString &recipient, const QJsonObject &settings) = 0;
    virtual void applicationDidLaunch(const QString &recipient, const QString &application) = 0;
    // The running-plugin record by plugin UUID, or (empty UUID and folder name) by folder
    // path; an empty record when there is none.
    virtual RunningPlugin getPluginCode(const QString &pluginUUID, const QString &folderName,
                                        const QString &folderPath) = 0;
    // The applications a plugin watches for one of its actions.
    virtual QStringList applicationsToMonitor(const QString &actionUUID) = 0;
    virtual bool applicationIsLaunched(const QString &application) = 0;
    // A plugin's manifest by plugin name: installed plugins, then built-in private ones (empty
    // when there is none).
    virtual QJsonObject thirdPartyPluginData(const QString &pluginName) = 0;
    virtual QJsonObject privatePluginData(const QString &pluginName) = 0;
    // The models the store records for a plugin.
    virtual QStringList storeDeviceArray(const QString &pluginName) = 0;
    // The global settings store, by plugin folder name.
    virtual QVariant globalSetting(const QString &folderName) = 0;
    virtual void setGlobalSetting(const QString &folderName, const QVariant &value) = 0;
};

// The life of keypads as the plugins learn it.
class PluginConnectionServices
{
public:
    virtual ~PluginConnectionServices() = default;

    // A keyboard connected: product id first, vendor id second.
    virtual void onKeyBoardDeviceConnect(int productId, int vendorId) = 0;
    virtual void deviceDidConnect(const QString &modelKey, const QString &name, const QString &serialNumber) = 0;
    virtual void deviceDidDisconnect(const QString &modelKey, const QString &serialNumber) = 0;
    // The user's screen locked or unlocked while the device was in use.
    virtual void lockScreen(const QString &modelKey, const QString &serialNumber) = 0;
    virtual void unLockScreen(const QString &modelKey, const QString &serialNumber) = 0;
};

// Light-strip controllers coming and going, to every plugin.
class PluginLampServices
{
public:
    virtual ~PluginLampServices() = default;

    virtual void deviceDidConnect(int vendorId, int productId, const QString &serialNumber) = 0;
    virtual void deviceDidDisconnect(int vendorId, int productId, const QString &serialNumber) = 0;
};

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What the plugin system asks of parts that sit above it or outside the application. Each is
// provided once (KXServices) where the program is put together; tests provide plain ones (no
// store records, no watched applications, no keypads).

// The store's cache of what it installed.
class PluginStoreRecords
{
public:
    virtual ~PluginStoreRecords() = default;
    // The device model keys the store records for a plugin folder name; empty when unknown.
    virtual QStringList getDeviceArrayByPluginName(const QString &pluginName) const = 0;
    // The file the records are kept in, so that what was read of them is read again once it
    // changes; empty when they are kept in no file that can be watched (then they are read anew
    // for every question).
    virtual QString recordsFile() const { return QString(); }
};

// Watches the applications plugins ask about and reports their launches and terminations.
class PluginApplicationMonitor
{
public:
    virtual ~PluginApplicationMonitor() = default;
    virtual bool applicationIsLaunched(const QString &application) = 0;
    // Starts watching the applications of one registration (UUID); an empty list is allowed.
    virtual void addMonitorApplication(const QString &uuid, const QStringList &applications) = 0;
    virtual void removeMonitorApplication(const QString &uuid) = 0;
};

// The keypads connected now, which a starting plugin or property inspector is told of.
class PluginKeypads
{
public:
    virtual ~PluginKeypads() = default;
    // (model key, serial number) of every connected keypad.
    virtual QList<QPair<QString, QString>> connectedKeypads() const = 0;
};

#pragma once

#include <QJsonObject>
#include <QString>

// The plugin system as the cells and their editors reach it: the plugin manager's lookups of
// plugin folders and manifests, and the events a cell tells its plugin. Provided once
// (KXServices); tests provide their own.
class CellPluginSystem
{
public:
    virtual ~CellPluginSystem() = default;

    // The folder of the plugin of an action kind; empty when no plugin has it.
    virtual QString findPluginPathByUUID(const QString &uuid) = 0;
    // The manifest entry of an action kind; empty when no plugin has it.
    virtual QJsonObject findActionDataFromPluginByUUID(const QString &uuid) = 0;
    virtual bool isPluginRemoved(const QString &modelKey, const QString &uuid) = 0;
    // The plugin learns that its action leaves the screen.
    virtual void willDisappear(const QString &uuid, const QString &context, const QString &modelKey,
                               const QJsonObject &settings, int column, int row, int state,
                               bool isInMultiAction, const QString &controller, const QString &serialNumber) = 0;
    // The plugin learns that the user deleted or replaced its action (same arguments).
    virtual void deleteAction(const QString &uuid, const QString &context, const QString &modelKey,
                              const QJsonObject &settings, int column, int row, int state,
                              bool isInMultiAction, const QString &controller, const QString &serialNumber) = 0;
    // The plugin learns that the inspector of its action went away.
    virtual void propertyInspectorDidDisappear(const QString &uuid, const QString &context, const QString &modelKey,
                                               const QString &serialNumber) = 0;
    // Closes (code 1000) the connection of the inspector page registered under a context.
    virtual void closeInspectorConnection(const QString &context) = 0;
    // Whether a plugin with this action kind is running and registered.
    virtual bool isPluginActionConnected(const QString &uuid) = 0;
    // Whether the OBS Studio connection is up.
    virtual bool isObsConnected() = 0;
};

// The plugin system before the plugin manager is there: no plugin is found and none counts as
// removed, no inspector connection is closed, the OBS keys go ahead, and the events go to the
// running plugin server (nowhere while none runs), the same road as every other cell event.
class PluginServerCells : public CellPluginSystem
{
public:
    QString findPluginPathByUUID(const QString &) override { return QString(); }
    QJsonObject findActionDataFromPluginByUUID(const QString &) override { return QJsonObject(); }
    bool isPluginRemoved(const QString &, const QString &) override { return false; }
    void willDisappear(const QString &uuid, const QString &context, const QString &modelKey,
                       const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
                       const QString &controller, const QString &serialNumber) override;
    void deleteAction(const QString &uuid, const QString &context, const QString &modelKey,
                      const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
                      const QString &controller, const QString &serialNumber) override;
    void propertyInspectorDidDisappear(const QString &uuid, const QString &context, const QString &modelKey,
                                       const QString &serialNumber) override;
    void closeInspectorConnection(const QString &) override {}
    bool isPluginActionConnected(const QString &uuid) override;
    bool isObsConnected() override { return true; }
};

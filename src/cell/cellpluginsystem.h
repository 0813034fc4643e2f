#pragma once

#include <QJsonObject>
#include <QString>

class KXPluginServer;

// The plugin system as the cells and their editors reach it: the plugin manager's lookups of
// plugin folders and manifests, and the events a cell tells its plugin. The cells name neither
// the plugin server nor the manager themselves: whether a plugin system runs is the window's
// choice. Provided once (KXServices); tests provide their own.
class CellPluginSystem
{
public:
    virtual ~CellPluginSystem() = default;

    // The running plugin server, which the cell's other events go to; null while none runs.
    virtual KXPluginServer *server() = 0;

    // The folder of the plugin of an action kind; empty when no plugin has it.
    virtual QString findPluginPathByUUID(const QString &uuid) = 0;
    // The manifest entry of an action kind; empty when no plugin has it.
    virtual QJsonObject findActionDataFromPluginByUUID(const QString &uuid) = 0;
    // The manifest of the installed plugin in a folder; empty when there is none.
    virtual QJsonObject thirdPartyPluginData(const QString &folderName) = 0;
    // The plugin folder whose language files translate the titles a kind stores. The built-in
    // kinds are read once for it, even before any plugin runs.
    virtual QString titleFolder(const QString &kind) = 0;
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
// running plugin server (nowhere while none runs), the same road as every other cell event. An
// installed plugin's manifest and the title folders come from the manager whenever there is one.
class PluginServerCells : public CellPluginSystem
{
public:
    KXPluginServer *server() override;
    QString findPluginPathByUUID(const QString &) override { return QString(); }
    QJsonObject findActionDataFromPluginByUUID(const QString &) override { return QJsonObject(); }
    QJsonObject thirdPartyPluginData(const QString &folderName) override;
    QString titleFolder(const QString &kind) override;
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

#pragma once

#include <QTest>

// A canvas with device views whose cells hold actions of made-up plugins, the plugin a command
// names as its sender, and recorders for what the canvas asks of the plugin system.

#include "kxwindowservicesquiet.h"
#include "kxcellservicesstandin.h"
#include "kxtestenv.h"
#include "kxpadarrival.h"

#include "canvas/kxactioncanvaswidget.h"
#include "cell/cellpluginoperations.h"
#include "cell/kxactioncanvaslabel.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_packet.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "plugin/pluginserverservices.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace PluginCommandsTest {

// The plugin a test speaks as: the commands sent() builds inside its scope name it; outside any,
// they come from inside the application.
class Sender
{
public:
    Sender(const QString &pluginUUID, const QString &pluginFolder, const QString &inspectorContext = QString(),
           const QString &connectionId = QString())
        : who(PluginCommand::fromPlugin(pluginUUID, pluginFolder, QString(), inspectorContext, connectionId).sender)
        , outer(innermost)
    {
        innermost = this;
    }
    ~Sender() { innermost = outer; }
    Sender(const Sender &) = delete;
    Sender &operator=(const Sender &) = delete;

    static inline const Sender *innermost = nullptr;
    const std::optional<PluginCommand::Sender> who;

private:
    const Sender *outer;
};

inline PluginCommand sent(const QString &context = QString())
{
    PluginCommand command = PluginCommand::fromApplication(context);
    if (Sender::innermost)
        command.sender = Sender::innermost->who;
    return command;
}

// Action types "com.example.<plugin>.<name>" belong to the plugin folder <root>/<plugin>.
struct Plugins
{
    QString root;
    QString folder(const QString &plugin) const { return root + QLatin1Char('/') + plugin; }
    QString pluginOf(const QString &actionUUID) const
    {
        const QStringList parts = actionUUID.split(QLatin1Char('.'));
        return parts.size() >= 3 && parts.at(0) == QLatin1String("com") && parts.at(1) == QLatin1String("example")
                   ? parts.at(2)
                   : QString();
    }
    // Makes the plugin folders and provides the lookup to the cells.
    void install(const QStringList &plugins);
};

// The cells' plugin system that finds the folders of Plugins.
struct PluginFolderLookup : PluginServerCells
{
    Plugins plugins;
    QString findPluginPathByUUID(const QString &uuid) override
    {
        const QString plugin = plugins.pluginOf(uuid);
        return plugin.isEmpty() ? QString() : plugins.folder(plugin);
    }
};

inline PluginFolderLookup &pluginFolderLookup()
{
    static PluginFolderLookup lookup;
    return lookup;
}

inline void Plugins::install(const QStringList &plugins)
{
    for (const QString &plugin : plugins)
        QDir().mkpath(folder(plugin));
    pluginFolderLookup().plugins = *this;
    KXServices::provide<CellPluginSystem>(&pluginFolderLookup());
}

// A state object with a name, for actions with several states.
inline QJsonArray states(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{QStringLiteral("Name"), QStringLiteral("s%1").arg(i)}});
    return list;
}

// Places an action of a type with an action context on a cell.
inline void place(KXActionCanvasLabel *cell, const QString &uuid, const QString &context, int stateCount = 2,
                  const QJsonObject &settings = QJsonObject())
{
    ActionData record;
    record.UUID = uuid;
    record.ActionID = context;
    record.States = states(stateCount);
    record.Settings = settings;
    cell->setActionData(record, false);
}

// The canvas with the members the tests set directly: the current view (the core chooses it)
// and the lamp devices (the lamp handling opens them).
class TestCanvas : public KXActionCanvasWidget
{
public:
    void setCurrentView(KXDeviceDisplayWidget *view) { currentDisplayWidget = view; }
    QList<KXDevice *> &lamps() { return lampDeviceList; }
};

// Everything the canvas asked of the plugin server and of the cells, as text lines; the plugin
// records, manifests, store lists and watched applications it answers with are the test's.
struct Recorder : public PluginCommandServices, public CellPluginOperations
{
    QStringList calls;
    QMap<QString, QVariant> globalStore;
    QMap<QString, RunningPlugin> running; // by plugin UUID
    QJsonObject thirdPartyManifest;       // for every plugin name; empty: none installed
    QStringList storeDevices;             // for every plugin name
    QStringList watchedApplications;      // for every action
    QStringList launchedApplications;

    void install(const Plugins &plugins)
    {
        Q_UNUSED(plugins)
        KXServices::provide<PluginCommandServices>(this);
        KXServices::provide<CellPluginOperations>(this);
    }
    QStringList take()
    {
        QStringList taken = calls;
        calls.clear();
        return taken;
    }

    // The plugin server.
    void deviceDidConnect(const QString &plugin, const QString &model, const QString &, const QString &serial) override
    {
        calls << QStringLiteral("deviceDidConnect %1 %2 %3").arg(plugin, model, serial);
    }
    void lampDeviceDidConnect(const QString &plugin, int vid, int pid, const QString &serial) override
    {
        calls << QStringLiteral("lampDeviceDidConnect %1 %2 %3 %4").arg(plugin).arg(vid).arg(pid).arg(serial);
    }
    void didReceiveSettings(const QString &recipient, const ActionAddress &address) override
    {
        calls << QStringLiteral("didReceiveSettings to=[%1] %2 %3 %4")
                     .arg(recipient, address.action, address.context,
                          QString::fromUtf8(QJsonDocument(address.settings).toJson(QJsonDocument::Compact)));
    }
    void didReceiveGlobalSettings(const QString &recipient, const QJsonObject &settings) override
    {
        calls << QStringLiteral("didReceiveGlobalSettings to=[%1] %2")
                     .arg(recipient, QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact)));
    }
    void applicationDidLaunch(const QString &recipient, const QString &application) override
    {
        calls << QStringLiteral("applicationDidLaunch to=[%1] %2").arg(recipient, application);
    }
    RunningPlugin getPluginCode(const QString &uuid, const QString &, const QString &folderPath) override
    {
        if (!uuid.isEmpty())
            return running.value(uuid);
        for (const auto &record : std::as_const(running)) {
            if (QDir::cleanPath(record.folderPath) == QDir::cleanPath(folderPath))
                return record;
        }
        return RunningPlugin();
    }
    QStringList applicationsToMonitor(const QString &) override { return watchedApplications; }
    bool applicationIsLaunched(const QString &application) override
    {
        return launchedApplications.contains(application);
    }
    QJsonObject thirdPartyPluginData(const QString &) override { return thirdPartyManifest; }
    QJsonObject privatePluginData(const QString &) override { return QJsonObject(); }
    QStringList storeDeviceArray(const QString &) override { return storeDevices; }
    QVariant globalSetting(const QString &folderName) override { return globalStore.value(folderName); }
    void setGlobalSetting(const QString &folderName, const QVariant &value) override
    {
        globalStore.insert(folderName, value);
    }

    // The cells.
    void setImage(KXActionCanvasLabel *cell, const QString &path) override
    {
        calls << QStringLiteral("setImage %1 %2").arg(cell->record().getContext(), path);
    }
    void startMotionGraph(KXActionCanvasLabel *cell, const QString &) override
    {
        calls << QStringLiteral("startMotionGraph %1").arg(cell->record().getContext());
    }
    void pluginRemoved(KXActionCanvasLabel *cell, bool removed, bool notify) override
    {
        calls << QStringLiteral("pluginRemoved %1 %2 %3").arg(cell->record().getContext()).arg(removed).arg(notify);
    }
    void sendToPropertyInspector(KXActionCanvasLabel *cell, const QString &message) override
    {
        calls << QStringLiteral("sendToPropertyInspector %1 %2").arg(cell->record().getContext(), message);
    }
    void sendToPlugin(KXActionCanvasLabel *cell, const QString &message) override
    {
        calls << QStringLiteral("sendToPlugin %1 %2").arg(cell->record().getContext(), message);
    }
    void setActionFullScreen(KXActionCanvasLabel *cell, const QString &) override
    {
        calls << QStringLiteral("setActionFullScreen %1").arg(cell->record().getContext());
    }
    void clearAllPixmap(KXActionCanvasLabel *cell) override
    {
        calls << QStringLiteral("clearAllPixmap %1").arg(cell->record().getContext());
    }
};

inline void uninstall()
{
    KXWindowServicesQuiet::provideInstead<PluginCommandServices>();
    KXServices::withdraw<CellPluginSystem>(&pluginFolderLookup());
    KXCellServicesStandIn::provideInstead<CellPluginOperations>();
}

// The first `count` key cells of a view that hold a location (the replica's keys).
inline QList<KXActionCanvasLabel *> keyCells(KXDeviceDisplayWidget *view, int count)
{
    QList<KXActionCanvasLabel *> cells;
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (cell->record().getLocation() >= 0 && cell->record().getController() == QLatin1String("Keypad"))
            cells.append(cell);
        if (cells.size() == count)
            break;
    }
    return cells;
}

// What a cell asked the image half for: recompose, send, editor preview.
struct CellSpy
{
    explicit CellSpy(KXActionCanvasLabel *cell)
        : update(cell, &KXActionCanvasLabel::sigUpdateThisPixmap)
        , send(cell, &KXActionCanvasLabel::sigSendThisPixmap)
        , preview(cell, &KXActionCanvasLabel::tryToUpdateChoosingLabelPixmap)
    {
    }
    QSignalSpy update;
    QSignalSpy send;
    QSignalSpy preview;
};

// Opens a view on a virtual keypad of its model, as the canvas does when the device connects.
inline std::shared_ptr<KXVirtualDevice> openOnPad(KXDeviceDisplayWidget *view)
{
    const QString model = view->getCurrentDeviceUUID();
    const QString serial = view->getCurrentDeviceSerialNumber();
    std::shared_ptr<KXVirtualDevice> pad = KXVirtualDevices::add(model, serial, nullptr, false);
    if (!pad)
        return pad;
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(model);
    const Utilities::HidUsage hid = Utilities::hidUsageOf(model);
    view->openDevice(qint32(ids.first), qint32(ids.second), serial, hid.usagePage, hid.usage, quint8(hid.reportId));
    // The device's start-up (the canvas's ready reaction, the first refresh, their delays of at
    // most 250 ms) writes records of its own; the test looks only at what follows.
    if (!KXTest::passDelay(300) || !KXTest::recordsArrived(view->getCurrentDevice(), *pad))
        qWarning("the keypad's start-up did not arrive");
    return pad;
}

// The records the pad received, the test's arrival markers left out.
inline int padRecords(const KXVirtualDevice &pad)
{
    int count = 0;
    for (const KXVirtualLogEntry &entry : pad.log())
        count += KXTest::isArrivalMarker(entry) ? 0 : 1;
    return count;
}

// The records of the pad whose data starts with `head`.
inline QList<ImageStruct> recordsStartingWith(const KXVirtualDevice &pad, const QByteArray &head)
{
    QList<ImageStruct> records;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        if (entry.record.data.startsWith(head))
            records.append(entry.record);
    }
    return records;
}

} // namespace PluginCommandsTest

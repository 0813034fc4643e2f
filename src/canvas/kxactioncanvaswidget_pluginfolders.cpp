/*
 * Carries out plugin commands that open or leave folder profiles and touch-strip menus, and
 * updates cells when a plugin's folder goes away or is loaded. The folder and touch-strip handlers
 * share one order: require a sender, find the cell by the command's context, ask mayActOn, then
 * emit the signal that does the switching. Opening a folder profile also checks the folder, writes
 * its manifest where allowed and loads the profile before the signal. The second half matches
 * cells to a plugin by its folder path and reports each result through
 * CellPluginOperations::pluginRemoved.
 */
#include "canvas/kxactioncanvaswidget.h"
#include "cell/cellpluginsystem.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxservices.h"

#include "cell/cellpluginoperations.h"
#include "common/utilities_safewrite.h"
#include "plugin/pluginserverservices.h"

#include "canvas/kxactioncanvaswidget_plugin_p.h"
#include "canvas/plugincommandrules.h"
#include "common/utilities_paths.h"
#include "device/kxdevicedisplaywidget.h"
#include "profile/kxprofilemanager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

// Folder sub-profiles shipped inside a plugin's folder, touch-strip menus opened by plugins, and
// the greyed look of actions whose plugin is gone.

using namespace CanvasPluginCommands;

namespace {

// Gives the first match in list order, or nullptr, which the callers must test. hasAction is asked
// before the record's context is compared, so a cell without an action cannot match, not even on
// an empty context.
KXActionCanvasLabel *firstCellWithContext(const QList<KXActionCanvasLabel *> &cells, const QString &context)
{
    for (KXActionCanvasLabel *cell : cells) {
        if (hasAction(cell) && cell->record().getContext() == context)
            return cell;
    }
    return nullptr;
}

// Writes the action's settings into every record of it in the folder's manifest. False when the
// manifest cannot be read or written.
bool writeFolderSettings(const QString &manifestPath, const QString &actionUUID, const QJsonObject &settings)
{
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Malformed text gives a null document, so the isObject test below catches parse errors as
    // well as a manifest whose top level is an array. In both cases the file stays as it was.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // The read handle is released before the same path is written at the end.
    file.close();
    if (!document.isObject())
        return false;
    // QJson objects are values, so manifest, actions and record are separate copies. The changed
    // record has to be assigned back through the iterator and actions inserted into manifest
    // again; without either step the file would be written with the old settings.
    QJsonObject manifest = document.object();
    QJsonObject actions = manifest.value(QLatin1String("Actions")).toObject();
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        QJsonObject record = it.value().toObject();
        // The loop doesn't stop at a match. If two entries carry the wanted UUID and a third
        // another one, the first two get the new settings and the third is kept unchanged.
        if (record.value(QLatin1String("UUID")).toString() != actionUUID)
            continue;
        record.insert(QStringLiteral("Settings"), settings);
        it.value() = record;
    }
    manifest.insert(QStringLiteral("Actions"), actions);
    // The write also takes place when no entry matched, so true means that the file was written,
    // not that a record was changed.
    return Utilities::writeFileAtomically(manifestPath, QJsonDocument(manifest).toJson(QJsonDocument::Indented));
}

} // namespace

void KXActionCanvasWidget::onSwitchToProfile(const PluginCommand &command, const QString &action, const QString &device,
                                             const QString &profile)
{
    // Accepted; switching profiles is not something a plugin does here.
    Q_UNUSED(command)
    Q_UNUSED(action)
    Q_UNUSED(device)
    Q_UNUSED(profile)
}

// The message does not choose the folder: its name comes from the ProfileUUID in the cell's stored
// settings, and the message's settings are what goes into that folder's manifest. Every check
// stands before the first write, and the manifest is written before the profile is loaded, so that
// loading finds the new settings on disk.
void KXActionCanvasWidget::onSwitchFolderProfile(const PluginCommand &command, const QString &action,
                                                 const QString &device, const QJsonObject &settings)
{
    const QString &context = command.context;
    Q_UNUSED(device)
    if (!hasSender(command, "onSwitchToFolderProfile"))
        return;
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    // Looked up from the message's action, which need not be the action of the cell found by
    // context. That is why it is compared with the sender's folder separately from mayActOn.
    const QString pluginFolder = plugins.findPluginPathByUUID(action);
    KXActionCanvasLabel *cell = firstCellWithContext(getAllActionCanvasLabel(), context);
    if (!cell)
        return;
    if (!mayActOn(command, cell, "onSwitchToFolderProfile"))
        return;
    // The folder named by the message's action must be the sender's too.
    if (!PluginCommandRules::samePluginFolder(pluginFolder, command.sender->pluginFolder)) {
        qWarning().noquote() << "onSwitchToFolderProfile refused: the action belongs to another plugin";
        return;
    }
    // Going through QVariant also turns a numeric id into text, where QJsonValue::toString would
    // give an empty string. A missing key ends up empty and is caught by the next test.
    const QString folderId =
        cell->record().getActionData().Settings.value(QLatin1String("ProfileUUID")).toVariant().toString();
    if (folderId.isEmpty() || pluginFolder.isEmpty()) {
        qInfo().noquote() << "onSwitchFolderProfile"
                          << "profileName is empty ";
        return;
    }
    const QString folderPath = pluginFolder + QLatin1Char('/') + folderId;
    // The id is tested as a bare name and the joined path by its place. With the plugin folder
    // "/p/x", the id "abc" gives "/p/x/abc", while "../y" would lead to the sibling "/p/y".
    // Nothing is read or written under folderPath before both tests pass.
    if (!PluginCommandRules::isSinglePathComponent(folderId)
        || !PluginCommandRules::isInsideFolder(pluginFolder, folderPath)) {
        qWarning().noquote() << "onSwitchToFolderProfile refused: the folder id is not a folder of the plugin";
        return;
    }
    const QString manifestPath = folderPath + QStringLiteral("/manifest.json");
    // Only plugins the user installed are written to; built-in plugin folders stay as shipped.
    const bool writable = PluginCommandRules::isInsideFolder(Utilities::getKexoraPluginsPath(), pluginFolder);
    // A writable folder needs no separate test for the manifest, since writeFolderSettings returns
    // false when it can't be opened.
    if (writable) {
        if (!writeFolderSettings(manifestPath, action, settings))
            return;
    } else {
        qInfo().noquote() << "onSwitchToFolderProfile: a built-in plugin's folder is not written";
        // Nothing has opened the manifest on this branch, so its presence is tested here. The
        // message's settings are not stored for such a plugin, but its folder still opens.
        if (!QFileInfo(manifestPath).isFile())
            return;
    }
    // The profile is loaded under folderId before the signal goes out, because the signal carries
    // only the cell's action data, whose ProfileUUID is that same id.
    KXProfileManager::instance()->loadPluginFolderActionProfile(folderId, folderPath);
    emit cell->runner().doubleClickedFolderAction(cell->record().getActionData(), true);
}

void KXActionCanvasWidget::onSwitchFromFolderProfile(const PluginCommand &command, const QString &action,
                                                     const QString &device)
{
    const QString &context = command.context;
    Q_UNUSED(action)
    Q_UNUSED(device)
    if (!hasSender(command, "onSwitchFromFolderProfile"))
        return;
    KXActionCanvasLabel *cell = firstCellWithContext(getAllActionCanvasLabel(), context);
    if (cell && mayActOn(command, cell, "onSwitchFromFolderProfile"))
        emit cell->runner().doubleClickedReturnAction(cell->record().getActionData(), true);
}

// The actions array is passed on in the signal unread; an empty one is not filtered out here.
void KXActionCanvasWidget::onTouchbarFolderProfile(const PluginCommand &command, const QString &action,
                                                   const QString &device, const QJsonArray &actions)
{
    const QString &context = command.context;
    Q_UNUSED(action)
    Q_UNUSED(device)
    if (!hasSender(command, "openTouchbarSecondaryMenu"))
        return;
    KXActionCanvasLabel *cell = firstCellWithContext(getAllActionCanvasLabel(), context);
    if (cell && mayActOn(command, cell, "openTouchbarSecondaryMenu"))
        emit cell->doubleClickedFolderTouchbarAction(actions, true);
}

void KXActionCanvasWidget::onTouchbarFromFolderProfile(const PluginCommand &command, const QString &action,
                                                       const QString &device)
{
    const QString &context = command.context;
    Q_UNUSED(action)
    Q_UNUSED(device)
    if (!hasSender(command, "exitTouchbarSecondaryMenu"))
        return;
    KXActionCanvasLabel *cell = firstCellWithContext(getAllActionCanvasLabel(), context);
    if (cell && mayActOn(command, cell, "exitTouchbarSecondaryMenu"))
        emit cell->doubleClickedReturnTouchbarAction(cell->record().getActionData(), true);
}

void KXActionCanvasWidget::onTouchbarEnterGatheringEvent(const PluginCommand &command, const QString &action,
                                                         const QString &device)
{
    const QString &context = command.context;
    Q_UNUSED(device)
    if (!hasSender(command, "enterGatheringEvent"))
        return;
    // Unlike the handlers above, this one wants the action UUID to match as well as the context.
    // The return after the first match holds for a refused cell too, so one command emits at most
    // one signal.
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (!hasAction(cell) || cell->record().getActionUUID() != action || cell->record().getContext() != context)
            continue;
        if (mayActOn(command, cell, "enterGatheringEvent"))
            emit cell->sigTouchbarEnterGatheringEvent(cell);
        return;
    }
}

// ---- Removed-plugin marking ----------------------------------------------------------------------

namespace {

// An empty modelKey takes the cells of every view. Otherwise the match is by model alone: for
// views of models A, A and B, the key A collects the cells of both A devices.
QList<KXActionCanvasLabel *> cellsOfModel(const QList<KXDeviceDisplayWidget *> &views, const QString &modelKey)
{
    QList<KXActionCanvasLabel *> cells;
    for (KXDeviceDisplayWidget *view : views) {
        if (modelKey.isEmpty() || view->getCurrentDeviceUUID() == modelKey)
            cells += view->getActionCanvasLabelList();
    }
    return cells;
}

// Native separators give the path one spelling for the string comparison in belongsTo: on Windows
// "C:/p" and "x" become "C:\p\x".
QString pluginFolderOf(const QString &pluginName, const QString &pluginPath)
{
    return QDir::toNativeSeparators(pluginPath + QLatin1Char('/') + pluginName);
}

// The comparison is plain string equality, so pluginFolder must come from pluginFolderOf. A cell
// whose action has no plugin folder never belongs to one.
bool belongsTo(KXActionCanvasLabel *cell, const QString &pluginFolder)
{
    const QString folder = cellPluginFolder(cell);
    return !folder.isEmpty() && QDir::toNativeSeparators(folder) == pluginFolder;
}

} // namespace

void KXActionCanvasWidget::isPluginHaveBeenDeleted(const QString &deviceUUID, const QString &pluginName,
                                                   const QString &pluginPath)
{
    resetActionCanvasLabelClickState();
    // The views of a model: every device of it is redrawn, whatever its serial number.
    const QList<KXActionCanvasLabel *> cells = cellsOfModel(deviceWidgetList, deviceUUID);
    // Without both parts no plugin folder can be built, so the cells are only redrawn and no
    // removed state is passed on.
    if (pluginName.isEmpty() || pluginPath.isEmpty()) {
        for (KXActionCanvasLabel *cell : cells)
            cell->redrawThisPixmap();
        return;
    }
    markPluginCells(cells, pluginName, pluginFolderOf(pluginName, pluginPath));
}

void KXActionCanvasWidget::markPluginCells(const QList<KXActionCanvasLabel *> &cells, const QString &pluginName,
                                           const QString &pluginFolder)
{
    PluginCommandServices &server = KXServices::get<PluginCommandServices>();
    CellPluginOperations &calls = KXServices::get<CellPluginOperations>();
    for (KXActionCanvasLabel *cell : cells) {
        if (!hasAction(cell) || !belongsTo(cell, pluginFolder))
            continue;
        // A missing folder settles the matter without asking the server for the plugin's data.
        if (!QFileInfo::exists(pluginFolder)) {
            calls.pluginRemoved(cell, true, true);
            continue;
        }
        // The private data is a fallback, asked for only when the third-party lookup gives an
        // empty object. If both are empty, hasActions and privateApi are false.
        QJsonObject manifest = server.thirdPartyPluginData(pluginName);
        if (manifest.isEmpty())
            manifest = server.privatePluginData(pluginName);
        const bool hasActions = !manifest.value(QLatin1String("Actions")).toArray().isEmpty();
        const bool privateApi = manifest.value(QLatin1String("PrivateAPI")).toBool(false);
        const QStringList storeDevices = server.storeDeviceArray(pluginName);
        const bool removed = PluginCommandRules::isPluginRemovedForModel(hasActions, privateApi, pluginName,
                                                                         cell->record().getCurrentDeviceUUID(),
                                                                         storeDevices);
        // The result is passed on when it is false too, so a cell whose plugin is present is told
        // so.
        calls.pluginRemoved(cell, removed, true);
    }
}

// The counterpart of the marking above: it passes false for the cells of a plugin whose folder
// exists, across all devices.
void KXActionCanvasWidget::onPluginLoaded(QString kxPluginName, QString kxPluginPath)
{
    if (kxPluginName.isEmpty() || kxPluginPath.isEmpty())
        return;
    const QString pluginFolder = pluginFolderOf(kxPluginName, kxPluginPath);
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    CellPluginOperations &calls = KXServices::get<CellPluginOperations>();
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (!hasAction(cell) || !belongsTo(cell, pluginFolder) || !QFileInfo::exists(pluginFolder))
            continue;
        // A loaded plugin can still count as removed for one device model, so the question is
        // asked per cell, and such a cell is left as it is.
        if (plugins.isPluginRemoved(cell->record().getCurrentDeviceUUID(), cell->record().getThisActionUUID()))
            continue;
        calls.pluginRemoved(cell, false, false);
    }
}

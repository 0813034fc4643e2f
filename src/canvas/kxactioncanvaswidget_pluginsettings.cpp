/*
 * Stores action settings and plugin-wide settings and passes messages between a plugin and its
 * inspector. A cell has two contexts, its own and its inspector's; the one that equals the
 * command's context tells which side is speaking, and a change is reported to the other side.
 * Global settings are kept under the name of the plugin's folder, and their handlers read the
 * context as a plugin UUID when no cell matches. Messages are delivered through
 * CellPluginOperations, and only for a cell in its clicked style.
 */
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "device/viewservices.h"
#include "common/kxservices.h"

#include "cell/cellpluginoperations.h"
#include "plugin/pluginserverservices.h"

#include "canvas/kxactioncanvaswidget_plugin_p.h"
#include "canvas/plugincommandrules.h"
#include "device/kxdevicedisplaywidget.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

// Action settings, global settings, and messages between a plugin and its inspector. The side
// that sent a change is never told of it again.

using namespace CanvasPluginCommands;

namespace {

// An empty recipient is what callers pass for the action itself; otherwise it is the inspector's
// context. Only the cell's address is handed on, not the settings, so a change must be in the
// record before this call.
void sendSettings(const QString &recipient, KXActionCanvasLabel *cell)
{
    KXServices::get<PluginCommandServices>().didReceiveSettings(recipient, cell->runner().actionAddress());
}

// Dropping an empty recipient lets onSetGlobalSettings pass on a looked-up UUID without testing
// it.
void sendGlobalSettings(const QString &recipient, const QJsonObject &settings)
{
    if (!recipient.isEmpty())
        KXServices::get<PluginCommandServices>().didReceiveGlobalSettings(recipient, settings);
}

// Callers give either the UUID or the folder and leave the other empty. They take an empty
// folderName in the result as no such plugin.
RunningPlugin runningPlugin(const QString &pluginUUID, const QString &folderPath)
{
    return KXServices::get<PluginCommandServices>().getPluginCode(pluginUUID, QString(), folderPath);
}

// Without a folder name there is no key to read by, so the result is an empty object.
// writeGlobalSettings skips the store in the same case; the two must keep using the same key and
// matching conversions.
QJsonObject readGlobalSettings(const QString &folderName)
{
    if (folderName.isEmpty())
        return QJsonObject();
    return PluginCommandRules::globalSettingsFromStored(
        KXServices::get<PluginCommandServices>().globalSetting(folderName));
}

void writeGlobalSettings(const QString &folderName, const QJsonObject &settings)
{
    if (!folderName.isEmpty())
        KXServices::get<PluginCommandServices>().setGlobalSetting(folderName,
                                                                  PluginCommandRules::globalSettingsToStored(settings));
}

QString folderName(const QString &folderPath)
{
    // cleanPath removes a trailing slash, after which fileName would be empty: "/plugins/abc/"
    // becomes "/plugins/abc" and gives "abc".
    return folderPath.isEmpty() ? QString() : QFileInfo(QDir::cleanPath(folderPath)).fileName();
}

// The message text as an object whose "action" names the cell's action.
QString stampedMessage(const QString &message, const KXCellRecord &record)
{
    // Text that is no JSON object parses to an empty one, so the result then holds "action" alone.
    // An "action" already in the message is replaced: {"action":"x","n":1} for a cell with the
    // action "a.b" becomes {"action":"a.b","n":1}.
    QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
    object.insert(QStringLiteral("action"), record.getActionUUID());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The first cell with an action whose context, or whose inspector's context, is `context`;
// byAction tells which of the two matched.
KXActionCanvasLabel *settingsCell(const QList<KXActionCanvasLabel *> &cells, const QString &context, bool *byAction)
{
    // The cell's own context is compared first, so byAction is true if both contexts are equal. It
    // is rewritten for each cell tried and has a meaning only when a cell is returned.
    for (KXActionCanvasLabel *cell : cells) {
        if (!hasAction(cell))
            continue;
        *byAction = cell->record().getContext() == context;
        if (*byAction || cell->record().getPropertyInspectorContext() == context)
            return cell;
    }
    return nullptr;
}

} // namespace

void KXActionCanvasWidget::onGetSettings(const PluginCommand &command)
{
    const QString &context = command.context;
    if (!hasSender(command, "getSettings"))
        return;
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (!hasAction(cell))
            continue;
        // The answer goes back to the side that asked: to the inspector by its context, or to the
        // action through an empty recipient.
        const bool byInspector = cell->record().getPropertyInspectorContext() == context;
        if (!byInspector && cell->record().getContext() != context)
            continue;
        if (mayActOn(command, cell, "getSettings"))
            sendSettings(byInspector ? context : QString(), cell);
        // The first matching cell ends the search, whether it was answered or refused.
        return;
    }
}

void KXActionCanvasWidget::onSetSettings(const PluginCommand &command, const QJsonObject &payload)
{
    const QString &context = command.context;
    if (!hasSender(command, "setSettings"))
        return;
    bool byAction = false;
    KXActionCanvasLabel *cell = settingsCell(getAllActionCanvasLabel(), context, &byAction);
    if (!cell || !mayActOn(command, cell, "setSettings"))
        return;
    // Stored before anyone is told, since the notice carries only the cell's address.
    cell->record().setSettings(payload);
    // A change from the inspector is reported to the action, and one from the action to the
    // inspector, provided the cell has an inspector context.
    if (!byAction)
        sendSettings(QString(), cell);
    else if (!cell->record().getPropertyInspectorContext().isEmpty())
        sendSettings(cell->record().getPropertyInspectorContext(), cell);
}

// Only the record is changed; no didReceiveSettings goes out from here. An empty context is turned
// away first, so it can't match a cell whose context is empty.
void KXActionCanvasWidget::onSetPrivatePluginActionSettings(QString context, QJsonObject settings)
{
    if (context.isEmpty())
        return;
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (!hasAction(cell) || cell->record().getContext() != context)
            continue;
        // Fed by the native property inspector, which sends without a sender.
        if (mayActOn(PluginCommand::fromApplication(context), cell, "setSettings (native inspector)", true))
            cell->record().setSettings(settings);
        return;
    }
}

void KXActionCanvasWidget::onGetGlobalSettings(const PluginCommand &command)
{
    const QString &context = command.context;
    if (context.isEmpty() || !hasSender(command, "getGlobalSettings"))
        return;
    bool byAction = false;
    if (KXActionCanvasLabel *cell = settingsCell(getAllActionCanvasLabel(), context, &byAction)) {
        if (!mayActOn(command, cell, "getGlobalSettings"))
            return;
        const QString folderPath = cellPluginFolder(cell);
        const QJsonObject settings = readGlobalSettings(folderName(folderPath));
        // An inspector that asks is the only one answered.
        if (!byAction) {
            sendGlobalSettings(context, settings);
            return;
        }
        // The plugin is answered by its UUID, not by the cell's context, so the running plugin is
        // looked up by folder. When the cell has an inspector context, that inspector gets the
        // same settings too.
        const RunningPlugin record = runningPlugin(QString(), folderPath);
        if (!record.folderName.isEmpty())
            sendGlobalSettings(record.pluginUUID, settings);
        if (!cell->record().getPropertyInspectorContext().isEmpty())
            sendGlobalSettings(cell->record().getPropertyInspectorContext(), settings);
        return;
    }
    // No cell: the context is a plugin UUID, and only the plugin itself may ask by it.
    if (command.sender->pluginUUID != context) {
        qWarning().noquote() << "getGlobalSettings refused: the UUID of another plugin";
        return;
    }
    // An unknown plugin gets no answer, not even an empty object.
    const RunningPlugin record = runningPlugin(context, QString());
    if (!record.folderName.isEmpty())
        sendGlobalSettings(context, readGlobalSettings(record.folderName));
}

void KXActionCanvasWidget::onSetGlobalSettings(const PluginCommand &command, const QJsonObject &settings)
{
    const QString &context = command.context;
    if (context.isEmpty() || !hasSender(command, "setGlobalSettings"))
        return;
    bool byAction = false;
    if (KXActionCanvasLabel *cell = settingsCell(getAllActionCanvasLabel(), context, &byAction)) {
        if (!mayActOn(command, cell, "setGlobalSettings"))
            return;
        const QString folderPath = cellPluginFolder(cell);
        // The value is stored before the other side is told, and it is stored even if that side is
        // not there to hear it.
        writeGlobalSettings(folderName(folderPath), settings);
        if (!byAction)
            sendGlobalSettings(runningPlugin(QString(), folderPath).pluginUUID, settings);
        else if (!cell->record().getPropertyInspectorContext().isEmpty())
            sendGlobalSettings(cell->record().getPropertyInspectorContext(), settings);
        return;
    }
    if (command.sender->pluginUUID != context) {
        qWarning().noquote() << "setGlobalSettings refused: the UUID of another plugin";
        return;
    }
    // The record supplies the folder name that serves as the storage key; without it nothing is
    // stored or sent.
    const RunningPlugin record = runningPlugin(context, QString());
    if (record.folderName.isEmpty())
        return;
    writeGlobalSettings(record.folderName, settings);
    // The plugin itself sent this change, so only an inspector is told: that of the first cell
    // which has an inspector context and whose action lies in the plugin's folder.
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (hasAction(cell) && !cell->record().getPropertyInspectorContext().isEmpty()
            && PluginCommandRules::samePluginFolder(cell->record().getPluginFilePath(), record.folderPath)) {
            sendGlobalSettings(cell->record().getPropertyInspectorContext(), settings);
            return;
        }
    }
}

void KXActionCanvasWidget::onSendToPropertyInspector(const PluginCommand &command, const QString &message,
                                                     const QString &action)
{
    const QString &context = command.context;
    Q_UNUSED(action)
    if (!hasSender(command, "sendToPropertyInspector"))
        return;
    // Another plugin's action is refused whether its inspector is open or not; the message goes
    // only to an open one.
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (!hasAction(cell) || cell->record().getContext() != context)
            continue;
        if (!mayActOn(command, cell, "sendToPropertyInspector"))
            return;
        // This goes on to the next cell instead of returning, so a later cell with the same
        // context can still take the message if it is in its clicked style.
        if (!cell->isOnClickStyles())
            continue;
        KXServices::get<CellPluginOperations>().sendToPropertyInspector(cell, stampedMessage(message, cell->record()));
        return;
    }
}

// The mirror of onSendToPropertyInspector: the cell is found by its inspector's context, and the
// stamped message goes to the plugin.
void KXActionCanvasWidget::onSendToPlugin(const PluginCommand &command, const QString &message, const QString &action,
                                          const QJsonObject &payload)
{
    const QString &context = command.context;
    Q_UNUSED(action)
    Q_UNUSED(payload)
    if (!hasSender(command, "sendToPlugin"))
        return;
    // As above: refused alike with the inspector open or closed, heard only from an open one.
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (!hasAction(cell) || cell->record().getPropertyInspectorContext() != context)
            continue;
        if (!mayActOn(command, cell, "sendToPlugin"))
            return;
        if (!cell->isOnClickStyles())
            continue;
        // The message is stamped with the UUID from the cell's record, so the plugin gets the
        // action the cell really holds, whatever the text named.
        KXServices::get<CellPluginOperations>().sendToPlugin(cell, stampedMessage(message, cell->record()));
        return;
    }
}

void KXActionCanvasWidget::ClearActionCanvasLabelClickState_coercive()
{
    // Covers the cells of all devices, not just the first clicked one. Each is released before its
    // tips are updated, and cells not in the clicked style get neither call.
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (!cell->isOnClickStyles())
            continue;
        cell->changeToReleaseStyles();
        KXServices::get<CellSelection>().showSelectActionTips(cell);
    }
}

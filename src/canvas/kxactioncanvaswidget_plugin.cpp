#include "canvas/kxactioncanvaswidget.h"
#include "cell/cellpluginsystem.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxservices.h"

#include "canvas/kxactioncanvaswidget_plugin_p.h"
#include "canvas/plugincommandrules.h"
#include "cell/cellpluginoperations.h"
#include "common/utilities_account.h"
#include "common/utilities_json.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_devicedescription.h"
#include "devicemodel/utilities_supporteddevices.h"
#include "edition/kxcoreconfiguration.h"
#include "plugin/pluginserverservices.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <QtConcurrent>

// Plugin commands that change what a cell shows, plugin and inspector registration, the alert
// and OK overlays, and who may send which command.

namespace {

std::atomic<int> alertSleepMs{1000};
std::atomic<int> okSleepMs{100};
std::atomic<int> overlayHoldMs{5000};

} // namespace

// ---- Services and helpers ----------------------------------------------------------------------

void KXActionCanvasWidget::setOverlayTimingForTesting(int alertSleep, int okSleep, int hold)
{
    alertSleepMs = alertSleep;
    okSleepMs = okSleep;
    overlayHoldMs = hold;
}

namespace CanvasPluginCommands {

bool hasAction(const KXActionCanvasLabel *cell)
{
    return cell && !cell->record().getThisActionUUID().isEmpty();
}

QString cellPluginFolder(const KXActionCanvasLabel *cell)
{
    if (!hasAction(cell))
        return QString();
    return KXServices::get<CellPluginSystem>().findPluginPathByUUID(cell->record().getThisActionUUID());
}

bool mayActOn(const PluginCommand &sent, const KXActionCanvasLabel *cell, const char *command, bool inApplication)
{
    const std::optional<PluginCommand::Sender> &sender = sent.sender;
    if (!sender) {
        if (!inApplication)
            qWarning().noquote() << command << "refused: no sending plugin is known";
        return inApplication;
    }
    if (!PluginCommandRules::samePluginFolder(cellPluginFolder(cell), sender->pluginFolder)) {
        // The plugin by its folder and the action by its context: the UUID a plugin registered
        // with is its key to the server and stays out of the log.
        qWarning().noquote() << QStringLiteral("%1 refused: plugin %2 names an action of another plugin (context %3)")
                                    .arg(QLatin1String(command),
                                         QFileInfo(QDir::cleanPath(sender->pluginFolder)).fileName(),
                                         cell->record().knownContext());
        return false;
    }
    if (!sender->inspectorContext.isEmpty()
        && cell->record().getPropertyInspectorContext() != sender->inspectorContext) {
        qWarning().noquote() << command << "refused: an inspector names a cell it is not bound to";
        return false;
    }
    return true;
}

bool hasSender(const PluginCommand &sent, const char *command)
{
    if (sent.sender)
        return true;
    qWarning().noquote() << command << "refused: no sending plugin is known";
    return false;
}

QString deviceKey(const QString &modelKey, const QString &serialNumber)
{
    return modelKey + QLatin1Char('\n') + serialNumber;
}

} // namespace CanvasPluginCommands

using namespace CanvasPluginCommands;

// ---- Registration ------------------------------------------------------------------------------

void KXActionCanvasWidget::onRegisterPlugin(const PluginCommand &command)
{
    const QString &context = command.context;
    if (context.isEmpty() || !hasSender(command, "registerPlugin"))
        return;
    if (command.sender->pluginUUID != context) {
        qWarning().noquote() << "registerPlugin refused: a plugin registers under another UUID";
        return;
    }
    PluginCommandServices &server = KXServices::get<PluginCommandServices>();
    {
        for (KXDeviceDisplayWidget *view : std::as_const(deviceWidgetList)) {
            QPointer<KXDevice> device = view->getCurrentDevice();
            if (!device || !device->isHidDeviceOpen())
                continue;
            const QString model = device->getCurrentDeviceUUID();
            server.deviceDidConnect(context, model, KXCoreConfiguration::getDeviceInfoName(model),
                                    view->getCurrentDeviceSerialNumber());
        }
    }
    for (KXDevice *lamp : std::as_const(lampDeviceList)) {
        if (lamp && lamp->isHidDeviceOpen())
            server.lampDeviceDidConnect(context, lamp->getVendorId(), lamp->getProductId(), lamp->getSerialNumber());
    }
    const QString folder = server.getPluginCode(context, QString(), QString()).folderPath;
    if (folder.isEmpty() || !QFileInfo::exists(folder))
        return;
    const QJsonObject manifest = Utilities::getManifestJsonData(folder);
    const QJsonArray actions = manifest.value(QLatin1String("Actions")).toArray();
    if (manifest.isEmpty() || actions.isEmpty())
        return;
    QStringList uuids;
    for (const QJsonValue &action : actions)
        uuids.append(action.toObject().value(QLatin1String("UUID")).toString());
    for (KXDeviceDisplayWidget *view : std::as_const(deviceWidgetList))
        view->willAppear(uuids);
}

void KXActionCanvasWidget::onRegisterPropertyInspector(const PluginCommand &command)
{
    const QString &context = command.context;
    if (context.isEmpty() || !hasSender(command, "registerPropertyInspector"))
        return;
    if (command.sender->inspectorContext != context) {
        qWarning().noquote() << "registerPropertyInspector refused: an inspector registers under another context";
        return;
    }
    if (!currentDisplayWidget)
        return;
    KXActionCanvasLabel *cell = nullptr;
    for (KXActionCanvasLabel *candidate : currentDisplayWidget->getActionCanvasLabelList()) {
        if (hasAction(candidate) && candidate->record().getPropertyInspectorContext() == context) {
            cell = candidate;
            break;
        }
    }
    if (cell && !mayActOn(command, cell, "registerPropertyInspector"))
        return;
    currentDisplayWidget->propertyInspectorDidAppear(context);
    if (!cell)
        return;
    PluginCommandServices &server = KXServices::get<PluginCommandServices>();
    server.didReceiveSettings(context, cell->runner().actionAddress());
    for (const QString &application : server.applicationsToMonitor(cell->record().getActionUUID())) {
        if (!application.isEmpty() && server.applicationIsLaunched(application))
            server.applicationDidLaunch(context, application);
    }
}

void KXActionCanvasWidget::onPropertyInspectorDidDisappear(const PluginCommand &command)
{
    const QString &context = command.context;
    if (command.sender && command.sender->inspectorContext != context) {
        qWarning().noquote() << "propertyInspectorDidDisappear refused: not the inspector's own context";
        return;
    }
    if (currentDisplayWidget)
        currentDisplayWidget->propertyInspectorDidDisappear(context);
}

void KXActionCanvasWidget::privatePluginActionWillAppear()
{
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (!hasAction(cell))
            continue;
        if (plugins.isPluginRemoved(cell->record().getCurrentDeviceUUID(), cell->record().getThisActionUUID()))
            continue;
        emit cell->runner().sigWillAppearForPrivatePluginAction(cell->record().getThisActionUUID(),
                                                                cell->record().getContext(),
                                                                cell->record().getActionData().Settings);
    }
}

// ---- Title, image, state -------------------------------------------------------------------------

namespace {

bool stateInRange(const KXCellRecord &record, int state)
{
    return state >= 0 && state < record.getStates().size();
}

} // namespace

void KXActionCanvasWidget::onSetTitle(const PluginCommand &command, const QString &title, int target, int state)
{
    const QString &context = command.context;
    if (!hasSender(command, "setTitle"))
        return;
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (!hasAction(cell) || cell->record().getContext() != context || cell->record().getTmpDisplayString() == title)
            continue;
        if (!mayActOn(command, cell, "setTitle"))
            return;
        cell->record().setTmpDisplayString(title);
        cell->record().setTarget(target);
        // A state the action does not have would be stored as its current state.
        if (state != -1 && stateInRange(cell->record(), state))
            cell->record().setState(state);
        refreshAfterPluginChange(cell);
        return;
    }
}

void KXActionCanvasWidget::onSetImage(const PluginCommand &command, const QString &image, int target, int state)
{
    const QString &context = command.context;
    if (!hasSender(command, "setImage"))
        return;
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (!hasAction(cell) || cell->record().getContext() != context)
            continue;
        QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(QPointer<KXDevice>(cell->record().getCurrentDevice()));
        if (view && isFullScreenActive(view->getCurrentDeviceUUID(), view->getCurrentDeviceSerialNumber()))
            return;
        if (!mayActOn(command, cell, "setImage"))
            return;
        CellPluginOperations &calls = KXServices::get<CellPluginOperations>();
        if (!image.isEmpty() && !PluginCommandRules::isDataImage(image)) {
            // A file path: only a file of the plugin's own folder.
            const QString path = PluginCommandRules::fileInsideFolder(cellPluginFolder(cell), image);
            if (path.isEmpty()) {
                qWarning().noquote() << "setImage refused: the image is no file of the plugin's folder";
                return;
            }
            calls.setImage(cell, path);
        } else {
            if (PluginCommandRules::isGifDataUri(image)) {
                calls.startMotionGraph(cell, image);
            } else {
                cell->picture().tryToStopMotionGraphMovie();
            }
            cell->record().setTmpDisplayImageData(Utilities::getImageFromDataURIScheme(image));
        }
        cell->record().setTarget(target);
        if (state != -1 && stateInRange(cell->record(), state))
            cell->record().setState(state);
        refreshAfterPluginChange(cell);
        return;
    }
}

void KXActionCanvasWidget::onSetState(const PluginCommand &command, int state)
{
    const QString &context = command.context;
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (!hasAction(cell) || cell->record().getContext() != context || cell->record().getState() == state
            || !stateInRange(cell->record(), state))
            continue;
        // The native property inspector sends without a sender.
        if (!mayActOn(command, cell, "setState", true))
            return;
        cell->record().setState(state);
        if (!PluginCommandRules::isMultiActionKind(cell->record().getThisActionUUID()))
            emit cell->sigTryToStartMotionGraphMovie();
        refreshAfterPluginChange(cell);
        return;
    }
}

void KXActionCanvasWidget::refreshAfterPluginChange(KXActionCanvasLabel *cell)
{
    if (PluginCommandRules::isMultiActionKind(cell->record().getThisActionUUID()))
        return;
    // The keypad's picture first: the on-screen one takes the picture composed for it.
    // The cell's own device decides the send, not whichever device the settings call current.
    const QString model = cell->record().getCurrentDeviceUUID();
    bool send = Utilities::isSoftwareSupportDevice(model);
    if (send && PluginCommandRules::isGuardedSendModel(model)) {
        QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(QPointer<KXDevice>(cell->record().getCurrentDevice()));
        send = view && view->canSendData();
    }
    // The window shows the very picture the keypad took, composed once.
    if (send)
        cell->sendAndShowThisPixmap();
    else
        cell->redrawThisPixmap();
    emit cell->tryToUpdateChoosingLabelPixmap(cell);
}

// ---- Alert and OK overlays -----------------------------------------------------------------------

// One overlay kind of one cell. The request on the main thread restarts the timer; at most one
// task per cell and kind waits, and it ends once the timer has passed the hold time.
struct KXActionCanvasWidget::PluginOverlayState
{
    QMutex mutex;
    QElapsedTimer timer;
    bool busy = false;                  // a task waits
    quint64 generation = 0;             // requests so far; a clear for an older one is dropped
    QPointer<KXActionCanvasLabel> cell; // main thread only
};

KXActionCanvasWidget::PluginOverlayTasks::PluginOverlayTasks()
    : stopping(std::make_shared<std::atomic<bool>>(false))
{
}

KXActionCanvasWidget::PluginOverlayTasks::~PluginOverlayTasks()
{
    stopAndWait();
}

void KXActionCanvasWidget::PluginOverlayTasks::add(const QFuture<void> &task)
{
    tasks.removeIf([](const QFuture<void> &done) { return done.isFinished(); });
    tasks.append(task);
}

void KXActionCanvasWidget::PluginOverlayTasks::stopAndWait()
{
    stopping->store(true);
    for (QFuture<void> &task : tasks)
        task.waitForFinished();
    tasks.clear();
}

void KXActionCanvasWidget::onShowAlert(const PluginCommand &command)
{
    const QString &context = command.context;
    if (!hasSender(command, "showAlert"))
        return;
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (hasAction(cell) && cell->record().getContext() == context) {
            if (mayActOn(command, cell, "showAlert"))
                sendwarnning(cell);
            return;
        }
    }
}

void KXActionCanvasWidget::onShowOk(const PluginCommand &command)
{
    const QString &context = command.context;
    if (!hasSender(command, "showOk"))
        return;
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (hasAction(cell) && cell->record().getContext() == context) {
            if (mayActOn(command, cell, "showOk"))
                sendOk(cell);
            return;
        }
    }
}

void KXActionCanvasWidget::sendwarnning(KXActionCanvasLabel *actionCanvasLabel)
{
    startOverlay(actionCanvasLabel, true);
}

void KXActionCanvasWidget::sendOk(KXActionCanvasLabel *actionCanvasLabel)
{
    startOverlay(actionCanvasLabel, false);
}

void KXActionCanvasWidget::startOverlay(KXActionCanvasLabel *cell, bool alert)
{
    if (!cell || pluginOverlays.stopping->load())
        return;
    if (alert)
        cell->picture().showWarnMark = true;
    else
        cell->picture().showOkMark = true;
    // The replica shows the mark as long as the keypad does.
    cell->sendThisPixmap();
    cell->redrawThisPixmap();

    auto &states = alert ? pluginOverlays.alertStates : pluginOverlays.okStates;
    // States of cells that are gone go first, so that a new cell at the same address starts
    // afresh.
    states.removeIf([](const auto &entry) { return !entry.value()->cell; });
    std::shared_ptr<PluginOverlayState> &slot = states[cell];
    if (!slot) {
        slot = std::make_shared<PluginOverlayState>();
        slot->cell = cell;
    }
    const std::shared_ptr<PluginOverlayState> state = slot;
    bool startTask = false;
    {
        QMutexLocker lock(&state->mutex);
        state->timer.restart();
        ++state->generation;
        startTask = !state->busy;
        state->busy = true;
    }
    if (!startTask)
        return;

    const QPointer<KXActionCanvasLabel> guarded(cell);
    const std::shared_ptr<std::atomic<bool>> stopping = pluginOverlays.stopping;
    const std::atomic<bool> *canvasQuitting = &quitting;
    const int sleepMs = alert ? alertSleepMs.load() : okSleepMs.load();
    const int holdMs = overlayHoldMs.load();
    QFuture<void> task = QtConcurrent::run([guarded, state, stopping, canvasQuitting, sleepMs, holdMs, alert] {
        quint64 generation = 0;
        for (;;) {
            if (stopping->load() || canvasQuitting->load())
                return;
            QThread::msleep(sleepMs);
            if (stopping->load() || canvasQuitting->load())
                return;
            QMutexLocker lock(&state->mutex);
            if (state->timer.elapsed() > holdMs) {
                state->busy = false;
                generation = state->generation;
                break;
            }
        }
        // The cell is composed and sent on the main thread.
        QMetaObject::invokeMethod(
            qApp,
            [guarded, state, generation, alert] {
                if (!guarded)
                    return;
                {
                    QMutexLocker lock(&state->mutex);
                    if (state->generation != generation)
                        return;
                }
                if (alert)
                    guarded->picture().showWarnMark = false;
                else
                    guarded->picture().showOkMark = false;
                guarded->sendThisPixmap();
                guarded->redrawThisPixmap();
            },
            Qt::QueuedConnection);
    });
    pluginOverlays.add(task);
    if (alert)
        lastAlertFuture = task;
    else
        lastOkFuture = task;
}

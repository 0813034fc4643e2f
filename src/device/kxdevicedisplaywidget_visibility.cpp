/*
 * Tells the cells' actions when they appear and disappear, and runs the hidden cell that drives an
 * interactive background. The announcements skip cells without an action and cells whose plugin
 * was removed; pageToldGone lets a disappearance be told once until the next willAppear(). The
 * background starts with a simulated short key press, either directly or after waiting for its
 * plugin to connect. Its cell is held outside the grid list and put back in when it is asked for.
 */
#include "device/kxdevicedisplaywidget.h"
#include "cell/cellpluginsystem.h"
#include "device/viewservices.h"
#include "common/kxservices.h"

#include "cell/kxactioncanvaslabel.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdevicebackgrounddisplaywidget.h"

#include <QTimer>

namespace {

// With 3000 ms between tries this means one check at once and four more, the last after about 12
// seconds.
constexpr int kRetryLimit = 4;
// Not a constant, so that tests can shorten it. The value is shared by all views in the process.
int retryIntervalMs = 3000;

bool cellHasAction(KXActionCanvasLabel *cell)
{
    return cell && !cell->record().getThisActionUUID().isEmpty();
}

bool isRemoved(const KXCellRecord &record)
{
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    return plugins.isPluginRemoved(record.getCurrentDeviceUUID(), record.getThisActionUUID());
}

} // namespace

void KXDeviceDisplayWidget::setInteractiveBackgroundRetryIntervalForTesting(int ms)
{
    retryIntervalMs = ms;
}

QList<KXActionCanvasLabel *> KXDeviceDisplayWidget::viewCells() const
{
    // Works on a copy, so the strip's cells do not end up in gridCells.
    QList<KXActionCanvasLabel *> cells = gridCells;
    if (touchBarWidget)
        cells.append(touchBarWidget->getListLable());
    return cells;
}

void KXDeviceDisplayWidget::willAppear(const QStringList &uuids)
{
    // Allows the next willDisappear() to be told again.
    pageToldGone = false;
    for (KXActionCanvasLabel *cell : viewCells()) {
        if (!cellHasAction(cell) || isRemoved(cell->record()))
            continue;
        const QString uuid = cell->record().getThisActionUUID();
        // Goes out for each remaining cell, whatever uuids holds; only the signals below depend on
        // that list.
        emit cell->runner().sigWillAppearForPrivatePluginAction(uuid, cell->record().getContext(),
                                                                cell->record().getActionData().Settings);
        // A cell whose own action is listed is told directly. Any other cell gets the whole list,
        // since a multi action can contain listed actions without being listed itself.
        if (uuids.contains(uuid)) {
            emit cell->sigWillAppearNow();
            emit cell->sigTitleParametersDidChange();
        } else {
            emit cell->sigWillAppearMultiActionItems(uuids);
            emit cell->sigTitleParametersDidChangeMultiActionItems(uuids);
        }
    }
}

void KXDeviceDisplayWidget::willDisappear()
{
    // Leaving a page can be reported more than once; the second call does nothing until the page
    // appears again.
    if (pageToldGone)
        return;
    pageToldGone = true;
    // The view's own cells only: the touch strip tells its items itself.
    for (KXActionCanvasLabel *cell : std::as_const(gridCells)) {
        if (!cellHasAction(cell) || isRemoved(cell->record()))
            continue;
        // The built-in private-plugin integrations hear of it through the cell's
        // sigWillDisappearForPrivatePluginAction once the execution half declares it.
        cell->runner().willDisappear();
        cell->runner().willDisappearMultiActionItems(QStringList());
    }
}

bool KXDeviceDisplayWidget::showsAction(const QString &context) const
{
    if (context.isEmpty())
        return false;
    for (KXActionCanvasLabel *cell : viewCells()) {
        // The context is the ActionID without its dashes: an ID of "ab12-cd" is found as "ab12cd",
        // while a context that contains dashes matches nothing. The copy is needed because
        // remove() changes the text it is called on.
        if (cellHasAction(cell) && !isRemoved(cell->record())
            && QString(cell->record().getActionData().ActionID).remove(QLatin1Char('-')) == context)
            return true;
    }
    return false;
}

void KXDeviceDisplayWidget::propertyInspectorDidAppear(const QString &context)
{
    for (KXActionCanvasLabel *cell : viewCells()) {
        // The first cell with this context is the only one told, as the loop ends there.
        if (cellHasAction(cell) && cell->record().getPropertyInspectorContext() == context) {
            KXServices::get<ViewCellActions>().propertyInspectorVisible(cell, true);
            return;
        }
    }
}

void KXDeviceDisplayWidget::propertyInspectorDidDisappear(const QString &context)
{
    for (KXActionCanvasLabel *cell : viewCells()) {
        if (cellHasAction(cell) && cell->record().getPropertyInspectorContext() == context) {
            KXServices::get<ViewCellActions>().propertyInspectorVisible(cell, false);
            return;
        }
    }
}

// Not a plain getter: it can extend gridCells and set the cell's serial number. Null when the view
// has no such cell.
KXActionCanvasLabel *KXDeviceDisplayWidget::getInteractiveBackgroundLabel()
{
    KXActionCanvasLabel *cell = interactiveBackgroundLabel.data();
    if (!cell)
        return nullptr;
    // The layout rebuilds the cell list; the hidden cell goes back into it.
    if (!gridCells.contains(cell)) {
        cell->record().setSerialNumber(serialNumber);
        gridCells.append(cell);
    }
    return cell;
}

void KXDeviceDisplayWidget::performActionInteractiveBackgroundLabel()
{
    KXActionCanvasLabel *cell = interactiveBackgroundLabel.data();
    if (!cell)
        return;
    // Comes before the start because it resets pluginBackgroundApplied; with the flag still set,
    // the replica would ignore the new plugin's picture.
    cleanPluginBackGroundDisplayWidget();
    startInteractiveBackground(cell);
}

void KXDeviceDisplayWidget::startInteractiveBackground(KXActionCanvasLabel *cell)
{
    emit cell->sigWillAppearNow();
    KXServices::get<ViewCellActions>().pressCell(cell, true);
    QPointer<KXActionCanvasLabel> guarded(cell);
    // The release follows the press after 50 ms. The guarded pointer covers a cell deleted in
    // between, and the context object covers the view itself.
    QTimer::singleShot(50, this, [guarded] {
        if (guarded)
            KXServices::get<ViewCellActions>().pressCell(guarded.data(), false);
    });
    KXServices::get<BackgroundPlugins>().appendBackgroundDeviceSocket(cell->record().getThisActionUUID(), modelKey,
                                                                      serialNumber);
}

// Starts the background once its plugin is connected and otherwise asks again by timer. The timer
// calls this same method, so each round passes through all the checks anew.
void KXDeviceDisplayWidget::performActionOneInteractiveBackgroundLabel()
{
    KXActionCanvasLabel *cell = interactiveBackgroundLabel.data();
    if (!cell)
        return;
    // Created on first use and then kept, so the timeout is connected just once.
    if (!interactiveBackgroundRetryTimer) {
        interactiveBackgroundRetryTimer = new QTimer(this);
        interactiveBackgroundRetryTimer->setSingleShot(true);
        connect(interactiveBackgroundRetryTimer, &QTimer::timeout, this,
                &KXDeviceDisplayWidget::performActionOneInteractiveBackgroundLabel);
    }
    const QString uuid = cell->record().getThisActionUUID();
    if (uuid.isEmpty())
        return;
    if (KXServices::get<BackgroundPlugins>().isPluginActionConnected(uuid)) {
        interactiveBackgroundRetryTimer->stop();
        // Reset on success and on giving up, so a later call has the full number of tries again.
        interactiveBackgroundRetryCount = 0;
        startInteractiveBackground(cell);
        return;
    }
    if (interactiveBackgroundRetryCount < kRetryLimit) {
        ++interactiveBackgroundRetryCount;
        // start() on a running timer begins the wait anew, so a call from elsewhere during the
        // wait uses up one try and delays the next check.
        interactiveBackgroundRetryTimer->start(retryIntervalMs);
    } else {
        interactiveBackgroundRetryTimer->stop();
        interactiveBackgroundRetryCount = 0;
    }
}

void KXDeviceDisplayWidget::cleanPluginBackGroundDisplayWidget()
{
    if (!pluginBackgroundApplied)
        return;
    pluginBackgroundApplied = false;
    // A picture that does not come from a plugin stays; only the flag is reset then.
    if (backgroundArea && backgroundArea->isPluginImage())
        backgroundArea->setPluginImage(QImage(), false);
}

void KXDeviceDisplayWidget::deleteActionInteractiveBackgroundLabel()
{
    KXActionCanvasLabel *cell = interactiveBackgroundLabel.data();
    if (!cell)
        return;
    // The record is moved to the main profile and given its new position before the signal, so
    // that receivers which read the record find the final values.
    cell->record().setCurrentProfileName(cell->record().getCurrentMainProfileName());
    cell->record().setCurrentProfilePath(cell->record().getCurrentMainProfilePath());
    cell->record().setColumn(10);
    cell->record().setRow(10);
    emit cell->sigDeleteAction();
}

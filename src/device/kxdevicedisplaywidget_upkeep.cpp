/*
 * Keeps the cells, the keyboard picture, the background and the selection in step with choices
 * made in the view and around it. Most methods walk gridCells, whose entries may be null, and
 * change the cell's record or style before they redraw or send it. Plugin background pictures are
 * held back by the flag pluginBackgroundApplied. The event filter ties mouse presses and drops to
 * the clearing of the selection.
 */
#include "device/kxdevicedisplaywidget.h"
#include "device/viewservices.h"
#include "common/kxservices.h"

#include "cell/kxactioncanvaslabel.h"
#include "device/keyboardrules.h"
#include "device/kxactiontouchbarwidget.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/replicalayout.h"
#include "device/kxdevicebackgrounddisplaywidget.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// Cells beyond this many animate no more while a full-screen video plays.
constexpr int kMaxAnimatedCells = 10;

} // namespace

void KXDeviceDisplayWidget::onOSComboxIndexChanged(int index)
{
    osComboIndex = index;
    for (KXActionCanvasLabel *cell : getActionCanvasLabelList()) {
        if (!cell || cell->record().getActionUUID() != KeyboardRules::winMacActionUUID())
            continue;
        // The state goes in first, so that the redraw uses it and the send carries the new
        // picture.
        cell->record().setState(index);
        cell->redrawThisPixmap();
        cell->sendThisPixmap();
    }
    // The wide picture follows the new choice directly: 0 is Windows.
    if (keyboardPictureExpanded && keyboardPictureLabel && keyboardLayoutIndex >= 0 && keyboardLayoutIndex <= 2)
        keyboardPictureLabel->setPixmap(
            QPixmap(ReplicaLayout::wideKeyboardPicture(keyboardLayoutIndex, osComboIndex == 0)));
    UpDateWincMac(false);
}

void KXDeviceDisplayWidget::onComboxIdxChanged(int)
{
    if (DeviceFamilies::isYiflan8(modelKey))
        UpDateKeyBoardSkinLabel();
}

int KXDeviceDisplayWidget::getcurrMotionGraphNumber() const
{
    int count = 0;
    for (KXActionCanvasLabel *cell : gridCells)
        if (cell && cell->picture().isMotionGraph())
            ++count;
    return count;
}

// Tells whether the cell is among the first ten animated ones in list order. With twelve animated
// cells, the tenth gets true and the eleventh false. A still cell or a null pointer gets false.
bool KXDeviceDisplayWidget::getcurrLabel(KXActionCanvasLabel *cell) const
{
    int animated = 0;
    for (KXActionCanvasLabel *each : gridCells) {
        if (!each || !each->picture().isMotionGraph())
            continue;
        if (animated >= kMaxAnimatedCells)
            return false;
        if (each == cell)
            return true;
        ++animated;
    }
    return false;
}

void KXDeviceDisplayWidget::stopBackgroundVideos()
{
    StopVideoDecoderThreadAndDelete(true);
    StopVideoDecoderThreadAndDelete(false);
    StopVideoDecoderThreadAndDeleteFull();
    // Cleared last, so frames that arrive while the decoders are being stopped are dropped too.
    clearFrameQueue();
}

void KXDeviceDisplayWidget::clearTouchbarBackground()
{
    if (touchBarWidget)
        touchBarWidget->setTouchbarBackgroundImage(QImage());
}

void KXDeviceDisplayWidget::clearBackgroundAreaPicture(QWidget *cellParent)
{
    // The area loses its plugin picture only when the cell sits directly in it; any other parent
    // leaves it alone.
    if (backgroundArea && cellParent && cellParent == backgroundArea.data())
        backgroundArea->setPluginImage(QImage(), false);
}

void KXDeviceDisplayWidget::ClearActionCanvasLabelClickState()
{
    for (KXActionCanvasLabel *cell : gridCells) {
        if (!cell || !cell->isOnClickStyles())
            continue;
        cell->changeToReleaseStyles();
        KXServices::get<CellSelection>().showSelectActionTips(cell);
    }
}

void KXDeviceDisplayWidget::updateLabelShow()
{
    for (KXActionCanvasLabel *cell : gridCells)
        if (cell)
            cell->redrawThisPixmap();
}

void KXDeviceDisplayWidget::setPluginBackGroundDisplayWidget(const QImage &image)
{
    // Later images still reach the device; the replica keeps the first one until a clear.
    if (pluginBackgroundApplied)
        return;
    // Set even without a background area, so the flag says that an image has come, not that one is
    // shown. cleanPluginBackGroundDisplayWidget() resets it.
    pluginBackgroundApplied = true;
    if (backgroundArea)
        backgroundArea->setPluginImage(image.copy(), true);
}

// On the view itself a press of any mouse button clears the selection; on other watched objects it
// takes the left button or a drop. The event is only observed and goes on to its receiver. The
// cast is valid because the type is tested before it.
bool KXDeviceDisplayWidget::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    bool clear = false;
    if (watched == this)
        clear = type == QEvent::MouseButtonPress;
    else
        clear = type == QEvent::Drop
                || (type == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton);
    if (clear)
        resetActionCanvasLabelClickState();
    return QWidget::eventFilter(watched, event);
}

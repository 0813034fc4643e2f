#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "device/viewservices.h"
#include "common/kxservices.h"

#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"
#include "plugin/pluginserverservices.h"

#include <QMutexLocker>

namespace {

using ActionKinds::kCarousel;

// The views whose device is open, with that device, in list order.
QList<QPair<QPointer<KXDeviceDisplayWidget>, QPointer<KXDevice>>> openViews(const QList<KXDeviceDisplayWidget *> &views)
{
    QList<QPair<QPointer<KXDeviceDisplayWidget>, QPointer<KXDevice>>> open;
    for (KXDeviceDisplayWidget *view : views) {
        const QPointer<KXDevice> device = view->getCurrentDevice();
        if (device && device->isHidDeviceOpen())
            open.append({view, device});
    }
    return open;
}

} // namespace

QRecursiveMutex &KXActionCanvasWidget::commandMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

bool KXActionCanvasWidget::isInScreenSaverMode(const KXDeviceDisplayWidget *view) const
{
    for (const QPointer<KXDeviceDisplayWidget> &entry : screenSaverViews) {
        if (entry && entry.data() == view)
            return true;
    }
    return false;
}

void KXActionCanvasWidget::onLockScreen()
{
    for (const auto &[view, device] : openViews(deviceWidgetList)) {
        if (!view || !device || !device->isHidDeviceOpen())
            continue;
        const QString modelKey = device->getCurrentDeviceUUID();
        if (ModelGroups::isYiflan8ProFamily(modelKey)) {
            view->closeDevice();
            view->onTcpClientDisconnected();
            continue;
        }
        if (ModelGroups::isFeflev961Family(modelKey)) {
            // The screen stays on: the plugins show their own screen saver.
            for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
                if (cell->record().getActionUUID() == kCarousel)
                    KXServices::get<ViewCellActions>().setCarouselRunning(cell, false);
            }
            view->SendClear_BackGround(2, device);
            device->stopScreenOffCountdown();
            KXServices::get<PluginConnectionServices>().lockScreen(modelKey, device->serialNumber());
            continue;
        }
        device->clearPendingRecords();
        if (DeviceFamilies::isKepov373(modelKey)) {
            auto *owner = qobject_cast<KXDeviceDisplayWidget *>(device->parent());
            // Sent at once: the screen-off below is sent at once too and would overtake a
            // queued mode command.
            if (owner && owner->isBopuv401KeyMode())
                device->sendModeChangedCommand(49);
        }
        device->stopScreenOffCountdown();
        device->sendScreenOff();
    }
}

void KXActionCanvasWidget::onLockScreen_SendScreenOffPack()
{
    for (const auto &[view, device] : openViews(deviceWidgetList)) {
        Q_UNUSED(view);
        if (!device)
            continue;
        device->stopScreenOffCountdown();
        device->sendScreenOff();
    }
}

void KXActionCanvasWidget::onLockScreen_noSendScreenOffPack()
{
    for (const auto &[view, device] : openViews(deviceWidgetList)) {
        Q_UNUSED(view);
        if (device)
            device->stopScreenOffCountdown();
    }
}

void KXActionCanvasWidget::onUnlockScreen()
{
    for (const auto &[view, device] : openViews(deviceWidgetList)) {
        if (!view || !device)
            continue;
        const QString modelKey = device->getCurrentDeviceUUID();
        const QString serial = device->serialNumber();
        if (ModelGroups::isFeflev961Family(modelKey)) {
            KXServices::get<PluginConnectionServices>().unLockScreen(modelKey, serial);
            closeScreenSaverMode(modelKey, serial);
        }
        if (!view || !device)
            continue;
        device->wakeScreen();
        view->refreshDisplay();
    }
}

void KXActionCanvasWidget::enterScreenSaverMode(const QString &deviceUUID, const QString &serialNumber)
{
    QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(deviceUUID, serialNumber);
    if (!view || view->getCurrentDeviceUUID() != deviceUUID || isInScreenSaverMode(view))
        return;
    const QPointer<KXDevice> device = view->getCurrentDevice();
    if (!device || !device->isHidDeviceOpen())
        return;
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList())
        cell->picture().setSendImageState(KXCellPicture::SendImageOff);
    view->StopVideoDecoderThreadAndDeleteFull();
    {
        QMutexLocker lock(&commandMutex());
        device->clearImageQueue();
        device->clearScreen();
    }
    screenSaverViews.append(view);
}

void KXActionCanvasWidget::closeScreenSaverMode(const QString &deviceUUID, const QString &serialNumber)
{
    QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(deviceUUID, serialNumber);
    if (!view || !isInScreenSaverMode(view) || view->getCurrentDeviceUUID() != deviceUUID)
        return;
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        // Hidden cells keep holding their images back.
        if (!cell->isHidden())
            cell->picture().setSendImageState(KXCellPicture::SendImageOn);
    }
    view->setDisabledFunction(false);
    screenSaverViews.removeIf(
        [&view](const QPointer<KXDeviceDisplayWidget> &entry) { return !entry || entry == view; });
    const QPointer<KXDevice> device = view->getCurrentDevice();
    if (device && device->isHidDeviceOpen())
        view->refreshDisplay();
}

void KXActionCanvasWidget::senddisCommand(KXDevice *tmpDevice)
{
    QMutexLocker lock(&commandMutex());
    const QByteArray packet = QByteArray::fromHex("4352540000444953");
    if (!tmpDevice)
        return;
    tmpDevice->sendRecordNow(ImageStruct::command(packet), false);
}

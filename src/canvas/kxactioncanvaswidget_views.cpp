#include "canvas/kxactioncanvaswidget.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/viewlayouts.h"
#include "edition/kxcoreconfiguration.h"

#include <QMutexLocker>
#include <QVBoxLayout>

// The view registry. Views are identified by model key and serial number, compared exactly.

KXDeviceDisplayWidget *KXActionCanvasWidget::createDeviceWidget(const QString &deviceUUID, const QString &serialNumber)
{
    // An unsupported model gets no view at all (nothing is built, added or connected).
    const ViewLayouts::ViewLayout layout = ViewLayouts::viewLayout(deviceUUID);
    if (!layout.supported)
        return nullptr;
    auto *view = new KXDeviceDisplayWidget(deviceUUID, serialNumber, this);
    view->setMainWindow(mainWindow);
    // The keyboard layout and OS choice the settings dialog holds; the view has no cells yet, so
    // only the choices are taken.
    view->setKeyboardLayoutIndex(keyboardLayoutIndex);
    view->onOSComboxIndexChanged(keyboardOsIndex);
    view->initWidget(deviceUUID, layout.orientation);
    if (layout.leftRight != ViewLayouts::LeftRightSwitch::Leave)
        view->setSwitchLeftRightWidgetHidden(layout.leftRight == ViewLayouts::LeftRightSwitch::Hide);

    deviceWidgetLayout->addWidget(view);
    deviceWidgetList.append(view);
    connectDeviceWidget(view);
    emit sigDeviceViewCreated(view);
    return view;
}

void KXActionCanvasWidget::connectDeviceWidget(KXDeviceDisplayWidget *view)
{
    connect(view, &KXDeviceDisplayWidget::sigPrintLog, this, &KXActionCanvasWidget::sigPrintLog);
    connect(view, &KXDeviceDisplayWidget::sigSoftwareNotification, this,
            &KXActionCanvasWidget::onViewSoftwareNotification);
    connect(view, &KXDeviceDisplayWidget::sigWriteThreadHasStarted, this, &KXActionCanvasWidget::onUsbDeviceConnected);
    connect(view, &KXDeviceDisplayWidget::sigClosedHidDeviceConnection, this,
            &KXActionCanvasWidget::onUsbDeviceDisconnected);
    // The event carries its view: the canvas need not search for the device's view again.
    const QPointer<KXDeviceDisplayWidget> guardedView(view);
    connect(view, &KXDeviceDisplayWidget::sigHandleKeyEvents, this,
            [this, guardedView](QPointer<KXDevice> device, int location, int event) {
                handleKeyEvents(guardedView, device.data(), location, event);
            });
    connect(this, &KXActionCanvasWidget::sigShowTransferMode, view,
            [view](bool mode) { view->onShowTransferMode(mode ? 1 : 0); });
    connect(this, &KXActionCanvasWidget::sigOSComboxIndexChanged, view,
            [view](int index, bool) { view->onOSComboxIndexChanged(index); });
    connect(this, &KXActionCanvasWidget::sigComboxIdxChanged, view,
            [view](int32_t index, QString, QString) { view->onComboxIdxChanged(index); });
    connect(view, &KXDeviceDisplayWidget::sigUpdateKeycapSkinWidget, this,
            &KXActionCanvasWidget::sigUpdateKeycapSkinWidget);
    connect(view, &KXDeviceDisplayWidget::sigUpdateActionStatus, this, &KXActionCanvasWidget::updateSomeActionStatus);

    const QList<KXActionCanvasLabel *> cells = view->getActionCanvasLabelList();
    using SwitchByProfile = void (KXCellRunner::*)(const QString &, const QString &, QString);
    using SwitchByPage = void (KXCellRunner::*)(const QString &, const QString &, int, QString);
    using CanvasSwitchByProfile = void (KXActionCanvasWidget::*)(QString, QString, QString);
    using CanvasSwitchByPage = void (KXActionCanvasWidget::*)(QString, QString, int, QString);
    for (KXActionCanvasLabel *cell : cells) {
        connect(&cell->runner(), static_cast<SwitchByProfile>(&KXCellRunner::sigSwitchProfile), this,
                static_cast<CanvasSwitchByProfile>(&KXActionCanvasWidget::sigSwitchProfile));
        connect(&cell->runner(), static_cast<SwitchByPage>(&KXCellRunner::sigSwitchProfile), this,
                static_cast<CanvasSwitchByPage>(&KXActionCanvasWidget::sigSwitchProfile));
        // Cells also send these from worker threads; bound to the cell, a call still queued when
        // the cell goes is dropped (the audio ones carry the cell itself).
        connect(&cell->runner(), &KXCellRunner::sigSwitchToDefaultProfile, cell,
                [this](QString deviceUUID, QString serialNumber) {
                    emit sigSwitchToDefaultProfile(deviceUUID, serialNumber);
                });
        connect(&cell->runner(), &KXCellRunner::sigSwitchToPreviousProfile, cell,
                [this](QString deviceUUID, QString serialNumber) {
                    emit sigSwitchToPreviousProfile(deviceUUID, serialNumber);
                });
        connect(&cell->runner(), &KXCellRunner::sigSwitchToNextProfile, cell,
                [this](QString deviceUUID, QString serialNumber) {
                    emit sigSwitchToNextProfile(deviceUUID, serialNumber);
                });
        connect(&cell->runner(), &KXCellRunner::sigStartAudioPlay, cell,
                [this](KXActionCanvasLabel *label, int index) { startAudioPlay(label, index); });
        connect(&cell->runner(), &KXCellRunner::sigAdjustAudioPlayVolume, cell,
                [this](KXActionCanvasLabel *label, QString actionID, double volume) {
                    adjustAudioPlayVolume(label, actionID, volume);
                });
        connect(&cell->runner(), &KXCellRunner::sigStopAudioPlay, cell,
                [this](QString actionID) { stopAudioPlay(actionID); });
        connect(
            &cell->runner(), &KXCellRunner::sigUpdateActionProgressDisplay, cell,
            [this](KXDevice *device) { onKnobProgress(device); }, Qt::QueuedConnection);
        connect(cell, &KXActionCanvasLabel::sigControllerChanged, cell,
                [this](QString controller) { emit sigControllerChanged(controller); });
        connect(&cell->runner(), &KXCellRunner::sigUpdateKnobPressedDisplay, this,
                &KXActionCanvasWidget::onUpdateKnobPressedDisplay);
        connect(&cell->runner(), &KXCellRunner::sigUpdateDeviceBrightnessDisplay, this,
                &KXActionCanvasWidget::onUpdateTmpDeviceBrightnessDisplay);
        connect(&cell->runner(), &KXCellRunner::sigUpdateActionMicrophoneDisplay, this,
                &KXActionCanvasWidget::onUpdateActionMicrophoneDisplay);
        connect(cell, &KXActionCanvasLabel::sigAddMultiActionItem, this, &KXActionCanvasWidget::sigAddMultiActionItem);
        connect(cell, &KXActionCanvasLabel::sigPrintLog, this, &KXActionCanvasWidget::sigPrintLog);
    }

    KXActionTouchBarWidget *strip = view->getTouchBarWidget();
    emit sigConnectActionCanvasLabelSignal(cells);
    emit sigConnectTouchbarWidgetSignal(strip);
    emit sigConnectActionLightKnobSignal(view->getLightKnobLabels());
    if (!strip)
        return;

    using StripSwitchByProfile = void (KXActionTouchBarWidget::*)(QString, QString, QString);
    using StripSwitchByPage = void (KXActionTouchBarWidget::*)(QString, QString, int, QString);
    connect(strip, &KXActionTouchBarWidget::sigStartAudioPlay, this, &KXActionCanvasWidget::startAudioPlay);
    connect(strip, &KXActionTouchBarWidget::sigAdjustAudioPlayVolume, this,
            &KXActionCanvasWidget::adjustAudioPlayVolume);
    connect(strip, &KXActionTouchBarWidget::sigStopAudioPlay, this, &KXActionCanvasWidget::stopAudioPlay);
    connect(strip, &KXActionTouchBarWidget::sigControllerChanged, this, &KXActionCanvasWidget::sigControllerChanged);
    connect(strip, &KXActionTouchBarWidget::sigSwitchToDefaultProfile, this,
            &KXActionCanvasWidget::sigSwitchToDefaultProfile);
    connect(strip, &KXActionTouchBarWidget::sigSwitchToPreviousProfile, this,
            &KXActionCanvasWidget::sigSwitchToPreviousProfile);
    connect(strip, &KXActionTouchBarWidget::sigSwitchToNextProfile, this,
            &KXActionCanvasWidget::sigSwitchToNextProfile);
    connect(strip, &KXActionTouchBarWidget::sigPreviousPage, view, &KXDeviceDisplayWidget::gotoPreviousPage);
    connect(strip, &KXActionTouchBarWidget::sigNextPage, view, &KXDeviceDisplayWidget::gotoNextPage);
    connect(strip, &KXActionTouchBarWidget::sigGotoPage, view, &KXDeviceDisplayWidget::gotoPage);
    connect(
        strip, &KXActionTouchBarWidget::sigUpdateActionProgressDisplay, strip,
        [this](KXDevice *device) { onKnobProgress(device); }, Qt::QueuedConnection);
    connect(strip, static_cast<StripSwitchByProfile>(&KXActionTouchBarWidget::sigSwitchProfile), this,
            static_cast<CanvasSwitchByProfile>(&KXActionCanvasWidget::sigSwitchProfile));
    connect(strip, static_cast<StripSwitchByPage>(&KXActionTouchBarWidget::sigSwitchProfile), this,
            static_cast<CanvasSwitchByPage>(&KXActionCanvasWidget::sigSwitchProfile));
}

void KXActionCanvasWidget::onViewSoftwareNotification(QPointer<KXDevice> notifier, const QString &noticeContent)
{
    if (!currentDisplayWidget)
        return;
    if (currentDisplayWidget->getCurrentDevice().data() != notifier.data())
        return;
    emit sigDeviceDisconnectNotification(notifier.data(), noticeContent);
}

void KXActionCanvasWidget::onKnobProgress(KXDevice *device)
{
    if (device) {
        Utilities::saveDeviceBrightness(device->getCurrentDeviceUUID(), device->getBrightness(),
                                        device->serialNumber());
        emit sigUpdateSettingBrightDisply(device->getCurrentDeviceUUID(), device->serialNumber());
    }
    onUpdateActionProgressDisplay(device);
}

void KXActionCanvasWidget::applyLeftRightSwitch(KXDeviceDisplayWidget *view, const QString &deviceUUID)
{
    switch (ViewLayouts::leftRightSwitch(deviceUUID)) {
    case ViewLayouts::LeftRightSwitch::Show: view->setSwitchLeftRightWidgetHidden(false); break;
    case ViewLayouts::LeftRightSwitch::Hide: view->setSwitchLeftRightWidgetHidden(true); break;
    case ViewLayouts::LeftRightSwitch::Leave: break;
    }
}

QPointer<KXDeviceDisplayWidget> KXActionCanvasWidget::getDeviceWidget(QPointer<KXDevice> device) const
{
    if (!device)
        return nullptr;
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        if (view->getCurrentDevice() == device)
            return view;
    }
    return nullptr;
}

QPointer<KXDeviceDisplayWidget> KXActionCanvasWidget::getDeviceWidget(const QString &deviceUUID,
                                                                      const QString &serialNumber) const
{
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        if (view->getCurrentDeviceUUID() == deviceUUID && view->getCurrentDeviceSerialNumber() == serialNumber)
            return view;
    }
    return nullptr;
}

QPointer<KXDevice> KXActionCanvasWidget::getDevice(const QString &deviceUUID, const QString &serialNumber) const
{
    QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(deviceUUID, serialNumber);
    return view ? view->getCurrentDevice() : nullptr;
}

bool KXActionCanvasWidget::isDeviceConnected(const QString &deviceUUID, const QString &serialNumber) const
{
    const QPointer<KXDevice> device = getDevice(deviceUUID, serialNumber);
    return device && device->isHidDeviceOpen();
}

bool KXActionCanvasWidget::isDeviceConnected(int vid, int pid, const QString &serialNumber) const
{
    return isDeviceConnected(KXCoreConfiguration::getDeviceByVidPid(vid, pid), serialNumber);
}

QList<KXActionCanvasLabel *> KXActionCanvasWidget::getDeviceActionCanvasLabel(const QString &deviceUUID,
                                                                              const QString &serialNumber) const
{
    QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(deviceUUID, serialNumber);
    return view ? view->getActionCanvasLabelList() : QList<KXActionCanvasLabel *>();
}

QList<KXActionCanvasLabel *> KXActionCanvasWidget::getAllActionCanvasLabel() const
{
    QList<KXActionCanvasLabel *> cells;
    for (KXDeviceDisplayWidget *view : deviceWidgetList)
        cells += view->getActionCanvasLabelList();
    return cells;
}

QList<KXActionCanvasLabel *> KXActionCanvasWidget::getCurrentDisplayActionCanvasLabel() const
{
    return currentDisplayWidget ? currentDisplayWidget->getActionCanvasLabelList() : QList<KXActionCanvasLabel *>();
}

QPointer<KXDeviceDisplayWidget> KXActionCanvasWidget::getCurrentDisplayWidget() const
{
    return currentDisplayWidget;
}

QList<KXDeviceDisplayWidget *> KXActionCanvasWidget::getDeviceWidgetList() const
{
    return deviceWidgetList;
}

void KXActionCanvasWidget::updateCurrentWidgetDisplay(const QString &deviceUUID, const QString &serialNumber,
                                                      bool loadPages)
{
    QMutexLocker lock(&deviceWidgetMutex);
    bool found = false;
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        if (view->getCurrentDeviceUUID() == deviceUUID && view->getCurrentDeviceSerialNumber() == serialNumber) {
            applyLeftRightSwitch(view, deviceUUID);
            view->show();
            currentDisplayWidget = view;
            found = true;
        } else {
            view->hide();
        }
    }
    if (!found) {
        currentDisplayWidget = createDeviceWidget(deviceUUID, serialNumber);
        if (currentDisplayWidget) {
            currentDisplayWidget->show();
            if (!keyPadPackForwarded) {
                keyPadPackForwarded = true;
                connect(this, &KXActionCanvasWidget::sigAddKeyPadPack, this, [this](QString keypad, QString name) {
                    if (currentDisplayWidget)
                        currentDisplayWidget->onAddKeyPadPack(keypad, name);
                });
            }
        }
    }
    if (loadPages && currentDisplayWidget)
        currentDisplayWidget->initPageWidget();
}

void KXActionCanvasWidget::updateDisplayWidgetData(const QString &deviceUUID, const QString &serialNumber)
{
    QMutexLocker lock(&deviceWidgetMutex);
    QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(deviceUUID, serialNumber);
    if (view)
        view->initPageWidget();
}

void KXActionCanvasWidget::updateCurrentWidgetDisplay(const QString &deviceUUID, const QString &serialNumber,
                                                      const ProfileData &mainProfile)
{
    QMutexLocker lock(&deviceWidgetMutex);
    updateCurrentWidgetDisplay(deviceUUID, serialNumber, false);
    if (currentDisplayWidget)
        currentDisplayWidget->showProfile(mainProfile);
}

void KXActionCanvasWidget::updateDisplayWidgetData(const QString &deviceUUID, const QString &serialNumber,
                                                   const ProfileData &mainProfile)
{
    QMutexLocker lock(&deviceWidgetMutex);
    if (QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(deviceUUID, serialNumber))
        view->showProfile(mainProfile);
}

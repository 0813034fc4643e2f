#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxservices.h"

#include "canvas/canvaswindowservices.h"
#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "common/custommessagebox.h"
#include "plugin/pluginserverservices.h"
#include "profile/kxprofilemanager.h"
#include "kxlibrary/profileinformation.h"
#include "common/kxsettings.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTimer>

namespace {

int keyboardStartupDelayMs = 100;

} // namespace

void KXActionCanvasWidget::setKeyboardStartupDelayForTesting(int ms)
{
    keyboardStartupDelayMs = ms;
}

// ---- Connecting and disconnecting a device reported by the main window ---------------------

QString KXActionCanvasWidget::connectionModelKey(qint32 vendorId, qint32 productId, const QString &serialNumber) const
{
    QString modelKey = KXCoreConfiguration::getDeviceByVidPid(vendorId, productId);
    // The shared "greaterThanV2" value follows the device that opened last; a device whose
    // generation is known keeps its own key, so two devices of different firmware do not take
    // each other's views.
    if (ModelGroups::isTwoFirmwareModel(modelKey) && !serialNumber.isEmpty()) {
        const auto known = twoFirmwareNewer.constFind(serialNumber);
        if (known != twoFirmwareNewer.constEnd())
            modelKey = ModelGroups::twoFirmwareModelKey(known.value());
    }
    return modelKey;
}

QPointer<KXDevice> KXActionCanvasWidget::onDeviceConnected(qint32 vendorId, qint32 productId,
                                                           const QString &serialNumber, qint32 usagePage, qint32 usage,
                                                           quint8 reportId)
{
    const QString modelKey = connectionModelKey(vendorId, productId, serialNumber);

    KXDeviceDisplayWidget *view = nullptr;
    for (KXDeviceDisplayWidget *candidate : deviceWidgetList) {
        if (candidate->getCurrentDeviceUUID() != modelKey)
            continue;
        if (candidate->getCurrentDeviceSerialNumber().isEmpty()) {
            candidate->setCurrentDeviceSerialNumber(serialNumber);
            if (!serialNumber.isEmpty())
                adoptViewWithoutKeypad(candidate, modelKey, serialNumber);
        }
        if (candidate->getCurrentDeviceSerialNumber() == serialNumber) {
            view = candidate;
            break;
        }
    }

    if (!view) {
        if (KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(modelKey, serialNumber).isEmpty())
            KXServices::get<CanvasWindowServices>().importDefaultProfiles(modelKey, serialNumber);
        view = createDeviceWidget(modelKey, serialNumber);
        if (!view) {
            qInfo().noquote() << "onDeviceConnected"
                              << LanguageUtilities::instance()->inInterfaceLanguage(
                                     QStringLiteral(": 界面创建再次失败."),
                                     QStringLiteral(": the view could not be created again."));
            CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, QStringLiteral("Error"),
                                        QStringLiteral("Display widget failed to create again."));
            return nullptr;
        }
        if (Utilities::getCurrentDevice() != modelKey || Utilities::getCurrentSerialNumber() != serialNumber) {
            view->hide();
            // A keypad behind the one shown has its own profile on it all the same, on every
            // connection: the one it had chosen, or its first one.
            QString name;
            QString path;
            Utilities::getDeviceConfig(modelKey, name, path, serialNumber);
            const ProfileData chosen = KXProfileManager::instance()->selectProfile(modelKey, serialNumber, name, path);
            if (chosen.isValid())
                view->showProfile(chosen);
        }
    }

    if (ModelGroups::isFeflev961Family(modelKey))
        closeScreenSaverMode(modelKey, serialNumber);

    // A device whose connection is still open (reported again, or after an unlock) is taken
    // over; opening it a second time would be refused by the library.
    const QPointer<KXDevice> openDevice = view->getCurrentDevice();
    if (openDevice && openDevice->isHidDeviceOpen()) {
        QPointer<KXDeviceDisplayWidget> guard = view;
        takeOverOpenDevice(view, openDevice, modelKey);
        if (openDevice)
            runFirmwareCheck(openDevice);
        if (guard)
            wakeUpView(guard, modelKey);
        return openDevice;
    }

    const QPointer<KXDevice> device = view->openDevice(vendorId, productId, serialNumber, usagePage, usage, reportId);
    if (!device)
        return nullptr;
    QPointer<KXDevice> result = device;
    bool viewDestroyed = false;
    if (device->isUnsupportedDevice()) {
        if (view != currentDisplayWidget.data()) {
            deviceWidgetList.removeAll(view);
            view->deleteLater();
        }
        result = nullptr;
    } else if (ModelGroups::isTwoFirmwareModel(modelKey)) {
        const bool newer = ModelGroups::isNewerTwoFirmware(device->getFirmwareVersion());
        KXSettings::instance().setValue(QStringLiteral("greaterThanV2"), newer);
        if (!serialNumber.isEmpty())
            twoFirmwareNewer.insert(serialNumber, newer);
        if (modelKey != ModelGroups::twoFirmwareModelKey(newer)) {
            // The model key does not fit the firmware: the view goes and the device is connected
            // again under the other key.
            deviceWidgetList.removeAll(view);
            delete view;
            view = nullptr;
            viewDestroyed = true;
            result = nullptr;
            QTimer::singleShot(250, this, [this, vendorId, productId, serialNumber, usagePage, usage, reportId] {
                onDeviceConnected(vendorId, productId, serialNumber, usagePage, usage, reportId);
            });
        }
    }
    KXProfileManager::instance()->importTestProfile(modelKey);
    if (!viewDestroyed) {
        if (device)
            runFirmwareCheck(device);
        wakeUpView(view, modelKey);
    }
    return result;
}

void KXActionCanvasWidget::adoptViewWithoutKeypad(KXDeviceDisplayWidget *view, const QString &modelKey,
                                                  const QString &serialNumber)
{
    // Which keypad comes in front is the main window's choice, made once the connection is
    // reported; the profiles go with the view now, before the next keypad connects.
    const KXDeviceDisplayWidget::PagePosition shown = view->pagePosition();
    const ProfileData chosen = KXProfileManager::instance()->adoptUnownedProfiles(modelKey, serialNumber,
                                                                                  shown.mainProfileName,
                                                                                  shown.mainProfilePath);
    if (chosen.isValid() && chosen.kxProfileName != shown.mainProfileName)
        view->showProfile(chosen);
    emit sigChangeDisplayDevice(KXCoreConfiguration::getDeviceShownName(modelKey), QString(),
                                KXCoreConfiguration::getDeviceShownName(modelKey, serialNumber), serialNumber);
}

void KXActionCanvasWidget::takeOverOpenDevice(KXDeviceDisplayWidget *view, KXDevice *device, const QString &modelKey)
{
    QPointer<KXDeviceDisplayWidget> guard = view;
    QPointer<KXDevice> deviceGuard = device;
    device->wakeScreen();
    if (ModelGroups::isFeflev961Family(modelKey))
        senddisCommand(device);
    view->updateYiflan8proWebMode(ProfileInformation());
    emit sigDeviceConnected(device);
    if (!deviceGuard)
        return;
    if (ModelGroups::isTakeOverBackgroundModel(modelKey)) {
        QPointer<KXDeviceDisplayWidget> backgroundView = getDeviceWidget(deviceGuard);
        if (backgroundView) {
            KXServices::get<CanvasWindowServices>().upDateBackGroundUI(backgroundView);
            if (backgroundView)
                backgroundView->performActionInteractiveBackgroundLabel();
        }
    }
    if (ModelGroups::isMequal71Family(modelKey)) {
        if (!guard)
            return;
        guard->instructModeAfterConnected(-1);
        KXDeviceDisplayWidget *modeView = guard.data();
        QTimer::singleShot(200, modeView, [modeView] { modeView->refreshDisplay(); });
    } else if (deviceGuard) {
        refreshDisplay(deviceGuard);
    }
}

void KXActionCanvasWidget::runFirmwareCheck(KXDevice *device)
{
    if (!device || !device->isHidDeviceOpen()
        || !ModelGroups::isFirmwareCheckDevice(device->getVendorId(), device->getProductId()))
        return;
    // Recorded for this very device as well as under the shared entry, so that a second device
    // with other firmware does not change how this one is served.
    const QString version = device->getDeviceVersion();
    Utilities::recordTonfovFirmwareVersion(device->getCurrentDeviceUUID(), device->serialNumber(), version);
    if (!Utilities::isNewGenerationFirmware(version))
        device->setSupportGetDeviceVersion(false);
}

void KXActionCanvasWidget::wakeUpView(KXDeviceDisplayWidget *view, const QString &modelKey)
{
    if (!view)
        return;
    view->sendKeyBoardWakeUp();
    if (DeviceFamilies::isZatrek77Pro(modelKey))
        KXServices::get<CanvasWindowServices>().upDateBackGroundUI(view);
}

bool KXActionCanvasWidget::onDeviceDisconnected(qint32 vendorId, qint32 productId, const QString &serialNumber)
{
    const QString modelKey = connectionModelKey(vendorId, productId, serialNumber);
    QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(modelKey, serialNumber);
    if (!view)
        return false;
    view->StopVideoDecoderThreadAndDelete(true);
    view->StopVideoDecoderThreadAndDelete(false);
    view->StopVideoDecoderThreadAndDeleteFull();
    return view->closeDevice();
}

// ---- Device ready and device lost (the view's device signals) ------------------------------

void KXActionCanvasWidget::onUsbDeviceConnected(QPointer<KXDevice> tmpDevice)
{
    if (!tmpDevice)
        return;
    QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(tmpDevice);
    const QString modelKey = tmpDevice->getCurrentDeviceUUID();

    if (ModelGroups::isYiflan8ProFamily(modelKey)) {
        if (!keyboardWebDevice) {
            setKeyboardWebDevice(tmpDevice);
            KXServices::get<PluginConnectionServices>().onKeyBoardDeviceConnect(tmpDevice->getProductId(),
                                                                                tmpDevice->getVendorId());
        }
        KXDeviceDisplayWidget::usbConnected = true;
        if (view)
            view->updateYiflan8proWebMode(ProfileInformation());
        emit sigDeviceConnected(tmpDevice.data());
        // The keyboard needs a moment before its profile is selected again; the event loop keeps
        // running meanwhile.
        QTimer::singleShot(keyboardStartupDelayMs, this, [this, tmpDevice] { finishDeviceReady(tmpDevice, true); });
        return;
    }

    emit sigDeviceConnected(tmpDevice.data());
    if (ModelGroups::isReadyBackgroundModel(modelKey)) {
        view = getDeviceWidget(tmpDevice);
        if (view) {
            KXServices::get<CanvasWindowServices>().upDateBackGroundUI(view);
            QPointer<KXDeviceDisplayWidget> videoView = view;
            QTimer::singleShot(50, Qt::PreciseTimer, this, [videoView] {
                if (videoView)
                    KXServices::get<CanvasWindowServices>().upDateBackGroundVedio(videoView);
            });
            if (view)
                view->performActionOneInteractiveBackgroundLabel();
        }
    }
    if (ModelGroups::isMequal71Family(modelKey)) {
        if (view) {
            view->instructModeAfterConnected(-1);
            KXDeviceDisplayWidget *modeView = view.data();
            QTimer::singleShot(200, Qt::PreciseTimer, modeView, [modeView] { modeView->refreshDisplay(); });
        }
    } else if (tmpDevice) {
        refreshDisplay(tmpDevice);
    }
    finishDeviceReady(tmpDevice, false);
}

void KXActionCanvasWidget::finishDeviceReady(QPointer<KXDevice> device, bool keyboard)
{
    if (keyboard) {
        const int position = KXServices::get<CanvasWindowServices>().currentProfileEntryPosition();
        if (position == 0)
            KXDeviceDisplayWidget::usbConnected = false;
        if (position >= 0) {
            KXServices::get<CanvasWindowServices>().clickCurrentProfileEntry();
            if (device)
                refreshDisplay(device);
        }
    }

    QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(device);
    QList<KXActionCanvasLabel *> cells;
    if (view) {
        cells = view->getActionCanvasLabelList();
        const QString helpText = LanguageUtilities::instance()->getTranslation(QStringLiteral("noUseDevice"),
                                                                               QStringLiteral("无法使用设备？"));
        for (QPushButton *button : view->findChildren<QPushButton *>()) {
            if (button->text() == helpText)
                button->hide();
        }
    }
    for (KXActionCanvasLabel *cell : cells)
        emit cell->sigTryToStartMotionGraphMovie();

    if (!device)
        return;
    const QString modelKey = device->getCurrentDeviceUUID();
    QString serial = device->serialNumber();
    if (serial.isEmpty() && view)
        serial = view->getCurrentDeviceSerialNumber();
    KXServices::get<PluginConnectionServices>().deviceDidConnect(modelKey,
                                                                 KXCoreConfiguration::getDeviceInfoName(modelKey),
                                                                 serial);
}

void KXActionCanvasWidget::onUsbDeviceDisconnected(QPointer<KXDevice> tmpDevice)
{
    QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(tmpDevice);
    if (view) {
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            cell->picture().tryToStopMotionGraphMovie();
            // Steps of a keypad that left do not go on.
            cell->runner().stopMultiThreadControlList();
        }
    }
    // Web pages must not reach a keyboard that left: the next ready keyboard serves them.
    if (tmpDevice && keyboardWebDevice == tmpDevice) {
        setKeyboardWebDevice(nullptr);
        takeNextKeyboardWebDevice();
    }
    emit sigDeviceDisconnected(tmpDevice.data());
    if (tmpDevice)
        KXServices::get<PluginConnectionServices>().deviceDidDisconnect(tmpDevice->getCurrentDeviceUUID(),
                                                                        tmpDevice->serialNumber());
}

void KXActionCanvasWidget::takeNextKeyboardWebDevice()
{
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        const QPointer<KXDevice> device = view->getCurrentDevice();
        if (!device || !device->isHidDeviceOpen() || !ModelGroups::isYiflan8ProFamily(device->getCurrentDeviceUUID()))
            continue;
        setKeyboardWebDevice(device);
        KXServices::get<PluginConnectionServices>().onKeyBoardDeviceConnect(device->getProductId(),
                                                                            device->getVendorId());
        return;
    }
}

// ---- Redrawing and resending views, folders --------------------------------------------------

void KXActionCanvasWidget::refreshDisplay(KXDevice *tmpDevice)
{
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        if (view->getCurrentDevice().data() == tmpDevice) {
            view->refreshDisplay();
            return;
        }
    }
}

void KXActionCanvasWidget::refreshAllDisplay()
{
    for (KXDeviceDisplayWidget *view : deviceWidgetList)
        view->refreshDisplay();
}

void KXActionCanvasWidget::updatecurrentDisplayWidget()
{
    if (!currentDisplayWidget)
        return;
    currentDisplayWidget->updateLabelShow();
    currentDisplayWidget->refreshDisplay();
}

void KXActionCanvasWidget::updateAllAndDeviceDisplayWidget()
{
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        view->updateLabelShow();
        view->refreshDisplay();
    }
}

void KXActionCanvasWidget::displayParentWidget(KXDevice *tmpDevice, ActionData tmpActionData)
{
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        if (view->getCurrentDevice().data() == tmpDevice) {
            view->displayParentWidget(tmpActionData, false);
            return;
        }
    }
}

void KXActionCanvasWidget::displayChildWidget(KXDevice *tmpDevice, ActionData tmpActionData)
{
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        if (view->getCurrentDevice().data() == tmpDevice) {
            view->displayChildWidget(tmpActionData, false);
            return;
        }
    }
}

void KXActionCanvasWidget::exitAcTop()
{
    // Leaving the full-screen image is the plugin command's work; the cells keep what they show.
}

// ---- The canvas widget's own events ------------------------------------------------------------

bool KXActionCanvasWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::MouseButtonPress) {
            resetActionCanvasLabelClickState();
            setFocus(Qt::OtherFocusReason);
        }
    } else {
        const auto *mouse = dynamic_cast<QMouseEvent *>(event);
        const bool leftPress = event->type() == QEvent::MouseButtonPress && mouse && mouse->button() == Qt::LeftButton;
        const bool rightRelease = event->type() == QEvent::MouseButtonRelease && mouse
                                  && mouse->button() == Qt::RightButton;
        if (event->type() == QEvent::Drop || leftPress || rightRelease)
            resetActionCanvasLabelClickState();
    }
    return QWidget::eventFilter(watched, event);
}

void KXActionCanvasWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.end();
    QWidget::paintEvent(event);
}

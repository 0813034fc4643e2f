#include "device/kxdevicedisplaywidget.h"
#include "device/viewservices.h"
#include "common/kxservices.h"

#include "device/animationtick.h"

#include "common/kxbundle.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "common/kxradiobutton.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/devicepacket.h"
#include "device/kxactiontouchbarwidget.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_capabilities.h"
#include "edition/kxcoreconfiguration.h"
#include "common/kxsettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QThread>
#include <QTimer>

namespace {

// The view's signals carry guarded device pointers across queued connections.
const int deviceMetaTypes = [] {
    qRegisterMetaType<QPointer<KXDevice>>("QPointer<KXDevice>");
    qRegisterMetaType<KXDevice *>("KXDevice*");
    qRegisterMetaType<KXActionCanvasLabel *>("KXActionCanvasLabel*");
    registerImageStructMetaTypes();
    return 0;
}();

void setLayoutWidgetsVisible(QLayout *layout, bool visible)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (!item)
            continue;
        if (QWidget *widget = item->widget())
            widget->setVisible(visible);
        else if (QLayout *nested = item->layout())
            setLayoutWidgetsVisible(nested, visible);
    }
}

} // namespace

QRecursiveMutex &KXDeviceDisplayWidget::deviceSendMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

KXDeviceDisplayWidget::KXDeviceDisplayWidget(QString modelKey, QString serialNumber, QWidget *parent)
    : QWidget(parent)
    , modelKey(modelKey)
    , serialNumber(serialNumber)
{
    Q_UNUSED(deviceMetaTypes)
    kxCurrentDevice = new KXDevice(LanguageUtilities::instance(), this);
    if (kxCurrentDevice) {
        qInfo().noquote() << "KXDeviceDisplayWidget"
                          << LanguageUtilities::instance()->inInterfaceLanguage(
                                 QStringLiteral(": 注册 kxdevice 销毁通知"),
                                 QStringLiteral(": watching for the kxdevice to be destroyed"));
        connect(kxCurrentDevice.data(), &QObject::destroyed, qApp,
                [] { qInfo() << "kxdevice delete, have setting nullptr."; });
    }

    // The background editor is the background subsystem's; it stays null until that exists.

    kxCurrentDevice->setStartupOption(false);
    kxCurrentDevice->setSoftwareUUID(KXCoreConfiguration::getSoftwareUUID());
    kxCurrentDevice->setCurrentDeviceUUID(modelKey);
    if (isCurrentSendWakeSleep())
        kxCurrentDevice->setStartupOption(false);
    kxCurrentDevice->setSupportAdjustBrightness(Utilities::getSupportAdjustBrightnessDevices().contains(modelKey));
    kxCurrentDevice->setSupportDisplayLogoAfterUpload(Utilities::isSupportDisplayLogoAfterUpload(modelKey), 3000);
    kxCurrentDevice->setSupportGetDeviceVersion(Utilities::getSupportGetDeviceVersionDevices().contains(modelKey));
    kxCurrentDevice->setIsLampControlDevice(false);
    if (ModelGroups::isYiflan8ProFamily(modelKey))
        kxCurrentDevice->setMaxPacketSubtractLenght(2);

    // The cells' animations step on this tick; it runs while some cell animates.
    animationTickTimer = new AnimationTick(this);
    animationTickTimer->setTimerType(Qt::PreciseTimer);
    animationTickTimer->setInterval(10);

    transferActionLabel = new KXActionCanvasLabel(kxCurrentDevice.data(), this);
    transferActionLabel->picture().setSendImageState(KXCellPicture::SendImageOff);
    transferActionLabel->hide();

    if (ModelGroups::isFeflev961Family(modelKey)) {
        interactiveBackgroundLabel = new KXActionCanvasLabel(kxCurrentDevice.data(), this);
        interactiveBackgroundLabel->picture().setSendImageState(KXCellPicture::SendImageOff);
        interactiveBackgroundLabel->record().setController(QStringLiteral("Feflev961"));
        // Off the key grid: pages never place their actions on it.
        interactiveBackgroundLabel->record().setLocation(100);
        gridCells.append(interactiveBackgroundLabel.data());
        interactiveBackgroundLabel->hide();
    }

    // Frames of the screen-behind-keys models go through the frame queue and its sender
    // thread; every other model sends them at once, in the thread that emits them.
    if (ModelGroups::isFeflev961Family(modelKey))
        connect(this, &KXDeviceDisplayWidget::sigSendData2Dev_Vedio, this,
                &KXDeviceDisplayWidget::onQueueBackgroundFrame, Qt::DirectConnection);
    else
        connect(this, &KXDeviceDisplayWidget::sigSendData2Dev_Vedio, this, &KXDeviceDisplayWidget::onSendData2Dev_Vedio,
                Qt::DirectConnection);

    connectDeviceSignals();
    installEventFilter(this);
    installDefaultBackgroundIfFirstSeen();

    if (ModelGroups::isFeflev961Family(modelKey))
        backgroundThreadRun();
}

KXDeviceDisplayWidget::~KXDeviceDisplayWidget()
{
    qInfo() << "~KXDeviceDisplayWidget() ::" << modelKey << serialNumber;

    // A key-cap transfer still running points at this view and its device.
    finishKeycapTransfer();

    // The decoder threads send through this view and its device: they end before either goes.
    // The upload windows are created by the upload subsystem; until it exists they stay null.
    StopVideoDecoderThreadAndDelete(true);
    StopVideoDecoderThreadAndDelete(false);
    StopVideoDecoderThreadAndDeleteFull();

    stopBackgroundSender();
    // The KXDevice goes with the view as its child; the view does not close it here.
}

void KXDeviceDisplayWidget::stopBackgroundSender()
{
    if (!backgroundThread)
        return;
    {
        QMutexLocker lock(&frameQueueMutex);
        backgroundThreadStop = true;
        frameQueueCondition.wakeOne();
    }
    backgroundThread->wait();
    backgroundThread->deleteLater();
    backgroundThread = nullptr;
}

void KXDeviceDisplayWidget::connectDeviceSignals()
{
    KXDevice *device = kxCurrentDevice.data();
    if (!device)
        return;
    connect(device, &KXDevice::sigTurnOffTheScreen, this, &KXDeviceDisplayWidget::onTurnOffTheScreen);
    connect(device, &KXDevice::sigPrintLog, this, [this](QString text) { emit sigPrintLog(text); });
    connect(device, &KXDevice::sigSoftwareNotification, this, [this](KXDevice *notifier, const QString &text) {
        // The notifier the library names, which need not be this view's device.
        emit sigSoftwareNotification(QPointer<KXDevice>(notifier), text);
    });
    connect(device, &KXDevice::sigWriteThreadHasStarted, this,
            [this] { emit sigWriteThreadHasStarted(kxCurrentDevice); });
    connect(device, &KXDevice::sigClosedHidDeviceConnection, this,
            [this](const QString &) { emit sigClosedHidDeviceConnection(kxCurrentDevice); });
    connect(device, &KXDevice::sigClosedHidDeviceConnectionOnError, this,
            [this](const QString &, const QString &) { emit sigClosedHidDeviceConnection(kxCurrentDevice); });
    connect(device, &KXDevice::sigRefreshDisplay, this, &KXDeviceDisplayWidget::refreshDisplay);
    connect(device, &KXDevice::sigHandleKeyEvents, this,
            [this](int code, int value) { emit sigHandleKeyEvents(kxCurrentDevice, code, value); });
    device->setInputEnabled(true);
    connect(device, &KXDevice::sigReadData, this, &KXDeviceDisplayWidget::onDeviceReadData);
    connect(device, &KXDevice::sigTooMuchDataWaitingToBeSent, this,
            &KXDeviceDisplayWidget::onTooMuchDataWaitingToBeSent);
    connect(device, &KXDevice::sigErrorIOPending, this, [](QString text) { qCritical() << "ErrorIOPending " << text; });
}

void KXDeviceDisplayWidget::onTooMuchDataWaitingToBeSent()
{
    qCritical() << "TooMuchDataWaitingToBeSent";
    qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
        QStringLiteral("出现了这个问题  sigTooMuchDataWaitingToBeSent"),
        QStringLiteral("Too much data is waiting to be sent (sigTooMuchDataWaitingToBeSent)"));
    QTimer::singleShot(5, Qt::PreciseTimer, this, [this] {
        if (kxCurrentDevice)
            kxCurrentDevice->clearPendingRecords();
    });
}

void KXDeviceDisplayWidget::installDefaultBackgroundIfFirstSeen()
{
    if (!DeviceFamilies::isZatrek77Pro(modelKey))
        return;
    KXSettings::Group settings = KXSettings::instance().group(Utilities::perDeviceName(modelKey, serialNumber));
    const bool seenBefore = !settings.allKeys().isEmpty();
    if (seenBefore)
        return;
    // The default profiles keep one folder per model, named after the model key.
    const QString model = modelKey.isEmpty() ? Utilities::getCurrentDevice() : modelKey;
    const QString file = QDir::toNativeSeparators(KXBundle::resourcesPath()
                                                  + QStringLiteral("/defaultData/defaultProfiles/") + model
                                                  + QStringLiteral("/default.mp4"));
    // Not every edition ships a default video: without one the keypad keeps its own background.
    if (!QFileInfo::exists(file))
        return;
    KXServices::get<DefaultBackgroundVideos>().installDefaultVideo(modelKey, serialNumber, file);
}

QPointer<KXDevice> KXDeviceDisplayWidget::openDevice(qint32 vendorId, qint32 productId, const QString &serialNumber,
                                                     qint32 usagePage, qint32 usage, quint8 reportId)
{
    qInfo() << "KXDeviceDisplayWidget::openDevice" << vendorId << productId << serialNumber << usagePage << usage
            << reportId;
    if (!kxCurrentDevice) {
        qInfo().noquote() << "openDevice"
                          << LanguageUtilities::instance()->inInterfaceLanguage(
                                 QStringLiteral(": 极度异常情况, kxCurrentDevice 内部指针异常为空"),
                                 QStringLiteral(": unexpected state, kxCurrentDevice holds no device"));
        return QPointer<KXDevice>();
    }
    kxCurrentDevice->setProtocolFlag(!(vendorId == 0x5548 && productId == 0x6667));
    kxCurrentDevice->setScreenOffTime(int(Utilities::getScreenOffTime(modelKey, this->serialNumber)));
    kxCurrentDevice->setBrightness(
        Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(), modelKey, this->serialNumber));
    kxCurrentDevice->openHidDevice(vendorId, productId, serialNumber, usagePage, usage, reportId);

    if (kxCurrentDevice && kxCurrentDevice->isHidDeviceOpen()) {
        qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("成功打开USB设备。"),
                                                                                QStringLiteral("USB device opened."));
        kxCurrentDevice->sendNow(DevicePacket::record(
            DevicePacket::settings(Utilities::getLightControlMode() != 0, Utilities::getEnableVibration())));
        if (kxCurrentDevice && DeviceFamilies::isFeflev961(kxCurrentDevice->getCurrentDeviceUUID())) {
            const int sensitivity = Utilities::getSensitivityValue(kxCurrentDevice->getCurrentDeviceUUID(),
                                                                   kxCurrentDevice->getSerialNumber());
            kxCurrentDevice->sendNow(DevicePacket::record(DevicePacket::sensitivity(sensitivity)));
        }
    } else {
        qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("无法打开usb设备。"),
                                                                                QStringLiteral(
                                                                                    "Could not open the USB device."));
        // Once the connection work under way is over.
        QTimer::singleShot(0, this, &KXDeviceDisplayWidget::offerHelpIfRefused);
    }
    return kxCurrentDevice;
}

bool KXDeviceDisplayWidget::closeDevice()
{
    if (!kxCurrentDevice) {
        qInfo().noquote() << "closeDevice"
                          << LanguageUtilities::instance()->inInterfaceLanguage(
                                 QStringLiteral(": kxCurrentDevice 已经被释放"),
                                 QStringLiteral(": kxCurrentDevice has already been released"));
        return true;
    }
    if (kxCurrentDevice->isHidDeviceOpen()) {
        kxCurrentDevice->stopIdleTimer();
        kxCurrentDevice->turnScreenOff();
    }
    // Also a keypad that refused to open is closed: it is no longer counted as refusing.
    kxCurrentDevice->closeHidDevice();
    return !kxCurrentDevice->isHidDeviceOpen();
}

QPointer<KXDevice> KXDeviceDisplayWidget::getCurrentDevice() const
{
    return kxCurrentDevice;
}

QString KXDeviceDisplayWidget::getCurrentDeviceUUID() const
{
    return modelKey;
}

void KXDeviceDisplayWidget::setCurrentDeviceUUID(const QString &modelKey)
{
    this->modelKey = modelKey;
}

QString KXDeviceDisplayWidget::getCurrentDeviceSerialNumber() const
{
    return serialNumber;
}

void KXDeviceDisplayWidget::setCurrentDeviceSerialNumber(const QString &serialNumber)
{
    this->serialNumber = serialNumber;
    // A view made before its keypad connected learns the serial number now; its cells, built
    // with none, belong to the same keypad.
    for (KXActionCanvasLabel *cell : viewCells())
        cell->record().setSerialNumber(serialNumber);
    if (transferActionLabel)
        transferActionLabel->record().setSerialNumber(serialNumber);
}

KXActionTouchBarWidget *KXDeviceDisplayWidget::getTouchBarWidget() const
{
    return touchBarWidget.data();
}

KXActionCanvasLabel *KXDeviceDisplayWidget::getTransferActionLabel() const
{
    return transferActionLabel;
}

void KXDeviceDisplayWidget::changeMode(int code)
{
    if (code < 49 || code > 51)
        return;
    // The device switched by itself: the switch is shown, not sent back.
    modeEcho = false;
    QAbstractButton *button = nullptr;
    if (code == 49)
        button = screensaverModeButton;
    else if (code == 50)
        button = keystrokeModeButton;
    else
        button = gifModeButton;
    if (button)
        button->setChecked(true);
}

void KXDeviceDisplayWidget::showAllWidgetsForLayout(QLayout *layout)
{
    setLayoutWidgetsVisible(layout, true);
}

void KXDeviceDisplayWidget::showAllWidgetsForWidget(QWidget *widget)
{
    if (widget)
        setLayoutWidgetsVisible(widget->layout(), true);
}

void KXDeviceDisplayWidget::hideAllWidgetsForLayout(QLayout *layout)
{
    setLayoutWidgetsVisible(layout, false);
}

void KXDeviceDisplayWidget::hideAllWidgetsForWidget(QWidget *widget)
{
    if (widget)
        setLayoutWidgetsVisible(widget->layout(), false);
}

/*
 * Takes a newly opened device through a chain of steps picked by its model key, some done at once
 * and others queued. Immediate steps use the raw pointer; later ones capture a QPointer or copied
 * strings, because the device can be gone when they run. Zero timers let the current emission
 * finish, the start questions put dialogs in line, and fixed delays give hardware time. Settings
 * carry the last device version, the first-connection flag and the direction from one connection
 * to the next, while m_panelSelectionPending limits how often a new device may come to the front.
 */
#include "app/kexora.h"
#include "app/windowneighbours.h"
#include "common/kxservices.h"

#include "account/kxuserinfoanddeviceinfoupload.h"

#include "app/kexoradevicerules.h"
#include "app/startquestions.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities.h"
#include "device/kxdeviceconnectlistwidget.h"
#include "device/kxdevicelistwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "edition/kxcoreconfiguration.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "settings/kxsetting.h"
#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxdevice.h"
#include "common/kxsettings.h"
#include "common/windowplacement.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// What the window does when the canvas has opened a device: the switcher and the profile panel
// learn of it, the title and the settings follow, a few models get their start-up commands, and
// magnetic-key devices ask for a calibration.
//
// The slot runs inside the canvas's signal emission. Dialogs and pauses therefore never run
// here: they are queued behind it, holding the device weakly.

namespace {

// For this long after one device has been chosen for the front, others that connect are only
// listed.
constexpr int panelSelectionHoldMs = 5000;
constexpr int modeChangeDelayMs = 1000;
constexpr int keyboardInfoDelayMs = 100;

// The fallback is read as UTF-8 because some callers pass Chinese text; the keys are plain
// Latin-1.
QString getTranslation(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

// Sends the pairs in list order; an empty list sends nothing.
void sendDirection(KXDevice *device, const QList<QPair<quint8, quint8>> &commands)
{
    for (const auto &command : commands)
        device->sendChangeDirectionCommand(command.first, command.second);
}

} // namespace

// Runs for each device the canvas opens. The order matters at the end: the panel choice and the
// questions are queued before startKeypadReported is called.
void Kexora::onDeviceConnected(KXDevice *tmpDevice)
{
    if (!tmpDevice)
        return;
    // Goes null by itself when the device is destroyed, which the queued steps below test before
    // they use it.
    const QPointer<KXDevice> device(tmpDevice);
    const QString modelKey = tmpDevice->getCurrentDeviceUUID();
    const QString serialNumber = tmpDevice->getSerialNumber();
    const QString deviceVersion = tmpDevice->getDeviceVersion();

    if (kxDeviceConnectListWidget)
        kxDeviceConnectListWidget->appendDevice(tmpDevice);
    // Reported only with the user's consent.
    KXUserInfoAndDeviceInfoUpload::instance()->upLoadDeviceInfo(tmpDevice);
    // The offer compares the firmware itself; the check waits for nothing.
    if (m_kxSetting)
        m_kxSetting->checkForUpdaterFirmwaresInBackground(modelKey, tmpDevice->getFirmwareVersion());

    const bool magnetic = DeviceFamilies::isFeflev961(modelKey);
    if (magnetic) {
        KXSettings &settings = KXSettings::instance();
        // The version is kept per model and serial number, so two devices of one model do not
        // overwrite each other's entry.
        const QString key = QStringLiteral("firmwareVersion/%1").arg(modelKey + serialNumber);
        const QString stored = settings.value(key).toString();
        // With nothing stored, version 1.0 is saved silently, since a first meeting is no update.
        // If 1.1 is reported later, it is saved and the notice is queued. Reconnecting with 1.1
        // does nothing. Saving comes before asking, so one change of version brings one notice.
        if (stored != deviceVersion) {
            settings.setValue(key, deviceVersion);
            if (!stored.isEmpty()) {
                QTimer::singleShot(0, this, [this, device] {
                    startQuestions()->ask(
                        [this, device]() -> QWidget * { return showFirmwareCalibrationNotice(device); });
                });
            }
        }
    }

    Yiflan8ProChangeControl(tmpDevice);

    if (ModelGroups::isRefreshOnConnectModel(KXCoreConfiguration::getSoftwareUUID(), modelKey))
        emit tmpDevice->sigRefreshDisplay();

    if (ModelGroups::isVipel107ScreenModel(modelKey)) {
        KXSettings &settings = KXSettings::instance();
        // Asked separately because the default of 0 below would look the same as a stored 0.
        const bool stored = settings.contains(QStringLiteral("Direction"));
        sendDirection(tmpDevice, KexoraDeviceRules::groupADirectionCommands(
                                     stored, settings.value(QStringLiteral("Direction"), 0).toInt()));
    }

    // The profile panel knows the device by KexoraDeviceRules::displayText.
    const QString text = KexoraDeviceRules::displayText(modelKey, serialNumber);
    // Model and serial number must both match, as devices of one model share the key. A device
    // that is already the current one needs no selection, so title, settings and list are brought
    // up to date at once.
    if (modelKey == Utilities::getCurrentDevice() && serialNumber == Utilities::getCurrentSerialNumber()) {
        updateTitleDisplay(tmpDevice);
        settingsFollowDevice(modelKey, serialNumber);
        if (kxDeviceProfileManageWidget)
            kxDeviceProfileManageWidget->updateDisplayDeviceList(text, serialNumber);
    } else if (kxDeviceProfileManageWidget) {
        kxDeviceProfileManageWidget->updateDisplayDeviceList(text, serialNumber);
        // The panel shows it (and announces it as the current device), unless another device
        // took that place within the last seconds, or the device the user had in front was
        // found in the same enumeration (a start, a wake-up): that one stays in front. That
        // waits until the canvas's emission is over.
        const QString front = Utilities::getCurrentDevice() + QLatin1Char('\n') + Utilities::getCurrentSerialNumber();
        // Entries are model and serial number joined by a line break. If the front device A and
        // the new device B are both in the last enumeration, A stays; if B was plugged in alone
        // later, it may take the front.
        const bool frontFoundWithIt = m_lastEnumeration.contains(modelKey + QLatin1Char('\n') + serialNumber)
                                      && m_lastEnumeration.contains(front);
        if (!m_panelSelectionPending && !frontFoundWithIt) {
            // Set when the selection is queued, not when it is carried out, so the first of
            // several devices arriving together wins. If B is chosen at 0 s, C at 2 s is only
            // listed, and D at 6 s may be chosen again.
            m_panelSelectionPending = true;
            QTimer::singleShot(panelSelectionHoldMs, this, [this] { m_panelSelectionPending = false; });
            // Text and serial number are copied, so this needs no device, but the panel is looked
            // up again because it may be gone by then.
            QTimer::singleShot(0, this, [this, text, serialNumber] {
                if (kxDeviceProfileManageWidget)
                    kxDeviceProfileManageWidget->setCurrentDisplayDevice(text, serialNumber);
            });
        }
    }

    if (ModelGroups::isVipel107Model(modelKey) && tmpDevice->isHidDeviceOpen()) {
        Utilities::recordTonfovFirmwareVersion(modelKey, serialNumber, tmpDevice->getFirmwareVersion());
        // Firmware that is not of the new generation has its version query marked as unsupported.
        if (!Utilities::isNewGenerationFirmware(tmpDevice->getFirmwareVersion()))
            tmpDevice->setSupportGetDeviceVersion(false);
        QTimer::singleShot(modeChangeDelayMs, this, [device] {
            if (device)
                device->addModeChangedCommand(50);
        });
        if (ModelGroups::isTonfov62Controller(modelKey)) {
            KXSettings &settings = KXSettings::instance();
            const bool stored = settings.contains(QStringLiteral("Direction"));
            // Filled in by the rule function: when it comes back true, 0 is written, so that the
            // next connection finds a stored direction.
            bool storeLeft = false;
            sendDirection(tmpDevice, KexoraDeviceRules::groupCDirectionCommands(
                                         stored, settings.value(QStringLiteral("Direction"), 0).toInt(), &storeLeft));
            if (storeLeft)
                settings.setValue(QStringLiteral("Direction"), 0);
        }
    }

    if (ModelGroups::isYiflan8ProFamily(modelKey) && tmpDevice->isHidDeviceOpen()) {
        // The keyboard needs a moment after opening before it answers.
        QTimer::singleShot(keyboardInfoDelayMs, this, [this, device] {
            // The device may have been unplugged or closed during the delay.
            if (!device || !device->isHidDeviceOpen())
                return;
            // The packet goes out even without a canvas; only the unlocking and the keyboard
            // wake-up need one.
            device->sendImmediately(ImageStruct::command(KexoraDeviceRules::keyboardInfoPacket()), false);
            if (!actionCanvasWidget)
                return;
            actionCanvasWidget->onUnlockScreen();
            if (QPointer<KXDeviceDisplayWidget> view = actionCanvasWidget->getCurrentDisplayWidget())
                view->sendKeyBoardWakeUp();
        });
    }

    if (magnetic && Utilities::isFirstConnection(modelKey, serialNumber)) {
        // Stored before asking, so that the question comes once whatever the answer.
        Utilities::setFirstConnection(modelKey, serialNumber, false);
        QTimer::singleShot(0, this, [this, device] {
            // The dialog below runs to its end inside this call, so there is no open box left to
            // hand back, unlike the firmware notice, which returns its box.
            startQuestions()->ask([this, device]() -> QWidget * {
                showFirstConnectionCalibration(device);
                return nullptr;
            });
        });
    }
    // After the keypad in front was chosen and its questions put in line (all queued above),
    // the start's own request may go on.
    startKeypadReported(tmpDevice);
}

// Shows the notice without blocking and returns the open box to the start questions. The box has
// no parent and deletes itself on closing, so the caller must not delete it.
QWidget *Kexora::showFirmwareCalibrationNotice(QPointer<KXDevice> device)
{
    auto *box = new QMessageBox(QMessageBox::Information, QString(),
                                getTranslation("MagneticCalibrationTip_3",
                                               "After the firmware update, your device's keys need magnetic field "
                                               "recalibration to work properly. You can click “Calibrate” for quick "
                                               "calibration, or go to “Settings-Device” later for magnetic field "
                                               "calibration."),
                                QMessageBox::NoButton);
    box->setObjectName(QStringLiteral("KXFirmwareCalibrationNotice"));
    // Closed by any means (a button, Escape, the title bar), the box goes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *calibrate = box->addButton(getTranslation("Calibrate", "Calibrate"), QMessageBox::AcceptRole);
    // As the single button with a reject or no role, this is the one Qt uses for Escape and the
    // title bar's close.
    box->addButton(getTranslation("Cancel", "Cancel"), QMessageBox::NoRole);
    // The clicked button is compared by pointer, so translated captions do not matter. If the
    // device has gone meanwhile, the box closes and nothing is calibrated.
    connect(box, &QMessageBox::buttonClicked, this, [calibrate, device](QAbstractButton *button) {
        if (button == calibrate && device)
            KXServices::get<DeviceCalibration>().calibrate(device.data());
    });
    WindowPlacement::keepOverFrontWindow(box);
    box->show();
    return box;
}

// Asks in a modal dialog and returns only when it is closed. Calibrating takes two steps: the
// button here opens a confirmation, and only its Yes starts the work.
void Kexora::showFirstConnectionCalibration(QPointer<KXDevice> device)
{
    // CustomizeWindowHint drops the default title bar buttons, and the second flag brings back
    // just the close button.
    QDialog dialog(nullptr, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    dialog.setObjectName(QStringLiteral("KXFirstConnectionCalibration"));
    dialog.setWindowTitle(KXCoreConfiguration::getSoftwareName());
    UiPrompts::setBoxMinimumSize(&dialog, QSize(400, 240));

    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(10, 5, 10, 5);
    auto *label = new QLabel(
        getTranslation("MagneticCalibrationTip_1",
                       "货物在运输过程中，设备的按键区域磁场环境可能会发生变化，使您的设备无法正常工作，"
                       "建议您在使用之前进行一次磁场校准，以便其磁场环境处于正常状态。")
            + QStringLiteral("\n(")
            + getTranslation("MagneticCalibrationHelp_2", "如您对此操作存在疑惑，请查阅我们提供的说明书获取更多信息")
            + QStringLiteral(")"),
        &dialog);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the free width and pushes both buttons to the right.
    buttons->addStretch();
    auto *calibrate = new QPushButton(getTranslation("Calibrate", "校准"), &dialog);
    calibrate->setObjectName(QStringLiteral("calibrate"));
    auto *cancel = new QPushButton(getTranslation("Cancel", "取消"), &dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(calibrate);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // Capturing the dialog by reference works because it lives on the stack until exec returns,
    // and the connection ends with it.
    connect(calibrate, &QPushButton::clicked, &dialog, [&dialog, device] {
        // A child of the dialog, shown without a nested loop of its own; the dialog's exec serves
        // its events too.
        auto *confirm = new QMessageBox(QMessageBox::Information, QString(),
                                        getTranslation("MagneticCalibrationTip_2", "确认进入磁场校准模式？"),
                                        QMessageBox::NoButton, &dialog);
        confirm->setObjectName(QStringLiteral("KXCalibrationConfirm"));
        QPushButton *yes = confirm->addButton(getTranslation("Yes", "Yes"), QMessageBox::AcceptRole);
        confirm->addButton(getTranslation("No", "No"), QMessageBox::NoRole);
        QObject::connect(confirm, &QMessageBox::buttonClicked, &dialog,
                         [&dialog, confirm, yes, device](QAbstractButton *button) {
                             // Deleted later, not here, because the box is still emitting this
                             // signal. After No the first dialog stays open and the user can
                             // choose again.
                             confirm->deleteLater();
                             if (button != yes)
                                 return;
                             // Hides the dialog at once, but exec returns only after this handler
                             // has finished, so the calibration is started while the dialog object
                             // still exists. The dialog also closes when the device has gone, and
                             // then nothing is calibrated.
                             dialog.accept();
                             if (device)
                                 KXServices::get<DeviceCalibration>().calibrate(device.data());
                         });
        confirm->show();
    });
    WindowPlacement::keepOverFrontWindow(&dialog);
    // The result is not needed, since the click handlers have already done the work.
    dialog.exec();
}

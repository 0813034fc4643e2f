#include "app/kexora.h"
#include "app/startquestions.h"
#include "app/windowneighbours.h"
#include "common/kxservices.h"

#include "inspector/kxpropertyinspectorwidget.h"

#include "catalogue/kxsearchwidget.h"

#include "app/kexoradevicerules.h"
#include "app/kxdebugger.h"
#include "canvas/kxactioncanvaswidget.h"
#include "catalogue/kxsearchwidget.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities.h"
#include "device/kxdeviceconnectlistwidget.h"
#include "device/kxdevicelistwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_packet.h"
#include "devicemodel/utilities_profileselection.h"
#include "devicemodel/utilities_supporteddevices.h"
#include "edition/kxcoreconfiguration.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxprofileeditor.h"
#include "kxlibrary/kxdevice.h"
#include "plugin/kxpluginserver.h"
#include "profile/kxprofilemanager.h"
#include "settings/kxsetting.h"
#include "common/windowplacement.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QLocale>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPushButton>
#include <QScopeGuard>
#include <QComboBox>
#include <QSettings>
#include <QTimer>

// Device enumeration, connection and disconnection, the current device, and the keyboard
// operating-system choice. Everything runs on the main thread; the two recursive mutexes keep
// one connect or disconnect (and one enumeration or disconnect-all) at a time even when a nested
// event loop re-enters.

namespace {

void printLog(KXDebugger *debugger, const QString &line)
{
    if (debugger)
        debugger->onPrintLog(line);
}

} // namespace

void Kexora::connectToDevices()
{
    QMutexLocker locker(&m_enumerationMutex);
    // The start's own request waits for the first enumeration, with the keypads it opened.
    ++m_startSettling.enumerating;
    const auto enumerated = qScopeGuard([this] {
        if (--m_startSettling.enumerating == 0) {
            m_startSettling.enumerated = true;
            startMaySettle();
        }
    });
    // Nothing is connected while the screen is locked: the unlock enumerates again.
    if (isScreenLock())
        return;

    qInfo("Connect to devices...");
    QElapsedTimer clock;
    clock.start();
    const QList<QJsonObject> records = KXDevice::getAllConnectedDevices();
    qInfo() << "Devices number:" << records.size();
    // The keypads found together: the one the user had in front keeps its place among them.
    m_lastEnumeration.clear();
    for (const QJsonObject &record : records) {
        const KexoraDeviceRules::EnumeratedInterface found = KexoraDeviceRules::fromRecord(record);
        m_lastEnumeration.insert(KXCoreConfiguration::getDeviceByVidPid(found.vid, found.pid) + QLatin1Char('\n')
                                 + found.serialNumber);
    }
    qInfo() << "Elapsed time:" << clock.elapsed() << "ms";

    for (int index = 0; index < records.size(); ++index) {
        const KexoraDeviceRules::EnumeratedInterface interface = KexoraDeviceRules::fromRecord(records.at(index));
        qInfo().noquote() << QStringLiteral("vid 0x%1 pid 0x%2 usage %3 usage page %4 index %5")
                                 .arg(interface.vid, 0, 16)
                                 .arg(interface.pid, 0, 16)
                                 .arg(interface.usage)
                                 .arg(interface.usagePage)
                                 .arg(index);
        const KexoraDeviceRules::InterfaceKind kind = KexoraDeviceRules::classifyInterface(interface);
        if (kind == KexoraDeviceRules::InterfaceKind::Skipped)
            continue;

        const QString line = QStringLiteral("tmpVid  : %1  tmpPid: %2  tmpSerialNumber  %3   -----")
                                 .arg(interface.vid)
                                 .arg(interface.pid)
                                 .arg(interface.serialNumber);
        if (kind == KexoraDeviceRules::InterfaceKind::Standard) {
            printLog(kxDebugger, line);
            qInfo().noquote() << line;
        } else {
            qInfo().noquote() << QStringLiteral("Xustor338V1: usage page is not 140. ") + line;
        }
        if (KexoraDeviceRules::isConnectedDevice(interface.vid, interface.pid))
            connectToDevice(interface.vid, interface.pid, interface.serialNumber);
    }
}

void Kexora::connectToDevice(int vid, int pid, const QString &serialNumber)
{
    if (isScreenLock() || m_restartRequested)
        return;

    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    const KexoraDeviceRules::RegionPrompt region =
        KexoraDeviceRules::regionRule(editionId, vid, pid, Utilities::getLanguageString(editionId),
                                      QLocale::system().script() == QLocale::TraditionalHanScript);
    if (region.prompt) {
        // Asked once the connection work under way has finished (no lock held, no emission
        // running); until the user has chosen the device stays unconnected.
        for (const PendingRegionPrompt &pending : std::as_const(m_pendingRegionPrompts)) {
            if (pending.vid == vid && pending.pid == pid && pending.serialNumber == serialNumber)
                return;
        }
        m_pendingRegionPrompts.append(
            {vid, pid, serialNumber, region.message, region.buttonText, region.targetLanguageIndex});
        if (!m_regionPromptScheduled) {
            m_regionPromptScheduled = true;
            QTimer::singleShot(0, this, [this] {
                startQuestions()->ask([this]() -> QWidget * {
                    showRegionPrompts();
                    return nullptr;
                });
            });
        }
        return;
    }

    printLog(kxDebugger, QStringLiteral("vid  : %1  pid: %2  seralNumber  %3").arg(vid).arg(pid).arg(serialNumber));
    QMutexLocker locker(&m_connectionMutex);
    if (!actionCanvasWidget)
        return;
    if (Utilities::isLampControlDevice(vid, pid)) {
        actionCanvasWidget->onLampDeviceConnected(vid, pid, serialNumber);
        printLog(kxDebugger, LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("进入灯控 "),
                                                                                QStringLiteral("Light control")));
        return;
    }
    const QString modelKey = KXCoreConfiguration::getDeviceByVidPid(vid, pid);
    printLog(kxDebugger, QStringLiteral("vid  : %1  pid: %2  seralNumber  %3 , device %4 ")
                             .arg(vid)
                             .arg(pid)
                             .arg(serialNumber, modelKey));
    if (modelKey == QLatin1String("UnknownDevice"))
        return;

    const Utilities::HidUsage hid = Utilities::hidUsageOf(modelKey);
    const QPointer<KXDevice> device = actionCanvasWidget->onDeviceConnected(vid, pid, serialNumber, hid.usagePage,
                                                                            hid.usage, quint8(hid.reportId));
    startKeypadOpened(device);
    // A keypad in front that could not be opened says so at once; one that opened says it
    // once it is ready (onDeviceConnected).
    const QPointer<KXDeviceDisplayWidget> shown = actionCanvasWidget->getCurrentDisplayWidget();
    if (device && !device->isHidDeviceOpen() && shown && shown->getCurrentDevice() == device)
        updateTitleDisplay(device);
    // The plugins that follow this device's screen learn that it is in use again.
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        server->unLockScreen(modelKey, serialNumber);
}

void Kexora::showRegionPrompts()
{
    m_regionPromptScheduled = false;
    // One prompt at a time; the others wait for it.
    if (m_regionPromptShowing)
        return;
    m_regionPromptShowing = true;
    while (!m_pendingRegionPrompts.isEmpty() && !m_restartRequested) {
        const PendingRegionPrompt pending = m_pendingRegionPrompts.first();

        enum class Choice { Dismissed, Switch, Exit };
        Choice choice = Choice::Dismissed;
        if (const UiPrompts::Responder answer = UiPrompts::responder()) {
            // Whoever answers the program's prompts answers this one too: Yes switches the
            // language, No exits, anything else dismisses it.
            UiPrompts::Request request;
            request.kind = UiPrompts::Kind::Information;
            request.text = pending.message;
            request.buttons = QMessageBox::Yes | QMessageBox::No;
            const QMessageBox::StandardButton button = answer(request).button;
            choice = button == QMessageBox::Yes  ? Choice::Switch
                     : button == QMessageBox::No ? Choice::Exit
                                                 : Choice::Dismissed;
        } else {
            QMessageBox box(QMessageBox::Information, QString(), pending.message, QMessageBox::NoButton);
            box.setObjectName(QStringLiteral("KXRegionPrompt"));
            QPushButton *switchButton = box.addButton(pending.buttonText, QMessageBox::AcceptRole);
            QPushButton *exitButton = box.addButton(tr("Exit"), QMessageBox::NoRole);
            QPushButton *cancelButton = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
            cancelButton->hide();
            box.setEscapeButton(cancelButton);
            WindowPlacement::keepOverFrontWindow(&box);
            box.exec();
            choice = box.clickedButton() == switchButton ? Choice::Switch
                     : box.clickedButton() == exitButton ? Choice::Exit
                                                         : Choice::Dismissed;
        }
        m_pendingRegionPrompts.removeFirst();

        if (choice == Choice::Switch) {
            Utilities::saveLanguage(pending.targetLanguageIndex < 0 ? 0 : pending.targetLanguageIndex);
            m_restartRequested = true;
            quitApp();
        } else if (choice == Choice::Exit) {
            // Nothing more is asked of a program that is leaving.
            m_pendingRegionPrompts.clear();
            quitApp();
        }
        // Dismissed: the device stays unconnected until the next enumeration or hot-plug asks.
    }
    // Whatever waited behind a quit is not asked any more.
    if (m_restartRequested)
        m_pendingRegionPrompts.clear();
    m_regionPromptShowing = false;
}

void Kexora::onUsbDeviceChanged(QString device, QString currentDeviceSerialNumber)
{
    countChange(QStringLiteral("onUsbDeviceChanged"));
    // Choosing the keypad may make its default scenes, in a loop of their own.
    ++m_startSettling.settingUp;
    const auto choosing = qScopeGuard([this] {
        --m_startSettling.settingUp;
        startMaySettle();
    });
    // A cell copied from the last device is not pasted on this one.
    KXServices::get<CellClipboard>().clear();
    if (kxDeviceConnectListWidget)
        kxDeviceConnectListWidget->updateCurrentDeviceStyle(device);

    if (m_propertyInspector)
        m_propertyInspector->show();
    QString modelKey = KXCoreConfiguration::getDeviceByShownName(device);
    if (modelKey.isEmpty())
        modelKey = KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::getSupportedDefaultDevice());
    const QString &serialNumber = currentDeviceSerialNumber;
    Utilities::saveCurrentDevice(modelKey);
    Utilities::saveCurrentSerialNumber(serialNumber);
    storeFollowsDevice(modelKey);

    KXProfileManager *profiles = KXProfileManager::instance();
    QString name;
    QString path;
    Utilities::getDeviceConfig(modelKey, name, path, serialNumber);
    // A device without a choice and without profiles gets the model's default ones first.
    if ((name.isEmpty() || path.isEmpty())
        && profiles->getDeviceSerialNumberProfileNameList(modelKey, serialNumber).isEmpty())
        KXServices::get<DefaultProfileProvisioning>().installModelProfiles(modelKey, serialNumber, true);
    const ProfileData chosen = profiles->selectProfile(modelKey, serialNumber, name, path);
    if (actionCanvasWidget) {
        if (chosen.isValid())
            actionCanvasWidget->updateCurrentWidgetDisplay(modelKey, serialNumber, chosen);
        else
            actionCanvasWidget->updateCurrentWidgetDisplay(modelKey, serialNumber, true);
        actionCanvasWidget->isPluginHaveBeenDeleted(modelKey, QString(), QString());
    }
    if (m_propertyInspector)
        m_propertyInspector->showSelectActionTipsWidget();

    if (ModelGroups::isMequal71Family(modelKey) && actionCanvasWidget) {
        if (QPointer<KXDeviceDisplayWidget> view = actionCanvasWidget->getCurrentDisplayWidget())
            view->changeDisplayMode(view->getDisplayMode(), 255);
    }

    if (kxSearchWidget)
        kxSearchWidget->onCurrentDeviceChanged(modelKey);
    showActionCanvasWidget();
    if (actionCanvasWidget)
        actionCanvasWidget->stopAudioPlay(QString());
    if (kxDeviceProfileManageWidget)
        kxDeviceProfileManageWidget->initProfileWidgetDisplay(modelKey);
    if (kxProfileEditor)
        kxProfileEditor->initProfileListWidget();

    KXDevice *current = nullptr;
    if (actionCanvasWidget) {
        if (QPointer<KXDeviceDisplayWidget> view = actionCanvasWidget->getCurrentDisplayWidget())
            current = view->getCurrentDevice().data();
    }
    updateTitleDisplay(current);
    settingsFollowDevice(modelKey, serialNumber);
    // The catalogue shows the remembered action states of the device now in front.
    UpDateActionState(kxActionTreeWidget, kxSearchWidget);
    updateDeviceStyle(modelKey);
}

void Kexora::importDefaultProfiles(const QString &modelKey, const QString &serialNumber)
{
    // A device that connects without profiles gets the model's default ones, even when they
    // were installed before.
    ++m_startSettling.settingUp;
    KXServices::get<DefaultProfileProvisioning>().installModelProfiles(modelKey, serialNumber, true);
    --m_startSettling.settingUp;
    startMaySettle();
}

void Kexora::Yiflan8ProChangeControl(KXDevice *device)
{
    if (!device || !ModelGroups::isYiflan8ProFamily(device->getCurrentDeviceUUID()))
        return;
    // The settings dialog's operating-system choice goes to "Mac" (1): stored, and the device
    // views told through the dialog.
    if (!m_kxSetting)
        return;
    QComboBox *os = m_kxSetting->osComboBox();
    {
        const QSignalBlocker blocker(os);
        os->setCurrentIndex(1);
    }
    m_kxSetting->onYiflan8ProOsComboChanged(1);
}

QList<QPointer<KXDevice>> &Kexora::getDeviceconnectlist()
{
    if (kxDeviceConnectListWidget)
        return kxDeviceConnectListWidget->getDeviceconnectlist();
    static QList<QPointer<KXDevice>> none;
    return none;
}

// ---- disconnection ------------------------------------------------------------------------

void Kexora::disconnectAllDevices(bool lockScreen, int lockVariant)
{
    QMutexLocker locker(&m_enumerationMutex);
    if (!actionCanvasWidget)
        return;
    if (!lockScreen || isComputerSleep()) {
        actionCanvasWidget->closeAllDeviceConnected();
    } else if (lockVariant == 1) {
        actionCanvasWidget->onLockScreen_SendScreenOffPack();
    } else if (lockVariant == 2) {
        actionCanvasWidget->onLockScreen_noSendScreenOffPack();
    } else {
        actionCanvasWidget->onLockScreen();
    }
    if (QPointer<KXDeviceDisplayWidget> view = actionCanvasWidget->getCurrentDisplayWidget()) {
        if (KXDevice *device = view->getCurrentDevice().data())
            updateTitleDisplay(device);
    }
}

// With lockScreen (and the computer awake) the screens go off and the connections stay, in one
// of three ways; otherwise every connection closes.
void Kexora::disconnectFromDevices(bool lockScreen)
{
    disconnectAllDevices(lockScreen, 0);
}

void Kexora::disconnectFromDevices_SendScreenOffPack(bool lockScreen)
{
    disconnectAllDevices(lockScreen, 1);
}

void Kexora::disconnectFromDevices_noSendScreenOffPack(bool lockScreen)
{
    disconnectAllDevices(lockScreen, 2);
}

void Kexora::disconnectFromDevice(int vid, int pid, const QString &serialNumber)
{
    QMutexLocker locker(&m_connectionMutex);
    if (!actionCanvasWidget)
        return;
    if (Utilities::isLampControlDevice(vid, pid)) {
        actionCanvasWidget->onLampDeviceDisconnected(vid, pid, serialNumber);
        return;
    }
    actionCanvasWidget->onDeviceDisconnected(vid, pid, serialNumber);
    // Only the current device's title changes. The view knows the serial number also of a
    // keypad that never opened.
    if (QPointer<KXDeviceDisplayWidget> view = actionCanvasWidget->getCurrentDisplayWidget()) {
        KXDevice *device = view->getCurrentDevice().data();
        if (device && device->getCurrentDeviceUUID() == KXCoreConfiguration::getDeviceByVidPid(vid, pid)
            && view->getCurrentDeviceSerialNumber() == serialNumber)
            updateTitleDisplay(device);
    }
}

void Kexora::handlingDeviceUnplugEvent(int vid, int pid, const QString &serialNumber, bool isAddived)
{
    printLog(kxDebugger,
             LanguageUtilities::instance()
                 ->inInterfaceLanguage(QStringLiteral("插拔过程   vid  : %1  pid: %2  seralNumber  %3"),
                                       QStringLiteral("Plugged in or out   vid  : %1  pid: %2  seralNumber  %3"))
                 .arg(vid)
                 .arg(pid)
                 .arg(serialNumber));
    if (isComputerSleep() || isScreenLock())
        return;
    if (KXCoreConfiguration::getDeviceByVidPid(vid, pid) == QLatin1String("UnknownDevice")
        && !Utilities::isLampControlDevice(vid, pid))
        return;
    if (!isAddived) {
        disconnectFromDevice(vid, pid, serialNumber);
        return;
    }
    // A keypad plugged in by the user comes to the front, whatever was found together before.
    m_lastEnumeration.clear();
    // This device reports a composite serial number when plugged in; it opens without one.
    if (vid == 0x5548 && pid == 0x6667 && serialNumber.contains(QLatin1Char('&')))
        connectToDevice(vid, pid, QString());
    else
        connectToDevice(vid, pid, serialNumber);
}

void Kexora::onDeviceDisconnected(KXDevice *tmpDevice)
{
    if (!tmpDevice)
        return;
    if (kxDeviceConnectListWidget)
        kxDeviceConnectListWidget->removeDevice(tmpDevice);
    startMaySettle();
    if (tmpDevice->getCurrentDeviceUUID() == Utilities::getCurrentDevice()
        && tmpDevice->getSerialNumber() == Utilities::getCurrentSerialNumber()) {
        updateTitleDisplay(tmpDevice);
        settingsFollowDevice(tmpDevice->getCurrentDeviceUUID(), tmpDevice->getSerialNumber());
    }
}

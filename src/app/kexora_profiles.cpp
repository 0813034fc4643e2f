#include "app/kexora.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "inspector/kxpropertyinspectorwidget.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_profileselection.h"
#include "devicemodel/utilities_supporteddevices.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"
#include "plugin/kxpluginserver.h"
#include "profile/kxprofilemanager.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxprofileeditor.h"
#include "profileui/kxprofileconfigurator.h"
#include "common/utilities_apps.h"

#include <QHBoxLayout>
#include "common/uiprompts.h"
#include "common/languageutilities.h"
#include "common/kxradiobutton.h"
#include "edition/devicedatasheet.h"
#include "settings/kxsetting.h"

#include <QDir>
#include <QVBoxLayout>

#include <QPair>
#include <QTimer>

// A profile choice made anywhere is carried out here for every part that shows it: the old
// actions disappear, background work stops, the store switches and the device view reloads.

namespace {

const QString testMarker = QStringLiteral("KexoraProfileTest");

} // namespace

void Kexora::updateDisplay(QString modelKey, QString serialNumber, const QString &profileMarker,
                           const ProfileData &mainProfile)
{
    // The view shows the marker's profiles through the store; the canvas needs only the device.
    Q_UNUSED(profileMarker);
    if (!Utilities::isSoftwareSupportDevice(modelKey)) {
        modelKey = KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::getSupportedDefaultDevice());
        Utilities::saveCurrentDevice(modelKey);
        Utilities::saveCurrentSerialNumber(serialNumber);
    }
    if (!actionCanvasWidget)
        return;
    if (mainProfile.isValid())
        actionCanvasWidget->updateCurrentWidgetDisplay(modelKey, serialNumber, mainProfile);
    else
        actionCanvasWidget->updateCurrentWidgetDisplay(modelKey, serialNumber, true);
    actionCanvasWidget->isPluginHaveBeenDeleted(modelKey, QString(), QString());
    if (m_propertyInspector)
        m_propertyInspector->showSelectActionTipsWidget();
}

void Kexora::onProfileChanged(ProfileInformation profileInformation, bool willDisappear)
{
    profileChanged(profileInformation, 0, false, willDisappear);
}

void Kexora::onProfileChanged(ProfileInformation profileInformation, int page, bool willDisappear)
{
    profileChanged(profileInformation, page, true, willDisappear);
}

void Kexora::profileChanged(ProfileInformation profileInformation, int page, bool pageForm, bool willDisappear)
{
    countChange(QStringLiteral("onProfileChanged"));
    // Running multi-actions of every view are asked to stop: their steps belong to the profile
    // that goes.
    if (actionCanvasWidget) {
        for (KXDeviceDisplayWidget *view : actionCanvasWidget->getDeviceWidgetList()) {
            for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList())
                cell->runner().stopMultiThreadControlList();
        }
    }

    const QString name = profileInformation.kxProfileName;
    const QString path = profileInformation.kxProfilePath;
    const QString modelKey = profileInformation.deviceUUID;
    // A list filled before its keypad connected names no keypad; the profile has had its owner
    // since, and the switch goes to that keypad.
    QString serialNumber = profileInformation.deviceSerialNumber;
    if (serialNumber.isEmpty() && !name.isEmpty() && !path.isEmpty())
        serialNumber = KXProfileManager::instance()->getProfileData(name, path).deviceSerialNumber;
    const QString marker = pageForm ? QString() : profileInformation.sceneCategory;
    const bool isTest = !pageForm && marker == testMarker;

    if (actionCanvasWidget) {
        if (QPointer<KXDeviceDisplayWidget> view = actionCanvasWidget->getCurrentDisplayWidget()) {
            bool shown = false;
            KXDevice *device = view->getCurrentDevice().data();
            if (device && device->getCurrentDeviceUUID() == modelKey
                && (pageForm || device->getSerialNumber() == serialNumber || isTest)) {
                if (!ModelGroups::isNoClearModel(modelKey))
                    device->clearScreen();
                shown = true;
            } else {
                shown = modelKey == Utilities::getCurrentDevice()
                        && (pageForm || serialNumber == Utilities::getCurrentSerialNumber() || isTest);
            }
            if (willDisappear && shown)
                view->willDisappear();
            KXPluginServer *server = KXPluginServer::existingInstance();
            if (ModelGroups::isFeflev961Family(modelKey) && server) {
                server->stopBackGround(modelKey, serialNumber, QStringLiteral("sceneChange"));
                server->stopBackGroundScreenSaver(modelKey, serialNumber, QStringLiteral("sceneChange"));
            }
        }
    }

    // The store saves the choice, falls back when none is named, and hands back what the views
    // show.
    const ProfileData chosen = KXProfileManager::instance()->selectProfile(modelKey, serialNumber, name, path, marker,
                                                                           pageForm ? page : 0);

    // The cell the inspector edits gets its source controller back, and an action trigger its
    // item selection cleared.
    if (KXActionCanvasLabel *edited = m_propertyInspector ? m_propertyInspector->editedCell() : nullptr) {
        if (!edited->record().getSrcController().isEmpty())
            edited->record().setController(edited->record().getSrcController());
        if (edited->record().getThisActionUUID() == ActionKinds::kTrigger)
            edited->record().setMultiActionItemIndex(-1);
    }

    QPointer<KXDeviceDisplayWidget> deviceView = actionCanvasWidget
                                                     ? actionCanvasWidget->getDeviceWidget(modelKey, serialNumber)
                                                     : nullptr;
    if (!pageForm && deviceView)
        deviceView->updateYiflan8proWebMode(profileInformation);
    if (ModelGroups::isBackgroundVideoModel(modelKey) && deviceView) {
        deviceView->StopVideoDecoderThreadAndDeleteFull();
        resendStoredBackgrounds(deviceView, pageForm);
    }

    const bool shownDevice = modelKey == Utilities::getCurrentDevice()
                             && (serialNumber == Utilities::getCurrentSerialNumber() || isTest);
    if (shownDevice) {
        updateDisplay(modelKey, pageForm ? serialNumber : Utilities::getCurrentSerialNumber(), marker, chosen);
        showActionCanvasWidget();
    } else if (actionCanvasWidget) {
        if (chosen.isValid())
            actionCanvasWidget->updateDisplayWidgetData(modelKey, serialNumber, chosen);
        else
            actionCanvasWidget->updateDisplayWidgetData(modelKey, serialNumber);
        actionCanvasWidget->isPluginHaveBeenDeleted(modelKey, QString(), QString());
    }

    if (DeviceFamilies::isFeflev961(modelKey) && actionCanvasWidget) {
        if (QPointer<KXDeviceDisplayWidget> view = actionCanvasWidget->getCurrentDisplayWidget())
            view->performActionInteractiveBackgroundLabel();
    }
}

void Kexora::onCreateProfile()
{
    KXProfileManager *profiles = KXProfileManager::instance();
    const ProfileData created = profiles->createProfile(Utilities::getCurrentDevice(),
                                                        Utilities::getCurrentSerialNumber());
    // A scene that could not be made gets no row (one whose files wait to be written does).
    if (!created.isValid()) {
        qWarning() << "No new scene could be made for" << Utilities::getCurrentDevice();
        return;
    }
    profiles->addYiflan8ProDefaultActionsToProfile(created.kxProfileName, created.kxProfilePath);
    ProfileInformation information(created.kxProfileName, created.kxProfilePath, created.deviceUUID, created.name);
    information.deviceSerialNumber = created.deviceSerialNumber;
    onProfileChanged(information, true);
    if (kxDeviceProfileManageWidget)
        kxDeviceProfileManageWidget->onAddProfile(information);
    // The new scene becomes the editor's current row, ready to be named and bound.
    if (m_kxSetting)
        m_kxSetting->updateProfileEditWidgetDisplay(information, false);
    UpDateActionState(kxActionTreeWidget, kxSearchWidget);
}

void Kexora::onSelectProfile(ProfileInformation profileInformation)
{
    onProfileChanged(profileInformation, true);
    UpDateActionState(kxActionTreeWidget, kxSearchWidget);
}

void Kexora::onSelectProfileAndUpdatePage(ProfileInformation profileInformation, int page)
{
    onProfileChanged(profileInformation, page, true);
}

void Kexora::onImportProfile(QString deviceUUID, ProfileInformation profileInformation)
{
    // A profile of another model is listed by its own model's panel fill.
    if (kxDeviceProfileManageWidget && deviceUUID == Utilities::getCurrentDevice())
        kxDeviceProfileManageWidget->onAddProfile(profileInformation);
    onProfileChanged(profileInformation, true);
    if (kxProfileEditor)
        kxProfileEditor->initProfileListWidget();
    if (!actionCanvasWidget || !ModelGroups::isYiflan8ProFamily(Utilities::getCurrentDevice()))
        return;
    if (QPointer<KXDeviceDisplayWidget> view = actionCanvasWidget->getCurrentDisplayWidget()) {
        view->UpDateKeyBoardSkinLabel();
        view->UpDateKeyBoardAddPageLabelControl();
        view->UpDateLabelShowTipToolTitle();
        view->UpDateSettingSkinCap();
    }
}

void Kexora::onRenameProfile(ProfileInformation newProfileInformation)
{
    if (kxDeviceProfileManageWidget)
        kxDeviceProfileManageWidget->onRenameProfile(newProfileInformation);
    KXProfileManager::instance()->renameManifestProfileName(newProfileInformation);
}

void Kexora::onRemoveProfile(ProfileInformation profileInformation)
{
    // The panel moves its selection (and the shown device with it) first; a device must never be
    // left on a profile that is gone.
    if (kxDeviceProfileManageWidget)
        kxDeviceProfileManageWidget->onDeleteProfile(profileInformation);
    switchDeviceAfterProfileRemoval(profileInformation);
    KXProfileManager *profiles = KXProfileManager::instance();
    profiles->removeManifestProfileName(profileInformation);
    profiles->deleteProfile(profileInformation.kxProfileName);
}

void Kexora::switchDeviceAfterProfileRemoval(const ProfileInformation &removed)
{
    if (removed.kxProfileName.isEmpty())
        return;
    // The devices that may have it selected: every device view, the current device and the
    // profile's own device.
    QList<QPair<QString, QString>> devices;
    auto addDevice = [&devices](const QString &model, const QString &serial) {
        if (!model.isEmpty() && !devices.contains({model, serial}))
            devices.append({model, serial});
    };
    if (actionCanvasWidget) {
        for (KXDeviceDisplayWidget *view : actionCanvasWidget->getDeviceWidgetList())
            addDevice(view->getCurrentDeviceUUID(), view->getCurrentDeviceSerialNumber());
    }
    addDevice(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
    addDevice(removed.deviceUUID, removed.deviceSerialNumber);

    KXProfileManager *profiles = KXProfileManager::instance();
    for (const auto &device : std::as_const(devices)) {
        QString name;
        QString path;
        Utilities::getDeviceConfig(device.first, name, path, device.second);
        if (name != removed.kxProfileName)
            continue;

        // The store's fallback for the device, never the profile that goes.
        ProfileInformation replacement = profiles->fallbackProfile(device.first, device.second, removed.kxProfileName);
        if (replacement.kxProfileName.isEmpty())
            continue;
        replacement.deviceUUID = device.first;
        replacement.deviceSerialNumber = device.second;
        onProfileChanged(replacement, true);
    }
}

void Kexora::onProfileAppIdentifierChanged(ProfileInformation newProfileInformation)
{
    if (kxDeviceProfileManageWidget)
        kxDeviceProfileManageWidget->onProfileAppIdentifierChanged(newProfileInformation);
    KXProfileManager::instance()->saveProfileAppIdentifier(newProfileInformation);
}

void Kexora::onRemoveProfileRequested(ProfileInformation profileInformation)
{
    if (profileInformation.kxProfileName.isEmpty())
        return;
    if (kxProfileEditor)
        kxProfileEditor->removeProfileAsked(profileInformation);
}

KXProfileEditor *Kexora::profileEditor()
{
    return kxProfileEditor;
}

KXProfileConfigurator *Kexora::profileConfigurator()
{
    return kxProfileConfigurator;
}

int Kexora::currentProfileEntryPosition()
{
    if (!kxDeviceProfileManageWidget || !kxDeviceProfileManageWidget->getCurrentClickedButton())
        return -1;
    return kxDeviceProfileManageWidget->profileLayout()->indexOf(
        kxDeviceProfileManageWidget->getCurrentClickedButton());
}

void Kexora::clickCurrentProfileEntry()
{
    if (kxDeviceProfileManageWidget && kxDeviceProfileManageWidget->getCurrentClickedButton())
        kxDeviceProfileManageWidget->getCurrentClickedButton()->click();
}

void Kexora::trySwitchingToDefaultScene(const QString &modelKey)
{
    if (!kxDeviceProfileManageWidget)
        return;
    const QList<ProfileInformation> entries = KXProfileManager::instance()->getManifestProfileNameList().value(
        modelKey);
    for (const ProfileInformation &entry : entries) {
        if (entry.appIdentifierList.value(0) == QLatin1String("*")) {
            if (Utilities::getCurrentDevice() == QLatin1String("Kexora[Jubun170]"))
                kxDeviceProfileManageWidget->onSwitchToDefaultTheme();
            else
                kxDeviceProfileManageWidget->onSwitchToDefaultProfile(modelKey, entry.deviceSerialNumber);
        }
        QString name;
        QString path;
        Utilities::getDeviceConfig(modelKey, name, path, entry.deviceSerialNumber);
        if (entry.name == QLatin1String("Keyboard") && int(DeviceDatasheet::getOriginType(entry.deviceUUID)) == 9
            && QDir::toNativeSeparators(entry.kxProfilePath) != QDir::toNativeSeparators(path))
            kxDeviceProfileManageWidget->onSwitchToDefaultProfile(modelKey, entry.deviceSerialNumber);
    }
}

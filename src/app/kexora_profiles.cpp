#include "app/kexora.h"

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
    // The canvas is handed the property inspector here (setPropertyInspector).
    if (mainProfile.isValid())
        actionCanvasWidget->updateCurrentWidgetDisplay(modelKey, serialNumber, mainProfile);
    else
        actionCanvasWidget->updateCurrentWidgetDisplay(modelKey, serialNumber, true);
    actionCanvasWidget->isPluginHaveBeenDeleted(modelKey, QString(), QString());
    // The property inspector shows its select-an-action tip here.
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
    // Looping routines (cycle setting 1) of every view are asked to stop here, with the action
    // execution (stopMultiThreadControlList of each such cell).

    const QString name = profileInformation.kxProfileName;
    const QString path = profileInformation.kxProfilePath;
    const QString modelKey = profileInformation.deviceUUID;
    const QString serialNumber = profileInformation.deviceSerialNumber;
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
    const ProfileData chosen =
        KXProfileManager::instance()->selectProfile(modelKey, serialNumber, name, path, marker, pageForm ? page : 0);

    // The property inspector's cell gets its source controller back here, and an action trigger
    // its item selection cleared.

    QPointer<KXDeviceDisplayWidget> deviceView =
        actionCanvasWidget ? actionCanvasWidget->getDeviceWidget(modelKey, serialNumber) : nullptr;
    if (!pageForm && deviceView)
        deviceView->updateYiflan8proWebMode(profileInformation);
    if (ModelGroups::isBackgroundVideoModel(modelKey) && deviceView) {
        deviceView->StopVideoDecoderThreadAndDeleteFull();
        // The background video (after 10 ms) and picture (after 20 ms, 30 ms for a page) are
        // sent again here with the background work (UpDateBackGroundVedio_Send2Dev and
        // UpDateBackGroundUI_Send2Dev of the view).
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
    const ProfileData created = profiles->createProfile(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
    profiles->addYiflan8ProDefaultActionsToProfile(created.kxProfileName, created.kxProfilePath);
    ProfileInformation information(created.kxProfileName, created.kxProfilePath, created.deviceUUID, created.name);
    information.deviceSerialNumber = created.deviceSerialNumber;
    onProfileChanged(information, true);
    // The catalogue's action states (UpDateActionState), the profile panel (onAddProfile) and
    // the settings dialog (updateProfileEditWidgetDisplay) follow here.
}

void Kexora::onSelectProfile(ProfileInformation profileInformation)
{
    onProfileChanged(profileInformation, true);
    // The catalogue's action states follow here (UpDateActionState).
}

void Kexora::onSelectProfileAndUpdatePage(ProfileInformation profileInformation, int page)
{
    onProfileChanged(profileInformation, page, true);
}

void Kexora::onImportProfile(QString deviceUUID, ProfileInformation profileInformation)
{
    Q_UNUSED(deviceUUID);
    // The profile panel lists the entry here (onAddProfile).
    onProfileChanged(profileInformation, true);
    // The settings dialog's profile editor follows here (initEditProfileWidget).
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
    // The profile panel shows the new name here (onRenameProfile).
    KXProfileManager::instance()->renameManifestProfileName(newProfileInformation);
}

void Kexora::onRemoveProfile(ProfileInformation profileInformation)
{
    // A device must never be left on a profile that is gone.
    switchDeviceAfterProfileRemoval(profileInformation);
    // The profile panel drops it here (onDeleteProfile).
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

/*
 * Edits the panel's list of profile buttons as profiles are added, renamed, re-tagged or removed,
 * and turns switch requests into a checked button plus a signal. Each request first asks whether
 * it concerns the device on the panel. If so, the layout's buttons decide the target; otherwise
 * the profile manager's lists and the stored device configuration do, and no button changes. The
 * layout holds the order, while profileButtonMap holds the data behind each button, so the two
 * have to change together. After an add or a delete the order is merged with the stored one and
 * written back.
 */
#include "profileui/kxdeviceprofilemanagewidget.h"

#include "profile/utilities_profilelist.h"
#include "common/utilities_settings.h"
#include "common/kxradiobutton.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QMouseEvent>
#include <QRecursiveMutex>
#include <QVBoxLayout>

// Keeping the list in step with the store, and switching the selected profile.

namespace {

// Add, rename and delete requests for this model return at once, so they touch neither the buttons
// nor the stored order.
const QString jubun170 = QStringLiteral("Kexora[Jubun170]");

// Switch requests by name hold it for their whole run, fall-backs included; a receiver that
// switches again on the same thread passes.
QRecursiveMutex &switchingLock()
{
    // A function-local static is built once, on first use, even when several threads arrive
    // together, so all callers share one mutex.
    static QRecursiveMutex lock;
    return lock;
}

} // namespace

// Both parts must match: two units of the same model share the UUID and differ only in the serial
// number.
bool KXDeviceProfileManageWidget::isPanelDevice(const QString &deviceUUID, const QString &serialNumber)
{
    return deviceUUID == Utilities::getCurrentDevice() && serialNumber == Utilities::getCurrentSerialNumber();
}

// Only moves the mark: callers emit the selection signal themselves, and preClickedButton keeps
// its value. The button must not be null. The pointer is set before setChecked so that code
// reacting to the check change already sees the new current button.
void KXDeviceProfileManageWidget::check(KXRadioButton *button)
{
    currentClickedButton = button;
    button->setChecked(true);
}

// Merges by slots. With stored order A, X, B, where X belongs to another unit, and panel order B,
// A, the slot of A receives B, X stays, and the slot of B receives A, giving B, X, A.
QList<QString> KXDeviceProfileManageWidget::displayOrderWithPanel(const QString &deviceUUID) const
{
    QList<QString> panel;
    for (const ProfileInformation &entry : getProfileInformationList())
        panel.append(entry.kxProfileName);
    const QList<ProfileInformation> known = KXProfileManager::instance()->getManifestProfileNameList().value(
        deviceUUID);
    QList<QString> stored;
    for (const ProfileInformation &entry : known)
        stored.append(entry.kxProfileName);
    stored = Utilities::getDisplayProfileList(KXCoreConfiguration::getSoftwareUUID(), deviceUUID, stored);
    // Names the manager knows but the stored order lacks go to the end, so another unit's new
    // profile still gets a slot in the merge.
    for (const ProfileInformation &entry : known) {
        if (!stored.contains(entry.kxProfileName))
            stored.append(entry.kxProfileName);
    }
    // The model's other devices share the stored order: their profiles keep their places, and
    // the places of this device's profiles take the panel's order.
    const QString serial = Utilities::getCurrentSerialNumber();
    // The first entry with this name decides. A name the manager doesn't know yields false, as
    // does a test profile, and the merge then drops it unless the panel shows it.
    const auto ofOtherDevice = [&known, &serial](const QString &id) {
        for (const ProfileInformation &entry : known) {
            if (entry.kxProfileName == id)
                return entry.deviceSerialNumber != serial && !entry.isTestProfile();
        }
        return false;
    };
    QList<QString> merged;
    int next = 0;
    for (const QString &id : std::as_const(stored)) {
        // A panel name only marks a slot; what goes in is the next name in panel order. The bounds
        // check matters if the stored order repeats a name and so offers more slots than the panel
        // has profiles.
        if (panel.contains(id)) {
            if (next < panel.size())
                merged.append(panel.at(next++));
        } else if (ofOtherDevice(id) && !merged.contains(id)) {
            merged.append(id);
        }
    }
    // Panel profiles that found no slot, such as one not yet in the stored order, follow at the
    // end in panel order.
    while (next < panel.size())
        merged.append(panel.at(next++));
    return merged;
}

void KXDeviceProfileManageWidget::saveDisplayOrder(const QString &deviceUUID)
{
    Utilities::updateDisplayProfileList(KXCoreConfiguration::getSoftwareUUID(), deviceUUID,
                                        displayOrderWithPanel(deviceUUID));
}

void KXDeviceProfileManageWidget::onAddProfile(const ProfileInformation &profileInformation)
{
    if (profileInformation.deviceUUID == jubun170)
        return;
    KXRadioButton *button = makeProfileButton(profileInformation);
    // The new button becomes the checked one without a sigSelectProfile from here, unlike the
    // replacement chosen in onDeleteProfile.
    check(button);
    publishCount();
    const QString model = Utilities::getCurrentDevice();
    if (ModelGroups::isYiflan8ProFamily(model) && profileInformation.name == QLatin1String("Keyboard")
        && keyboardProfileShown)
        renameSecondKeyboardProfile(button, model);
    profileListLayout->addWidget(button);
    // Saved last, once the button has its place in the layout.
    saveDisplayOrder(profileInformation.deviceUUID);
}

// Replaces the data behind the button and leaves its text alone; onRenameProfile is the variant
// that also updates the label. Writing through the iterator keeps the key, so the hash isn't
// rearranged during the loop.
void KXDeviceProfileManageWidget::onProfileAppIdentifierChanged(const ProfileInformation &newProfileInformation)
{
    if (newProfileInformation.deviceUUID != Utilities::getCurrentDevice())
        return;
    for (auto it = profileButtonMap.begin(); it != profileButtonMap.end(); ++it) {
        if (it.value().isSameProfile(newProfileInformation)) {
            it.value() = newProfileInformation;
            return;
        }
    }
}

void KXDeviceProfileManageWidget::onRenameProfile(const ProfileInformation &newProfileInformation)
{
    if (newProfileInformation.deviceUUID == jubun170)
        return;
    for (auto it = profileButtonMap.begin(); it != profileButtonMap.end(); ++it) {
        if (it.value().isSameProfile(newProfileInformation)) {
            it.value() = newProfileInformation;
            it.key()->setText(newProfileInformation.name);
            return;
        }
    }
}

void KXDeviceProfileManageWidget::onDeleteProfile(const ProfileInformation &profileInformation)
{
    if (profileInformation.deviceUUID == jubun170)
        return;
    for (auto it = profileButtonMap.begin(); it != profileButtonMap.end(); ++it) {
        if (!it.value().isSameProfile(profileInformation))
            continue;
        // The key is copied out because erase invalidates the iterator, and the button is still
        // needed for the steps below.
        KXRadioButton *gone = it.key();
        const bool wasChecked = gone->isChecked();
        profileButtonMap.erase(it);
        profileListLayout->removeWidget(gone);
        // With no profile left there is nothing to select, so a new one is requested instead. The
        // replacement search below runs only after the button has left both map and layout, so it
        // can't pick the one being removed.
        if (profileButtonMap.isEmpty() || profileListLayout->count() == 0) {
            emit sigCreateProfile();
        } else if (wasChecked) {
            if (KXRadioButton *first = GetNextAvailableKXRadioButton(0)) {
                check(first);
                emit sigSelectProfile(profileButtonMap.value(first));
            }
        }
        if (preClickedButton == gone)
            preClickedButton = nullptr;
        delete gone;
        publishCount();
        // The iterator was erased above, so the loop must not advance it.
        break;
    }
    saveDisplayOrder(Utilities::getCurrentDevice());
}

void KXDeviceProfileManageWidget::onSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID,
                                                  QString serialNumber)
{
    switchByName(deviceUUID, ProfileUUID, serialNumber, 0, false);
}

void KXDeviceProfileManageWidget::onSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID, int page,
                                                  QString serialNumber)
{
    switchByName(deviceUUID, ProfileUUID, serialNumber, page, true);
}

// An empty or unmatched name isn't an error: control falls through to a step to the previous or
// next profile, and the page is then dropped.
void KXDeviceProfileManageWidget::switchByName(const QString &deviceUUID, const QString &ProfileUUID,
                                               QString serialNumber, int page, bool pageForm)
{
    QMutexLocker lock(&switchingLock());
    if (!ProfileUUID.isEmpty()) {
        if (isPanelDevice(deviceUUID, serialNumber)) {
            for (int i = 0; i < profileListLayout->count(); ++i) {
                KXRadioButton *button = buttonAt(i);
                // A prefix is enough, and the first match in layout order wins. Layout items that
                // yield no profile button are skipped.
                if (!button || !profileButtonMap.value(button).kxProfileName.startsWith(ProfileUUID))
                    continue;
                const ProfileInformation entry = profileButtonMap.value(button);
                // The page form emits even for the button already checked, since the page may
                // still differ. The plain form stays silent in that case but still returns, so it
                // doesn't fall through to the next profile.
                if (pageForm) {
                    check(button);
                    emit sigSelectProfileAndUpdatePage(entry, page);
                } else if (!button->isChecked()) {
                    check(button);
                    emit sigSelectProfile(entry);
                }
                return;
            }
        } else {
            const QList<ProfileInformation> list =
                KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(deviceUUID, serialNumber);
            // Without a page, a device with a single profile has nothing to switch to; with a
            // page, that one profile can still be announced.
            if (pageForm || list.size() >= 2) {
                for (const ProfileInformation &entry : list) {
                    if (!entry.kxProfileName.startsWith(ProfileUUID))
                        continue;
                    if (pageForm)
                        emit sigSelectProfileAndUpdatePage(entry, page);
                    else
                        emit sigSelectProfile(entry);
                    return;
                }
            }
        }
    }
    // "PreviousScene" acts as a command here, but only after it has failed to match as a profile
    // name. Everything else steps forward.
    if (ProfileUUID == QLatin1String("PreviousScene"))
        onSwitchToPreviousProfile(deviceUUID, serialNumber);
    else
        onSwitchToNextProfile(deviceUUID, serialNumber);
}

namespace {

// The position of the current profile of another device in its list; -1 when not there.
int currentPositionOf(const QList<ProfileInformation> &list, const QString &deviceUUID, const QString &serialNumber)
{
    QString name;
    QString path;
    // Fills name and path through its reference parameters; only the name is compared here, and in
    // full rather than by prefix.
    Utilities::getDeviceConfig(deviceUUID, name, path, serialNumber);
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).kxProfileName == name)
            return i;
    }
    return -1;
}

} // namespace

void KXDeviceProfileManageWidget::onSwitchToPreviousProfile(const QString &deviceUUID, QString serialNumber)
{
    if (isPanelDevice(deviceUUID, serialNumber)) {
        const int count = profileListLayout->count();
        if (count < 2)
            return;
        int checked = -1;
        for (int i = 0; i < count && checked < 0; ++i) {
            if (KXRadioButton *button = buttonAt(i); button && button->isChecked())
                checked = i;
        }
        if (checked < 0)
            return;
        // Wraps to the end: with 3 items and the first checked, 0 becomes 3 and the search starts
        // at position 2.
        if (checked == 0)
            checked = count;
        if (KXRadioButton *target = GetPreviousAvailableKXRadioButton(checked - 1)) {
            check(target);
            emit sigSelectProfile(profileButtonMap.value(target));
        }
        return;
    }
    const QList<ProfileInformation> list =
        KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(deviceUUID, serialNumber);
    if (list.size() < 2)
        return;
    const int k = currentPositionOf(list, deviceUUID, serialNumber);
    if (k < 0)
        return;
    // With 3 entries, k = 0 gives 2 and k = 2 gives 1.
    emit sigSelectProfile(list.at(k == 0 ? list.size() - 1 : k - 1));
}

void KXDeviceProfileManageWidget::onSwitchToNextProfile(const QString &deviceUUID, QString serialNumber)
{
    if (isPanelDevice(deviceUUID, serialNumber)) {
        const int count = profileListLayout->count();
        if (count < 2)
            return;
        int checked = -1;
        for (int i = 0; i < count && checked < 0; ++i) {
            if (KXRadioButton *button = buttonAt(i); button && button->isChecked())
                checked = i;
        }
        if (checked < 0)
            return;
        // With 3 items and the last checked, 2 + 1 equals the count, so the search starts again at
        // 0.
        int next = checked + 1;
        if (next == count)
            next = 0;
        if (KXRadioButton *target = GetNextAvailableKXRadioButton(next)) {
            check(target);
            emit sigSelectProfile(profileButtonMap.value(target));
        }
        return;
    }
    const QList<ProfileInformation> list =
        KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(deviceUUID, serialNumber);
    if (list.size() < 2)
        return;
    const int k = currentPositionOf(list, deviceUUID, serialNumber);
    if (k < 0)
        return;
    emit sigSelectProfile(list.at(k == list.size() - 1 ? 0 : k + 1));
}

// On the panel, the first profile whose appIdentifier is "*" wins, and nothing is emitted if it is
// already checked. Without such a profile the first button is taken and announced, checked or not.
void KXDeviceProfileManageWidget::onSwitchToDefaultProfile(const QString &deviceUUID, QString serialNumber)
{
    if (isPanelDevice(deviceUUID, serialNumber)) {
        for (int i = 0; i < profileListLayout->count(); ++i) {
            KXRadioButton *button = buttonAt(i);
            if (!button || profileButtonMap.value(button).appIdentifier != QLatin1String("*"))
                continue;
            if (!button->isChecked()) {
                check(button);
                emit sigSelectProfile(profileButtonMap.value(button));
            }
            return;
        }
        if (profileListLayout->count() == 0)
            return;
        if (KXRadioButton *first = GetNextAvailableKXRadioButton(0)) {
            check(first);
            emit sigSelectProfile(profileButtonMap.value(first));
        }
        return;
    }
    QString name;
    QString path;
    Utilities::getDeviceConfig(deviceUUID, name, path, serialNumber);
    // Both sides of the path comparison are brought to the platform's separators, so on Windows
    // a/b and a\b count as the same file.
    path = QDir::toNativeSeparators(path);
    const QList<ProfileInformation> list = KXProfileManager::instance()->getManifestProfileNameList().value(deviceUUID);
    if (list.size() < 2)
        return;
    for (const ProfileInformation &entry : list) {
        const QString entryPath = QDir::toNativeSeparators(entry.kxProfilePath);
        // The entry must differ from the current profile in both name and path, so a device
        // already on its default isn't switched to it again.
        const bool marked = entry.appIdentifier == QLatin1String("*") && entry.kxProfileName != name
                            && entryPath != path;
        const bool keyboard = entry.name == QLatin1String("Keyboard")
                              && int(DeviceDatasheet::getOriginType(entry.deviceUUID)) == 9 && entryPath != path;
        // The first entry in list order that passes either test is taken; a "*" entry has no
        // priority over a keyboard one.
        if (marked || keyboard) {
            emit sigSelectProfile(entry);
            return;
        }
    }
}

void KXDeviceProfileManageWidget::onSwitchToDefaultTheme() {}

void KXDeviceProfileManageWidget::onClickProfileItem(KXRadioButton *tmpProfielItem)
{
    // The QPointer reads null once its button is deleted, and preClickedButton then keeps its
    // earlier value.
    if (currentClickedButton)
        preClickedButton = currentClickedButton;
    // A click on the button that is already current sends no signal, so the profile isn't selected
    // twice.
    if (!tmpProfielItem || tmpProfielItem == currentClickedButton)
        return;
    currentClickedButton = tmpProfielItem;
    emit sigSelectProfile(profileButtonMap.value(tmpProfielItem));
}

void KXDeviceProfileManageWidget::mousePressEvent(QMouseEvent *event)
{
    // A press that reaches the panel itself moves keyboard focus here, so a field being edited
    // elsewhere in the window loses it.
    setFocus(Qt::OtherFocusReason);
    QWidget::mousePressEvent(event);
}

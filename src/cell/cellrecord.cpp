/*
 * Keeps a cell's address and action in memory and writes the action into its page's manifest
 * through the profile manager. Calls that follow the selection branch on multiActionItemIndex: -1
 * means the cell's own action, another value an entry of its Actions array. JSON objects are
 * values, so a change to an entry copies it out, edits the copy and puts it back with
 * setMultiActionItemData, which ends in storeAction. storeAction passes on the profile name and
 * path held at that moment, so both must be set before a storing setter runs. Plain field setters
 * change memory only.
 */
#include "cell/cellrecord.h"

#include "devicemodel/utilities_keylayout.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QFileInfo>

// The record does not own the device. It is held in a QPointer, which turns null when the device
// is destroyed, so the methods that use it test it first.
KXCellRecord::KXCellRecord(KXDevice *device)
    : currentDevice(device)
{
}

KXCellRecord::~KXCellRecord() = default;

void KXCellRecord::setCurrentDevice(KXDevice *device)
{
    currentDevice = device;
}

KXDevice *KXCellRecord::getCurrentDevice() const
{
    return currentDevice.data();
}

QString KXCellRecord::getSerialNumber() const
{
    // Two cases lead to the stored number: no device, and a device whose own number is still
    // empty. Once the device reports one, it wins over whatever setSerialNumber was given.
    const QString fromDevice = currentDevice ? currentDevice->getSerialNumber() : QString();
    return fromDevice.isEmpty() ? thisSerialNumber : fromDevice;
}

void KXCellRecord::setSerialNumber(const QString &serialNumber)
{
    thisSerialNumber = serialNumber;
}

void KXCellRecord::setCurrentProfileName(const QString &name)
{
    currentProfileName = name;
}

QString KXCellRecord::getCurrentProfileName() const
{
    return currentProfileName;
}

void KXCellRecord::setCurrentProfilePath(const QString &path)
{
    currentProfilePath = path;
}

QString KXCellRecord::getCurrentProfilePath() const
{
    return currentProfilePath;
}

void KXCellRecord::setCurrentMainProfileName(const QString &name)
{
    currentMainProfileName = name;
}

QString KXCellRecord::getCurrentMainProfileName() const
{
    return currentMainProfileName;
}

void KXCellRecord::setCurrentMainProfilePath(const QString &path)
{
    currentMainProfilePath = path;
}

QString KXCellRecord::getCurrentMainProfilePath() const
{
    return currentMainProfilePath;
}

void KXCellRecord::setController(const QString &controllerKind)
{
    controller = controllerKind;
    // Emitted even when the kind is the same as before, since nothing compares the two.
    // ControllerScope writes the field directly and so stays silent.
    emit controllerChanged();
}

QString KXCellRecord::getController() const
{
    return controller;
}

void KXCellRecord::setSrcController(const QString &controllerKind)
{
    srcController = controllerKind;
}

QString KXCellRecord::getSrcController() const
{
    return srcController;
}

void KXCellRecord::setLocation(int value)
{
    location = value;
}

int KXCellRecord::getLocation() const
{
    return location;
}

void KXCellRecord::setColumn(int value)
{
    column = value;
}

int KXCellRecord::getColumn() const
{
    return column;
}

void KXCellRecord::setRow(int value)
{
    row = value;
}

int KXCellRecord::getRow() const
{
    return row;
}

void KXCellRecord::setTouchbarItemOrder(int order)
{
    touchbarItemOrder = order;
    // Only an action already placed on the strip has its coordinates rewritten: with order 5,
    // "touchbarSubitems,2" becomes "touchbarSubitems,5", while "3,1" stays. The change is not
    // stored here.
    if (actionData.coordinates.contains(QLatin1String("touchbarSubitems")))
        actionData.coordinates = QStringLiteral("touchbarSubitems,%1").arg(order);
}

int KXCellRecord::getTouchbarItemOrder() const
{
    return touchbarItemOrder;
}

void KXCellRecord::setTarget(int value)
{
    target = value;
}

int KXCellRecord::getTarget() const
{
    return target;
}

QString KXCellRecord::getPluginFilePath() const
{
    return pluginFilePath;
}

QString KXCellRecord::getCurrentDeviceUUID() const
{
    return currentDevice ? currentDevice->getCurrentDeviceUUID() : QString();
}

int KXCellRecord::getMultiActionItemIndex() const
{
    return multiActionItemIndex;
}

void KXCellRecord::setMultiActionItemIndex(int index)
{
    // Takes any value unchecked; the readers test the range, so an index left over from a longer
    // Actions array reads as an empty item.
    multiActionItemIndex = index;
}

QJsonObject KXCellRecord::selectedItem() const
{
    // QJsonArray::at needs a valid index, hence the test. It also turns -1 into an empty object,
    // which is why callers handle the cell's own action before they come here.
    if (multiActionItemIndex < 0 || multiActionItemIndex >= actionData.Actions.size())
        return QJsonObject();
    return actionData.Actions.at(multiActionItemIndex).toObject();
}

int KXCellRecord::getState() const
{
    if (multiActionItemIndex == -1)
        return actionData.State;
    // An item without a numeric "State", or an index outside Actions, reads as state 0.
    return selectedItem().value(QLatin1String("State")).toInt(0);
}

QJsonArray KXCellRecord::getStates() const
{
    if (multiActionItemIndex == -1)
        return actionData.States;
    return selectedItem().value(QLatin1String("States")).toArray();
}

QString KXCellRecord::imagesFilePath(const QString &profilePath, const QString &fileName)
{
    // Checked on the text alone, before the disk is touched: a separator or a dot name could lead
    // out of the folder, and an embedded null character could cut the name short in a system call.
    if (profilePath.isEmpty() || fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) || fileName.contains(QChar(0)))
        return QString();
    const QString folder = QDir(profilePath).filePath(QStringLiteral("Images"));
    const QString path = QDir(folder).filePath(fileName);
    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is gone, so isSymLink() is asked
    // too; such a link then has no canonical path and is refused.
    if (info.exists() || info.isSymLink()) {
        const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
        const QString canonicalFile = info.canonicalFilePath();
        // Both sides are resolved, so an "Images" folder that is itself a link still matches. The
        // file must lie directly in it: a link into a subfolder is refused as well.
        if (canonicalFolder.isEmpty() || canonicalFile.isEmpty()
            || QFileInfo(canonicalFile).absolutePath() != canonicalFolder)
            return QString();
    }
    // A name with no file behind it yet also gets its path, so a result does not prove that the
    // file exists.
    return QDir::toNativeSeparators(path);
}

// ---- Sub-action records ------------------------------------------------------------------------

QString KXCellRecord::getActionID() const
{
    if (multiActionItemIndex == -1)
        return actionData.ActionID;
    return selectedItem().value(QLatin1String("ActionID")).toString();
}

// Not const because asking can write: the first call for an action without an id creates one and,
// through setActionID, stores the action. Use knownContext where that must not happen.
QString KXCellRecord::getContext()
{
    if (actionData.UUID.isEmpty())
        return QString();
    // Without this test an id would be drawn for an item that is not there, and setActionID would
    // drop it.
    if (multiActionItemIndex != -1 && (multiActionItemIndex < 0 || multiActionItemIndex >= actionData.Actions.size()))
        return QString();
    if (getActionID().isEmpty())
        setActionID(KXProfileManager::instance()->getTheUniqueActionID());
    return knownContext();
}

QString KXCellRecord::knownContext() const
{
    // The dashes are removed from a returned copy, so the stored id keeps them: "12-ab" gives
    // "12ab".
    return getActionID().remove(QLatin1Char('-'));
}

void KXCellRecord::setActionID(const QString &id)
{
    if (multiActionItemIndex == -1) {
        actionData.ActionID = id;
        storeAction();
        return;
    }
    // Leaves before anything is stored, unlike setMultiActionItemData, which stores even when the
    // index fits nothing.
    if (multiActionItemIndex < 0 || multiActionItemIndex >= actionData.Actions.size())
        return;
    QJsonObject item = selectedItem();
    item.insert(QStringLiteral("ActionID"), id);
    setMultiActionItemData(item, multiActionItemIndex);
}

QJsonObject KXCellRecord::getMultiActionItemSettingsData(int index) const
{
    if (index < 0 || index >= actionData.Actions.size())
        return QJsonObject();
    return actionData.Actions.at(index).toObject().value(QLatin1String("Settings")).toObject();
}

// Replaces the item's settings as a whole and merges nothing; the item's other keys stay. At an
// index equal to the item count, a new item holding only "Settings" is appended.
void KXCellRecord::setMultiActionItemSettingsData(const QJsonObject &settings, int index)
{
    QJsonObject item;
    if (index >= 0 && index < actionData.Actions.size())
        item = actionData.Actions.at(index).toObject();
    item.insert(QStringLiteral("Settings"), settings);
    setMultiActionItemData(item, index);
}

void KXCellRecord::setMultiActionItemData(const QJsonObject &item, int index)
{
    // With three items, index 1 replaces the second, 3 appends a fourth, and 4 or -1 leaves the
    // array as it is.
    if (index >= 0 && index < actionData.Actions.size())
        actionData.Actions.replace(index, item);
    else if (index == actionData.Actions.size())
        actionData.Actions.append(item);
    storeAction();
}

void KXCellRecord::storeAction()
{
    // A slot of the action trigger stands for a step of the trigger, which keeps it; the page has
    // no key there.
    if (triggerSlotIndex != -1)
        return;
    KXProfileManager::instance()->onInsertAction(currentProfileName, currentProfilePath, actionData);
}

// Device and location must be current before this call, because the same location can mean another
// column and row on another model.
void KXCellRecord::updateCoordinatesFromLocation()
{
    const QPoint position = Utilities::getCoordinatesByLocation(getCurrentDeviceUUID(), location);
    column = position.x();
    row = position.y();
}

QJsonObject KXCellRecord::subjectSettings() const
{
    if (multiActionItemIndex == -1)
        return actionData.Settings;
    return getMultiActionItemSettingsData(multiActionItemIndex);
}

// ---- The action as the cell holds it ---------------------------------------------------------------

ActionData KXCellRecord::getActionData() const
{
    return actionData;
}

// The selected item index stays as it was and now points into the new action's Actions.
void KXCellRecord::setActionData(const ActionData &action)
{
    actionData = action;
}

QString KXCellRecord::getCoordinates() const
{
    return actionData.coordinates;
}

void KXCellRecord::setCoordinates(const QString &coordinates)
{
    actionData.coordinates = coordinates;
}

int KXCellRecord::getThisState() const
{
    return actionData.State;
}

QJsonArray KXCellRecord::getThisStates() const
{
    return actionData.States;
}

// Writes the cell action's states even while an item is selected, unlike getStates, which then
// answers for the item.
void KXCellRecord::setThisStates(const QJsonArray &states)
{
    actionData.States = states;
    storeAction();
}

void KXCellRecord::adoptCellController()
{
    if (actionData.Controller.isEmpty())
        actionData.Controller = controller;
}

// Only the id goes. While the UUID remains, getContext would give the action a new id and store
// it, so use knownContext after this.
void KXCellRecord::forgetActionID()
{
    actionData.ActionID.clear();
}

void KXCellRecord::setManifestFlags(bool supportedInMultiActions, bool disableCaching, bool visibleInActionsList,
                                    bool userTitleEnabled)
{
    actionData.SupportedInMultiActions = supportedInMultiActions;
    actionData.DisableCaching = disableCaching;
    actionData.VisibleInActionsList = visibleInActionsList;
    actionData.UserTitleEnabled = userTitleEnabled;
}

void KXCellRecord::clearAction()
{
    multiActionItemIndex = -1;
    // Cleared directly, without propertyInspectorLeaving, so this step does not tell the plugin
    // that its inspector went away.
    propertyInspectorContext.clear();
    tmpDisplayImageData.clear();
    target = 0;
    // Must come before the new ActionData, which is built from column and row; otherwise the empty
    // action would carry whatever position was set last.
    updateCoordinatesFromLocation();
    actionData = ActionData(column, row);
    actionData.States = QJsonArray{defaultStateObject()};
    tmpDisplayString.clear();
    pluginFilePath.clear();
    fileInformation = FileInformation();
}

// ---- Where the cell stands ----------------------------------------------------------------------------

int KXCellRecord::getTriggerSlotIndex() const
{
    return triggerSlotIndex;
}

void KXCellRecord::setTriggerSlotIndex(int index)
{
    triggerSlotIndex = index;
}

std::array<bool, 3> KXCellRecord::getGreyFlags() const
{
    return greyFlags;
}

void KXCellRecord::setGreyFlags(const std::array<bool, 3> &flags)
{
    greyFlags = flags;
}

QStringList KXCellRecord::getGreyCoordinateList() const
{
    return greyCoordinateList;
}

QString KXCellRecord::getInspectorFirstText() const
{
    return inspectorFirstText;
}

QString KXCellRecord::getInspectorSecondText() const
{
    return inspectorSecondText;
}

void KXCellRecord::setInspectorTexts(const QString &first, const QString &second)
{
    inspectorFirstText = first;
    inspectorSecondText = second;
}

int KXCellRecord::getPendingImageItemIndex() const
{
    return pendingImageItemIndex;
}

void KXCellRecord::setPendingImageItemIndex(int index)
{
    pendingImageItemIndex = index;
}

QJsonObject KXCellRecord::getOpenAppsGreySettings() const
{
    return openAppsGreySettings;
}

// Follows the selection, so it can be empty while the cell has an action. getThisActionUUID always
// names the cell's own kind, which is also what getContext tests.
QString KXCellRecord::getActionUUID() const
{
    if (multiActionItemIndex == -1)
        return actionData.UUID;
    return selectedItem().value(QLatin1String("UUID")).toString();
}

QString KXCellRecord::getThisActionUUID() const
{
    return actionData.UUID;
}

// ---- Item records ----------------------------------------------------------------------------------

QJsonArray KXCellRecord::getMultiActionData() const
{
    return actionData.Actions;
}

void KXCellRecord::setMultiActionData(const QJsonArray &items)
{
    // The selection is not adjusted: with item 3 selected and two new items put in, selectedItem
    // gives an empty object until another index is set.
    actionData.Actions = items;
    storeAction();
}

QJsonObject KXCellRecord::getMultiActionItemData(int index) const
{
    if (index < 0 || index >= actionData.Actions.size())
        return QJsonObject();
    return actionData.Actions.at(index).toObject();
}

QJsonObject KXCellRecord::getMultiActionItemDelaysData(int index) const
{
    // A missing item or a missing "MultiActionDelays" both end as an empty object, so callers
    // cannot tell them apart.
    return getMultiActionItemData(index).value(QLatin1String("MultiActionDelays")).toObject();
}

void KXCellRecord::setMultiActionItemDelaysData(const QJsonObject &delays, int index)
{
    // Starts from the existing item to keep its other keys; for an index equal to the item count
    // it starts empty, and an item with only the delays is appended.
    QJsonObject item = getMultiActionItemData(index);
    item.insert(QStringLiteral("MultiActionDelays"), delays);
    setMultiActionItemData(item, index);
}

QJsonObject KXCellRecord::getThisSettings() const
{
    return actionData.Settings;
}

QString KXCellRecord::getDeviceUUIDAndSerialNumber()
{
    // Empty even when setSerialNumber has stored a number, since the model key would be missing
    // from the front. The two parts are joined without a separator.
    if (!currentDevice)
        return QString();
    return currentDevice->getCurrentDeviceUUID() + getSerialNumber();
}

#include "profile/kxprofilemanager.h"

#include "common/actionkindnames.h"
#include "common/utilities_json.h"
#include "profile/actiondata.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/devicefamilies.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QJsonArray>

namespace {

const QString actionsKey = QStringLiteral("Actions");
const QString stripKey = QStringLiteral("touchbar");
QString emptyProfileText()
{
    return LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("配置文件数据为空的"),
                                                              QStringLiteral("The profile data is empty"));
}

// The item index of a touch-strip item's coordinates "touchbarSubitems,<n>": -1 without a
// second part, 0 for a second part that is no number.
int getTouchbarSubitemIndex(const ActionData &actionData)
{
    const QStringList parts = actionData.coordinates.split(QLatin1Char(','));
    if (parts.size() < 2)
        return -1;
    bool ok = false;
    const int index = parts.at(1).toInt(&ok, 10);
    return ok ? index : 0;
}

bool isStripItem(const ActionData &actionData)
{
    return actionData.coordinates.contains(QLatin1String("touchbarSubitems"));
}

// Puts an entry at the action's place in a manifest's "Actions". A strip item replaces item n of
// the strip; a strip without that item gets nothing (false).
bool placeEntry(QJsonObject &actions, const ActionData &actionData, const QJsonObject &entry)
{
    if (!isStripItem(actionData)) {
        actions.insert(actionData.coordinates, entry);
        return true;
    }
    QJsonObject strip = actions.value(stripKey).toObject();
    QJsonArray items = strip.value(actionsKey).toArray();
    const int index = getTouchbarSubitemIndex(actionData);
    if (index < 0 || index >= items.size())
        return false;
    items.replace(index, entry);
    strip.insert(actionsKey, items);
    actions.insert(stripKey, strip);
    return true;
}

// The profile an action is stored in: the caller's, or for a fixed button the key sub-profile
// "btn_<model>" of the profile root that its Icon names. Anything else in the Icon of such an
// action is refused, so that an action carried in from a package cannot reach another profile.
bool targetProfile(const QString &callerName, const QString &callerPath, const ActionData &actionData, QString *name,
                   QString *path, const char *operation)
{
    if (actionData.Controller != QLatin1String("btn")) {
        *name = callerName;
        *path = callerPath;
        return true;
    }
    if (!actionData.Icon.startsWith(QLatin1String("btn_")) || !KXProfileManager::isValidProfileId(actionData.Icon)) {
        qCritical().noquote() << QLatin1String(operation) << QStringLiteral("not a key sub-profile:")
                              << actionData.Icon;
        return false;
    }
    *name = actionData.Icon;
    *path = QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + actionData.Icon);
    return true;
}

// One default action of the keyboard family: a new id, one state with the given image.
ActionData createDefaultActionData(KXProfileManager *store, const QString &uuid, const QString &coordinates,
                                   const QString &stateImage)
{
    ActionData actionData;
    actionData.ActionID = store->getTheUniqueActionID();
    actionData.Controller = QString();
    // The name comes from the manifest of the plugin that declares the action
    // (KXPluginManager::findActionDataFromPluginByUUID). The plugin system is not part of the
    // program yet, so the action is stored as for an action no plugin declares: without a name.
    actionData.Name = QString();
    actionData.Settings = QJsonObject();
    actionData.State = 0;
    actionData.States = QJsonArray{QJsonObject{{QStringLiteral("Image"), stateImage}}};
    actionData.UUID = uuid;
    actionData.coordinates = coordinates;
    return actionData;
}

} // namespace

bool KXProfileManager::onUpdateActionTmpData(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                                             const ActionData &actionData)
{
    QString name;
    QString path;
    if (!targetProfile(tmpCurrentProfileName, tmpCurrentProfilePath, actionData, &name, &path, "onUpdateActionTmpData"))
        return false;
    ProfileData record = getProfileData(name, path);
    if (record.manifest.isEmpty()) {
        qCritical().noquote() << QStringLiteral("onUpdateActionTmpData") << emptyProfileText();
        return false;
    }
    QJsonObject object = record.manifest.object();
    if (!object.contains(actionsKey)) {
        qCritical().noquote() << QStringLiteral("onUpdateActionTmpData") << QStringLiteral("no \"Actions\" in")
                              << record.manifestPath;
        return false;
    }
    QJsonObject actions = object.value(actionsKey).toObject();
    // The stored form (steps of every kind that has them, strip items and carousel steps
    // included), with what a plugin has set on top.
    QJsonObject entry = Utilities::getActionDataObject(actionData);
    entry.insert(QStringLiteral("setTitleString"), actionData.setTitleString);
    entry.insert(QStringLiteral("setImageString"), actionData.setImageString);
    if (!placeEntry(actions, actionData, entry)) {
        qCritical().noquote() << QStringLiteral("onUpdateActionTmpData") << QStringLiteral("no strip item at")
                              << actionData.coordinates;
        return false;
    }
    object.insert(actionsKey, actions);
    record.manifest = QJsonDocument(object);
    addTemporaryProfileData(record);
    return true;
}

bool KXProfileManager::onInsertAction(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                                      const ActionData &actionData)
{
    QString name;
    QString path;
    if (!targetProfile(tmpCurrentProfileName, tmpCurrentProfilePath, actionData, &name, &path, "onInsertAction"))
        return false;
    ProfileData record = getProfileData(name, path);
    if (record.manifest.isEmpty()) {
        qCritical().noquote() << QStringLiteral("onInsertAction") << emptyProfileText();
        return false;
    }
    QJsonObject object = record.manifest.object();
    if (!object.contains(actionsKey)) {
        qCritical().noquote() << QStringLiteral("onInsertAction") << QStringLiteral("no \"Actions\" in")
                              << record.manifestPath;
        return false;
    }
    QJsonObject actions = object.value(actionsKey).toObject();
    if (!placeEntry(actions, actionData, Utilities::getActionDataObject(actionData))) {
        qCritical().noquote() << QStringLiteral("onInsertAction") << QStringLiteral("no strip item at")
                              << actionData.coordinates;
        return false;
    }
    object.insert(actionsKey, actions);
    record.manifest = QJsonDocument(object);
    const bool written = saveProfile(record.manifestPath, record.manifest);
    // Memory follows the change even when the file could not be written; the next write of
    // the profile takes it to disk.
    addTemporaryProfileData(record);
    return written;
}

bool KXProfileManager::onRemoveAction(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                                      qint32 column, qint32 row)
{
    ProfileData record = getProfileData(tmpCurrentProfileName, tmpCurrentProfilePath);
    if (record.manifest.isEmpty()) {
        qCritical().noquote() << emptyProfileText();
        return false;
    }
    QJsonObject object = record.manifest.object();
    QJsonObject actions = object.value(actionsKey).toObject();
    const QString key = QStringLiteral("%1,%2").arg(column).arg(row);
    if (!object.contains(actionsKey) || !actions.contains(key))
        return true;
    actions.remove(key);
    object.insert(actionsKey, actions);
    record.manifest = QJsonDocument(object);
    const bool written = saveProfile(record.manifestPath, record.manifest);
    addTemporaryProfileData(record);
    return written;
}

ActionData KXProfileManager::onGetAction(const QString &tmpProfileName, const QString &tmpProfilePath, qint32 column,
                                         qint32 row)
{
    const ProfileData record = getProfileData(tmpProfileName, tmpProfilePath);
    if (record.manifest.isEmpty()) {
        qCritical().noquote() << emptyProfileText();
        // Unplaced, so that no caller takes it for an action at column 0.
        return ActionData();
    }
    const QString key = QStringLiteral("%1,%2").arg(column).arg(row);
    const QJsonObject entry = record.manifest.object().value(actionsKey).toObject().value(key).toObject();
    // The whole stored form: an action moved, swapped or pasted through this record keeps its
    // steps and what its plugin set.
    ActionData actionData = Utilities::QJsonObjectToActionData(entry);
    actionData.coordinates = key;
    actionData.setTitleString = entry.value(QLatin1String("setTitleString")).toString();
    actionData.setImageString = entry.value(QLatin1String("setImageString")).toString();
    return actionData;
}

void KXProfileManager::addYiflan8ProDefaultActionsToProfile(const QString &kxProfileName, const QString &kxProfilePath)
{
    if (!DeviceFamilies::isYiflan8(Utilities::getCurrentDevice()))
        return;
    struct DefaultAction
    {
        QString coordinates;
        QString uuid;
        QString stateImage;
    };
    const DefaultAction defaults[] = {
        {QStringLiteral("3,0"), ActionKinds::kProfileRotate, QString()},
        {QStringLiteral("3,1"), ActionKinds::kTouchBarVolume,
         QStringLiteral("Images/volume/btn_media_volume_yiflan8_default")},
        {QStringLiteral("4,1"), ActionKinds::kPageChange, QString()},
    };
    // Stored one by one, so each new id already sees the ones stored before it.
    for (const DefaultAction &action : defaults) {
        onInsertAction(kxProfileName, kxProfilePath,
                       createDefaultActionData(this, action.uuid, action.coordinates, action.stateImage));
    }
}

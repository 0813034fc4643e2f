/*
 * Turns action records into JSON and back. The readers start from an all-default record and fill
 * in what the JSON supplies, so a key that is absent leaves its field at the default. The page
 * reader walks a whole manifest and yields a list, while the pair in Utilities handles one action
 * at a time. In that pair, writing asks isMultiStepKind whether nested steps belong, but reading
 * takes them whenever they are there.
 */
#include "profile/actiondata.h"

#include "common/actionkinds.h"
#include "profile/profiledata.h"

#include <utility>

namespace {

// Signals carry the record by value, also across threads.
[[maybe_unused]] const int actionDataMetaTypeId = qRegisterMetaType<ActionData>("ActionData");

// The range is not checked, so -1 passes through: (3, 1) gives "3,1" and (-1, -1) gives the
// "-1,-1" of an unplaced record.
QString coordinatesText(int column, int row)
{
    return QStringLiteral("%1,%2").arg(column).arg(row);
}

} // namespace

ActionData::ActionData()
    : coordinates(coordinatesText(-1, -1))
{
}

ActionData::ActionData(int column, int row, const QString &actionId, const QJsonArray &actions, const QString &icon,
                       const QString &name, const QString &propertyInspectorPath, int state, const QJsonArray &states,
                       const QJsonArray &controllers, bool supportedInMultiActions, bool onlySupportedInMultiActions,
                       const QString &tooltip, const QString &uuid, bool disableCaching, bool visibleInActionsList,
                       bool userTitleEnabled)
    : coordinates(coordinatesText(column, row))
    , ActionID(actionId)
    , Actions(actions)
    , Icon(icon)
    , Name(name)
    , PropertyInspectorPath(propertyInspectorPath)
    , State(state)
    , States(states)
    , Controllers(controllers)
    , SupportedInMultiActions(supportedInMultiActions)
    , OnlySupportedInMultiActions(onlySupportedInMultiActions)
    , Tooltip(tooltip)
    , UUID(uuid)
    , DisableCaching(disableCaching)
    , VisibleInActionsList(visibleInActionsList)
    , UserTitleEnabled(userTitleEnabled)
{
}

// Delegating to the default constructor first gives absent keys their defaults: without
// "VisibleInActionsList" the flag stays true, while the text "yes" under that key turns it false,
// because toBool accepts only a JSON boolean.
ActionData::ActionData(const QJsonObject &manifestAction)
    : ActionData()
{
    const QJsonObject &o = manifestAction;
    // Tests for presence first, so an absent "coordinates" keeps "-1,-1" while a null one leaves
    // an empty text.
    auto readText = [&o](const char *key, QString &field) {
        const auto it = o.constFind(QLatin1String(key));
        if (it != o.constEnd())
            field = it->toString();
    };
    auto readArray = [&o](const char *key, QJsonArray &field) {
        const auto it = o.constFind(QLatin1String(key));
        if (it != o.constEnd())
            field = it->toArray();
    };
    auto readFlag = [&o](const char *key, bool &field) {
        const auto it = o.constFind(QLatin1String(key));
        if (it != o.constEnd())
            field = it->toBool();
    };

    readText("coordinates", coordinates);
    readText("ActionID", ActionID);
    readArray("Actions", Actions);
    readText("Icon", Icon);
    readText("Name", Name);
    if (o.contains(QLatin1String("Settings")))
        Settings = o.value(QLatin1String("Settings")).toObject();
    readText("PropertyInspectorPath", PropertyInspectorPath);
    readArray("States", States);
    readArray("Controllers", Controllers);
    readText("Controller", Controller);
    readFlag("SupportedInMultiActions", SupportedInMultiActions);
    readFlag("OnlySupportedInMultiActions", OnlySupportedInMultiActions);
    readText("Tooltip", Tooltip);
    readText("UUID", UUID);
    readFlag("DisableCaching", DisableCaching);
    readFlag("VisibleInActionsList", VisibleInActionsList);
    readFlag("UserTitleEnabled", UserTitleEnabled);
    readText("setTitleString", setTitleString);
    readText("setImageString", setImageString);
}

// std::exchange leaves the source's coordinates as an empty text, not the "-1,-1" of a new record.
// Copying and move assignment are defaulted, but this list is written by hand: a new field must be
// added here, or it falls back to its default whenever a record is move-constructed.
ActionData::ActionData(ActionData &&other) noexcept
    : coordinates(std::exchange(other.coordinates, QString()))
    , ActionID(std::exchange(other.ActionID, QString()))
    , Actions(std::exchange(other.Actions, QJsonArray()))
    , Icon(std::exchange(other.Icon, QString()))
    , Name(std::exchange(other.Name, QString()))
    , PropertyInspectorPath(std::exchange(other.PropertyInspectorPath, QString()))
    , Settings(std::exchange(other.Settings, QJsonObject()))
    , State(other.State)
    , States(std::exchange(other.States, QJsonArray()))
    , Controller(std::exchange(other.Controller, QString()))
    , Controllers(std::exchange(other.Controllers, QJsonArray()))
    , SupportedInMultiActions(other.SupportedInMultiActions)
    , OnlySupportedInMultiActions(other.OnlySupportedInMultiActions)
    , ExtraFlag(other.ExtraFlag)
    , Tooltip(std::exchange(other.Tooltip, QString()))
    , UUID(std::exchange(other.UUID, QString()))
    , DisableCaching(other.DisableCaching)
    , VisibleInActionsList(other.VisibleInActionsList)
    , UserTitleEnabled(other.UserTitleEnabled)
    , setTitleString(std::exchange(other.setTitleString, QString()))
    , setImageString(std::exchange(other.setImageString, QString()))
{
}

// Also decides, in KXProfileManager::getTheUniqueActionID, whose step ids count as taken. A kind
// that nests steps but is not recognised here loses them in getActionDataObject, and new ids could
// then repeat those of its steps.
bool ActionData::isMultiStepKind(const QString &uuid)
{
    // The touch strip stores its row of items as one record of this kind; it is no built-in
    // kind of its own, so its name is kept here.
    static const QLatin1String touchStripRecord("touchbar");
    return ActionKinds::holdsOtherActions(uuid) || uuid == touchStripRecord;
}

QList<ActionData> ActionData::listFromPageManifest(const QJsonDocument &pageManifest)
{
    QList<ActionData> records;
    if (!pageManifest.isObject())
        return records;
    // A missing "Actions" key, or one that is not an object, becomes an empty object here, so the
    // loop does not run and the list stays empty.
    const QJsonObject actions = pageManifest.object().value(QLatin1String("Actions")).toObject();
    // QJsonObject iterates its keys in ascending order.
    for (auto it = actions.constBegin(); it != actions.constEnd(); ++it) {
        // The keys compare as text, so "10,0" comes before "2,0"; a caller that needs grid order
        // must sort by the numbers.
        ActionData record;
        const QJsonObject action = it.value().toObject();
        if (!action.isEmpty()) {
            record.coordinates = it.key();
            auto has = [&action](const char *key) { return action.contains(QLatin1String(key)); };
            auto value = [&action](const char *key) { return action.value(QLatin1String(key)); };
            if (has("ActionID"))
                record.ActionID = value("ActionID").toString();
            if (has("Actions"))
                record.Actions = value("Actions").toArray();
            if (has("Name"))
                record.Name = value("Name").toString();
            if (has("Settings"))
                record.Settings = value("Settings").toObject();
            if (has("State"))
                record.State = value("State").toInt(0); // 0 unless a whole number in range
            if (has("States"))
                record.States = value("States").toArray();
            if (has("UUID"))
                record.UUID = value("UUID").toString();
            if (has("setTitleString"))
                record.setTitleString = value("setTitleString").toString();
            if (has("setImageString"))
                record.setImageString = value("setImageString").toString();
        }
        // Appended even when the value was empty or not an object, so the list has one record for
        // each key.
        records.append(std::move(record));
    }
    return records;
}

// With neither "ActionID" nor "Controller" in the result, QJsonObjectToActionData reads both back
// as empty texts.
QJsonObject ActionData::newActionObject(const QString &name, const QList<QPair<QString, QJsonValue>> &settings,
                                        int state, const StatesData &statesData, const QString &uuid)
{
    QJsonObject settingsObject;
    for (const auto &pair : settings)
        settingsObject.insert(pair.first, pair.second);

    QJsonObject action;
    action.insert(QStringLiteral("Name"), name);
    action.insert(QStringLiteral("Settings"), settingsObject);
    action.insert(QStringLiteral("State"), state);
    action.insert(QStringLiteral("States"), QJsonArray{statesData.toJsonObject()});
    action.insert(QStringLiteral("UUID"), uuid);
    return action;
}

// Works on the manifest held in the record, so changes made there and not yet saved are seen too.
// KXProfileManager::getTheUniqueActionID calls it for its cached profiles while holding their
// lock.
QList<ActionData> readProfileActions(const ProfileData &profile)
{
    return ActionData::listFromPageManifest(profile.manifest);
}

namespace Utilities {

// No presence tests are needed, unlike in the manifest reader: a missing key gives an undefined
// value, whose conversions return the same empty text, array, object or 0 that these fields start
// with.
ActionData QJsonObjectToActionData(const QJsonObject &object)
{
    ActionData record;
    record.ActionID = object.value(QLatin1String("ActionID")).toString();
    record.Actions = object.value(QLatin1String("Actions")).toArray();
    record.Name = object.value(QLatin1String("Name")).toString();
    record.Settings = object.value(QLatin1String("Settings")).toObject();
    // 0 unless a whole number that fits in 32 bits.
    record.State = object.value(QLatin1String("State")).toInt(0);
    record.States = object.value(QLatin1String("States")).toArray();
    record.Controller = object.value(QLatin1String("Controller")).toString();
    record.UUID = object.value(QLatin1String("UUID")).toString();
    return record;
}

// Steps of a kind that isMultiStepKind rejects are dropped, even if the record holds some; the
// other keys are written even when empty. Coordinates, icon and the run-time title and image are
// not part of this form, so a record written and read back returns without them.
QJsonObject getActionDataObject(const ActionData &actionData)
{
    QJsonObject object;
    object.insert(QStringLiteral("ActionID"), actionData.ActionID);
    if (ActionData::isMultiStepKind(actionData.UUID))
        object.insert(QStringLiteral("Actions"), actionData.Actions);
    object.insert(QStringLiteral("Name"), actionData.Name);
    object.insert(QStringLiteral("Settings"), actionData.Settings);
    object.insert(QStringLiteral("State"), actionData.State);
    object.insert(QStringLiteral("States"), actionData.States);
    object.insert(QStringLiteral("Controller"), actionData.Controller);
    object.insert(QStringLiteral("UUID"), actionData.UUID);
    return object;
}

} // namespace Utilities

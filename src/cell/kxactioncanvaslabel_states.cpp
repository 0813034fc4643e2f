/*
 * Writes the state, the list of states and the settings of a cell's action, and turns stored state
 * arrays into records. When multiActionItemIndex is -1 a change goes to the action itself and is
 * stored through the record; otherwise it goes to the selected multi-action item, which is written
 * back under its index. setThisSettings() skips that choice and writes to the action itself.
 */
#include "cell/kxactioncanvaslabel.h"

namespace {

const QLatin1String kProfileUUID("ProfileUUID");
const QLatin1String kOpenFolderKind("com.brenwick.kexora.profile.openchild");

} // namespace

void KXActionCanvasLabel::setState(int index, bool keepMovie)
{
    if (record().multiActionItemIndex == -1) {
        record().actionData.State = index;
        record().storeAction();
        // The movie signal and keepMovie matter only for the action itself; the item path below
        // emits nothing here.
        if (!keepMovie)
            emit sigTryToStartMotionGraphMovie();
        return;
    }
    // This is a copy: insert() replaces "State" and leaves the item's other fields, and the change
    // counts only once the copy is written back.
    QJsonObject item = record().selectedItem();
    item.insert(QStringLiteral("State"), index);
    record().setMultiActionItemData(item, record().multiActionItemIndex);
}

void KXActionCanvasLabel::setStates(const QJsonArray &states)
{
    if (record().multiActionItemIndex == -1) {
        record().actionData.States = states;
        record().storeAction();
        emit sigTryToStartMotionGraphMovie();
        return;
    }
    QJsonObject item = record().selectedItem();
    item.insert(QStringLiteral("States"), states);
    record().setMultiActionItemData(item, record().multiActionItemIndex);
}

void KXActionCanvasLabel::setThisSettings(const QJsonObject &settings)
{
    record().actionData.Settings = settings;
    record().storeAction();
}

void KXActionCanvasLabel::setSettings(const QJsonObject &settings)
{
    if (record().multiActionItemIndex == -1) {
        QJsonObject replacement = settings;
        // A folder key without its "ProfileUUID" would lose its folder for good: the folder
        // stays on disk, but nothing could open, copy or delete it any more.
        if (record().actionData.UUID == kOpenFolderKind && !replacement.contains(kProfileUUID)
            && record().actionData.Settings.contains(kProfileUUID))
            replacement.insert(kProfileUUID, record().actionData.Settings.value(kProfileUUID));
        record().actionData.Settings = replacement;
        record().storeAction();
        return;
    }
    QJsonObject replacement = settings;
    const QJsonObject current = record().getMultiActionItemSettingsData(record().multiActionItemIndex);
    // An item keeps its "ProfileUUID" whatever its kind, while the path above does so only for the
    // folder kind. A "ProfileUUID" in the new settings wins.
    if (!replacement.contains(kProfileUUID) && current.contains(kProfileUUID))
        replacement.insert(kProfileUUID, current.value(kProfileUUID));
    record().setMultiActionItemSettingsData(replacement, record().multiActionItemIndex);
}

// Asks whether the action holds actions of its own, not whether one of its items is selected.
bool KXActionCanvasLabel::isInMultiAction() const
{
    return !record().actionData.Actions.isEmpty();
}

QList<StatesData> KXActionCanvasLabel::StatesJsonArrayToStatesData(const QJsonArray &states)
{
    QList<StatesData> records;
    records.reserve(states.size());
    for (const QJsonValue &value : states) {
        // A value that is not an object becomes an empty one and still yields a record, so the
        // result keeps the length and indexes of the input.
        const QJsonObject state = value.toObject();
        StatesData record;
        // A missing key leaves the record's default, but a key with a value that is not text sets
        // the field to empty.
        auto text = [&state](const char *key, QString &field) {
            const auto it = state.constFind(QLatin1String(key));
            if (it != state.constEnd())
                field = it->toString();
        };
        auto flag = [&state](const char *key, bool &field) {
            const auto it = state.constFind(QLatin1String(key));
            if (it != state.constEnd())
                field = it->toBool(false);
        };
        text("Image", record.Image);
        text("MultiActionImage", record.MultiActionImage);
        text("Name", record.Name);
        text("Title", record.Title);
        flag("ShowTitle", record.ShowTitle);
        text("TitleColor", record.TitleColor);
        text("TitleAlignment", record.TitleAlignment);
        text("FontFamily", record.FontFamily);
        text("FontStyle", record.FontStyle);
        // Profiles hold the size as text or as a number; a record rebuilt from these must keep
        // it, or a state written back from it loses its title size.
        const QJsonValue size = state.value(QLatin1String("FontSize"));
        // The number 12 becomes "12", while 12.5 is not whole and becomes "8". Empty text or
        // another type leaves the record's default.
        if (size.isString() && !size.toString().isEmpty())
            record.FontSize = size.toString();
        else if (size.isDouble())
            record.FontSize = QString::number(size.toInt(8));
        flag("FontUnderline", record.FontUnderline);
        records.append(record);
    }
    return records;
}

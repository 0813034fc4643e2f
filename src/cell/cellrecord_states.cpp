#include "cell/cellrecord.h"

#include "common/actionkindnames.h"
#include "common/utilities_language.h"

namespace {

const QLatin1String kProfileUUID("ProfileUUID");

} // namespace

void KXCellRecord::setState(int index, bool keepMovie)
{
    if (multiActionItemIndex == -1) {
        actionData.State = index;
        storeAction();
        if (!keepMovie)
            emit shownPictureChanged();
        return;
    }
    QJsonObject item = selectedItem();
    item.insert(QStringLiteral("State"), index);
    setMultiActionItemData(item, multiActionItemIndex);
}

void KXCellRecord::setStates(const QJsonArray &states)
{
    if (multiActionItemIndex == -1) {
        actionData.States = states;
        storeAction();
        emit shownPictureChanged();
        return;
    }
    QJsonObject item = selectedItem();
    item.insert(QStringLiteral("States"), states);
    setMultiActionItemData(item, multiActionItemIndex);
}

void KXCellRecord::setThisSettings(const QJsonObject &settings)
{
    actionData.Settings = settings;
    storeAction();
}

void KXCellRecord::setSettings(const QJsonObject &settings)
{
    if (multiActionItemIndex == -1) {
        QJsonObject replacement = settings;
        // A folder key without its "ProfileUUID" would lose its folder for good: the folder
        // stays on disk, but nothing could open, copy or delete it any more.
        if (actionData.UUID == ActionKinds::kProfileOpenChild && !replacement.contains(kProfileUUID)
            && actionData.Settings.contains(kProfileUUID))
            replacement.insert(kProfileUUID, actionData.Settings.value(kProfileUUID));
        actionData.Settings = replacement;
        storeAction();
        return;
    }
    QJsonObject replacement = settings;
    const QJsonObject current = getMultiActionItemSettingsData(multiActionItemIndex);
    if (!replacement.contains(kProfileUUID) && current.contains(kProfileUUID))
        replacement.insert(kProfileUUID, current.value(kProfileUUID));
    setMultiActionItemSettingsData(replacement, multiActionItemIndex);
}

bool KXCellRecord::isInMultiAction() const
{
    return !actionData.Actions.isEmpty();
}

QList<StatesData> KXCellRecord::StatesJsonArrayToStatesData(const QJsonArray &states)
{
    QList<StatesData> records;
    records.reserve(states.size());
    for (const QJsonValue &value : states) {
        const QJsonObject state = value.toObject();
        StatesData record;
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
        if (size.isString() && !size.toString().isEmpty())
            record.FontSize = size.toString();
        else if (size.isDouble())
            record.FontSize = QString::number(size.toInt(8));
        flag("FontUnderline", record.FontUnderline);
        records.append(record);
    }
    return records;
}

QJsonObject KXCellRecord::defaultStateObject()
{
    QJsonObject state;
    state.insert(QStringLiteral("Image"), QString());
    state.insert(QStringLiteral("MultiActionImage"), QString());
    state.insert(QStringLiteral("Name"), QString());
    state.insert(QStringLiteral("Title"), QString());
    state.insert(QStringLiteral("ShowTitle"), true);
    state.insert(QStringLiteral("TitleColor"), QStringLiteral("#ffffff"));
    state.insert(QStringLiteral("TitleAlignment"), QStringLiteral("bottom"));
    state.insert(QStringLiteral("FontFamily"), Utilities::getSoftwareDefaultFontFamily());
    state.insert(QStringLiteral("FontStyle"), QStringLiteral("Regular"));
    state.insert(QStringLiteral("FontSize"), 8);
    state.insert(QStringLiteral("FontUnderline"), false);
    return state;
}

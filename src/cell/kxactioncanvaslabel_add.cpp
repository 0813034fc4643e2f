#include "cell/kxactioncanvaslabel.h"

#include "devicemodel/modelgroups.h"
#include "profile/kxprofilemanager.h"

#include <QMimeData>

#include <cmath>
#include <limits>

namespace {

const QLatin1String kPageChangeKind("com.brenwick.kexora.page.change");
const QLatin1String kMicrophoneKind("com.brenwick.kexora.quickcontrol.microphone");
const QLatin1String kHotkeyKind("com.brenwick.kexora.system.hotkey");
const QLatin1String kCarouselKind("com.brenwick.kexora.multiactions.LunBo");

// Older files wrote "TitleShow" as a boolean or as its text; both mean a boolean.
bool legacyShowTitle(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
               || text == QLatin1String("1");
    }
    if (value.isDouble())
        return value.toDouble() != 0;
    return false;
}

// A size written as text is parsed in base 10; a number counts when it is whole and fits an int.
// Anything else is 0.
int legacyFontSize(const QJsonValue &value)
{
    const QString text = value.toString();
    if (!text.isEmpty()) {
        bool ok = false;
        const int size = text.toInt(&ok, 10);
        return ok ? size : 0;
    }
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (std::floor(number) != number || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return 0;
    return int(number);
}

QJsonObject migrateState(QJsonObject state)
{
    auto rename = [&state](const char *legacy, const char *current, const QJsonValue &value) {
        state.insert(QLatin1String(current), value);
        state.remove(QLatin1String(legacy));
    };
    if (state.contains(QLatin1String("TitleShow")))
        rename("TitleShow", "ShowTitle", legacyShowTitle(state.value(QLatin1String("TitleShow"))));
    if (state.contains(QLatin1String("FFamily")))
        rename("FFamily", "FontFamily", state.value(QLatin1String("FFamily")).toString());
    if (state.contains(QLatin1String("FStyle")))
        rename("FStyle", "FontStyle", state.value(QLatin1String("FStyle")).toString());
    if (state.contains(QLatin1String("FSize")))
        rename("FSize", "FontSize", legacyFontSize(state.value(QLatin1String("FSize"))));
    if (state.contains(QLatin1String("FUnderline")))
        rename("FUnderline", "FontUnderline",
               state.value(QLatin1String("FUnderline")).toBool(false));
    return state;
}

} // namespace

QJsonArray KXActionCanvasLabel::migrateNewActionStates(const QJsonArray &states,
                                                       const QString &uuid,
                                                       const QString &modelKey,
                                                       const QString &controllerKind)
{
    QString knobImage;
    if (ModelGroups::isZatrek77KnobImageModel(modelKey) && controllerKind == QLatin1String("Knob")) {
        if (uuid == kMicrophoneKind)
            knobImage = QStringLiteral("Images/Zatrek77_micUnmuteDefaultAction.png");
        else if (uuid == kHotkeyKind)
            knobImage = QStringLiteral("Images/Zatrek77_btn_custom_trigger_hotkey");
    }
    QJsonArray migrated;
    for (const QJsonValue &value : states) {
        QJsonObject state = migrateState(value.toObject());
        if (!knobImage.isEmpty())
            state.insert(QStringLiteral("Image"), knobImage);
        migrated.append(state);
    }
    return migrated;
}

void KXActionCanvasLabel::prepareNewAction(ActionData &record)
{
    applyNewActionDefaults(record);
    if (!record.States.isEmpty())
        record.States = migrateNewActionStates(record.States, record.UUID, this->record().getCurrentDeviceUUID(), this->record().controller);
}

void KXActionCanvasLabel::AddAction(ActionData record)
{
    this->record().multiActionItemIndex = -1;

    applyNewActionDefaults(record);

    const QString modelKey = this->record().getCurrentDeviceUUID();
    if (!record.States.isEmpty())
        record.States = migrateNewActionStates(record.States, record.UUID, modelKey, this->record().controller);

    setActionData(record, false);

    // The carousel's step time is read from the action on the cell, so its timer is prepared
    // once the new action is there rather than from whatever the cell held before.
    if (this->record().actionData.UUID == kCarouselKind)
        emit sigPlayPerformMultiActionLunBo();

    KXProfileManager *store = KXProfileManager::instance();
    this->record().storeAction();

    // A knob's page change acts on every page, so every page of the cell's own profile gets it
    // at the same place. The cell's profile, not the current device's: the cell may belong to
    // another connected device.
    if (this->record().actionData.UUID == kPageChangeKind && this->record().controller == QLatin1String("Knob") && this->record().triggerSlotIndex == -1
        && ModelGroups::isPageChangeFanOutModel(modelKey)) {
        const QJsonArray pages = store->getProfilePages(this->record().currentMainProfileName,
                                                        this->record().currentMainProfilePath)
                                     .value(QLatin1String("Pages"))
                                     .toArray();
        for (const QJsonValue &page : pages) {
            const QString pageId = page.toString();
            const QString pagePath = KXProfileManager::pageFolderPath(
                this->record().currentMainProfileName, this->record().currentMainProfilePath, pageId);
            if (pagePath.isEmpty())
                continue;
            store->onInsertAction(pageId, pagePath, ActionData(this->record().actionData));
        }
    }

    emit sigSendThisPixmap();

    if (this->record().triggerSlotIndex != -1)
        emit sigActionTrigger(this->record().actionData);

    if (this->record().currentDevice)
        emit sigClearActionCanvasLabelClickState();

    emit sigShowActionPropertyInspectorWidget(this);

    if (!onClickStyles)
        changeToClickStyles();
}

bool KXActionCanvasLabel::addDraggedAction(const QMimeData *mimeData)
{
    if (!mimeData || mimeData->objectName() != QLatin1String("kxAction"))
        return false;
    ActionData record(mimeData->property("kxActionData").toJsonObject());
    if (record.UUID.isEmpty())
        return false;
    record.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
    AddAction(record);
    return true;
}

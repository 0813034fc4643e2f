#include "cell/kxactioncanvaslabel.h"

#include "common/actionkindnames.h"
#include "devicemodel/modelgroups.h"
#include "profile/kxprofilemanager.h"

#include <QMimeData>

namespace {

using ActionKinds::kCarousel;

} // namespace

void KXActionCanvasLabel::AddAction(ActionData record)
{
    this->record().setMultiActionItemIndex(-1);

    this->record().applyNewActionDefaults(record);

    const QString modelKey = this->record().getCurrentDeviceUUID();
    if (!record.States.isEmpty())
        record.States = KXCellRecord::migrateNewActionStates(record.States, record.UUID, modelKey,
                                                             this->record().getController());

    setActionData(record, false);

    // The carousel's step time is read from the action on the cell, so its timer is prepared
    // once the new action is there rather than from whatever the cell held before.
    if (this->record().getThisActionUUID() == kCarousel)
        emit sigPlayPerformMultiActionLunBo();

    KXProfileManager *store = KXProfileManager::instance();
    this->record().storeAction();

    // A knob's page change acts on every page, so every page of the cell's own profile gets it
    // at the same place. The cell's profile, not the current device's: the cell may belong to
    // another connected device.
    if (this->record().getThisActionUUID() == ActionKinds::kPageChange
        && this->record().getController() == QLatin1String("Knob") && this->record().getTriggerSlotIndex() == -1
        && ModelGroups::isPageChangeFanOutModel(modelKey)) {
        const QJsonArray pages = store
                                     ->getProfilePages(this->record().getCurrentMainProfileName(),
                                                       this->record().getCurrentMainProfilePath())
                                     .value(QLatin1String("Pages"))
                                     .toArray();
        for (const QJsonValue &page : pages) {
            const QString pageId = page.toString();
            const QString pagePath = KXProfileManager::pageFolderPath(this->record().getCurrentMainProfileName(),
                                                                      this->record().getCurrentMainProfilePath(),
                                                                      pageId);
            if (pagePath.isEmpty())
                continue;
            store->onInsertAction(pageId, pagePath, this->record().getActionData());
        }
    }

    sendThisPixmap();

    if (this->record().getTriggerSlotIndex() != -1)
        emit sigActionTrigger(this->record().getActionData());

    if (this->record().getCurrentDevice())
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

#include "cell/cellrunner.h"

#include "cell/cellpluginsystem.h"
#include "common/kxservices.h"

#include "cell/multiactionrunner.h"
#include "profile/kxprofilemanager.h"

#include <QTimer>

namespace {

using MultiAction::kCarousel;

constexpr int kInteractiveBackgroundLocation = 100;

} // namespace

void KXCellRunner::stopPerformMultiAction()
{
    emit cell().sigClearMultiThreadControlList();
}

void KXCellRunner::willDisappear()
{
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    const QString uuid = record().getActionUUID();
    const QString context = record().getContext();
    plugins.willDisappear(uuid, context, record().getCurrentDeviceUUID(), record().subjectSettings(), record().getColumn(), record().getRow(),
                          record().getState(), !record().getMultiActionData().isEmpty(), record().getController(), record().getSerialNumber());
}

void KXCellRunner::willDisappearMultiActionItems(const QStringList &uuids)
{
    if (!uuids.isEmpty() && !MultiAction::tellsStepsByKind(record().getThisActionUUID()))
        return;
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    const QString modelKey = record().getCurrentDeviceUUID();
    const QJsonArray items = record().getMultiActionData();
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        const QString uuid = item.value(QLatin1String("UUID")).toString();
        if (uuid.isEmpty() || (!uuids.isEmpty() && !uuids.contains(uuid)))
            continue;
        const QString context = item.value(QLatin1String("ActionID")).toString().remove(QLatin1Char('-'));
        plugins.willDisappear(uuid, context, modelKey,
                              item.value(QLatin1String("Settings")).toObject(), record().getColumn(), record().getRow(),
                              item.value(QLatin1String("State")).toInt(0), true, record().getController(),
                              record().getSerialNumber());
    }
}

void KXCellRunner::placeInteractiveBackgroundAction(const QJsonObject &manifestAction)
{
    record().setLocation(kInteractiveBackgroundLocation);
    ActionData record(manifestAction);
    record.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
    cell().setActionData(record, false);
    // The profile keeps an interactive background at the place "10,10", where a page load finds
    // it and its removal looks for it; the hidden cell has no place of its own on the keys.
    this->record().setColumn(10);
    this->record().setRow(10);
    this->record().setCoordinates(QStringLiteral("10,10"));
    KXProfileManager::instance()->onInsertAction(this->record().getCurrentMainProfileName(), this->record().getCurrentMainProfilePath(),
                                                 this->record().getActionData());
}

void KXCellRunner::tryToStartDisplayLunbo()
{
    if (lunBoTimer)
        lunBoTimer->start();
}

void KXCellRunner::dropCarouselTimer()
{
    if (!lunBoTimer)
        return;
    lunBoTimer->stop();
    delete lunBoTimer;
    lunBoTimer = nullptr;
}

void KXCellRunner::startCarouselIfAny()
{
    if (record().getThisActionUUID() != kCarousel)
        return;
    emit cell().sigPlayPerformMultiActionLunBo();
    if (lunBoTimer)
        lunBoTimer->start();
}

#include "cell/cellrunner.h"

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
    KXProfileManager::instance()->onInsertAction(this->record().getCurrentMainProfileName(),
                                                 this->record().getCurrentMainProfilePath(),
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

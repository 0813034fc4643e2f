#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"

#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "devicemodel/modelgroups.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QFileInfo>
#include <QMovie>
#include <QTimer>

namespace {

constexpr int kInteractiveBackgroundLocation = 100;

} // namespace

// ---- Knob switch guard -------------------------------------------------------------------------

bool KXActionCanvasLabel::isKnobSwitchGuardModel(const QString &modelKey)
{
    return ModelGroups::isYiflan8ProFamily(modelKey);
}

bool KXActionCanvasLabel::takeKnobSwitchTurn()
{
    if (profileSwitchLocked)
        return false;
    profileSwitchLocked = true;
    profileSwitchUnlockTimer->start();
    return true;
}

bool KXActionCanvasLabel::isKnobSwitchGuarded() const
{
    return profileSwitchLocked;
}

// ---- Interactive background --------------------------------------------------------------------

void KXActionCanvasLabel::placeInteractiveBackgroundAction(const QJsonObject &manifestAction)
{
    record().setLocation(kInteractiveBackgroundLocation);
    ActionData record(manifestAction);
    record.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
    setActionData(record, false);
    // The profile keeps an interactive background at the place "10,10", where a page load finds
    // it and its removal looks for it; the hidden cell has no place of its own on the keys.
    this->record().setColumn(10);
    this->record().setRow(10);
    this->record().actionData.coordinates = QStringLiteral("10,10");
    KXProfileManager::instance()->onInsertAction(this->record().currentMainProfileName, this->record().currentMainProfilePath,
                                                 this->record().actionData);
}

/*
 * Holds a lock that admits one knob switch and refuses others while it is set.
 */
#include "cell/cellrunner.h"

#include "devicemodel/modelgroups.h"

#include <QTimer>

bool KXCellRunner::isKnobSwitchGuardModel(const QString &modelKey)
{
    return ModelGroups::isYiflan8ProFamily(modelKey);
}

bool KXCellRunner::takeKnobSwitchTurn()
{
    // A refused turn returns before the timer is started again.
    if (profileSwitchLocked)
        return false;
    profileSwitchLocked = true;
    profileSwitchUnlockTimer->start();
    return true;
}

bool KXCellRunner::isKnobSwitchGuarded() const
{
    return profileSwitchLocked;
}

bool KXCellRunner::GetIsOnKeyDown() const
{
    return isOnKeyDown;
}

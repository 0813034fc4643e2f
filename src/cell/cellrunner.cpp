#include "cell/cellrunner.h"

#include <QTimer>

KXCellRunner::KXCellRunner(KXActionCanvasLabel &cell)
    : owner(cell)
{
    // The volume hold loop reports each step from its own thread; the device is read here.
    connect(this, &KXCellRunner::sigVolumeHoldStepPrivate, this, &KXCellRunner::onVolumeHoldStep, Qt::QueuedConnection);

    profileSwitchLocked = false;
    profileSwitchUnlockTimer = new QTimer(this);
    profileSwitchUnlockTimer->setInterval(100);
    profileSwitchUnlockTimer->setSingleShot(true);
    connect(profileSwitchUnlockTimer, &QTimer::timeout, this, [this] { profileSwitchLocked = false; });
}

KXCellRunner::~KXCellRunner()
{
    if (profileSwitchUnlockTimer) {
        profileSwitchUnlockTimer->stop();
        profileSwitchUnlockTimer->deleteLater();
        profileSwitchUnlockTimer = nullptr;
    }
}

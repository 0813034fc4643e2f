#include "cell/cellrunner.h"

KXCellRunner::KXCellRunner(KXActionCanvasLabel &cell)
    : owner(cell)
{
    // The volume hold loop reports each step from its own thread; the device is read here.
    connect(this, &KXCellRunner::sigVolumeHoldStepPrivate, this, &KXCellRunner::onVolumeHoldStep,
            Qt::QueuedConnection);
}

KXCellRunner::~KXCellRunner() = default;

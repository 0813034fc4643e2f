// Stand-ins until the device-output half (animation, wheel and trigger pictures) is merged.
#include "cell/kxactioncanvaslabel.h"

QImage KXActionCanvasLabel::getActionWheelImage(bool flag)
{
    Q_UNUSED(flag)
    return QImage();
}

QImage KXActionCanvasLabel::getActionTriggerImage(bool flag)
{
    Q_UNUSED(flag)
    return QImage();
}

void KXActionCanvasLabel::tryToStartMotionGraphMovie() {}

/*
 * Sorts model keys by the boot logo and screensaver forms they take, mostly by passing the
 * question on to ModelGroups and DeviceFamilies. Only frameLogoSize combines several of these
 * answers with the firmware flag.
 */
#include "devicemodel/uploadmodelgroups.h"

#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"

namespace UploadModelGroups {

bool isVideoLogoModel(const QString &model)
{
    return ModelGroups::isVipel107Model(model);
}

bool isSizeLimitedVideoModel(const QString &model)
{
    return isVideoLogoModel(model) && !ModelGroups::isTonfov62Controller(model);
}

QSize frameLogoSize(const QString &model, bool newFirmware)
{
    if (model == QLatin1String("Drazuk639"))
        return QSize(480, 320);
    // The later three-mode models (Drazuk639 answered above) take the small frame.
    if ((isVideoLogoModel(model) && !newFirmware) || isKepov373Family(model)
        || ModelGroups::isAlwaysOlderFirmwareModel(model))
        return QSize(320, 240);
    // Reached by models in none of the groups above, and by video-logo models on new firmware that
    // are in neither other group.
    return QSize();
}

bool usesStillScreensaverWindow(const QString &model)
{
    return ModelGroups::isScreenModeModel(model);
}

bool isKepov373Family(const QString &model)
{
    return DeviceFamilies::isKepov373(model);
}

} // namespace UploadModelGroups

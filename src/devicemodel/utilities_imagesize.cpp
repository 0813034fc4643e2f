#include "devicemodel/utilities_imagesize.h"

#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "devicemodel/utilities_imagesize_tables.h"
#include "edition/devicedatasheet.h"


namespace Utilities {

namespace {

QSize square(int side)
{
    return QSize(side, side);
}

bool isFamily(const QString &model, DeviceOriginType family)
{
    return DeviceDatasheet::getOriginType(model) == family;
}

} // namespace

bool useLargeIcon()
{
    return readSetting(QStringLiteral("KexoraIconMode/LargeIcon"), false).toBool();
}

QSize getDeviceSize(const QString &model, const QString &controller, QSize size, int touchFlag)
{
    using namespace KXModelTables;
    const bool information = controller == u"Information";

    if (sizeRule1().contains(model))
        return square(useLargeIcon() ? 126 : 100);
    if (sizeRule2().contains(model)) {
        // Knob cells show a wide picture; touch-strip items take twice their size on screen.
        if (controller == u"Knob")
            return QSize(176, 112);
        if (touchFlag == 0)
            return square(112);
        if (controller == u"Keypad")
            return QSize(size.width() * 2, size.height() * 2);
        return square(112);
    }
    if (sizeRule3().contains(model))
        return square(64);
    if (sizeRule4().contains(model)) {
        // The secondary screen of these two models is as large as the cell that shows it.
        if (controller == u"SecondaryScreen" && (model == u"Sorzu9" || model == u"Vavral471") && !size.isEmpty())
            return size;
        return square(100);
    }
    if (sizeRule5().contains(model))
        return square(60);
    if (sizeRule6().contains(model))
        return square(information ? 80 : 85);
    if (sizeRule7().contains(model))
        return square(information ? 80 : 96);
    if (sizeRule8().contains(model))
        return square(96);
    if (sizeRule9().contains(model))
        return square(size == QSize(36, 36) ? 80 : 96);
    if (sizeRule10().contains(model))
        return square(60);
    if (sizeRule11().contains(model))
        return square(64);
    if (sizeRule12().contains(model))
        return square(70);
    if (isFamily(model, DeviceOriginType::Kepov373Family))
        return square(80);
    if (sizeRule14().contains(model))
        return square(80);
    if (isFamily(model, DeviceOriginType::Bajem90Family))
        return square(80);
    if (sizeRule16().contains(model))
        return square(74);
    if (sizeRule17().contains(model)) {
        // The whole family follows the one shared flag that the connection code keeps for it.
        return square(Dev_firmware_Ver.value(tonfovFirmwareKey()) ? 64 : 70);
    }
    return square(96);
}

} // namespace Utilities

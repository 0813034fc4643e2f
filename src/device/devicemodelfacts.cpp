#include "device/devicemodelfacts.h"

#include "devicemodel/inputmodels.h"
#include "devicemodel/utilities_keylayout.h"
#include "devicemodel/utilities_packet.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/kxmodelfacts.h"

namespace DeviceModelFacts {

void install()
{
    KXModelFacts::setInfoProvider([](const QString &modelKey) {
        KXModelInfo info;
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(modelKey);
        if (ids.first == 0 && ids.second == 0)
            return info;
        info.known = true;
        info.vendorId = int(ids.first);
        info.productId = int(ids.second);
        const Utilities::HidUsage hid = Utilities::hidUsageOf(modelKey);
        info.usagePage = hid.usagePage;
        info.usage = hid.usage;
        info.reportId = hid.reportId;
        int packetSize = 0;
        int packetSizeWithReportId = 0;
        if (Utilities::getDevicePacketSize(modelKey, packetSize, packetSizeWithReportId))
            info.packetSize = packetSize;
        // The keypads whose every key event runs a whole press send one event per press.
        info.reportsPressOnly = InputModels::isOneShotLocationModel(modelKey)
                                || InputModels::isOneShotKrezek7Model(modelKey)
                                || InputModels::isSingleEventModel(modelKey);
        return info;
    });
    KXModelFacts::setKeyMapProvider(
        [](const QString &modelKey, int keyCode) { return Utilities::mapToSoftwareLocation(modelKey, keyCode); });
}

} // namespace DeviceModelFacts

namespace {
// kexora_core is an object library, so this runs in the application and in every test program.
const bool installedAtStart = (DeviceModelFacts::install(), true);
} // namespace

#include "devicemodel/utilities_packet.h"

#include "devicemodel/utilities_packet_tables.h"
#include "edition/devicedatasheet.h"

namespace Utilities {

namespace {

const int kVendorUsagePage = 0xFFA0;
const int kVendorUsage = 1;

bool isFamily(const QString &model, DeviceOriginType family)
{
    return DeviceDatasheet::getOriginType(model) == family;
}

// The report id of a known model, or -1 for one the table does not know.
int reportIdOf(const QString &model)
{
    using namespace KXModelTables;
    if (hidRule1().contains(model) || hidRule2().contains(model))
        return 0;
    if (hidRule3().contains(model))
        return 4;
    if (hidRule4().contains(model) || isFamily(model, DeviceOriginType::Bajem90Family) || hidRule6().contains(model)
        || isFamily(model, DeviceOriginType::Kepov373Family) || hidRule8().contains(model))
        return 0;
    return -1;
}

// The packet size of a known model, or 0 for one the table does not know.
int packetSizeOf(const QString &model)
{
    using namespace KXModelTables;
    if (packetRule1().contains(model))
        return 64;
    if (packetRule2().contains(model) || isFamily(model, DeviceOriginType::Bajem90Family)
        || packetRule4().contains(model) || isFamily(model, DeviceOriginType::Kepov373Family)
        || packetRule6().contains(model))
        return 512;
    if (packetRule7().contains(model))
        return 1024;
    return 0;
}

} // namespace

bool get_usagePage_usage_reportId(int &usagePage, int &usage, int &reportId, QString model)
{
    const int id = reportIdOf(model);
    if (id < 0)
        return false;
    usagePage = kVendorUsagePage;
    usage = kVendorUsage;
    reportId = id;
    return true;
}

HidUsage hidUsageOf(const QString &model)
{
    HidUsage hid;
    get_usagePage_usage_reportId(hid.usagePage, hid.usage, hid.reportId, model);
    return hid;
}

bool getDevicePacketSize(const QString &model, int &packetSize, int &packetSizeWithReportId)
{
    const int size = packetSizeOf(model);
    if (size == 0)
        return false;
    packetSize = size;
    packetSizeWithReportId = size + 1;
    return true;
}

} // namespace Utilities

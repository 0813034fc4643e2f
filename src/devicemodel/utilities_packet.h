#pragma once

#include <QString>

namespace Utilities {

// HID usage page, usage and report id with which a device of the model is opened. False for a
// model the table does not know; the outputs are then left as they were (callers open such a
// device with -1, -1 and 0).
bool get_usagePage_usage_reportId(int &usagePage, int &usage, int &reportId, QString model);

// The same as one value: -1, -1 and 0 for a model the table does not know.
struct HidUsage
{
    int usagePage = -1;
    int usage = -1;
    int reportId = 0;
};
HidUsage hidUsageOf(const QString &model);

// Size of the model's reports, and that size plus one. False for a model the table does not
// know, with both outputs left as they were.
bool getDevicePacketSize(const QString &model, int &packetSize, int &packetSizeWithReportId);

} // namespace Utilities

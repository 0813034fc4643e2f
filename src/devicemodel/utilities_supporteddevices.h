#pragma once

#include <QString>

// Which devices the application deals with, and what the firmware update tool may do with them.
namespace Utilities {

// Whether the application supports a device model (the same in every edition).
bool isSoftwareSupportDevice(const QString &model);
// Whether a plugged-in USB device is one of the application's devices: the running edition's
// supported-device set decides first, the USB id table second.
bool isSoftwareSupportDevice(int vendorId, int productId);

// The lamp controller, accepted by its USB ids alone and handled apart from the keypads.
bool isLampControlDevice(int vendorId, int productId);

// Whether the update tool can update the firmware of a model online.
bool GetDevUpdateToolCanUpdate_dev(QString model);
// The name under which the update tool knows a model; "UnKnow" for a model it does not know.
QString GetDevNameFromUpdateTool(QString model);

} // namespace Utilities

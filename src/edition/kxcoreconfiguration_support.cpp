#include "edition/kxcoreconfiguration.h"

// The support decision by device name. Until the edition's supported-device list is read, no
// device name is accepted.
bool KXCoreConfiguration::isSupportThisDevice(const QString &deviceName)
{
    Q_UNUSED(deviceName)
    return false;
}

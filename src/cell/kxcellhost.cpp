/*
 * Finds a device's cell host by casting its QObject parent.
 */
#include "cell/kxcellhost.h"

#include "kxlibrary/kxdevice.h"

KXCellHost *KXCellHost::of(const KXDevice *device)
{
    return device ? dynamic_cast<KXCellHost *>(device->parent()) : nullptr;
}

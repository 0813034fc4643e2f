/*
 * Finds a device's editing view by casting its QObject parent.
 */
#include "cell/kxcelledithost.h"

#include "kxlibrary/kxdevice.h"

KXCellEditHost *KXCellEditHost::of(const KXDevice *device)
{
    return device ? dynamic_cast<KXCellEditHost *>(device->parent()) : nullptr;
}

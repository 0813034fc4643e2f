#include "kxlibrary/kxdevicemonitor.h"

#include <QCoreApplication>
#include <QThread>

KXDeviceMonitor *KXDeviceMonitor::instance()
{
    // Made on first use and kept for the run; moved to the application's thread so that its
    // affinity does not depend on which thread asked first.
    static KXDeviceMonitor *monitor = [] {
        auto *made = new KXDeviceMonitor;
        if (QCoreApplication::instance() && made->thread() != QCoreApplication::instance()->thread())
            made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return monitor;
}

void KXDeviceMonitor::notify(int vendorId, int productId, const QString &serialNumber, bool added)
{
    emit sigDeviceHotplug(vendorId, productId, serialNumber, added);
    if (added)
        emit sigDeviceArrived(vendorId, productId, serialNumber);
    else
        emit sigDeviceRemoved(vendorId, productId, serialNumber);
}

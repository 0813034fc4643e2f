#pragma once

#include <QObject>
#include <QString>

// Hot-plug notifications of every device source: virtual keypads plugged and unplugged, and
// USB HID hardware arriving and leaving (a system monitor calls notify()). The instance lives
// in the application's thread; connect with a context object and the notification arrives
// there, whatever thread reported it.
class KXDeviceMonitor : public QObject
{
    Q_OBJECT
public:
    static KXDeviceMonitor *instance();

    // Thread-safe.
    void notify(int vendorId, int productId, const QString &serialNumber, bool added);

signals:
    void sigDeviceHotplug(int vendorId, int productId, const QString &serialNumber, bool added);
    void sigDeviceArrived(int vendorId, int productId, const QString &serialNumber);
    void sigDeviceRemoved(int vendorId, int productId, const QString &serialNumber);

private:
    KXDeviceMonitor() = default;
};

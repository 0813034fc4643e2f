#include "app/kexora.h"

#include "kxlibrary/kxdevice.h"

#include <QPointer>

// The devices connected now, as the settings forms of the property inspector (the profile
// switch offers them) and the plugin system (plugins are told of them when they start) ask.

QList<QPair<QString, QString>> Kexora::connectedKeypads()
{
    QList<QPair<QString, QString>> devices;
    for (const QPointer<KXDevice> &device : getDeviceconnectlist()) {
        if (device)
            devices.append({device->getCurrentDeviceUUID(), device->getSerialNumber()});
    }
    return devices;
}

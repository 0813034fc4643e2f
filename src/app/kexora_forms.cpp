#include "app/kexora.h"

#include "inspector/forms/kxprofileforms.h"
#include "kxlibrary/kxdevice.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

#include <QPointer>

// What the settings forms of the property inspector need of the window: the profile switch
// offers the devices connected now and the profile panel's profiles.

void Kexora::installFormServices()
{
    const QPointer<Kexora> window = this;
    KXProfileFormServices services;
    services.connectedDevices = [window] {
        QList<QPair<QString, QString>> devices;
        if (!window)
            return devices;
        for (const QPointer<KXDevice> &device : window->getDeviceconnectlist()) {
            if (device)
                devices.append({device->getCurrentDeviceUUID(), device->getSerialNumber()});
        }
        return devices;
    };
    services.profilePanelList = [window] {
        if (!window || !window->kxDeviceProfileManageWidget)
            return QList<ProfileInformation>();
        return window->kxDeviceProfileManageWidget->getProfileInformationList();
    };
    KXProfileSwitchForm::setServices(services);
}

void Kexora::uninstallFormServices()
{
    KXProfileSwitchForm::setServices(KXProfileFormServices());
}

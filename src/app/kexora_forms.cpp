#include "app/kexora.h"

#include "inspector/forms/kxprofileforms.h"
#include "kxlibrary/kxdevice.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/pluginneighbours.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

#include <QPointer>

// What the settings forms of the property inspector and the plugin system need of the window:
// the devices connected now (the profile switch offers them, plugins are told of them when
// they start) and the profile panel's profiles.

namespace {

// (model key, serial number) of every device of the window's connection list.
QList<QPair<QString, QString>> connectedDevicesOf(Kexora *window)
{
    QList<QPair<QString, QString>> devices;
    if (!window)
        return devices;
    for (const QPointer<KXDevice> &device : window->getDeviceconnectlist()) {
        if (device)
            devices.append({device->getCurrentDeviceUUID(), device->getSerialNumber()});
    }
    return devices;
}

class WindowKeypads final : public PluginKeypads
{
public:
    QPointer<Kexora> window;
    QList<QPair<QString, QString>> connectedKeypads() const override { return connectedDevicesOf(window.data()); }
};

WindowKeypads &windowKeypads()
{
    static WindowKeypads keypads;
    return keypads;
}

} // namespace

void Kexora::installFormServices()
{
    const QPointer<Kexora> window = this;
    windowKeypads().window = this;
    KXPluginManager::setKeypads(&windowKeypads());
    KXProfileFormServices services;
    services.connectedDevices = [window] { return connectedDevicesOf(window.data()); };
    services.profilePanelList = [window] {
        if (!window || !window->kxDeviceProfileManageWidget)
            return QList<ProfileInformation>();
        return window->kxDeviceProfileManageWidget->getProfileInformationList();
    };
    KXProfileSwitchForm::setServices(services);
}

void Kexora::uninstallFormServices()
{
    KXPluginManager::setKeypads(nullptr);
    KXProfileSwitchForm::setServices(KXProfileFormServices());
}

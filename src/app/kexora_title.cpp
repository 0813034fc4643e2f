#include "app/kexora.h"

#include "inspector/kxpropertyinspectorwidget.h"

#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

// The window title names the product and tells whether the current device is connected, and
// when it is not, whether it is missing or there and could not be opened.

void Kexora::updateTitleDisplay(KXDevice *tmpDevice)
{
    if (!tmpDevice)
        return;
    LanguageUtilities *language = LanguageUtilities::instance();
    QString status;
    if (tmpDevice->isHidDeviceOpen())
        status = language->getTranslation(QStringLiteral("DeviceConnected"), QStringLiteral("设备已连接"));
    else if (tmpDevice->wasOpenRefused())
        status = language->getTranslation(QStringLiteral("DeviceNotOpened"), QStringLiteral("无法打开这个设备"));
    else
        status = language->getTranslation(QStringLiteral("DeviceNotDetected"), QStringLiteral("未检测到设备！"));
    setWindowTitle(KexoraDeviceRules::windowTitle(KXCoreConfiguration::getSoftwareName(),
                                                  KXCoreConfiguration::getSoftwareUUID(),
                                                  Utilities::getSoftwareVersion(), status));
}

void Kexora::updateDeviceStyle(QString deviceUUID)
{
    if (m_propertyInspector)
        m_propertyInspector->updateDeviceStyle(deviceUUID);
    // The profile list beside the view takes the look of the device's family as well.
    if (kxDeviceProfileManageWidget)
        kxDeviceProfileManageWidget->updateDeviceStyle(deviceUUID);
}

void Kexora::sigDisplayAngleChanged()
{
    if (actionCanvasWidget)
        actionCanvasWidget->updatecurrentDisplayWidget();
}

void Kexora::showActionCanvasWidget()
{
    leaveMultiActionEditor();
    if (actionCanvasWidget)
        actionCanvasWidget->show();
}

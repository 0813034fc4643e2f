#include "device/kxdeviceconnectlabel.h"

#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"

const QString KXDeviceConnectLabel::unselectedStyle = QStringLiteral(
    " QPushButton { border: 1px solid #797979; border-radius: 4px; color: #D3D3D3;  }");
const QString KXDeviceConnectLabel::selectedStyle = QStringLiteral(
    " QPushButton { border: 1px solid #3561AB; border-radius: 4px; color: #D3D3D3;  }");

KXDeviceConnectLabel::KXDeviceConnectLabel(KXDevice *device, QWidget *parent)
    : QPushButton(parent)
    , m_device(device)
{
    setFocusPolicy(Qt::NoFocus);
    if (device) {
        m_deviceUUID = device->getCurrentDeviceUUID();
        m_serialNumber = device->getSerialNumber();
        m_displayText = displayText(m_deviceUUID, m_serialNumber);
    }
}

KXDevice *KXDeviceConnectLabel::getCurrDevice() const
{
    return m_device.data();
}

void KXDeviceConnectLabel::setSelected(bool selected)
{
    m_selected = selected;
    setStyleSheet(selected ? selectedStyle : unselectedStyle);
}

QString KXDeviceConnectLabel::displayText(const QString &deviceUUID, const QString &serialNumber)
{
    return KXCoreConfiguration::getDeviceShownName(deviceUUID, serialNumber);
}

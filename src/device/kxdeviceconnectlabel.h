#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>

class KXDevice;

// One device button of the connected-device switcher, in the bar or in its floating list. It
// remembers the device's identity as it was when the button was made, so the texts stay usable
// after the device is gone; the device itself is only watched, never owned.
class KXDeviceConnectLabel : public QPushButton
{
    Q_OBJECT
public:
    explicit KXDeviceConnectLabel(KXDevice *device, QWidget *parent = nullptr);

    // The device the button stands for; null once that device has been destroyed.
    KXDevice *getCurrDevice() const;

    bool isSelected() const { return m_selected; }
    // The flag and the look always change together.
    void setSelected(bool selected);

    QString getDeviceUUID() const { return m_deviceUUID; }
    QString getDisplayText() const { return m_displayText; }
    QString getSerialNumber() const { return m_serialNumber; }

    // The model's display name, then "_" and the last four characters of the serial number
    // (all of it when shorter) so that two devices of one model can be told apart.
    static QString displayText(const QString &deviceUUID, const QString &serialNumber);

    static const QString unselectedStyle;
    static const QString selectedStyle;

private:
    bool m_selected = false;
    QString m_deviceUUID;
    QString m_displayText;
    QString m_serialNumber;
    QPointer<KXDevice> m_device;
};

#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class KXDevice;

// The knob of a replica whose knobs carry coloured lights: a round swatch in the light's colour.
// Clicking it asks for the light settings panel; a colour set there is stored for the device and
// sent to it. Each device keeps one light command holding the last colour of all four knobs,
// so every command carries the four lights and two devices never share colours.
class KXLightKnoLabel : public QWidget
{
    Q_OBJECT
public:
    explicit KXLightKnoLabel(KXDevice *device, QWidget *parent = nullptr);

    void setDeviceUUID(const QString &modelKey) { m_deviceUUID = modelKey; }
    void setSerialNumber(const QString &serialNumber) { m_serialNumber = serialNumber; }
    // Which of the device's knob lights (0 to 3) this is; shows and sends the stored colour.
    void setLoaction(int location);
    int getLoaction() const { return m_location; }
    // Sets, sends and stores a colour; an invalid colour changes nothing.
    void setLightColor(const QColor &colour);
    // Sends the device's light command with this light set to the colour; an invalid colour
    // resends the command as it stands.
    void sendDeviceLightChange(const QColor &colour);
    // The stored colour of this light, black when none is stored.
    QColor getbackgroundColor() const;
    // Whether the light is the one selected for editing: it then shows the selection outline.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

signals:
    void sigShowLightSettingWidget(KXLightKnoLabel *control);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showColour(const QColor &colour);

    int m_location = 0;
    bool m_selected = false;
    QPointer<KXDevice> m_device;
    QString m_deviceUUID;
    QString m_serialNumber;
};

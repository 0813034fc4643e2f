#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class KXDevice;
class KXDeviceConnectLabel;
class KXDeviceListWidget;
class QHBoxLayout;
class QPushButton;

// The bar of connected devices in the main window: up to three device buttons and an arrow
// that opens a floating list of every connected device, where the user chooses which devices
// the bar shows. Clicking a bar button makes its device the one whose profiles are shown.
class KXDeviceConnectListWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maximumButtons = 3;
    static constexpr int buttonWidth = 140;
    static constexpr int buttonHeight = 40;
    // The least room a button keeps between its text and its frame, on each side.
    static constexpr int textClearRoom = 5;

    static const QString barStyleListHidden;
    static const QString listStyleListHidden;
    static const QString barStyleListShown;
    static const QString listStyleListShown;

    // The floating list is placed in the same parent, so it can reach outside the bar.
    explicit KXDeviceConnectListWidget(QWidget *parent = nullptr);
    ~KXDeviceConnectListWidget() override;

    void appendDevice(KXDevice *device);
    void removeDevice(KXDevice *device);
    QList<QPointer<KXDevice>> &getDeviceconnectlist();

    // Marks the bar button whose text is `text` (exact) as the current device.
    void updateCurrentDeviceStyle(const QString &text);

    // Called by the floating list when the user selects or deselects one of its buttons.
    void appenddeviceLabelList(KXDeviceConnectLabel *listButton);
    void removedeviceLabelList(KXDeviceConnectLabel *listButton);

    // Lays the bar out again: device buttons in order, a stretch, the arrow last.
    void showLabel();
    // Applies the looks of the bar and the list that match the list's visibility.
    void setConnectListStyle();
    // Clicked handler of the bar's buttons: the clicked one becomes the selected one.
    void onclickedBtn();

    QList<KXDeviceConnectLabel *> deviceButtons() const { return m_deviceLabels; }
    KXDeviceListWidget *floatingList() const { return m_deviceListWidget; }
    QPushButton *arrowButton() const { return m_arrowButton; }

signals:
    // The user picked a device in the bar: its model key and its serial number (the receiver
    // looks the device up by model key, not by the text shown on the button).
    void sigSetCurrentDevice(const QString &deviceUUID, const QString &deviceSerialNumber);

private slots:
    void toggleFloatingWindow();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void addBarButton(KXDevice *device, const QString &text, bool withFont);
    void takeOut(KXDeviceConnectLabel *button);
    void dropVanishedDevices();

    QList<KXDeviceConnectLabel *> m_deviceLabels;
    QPushButton *m_arrowButton = nullptr;
    QList<QPointer<KXDevice>> m_devices;
    QPointer<KXDeviceListWidget> m_deviceListWidget;
    QHBoxLayout *m_layout = nullptr;
};

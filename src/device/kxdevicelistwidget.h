#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class KXDevice;
class KXDeviceConnectLabel;
class KXDeviceConnectListWidget;
class QGridLayout;

// The floating list of the connected-device switcher: one button per connected device, three
// to a row, in which the user picks the (at most three) devices that the bar shows. A selected
// button is one whose device has a button in the bar.
class KXDeviceListWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int buttonWidth = 140;
    static constexpr int buttonHeight = 24;
    static constexpr int maximumSelected = 3;

    // The list is placed in `parent` (the bar's parent); `owner` is the bar it serves.
    KXDeviceListWidget(QWidget *parent, KXDeviceConnectListWidget *owner);

    // Lays the buttons out in the grid and fits the height to the rows in use.
    void showDeviceListWidget();
    // Clicked handler of the list's buttons (the sender tells which one).
    void onclickedBtn();

    // Adds a button for a newly connected device; it starts selected while fewer than three are.
    KXDeviceConnectLabel *appendDeviceButton(KXDevice *device);
    // Removes the first button of the device; returns false when it has none.
    bool removeDeviceButton(KXDevice *device);
    // Removes the buttons of devices that no longer exist.
    void removeVanishedDevices();

    QList<KXDeviceConnectLabel *> deviceButtons() const { return m_deviceLabels; }
    int selectedCount() const { return m_selectedCount; }

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void takeOut(KXDeviceConnectLabel *button);

    QPointer<KXDeviceConnectListWidget> m_owner;
    QList<KXDeviceConnectLabel *> m_deviceLabels;
    QGridLayout *m_gridLayout = nullptr;
    int m_selectedCount = 0;
    int m_columns = 3;
};

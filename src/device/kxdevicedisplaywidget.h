#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class KXDevice;
class KXActionCanvasLabel;
class KXActionTouchBarWidget;

// The on-screen replica of one connected device. It owns the device's connection (KXDevice),
// lays out the device's cells and keeps them in step with the current profile and page.
// One header, one source file per concern (kxdevicedisplaywidget_<concern>.cpp). Every group
// below starts with its own access specifier.
class KXDeviceDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    KXDeviceDisplayWidget(QString modelKey, QString serialNumber, QWidget *parent = nullptr);
    ~KXDeviceDisplayWidget() override;

    // ==== Construction, connection and teardown (kxdevicedisplaywidget.cpp) =================



    // ==== Display refresh and background frame streaming (_display.cpp) ====================



    // ==== Device reports, idle screen-off and keyboard sleep (_reports.cpp) =================



    // ==== Page display and plugin visibility (_page.cpp, _visibility.cpp) ===================



    // ==== Folder and page navigation (_navigation.cpp) =======================================



    // ==== Replica layout and replicas (_layout.cpp, _replicas*.cpp) ==========================



    // ==== Keyboard functions (_keyboard.cpp) =================================================



    // ==== Device modes (_modes.cpp) ==========================================================



    // ==== Cell animations (_animations.cpp) ==================================================



    // ==== Network keypad link (_network.cpp) =================================================



    // ==== Key-cap pack import (_keycaps.cpp) =================================================



};

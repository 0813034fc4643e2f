#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>


// The full-screen overlay over the primary screen in which the user marks the region of the
// screen that a key or knob records (a rectangle, or a circle around its centre). It keeps the
// device view it works for; what happens with the region is up to the recording tools.
class kxriqualCapTool : public QWidget
{
    Q_OBJECT
public:
    explicit kxriqualCapTool(QWidget *deviceView);

    QWidget *deviceView() const { return m_deviceView; }

    // Options, adjusted by the opener before the window is shown.
    bool selectionEnabled = true;
    bool keyArea = true;              // true for a key, false for a knob
    bool rectangularSelection = true; // false: a circle around the centre
    bool showCentreImage = true;      // ":/images/XostolCap1.png" in a circular selection

    // Selection state.
    QRect selection;
    QPoint lastMousePoint;
    bool buttonPressed = false;
    bool handleGrabbed = false;
    bool resizing = false;
    QWidget *followUpWindow = nullptr;

signals:
    void selectionCompleted(const QRect &region);

private:
    QWidget *m_deviceView = nullptr; // not owned
};

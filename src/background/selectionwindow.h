#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

// The full-screen region selector over the primary screen from which a region is recorded as a
// video or taken as a screenshot. It keeps the device view it works for; the recording and
// screenshot toolbars it opens are its follow-up windows.
class SelectionWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SelectionWindow(QWidget *deviceView);

    QWidget *deviceView() const { return m_deviceView; }

    // Options, adjusted by the opener before the window is shown.
    bool selectionEnabled = true;
    bool keyArea = true;    // true for a key, false for a knob
    bool recordVideo = true; // false: a screenshot is taken

    // Selection state.
    QRect selection;
    QPoint lastMousePoint;
    bool buttonPressed = false;
    bool handleGrabbed = false;
    QWidget *recordToolbar = nullptr;
    QWidget *screenshotToolbar = nullptr;

signals:
    void selectionCompleted(const QRect &region);

private:
    QWidget *m_deviceView = nullptr; // not owned
};

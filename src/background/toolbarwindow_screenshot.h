#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class SelectionWindow;

// The screenshot toolbar under a region of the SelectionWindow: capture (the region goes to
// "shotscreen.jpg" and into a new screen background editor) and close.
class ToolbarWindow_screenshot : public QWidget
{
    Q_OBJECT
public:
    ToolbarWindow_screenshot(QRect geometry, QRect region, QWidget *selectionWindow);

    QRect region() const { return selectedRegion; }
    // The application-data path of the picture.
    static QString picturePath();

public slots:
    void onCloseBtn();
    void CapShotScreen();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect selectedRegion;
    QPointer<SelectionWindow> selectionWindow;
};

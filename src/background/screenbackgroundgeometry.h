#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// The screen background editor's rules that depend on the model group: the area list, the
// area sizes on the canvas and on the device, the key layout drawn over the area, and the
// geometry Apply cuts and places. Pure functions, so they are tested without a window.
namespace ScreenBackgroundGeometry {

enum class Group {
    SingleScreen, // one screen under all keys: 854 x 480
    ThirtyTwoKey, // 1024 x 600
    KeysAndKnob,  // keys area 800 x 300, knob area 800 x 150, whole screen 800 x 480
};

// An empty model key (no device) is a keys-and-knob model.
Group groupOf(const QString &modelKey);

// The translation keys of the area list, in index order.
QStringList areaKeys(Group group);

// The target area's size on the canvas and on the device for the area flags.
QSize canvasAreaSize(Group group, bool isTop, bool isFullScreen);
QSize deviceAreaSize(Group group, bool isTop, bool isFullScreen);

// The key outlines over an area (and the knob strip of a keys-and-knob whole screen).
struct KeyLayout
{
    int columns = 5;
    int rows = 2;
    int side = 0;
    int gapX = 0;
    int gapY = 0;
    bool knobStrip = false;
};
KeyLayout keyLayout(Group group, bool isFullScreen, QSize area);
QList<QRect> keyRects(Group group, bool isFullScreen, const QRect &area);

// What Apply cuts out of the placed picture and where it goes on the device.
struct ApplyGeometry
{
    QImage visible;     // the part of the shown picture over the area (black where it leaves it)
    QImage sourceCrop;  // the same part of the full-resolution source
    QImage deviceImage; // the source crop at the device's pixel size
    QPoint devicePos;   // where the device image goes on the device screen
    QRect clipping;     // the source rectangle a video is cut to (even size)
    QSize scale;        // the size a video frame is scaled to (even)
};
ApplyGeometry applyGeometry(const QImage &shown, const QImage &source, QPointF imagePos, const QRectF &area,
                            QSize deviceArea, bool keysArea);

// A value made even by clearing its lowest bit (toward zero for negative values).
int even(int value);

} // namespace ScreenBackgroundGeometry

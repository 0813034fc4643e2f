#pragma once

#include <QList>
#include <QRectF>
#include <QSize>

// The layout of the action wheel's picture: its canvas, the position dots and the five slots of
// the step animation. Pure rules; the cell draws with them.
namespace ActionWheel {

// The picture of a wheel or a trigger.
constexpr int kCanvasWidth = 176;
constexpr int kCanvasHeight = 112;
// Dots sit on this line, 15 pixels above the bottom edge.
constexpr int kDotLineY = 97;
constexpr int kMaxDots = 9;

struct Dot
{
    int centreX = 0;
    int radius = 5;
    bool highlighted = false;
};

// The position dots of a wheel of `itemCount` items showing item `index`: at most nine; beyond
// nine items the eighth dot stands for every middle item and a smaller ninth for the last.
QList<Dot> positionDots(int itemCount, int index);

// Slot 2 is the middle; 0 and 4 are off-stage places pictures enter from and leave to.
double slotOffset(int slot);
double slotScale(int slot);

// Where a picture at horizontal offset `offset` and scale `scale` is drawn, for a base picture
// of `baseSide` pixels: on two arms falling 5 degrees from the middle to each side. The picture
// that starts in the middle sits a little lower than the others.
QRectF pictureRect(double offset, double scale, int baseSide, bool startsInMiddle);

// The item a slot shows while `index` is in the middle, among `count` item pictures.
int slotItem(int index, int slot, int count);

// The middle item after a finished step: progress +1 steps to the previous item, -1 to the next.
int indexAfterStep(int index, int count, double progress);

} // namespace ActionWheel

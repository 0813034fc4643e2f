/*
 * Computes dot positions, picture rectangles and item indexes for the wheel from constants and
 * arguments alone; a slot outside 0 to 4 gets offset 0 and scale 1.
 */
#include "cell/actionwheelgeometry.h"

#include <cmath>

namespace ActionWheel {

namespace {

constexpr double kOffsets[5] = {-80.0, -50.0, 0.0, 50.0, 80.0};
constexpr double kScales[5] = {0.6, 0.75, 1.0, 0.75, 0.6};
// cos 5 degrees and sin 5 degrees.
constexpr double kArmCos = 0.99619469;
constexpr double kArmSin = 0.08715574;
constexpr double kCentreX = 88.0;
constexpr double kCentreY = 56.0;

int positiveModulo(int value, int count)
{
    // The remainder keeps the sign of the dividend, so -1 % 5 is -1; adding 5 and taking the
    // remainder again gives 4.
    return ((value % count) + count) % count;
}

} // namespace

QList<Dot> positionDots(int itemCount, int index)
{
    QList<Dot> dots;
    const int shown = qMin(itemCount, kMaxDots);
    int highlighted = -1;
    // With 12 items, index 7 to 10 light the eighth dot (k = 7) and index 11 the ninth; an index
    // out of range lights none.
    if (index < 8)
        highlighted = index;
    else if (index < itemCount)
        highlighted = index == itemCount - 1 ? 8 : 7;
    for (int k = 0; k < shown; ++k) {
        Dot dot;
        dot.centreX = kCanvasWidth * (k + 1) / (shown + 1);
        dot.highlighted = k == highlighted;
        dot.radius = !dot.highlighted && itemCount > kMaxDots && k == shown - 1 ? 3 : 5;
        dots.append(dot);
    }
    return dots;
}

double slotOffset(int slot)
{
    return slot >= 0 && slot < 5 ? kOffsets[slot] : 0.0;
}

double slotScale(int slot)
{
    return slot >= 0 && slot < 5 ? kScales[slot] : 1.0;
}

QRectF pictureRect(double offset, double scale, int baseSide, bool startsInMiddle)
{
    const double side = double(std::lround(scale * baseSide));
    const double centreX = kCentreX + offset * kArmCos;
    const double centreY = kCentreY + std::fabs(offset) * kArmSin;
    const double top = centreY - (startsInMiddle ? 0.6 : 0.68) * side;
    return QRectF(centreX - side / 2.0, top, side, side);
}

int slotItem(int index, int slot, int count)
{
    if (count <= 0)
        return -1;
    // Slot 2 gives index itself; with index 0 of 5, slot 0 gives (0 + 0 + 5 - 2) % 5 = 3.
    return positiveModulo(index + slot + count - 2, count);
}

int indexAfterStep(int index, int count, double progress)
{
    if (count <= 0)
        return index;
    if (progress == 1.0)
        return positiveModulo(count + index - 1, count);
    if (progress == -1.0)
        return positiveModulo(count + index + 1, count);
    return index;
}

} // namespace ActionWheel

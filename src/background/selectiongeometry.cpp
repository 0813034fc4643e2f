/*
 * Works out what the pointer touches on a selection and where its toolbar goes. Handles are found
 * against the stored corners, because a drag writes to those, while cursors are chosen from the
 * normalised region, because that is what is seen. Rectangles use 10-pixel zones; circles first
 * need a Ring from ring(), whose angle and distances hitCircle turns into a handle.
 */
#include "background/selectiongeometry.h"

#include <cmath>

namespace SelectionGeometry {

QRect normalised(const QRect &stored)
{
    return QRect(QPoint(std::min(stored.left(), stored.right()), std::min(stored.top(), stored.bottom())),
                 QPoint(std::max(stored.left(), stored.right()), std::max(stored.top(), stored.bottom())));
}

bool isNull(const QRect &stored)
{
    // Matches QRect's default state, with both width and height 0. A rectangle empty in only one
    // direction does not count as null.
    return stored.right() == stored.left() - 1 && stored.bottom() == stored.top() - 1;
}

namespace {

struct Near
{
    bool x1, x2, y1, y2;
};

// Takes the stored corners as they are: with crossed corners x1 is the edge seen on the right, and
// handle 1 still moves the stored top left.
Near nearCorners(const QRect &stored, QPoint p)
{
    return Near{std::abs(p.x() - stored.left()) <= 10, std::abs(p.x() - stored.right()) <= 10,
                std::abs(p.y() - stored.top()) <= 10, std::abs(p.y() - stored.bottom()) <= 10};
}

bool insideInner(const QRect &r, QPoint p)
{
    // Needs a region at least 21 pixels wide and high; a smaller one has no zone for moving it,
    // only edges and corners.
    return p.x() >= r.left() + 10 && p.x() <= r.right() - 10 && p.y() >= r.top() + 10 && p.y() <= r.bottom() - 10;
}

Qt::CursorShape edgeCursor(const QRect &r, QPoint p)
{
    const bool left = std::abs(p.x() - r.left()) <= 10;
    const bool right = std::abs(p.x() - r.right()) <= 10;
    const bool top = std::abs(p.y() - r.top()) <= 10;
    const bool bottom = std::abs(p.y() - r.bottom()) <= 10;
    // Corners come first, since a corner also satisfies the single-edge tests below.
    if ((left && top) || (right && bottom))
        return Qt::SizeFDiagCursor;
    if ((right && top) || (left && bottom))
        return Qt::SizeBDiagCursor;
    if (left || right)
        return Qt::SizeHorCursor;
    if (top || bottom)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

// The order settles ties: in a region 8 pixels wide a pointer can be near both sides, and the left
// one wins.
int edgeHandle(const Near &n)
{
    if (n.x1)
        return 5;
    if (n.x2)
        return 6;
    if (n.y1)
        return 7;
    if (n.y2)
        return 8;
    return 0;
}

} // namespace

std::optional<Hit> hitRectangle(const QRect &stored, QPoint pointer)
{
    if (isNull(stored))
        return std::nullopt;
    const QRect r = normalised(stored);
    const Near n = nearCorners(stored, pointer);
    Hit hit;
    hit.cursor = insideInner(r, pointer) ? Qt::SizeAllCursor : edgeCursor(r, pointer);
    // Tested before the corners, so a point exactly 10 pixels inside an edge moves the region
    // rather than resizing it.
    if (insideInner(r, pointer))
        hit.handle = -1;
    else if (n.x1 && n.y1)
        hit.handle = 1;
    else if (n.x2 && n.y2)
        hit.handle = 2;
    else if (n.x2 && n.y1)
        hit.handle = 3;
    else if (n.x1 && n.y2)
        hit.handle = 4;
    else
        hit.handle = edgeHandle(n);
    return hit;
}

Ring ring(const QRect &r, QPointF pointer, float margin)
{
    Ring values;
    const double width = r.width();
    const double height = r.height();
    const QPointF c(r.left() + width * 0.5, r.top() + height * 0.5);
    // Dividing by width and height turns the ellipse into a circle, and y is flipped. In degrees,
    // down is about 0, right 90, up 180 and left 270, with the lower left running from 0 to -90.
    values.angle = float(std::atan2(((c.y() - pointer.y()) / height) * 0.5, ((pointer.x() - c.x()) / width) * 0.5)
                         + 1.57);
    const QPointF b(c.x() + std::sin(values.angle) * width * 0.5, c.y() + std::cos(values.angle) * height * 0.5);
    // For a 200 x 100 region and a pointer straight to the right, the ring is at 100 and the
    // result is 110 with the default margin.
    values.ringDistance = float(std::hypot(b.x() - c.x(), b.y() - c.y()) + margin);
    values.pointerDistance = float(std::hypot(pointer.x() - c.x(), pointer.y() - c.y()));
    return values;
}

std::optional<Hit> hitCircle(const QRect &stored, QPoint pointer, const Ring &values)
{
    if (isNull(stored))
        return std::nullopt;
    Hit hit;
    if (values.pointerDistance > values.ringDistance)
        return hit;
    const double a = values.angle * 180 / 3.1415926;
    const QRect r = normalised(stored);
    // ringDistance includes the margin, so with 10 the resize band reaches from 10 pixels inside
    // the ring to 10 outside it.
    const bool moving = values.ringDistance - 20 > values.pointerDistance;
    const bool upperLeft = a >= 205 && a <= 250;
    const bool lowerRight = a >= 25 && a <= 70;
    const bool upperRight = a >= 115 && a <= 160;
    const bool lowerLeft = a >= -70 && a <= -25;
    if (moving)
        hit.cursor = Qt::SizeAllCursor;
    else if (upperLeft || lowerRight)
        hit.cursor = Qt::SizeFDiagCursor;
    else if (upperRight || lowerLeft)
        hit.cursor = Qt::SizeBDiagCursor;
    else
        hit.cursor = edgeCursor(r, pointer);
    if (moving)
        hit.handle = -1;
    else if (upperLeft)
        hit.handle = 1;
    else if (lowerRight)
        hit.handle = 2;
    else if (upperRight)
        hit.handle = 3;
    else if (lowerLeft)
        hit.handle = 4;
    else
        hit.handle = edgeHandle(nearCorners(stored, pointer));
    return hit;
}

QRect toolbarGeometry(const QRect &region, const QRect &screen, QSize size)
{
    const int W = size.width();
    const int H = size.height();
    const int tx = int(region.left() + region.width() * 0.5 - W / 2.0);
    const int ty = region.bottom() + 11;
    // Zero or negative: how far the toolbar must move back from the right and bottom edges. With a
    // region ending at 1079 on a 1080-high screen and a toolbar 80 high, dy is -91, so the toolbar
    // covers y = 999 to 1078 over the region.
    const int dx = std::min(0, screen.right() - (tx + W));
    const int dy = std::min(0, screen.bottom() - (region.bottom() + H + 11));
    const int sx = std::max(0, screen.left() - tx);
    const int sy = std::max(0, screen.top() - ty);
    return QRect(QPoint(std::max(tx, screen.left()) + dx, std::max(ty, screen.top()) + dy),
                 QPoint(tx + dx + sx + W - 1, region.bottom() + dy + sy + H + 10));
}

} // namespace SelectionGeometry

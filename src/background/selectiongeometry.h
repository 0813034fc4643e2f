#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <Qt>

#include <optional>

// The geometry of the screen region selection: normalising crossed corners, what the pointer
// is over, the circle mode's ring, and where a toolbar goes under a region. Pure functions.
namespace SelectionGeometry {

// The region from its two stored corners, whichever way they cross; the null rectangle
// (0, 0)-(-1, -1) gives the 2 x 2 region (-1, -1)-(0, 0).
QRect normalised(const QRect &stored);
bool isNull(const QRect &stored);

struct Hit
{
    int handle = 0; // -1 inside, 0 nothing, 1..4 corners, 5..8 edges
    Qt::CursorShape cursor = Qt::ArrowCursor;
};
// Rectangle hit test with 10-pixel zones around the stored corners; nothing for a null region.
std::optional<Hit> hitRectangle(const QRect &stored, QPoint pointer);

// The circle mode's values at a pointer: direction from the centre (radians), distance of the
// ring in that direction plus the margin, and the pointer's own distance.
struct Ring
{
    float angle = 0;
    float ringDistance = 0;
    float pointerDistance = 0;
};
Ring ring(const QRect &region, QPointF pointer, float margin = 10.0f);
std::optional<Hit> hitCircle(const QRect &stored, QPoint pointer, const Ring &values);

// Where a toolbar of the given size goes: centred 11 pixels under the region, pushed inside
// the screen at its right and bottom edges, never left of or above it.
QRect toolbarGeometry(const QRect &region, const QRect &screen, QSize size);

} // namespace SelectionGeometry

#pragma once

#include <QRectF>

class QPainter;
class QPalette;

// How a place that takes actions and holds none is drawn: a dashed outline inside its edge and a
// plus in its middle, in the palette's greyed text colour, so that a user sees where actions go.
// Empty knob screens, side screen places and an empty touch strip are drawn so.
namespace EmptyPlaceLook {

enum class Shape { Rounded, Round };

void paint(QPainter &painter, const QRectF &place, Shape shape, const QPalette &palette);
// The square the plus is drawn in.
QRectF markArea(const QRectF &place);

} // namespace EmptyPlaceLook

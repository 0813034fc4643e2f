#pragma once

#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <QString>

// Where a cell of the replica finds its slice of the shared background pictures of the models
// whose keys or knobs sit in front of one screen. Pure rules; the cell paints with them.
namespace CellSlices {

enum class KeySliceKind {
    None,
    RoundedRows, // two rows of five keys, slice drawn at its own size
    ScaledGrid,  // eight columns by four rows with margins, slice stretched over the cell
};

struct KeySlice
{
    KeySliceKind kind = KeySliceKind::None;
    QRect source;         // in the top picture, before it is cut to the picture's bounds
    qreal clipRadius = 0; // of the rounded clip inside the cell's frame
};

// The key slice of a cell at `location`, `cell` pixels large with `gap` pixels between cells.
KeySlice keySlice(const QString &modelKey, int location, const QSize &cell, int gap, qreal frameRadius);

// The knob slice of the bottom picture for knob locations 1 to 4; a null rectangle otherwise.
QRect knobSlice(int location, const QSize &cell, int gap);

// The clip of a knob slice: the outer knobs (1 and 4) round their outer corners, the inner
// ones are not clipped (an empty path).
QPainterPath knobClipPath(int location, const QSize &cell, int frameWidth, int radius);

} // namespace CellSlices

#include "cell/cellslicegeometry.h"

#include "devicemodel/modelgroups.h"

namespace CellSlices {

namespace {

constexpr int kGridColumns = 8;
constexpr int kGridRows = 4;
constexpr int kGridLeftMargin = 4;
constexpr int kGridTopMargin = 27;
constexpr qreal kGridClipRadius = 6;
// The rows' clip is a little tighter than the frame's corners.
constexpr qreal kRowClipInset = 3;

} // namespace

KeySlice keySlice(const QString &modelKey, int location, const QSize &cell, int gap, qreal frameRadius)
{
    KeySlice slice;
    const int w = cell.width();
    const int h = cell.height();
    if (ModelGroups::isZatrek77ProModel(modelKey)) {
        if (location >= 11 && location <= 15)
            slice.source = QRect((location - 11) * (w + gap), 0, w, h);
        else if (location >= 6 && location <= 10)
            slice.source = QRect((location - 6) * (w + gap), h + gap, w, h);
        else
            return slice;
        slice.kind = KeySliceKind::RoundedRows;
        slice.clipRadius = qAbs(frameRadius - kRowClipInset);
    } else if (ModelGroups::isBajem90Family(modelKey)) {
        if (location < 1 || location > kGridColumns * kGridRows)
            return slice;
        const int column = (location - 1) % kGridColumns;
        const int row = kGridRows - 1 - (location - 1) / kGridColumns;
        slice.source = QRect(column * (w + gap) + kGridLeftMargin, row * (h + gap) + kGridTopMargin, w, h);
        slice.kind = KeySliceKind::ScaledGrid;
        slice.clipRadius = kGridClipRadius;
    }
    return slice;
}

QRect knobSlice(int location, const QSize &cell, int gap)
{
    if (location < 1 || location > 4)
        return QRect();
    return QRect((location - 1) * (cell.width() + gap), 0, cell.width(), cell.height());
}

QPainterPath knobClipPath(int location, const QSize &cell, int frameWidth, int radius)
{
    const int d = frameWidth;
    const int r = radius;
    const int width = cell.width() - 2 * d;
    const int height = cell.height() - 2 * d;
    QPainterPath path;
    if (location == 1) {
        path.moveTo(d + r, d);
        path.arcTo(QRectF(d, d, 2 * r, 2 * r), 90, 90);
        path.lineTo(d, d + height - r);
        path.arcTo(QRectF(d, d + height - 2 * r, 2 * r, 2 * r), 180, 90);
        path.lineTo(d + width, d + height);
        path.lineTo(d + width, d);
        path.lineTo(d + r, d);
    } else if (location == 4) {
        path.moveTo(d, d);
        path.lineTo(d + width - r, d);
        path.arcTo(QRectF(d + width - 2 * r, d, 2 * r, 2 * r), 90, -90);
        path.lineTo(d + width, d + height - r);
        path.arcTo(QRectF(d + width - 2 * r, d + height - 2 * r, 2 * r, 2 * r), 0, -90);
        path.lineTo(d, d + height);
        path.lineTo(d, d);
    }
    return path;
}

} // namespace CellSlices

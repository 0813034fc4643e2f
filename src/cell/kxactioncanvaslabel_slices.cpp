#include "cell/kxactioncanvaslabel.h"

#include "cell/cellslicegeometry.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"

#include <QPainter>
#include <QPainterPath>

// Behind its own picture a cell shows its slice of the view's shared background pictures: the
// top picture behind the keys, the bottom picture behind the knob row.

void KXActionCanvasLabel::paintEvent(QPaintEvent *event)
{
    const QSize cellSize = size();
    const QPixmap &top = *firstSpanPixmap;
    const SpanGeometry &keys = firstSpanGeometry;
    if (!top.isNull() && keys.frameWidth > 0 && keys.cornerRadius > 0 && keys.keyGap > 0) {
        const CellSlices::KeySlice slice = CellSlices::keySlice(getCurrentDeviceUUID(), location, cellSize,
                                                                keys.keyGap, keys.cornerRadius);
        const QRect source = slice.source.intersected(top.rect());
        if (slice.kind != CellSlices::KeySliceKind::None && !source.isEmpty()) {
            QPainter painter(this);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                   | QPainter::SmoothPixmapTransform);
            const int b = int(keys.frameWidth);
            QPainterPath clip;
            clip.addRoundedRect(QRectF(b, b, cellSize.width() - 2 * b, cellSize.height() - 2 * b),
                                slice.clipRadius, slice.clipRadius);
            painter.setClipPath(clip);
            if (slice.kind == CellSlices::KeySliceKind::ScaledGrid)
                painter.drawPixmap(QPoint(0, 0), top.copy(source).scaled(cellSize, Qt::IgnoreAspectRatio,
                                                                         Qt::FastTransformation));
            else
                painter.drawPixmap(QPoint(0, 0), top, source);
            painter.setClipping(false);
        }
    }

    const QPixmap &bottom = *secondSpanPixmap;
    const SpanGeometry &knobs = secondSpanGeometry;
    // The knob strip follows the device type the settings record, not the cell's own device.
    if (!bottom.isNull() && knobs.frameWidth >= 0 && knobs.cornerRadius >= 0 && knobs.keyGap >= 0
        && ModelGroups::isZatrek77ProModel(Utilities::getCurrentDevice())) {
        const QRect source = CellSlices::knobSlice(location, cellSize, knobs.keyGap).intersected(bottom.rect());
        if (!source.isEmpty()) {
            QPainter painter(this);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                   | QPainter::SmoothPixmapTransform);
            const QPainterPath clip = CellSlices::knobClipPath(location, cellSize, int(knobs.frameWidth),
                                                               int(knobs.cornerRadius));
            if (!clip.isEmpty())
                painter.setClipPath(clip);
            painter.drawPixmap(QPoint(0, 0), bottom, source);
            painter.setClipping(false);
        }
    }

    QLabel::paintEvent(event);
}

#include "cell/emptyplacelook.h"

#include <QPainter>
#include <QPalette>

namespace EmptyPlaceLook {

QRectF markArea(const QRectF &place)
{
    const qreal arm = qMin(place.width(), place.height()) / 8.0;
    const QPointF centre = place.center();
    return QRectF(centre - QPointF(arm, arm), centre + QPointF(arm, arm));
}

void paint(QPainter &painter, const QRectF &place, Shape shape, const QPalette &palette)
{
    const QColor colour = palette.color(QPalette::PlaceholderText);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    const QRectF frame = place.adjusted(4.5, 4.5, -4.5, -4.5);
    if (shape == Shape::Round)
        painter.drawEllipse(frame);
    else
        painter.drawRoundedRect(frame, 8, 8);
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    const QRectF mark = markArea(place);
    const QPointF centre = mark.center();
    painter.drawLine(QPointF(mark.left(), centre.y()), QPointF(mark.right(), centre.y()));
    painter.drawLine(QPointF(centre.x(), mark.top()), QPointF(centre.x(), mark.bottom()));
    painter.restore();
}

} // namespace EmptyPlaceLook

/*
 * Paints the knob as two ellipses, first the shaded ring over the whole widget and then a smaller
 * disc that covers its middle, so the order of drawing matters.
 */
#include "device/kxknobbackground.h"

#include <QConicalGradient>
#include <QPainter>
#include <QRadialGradient>

KXKnobBackground::KXKnobBackground(const QColor &colour, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
{
    setStyleSheet(QStringLiteral("QWidget { border: none; background-color: %1; }").arg(colour.name()));
}

void KXKnobBackground::paintEvent(QPaintEvent *event)
{
    const int w = width();
    const int h = height();
    {
        // The inner block destroys this painter, and so ends its painting, before the base class
        // handler runs.
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        QPen pen = painter.pen();
        pen.setColor(m_colour);
        painter.setPen(pen);

        // The gradient is centred on the top-left corner, so the ring shows only its last
        // quarter: a sweep of grey shades.
        QConicalGradient ring(0, 0, 0);
        // Positions run counter-clockwise from three o'clock, so the left edge lies at 0.75 and
        // the top edge nears 1.0.
        ring.setColorAt(0.0, Qt::transparent);
        ring.setColorAt(0.75, QColor(75, 75, 75));
        ring.setColorAt(0.8, QColor(35, 35, 35));
        ring.setColorAt(0.85, Qt::black);
        ring.setColorAt(0.88, QColor(75, 75, 75));
        ring.setColorAt(0.9, QColor(110, 110, 110));
        ring.setColorAt(0.95, QColor(35, 35, 35));
        ring.setColorAt(1.0, Qt::black);
        painter.setBrush(ring);
        painter.drawEllipse(0, 0, w, h);

        QRadialGradient disc((w - 1) / 2, (h - 1) / 2, w / 2);
        disc.setColorAt(0.0, m_colour);
        disc.setColorAt(1.0, m_colour);
        painter.setBrush(disc);
        // For a width of 100 the disc is 80 wide and starts at 1 + 20 / 2 = 11.
        const int sw = int(0.8 * w);
        const int sh = int(0.8 * h);
        painter.drawEllipse(1 + (w - sw) / 2, 1 + (h - sh) / 2, sw, sh);
    }
    QWidget::paintEvent(event);
}

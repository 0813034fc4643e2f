#include "app/darklookstyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace {

// The largest square in the middle of `rect`, set half a pixel in so a 1-pixel pen stays sharp.
QRectF squareIn(const QRect &rect)
{
    const int side = qMin(rect.width(), rect.height());
    const QRect square(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
    return QRectF(square).adjusted(0.5, 0.5, -0.5, -0.5);
}

void drawMark(QPainter *painter, const QStyleOption *option, bool round)
{
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool on = option->state & (QStyle::State_On | QStyle::State_NoChange);
    const QRectF box = squareIn(option->rect);
    if (box.width() < 4)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (on) {
        const QColor face = enabled ? DarkLook::highlight : DarkLook::greyedMarkFrame;
        painter->setPen(QPen(face, 1));
        painter->setBrush(face);
    } else {
        QColor frame = enabled ? DarkLook::markFrame : DarkLook::greyedMarkFrame;
        if (enabled && (option->state & QStyle::State_MouseOver))
            frame = DarkLook::text;
        painter->setPen(QPen(frame, 1));
        painter->setBrush((option->state & QStyle::State_Sunken) ? DarkLook::button : DarkLook::base);
    }
    if (round)
        painter->drawEllipse(box);
    else
        painter->drawRoundedRect(box, 2, 2);
    if (on) {
        const QColor mark = enabled ? DarkLook::text : DarkLook::window;
        const qreal w = box.width();
        const QPointF at = box.topLeft();
        if (round) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(mark);
            painter->drawEllipse(box.center(), w * 0.22, w * 0.22);
        } else {
            QPen pen(mark, qMax(1.5, w / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            if (option->state & QStyle::State_NoChange) {
                painter->drawLine(QPointF(at.x() + w * 0.27, box.center().y()),
                                  QPointF(at.x() + w * 0.73, box.center().y()));
            } else {
                QPainterPath tick;
                tick.moveTo(at + QPointF(w * 0.24, w * 0.52));
                tick.lineTo(at + QPointF(w * 0.43, w * 0.71));
                tick.lineTo(at + QPointF(w * 0.77, w * 0.31));
                painter->drawPath(tick);
            }
        }
    }
    painter->restore();
}

void drawSlider(const QStyle *style, const QStyleOptionSlider *slider, QPainter *painter, const QWidget *widget)
{
    const bool enabled = slider->state & QStyle::State_Enabled;
    const QRect groove = style->subControlRect(QStyle::CC_Slider, slider, QStyle::SC_SliderGroove, widget);
    const QRect handle = style->subControlRect(QStyle::CC_Slider, slider, QStyle::SC_SliderHandle, widget);
    const bool horizontal = slider->orientation == Qt::Horizontal;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (slider->subControls & QStyle::SC_SliderGroove) {
        const qreal thickness = 4;
        const QRectF track = horizontal ? QRectF(groove.left(), groove.center().y() + 0.5 - thickness / 2,
                                                 groove.width(), thickness)
                                        : QRectF(groove.center().x() + 0.5 - thickness / 2, groove.top(), thickness,
                                                 groove.height());
        painter->setBrush(DarkLook::greyedMarkFrame);
        painter->drawRoundedRect(track, thickness / 2, thickness / 2);
        // The part up to the handle shows the value.
        QRectF filled = track;
        if (horizontal) {
            if (slider->upsideDown)
                filled.setLeft(handle.center().x());
            else
                filled.setRight(handle.center().x());
        } else if (slider->upsideDown) {
            filled.setTop(handle.center().y());
        } else {
            filled.setBottom(handle.center().y());
        }
        painter->setBrush(enabled ? DarkLook::highlight : DarkLook::muted);
        painter->drawRoundedRect(filled, thickness / 2, thickness / 2);
    }
    if (slider->subControls & QStyle::SC_SliderHandle) {
        const QRectF knob = squareIn(handle);
        painter->setBrush(enabled ? DarkLook::text : DarkLook::greyedMarkFrame);
        if (enabled && (slider->state & QStyle::State_HasFocus))
            painter->setPen(QPen(DarkLook::highlight, 1));
        painter->drawEllipse(knob);
    }
    painter->restore();
}

} // namespace

DarkLookStyle::DarkLookStyle(QStyle *base)
    : QProxyStyle(base)
{
}

void DarkLookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck: drawMark(painter, option, false); return;
    case PE_IndicatorRadioButton: drawMark(painter, option, true); return;
    default: QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void DarkLookStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                       const QWidget *widget) const
{
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_Slider || !slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Tick marks are the base style's; the groove and the handle are the look's.
    if ((slider->subControls & SC_SliderTickmarks) && slider->tickPosition != QSlider::NoTicks) {
        QStyleOptionSlider ticks(*slider);
        ticks.subControls = SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(control, &ticks, painter, widget);
    }
    drawSlider(this, slider, painter, widget);
}

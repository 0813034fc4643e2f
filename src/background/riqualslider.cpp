/*
 * Two horizontal sliders that paint themselves from a shared groove and a shared value-to-pixel
 * mapping. The groove is inset by 10 pixels on both sides, so values spread over width() - 20
 * pixels, 155 at the fixed width of 175. RiqualSlider changes only the painting and keeps
 * QSlider's mouse handling, while CustomSliderT replaces that too and sets its value straight from
 * the pointer's x.
 */
#include "background/riqualslider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

// Leaves the painter without a pen, which is why RiqualSlider's handle has no outline.
void paintGroove(QPainter &painter, int w, int h, int grooveHeight)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 150, 150));
    painter.drawRoundedRect(QRect(10, h / 2 - grooveHeight / 2, w - 20, grooveHeight), grooveHeight / 2,
                            grooveHeight / 2);
}

// Returns 0 at the minimum and width() - 20 at the maximum; callers add the 10-pixel inset
// themselves.
int handlePosition(const QSlider *slider)
{
    return QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), slider->value(), slider->width() - 20,
                                           false);
}

} // namespace

RiqualSlider::RiqualSlider(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    setFixedWidth(175);
}

void RiqualSlider::setGrooveHeight(int height)
{
    m_grooveHeight = height;
    update();
}

void RiqualSlider::setHandleRadius(int radius)
{
    m_handleRadius = radius;
    update();
}

int RiqualSlider::handleCentreX() const
{
    // With the default radius of 6 the centre runs from 0 - 3 + 10 = 7 to 155 - 3 + 10 = 162.
    return handlePosition(this) - m_handleRadius / 2 + 10;
}

void RiqualSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paintGroove(painter, width(), height(), m_grooveHeight);
    painter.setBrush(QColor(249, 249, 249));
    painter.drawEllipse(QPoint(handleCentreX(), height() / 2), m_handleRadius, m_handleRadius);
}

CustomSliderT::CustomSliderT(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    setFixedWidth(175);
}

void CustomSliderT::setGrooveHeight(int height)
{
    if (height != m_grooveHeight) {
        m_grooveHeight = height;
        update();
    }
}

void CustomSliderT::setHandleRadius(int radius)
{
    if (radius != m_handleRadius) {
        m_handleRadius = radius;
        update();
    }
}

void CustomSliderT::setShowTicks(bool show)
{
    if (show != m_showTicks) {
        m_showTicks = show;
        update();
    }
}

QList<int> CustomSliderT::tickLefts() const
{
    QList<int> lefts;
    const int range = maximum() - minimum();
    if (range < 0)
        return lefts;
    // A single value gets one dot at the left end; the loop below would divide by zero.
    if (range == 0)
        return {8};
    // One dot per integer value. The 8 is the 10-pixel inset less half of the 4-pixel dot.
    // Multiplying before dividing keeps the spacing even: at width 175 and range 10, the second
    // dot is at 155 / 10 + 8 = 23.
    for (int i = 0; i <= range; ++i)
        lefts << i * (width() - 20) / range + 8;
    return lefts;
}

int CustomSliderT::valueAt(int x) const
{
    // At least 1, so a widget of 20 pixels or less does not divide by zero. For a range of 0 to 10
    // at width 175, x = 80 gives 10 * 80 / 155 = 5. Results outside the range are bounded by
    // setValue.
    const int span = std::max(1, width() - 20);
    return minimum() + (maximum() - minimum()) * x / span;
}

void CustomSliderT::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int h = height();
    paintGroove(painter, width(), h, m_grooveHeight);
    if (m_showTicks) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        for (int left : tickLefts())
            painter.drawEllipse(QRect(left, h / 2 - 2, 4, 4));
    }
    painter.setBrush(QColor(249, 249, 249));
    painter.drawEllipse(QPoint(handlePosition(this) - m_handleRadius / 2 + 10, h / 2), m_handleRadius, m_handleRadius);
}

void CustomSliderT::mousePressEvent(QMouseEvent *event)
{
    // The base class is not called, so QSlider's own page stepping does not compete with the jump.
    setValue(valueAt(event->position().toPoint().x()));
    m_pressed = true;
}

void CustomSliderT::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    setValue(valueAt(event->position().toPoint().x()));
    update();
}

void CustomSliderT::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
}

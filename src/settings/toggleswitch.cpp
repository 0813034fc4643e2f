/*
 * Paints the switch and handles its clicks: a left press flips the state through setChecked, which
 * starts the animation that writes the offset property, and each write schedules a repaint with
 * the knob further along.
 */
#include "settings/toggleswitch.h"

#include <QMouseEvent>
#include <QPainter>

ToggleSwitch::ToggleSwitch(unsigned int height, QWidget *parent)
    : QWidget(parent)
    , m_animation(this, QByteArrayLiteral("offset"))
{
    m_animation.setDuration(150);
    if (height != 0)
        setFixedSize(int(2 * height), int(height));
    setCursor(Qt::PointingHandCursor);
}

void ToggleSwitch::setOffset(int offset)
{
    m_offset = offset;
    update();
}

QSize ToggleSwitch::sizeHint() const
{
    return QSize(32, 16);
}

void ToggleSwitch::setChecked(bool checked)
{
    // Setting the present state again emits nothing and leaves a running slide alone.
    if (checked == m_checked)
        return;
    m_checked = checked;
    emit toggled(checked);
    // The knob's end is taken from the size the switch has now.
    m_animation.stop();
    m_animation.setStartValue(m_offset);
    // A 32 by 16 switch slides the knob between 0 and 32 - 16 = 16, where its right edge meets the
    // track's.
    m_animation.setEndValue(checked ? width() - height() : 0);
    m_animation.start();
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_checked ? QColor(0, 200, 83) : QColor(204, 204, 204));
    const int radius = height() / 2;
    painter.drawRoundedRect(QRect(0, 0, width(), height()), radius, radius);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(m_offset, 0, height(), height()));
}

void ToggleSwitch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setChecked(!m_checked);
    QWidget::mousePressEvent(event);
}

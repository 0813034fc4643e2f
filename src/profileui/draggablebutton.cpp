/*
 * Lets a button follow the mouse sideways while the left button is held: the press records an
 * offset, each move clamps the new x to slideBounds, and the release ends the slide.
 */
#include "profileui/draggablebutton.h"

#include <QLayout>
#include <QMouseEvent>

DraggableButton::DraggableButton(QWidget *parent)
    : QPushButton(parent)
{
}

void DraggableButton::slideBounds(int *left, int *right) const
{
    int items = 0;
    int spacing = 0;
    int others = 0;
    if (m_layout) {
        items = m_layout->count();
        spacing = m_layout->spacing();
        for (int i = 0; i < items; ++i) {
            QWidget *widget = m_layout->itemAt(i)->widget();
            if (widget && widget != this)
                others += widget->width();
        }
    }
    // The button's own width is left out. With 3 items, spacing 10, two others of 40, a parent of
    // 300 and an own width of 40, occupied is 100, left is 110 and right is 140.
    const int occupied = (items - 1) * spacing + others;
    const int parentWidth = parentWidget() ? parentWidget()->width() : 0;
    const int l = (parentWidth - occupied) / 2 + spacing;
    *left = l;
    *right = l + items * spacing + others - 2 * width();
}

void DraggableButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_draggable) {
        m_pressed = true;
        // Global and parent coordinates differ by a constant that cancels in the move: pressed at
        // global x 530 with the button at 100, the offset is 430, so the mouse at 545 gives 115.
        m_pressOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
    }
    QAbstractButton::mousePressEvent(event);
}

void DraggableButton::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && (event->buttons() & Qt::LeftButton) && m_draggable) {
        int left = 0;
        int right = 0;
        slideBounds(&left, &right);
        const int wanted = event->globalPosition().toPoint().x() - m_pressOffset.x();
        move(qMin(qMax(wanted, left), right), y());
        event->accept();
    }
    QPushButton::mouseMoveEvent(event);
}

void DraggableButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    QAbstractButton::mouseReleaseEvent(event);
}

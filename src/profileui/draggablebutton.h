#pragma once

#include <QPoint>
#include <QPushButton>

class QLayout;

// A page button that slides sideways under the mouse while the left button is held, kept within
// the room its page bar's row leaves. The bar watches it and reorders the pages.
class DraggableButton : public QPushButton
{
    Q_OBJECT
public:
    explicit DraggableButton(QWidget *parent = nullptr);

    // The bar's row that holds the button; set right after construction.
    void setButtonLayout(QLayout *layout) { m_layout = layout; }
    QLayout *buttonLayout() const { return m_layout; }

    bool isPressed() const { return m_pressed; }
    void setPressed(bool pressed) { m_pressed = pressed; }
    bool isDraggable() const { return m_draggable; }

    // The x a slide may reach in the parent: [left, right]; right wins when they cross.
    void slideBounds(int *left, int *right) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_pressOffset;
    bool m_pressed = false;
    bool m_draggable = true;
    QLayout *m_layout = nullptr;
};

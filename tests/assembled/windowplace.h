#pragma once

// Where a window opened from another should stand: centred on the opener's window, as far as
// the screen lets it.

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace WindowPlace {

// Where a window of this size stands centred on the opener's window, kept on the screen.
inline QPoint centredPlace(const QWidget *window, const QWidget *opener)
{
    const QWidget *owner = opener->window();
    const QRect area = owner->screen()->availableGeometry();
    QRect placed(QPoint(0, 0), window->frameGeometry().size());
    placed.moveCenter(owner->frameGeometry().center());
    placed.moveRight(qMin(placed.right(), area.right()));
    placed.moveBottom(qMin(placed.bottom(), area.bottom()));
    placed.moveLeft(qMax(placed.left(), area.left()));
    placed.moveTop(qMax(placed.top(), area.top()));
    return placed.topLeft();
}

inline bool standsCentred(const QWidget *window, const QWidget *opener)
{
    const QPoint offset = window->frameGeometry().topLeft() - centredPlace(window, opener);
    // A window manager's frame, added once the window shows, may move it by a few pixels.
    return qAbs(offset.x()) <= 8 && qAbs(offset.y()) <= 8;
}

inline QString where(const QWidget *window)
{
    return QStringLiteral("at %1,%2").arg(window->x()).arg(window->y());
}

} // namespace WindowPlace

#pragma once

#include <QPoint>

// Left-button events at points of the desktop, for drags: a press, a move with the button held,
// and a release. The event types are those the callers pass to postEvent: 1 left button down,
// 2 left button up, 6 left-button drag; 5 moves without a button.
class QuartzMouse
{
public:
    enum EventType { LeftMouseDown = 1, LeftMouseUp = 2, MouseMoved = 5, LeftMouseDragged = 6 };

    static void postEvent(int type, const QPoint &position);
    static void press(const QPoint &position);
    static void move(const QPoint &position);
    static void release(const QPoint &position);
};

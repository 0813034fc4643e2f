#pragma once

#include <QObject>

// Simulated pointer events on the computer, at points of the whole desktop. Made per use by the
// callers, on any thread. The last flag of the calls is accepted and has no effect here.
class SimulatedMouseEvent : public QObject
{
    Q_OBJECT

public:
    // The buttons as actions store them; for the wheel calls, 2 turns the vertical wheel and 3
    // the horizontal one. Clicking either wheel is a middle click.
    enum MouseButton {
        LeftButton = 0,
        RightButton = 1,
        VerticalWheel = 2,
        HorizontalWheel = 3,
        SideButton1 = 4,
        SideButton2 = 5,
    };
    Q_ENUM(MouseButton)

    explicit SimulatedMouseEvent(QObject *parent = nullptr);

    // Moves to (x, y), then presses and/or releases the button there.
    void simulateMouseClick(MouseButton button, int x, int y, bool press, bool release, bool flag);
    void simulateMouseDoubleClick(MouseButton button, int x, int y, bool flag);
    void simulateMouseMove(int x, int y, bool flag);
    // Turns a wheel by whole steps: positive amounts scroll up (vertical) or left (horizontal).
    void simulateMouseWheelMovement(MouseButton wheel, int amount);

    // The X button number of a stored button (1 left, 3 right, 2 middle, 8 and 9 the side
    // buttons); 0 for a value outside 0 to 5.
    static int xButtonFor(int button);
    // The X button number of one wheel step (4 up, 5 down, 6 left, 7 right); 0 when none.
    static int xWheelButtonFor(int wheel, int amount);
};

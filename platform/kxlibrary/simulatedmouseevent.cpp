/*
 * Moves the pointer and works its buttons and wheels through X11, for single events as well as for
 * left-button drags. Stored button values are first mapped to X button numbers, where 0 means
 * there is nothing to send. SimulatedMouseEvent and QuartzMouse share one recording check: while
 * the platform recorder is on, a call is written down and the real pointer stays untouched. Clicks
 * and drag events place the pointer before they touch a button, so the button acts at the
 * requested point.
 */
#include "kxlibrary/simulatedmouseevent.h"

#include "kxlibrary/kxplatformrecorder.h"
#include "kxlibrary/kxx11input.h"
#include "kxlibrary/quartzmouse.h"

#include <QThread>

namespace {

// Enough time between the clicks of a double click for the target to see two presses, well
// within any double-click interval.
constexpr unsigned long kDoubleClickGapMs = 30;

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Takes the full call text, class name included, because two classes record through it. True tells
// the caller to stop there.
bool recorded(const QString &call)
{
    if (!KXPlatformRecorder::isRecording())
        return false;
    KXPlatformRecorder::record(call);
    return true;
}

void click(int xButton, bool press, bool release)
{
    if (press)
        KXX11Input::sendButton(xButton, true);
    if (release)
        KXX11Input::sendButton(xButton, false);
}

} // namespace

SimulatedMouseEvent::SimulatedMouseEvent(QObject *parent)
    : QObject(parent)
{
}

// Both wheel values map to the middle button here; turning a wheel goes through xWheelButtonFor
// instead.
int SimulatedMouseEvent::xButtonFor(int button)
{
    switch (button) {
    case LeftButton: return 1;
    case RightButton: return 3;
    case VerticalWheel:
    case HorizontalWheel: return 2;
    case SideButton1: return 8;
    case SideButton2: return 9;
    default: return 0;
    }
}

int SimulatedMouseEvent::xWheelButtonFor(int wheel, int amount)
{
    if (amount == 0)
        return 0;
    if (wheel == VerticalWheel)
        return amount > 0 ? 4 : 5;
    if (wheel == HorizontalWheel)
        return amount > 0 ? 6 : 7;
    return 0;
}

void SimulatedMouseEvent::simulateMouseClick(MouseButton button, int x, int y, bool press, bool release, bool flag)
{
    // The parameter named flag hides the helper of that name, hence the :: in front of the
    // helper's calls.
    if (recorded(QStringLiteral("SimulatedMouseEvent::simulateMouseClick(%1,%2,%3,%4,%5,%6)")
                     .arg(int(button))
                     .arg(x)
                     .arg(y)
                     .arg(::flag(press), ::flag(release), ::flag(flag))))
        return;
    const int xButton = xButtonFor(button);
    // Checked before the pointer moves, so an unknown button value leaves the pointer where it is.
    if (xButton == 0)
        return;
    KXX11Input::movePointer(x, y);
    click(xButton, press, release);
}

void SimulatedMouseEvent::simulateMouseDoubleClick(MouseButton button, int x, int y, bool flag)
{
    if (recorded(QStringLiteral("SimulatedMouseEvent::simulateMouseDoubleClick(%1,%2,%3,%4)")
                     .arg(int(button))
                     .arg(x)
                     .arg(y)
                     .arg(::flag(flag))))
        return;
    const int xButton = xButtonFor(button);
    if (xButton == 0)
        return;
    // One move serves both clicks, which keeps them on the same point. The calling thread sleeps
    // between them.
    KXX11Input::movePointer(x, y);
    click(xButton, true, true);
    QThread::msleep(kDoubleClickGapMs);
    click(xButton, true, true);
}

void SimulatedMouseEvent::simulateMouseMove(int x, int y, bool flag)
{
    if (recorded(QStringLiteral("SimulatedMouseEvent::simulateMouseMove(%1,%2,%3)").arg(x).arg(y).arg(::flag(flag))))
        return;
    KXX11Input::movePointer(x, y);
}

void SimulatedMouseEvent::simulateMouseWheelMovement(MouseButton wheel, int amount)
{
    if (recorded(QStringLiteral("SimulatedMouseEvent::simulateMouseWheelMovement(%1,%2)").arg(int(wheel)).arg(amount)))
        return;
    // The sign picks the button and the size the number of clicks: vertical 3 clicks button 4
    // three times, vertical -2 clicks button 5 twice. The pointer is not moved, so the turn lands
    // wherever it already is.
    const int xButton = xWheelButtonFor(wheel, amount);
    if (xButton == 0)
        return;
    // X turns a wheel by clicks of its step buttons, one per step.
    for (int step = 0; step < qAbs(amount); ++step)
        click(xButton, true, true);
}

// ---- QuartzMouse ---------------------------------------------------------------------------------

namespace {

QString pointCall(const char *operation, const QPoint &position)
{
    return QStringLiteral("QuartzMouse::%1(%2,%3)").arg(QLatin1String(operation)).arg(position.x()).arg(position.y());
}

// X places the pointer in the coordinates of the whole desktop, so a point needs no conversion
// to the screen that holds it.
void post(int type, const QPoint &position)
{
    switch (type) {
    case QuartzMouse::LeftMouseDown:
        KXX11Input::movePointer(position.x(), position.y());
        KXX11Input::sendButton(1, true);
        break;
    case QuartzMouse::LeftMouseUp:
        KXX11Input::movePointer(position.x(), position.y());
        KXX11Input::sendButton(1, false);
        break;
    // A drag is a plain move in X: what makes it one is the button still held from an earlier
    // LeftMouseDown.
    case QuartzMouse::MouseMoved:
    case QuartzMouse::LeftMouseDragged: KXX11Input::movePointer(position.x(), position.y()); break;
    // Other event types send nothing, though postEvent still records them while recording is on.
    default: break;
    }
}

} // namespace

void QuartzMouse::postEvent(int type, const QPoint &position)
{
    if (recorded(QStringLiteral("QuartzMouse::postEvent(%1,%2,%3)").arg(type).arg(position.x()).arg(position.y())))
        return;
    post(type, position);
}

void QuartzMouse::press(const QPoint &position)
{
    // Goes to post() directly rather than through postEvent, so a recording holds one entry, under
    // the name the caller used.
    if (!recorded(pointCall("press", position)))
        post(LeftMouseDown, position);
}

void QuartzMouse::move(const QPoint &position)
{
    if (!recorded(pointCall("move", position)))
        post(LeftMouseDragged, position);
}

void QuartzMouse::release(const QPoint &position)
{
    if (!recorded(pointCall("release", position)))
        post(LeftMouseUp, position);
}

#pragma once

#include <QString>
#include <QtGlobal>

// Simulated keyboard and pointer events through the X server's XTEST extension, on one
// connection of our own shared by every thread. Works in X11 sessions (and Xvfb); elsewhere
// (Wayland, Qt's offscreen platform) isAvailable() is false, every call does nothing and a single
// log line says so.
namespace KXX11Input {

bool isAvailable();

// One key event of a keysym. A keysym the keyboard layout lacks is lent a spare key code while
// it is used and given back afterwards.
bool sendKeysym(quint32 keysym, bool press);
// The keysym of a key name as X names it ("space", "a", "F5", "XF86Keyboard"); 0 when X knows
// no such name. Needs no display.
quint32 keysymFromName(const QString &name);
// Types Unicode text: each character with Shift when its layout needs it, or through a spare
// key code lent for it when the layout has no key for it.
bool typeText(const QString &text);

// Pointer motion to a point of the whole desktop, and one button event (X button numbers:
// 1 left, 2 middle, 3 right, 4 to 7 wheel steps, 8 and 9 side buttons).
bool movePointer(int x, int y);
bool sendButton(int button, bool press);

// Asks the window manager to show or hide the desktop, whichever is not the case now. False
// when the window manager offers no such thing.
bool toggleShowingDesktop();
// Turns the X server's own screen saver on.
bool activateScreenSaver();
// The X server's screen-saver time in seconds, after which it blanks the display (0: never);
// -1 when there is no X server to ask.
int screenSaverTimeout();

} // namespace KXX11Input

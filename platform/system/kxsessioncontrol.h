#pragma once

#include <QString>

// The desktop session's own controls over D-Bus: the screen saver (org.freedesktop.ScreenSaver
// on the session bus) and logind (org.freedesktop.login1 on the system bus). Each call waits at
// most a couple of seconds and answers whether a service took the request. Safe from any thread.
namespace KXSessionControl {

// Locks the screen: the desktop's screen saver first, else logind's lock of this session.
bool lockScreen();
// Starts the screen saver.
bool activateScreenSaver();
// Puts the computer to sleep through logind (no interactive authorisation).
bool suspend();

// Moves the first backlight of the backlight folder by steps of a sixteenth of its range
// (negative: darker), within its range, through logind's brightness call for this session.
bool stepBacklight(int steps);
// Test seam: where the backlight devices are looked for (normally /sys/class/backlight).
void setBacklightFolderForTesting(const QString &folder);

} // namespace KXSessionControl

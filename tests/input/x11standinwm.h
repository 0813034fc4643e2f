#pragma once

#include <QList>

// Plays the part of a window manager on the test's display for the desktop requests we send:
// it takes the root window's redirection, may offer _NET_SHOWING_DESKTOP, and collects the
// requests to show or hide the desktop that reach it.
namespace X11StandInWindowManager {

bool start(bool offerShowingDesktop);
void stop();
// Sets the root window's _NET_SHOWING_DESKTOP, as a window manager reports its state.
void setShowingDesktop(long showing);
// The values of the _NET_SHOWING_DESKTOP requests received so far.
QList<long> showingDesktopRequests();

} // namespace X11StandInWindowManager

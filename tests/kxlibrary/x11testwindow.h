#pragma once

// A plain X11 window made the root window's active one, as a window manager would, so the front
// window probe can be tried against a real display without Qt's own connection.
namespace X11TestWindow {

bool displayAvailable();
// A window with the class hint and process id; 0 on failure.
unsigned long create(const char *instance, const char *windowClass, long processId);
// Sets the root window's _NET_ACTIVE_WINDOW (to any id, a destroyed one included).
void makeActive(unsigned long window);
void destroy(unsigned long window);

} // namespace X11TestWindow

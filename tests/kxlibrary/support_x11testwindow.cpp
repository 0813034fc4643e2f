#include "x11testwindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace {

Display *display()
{
    static Display *connection = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
    return connection;
}

} // namespace

namespace X11TestWindow {

bool displayAvailable()
{
    return display() != nullptr;
}

unsigned long create(const char *instance, const char *windowClass, long processId)
{
    Display *d = display();
    if (!d)
        return 0;
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XClassHint hint;
    hint.res_name = const_cast<char *>(instance);
    hint.res_class = const_cast<char *>(windowClass);
    XSetClassHint(d, window, &hint);
    const long pid = processId;
    XChangeProperty(d, window, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&pid), 1);
    XSync(d, False);
    return window;
}

void makeActive(unsigned long window)
{
    Display *d = display();
    if (!d)
        return;
    const long id = long(window);
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(&id), 1);
    XSync(d, False);
}

void destroy(unsigned long window)
{
    Display *d = display();
    if (!d)
        return;
    XDestroyWindow(d, Window(window));
    XSync(d, False);
}

} // namespace X11TestWindow

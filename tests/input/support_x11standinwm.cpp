#include "x11standinwm.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

Display *display = nullptr;
QList<long> requests;

Atom atom(const char *name)
{
    return XInternAtom(display, name, False);
}

} // namespace

namespace X11StandInWindowManager {

bool start(bool offerShowingDesktop)
{
    display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    requests.clear();
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    if (offerShowingDesktop) {
        const Atom supported[] = {atom("_NET_SHOWING_DESKTOP")};
        XChangeProperty(display, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(supported), 1);
    } else {
        XDeleteProperty(display, root, atom("_NET_SUPPORTED"));
    }
    XSync(display, False);
    return true;
}

void stop()
{
    if (!display)
        return;
    const Window root = DefaultRootWindow(display);
    XDeleteProperty(display, root, atom("_NET_SUPPORTED"));
    XDeleteProperty(display, root, atom("_NET_SHOWING_DESKTOP"));
    XCloseDisplay(display);
    display = nullptr;
}

void setShowingDesktop(long showing)
{
    XChangeProperty(display, DefaultRootWindow(display), atom("_NET_SHOWING_DESKTOP"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&showing), 1);
    XSync(display, False);
}

QList<long> showingDesktopRequests()
{
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == atom("_NET_SHOWING_DESKTOP"))
            requests << event.xclient.data.l[0];
    }
    return requests;
}

} // namespace X11StandInWindowManager

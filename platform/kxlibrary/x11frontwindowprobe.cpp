#include "kxlibrary/monitordisplayfrontapplicationtool.h"

#include <QFile>
#include <QString>

// Xlib last: its macros (None, Bool, Status, ...) would clash with Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

bool x11ErrorSeen = false;

int recordX11Error(Display *, XErrorEvent *)
{
    x11ErrorSeen = true;
    return 0;
}

// Xlib reports a window that vanished between two requests through the process-wide error
// handler, whose default ends the program. The handler is swapped only around our own requests,
// which run on one thread and end with a round trip, so no other connection's error lands here.
class ScopedErrorTrap
{
public:
    explicit ScopedErrorTrap(Display *display)
        : m_display(display)
    {
        x11ErrorSeen = false;
        m_previous = XSetErrorHandler(recordX11Error);
    }
    ~ScopedErrorTrap() { XSetErrorHandler(m_previous); }
    bool failed()
    {
        XSync(m_display, False);
        return x11ErrorSeen;
    }

private:
    Display *m_display;
    XErrorHandler m_previous;
};

class X11FrontWindowProbe : public FrontWindowProbe
{
public:
    ~X11FrontWindowProbe() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool isAvailable() override
    {
        if (!m_display && !m_tried) {
            m_tried = true;
            m_display = XOpenDisplay(nullptr);
            if (m_display) {
                m_activeWindow = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
                m_windowPid = XInternAtom(m_display, "_NET_WM_PID", False);
            }
        }
        return m_display != nullptr;
    }

    FrontApplication frontApplication() override
    {
        FrontApplication front;
        if (!isAvailable())
            return front;
        ScopedErrorTrap trap(m_display);
        const unsigned long window = cardinalProperty(DefaultRootWindow(m_display), m_activeWindow, XA_WINDOW);
        if (window == 0)
            return front;
        XClassHint hint{nullptr, nullptr};
        if (XGetClassHint(m_display, Window(window), &hint)) {
            front.windowInstance = QString::fromLocal8Bit(hint.res_name);
            front.windowClass = QString::fromLocal8Bit(hint.res_class);
            if (hint.res_name)
                XFree(hint.res_name);
            if (hint.res_class)
                XFree(hint.res_class);
        }
        front.processId = qint64(cardinalProperty(Window(window), m_windowPid, XA_CARDINAL));
        if (trap.failed())
            return FrontApplication();
        if (front.processId > 0)
            front.executablePath = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(front.processId));
        return front;
    }

private:
    // The first 32-bit item of a window property, 0 when there is none.
    unsigned long cardinalProperty(Window window, Atom property, Atom type)
    {
        Atom actualType = 0;
        int actualFormat = 0;
        unsigned long items = 0;
        unsigned long remaining = 0;
        unsigned char *data = nullptr;
        unsigned long value = 0;
        if (XGetWindowProperty(m_display, window, property, 0, 1, False, type, &actualType, &actualFormat, &items,
                               &remaining, &data)
            == Success) {
            if (data && actualFormat == 32 && items > 0)
                value = reinterpret_cast<unsigned long *>(data)[0];
            if (data)
                XFree(data);
        }
        return value;
    }

    Display *m_display = nullptr;
    bool m_tried = false;
    Atom m_activeWindow = 0;
    Atom m_windowPid = 0;
};

} // namespace

std::unique_ptr<FrontWindowProbe> createX11FrontWindowProbe()
{
    return std::make_unique<X11FrontWindowProbe>();
}

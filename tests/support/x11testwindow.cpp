/*
 * Drives an X11 display from the test's side over a connection separate from Qt's, writing window
 * properties, faking keys, reading windows back and standing in as a window manager. The free
 * functions share one lazily opened connection, and those that change something end in XSync, so
 * the server has handled the request before they return. Readers go through property(), which
 * turns an Xlib reply into a plain value that processOf(), titleOf(), isDialog() and cardinals()
 * interpret. MapHolder opens a second connection in start(), and a timer on it calls serve() to
 * answer map and configure requests until the object is destroyed.
 */
#include "x11testwindow.h"

// Qt before Xlib, whose macros (Bool, None, ...) Qt's headers cannot take.
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The connection is opened on the first call and kept for the process. A null result is kept too,
// so setting DISPLAY after that call changes nothing here.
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

// The window is created but not mapped, so shownWindowsOf() does not list it.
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
    // Xlib takes items of format 32 as longs, even where a long has 64 bits, so the value must be
    // a long and not an int.
    const long pid = processId;
    XChangeProperty(d, window, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&pid), 1);
    XSync(d, False);
    return window;
}

// Only the property changes here: stacking and keyboard focus stay as they were, which is what
// focus() adds.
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

namespace {

// A window's property as Xlib hands it over (32-bit items as longs); no items when it is not set.
struct Property
{
    int format = 0;
    unsigned long items = 0;
    QByteArray data;

    // Gives 0 for an index past the end or a format other than 32. The stride is sizeof(long):
    // with 8-byte longs, item 2 is read from byte 16.
    long number(unsigned long i) const
    {
        long value = 0;
        if (format == 32 && i < items)
            std::memcpy(&value, data.constData() + i * sizeof(long), sizeof(long));
        return value;
    }
};

// The length counts 32-bit units, so 1024 reads at most 4096 bytes. A property stored under
// another type than the one asked for comes back with no items.
Property property(Display *d, Window window, const char *name, Atom type, long length)
{
    Property read;
    Atom actualType = 0;
    unsigned long left = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, length, False, type, &actualType, &read.format,
                           &read.items, &left, &data)
            == Success
        && data) {
        // The size follows Xlib's layout in memory, not the format's bit count: four items of
        // format 32 take 32 bytes where a long has 8.
        const qsizetype size = read.format == 32 ? qsizetype(sizeof(long)) : read.format == 16 ? 2 : 1;
        read.data = QByteArray(reinterpret_cast<const char *>(data), qsizetype(read.items) * size);
    } else {
        read.items = 0;
    }
    // The QByteArray holds its own copy by now, so Xlib's buffer can be released.
    if (data)
        XFree(data);
    return read;
}

// The result 0 means that no process id is set; collectWindowsOf() takes such a window for a
// possible frame.
long processOf(Display *d, Window window)
{
    const Property pid = property(d, window, "_NET_WM_PID", XA_CARDINAL, 1);
    return pid.items == 1 ? pid.number(0) : 0;
}

QString titleOf(Display *d, Window window)
{
    const Property name = property(d, window, "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False), 1024);
    return name.format == 8 ? QString::fromUtf8(name.data) : QString();
}

// The property is a list of atoms in order of preference, so a dialog type counts at whichever of
// the first 16 places it stands.
bool isDialog(Display *d, Window window)
{
    const Property types = property(d, window, "_NET_WM_WINDOW_TYPE", XA_ATOM, 16);
    const long dialog = long(XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False));
    for (unsigned long t = 0; t < types.items; ++t) {
        if (types.number(t) == dialog)
            return true;
    }
    return false;
}

// The windows of the process among the children of `parent`, in stacking order; a window manager's
// frame is looked into (a few levels: the frame may hold the window in an inner one).
void collectWindowsOf(Display *d, Window parent, long processId, int depth, QList<Window> *found)
{
    Window root = 0;
    Window above = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, parent, &root, &above, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        // A match is not searched further, so its own subwindows are not listed, and a window
        // naming another process is skipped whole. With the starting depth of 3, windows down to
        // four levels below the root are reached.
        const long owner = processOf(d, children[i]);
        if (owner == processId)
            found->append(children[i]);
        else if (owner == 0 && depth > 0)
            collectWindowsOf(d, children[i], processId, depth - 1, found);
    }
    if (children)
        XFree(children);
}

// The four numbers of a cardinal property (left, right, top, bottom); false when it is not set.
bool cardinals(Display *d, Window window, const char *name, long values[4])
{
    const Property read = property(d, window, name, XA_CARDINAL, 4);
    if (read.format != 32 || read.items != 4)
        return false;
    for (int i = 0; i < 4; ++i)
        values[i] = read.number(unsigned(i));
    return true;
}

} // namespace

QList<Shown> shownWindowsOf(long processId)
{
    QList<Shown> shown;
    Display *d = display();
    if (!d)
        return shown;
    // Windows may go while they are looked at: their errors are not the test's.
    XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    QList<Window> windows;
    collectWindowsOf(d, DefaultRootWindow(d), processId, 3, &windows);
    for (const Window found : std::as_const(windows)) {
        Shown window;
        window.window = found;
        window.title = titleOf(d, found);
        window.dialog = isDialog(d, found);
        shown.append(window);
    }
    // X errors arrive asynchronously. The sync brings in those of the requests above while the
    // ignoring handler is still set; later they would reach the previous one, and Xlib's default
    // handler ends the process.
    XSync(d, False);
    XSetErrorHandler(previous);
    return shown;
}

void askToClose(unsigned long window)
{
    Display *d = display();
    if (!d)
        return;
    // The message goes to the client that owns the window, which decides what to do with it. The
    // window may therefore still exist when this returns.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window);
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, Window(window), False, NoEventMask, &event);
    XSync(d, False);
}

void focus(unsigned long window)
{
    Display *d = display();
    if (!d)
        return;
    makeActive(window);
    XRaiseWindow(d, Window(window));
    // The X server accepts the focus only for a viewable window, so it must be mapped before this
    // call.
    XSetInputFocus(d, Window(window), RevertToParent, CurrentTime);
    XSync(d, False);
}

namespace {

void pressKeysym(Display *d, KeySym symbol)
{
    // A keysym that the current layout has on no key gives code 0, and nothing is typed for it.
    const KeyCode code = XKeysymToKeycode(d, symbol);
    if (code == 0)
        return;
    // A character on the key's second level (capitals, most punctuation) comes with Shift.
    const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != symbol && XkbKeycodeToKeysym(d, code, 0, 1) == symbol;
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    // On a US layout "A" is the second level of the key whose first level is "a", so the order is
    // Shift down, key down, key up, Shift up. For "a" the first level matches and Shift is left
    // alone.
    if (shifted)
        XTestFakeKeyEvent(d, shift, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(d, shift, False, CurrentTime);
    XSync(d, False);
}

} // namespace

void type(const QString &text)
{
    Display *d = display();
    if (!d)
        return;
    for (const QChar character : text) {
        // Latin-1 keysyms have the same numbers as their characters: "A" is 0x41 in both.
        const KeySym symbol = character == QLatin1Char(' ') ? XK_space : KeySym(character.unicode());
        pressKeysym(d, symbol);
    }
}

void press(const char *keyName)
{
    Display *d = display();
    if (!d)
        return;
    const KeySym symbol = XStringToKeysym(keyName);
    if (symbol != NoSymbol)
        pressKeysym(d, symbol);
}

QRect geometry(unsigned long window)
{
    Display *d = display();
    if (!d)
        return QRect();
    XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    QRect place;
    XWindowAttributes attributes;
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the window's origin is translated to root coordinates instead. If either call
    // fails the rectangle stays empty.
    if (XGetWindowAttributes(d, Window(window), &attributes)
        && XTranslateCoordinates(d, Window(window), DefaultRootWindow(d), 0, 0, &x, &y, &child))
        place = QRect(x, y, attributes.width, attributes.height);
    XSync(d, False);
    XSetErrorHandler(previous);
    return place;
}

QRect frameGeometry(unsigned long window)
{
    QRect place = geometry(window);
    Display *d = display();
    long extents[4] = {0, 0, 0, 0};
    if (!d || place.isEmpty())
        return place;
    XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    // The property's order is left, right, top, bottom, while adjust() takes left, top, right,
    // bottom. With extents 4, 4, 24, 4, a 200x150 window at (100, 100) becomes 208x178 at (96,
    // 76).
    if (cardinals(d, Window(window), "_NET_FRAME_EXTENTS", extents))
        place.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    XSync(d, False);
    XSetErrorHandler(previous);
    return place;
}

void resize(unsigned long window, const QSize &size)
{
    Display *d = display();
    if (!d)
        return;
    // A window manager that redirects requests gets this one first and may choose another size, so
    // callers should read geometry() rather than assume the result.
    XResizeWindow(d, Window(window), unsigned(size.width()), unsigned(size.height()));
    XSync(d, False);
}

bool windowManagerRunning()
{
    Display *d = display();
    if (!d)
        return false;
    // MapHolder does not set this property, so running one does not make the answer true.
    return property(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).items == 1;
}

QImage screen()
{
    Display *d = display();
    if (!d)
        return QImage();
    const Window root = DefaultRootWindow(d);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, root, &attributes))
        return QImage();
    XImage *shot = XGetImage(d, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                             ZPixmap);
    if (!shot)
        return QImage();
    // Xvfb's 24-bit screens keep a pixel in 32 bits, red highest.
    QImage image;
    // The copy below takes whole 32-bit pixels, so it needs exactly this layout; with another one
    // the image stays null.
    if (shot->bits_per_pixel == 32 && shot->red_mask == 0xff0000 && shot->green_mask == 0xff00
        && shot->blue_mask == 0xff && shot->byte_order == LSBFirst) {
        image = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
        for (int y = 0; y < attributes.height; ++y) {
            // Rows are found through bytes_per_line, since the server may pad them beyond the
            // width.
            const auto *source = reinterpret_cast<const quint32 *>(shot->data + qsizetype(y) * shot->bytes_per_line);
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            // The top byte is forced to opaque: 0x00123456 becomes 0xff123456.
            for (int x = 0; x < attributes.width; ++x)
                line[x] = 0xff000000u | source[x];
        }
    }
    XDestroyImage(shot);
    return image;
}

namespace {

// Xlib takes a plain function as error handler, so the lambda in start() can capture nothing and
// reports through this variable.
bool managerRefused = false;

} // namespace

// The connection is its own because redirection spares the client that asked for it: the
// XMapWindow calls made here take effect, while those of other clients arrive as requests.
struct MapHolder::State
{
    Display *display = nullptr;
    QTimer timer;
    bool holding = true;
    QList<Window> held;

    void serve()
    {
        // Windows may go while they are handled: their errors are not the test's.
        XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        // XNextEvent blocks on an empty queue, so XPending is asked first; serve() thus returns at
        // once when nothing waits.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapRequest) {
                const Window window = event.xmaprequest.window;
                // The type is read when the window asks to be mapped, so a program must have set
                // it before that to be held.
                if (holding && isDialog(display, window))
                    held.append(window);
                else
                    XMapWindow(display, window);
            } else if (event.type == ConfigureRequest) {
                const XConfigureRequestEvent &asked = event.xconfigurerequest;
                XWindowChanges changes{};
                changes.x = asked.x;
                changes.y = asked.y;
                changes.width = asked.width;
                changes.height = asked.height;
                changes.border_width = asked.border_width;
                changes.sibling = asked.above;
                changes.stack_mode = asked.detail;
                // The client's value mask is passed on, so only the fields it asked for apply: a
                // request for width and height alone leaves the position as it is.
                XConfigureWindow(display, asked.window, unsigned(asked.value_mask), &changes);
            } else if (event.type == CirculateRequest) {
                if (event.xcirculaterequest.place == PlaceOnTop)
                    XRaiseWindow(display, event.xcirculaterequest.window);
                else
                    XLowerWindow(display, event.xcirculaterequest.window);
            }
        }
        XSync(display, False);
        XSetErrorHandler(previous);
    }
};

MapHolder::MapHolder()
    : m_state(new State)
{
}

// Closing the connection ends the redirection, and deleting the state takes the timer with it, so
// serve() cannot run afterwards. Dialogs still held are not mapped here.
MapHolder::~MapHolder()
{
    if (m_state->display)
        XCloseDisplay(m_state->display);
    delete m_state;
}

bool MapHolder::start()
{
    const char *name = std::getenv("DISPLAY");
    m_state->display = name ? XOpenDisplay(nullptr) : nullptr;
    if (!m_state->display)
        return false;
    // Only one client may redirect the root window's children: another manager refuses us.
    XSync(m_state->display, False);
    // The flag is cleared after the sync above, so an earlier error cannot count as a refusal.
    managerRefused = false;
    XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *error) {
        managerRefused = managerRefused || error->error_code == BadAccess;
        return 0;
    });
    XSelectInput(m_state->display, DefaultRootWindow(m_state->display),
                 SubstructureRedirectMask | SubstructureNotifyMask);
    // XSelectInput reports no result itself; a refusal comes back as a BadAccess error, which this
    // sync waits for before the flag is read.
    XSync(m_state->display, False);
    XSetErrorHandler(previous);
    if (managerRefused)
        return false;
    QObject::connect(&m_state->timer, &QTimer::timeout, [state = m_state] { state->serve(); });
    m_state->timer.start(10);
    return true;
}

QStringList MapHolder::held() const
{
    QStringList titles;
    if (!m_state->display)
        return titles;
    // Requests already waiting are handled first, so the answer does not depend on the timer
    // having fired. A dialog destroyed meanwhile keeps its entry, with an empty title.
    m_state->serve();
    XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    for (const Window window : std::as_const(m_state->held))
        titles << titleOf(m_state->display, window);
    XSync(m_state->display, False);
    XSetErrorHandler(previous);
    return titles;
}

void MapHolder::letGo()
{
    if (!m_state->display)
        return;
    // Cleared before serve() runs below, so dialogs whose requests are still queued are mapped
    // too. Nothing sets it again: after this call the object holds no more dialogs.
    m_state->holding = false;
    for (const Window window : std::as_const(m_state->held))
        XMapWindow(m_state->display, window);
    m_state->held.clear();
    m_state->serve();
}

} // namespace X11TestWindow

#include "kxlibrary/kxx11input.h"

#include "kxlibrary/kxkeytranslation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QThread>

#include <atomic>

// Xlib last: its macros (None, Bool, Status, ...) would clash with Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace KXX11Input {

namespace {

// Clients read a changed key map only when they handle its notice; a lent key code keeps its
// keysym this long after its last use, so that a client busy for a moment still reads the key
// events before it with the lent keysym.
constexpr unsigned long kLentKeyHoldMs = 100;

struct KeyPlace
{
    KeyCode code = 0;
    bool shifted = false;
};

struct Connection
{
    QMutex mutex;
    Display *display = nullptr;
    bool tried = false;
    int minKeycode = 8;
    int maxKeycode = 255;
    // Where each keysym sits now (first group, plain or shifted level), read fresh per request.
    QHash<quint32, KeyPlace> places;
    QList<KeyCode> freeCodes;
    // Key codes we lent to keysyms, and how many presses of each are still down.
    QHash<quint32, KeyCode> lent;
    QHash<KeyCode, int> lentDown;
};

Connection &connection()
{
    static Connection c;
    return c;
}

std::atomic<bool> unavailableLogged{false};

bool sessionIsX11()
{
    // Qt's own platform tells best where our windows live; without a GUI application the
    // environment has to do.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::platformName() == QLatin1String("xcb");
    return !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Opens the connection on first use; call with the mutex held.
Display *displayLocked(Connection &c)
{
    if (c.display || c.tried)
        return c.display;
    c.tried = true;
    if (!sessionIsX11())
        return nullptr;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    XDisplayKeycodes(display, &c.minKeycode, &c.maxKeycode);
    c.display = display;
    return display;
}

// Reads the server's key map as it is now. Xlib's own copy is refreshed only by reading events,
// which this connection never does.
void loadKeyMapLocked(Connection &c)
{
    c.places.clear();
    c.freeCodes.clear();
    int perCode = 0;
    const int count = c.maxKeycode - c.minKeycode + 1;
    KeySym *map = XGetKeyboardMapping(c.display, KeyCode(c.minKeycode), count, &perCode);
    if (!map)
        return;
    // From the top: the highest key codes are the ones no keyboard has.
    for (int i = count - 1; i >= 0; --i) {
        const KeyCode code = KeyCode(c.minKeycode + i);
        const KeySym *syms = map + i * perCode;
        bool empty = true;
        for (int level = 0; level < perCode; ++level) {
            if (syms[level] != NoSymbol)
                empty = false;
        }
        if (empty) {
            if (!c.lentDown.contains(code) && !c.lent.values().contains(code))
                c.freeCodes.append(code);
            continue;
        }
        for (int level = 0; level < qMin(perCode, 2); ++level) {
            const quint32 keysym = quint32(syms[level]);
            if (keysym == NoSymbol)
                continue;
            const auto known = c.places.constFind(keysym);
            // The plain level wins over the shifted one, and lower codes over higher.
            if (known == c.places.constEnd() || (known->shifted && level == 0))
                c.places.insert(keysym, KeyPlace{code, level == 1});
        }
    }
    XFree(map);
}

void bindLocked(Connection &c, KeyCode code, quint32 keysym)
{
    KeySym syms[2] = {KeySym(keysym), KeySym(keysym)};
    XChangeKeyboardMapping(c.display, code, 2, syms, 1);
    XSync(c.display, False);
}

// Gives back lent key codes no key holds any more, after the hold time.
void returnIdleLentKeysLocked(Connection &c)
{
    QList<quint32> idle;
    for (auto it = c.lent.constBegin(); it != c.lent.constEnd(); ++it) {
        if (c.lentDown.value(it.value()) <= 0)
            idle.append(it.key());
    }
    if (idle.isEmpty())
        return;
    XSync(c.display, False);
    QThread::msleep(kLentKeyHoldMs);
    for (quint32 keysym : idle) {
        const KeyCode code = c.lent.take(keysym);
        c.lentDown.remove(code);
        bindLocked(c, code, NoSymbol);
    }
}

// The key of a keysym, lending a spare key code when the layout has none. 0 when none is left.
KeyPlace placeLocked(Connection &c, quint32 keysym)
{
    const auto lentCode = c.lent.constFind(keysym);
    if (lentCode != c.lent.constEnd())
        return KeyPlace{lentCode.value(), false};
    loadKeyMapLocked(c);
    const auto known = c.places.constFind(keysym);
    if (known != c.places.constEnd())
        return known.value();
    if (c.freeCodes.isEmpty()) {
        // Every spare code is lent: give back the idle ones and look again.
        returnIdleLentKeysLocked(c);
        loadKeyMapLocked(c);
        if (c.freeCodes.isEmpty())
            return KeyPlace{};
    }
    const KeyCode code = c.freeCodes.takeFirst();
    bindLocked(c, code, keysym);
    c.lent.insert(keysym, code);
    return KeyPlace{code, false};
}

void keyEventLocked(Connection &c, KeyCode code, bool press)
{
    XTestFakeKeyEvent(c.display, code, press ? True : False, CurrentTime);
    if (c.lent.values().contains(code))
        c.lentDown[code] += press ? 1 : -1;
}

void logUnavailable()
{
    if (!unavailableLogged.exchange(true))
        qWarning("Keyboard and mouse simulation is not available here: it needs an X11 session");
}

Display *lockedDisplayOrLog(Connection &c)
{
    Display *display = displayLocked(c);
    if (!display)
        logUnavailable();
    return display;
}

} // namespace

bool isAvailable()
{
    Connection &c = connection();
    QMutexLocker locker(&c.mutex);
    return displayLocked(c) != nullptr;
}

bool sendKeysym(quint32 keysym, bool press)
{
    if (keysym == 0)
        return false;
    Connection &c = connection();
    QMutexLocker locker(&c.mutex);
    if (!lockedDisplayOrLog(c))
        return false;
    KeyPlace place;
    if (press) {
        place = placeLocked(c, keysym);
    } else {
        // A release goes to the key the press went to, lent or not.
        const auto lentCode = c.lent.constFind(keysym);
        if (lentCode != c.lent.constEnd()) {
            place.code = lentCode.value();
        } else {
            loadKeyMapLocked(c);
            place = c.places.value(keysym);
        }
    }
    if (place.code == 0)
        return false;
    keyEventLocked(c, place.code, press);
    XSync(c.display, False);
    if (!press)
        returnIdleLentKeysLocked(c);
    return true;
}

quint32 keysymFromName(const QString &name)
{
    if (name.isEmpty())
        return 0;
    // Xlib fills its name table on first use; one caller at a time.
    QMutexLocker locker(&connection().mutex);
    const KeySym keysym = XStringToKeysym(name.toLatin1().constData());
    return keysym == NoSymbol ? 0 : quint32(keysym);
}

bool typeText(const QString &text)
{
    Connection &c = connection();
    QMutexLocker locker(&c.mutex);
    if (!lockedDisplayOrLog(c))
        return false;
    bool allTyped = true;
    loadKeyMapLocked(c);
    const KeyPlace shift = c.places.value(XK_Shift_L);
    for (const uint character : text.toUcs4()) {
        const quint32 keysym = KXKeyTranslation::keysymForCharacter(char32_t(character));
        if (keysym == 0) {
            allTyped = false;
            continue;
        }
        const KeyPlace place = placeLocked(c, keysym);
        if (place.code == 0) {
            allTyped = false;
            continue;
        }
        const bool withShift = place.shifted && shift.code != 0;
        if (withShift)
            keyEventLocked(c, shift.code, true);
        keyEventLocked(c, place.code, true);
        keyEventLocked(c, place.code, false);
        if (withShift)
            keyEventLocked(c, shift.code, false);
        XFlush(c.display);
    }
    XSync(c.display, False);
    returnIdleLentKeysLocked(c);
    return allTyped;
}

bool movePointer(int x, int y)
{
    Connection &c = connection();
    QMutexLocker locker(&c.mutex);
    if (!lockedDisplayOrLog(c))
        return false;
    // Screen -1: the coordinates are those of the whole desktop.
    XTestFakeMotionEvent(c.display, -1, x, y, CurrentTime);
    XSync(c.display, False);
    return true;
}

bool sendButton(int button, bool press)
{
    if (button < 1 || button > 9)
        return false;
    Connection &c = connection();
    QMutexLocker locker(&c.mutex);
    if (!lockedDisplayOrLog(c))
        return false;
    XTestFakeButtonEvent(c.display, unsigned(button), press ? True : False, CurrentTime);
    XSync(c.display, False);
    return true;
}

bool toggleShowingDesktop()
{
    Connection &c = connection();
    QMutexLocker locker(&c.mutex);
    Display *display = lockedDisplayOrLog(c);
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    const Atom showing = XInternAtom(display, "_NET_SHOWING_DESKTOP", False);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);

    bool offered = false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &remaining, &data)
            == Success
        && data) {
        const auto *atoms = reinterpret_cast<const Atom *>(data);
        for (unsigned long i = 0; i < count && !offered; ++i)
            offered = atoms[i] == showing;
        XFree(data);
    }
    if (!offered)
        return false;

    long current = 0;
    data = nullptr;
    if (XGetWindowProperty(display, root, showing, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining, &data)
            == Success
        && data) {
        if (count == 1)
            current = *reinterpret_cast<const long *>(data);
        XFree(data);
    }

    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = root;
    event.xclient.message_type = showing;
    event.xclient.format = 32;
    event.xclient.data.l[0] = current ? 0 : 1;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    return true;
}

bool activateScreenSaver()
{
    Connection &c = connection();
    QMutexLocker locker(&c.mutex);
    Display *display = lockedDisplayOrLog(c);
    if (!display)
        return false;
    XForceScreenSaver(display, ScreenSaverActive);
    XSync(display, False);
    return true;
}

int screenSaverTimeout()
{
    Connection &c = connection();
    QMutexLocker locker(&c.mutex);
    Display *display = lockedDisplayOrLog(c);
    if (!display)
        return -1;
    int timeout = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
    XGetScreenSaver(display, &timeout, &interval, &preferBlanking, &allowExposures);
    return timeout;
}

} // namespace KXX11Input

/*
 * Watches the whole desktop by asking the X server to record its input. startRecordCapture()
 * starts a thread that opens two connections, one to control the recording and one to receive it,
 * and waits on a semaphore until the server confirms. The thread then passes recorded events
 * through intercept() and handle() to the hook, looking up keysyms in a map loaded before
 * recording began. Destroying the capture writes to a pipe, which ends the thread's loop, and then
 * joins the thread.
 */
#include "kxlibrary/hookcapture.h"

#include "kxlibrary/kxkeytranslation.h"

#include <QHash>
#include <QPair>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// Xlib last: its macros (None, Bool, Status, KeyPress, ...) would clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

namespace {

// RECORD hands every recorded event to a callback on the connection that enabled the context;
// that connection is read on a thread of its own, which a pipe wakes to end it.
class RecordCapture : public Hook::Capture, public QThread
{
public:
    explicit RecordCapture(Hook *hook)
        : m_hook(hook)
    {
        // Without the pipe the thread could not be told to stop, so begin() refuses to start it
        // when both ends are -1.
        if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
            m_wake[0] = m_wake[1] = -1;
    }

    ~RecordCapture() override
    {
        if (m_wake[1] >= 0) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
        }
        // The thread still uses the pipe and the members, so it must end before the descriptors
        // are closed. If it was never started, this returns at once.
        wait();
        for (int fd : m_wake) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    bool isGlobal() const override { return true; }

    // Starts the thread and waits until the server records. False when it could not.
    bool begin()
    {
        if (m_wake[0] < 0)
            return false;
        start();
        // The semaphore is released on success and on failure alike, and m_recording tells the two
        // apart. The 3000 ms pass in full only when neither is reported in time.
        if (!m_ready.tryAcquire(1, 3000))
            return false;
        return m_recording;
    }

    static bool serverOffersRecord()
    {
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        int major = 0, minor = 0;
        const bool offered = XRecordQueryVersion(display, &major, &minor);
        XCloseDisplay(display);
        return offered;
    }

protected:
    void run() override
    {
        // The data connection is taken up by the recording stream, so the context is made,
        // disabled and freed through the other one.
        Display *control = XOpenDisplay(nullptr);
        Display *data = XOpenDisplay(nullptr);
        XRecordContext context = 0;
        if (control && data)
            context = createContext(control);
        if (context)
            loadKeyMap(control);
        if (!context
            || !XRecordEnableContextAsync(data, context, &RecordCapture::intercept, reinterpret_cast<XPointer>(this))) {
            m_ready.release();
            closeDisplays(control, data, context);
            return;
        }
        XFlush(data);

        bool running = true;
        while (running) {
            // Replies may already sit in Xlib's buffer, where poll() cannot see them, so they are
            // handled before the wait.
            XRecordProcessReplies(data);
            pollfd entries[2] = {{ConnectionNumber(data), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (::poll(entries, 2, -1) < 0 && errno != EINTR)
                break;
            if (entries[1].revents)
                running = false;
            if (entries[0].revents & (POLLERR | POLLHUP))
                break;
        }
        XRecordDisableContext(control, context);
        XSync(control, False);
        closeDisplays(control, data, context);
    }

private:
    static XRecordContext createContext(Display *control)
    {
        int major = 0, minor = 0;
        if (!XRecordQueryVersion(control, &major, &minor))
            return 0;
        XRecordRange *range = XRecordAllocRange();
        if (!range)
            return 0;
        range->device_events.first = KeyPress;
        range->device_events.last = MotionNotify;
        XRecordClientSpec clients = XRecordAllClients;
        const XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
        XFree(range);
        // The context is used from another connection, and the server keeps no order between the
        // two; this makes sure that the creation has been processed first.
        XSync(control, False);
        return context;
    }

    static void closeDisplays(Display *control, Display *data, XRecordContext context)
    {
        if (control && context)
            XRecordFreeContext(control, context);
        if (data)
            XCloseDisplay(data);
        if (control)
            XCloseDisplay(control);
    }

    // The plain and shifted keysym of every key code, read once per capture.
    void loadKeyMap(Display *control)
    {
        int minCode = 8, maxCode = 255, perCode = 0;
        XDisplayKeycodes(control, &minCode, &maxCode);
        const int count = maxCode - minCode + 1;
        KeySym *map = XGetKeyboardMapping(control, KeyCode(minCode), count, &perCode);
        if (!map)
            return;
        for (int i = 0; i < count; ++i) {
            // The map is one flat array with perCode keysyms for each code. With minCode 8 and
            // perCode 7, key code 38 is row 30 and starts at element 210.
            const KeySym *syms = map + i * perCode;
            m_keys.insert(minCode + i, {quint32(perCode > 0 ? syms[0] : 0), quint32(perCode > 1 ? syms[1] : 0)});
        }
        XFree(map);
    }

    static void intercept(XPointer closure, XRecordInterceptData *record)
    {
        auto *self = reinterpret_cast<RecordCapture *>(closure);
        if (record->category == XRecordStartOfData) {
            // Set before the release, since begin() reads it as soon as it wakes.
            self->m_recording = true;
            self->m_ready.release();
        } else if (record->category == XRecordFromServer && record->data && record->data_len > 0) {
            self->handle(reinterpret_cast<const xEvent *>(record->data));
        }
        // Each intercepted record belongs to the callback and would leak if a branch skipped this.
        XRecordFreeData(record);
    }

    void handle(const xEvent *event)
    {
        // The top bit only marks events sent by a client: 0x82 becomes 2, which is KeyPress.
        const int type = event->u.u.type & 0x7f;
        const int detail = event->u.u.detail;
        switch (type) {
        case KeyPress:
        case KeyRelease: {
            const auto syms = m_keys.value(detail);
            // A key's name is its plain level; the shifted one counts for layouts whose plain
            // level is no key profiles know (digits of French keyboards, the keypad).
            quint32 keysym = syms.first;
            if (KXKeyTranslation::macKeyForKeysym(keysym) < 0 && KXKeyTranslation::macKeyForKeysym(syms.second) >= 0)
                keysym = syms.second;
            const char *name = keysym ? XKeysymToString(KeySym(keysym)) : nullptr;
            m_hook->deliverKey(keysym, type == KeyPress, QString::fromLatin1(name ? name : ""));
            break;
        }
        case ButtonPress: m_hook->deliverButton(detail); break;
        case MotionNotify:
            m_hook->deliverMotion(event->u.keyButtonPointer.rootX, event->u.keyButtonPointer.rootY);
            break;
        default: break;
        }
    }

    Hook *m_hook;
    int m_wake[2] = {-1, -1};
    QSemaphore m_ready;
    std::atomic<bool> m_recording{false};
    QHash<int, QPair<quint32, quint32>> m_keys;
};

} // namespace

bool recordCaptureOffered()
{
    return RecordCapture::serverOffersRecord();
}

std::unique_ptr<Hook::Capture> startRecordCapture(Hook *hook)
{
    auto capture = std::make_unique<RecordCapture>(hook);
    // On failure the destructor wakes and joins the thread before null reaches the caller.
    if (!capture->begin())
        return nullptr;
    return capture;
}

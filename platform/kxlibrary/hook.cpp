/*
 * Turns raw key, button and motion input into the signals that settings listen to. Two switches,
 * one for keys and one for the mouse, decide through updateCapture() whether a capture runs; a
 * desktop capture is preferred and a filter on our own windows is the fallback. Whichever runs
 * calls the deliver methods, which check the switches again, translate to the stored codes and
 * emit. The desktop capture calls them on its own thread, where the only hook state they read is
 * the atomic switches.
 */
#include "kxlibrary/hook.h"

#include "kxlibrary/hookcapture.h"
#include "kxlibrary/kxkeytranslation.h"
#include "kxlibrary/kxplatformrecorder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QSemaphore>
#include <QThread>
#include <QWindow>


Hook *Hook::instancePointer = nullptr;


namespace {

void recordCall(const char *operation)
{
    KXPlatformRecorder::record(QStringLiteral("Hook::%1()").arg(QLatin1String(operation)));
}

// X numbers the middle button 2 and the right one 3, while actions store right as 1 and middle as
// 2. The -1 makes deliverButton() emit nothing.
int storedButton(int xButton)
{
    switch (xButton) {
    case 1: return 0;
    case 3: return 1;
    case 2: return 2;
    case 8: return 4;
    case 9: return 5;
    default: return -1; // wheel steps (4 to 7) and unknown buttons
    }
}

// ---- Our own windows only ---------------------------------------------------------------------

class WindowCapture : public Hook::Capture, public QObject
{
public:
    explicit WindowCapture(Hook *hook)
        : m_hook(hook)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~WindowCapture() override
    {
        // The hook may outlive the application object, and then there is nothing to detach from.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

    bool isGlobal() const override { return false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Each input event reaches its window once; the widgets it is passed on to are skipped.
        if (!qobject_cast<QWindow *>(watched))
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto *key = static_cast<QKeyEvent *>(event);
            quint32 keysym = key->nativeVirtualKey();
            // An event without a native code, such as one made by the program itself, is
            // translated from its Qt key instead.
            if (keysym == 0)
                keysym = KXKeyTranslation::keysymForQtKey(key->key());
            m_hook->deliverKey(keysym, event->type() == QEvent::KeyPress,
                               QKeySequence(key->key()).toString(QKeySequence::PortableText));
            break;
        }
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Qt buttons become X numbers so that both captures share storedButton(): the right
            // button becomes 3 here and 1 there. Other buttons give 0, which is dropped there.
            static const QHash<int, int> buttons = {{Qt::LeftButton, 1},
                                                    {Qt::RightButton, 3},
                                                    {Qt::MiddleButton, 2},
                                                    {Qt::BackButton, 8},
                                                    {Qt::ForwardButton, 9}};
            m_hook->deliverButton(buttons.value(mouse->button(), 0));
            break;
        }
        case QEvent::MouseMove: {
            const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            m_hook->deliverMotion(global.x(), global.y());
            break;
        }
        default: break;
        }
        return false;
    }

private:
    Hook *m_hook;
};

bool sessionIsX11()
{
    // A Wayland session reports another platform name, so it keeps to our own windows even if an X
    // server can be reached.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::platformName() == QLatin1String("xcb");
    return false;
}

} // namespace

Hook::Hook() = default;

Hook::~Hook()
{
    stopCapture();
}

Hook *Hook::instance()
{
    if (!instancePointer)
        instancePointer = new Hook;
    return instancePointer;
}

void Hook::release(bool stopCapture)
{
    Q_UNUSED(stopCapture);
    delete instancePointer;
    instancePointer = nullptr;
}

void Hook::enableKeyboardHook()
{
    if (KXPlatformRecorder::isRecording())
        recordCall("enableKeyboardHook");
    m_keyboard = true;
    updateCapture();
}

void Hook::enableMouseHook()
{
    if (KXPlatformRecorder::isRecording())
        recordCall("enableMouseHook");
    m_mouse = true;
    updateCapture();
}

void Hook::disableKeyboardHook()
{
    if (KXPlatformRecorder::isRecording())
        recordCall("disableKeyboardHook");
    m_keyboard = false;
    updateCapture();
}

void Hook::disableMouseHook()
{
    if (KXPlatformRecorder::isRecording())
        recordCall("disableMouseHook");
    m_mouse = false;
    updateCapture();
}

void Hook::disableHook()
{
    if (KXPlatformRecorder::isRecording())
        recordCall("disableHook");
    m_keyboard = false;
    m_mouse = false;
    updateCapture();
}

bool Hook::isKeyboardHookEnabled() const
{
    return m_keyboard;
}

bool Hook::isMouseHookEnabled() const
{
    return m_mouse;
}

bool Hook::isCapturingGlobally() const
{
    return m_capture && m_capture->isGlobal();
}

void Hook::updateCapture()
{
    // While calls are being recorded the switches still change, but no capture starts.
    const bool wanted = (m_keyboard || m_mouse) && !KXPlatformRecorder::isRecording();
    if (!wanted) {
        stopCapture();
        return;
    }
    // A running capture serves both switches; the deliver methods drop what is switched off.
    if (m_capture)
        return;
    if (sessionIsX11() && recordCaptureOffered()) {
        // Waits up to three seconds for the server to confirm. A null result leaves m_capture
        // empty, so the window capture below takes over.
        if ((m_capture = startRecordCapture(this)))
            return;
        qWarning("The X server did not start recording input; only our own windows are watched");
    }
    m_capture = std::make_unique<WindowCapture>(this);
}

void Hook::stopCapture()
{
    // Destroying a desktop capture joins its thread, so nothing is delivered afterwards. This must
    // not run on that thread, for instance from a directly connected slot, because it would wait
    // for itself.
    m_capture.reset();
}

void Hook::deliverKey(quint32 keysym, bool press, const QString &keysymName)
{
    if (!m_keyboard)
        return;
    const int code = KXKeyTranslation::macKeyForKeysym(keysym);
    // Code 0 is the A key, so only negative values mean that no code exists. The name is reported
    // on the press alone, not again on release.
    if (code < 0) {
        if (press && !keysymName.isEmpty())
            emit sendUnmappedKey(keysymName);
        return;
    }
    if (KXKeyTranslation::isMacModifier(quint16(code)))
        emit sendFlagsValue(code);
    else if (press)
        emit sendKeyDownValue(unsigned(code));
    else
        emit sendKeyUpValue(unsigned(code));
}

void Hook::deliverButton(int xButton)
{
    if (!m_mouse)
        return;
    const int button = storedButton(xButton);
    if (button >= 0)
        emit sendMousePressValue(unsigned(button));
}

void Hook::deliverMotion(int x, int y)
{
    if (m_mouse)
        emit sendCurrentMouseCoordinate(x, y);
}

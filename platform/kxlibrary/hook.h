#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

// Watches the keyboard and the mouse while a setting is being captured (a hotkey, a point on
// the screen). In an X11 session it sees the whole desktop through the X server's RECORD
// extension; elsewhere (Wayland, or a server without RECORD) it sees only our own windows.
//
// Keys are reported with the codes profiles store (macOS virtual key codes): ordinary keys
// through sendKeyDownValue and sendKeyUpValue, the eight modifier keys through sendFlagsValue
// when they go down and again when they come up. Control is reported as Control (59, 62), which
// types back as Control. A key profiles have no code for (Super, most media keys) is reported
// through sendUnmappedKey with its X keysym name instead. Mouse presses report the button as
// actions store it (0 left, 1 right, 2 middle, 4 and 5 the side buttons); wheel steps are not
// presses. The signals may be emitted from the capture thread; connect them with the automatic
// type.
class Hook : public QObject
{
    Q_OBJECT

public:
    // The one hook, made on first use; call from the GUI thread.
    static Hook *instance();
    // Ends the capture and deletes the hook. The flag is accepted for the callers; the capture
    // always ends before the hook goes.
    static void release(bool stopCapture);

    void enableKeyboardHook();
    void enableMouseHook();
    void disableKeyboardHook();
    void disableMouseHook();
    // Both off.
    void disableHook();

    bool isKeyboardHookEnabled() const;
    bool isMouseHookEnabled() const;
    // Whether the capture sees the whole desktop rather than only our windows.
    bool isCapturingGlobally() const;

    // Used by the capture backends, from any thread.
    void deliverKey(quint32 keysym, bool press, const QString &keysymName);
    void deliverButton(int xButton);
    void deliverMotion(int x, int y);

    class Capture;

signals:
    void sendKeyDownValue(unsigned int keyCode);
    void sendKeyUpValue(unsigned int keyCode);
    void sendFlagsValue(int keyCode);
    void sendMousePressValue(unsigned int button);
    void sendCurrentMouseCoordinate(int x, int y);
    void sendUnmappedKey(const QString &keyName);

private:
    Hook();
    ~Hook() override;
    // Starts or stops the capture to match the two switches.
    void updateCapture();
    void stopCapture();

    static Hook *instancePointer;
    std::atomic<bool> m_keyboard{false};
    std::atomic<bool> m_mouse{false};
    std::unique_ptr<Capture> m_capture;
};

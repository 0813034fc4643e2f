#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class Hook;
class ListenHotKeyInputButton;

// Runs a hotkey capture on a capture button with the keyboard hook: a click starts it (the
// button takes the focus, shows the watching text and the hook goes on); each modifier report
// flips that modifier, the first ordinary key ends the capture and the hook goes off; a loss of
// focus ends it too, bringing the prompt back when nothing was captured. A key that hotkeys have
// no code for is refused with a message on the button, and the capture goes on.
//
// The owner stores what keyReported and captured say; the session stores nothing itself.
class HotkeyCapture : public QObject
{
    Q_OBJECT

public:
    explicit HotkeyCapture(Hook *hook, QObject *parent = nullptr);

    // Starts on the button (the one that listens until its focus goes).
    void start(ListenHotKeyInputButton *button);
    // Drops function keys without a trace (the hotkey kind that cannot send them).
    void setRefuseFunctionKeys(bool refuse) { m_refuseFunctionKeys = refuse; }

    ListenHotKeyInputButton *listeningButton() const { return m_button; }
    bool isCapturing() const { return m_capturing; }
    // The modifier names of the flags now set, in the shown order, then the key's name.
    QStringList names() const;
    int keyCode() const { return m_keyCode; }

    // Flag fields of a hotkey entry in the shown order, with their key codes and names.
    static QStringList modifierNames();
    static QString watchingText();
    static QString promptText();
    static QString refusalText(const QString &keyName);

signals:
    // Every key report taken while capturing (a modifier going down or up, or the key).
    void keyReported(unsigned int keyCode);
    // The capture ended with an ordinary key.
    void captured(const QStringList &modifierNames, int keyCode);
    void refused(const QString &keyName);

private:
    void onKey(unsigned int keyCode);
    void onUnmapped(const QString &keyName);
    void onFocusOut();
    void showNames();

    Hook *m_hook;
    QPointer<ListenHotKeyInputButton> m_button;
    bool m_capturing = false;
    bool m_refuseFunctionKeys = false;
    quint8 m_flags = 0; // one bit per modifier, in the shown order
    int m_keyCode = -1;
};

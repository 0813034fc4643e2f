#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// Simulated key presses on the computer. Key codes are the ones profiles store (macOS virtual key
// codes, translated here; Command types Control, Option types Alt); codes 173 to 179 are the
// media keys (mute, volume down, volume up, next, previous, stop, play/pause). Made per use by
// the callers, on any thread.
//
// The last flag of the calls asks for a short pause between the events, for targets that read
// keys at their own pace (a paste right after the clipboard changed).
class SimulatedKeyboardEvent : public QObject
{
    Q_OBJECT

public:
    explicit SimulatedKeyboardEvent(QObject *parent = nullptr);

    // One chord: the keys go down in order and come up in reverse order.
    void implementSimulateKeyboardInput(const QList<unsigned short> &keys, bool paced);
    // The same with key names ("Ctrl", "Shift", "V", "F5", ...).
    void implementSimulateKeyboardInput(const QStringList &keyNames, bool paced);

    void sendKeyDown(unsigned short key);
    void sendKeyUp(unsigned short key);
    // One whole stroke of a key; for a media key its action.
    void sendKey(unsigned short key, bool paced);
    // Each key of the list down, or up, in list order.
    void sendKeysDown(const QList<unsigned short> &keys, bool paced);
    void sendKeysUp(const QList<unsigned short> &keys, bool paced);

    // Types the text as it stands, characters the keyboard layout lacks included.
    void sendString(const QString &text);
};

/*
 * Turns key codes, key names and text into X11 input events. Each public call first offers itself
 * to the platform recorder, and while that is recording the call is only written down and no key
 * is sent. Otherwise codes and names are translated to keysyms and sent singly or as a chord,
 * while codes of media keys go to KXMediaKeys as actions. Translation yields 0 for a key it does
 * not know; such a key is skipped and the rest of the call goes on.
 */
#include "kxlibrary/simulatedkeyboardevent.h"

#include "kxlibrary/kxkeytranslation.h"
#include "kxlibrary/kxmediakeys.h"
#include "kxlibrary/kxplatformrecorder.h"
#include "kxlibrary/kxx11input.h"

#include <QDebug>
#include <QThread>

namespace {

using KXKeyTranslation::MediaKey;

constexpr unsigned long kPaceMs = 10;

QString codeList(const QList<unsigned short> &keys)
{
    QStringList parts;
    for (unsigned short key : keys)
        parts.append(QString::number(key));
    return parts.join(QLatin1Char(','));
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// True means the call has been written down and the caller must return at once, before it sends
// anything.
bool recorded(const QString &call)
{
    if (!KXPlatformRecorder::isRecording())
        return false;
    KXPlatformRecorder::record(QStringLiteral("SimulatedKeyboardEvent::") + call);
    return true;
}

void pace(bool paced)
{
    if (paced)
        QThread::msleep(kPaceMs);
}

// Releasing a media key does nothing, so a down and up pair triggers its action once.
void keyEvent(unsigned short key, bool press)
{
    const MediaKey media = KXKeyTranslation::mediaKeyOf(key);
    if (media != MediaKey::NotMedia) {
        // A media key acts once, when it goes down.
        if (press)
            KXMediaKeys::press(media);
        return;
    }
    const quint32 keysym = KXKeyTranslation::keysymForMacKey(key);
    if (keysym != 0)
        KXX11Input::sendKeysym(keysym, press);
}

// Reverse release keeps modifiers held around the inner keys: Ctrl, V gives Ctrl down, V down, V
// up, Ctrl up. When paced, a pause follows each of these four events, 40 ms in all, during which
// the calling thread sleeps.
void chord(const QList<quint32> &keysyms, bool paced)
{
    for (quint32 keysym : keysyms) {
        KXX11Input::sendKeysym(keysym, true);
        pace(paced);
    }
    for (auto it = keysyms.crbegin(); it != keysyms.crend(); ++it) {
        KXX11Input::sendKeysym(*it, false);
        pace(paced);
    }
}

} // namespace

SimulatedKeyboardEvent::SimulatedKeyboardEvent(QObject *parent)
    : QObject(parent)
{
}

void SimulatedKeyboardEvent::implementSimulateKeyboardInput(const QList<unsigned short> &keys, bool paced)
{
    if (recorded(QStringLiteral("implementSimulateKeyboardInput(%1,%2)").arg(codeList(keys), flag(paced))))
        return;
    // A lone media key is its action; in a chord it is a key like the others.
    if (keys.size() == 1 && KXKeyTranslation::mediaKeyOf(keys.first()) != MediaKey::NotMedia) {
        KXMediaKeys::press(KXKeyTranslation::mediaKeyOf(keys.first()));
        return;
    }
    QList<quint32> keysyms;
    for (unsigned short key : keys) {
        const quint32 keysym = KXKeyTranslation::keysymForMacKey(key);
        if (keysym != 0)
            keysyms.append(keysym);
    }
    chord(keysyms, paced);
}

void SimulatedKeyboardEvent::implementSimulateKeyboardInput(const QStringList &keyNames, bool paced)
{
    // Both values are filled in by one arg() call, so a key name that contains "%2" is not taken
    // for a placeholder.
    if (recorded(
            QStringLiteral("implementSimulateKeyboardInput(%1,%2)").arg(keyNames.join(QLatin1Char(',')), flag(paced))))
        return;
    QList<quint32> keysyms;
    for (const QString &name : keyNames) {
        const quint32 keysym = KXKeyTranslation::keysymForKeyName(name);
        if (keysym != 0)
            keysyms.append(keysym);
        else
            qWarning() << "No key is called" << name;
    }
    chord(keysyms, paced);
}

void SimulatedKeyboardEvent::sendKeyDown(unsigned short key)
{
    if (recorded(QStringLiteral("sendKeyDown(%1)").arg(key)))
        return;
    keyEvent(key, true);
}

void SimulatedKeyboardEvent::sendKeyUp(unsigned short key)
{
    if (recorded(QStringLiteral("sendKeyUp(%1)").arg(key)))
        return;
    keyEvent(key, false);
}

void SimulatedKeyboardEvent::sendKey(unsigned short key, bool paced)
{
    if (recorded(QStringLiteral("sendKey(%1,%2)").arg(key).arg(flag(paced))))
        return;
    keyEvent(key, true);
    pace(paced);
    keyEvent(key, false);
}

// The keys stay down when this returns; the caller has to release them, for instance with
// sendKeysUp.
void SimulatedKeyboardEvent::sendKeysDown(const QList<unsigned short> &keys, bool paced)
{
    if (recorded(QStringLiteral("sendKeysDown(%1,%2)").arg(codeList(keys), flag(paced))))
        return;
    for (unsigned short key : keys) {
        keyEvent(key, true);
        pace(paced);
    }
}

void SimulatedKeyboardEvent::sendKeysUp(const QList<unsigned short> &keys, bool paced)
{
    if (recorded(QStringLiteral("sendKeysUp(%1,%2)").arg(codeList(keys), flag(paced))))
        return;
    // The order is that of the list, not reversed as in a chord, so a caller that wants the last
    // key up first must pass the list that way.
    for (unsigned short key : keys) {
        keyEvent(key, false);
        pace(paced);
    }
}

void SimulatedKeyboardEvent::sendString(const QString &text)
{
    if (recorded(QStringLiteral("sendString(%1)").arg(text)))
        return;
    if (!KXX11Input::typeText(text))
        qWarning("Some characters of a text could not be typed");
}

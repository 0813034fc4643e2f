#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class KXActionCanvasLabel;
class KXDevice;
class QObject;

// Runs one built-in action: the kinds the application carries out itself (pages, profiles,
// hotkeys, text, media keys, mouse, sounds, system functions, device commands). Key presses,
// key releases, programmatic runs and multi-action steps all come here, so a kind behaves the
// same whoever asks; the few differences between those callers are the Origin below.
//
// Anything not built in comes back as HandedToPlugin; the caller sends the plugin event, since
// only it knows the context and coordinates to send.
class BuiltinActionExecutor
{
public:
    enum class Phase { Down, Up };

    // Who asks. Key: a key of a device went down or up. Perform: one whole press asked for by
    // the application (AI tool server, knob wheel item); it acts on Down only. Step: one step of
    // a running multi-action, on its worker thread; it acts on Down only and never holds keys.
    enum class Origin { Key, Perform, Step };

    struct Context
    {
        Origin origin = Origin::Key;
        // The cell the action belongs to: its signals, deferred tasks and per-key state. May be
        // null for a step whose cell is gone; kinds that need a cell then fail.
        QPointer<KXActionCanvasLabel> cell;
        // The device the action runs for (the cell's, unless the caller says otherwise).
        QPointer<KXDevice> device;
        // Perform only: the item index passed on with a sound (-1: the cell's own action).
        int count = -1;
    };

    enum class Outcome {
        Done,           // the built-in ran (or had nothing to do in this phase)
        HandedToPlugin, // not a built-in: the caller sends keyDown / keyUp
        Failed,         // incomplete data or a missing target; nothing was done
    };
    struct Result
    {
        Outcome outcome = Outcome::Done;
        QString reason; // for the log when Failed
        // False for the presses that end without forwarding the press as coordinates: the
        // auto-repeat hotkey and a refused multi-action.
        bool forwardPress = true;
    };

    // Runs `action` (an action record or a multi-action item: "UUID", "Settings", "State",
    // "States", "Actions") in `phase`. Must be called on the cell's thread except for Step.
    static Result run(const QJsonObject &action, Phase phase, const Context &context);

    // Whether the application runs this kind itself: its entry (common/actionkinds.h) names the
    // executor and a behaviour is attached to it here.
    static bool isBuiltin(const QString &uuid);
    // The UUIDs of the entries a behaviour is attached to, for checks that entries and
    // behaviours agree.
    static QStringList behaviourUuids();
    // The keys a preset hotkey kind ("...hotkey.browser.back") types when its settings name
    // none; empty for kinds without a preset.
    static QList<unsigned short> presetHotkey(const QString &uuid);

    // One step of the device's key brightness, 0 brighter and 1 darker, by 5 and never past the
    // model's limits; true when the device stepped. The brightness keys, held or pressed, and
    // the brightness steps of multi-actions all step through it.
    static bool stepKeyBrightness(KXDevice *device, int direction);

    // ---- Keys held down by actions -----------------------------------------------------------
    // A held hotkey keeps its keys down on the computer until its key comes up; a hardware
    // hotkey and a family-8 media key keep a report pressed on the device. Every such hold is
    // recorded here under its owner (a cell), so that nothing stays pressed when the key-up never
    // comes: the cell goes, the device goes, the screen locks, the profile changes, the
    // application quits.
    using HardwareKey = QPair<quint8, bool>; // (code, is-modifier)
    static void holdKeys(const QObject *owner, const QList<unsigned short> &keys);
    // Releases the keys the owner holds that are in `keys`, last first.
    static void releaseKeys(const QObject *owner, const QList<unsigned short> &keys);
    static void holdHardwareKeys(const QObject *owner, KXDevice *device, const QList<HardwareKey> &keys);
    static void holdConsumerKey(const QObject *owner, KXDevice *device);
    // A hold loop (brightness, volume) of the owner for the device; stop ends it.
    static void holdRepeat(const QObject *owner, KXDevice *device, const std::function<void()> &stop);
    static void forgetRepeat(const QObject *owner);
    // Forgets the owner's device-side holds without sending anything (their release went out).
    static void forgetHardwareHold(const QObject *owner);
    static void forgetConsumerHold(const QObject *owner);
    // Releases whatever the owner holds, or whatever is held for the device, or everything.
    static void releaseHeldKeys(const QObject *owner);
    static void releaseHeldKeysOfDevice(const KXDevice *device);
    static void releaseAllHeldKeys();
    // The simulated keys the owner holds, in press order (nullptr: everyone's).
    static QList<unsigned short> heldKeys(const QObject *owner = nullptr);
    static bool holdsDeviceKeys(const QObject *owner);

    // Pauses of the repeat loops and hold timers; tests shorten them.
    struct Timing
    {
        int repeatFirstMs = 400;     // hotkey auto-repeat, first tick
        int repeatMs = 40;           // hotkey auto-repeat, following ticks
        int holdFirstMs = 250;       // brightness and volume hold loops, first step
        int brightnessStepMs = 50;   // brightness hold loop
        int releaseGapMs = 5;        // between the two key-release reports
        int textEnterPauseMs = 50;   // typed text before Return
        int failureMarkMs = 1500;    // the alert mark of an action that could not run
        int secretClipboardMs = 500; // a pasted password leaves the clipboard after this
    };
    static Timing timing();
    static void setTimingForTesting(const Timing &timing);
};

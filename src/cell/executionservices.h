#pragma once

#include "cell/builtinactionexecutor.h"

#include <QByteArray>
#include <QList>
#include <QString>

class KXActionCanvasLabel;
class KXDevice;

// What a built-in action needs from above the cells. Each is provided once (KXServices) by its
// owner: the device layer encodes the packets and knows the views, the window checks routines
// and keeps the keyboard system choice.

// The command packets of a keyboard's hotkeys, consumer keys, sleep, lights and layout.
class DeviceCommandPackets
{
public:
    using HardwareKey = BuiltinActionExecutor::HardwareKey;
    virtual ~DeviceCommandPackets() = default;
    virtual QByteArray keyPress(const QList<HardwareKey> &keys) const = 0;
    virtual QList<QByteArray> keyRelease(const QList<HardwareKey> &keys) const = 0;
    virtual QByteArray consumerKey(int usage) const = 0;
    virtual QByteArray keyboardSleep() const = 0;
    virtual QByteArray lightingBrightness(int level) const = 0;
    virtual QByteArray lightingSpeed(int speed) const = 0;
    virtual QByteArray lightingMode(int mode) const = 0;
    virtual QByteArray keyboardSystem(bool windows) const = 0;
};

// The view of the device an action runs for.
class ExecutionDeviceView
{
public:
    virtual ~ExecutionDeviceView() = default;
    // Whether the view suspends actions (a plugin's full-screen background).
    virtual bool isExecutionSuspended(KXDevice *device) const = 0;
    // The view's keyboard light copy (0 level, 1 mode, 2 speed); null when the device has no view.
    virtual int *keyboardLight(KXDevice *device, int which) const = 0;
};

// Whether a routine a key starts may run; the window warns the user when it may not.
class RoutineSafety
{
public:
    virtual ~RoutineSafety() = default;
    virtual bool mayRun(KXActionCanvasLabel *cell) = 0;
};

// The keyboard system ("Windows" or "Mac"): the settings' choice, which a layout key toggles as
// the user would (stored and told to the keyboard).
class KeyboardSystemChoice
{
public:
    virtual ~KeyboardSystemChoice() = default;
    // Empty when no settings keep a choice.
    virtual QString current() const = 0;
    virtual void choose(const QString &choice) = 0;
};

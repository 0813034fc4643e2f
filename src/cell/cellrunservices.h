#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

class KXActionCanvasLabel;

// What a cell's runner asks of the layers above it while it runs keys, knobs and multi-actions.
// Each is provided once (KXServices); tests provide recorders.

// Simulated keys of the hotkey and volume loops: (virtual key code, true for a key-down event
// only, false for a complete press). May be asked from any thread.
class SimulatedKeyPoster
{
public:
    virtual ~SimulatedKeyPoster() = default;
    virtual void postKey(int keyCode, bool downOnly) = 0;
};

// The device library's input simulation, where the program's simulated keys go.
class DesktopKeyPoster final : public SimulatedKeyPoster
{
public:
    void postKey(int keyCode, bool downOnly) override;
};

// The key codes of a knob's hotkey: set 2 press, 1 turn increasing, 0 turn decreasing; empty
// when the hotkey readers are not there, and then a knob hotkey sends nothing.
class KnobHotkeyKeys
{
public:
    virtual ~KnobHotkeyKeys() = default;
    virtual QList<unsigned short> knobHotkeyKeys(KXActionCanvasLabel *cell, int set) = 0;
};

// Sends a hardware hotkey's press report to the cell's device.
class HardwareKeyReports
{
public:
    using HardwareKey = QPair<quint8, bool>;
    virtual ~HardwareKeyReports() = default;
    virtual void hardwareKeyDown(KXActionCanvasLabel *cell, const QList<HardwareKey> &keys) = 0;
};

// Runs one item of an action wheel or trigger as a whole press while the cell has that item
// selected; while the action dispatch is not there, the press is requested through the cell's
// sigExecPerformAction.
class ItemActionRunner
{
public:
    virtual ~ItemActionRunner() = default;
    virtual void runItemAction(KXActionCanvasLabel *cell, const QString &uuid, int item) = 0;
};

// Runs one phase (0 press, 1 release) of one built-in step of a multi-action run, on the run's
// thread. It must not wait for the main thread: the cell waits for its runs when it is
// destroyed. While the built-in action executor is not there, built-in steps do nothing.
class MultiActionStepExecutor
{
public:
    virtual ~MultiActionStepExecutor() = default;
    virtual void runMultiActionStep(KXActionCanvasLabel *cell, const QJsonObject &step, int position, int phase) = 0;
};

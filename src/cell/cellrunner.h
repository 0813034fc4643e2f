#pragma once

#include "cell/kxactioncanvaslabel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>

class QThread;
class QTimer;
class QWebSocket;

// Running a cell's action: its presses, releases and knob turns, the keys and reports it sends,
// the deferred tasks and loops of a run, its multi-action runs and the plugin events of its
// action. One runner belongs to each cell, made with it and gone with it; it reaches the rest of
// the cell through cell().
class KXCellRunner : public QObject
{
    Q_OBJECT
public:
    using HardwareKey = KXActionCanvasLabel::HardwareKey;

    explicit KXCellRunner(KXActionCanvasLabel &cell);
    ~KXCellRunner() override;

    KXActionCanvasLabel &cell() { return owner; }
    const KXActionCanvasLabel &cell() const { return owner; }

    // ---- One-shot deferred tasks (cellrunner_tasks.cpp) -----------------------------
    enum class Task {
        PasteText,
        PluginMessage,
        ReleaseGroupHotkey,
        ReleaseHotkey,
        ReleaseKnobHotkey,
        FreeKnob,
        LateKeyClear,
        RestoreKnobImage,
        SwitchProfile,
        SwitchProfileAtPage,
        GotoPage,
        QueueSleepRecord,
        SleepDevice,
        ReleaseConsumerKey,
        PluginKeyUpLongPress, // a plugin key-up when the settings hold "longpress" true
        SyntheticDialUp,
    };
    // The delay of a task in milliseconds; tests shorten them.
    static int taskDelay(Task task);
    static void setTaskDelayForTesting(Task task, int milliseconds);
    static void resetTaskDelaysForTesting();

    void scheduleCopyPasteText(const QString &text, bool sendEnter);
    void schedulePluginMessage(QWebSocket *socket, const QJsonObject &message);
    void scheduleGroupHotkeyRelease(const QList<HardwareKey> &releaseList);
    void scheduleHotkeyRelease(const QList<HardwareKey> &releaseList);
    void scheduleKnobHotkeyRelease(const QList<HardwareKey> &releaseList);
    void scheduleLateKeyClear();
    void scheduleKnobImageRestore();
    void scheduleProfileSwitch(const QString &deviceUUID, const QString &profileUUID,
                               const QString &serialNumber);
    void scheduleProfileSwitchAtPage(const QString &deviceUUID, const QString &serialNumber);
    void scheduleGotoPage();
    void scheduleQueueSleepRecord(const QList<ImageStruct> &records);
    void scheduleDeviceSleep();
    void scheduleConsumerKeyRelease();
    void schedulePluginKeyUp(int callerDelay);
    void scheduleSyntheticDialUp();
    bool isKnobInputBusy() const;
    void setKnobInputBusy(bool busy);

    // ---- Repeating loops (cellrunner_loops.cpp) ---------------------------------------------
    // The key the auto-repeat tick sends for a hotkey's key codes: the last code unless it is a
    // modifier; -1 for none.
    static int autoRepeatKeyCode(const QList<int> &keyCodes);
    static bool isModifierKeyCode(int keyCode);
    // One tick of the hotkey auto-repeat for the given key codes of the cell's first hotkey.
    void onHotkeyAutoRepeatTick(const QList<int> &keyCodes);
    // The shared auto-repeat timer and the cell whose auto-repeat runs.
    static QTimer *hotkeyTimer();
    static QPointer<KXActionCanvasLabel> hotkeyTimerOFF;

    enum class KnobAcceleratorKind { GroupMultimedia, GroupVolume, KnobMultimedia, QuickHotkey };
    struct KnobAccelerator
    {
        int repeatCount = 1;
        int burstDirection = -1; // -1: no burst
        int burstLength = 1;     // quick hotkey only
        bool idle = false;       // quick hotkey only
        QTimer *timer = nullptr;
    };
    static KnobAccelerator &knobAccelerator(KnobAcceleratorKind kind);
    // Restarts the accelerator's reset timer (created on first use) for one more turn.
    static void touchKnobAccelerator(KnobAcceleratorKind kind);
    static int knobAcceleratorPeriod(KnobAcceleratorKind kind);

    // The volume hold loop of a held volume key: operation 5 raises, 6 lowers the volume.
    void startVolumeHoldLoop(int operationIndex);
    void setKeyHeld(bool held);
    bool isKeyHeld() const;
    // Pauses of the hold loop (first, between keys); tests shorten them.
    static void setVolumeHoldTimingForTesting(int firstMs, int stepMs);

    // Simulated keys go to the device library's input simulation: (virtual key code, true for a
    // key-down event only, false for a complete press). Tests install a recorder.
    using KeyPoster = std::function<void(int keyCode, bool downOnly)>;
    static void setKeyPoster(const KeyPoster &poster);

signals:
    // Internal: one step of the volume hold loop, sent from its thread.
    void sigVolumeHoldStepPrivate();

private:
    // The cell's construction and destruction start and stop what runs here.
    friend class KXActionCanvasLabel;

    void onVolumeHoldStep();

    KXActionCanvasLabel &owner;
    bool knobInputBusy = false;
    std::atomic<bool> keyHeld{false}; // the volume hold loop reads it from its own thread
    // The threads of running volume hold loops, joined on destruction.
    QList<QPointer<QThread>> volumeHoldThreads;
};

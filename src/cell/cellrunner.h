#pragma once

#include "cell/kxactioncanvaslabel.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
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
    using KnobActionType = KXActionCanvasLabel::KnobActionType;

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

    // ---- Running the action (cellrunner_exec.cpp) --------------------------------------
    // Key presses and releases of the device, and whole presses asked for by the application.
    // Built-in kinds run through BuiltinActionExecutor; any other kind goes to its plugin as
    // keyDown and keyUp. A press whose action cannot run (no keys, no target, no plugin) shows
    // the alert mark on the key and writes the reason to the log.
    void performActionKeyDown();
    void performActionKeyUp();
    // The key codes of hotkey `index` of an action kind's settings, modifiers first.
    static QList<unsigned short> getHotkeyActionValues(const QString &uuid, const QJsonObject &settings,
                                                       int index);
    QList<unsigned short> getHotkeyActionValues(int index) const;
    // Device reports of hardware hotkeys and consumer keys (sent at once, under the send lock).
    void sendKeyboardDownCommand(const QList<HardwareKey> &keys);
    void sendKeyboardUpCommand(const QList<HardwareKey> &keys);
    void sendVolumeControlActionCommand(quint8 usage);
    // Typing text: key by key, or through the clipboard with the paste keys from a short-lived
    // thread (a secret is taken off the clipboard again). Neither ever logs the text.
    static void onSendString(const QString &text, bool sendEnter);
    static void onCopyPasteTextData(const QString &text, bool sendEnter, bool secret = false);
    static QRecursiveMutex typingMutex; // typing text
    // Keyboard light and layout commands; the light copy is the device view's.
    void LEDLightADD();
    void LEDLightSUB();
    void SendLEDLight(int level);
    void SendLEDSpeedADD();
    void SendLEDSpeedSUB();
    void SendLEDSpeed(int speed);
    void LEDModeChange();
    void SendChangeWincMacMode(bool windows);
    void ChangeWincMac();
    // The brightness hold loop of a held brightness key: direction 0 raises, 1 lowers.
    void startBrightnessHoldLoop(int direction);
    // The carousel's step counter, and whether page `pageIndex` (1-based) of the main profile
    // is the one on show.
    int getCarouselStep() const { return lunBoStep; }
    bool hasCarouselTimer() const { return lunBoTimer != nullptr; }
    bool isShownPage(int pageIndex) const;
    // The page and profile keys of one cell switch at most once per 100 ms.
    bool takePageSwitchTurn();
    // The alert mark for a short while, and the reason in the log.
    void showActionFailure(const QString &reason);
    // A plugin action whose plugin is not connected shows its failure; true when it did.
    bool reportPluginNotRunning(const QString &uuid);
    // Releases every key this cell's action holds down.
    void releaseHeldKeys();
public slots:
    void performAction(bool performKeyDown, bool performKeyUp, int delays, QString CustomActionUUID,
                       int performActionCount);
    void PlayPerformMultiActionLunBo();
    // The action record the executor runs for the cell: the selected sub-action's settings,
    // state and states when one is selected, and `uuid` as the kind.
    QJsonObject executionRecord(const QString &uuid) const;

    // ---- Knob execution (cellrunner_knob.cpp) ------------------------------------------------
public:
    // A knob press or turn: releaseReported is true when the device reports the release
    // itself; actionKind empty runs the cell's own action, else that kind.
    void performActionKnob(KnobActionType type, bool releaseReported, const QString &actionKind = QString());
    static bool isMacModifier(long long keyCode);
    // The press, clockwise or anticlockwise mark over the knob's picture for 400 ms.
    void sendRotationImage(KnobActionType type);
    // One turn of the action wheel (finished false) or the end of one wheel animation (true).
    void playImages(int direction, bool finished);
    // One step of a carousel: the next item's picture on the device key.
    void stepCarousel();
    void tryToStopDisplayLunbo();
    // The key codes of a hotkey for a knob: set 2 press, 1 turn increasing, 0 turn decreasing.
    // The hotkey readers install it; without one, knob hotkeys send nothing.
    using KnobHotkeyKeys = std::function<QList<unsigned short>(KXActionCanvasLabel *cell, int set)>;
    static void setKnobHotkeyKeys(const KnobHotkeyKeys &keys);
    static bool hasKnobHotkeyKeys();
    // Sends a hardware hotkey's press report to the device (the key-report sender installs it).
    using HardwareKeyDown = std::function<void(KXActionCanvasLabel *cell, const QList<HardwareKey> &keys)>;
    static void setHardwareKeyDown(const HardwareKeyDown &send);
    static bool hasHardwareKeyDown();
    // Runs one item of an action wheel or trigger as a whole press while the cell has that item
    // selected (the action dispatch installs it: performAction(true, true, 10, uuid, item)).
    // Without one the press is requested through sigExecPerformAction.
    using ItemActionRunner = std::function<void(KXActionCanvasLabel *cell, const QString &uuid, int item)>;
    static void setItemActionRunner(const ItemActionRunner &runner);
    static bool hasItemActionRunner();
    // The duration of one wheel step animation (200 ms, 50 ms when turns queue up).
    static int wheelStepDuration(int pendingTurns);
public slots:
    void updateMultiActionThisSendImage();
private:
    void knobBrightness(KnobActionType type);
    void knobHotkey(KnobActionType type, const QString &kind);
    void knobSuperHotkey(KnobActionType type);
    void knobMultimedia(KnobActionType type);
    void knobConsumerUsage(quint8 usage);
    void knobVolume(KnobActionType type);
    void knobMicrophone(KnobActionType type);
    void knobPageChange(KnobActionType type);
    void knobProfileRotate(KnobActionType type);
    void knobMouse(KnobActionType type);
    void knobOperatingGroup(KnobActionType type, bool releaseReported, const QString &kind);
    void knobActionWheel(KnobActionType type);
    void knobActionTrigger(KnobActionType type);
    void knobPlugin(KnobActionType type, bool releaseReported);
    void runItemAction(int item);
    void startWheelStep();
    int wheelPending = 0;
    QList<int> wheelDirections;
    bool pluginDialHeld = false;

signals:
    // Internal: one step of the volume hold loop, sent from its thread.
    void sigVolumeHoldStepPrivate();

private:
    // The cell's construction and destruction start and stop what runs here.
    friend class KXActionCanvasLabel;
    friend struct KXActionCanvasLabelTestAccess;

    void onVolumeHoldStep();

    KXActionCanvasLabel &owner;
    int lunBoStep = 0;
    QTimer *lunBoTimer = nullptr; // carousel step timer; absent until a carousel needs it
    QElapsedTimer pageSwitchTimer;
    int pageSwitchMinIntervalMs = 100;
    bool knobInputBusy = false;
    std::atomic<bool> keyHeld{false}; // the volume hold loop reads it from its own thread
    // The threads of running volume hold loops, joined on destruction.
    QList<QPointer<QThread>> volumeHoldThreads;
};

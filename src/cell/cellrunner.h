#pragma once

#include "cell/kxactioncanvaslabel.h"
#include "plugin/actionaddress.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>
#include <memory>

class CellInputOperations;
class CellPluginOperations;
namespace MultiAction {
class RunControl;
}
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
    // The cell's record and picture, which the runs read and send.
    KXCellRecord &record() { return owner.record(); }
    const KXCellRecord &record() const { return owner.record(); }
    KXCellPicture &picture() { return owner.picture(); }
    const KXCellPicture &picture() const { return owner.picture(); }

    // ---- What the canvas asks of a cell (cellrunner_operations.cpp) -------------------------
    // The cell's answers to device input and to plugin commands: the cell's sendThisPixmap and
    // redrawThisPixmap, and the runner's request signals (sigExecPerformAction,
    // sigPluginDialUp). The assembly provides them; the canvas asks for them by type.
    static CellInputOperations &inputOperations();
    static CellPluginOperations &pluginOperations();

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
    // The releases of a knob's hardware hotkey: of a knob group's item and of the knob's own
    // hotkey; either frees the knob for its next hotkey turn a moment after.
    void scheduleGroupHotkeyRelease(const QList<HardwareKey> &releaseList);
    void scheduleHotkeyRelease(const QList<HardwareKey> &releaseList);
    void scheduleKnobHotkeyRelease(const QList<HardwareKey> &releaseList);
    void scheduleLateKeyClear();
    void scheduleKnobImageRestore();
    void scheduleProfileSwitch(const QString &deviceUUID, const QString &profileUUID, const QString &serialNumber);
    void scheduleProfileSwitchAtPage(const QString &deviceUUID, const QString &serialNumber);
    void scheduleGotoPage();
    void scheduleQueueSleepRecord(const QList<ImageStruct> &records);
    void scheduleDeviceSleep();
    void scheduleConsumerKeyRelease();
    void schedulePluginKeyUp(int callerDelay);
    // Whether the plugin key-up of a whole press is still to go out.
    bool isPluginKeyUpPending() const { return pendingPluginKeyUps > 0; }
    void scheduleSyntheticDialUp();
    bool isKnobInputBusy() const;
    void setKnobInputBusy(bool busy);

private:
    void releaseKnobHotkeyAfter(int delay, const QList<HardwareKey> &releaseList);

public:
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

    // ---- Running the action (cellrunner_exec.cpp) --------------------------------------
    // Key presses and releases of the device, and whole presses asked for by the application.
    // Built-in kinds run through BuiltinActionExecutor; any other kind goes to its plugin as
    // keyDown and keyUp. A press whose action cannot run (no keys, no target, no plugin) shows
    // the alert mark on the key and writes the reason to the log.
    void performActionKeyDown();
    void performActionKeyUp();
    // The key codes of hotkey `index` of an action kind's settings, modifiers first.
    static QList<unsigned short> getHotkeyActionValues(const QString &uuid, const QJsonObject &settings, int index);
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
    void setCarouselStep(int step) { lunBoStep = step; }
    bool hasCarouselTimer() const { return lunBoTimer != nullptr; }
    // Stops and deletes the carousel timer, when there is one.
    void dropCarouselTimer();
    bool isShownPage(int pageIndex) const;
    // The page and profile keys of one cell switch at most once per 100 ms; on a keypad of the
    // knob switch guard (the cell's own keypad, not the one shown) also once per guard period.
    bool takePageSwitchTurn();
    // The alert mark for a short while, and the reason in the log.
    void showActionFailure(const QString &reason);
    // A plugin action whose plugin is not connected shows its failure; true when it did.
    bool reportPluginNotRunning(const QString &uuid);
    void showPluginNotRunning();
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

    // ---- Multi-action runs (cellrunner_multiaction.cpp) -------------------------------------
public:
    // Starts a run of the cell's steps on a thread of its own: -1 all steps (a toggle: its next
    // one), 0 or more that one step. Steps without an "ActionID" get one first. The run works
    // on a copy of the steps; the cell stops it and waits for it before it goes.
    void startPerformMultiAction(int index);
    // Tells every registered run of the cell to stop after its current step; true when there
    // was one. clear also forgets them.
    bool stopMultiThreadControlList();
    bool clearMultiThreadControlList();
    // Stops the runs of this key's location; false when none runs. The caller holds multiActionMutex.
    bool stopRunsOfThisKey();
    // Whether a run of the cell has not ended yet.
    bool isMultiActionRunning() const;

    // The phase of a built-in step a run asks MultiActionStepExecutor for.
    using MultiActionPhase = int; // 0 press, 1 release
private:
    // A plugin step of a run: keyDown and keyUp to the step's plugin, sent from the main thread.
    void sendMultiActionPluginStep(const QJsonObject &step, bool down);
    void stopAndJoinMultiActions();
    QMutex multiActionMutex; // guards runControls, the stop flags of the cell's running runs
    QMap<QString, QList<std::shared_ptr<MultiAction::RunControl>>> runControls; // by location
    QList<QPointer<QThread>> multiActionThreads;

    // ---- Plugin events of the cell (cellrunner_pluginevents.cpp) ----------------------------
public:
    // The cell's action as its plugin events name it: kind, context, keypad, controller, place,
    // state and settings, from the record.
    ActionAddress actionAddress();
    // A step or item of the cell's action at the cell's place: its own kind, context, settings
    // and state, inside a multi-action.
    ActionAddress itemAddress(const QJsonObject &item);
    void willAppear();
    void willDisappear();
    void titleParametersDidChange();
    void willAppearMultiActionItems(const QStringList &uuids);
    void willDisappearMultiActionItems(const QStringList &uuids);
    void titleParametersDidChangeMultiActionItems(const QStringList &uuids);
    // The plugin of the cell's action went (removed true) or came back; notify tells plugins.
    void thePluginHaveBeenRemoved(bool removed, bool notify);
    void propertyInspectorDidDisappear();
    void propertyInspectorDidAppear();
    // False when the action's plugin took no key-down: it is not running.
    bool keyDown();
    void keyUp();
    void keyDown(const QPoint &point, bool left);
    void keyUp(const QPoint &point, bool left);
    void sendDeviceCoordinates(const QPoint &point, bool left);
    void keyDownCord();
    void keyUpCord();
    // A key's press or release told to its plugin as a point of the keypad's screen.
    template <typename Event>
    void sendCord(Event event);
    void dialDown();
    void dialUp();
    void dialRotate(int ticks, bool pressed);
    void pluginDeleteAction();
    void sendToPlugin(const QString &payload);
    void sendToPropertyInspector(const QString &payload);
    void sendToDevice(const QString &payload);
    void sendToDevice(const QList<quint8> &payload);
    // The light-strip frame "SETLB": 128 bytes with at most 118 payload bytes; a longer
    // payload is refused (false, nothing sent).
    bool addLampControlCommand_SETLB(const QList<quint8> &payload);
    static QByteArray lampControlPacket(const QList<quint8> &payload);
    // The touch point of a key of the screen models (5 columns, 163 pixels apart); false for
    // other models.
    static bool screenKeyPoint(const QString &modelKey, int location, QSize keySize, QPoint *point);

    // ---- Stopping and placing (cellrunner_placement.cpp) -----------------------------------
public:
    void stopPerformMultiAction();
    // The part of an interactive-background choice that happens on the device view's hidden
    // cell: location 100, the action built from its manifest entry with a new ActionID, placed
    // and stored in the cell's main profile.
    void placeInteractiveBackgroundAction(const QJsonObject &manifestAction);
    // Restarts the carousel timer with its interval when the carousel has one.
    void tryToStartDisplayLunbo();
    void startCarouselIfAny();
    // Before the cell goes: its multi-action runs stop and are waited for, nothing it pressed
    // stays pressed and its hold loops end.
    void windDown();

    // ---- Knob switch guard and key state (cellrunner_guard.cpp) -----------------------------
public:
    // Models on which a knob switches at most one page or profile per guard period.
    static bool isKnobSwitchGuardModel(const QString &modelKey);
    // For a knob turn that would switch: false while the guard is set; otherwise sets the guard,
    // starts its timer and returns true.
    bool takeKnobSwitchTurn();
    bool isKnobSwitchGuarded() const;
    bool GetIsOnKeyDown() const;
    // The threads of the volume hold loops started, running or ended.
    QList<QPointer<QThread>> holdLoopThreads() const { return volumeHoldThreads; }
    // Serialises the use of the press-effect movie (the picture's backgroundMotionGraphMovie).
    QRecursiveMutex &pressEffectLock() { return pressEffectMutex; }

    // ---- Press feedback (cellrunner_press.cpp) -----------------------------------------------
public:
    // Records the pressed state; on a press of the screen-behind-keys models it loads the press
    // effect the page or the key chose into the press-effect movie, which the device view plays,
    // once the press has been handled (startPressEffect).
    void onKeyDown(bool pressed);
    void startPressEffect();
    // The press-effect file that a press chooses; empty for none. random is one 32-bit value.
    QString chooseMotionEffectFile(quint32 random) const;
    // The effect libraries: application data first, then the application's own resources.
    static QStringList motionEffectLibraries(bool wholeScreen);

    // ---- What a run announces -----------------------------------------------------------------
signals:
    // To the views, the canvas, the strip, the main window and the inspector; with nothing
    // connected they go without effect.
    // index: -1 for the cell's own soundboard action, else the item's place in its container.
    void sigStartAudioPlay(KXActionCanvasLabel *actionCanvasLabel, int index = -1);
    void sigAdjustAudioPlayVolume(KXActionCanvasLabel *actionCanvasLabel, QString actionID, double volume);
    void sigStopAudioPlay(QString actionID = QString());
    void sigSendYouTubeChatMessage(QString message);
    void sigGetYouTubeViewersCounts();
    void sigSwitchProfile(const QString &deviceUUID, const QString &profileUUID, QString serialNumber);
    void sigSwitchProfile(const QString &deviceUUID, const QString &profileUUID, int pageIndex, QString serialNumber);
    void sigSwitchToDefaultProfile(QString deviceUUID, QString serialNumber);
    void sigSwitchToPreviousProfile(QString deviceUUID, QString serialNumber);
    void sigSwitchToNextProfile(QString deviceUUID, QString serialNumber);
    void sigPreviousPage();
    void sigNextPage();
    void sigGotoPage(int pageIndex);
    // A folder key opens its child page (or returns to the parent page) on the device view.
    void doubleClickedFolderAction(ActionData tmpActionData, bool isPlugin = false);
    void doubleClickedReturnAction(ActionData tmpActionData, bool isPlugin = false);
    // Sent by the knob execution after it changed the device brightness or the microphone volume.
    void sigUpdateDeviceBrightnessDisplay(KXDevice *tmpDevice);
    void sigUpdateActionProgressDisplay(KXDevice *tmpDevice);
    void sigUpdateActionMicrophoneDisplay(KXDevice *tmpDevice);
    void sigUpdateKnobPressedDisplay(KXDevice *tmpDevice);
    void sigWillAppearForPrivatePluginAction(QString actionUUID, QString context, QJsonObject settings);
    void sigWillDisappearForPrivatePluginAction(QString actionUUID, QString context);
    void sigKeyDownForPrivatePluginAction(QString actionUUID, QJsonObject settings, bool isInMultiactions);
    // The key-up counterpart; the built-in streaming actions act on key down only, so nothing
    // emits it yet.
    void sigKeyUpForPrivatePluginAction(QString actionUUID, QJsonObject settings, bool isInMultiactions);
    void sigUpdatePropertyInspectorStep(int StepIndex);
    void sigHotkeySwitchRadio(KXActionCanvasLabel *kxActionCanvasLabel, int index);
    void sigUpdateMultiActionThisSendImage();
    // Any thread may ask for a whole press of the cell's action; it runs on the cell's thread
    // (a queued connection to performAction).
    void sigExecPerformAction(bool performKeyDown = true, bool performKeyUp = true, int delays = 50,
                              QString CustomActionUUID = QString(), int performActionCount = -1);
    // Deferred work of a run, done on the cell's thread: typing, releases, the plugin's key-up
    // and dial-up.
    void sigCopyPasteTextData(QString text, bool sendEnter);
    void sigSendKeyboardUpCommand(QList<KXActionCanvasLabel::HardwareKey> releaseList);
    void sigSendVolumeControlActionCommand(quint8 code);
    void sigPluginKeyUp();  // keyUp
    void sigPluginDialUp(); // dialUp

signals:
    // Internal: one step of the volume hold loop, sent from its thread.
    void sigVolumeHoldStepPrivate();

private:
    void onVolumeHoldStep();

    KXActionCanvasLabel &owner;
    int lunBoStep = 0;
    QTimer *lunBoTimer = nullptr; // carousel step timer; absent until a carousel needs it
    QElapsedTimer pageSwitchTimer;
    int pageSwitchMinIntervalMs = 100;
    bool knobInputBusy = false;
    int pendingPluginKeyUps = 0;
    std::atomic<bool> keyHeld{false}; // the volume hold loop reads it from its own thread
    // The threads of running volume hold loops, joined on destruction.
    QList<QPointer<QThread>> volumeHoldThreads;
    bool profileSwitchLocked = false;
    QTimer *profileSwitchUnlockTimer = nullptr; // 100 ms, single shot
    QRecursiveMutex pressEffectMutex;
    bool hotkeyDown = false;
    bool isOnKeyDown = false;
public:
    QList<QPointer<KXActionCanvasLabel>> triggerTargets;
};

#pragma once

#include "cell/cellrecord.h"
#include "profile/actiondata.h"
#include "profile/fileinformation.h"
#include "profile/plugindata.h"
#include "profile/statesdata.h"
#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxdevice.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPainterPath>
#include <QPair>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class CellInputOperations;
namespace MultiAction { class RunControl; }
class CellPluginOperations;
class QAbstractButton;
class QCheckBox;
class QDialog;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QIODevice;
class QMimeData;
class QMovie;
class QPainter;
class QPaintEvent;
class QThread;
class QTimer;
class QWebSocket;

// The per-cell cache of an animated key image: one delay and one encoded device image per frame.
// A new cache of n frames holds n zero delays and n empty images.
struct MotionFrameCache
{
    MotionFrameCache() = default;
    explicit MotionFrameCache(int count);

    int frameCount = 0;
    QList<int> frameDelays;        // milliseconds to the next frame
    QList<QByteArray> frameImages; // encoded for the device; empty until first sent
};

// One key, knob, touch-strip item, secondary-screen area, information area or fixed hardware
// button of a device replica. A cell holds at most one action, everything needed to show it, run
// it and tell plugins about it, and writes every change of its action into its page's manifest at
// once.
//
// The class spans several concerns, each in its own source file:
//   kxactioncanvaslabel.cpp            record, constructor, plain accessors, sub-action records
//   kxactioncanvaslabel_placement.cpp  placing, reading and clearing the action; contexts
//   kxactioncanvaslabel_states.cpp     states and settings of the action
//   kxactioncanvaslabel_titlestyle.cpp title and title style of the states
//   kxactioncanvaslabel_settings.cpp   typed settings of the built-in kinds, hotkey settings
//   kxactioncanvaslabel_scratch.cpp    run-time display data, page number, file information
//   kxactioncanvaslabel_picks.cpp      motion-effect and background picks, knob switch guard
//   kxactioncanvaslabel_tasks.cpp      one-shot deferred tasks
//   kxactioncanvaslabel_loops.cpp      repeating loops and the class-wide objects
//   kxactioncanvaslabel_styles.cpp     the cell look on the replica
// Image composition, action execution and editing by mouse, drag and clipboard add their own
// files and sections below.
class KXActionCanvasLabel : public QLabel
{
    Q_OBJECT
public:
    // Whether the cell may send its composed image to the device.
    enum SendImageState { SendImageOff = 0, SendImageOn = 1 };
    // What a knob did.
    enum KnobActionType { KnobPress = 0, KnobTurnIncrease = 1, KnobTurnDecrease = 2 };
    // The border of a touch-strip item, as its "borderStyle" setting stores it; the property
    // inspector offers 0 to 5 ("None", "solid", "dotted", "dashed", "double", "3d") and each
    // value draws what its label says.
    enum BorderStyle {
        BorderNone = 0,
        BorderSolid = 1,
        BorderDots = 2,
        BorderDash = 3,
        BorderDouble = 4,
        BorderRaised = 5,
        BorderDotLine = 6,
        BorderSunken = 7,
        BorderRaisedAlt = 8,
        BorderSunkenAlt = 9,
    };

    // How a shared span picture is cut into this cell's slice.
    struct SpanGeometry
    {
        qreal frameWidth = -1.0;
        qreal cornerRadius = -1.0;
        int keyGap = -1; // pixels between neighbouring cells
    };

    // A (hardware code, is-modifier) pair of a key report.
    using HardwareKey = QPair<quint8, bool>;

    // ---- The plugin system as the cell reaches it -------------------------------------------
    // The plugin manager installs its lookups when it starts; until then they find no plugin and
    // no action counts as removed. The events go to the running plugin server (nowhere while
    // none runs) unless replaced, as tests do to watch them.
    struct PluginSystem
    {
        PluginSystem();
        std::function<QString(const QString &uuid)> findPluginPathByUUID;
        std::function<QJsonObject(const QString &uuid)> findActionDataFromPluginByUUID;
        std::function<bool(const QString &modelKey, const QString &uuid)> isPluginRemoved;
        std::function<void(const QString &uuid, const QString &context, const QString &modelKey,
                           const QJsonObject &settings, int column, int row, int state,
                           bool isInMultiAction, const QString &controller,
                           const QString &serialNumber)>
            willDisappear;
        // The plugin learns that the user deleted or replaced its action (same arguments).
        std::function<void(const QString &uuid, const QString &context, const QString &modelKey,
                           const QJsonObject &settings, int column, int row, int state,
                           bool isInMultiAction, const QString &controller,
                           const QString &serialNumber)>
            deleteAction;
        // The plugin learns that the inspector of its action went away.
        std::function<void(const QString &uuid, const QString &context, const QString &modelKey,
                           const QString &serialNumber)>
            propertyInspectorDidDisappear;
        // Closes (code 1000) the connection of the inspector page registered under a context.
        std::function<void(const QString &context)> closeInspectorConnection;
        // Whether a plugin with this action kind is running and registered.
        std::function<bool(const QString &uuid)> isPluginActionConnected;
        // Whether the OBS Studio connection is up; while unset the OBS keys go ahead.
        std::function<bool()> isObsConnected;
    };
    static void setPluginSystem(const PluginSystem &system);
    static const PluginSystem &pluginSystem();

    // ---- What the canvas asks of a cell (kxactioncanvaslabel_operations.cpp) ----------------
    // The cell's answers to device input and to plugin commands. Work done outside the cell is
    // asked for with a request signal (sigSendThisPixmap, sigUpdateThisPixmap,
    // sigExecPerformAction, sigPluginDialUp).
    static CellInputOperations &inputOperations();
    static CellPluginOperations &pluginOperations();

    // ---- Construction and plain accessors (kxactioncanvaslabel.cpp) -------------------------
    explicit KXActionCanvasLabel(KXDevice *device, QWidget *parent = nullptr);
    ~KXActionCanvasLabel() override;

    // The cell's action and address, kept and stored by the record.
    KXCellRecord &record() { return *cellRecord; }
    const KXCellRecord &record() const { return *cellRecord; }

    void changeToReleaseStyles();
    void changeToClickStyles();
    // ---- The cell look (kxactioncanvaslabel_styles.cpp) --------------------------------------
    // Replaces the style sheet by the look of the cell's controller kind, strip flag, model and
    // location, released or clicked (the cell selected in the editor), and sets the frame values
    // of firstSpanGeometry (keypad keys) and secondSpanGeometry (the knobs of some models) that
    // keep painted slices inside the frame. The radius follows the size at the time of the call.
    void changeStyles(bool clicked);
    bool isOnClickStyles() const;
    QMovie *getBackgroundMotionGraphMovie() const;
    void setSendImageState(SendImageState state);
    SendImageState getActionSendImageState() const;
    bool GetIsOnKeyDown() const;
    // ---- Placing, reading and clearing the action (kxactioncanvaslabel_placement.cpp) --------
    void setActionData(ActionData &actionData, bool flag);
    void resetActionData(bool flag);
    void stopPerformMultiAction();
    QString getContext();
    void willDisappear();
    void willDisappearMultiActionItems(const QStringList &uuids);
    // The state object that clearing puts in place.
    static QJsonObject defaultStateObject();

    // ---- The animated frame and the page number on show (kxactioncanvaslabel_scratch.cpp) ----
    void setTmpMotionGraphImage(const QImage &image);
    QImage getTmpMotionGraphImage() const;
    void updatePageGotoCheckedState();
    void clearPageGotoAtionImages();

    // ---- Picks, knob switch guard, capture windows (kxactioncanvaslabel_picks.cpp) ----------
    // Models on which a knob switches at most one page or profile per guard period.
    static bool isKnobSwitchGuardModel(const QString &modelKey);
    // For a knob turn that would switch: false while the guard is set; otherwise sets the guard,
    // starts its timer and returns true.
    bool takeKnobSwitchTurn();
    bool isKnobSwitchGuarded() const;
    // The part of an interactive-background choice that happens on the device view's hidden
    // cell: location 100, the action built from its manifest entry with a new ActionID, placed
    // and stored in the cell's main profile.
    void placeInteractiveBackgroundAction(const QJsonObject &manifestAction);
    // The deferred area-2 clears that follow clearing the cell's area (200 ms, the view's device)
    // and clearing a captured picture (100 ms, the cell's device).
    void scheduleLocationImageClear();
    void scheduleCapImageClear();

    // ---- One-shot deferred tasks (kxactioncanvaslabel_tasks.cpp) -----------------------------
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

    // ---- Repeating loops and class-wide objects (kxactioncanvaslabel_loops.cpp) -------------
    // Builds the playback of an animated image anew from its bytes (buffer, movie, frame cache,
    // frame timer) and starts the frame timer with 1 ms. False when the bytes hold fewer than
    // two frames (a single frame is a still picture).
    bool startMotionGraphPlayback(const QByteArray &imageBytes);
    bool isMotionGraph() const;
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

    // The motion-graph tips dialog: while it exists no second one is shown; OK with "ask no more"
    // ticked turns the tips off.
    static void attachMotionGraphTipsDialog(QDialog *dialog, QCheckBox *askNoMore,
                                            QAbstractButton *okButton);
    static QDialog *motionGraphTipsDialog();

    // Class-wide objects.
    static QImage warnImg;
    static QImage OKImg;
    static QString CurrentCopyDevice;
    static QRecursiveMutex sendMutex;   // every image, key report and light command of a cell
    static QRecursiveMutex typingMutex; // typing text

    // ---- Running the action (kxactioncanvaslabel_exec.cpp) -----------------------------------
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

    // ---- Image composition (kxactioncanvaslabel_image.cpp) -----------------------------------
    // Composition reads the cell and the model and changes neither: no profile write, no
    // change of the selected item. Out-of-range state indexes and missing pictures are put
    // right once, when an action is placed (normaliseActionPictures).
public:
    // The cell's picture: with true the one its key or knob shows on the device, with false the
    // one for the replica, the editors and the strip. Null when the cell has nothing to show.
    QImage getThisImage(bool device);
    // The state picture at the device size with the title, for storing a profile in a device.
    QPixmap getThisPixmap();
    // Fits image into size without distortion, centred on background or, without one, on
    // transparency (image with alpha) or black.
    void getFixedProportionImage(QImage &image, QSize size, QImage background);
    QPixmap getPluginRemovedPixmap();
    // Whether built-in art takes its grey form: a state marked "isGrey" at a greyed coordinate
    // on a page that is not the main profile's.
    bool isReturnGrey();
    // Puts the on-screen picture on the widget, rounded to the shape of the control.
    void updateThisPixmap();
    void showComposedPicture(const QImage &picture);
    // Whether the keypad's picture and the window's are composed alike now: no animation frame,
    // no overlay, no pressed look and no kind that shows the keypad something of its own.
    bool composesAlikeForBoth();
    void addRoundedCorners(QPixmap &pixmap, double xRadius, double yRadius);
    void addRoundedCorners(QImage &image, double xRadius, double yRadius);
    QImage addBorderToImage(QImage image, int width, QColor colour, BorderStyle style);
    // Puts right what composition will not write: a state index outside the states becomes 0
    // and a state picture that cannot be found takes the plugin's default. Stores the action
    // when anything changed. Runs on the main thread when an action is placed.
    void normaliseActionPictures();

    // ---- Titles and overlays (kxactioncanvaslabel_title.cpp) ---------------------------------
    void drawTextToImage(QImage &image, bool outline);
    void drawTextToPixmap(QPixmap &pixmap, bool outline);
    void drawSpecifyTextToImage(QImage &image, QString text, bool outline);
    QPainterPath addPathText(QRect rect, QFont font, const QString &text,
                             const QString &alignment);
    // The title font as outlines draw it: twice the size on the doubled-title key.
    QFont outlineFont(QFont font) const;
    // The value overlay of a volume, brightness or microphone knob; itemUuid is the kind of
    // the item being drawn, empty for the cell's own action.
    void progressBar(QImage &image, QString itemUuid);
    // A finished key picture from a picture handed over whole.
    QImage getTmpDisplayImage(const QByteArray &bytes);
    QImage getTmpDisplayImage(const QImage &frame);
    QPixmap getTmpDisplayPixmap(const QByteArray &bytes);

    // ---- Multi-action item pictures (kxactioncanvaslabel_itemimages.cpp) ---------------------
    // The pictures of item i; none of them changes the selected item or stores anything.
    QImage getMultiActionSendItemImage(int i);
    QImage getMultiActionItemImage_DontSet(int i);
    QImage getMultiActionItemImage(int i);
    QPixmap getMultiActionItemPixmap(int i);

    // ---- Built-in art (kxactioncanvaslabel_art.cpp) -----------------------------------------
    QString changeDeviceImage(QString &image, QString uuid);
    QString getProcessImage(QString &image, QString uuid);
    QString getMultimediaActionImage(int mediaIndex);
    QString getDeviceBrightnessActionImage(int brightnessIndex);
    int getDeviceBrightnessActionIndex() const;
    int getMultimediaActionIndex() const;
    QString getDevicePageChangeActionImage();
    QString getSystemvolumeActionImage();
    QString getSwitchProfileActionImage();

    // ---- State and background pictures (kxactioncanvaslabel_stateimages.cpp) ---------------
    void setImage(const QString &image);
    void setbackGroundImage(const QString &image);

private:
    // Which picture of an item is made.
    enum class ItemImageKind { Send, DontSet, OnScreen, Pixmap };
    QImage itemImage(int i, ItemImageKind kind, const QString &controllerKind);
    // The title of the cell's own state, or of item i's state.
    struct TitleStyle;
    TitleStyle titleStyle(int itemIndex) const;
    static TitleStyle pageNumberStyle(const TitleStyle &style, const QFont &base, int keyHeight);
    void paintTitle(QImage &image, int itemIndex, bool outline);
    void paintTitleText(QPainter &painter, const QRect &rect, const QString &text,
                        const TitleStyle &style, bool outline, bool pixmapForm);
    void paintProgress(QImage &image, const QString &itemUuid, const QString &controllerKind,
                       const QJsonObject &settings);
    // The device size of the cell's picture for a controller kind.
    QSize deviceImageSize(const QString &controllerKind, bool withStripFlag = true) const;
    int doubledTitleLocation() const;
    // The border settings of a touch-strip item (of the selected item when one is selected).
    QImage withStripBorder(const QImage &image) const;
    // The plugin folder of an action kind, and the folders pictures may be read from.
    QString pluginFolderOf(const QString &uuid) const;
    QStringList readableFolders(const QString &pluginFolder) const;
    // The picture of a state picture reference: custom file, existing file, plugin file.
    QImage loadStatePicture(const QString &reference, const QString &pluginFolder,
                            bool withCustomFolder, bool withDoubleDensity) const;
    // Whether any state of the page other than (item, state) names the picture file.
    bool isPictureNamedElsewhere(const QString &name, const QString &key, int item, int state) const;
    QString processImageFor(const QString &image, const QString &uuid,
                            const QJsonObject &settings, const QString &controllerKind);
    QString changeDeviceImageFor(const QString &image, const QString &uuid) const;
    // ---- Device image output (kxactioncanvaslabel_output.cpp) --------------------------------
public:
    // Queues the cell's current picture (and the tail record) for its device while sending is
    // on. Composition and encoding happen outside the cell send lock; only queuing holds it.
    void sendThisPixmap();
    // Queues a given picture (a wheel frame, a carousel step) the same way; a held cell sends
    // nothing, not even to a device that would draw the picture by itself.
    void sendThisPixmap(QImage &image);
    // Queues the cell's current picture for its device (as sendThisPixmap) and puts it on the
    // window (as updateThisPixmap). A still picture that is the same for both is composed once.
    void sendAndShowThisPixmap();
    // The rounding of a picture for keypads whose keys have rounded corners.
    void roundForKeypad(QImage &picture, const QString &model);
    // The record of the cell's current picture: alert or OK overlay, carousel item, animation
    // frame (composed and encoded once, then taken from the frame cache) or still picture.
    ImageStruct getThisImageDataStruct() { return getThisImageDataStruct(Encoding::Now); }
    ImageStruct getThisImageDataStruct(QImage &image) { return getThisImageDataStruct(image, Encoding::Now); }
    // The record of the pressed key: the picture shrunk into the key (80 %, 60 % on the
    // screen-behind-keys models), or the plugin's hold picture on the keyboards.
    ImageStruct getThisScaledImageDataStruct() { return getThisScaledImageDataStruct(Encoding::Now); }
    QImage changeDeviceScaledImage();
    ImageStruct SendWarnOrOk(bool alert, bool scaled) { return SendWarnOrOk(alert, scaled, Encoding::Now); }
    void clearThisPixmap();
    void clearAllPixmap();
    void setActionFullScreen(QString dataUri);
    static void exchangeTmpDisplayData(KXActionCanvasLabel *first, KXActionCanvasLabel *second);
private:
    // Records for the keypad are encoded at once (for callers that read the bytes) or by the
    // device's writer thread when it reaches them (what the cell sends), off the interface thread.
    enum class Encoding { Now, OnWriter };
    ImageStruct getThisImageDataStruct(Encoding encoding);
    ImageStruct getThisImageDataStruct(QImage &image, Encoding encoding);
    ImageStruct getThisScaledImageDataStruct(Encoding encoding);
    ImageStruct SendWarnOrOk(bool alert, bool scaled, Encoding encoding);
    // Fills the record's bytes with the picture encoded for the model, now or on the writer.
    void encodeKeyPicture(ImageStruct &record, const QString &model, const QString &serial,
                          const QImage &picture, int limit, Encoding encoding) const;
    // The record's type, key index and target area for this cell on a device of `model`.
    void fillKeyRecordAddress(ImageStruct &record, const QString &model) const;
    // The carousel item on display: null and false when the carousel has not stepped yet.
    QImage carouselItemImage(bool *onDisplay);
    // Queues a built record with its tail under the cell send lock; false when nothing went.
    bool queueKeyImageRecord(const ImageStruct &record, quint64 ticket);

    // ---- Motion-graph animation (kxactioncanvaslabel_motion.cpp) -----------------------------
public:
    // Animated state pictures step on the view's shared tick, never faster than
    // minimumFrameTicks ticks a frame; a plugin's animated picture runs on the cell's own timer
    // at its own delays. A picture with one frame or less is a still picture.
    void tryToStartMotionGraphMovie(QString image);
    // Restarts the carousel timer with its interval when the carousel has one.
    void tryToStartDisplayLunbo();
    static void showQueryMotionGraphTipsDialog();
    // One tick of the view's animation tick, tickMs long.
    void pumpMotionGraphFrames(int tickMs);
    // A picture name that can animate: a data URI, or a name ending in ".gif" or ".webp".
    static bool isAnimatedImageName(const QString &name);
    // Ticks to wait after a frame of delayMs: the delay in ticks rounded half up.
    static int frameCountdownTicks(int delayMs, int tickMs);
    // The least countdown on the 32-key models after a frame, from the one before and the
    // device traffic of the last second.
    static int adaptMinimumFrameTicks(int current, int packetsPerSecond);
    static int minimumFrameTicks;
public slots:
    void tryToStartMotionGraphMovie();
private:
    // Builds the movie of an animation from its bytes with a fresh frame cache; false (and
    // nothing built) when the bytes hold fewer than two frames.
    bool loadMotionGraphMovie(const QByteArray &imageBytes, const QString &origin);
    void connectMotionGraphPump();
    void disconnectMotionGraphPump();

    // ---- Action wheel and trigger (kxactioncanvaslabel_wheel.cpp) ----------------------------
public:
    QImage getActionWheelImage(bool unused);
    QImage getActionTriggerImage(bool unused);
    // One frame of the wheel's step animation from wheelAnimation; a finished step stores the
    // new "Index". Shown on the cell and sent to the device when the cell holds the wheel.
    void paintImages();
    QRectF paintStand(QPainter &painter, const QSizeF &base, int slot);
    QRectF paintMoveRight(QPainter &painter, const QSizeF &base, int slot);
    QRectF paintMoveLeft(QPainter &painter, const QSizeF &base, int slot);
    // The step driver writes the item pictures, the progress (0 at rest, towards -1 for the
    // next item, +1 for the previous) and the fade (1 to 0); the painter keeps the rest.
    struct ActionWheelAnimation
    {
        QList<QImage> itemImages;
        double progress = 0.0;
        double fade = 1.0;
        int index = 0;
        bool painting = false;
        QRectF incoming;
    };
    ActionWheelAnimation wheelAnimation;
private:
    // The device picture of item k at key size, drawn with k as the selected item.
    QImage wheelItemImage(int k);

    // ---- Background slices (kxactioncanvaslabel_slices.cpp) ----------------------------------
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    void paintEmptySlotMark(bool mark);
protected:

    // ---- Background areas of screen-behind-keys models (kxactioncanvaslabel_areas.cpp) -------
public:
    void ClearLoactionImage();
    void ClearCapImage();
    void onSelectBackgroundLib();
    void ShowCapImage();
    void ShowCapShotScreen();
    void ShowReCordVedio();
    QString getDeviceUUIDAndSerialNumber();
    int getCurrentPags();
    // The nine stored entry names of the three areas.
    static const QStringList &backgroundAreaEntryNames();
signals:
    // The background layer opens these windows: the library for the cell's
    // device, the editor preset to an area (0 keys, 1 knobs, -1 its own default), the
    // screen-region selector for a screenshot or a recording.
    void sigOpenBackgroundLibrary(KXActionCanvasLabel *cell, bool interactive);
    void sigOpenBackgroundEditor(KXActionCanvasLabel *cell, int area);
    void sigOpenScreenRegionSelector(KXActionCanvasLabel *cell, bool recording, int area);
private:
    enum class AreaClearVariant { Location, Capture };
    void clearBackgroundAreas(AreaClearVariant variant);
    void showNoCaptureWindowMessage();


    // ---- Action execution (kxactioncanvaslabel_exec.cpp) -------------------------------------

    // ---- Editing by mouse, drag and clipboard -------------------------------------------------
    // kxactioncanvaslabel_drop.cpp      taking drags and drops (catalogue actions, cells, files)
    // kxactioncanvaslabel_mouse.cpp     press, double click, release, drag out, context menu
    // kxactioncanvaslabel_clipboard.cpp copy and paste of one action and of several cells
    // kxactioncanvaslabel_delete.cpp    deleting the action
public:
    // A drag entering the cell: whether it may be dropped here. Remembers on the cell what the
    // drop needs (the drag data, a file path).
    void dragEnterEventPublic(QDragEnterEvent *event);
    // A drop handed over by a widget that takes drags for the cell (the touch strip): the
    // acceptance rules are not applied on that road.
    void dropEventPublic(QDropEvent *event);
    // Whether the cell's view shows a keyboard-skin profile (its main profile's manifest has
    // "IsKeyBoard").
    bool CheckCurrentMainProfileHasKeyBoardField();
    // Whether a key-cap skin profile of a keyboard model blocks editing: the model is one of
    // the keyboards and the view shows a keyboard-skin profile.
    bool isKeyboardSkinLocked(const QString &modelKey);
    // Clears the alert and OK marks a plugin put on the cell.
    void clearThisImgStatus();
    // Whether the path names a sound file without video.
    static bool isSoundboardFile(const QString &path);
    // The percent codes of a dropped file's address that are turned back into characters.
    static QString decodeDroppedFilePath(const QString &text);
    // The two questions a drop or a deletion may ask; true when the user confirmed. Ticking
    // "don't ask again" and confirming turns the question off.
    bool showQueryReplaceActionDialog();
    bool showQueryDeleteActionDialog();

    // Copy and paste. The copy record is a QMimeData named "kxCopyAction" whose dynamic
    // properties carry the action ("kxActionData"), the main profile folder
    // ("kxActionMainKXProfilePath"), the page folder ("kxCurrentProfilePath", several-cell form)
    // and the custom image paths ("kxActionCustomImageFilePath", with the state index appended
    // in the several-cell form).
    void myCopy();
    void myPaste();
    bool havePasteData();
    // Empties the clipboard when it holds a copied cell (another device became current).
    static void clearCopiedCell();
    void MultiMyCopy(QList<QMimeData *> *records);
    bool MultiMyPaste(QMimeData *record, bool showInspector);
    // The context menu, built anew for each right click.
    QMenu *buildMenu();

public slots:
    // Deletes the action without asking (the trigger editor and the device view call it).
    void deleteAction();
    void copyAction();
    void pasteAction();
    void showMenu();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool judgeDragEntry(const QMimeData *mimeData, QObject *source);
    bool handleDrop(const QMimeData *mimeData, QObject *source);
    // How a drop ended: placed (the cell gets its selected look), ended without a change but
    // accepted (a declined replacement), or refused.
    enum class DropOutcome { Placed, Declined, Refused };
    DropOutcome dropCatalogueAction(const QMimeData *mimeData);
    void dropCell(KXActionCanvasLabel *source);
    DropOutcome dropFile();
    // Takes the held action off the cell before another one replaces it.
    void takeDownForReplacement(bool tellPluginDeleted, bool removeImages);
    // Takes the action down as a paste replaces it.
    void retireForPaste();
    // The inspector's farewell for the cell's action: the plugin is told and the page's
    // connection closed.
    void closePropertyInspectorConnection();
    // Stores a knob's page change on every page of the cell's main profile.
    void storeOnEveryPage(const ActionData &record);
    // The page-change action moved between knobs P (holding it now) and Q on every page.
    void movePageChangeOnEveryPage(KXActionCanvasLabel *holder, KXActionCanvasLabel *other);
    // The two cells' images queued to the device in one go.
    static void sendPairImages(KXActionCanvasLabel *first, KXActionCanvasLabel *second);
    // A cell left with nothing on it after a swap or a move into a routine.
    void becomeEmpty();
    // Copies the per-cell "state0.png" of the cell at (column, row) into the Images folder of
    // the page and renames the states that use it.
    QJsonArray adoptLegacyImages(QJsonArray states, int column, int row);
    bool pasteFolderAction(ActionData &record, const QString &sourceMainPath, bool secondTry);
    // Puts a pasted action on the cell with fresh ids, stores it and sends its image.
    void placePastedAction(ActionData action);
    // The pages of the cell's main profile: (page id, page folder) in page order.
    QList<QPair<QString, QString>> mainProfilePages() const;
    void startCarouselIfAny();
    // Asks a question with a "don't ask again" box; confirming with the box ticked stores false
    // through storeAskFlag.
    bool askWithAskNoMore(const QString &textKey, const QString &textDefault,
                          const QString &acceptKey, const QString &acceptDefault,
                          void (*storeAskFlag)(bool));

    QPoint pressPosition;


    // ---- Multi-actions (kxactioncanvaslabel_multiaction.cpp) ---------------------------------
public:
    // Starts a run of the cell's steps on a thread of its own: -1 all steps (a toggle: its next
    // one), 0 or more that one step. Steps without an "ActionID" get one first. The run works
    // on a copy of the steps; the cell stops it and waits for it before it goes.
    void startPerformMultiAction(int index);
    // Tells every registered run of the cell to stop after its current step; true when there
    // was one. clear also forgets them.
    bool stopMultiThreadControlList();
    bool clearMultiThreadControlList();
    // Whether a run of the cell has not ended yet.
    bool isMultiActionRunning() const;

    // Runs one phase of one built-in step of a run, on the run's thread (the built-in action
    // executor installs it). It must not wait for the main thread: the cell waits for its runs
    // when it is destroyed. Without one, built-in steps do nothing.
    using MultiActionPhase = int; // 0 press, 1 release
    using MultiActionStepExecutor = std::function<void(KXActionCanvasLabel *cell, const QJsonObject &step,
                                                       int position, MultiActionPhase phase)>;
    static void setMultiActionStepExecutor(const MultiActionStepExecutor &executor);
    static bool hasMultiActionStepExecutor();
private:
    // A plugin step of a run: keyDown and keyUp to the step's plugin, sent from the main thread.
    void sendMultiActionPluginStep(const QJsonObject &step, bool down);
    void stopAndJoinMultiActions();
    QMap<QString, QList<std::shared_ptr<MultiAction::RunControl>>> runControls; // by location
    QList<QPointer<QThread>> multiActionThreads;

    // ---- Knob execution (kxactioncanvaslabel_knob.cpp) --------------------------------------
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

    // ---- Plugin events of the cell (kxactioncanvaslabel_pluginevents.cpp) -------------------
public:
    // The current settings: the selected item's when one is selected, else the action's own.
    QJsonObject getSettings() const;
    bool haveAction() const;
    bool isSupportGetWebIcon() const;
    void setPluginFilePath(const QString &path);
    void willAppear();
    void titleParametersDidChange();
    void willAppearMultiActionItems(const QStringList &uuids);
    void titleParametersDidChangeMultiActionItems(const QStringList &uuids);
    // The plugin of the cell's action went (removed true) or came back; notify tells plugins.
    void thePluginHaveBeenRemoved(bool removed, bool notify);
    void setPropertyInspectorContext(const QString &context);
    QString getPropertyInspectorContext() const;
    void propertyInspectorDidDisappear();
    void propertyInspectorDidAppear();
    void keyDown();
    void keyUp();
    void keyDown(const QPoint &point, bool left);
    void keyUp(const QPoint &point, bool left);
    void sendDeviceCoordinates(const QPoint &point, bool left);
    void keyDownCord();
    void keyUpCord();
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

    // Per-kind settings of the subject (the selected item's, else the action's own).
    int getMouseEventActionEventIndex() const;
    int getMouseEventActionButtonIndex() const;
    int getMouseRadioButtonIndex() const;
    int getMouseEventActionXCoordinate() const;
    int getMouseEventActionYCoordinate() const;
    int getMouseEventActionDestXCoordinate() const;
    int getMouseEventActionDestYCoordinate() const;
    int getMouseEventActionAmountOfWheelMovement() const;

    // ---- Press feedback (kxactioncanvaslabel_press.cpp) --------------------------------------
public:
    // Records the pressed state; on a press of the screen-behind-keys models it loads the press
    // effect the page or the key chose into the press-effect movie, which the device view plays.
    void onKeyDown(bool pressed);
    int getMotionGraphModeAllOrKey() const { return motionGraphModeAllOrKey; }
    // The press-effect file that a press chooses; empty for none. random is one 32-bit value.
    QString chooseMotionEffectFile(quint32 random) const;
    // The effect libraries: application data first, then the application's own resources.
    static QStringList motionEffectLibraries(bool wholeScreen);

    // ---- Adding an action (kxactioncanvaslabel_add.cpp) --------------------------------------
public:
    // Puts a newly chosen action on the cell in one go: the defaults of its kind, its states
    // brought to the current key names, placed, stored in the page, a knob's page change copied
    // to every page of the cell's profile on the models that need it, shown and selected.
    void AddAction(ActionData actionData);
    // A newly chosen action as AddAction would place it (the defaults of its kind, its states
    // brought up to date), for a holder that stores it itself, such as the touch strip.
    void prepareNewAction(ActionData &record);
    // An action dragged from the action list (a "kxAction" drag carrying "kxActionData") becomes
    // the cell's new action, with an id of its own, through AddAction. False, changing nothing,
    // when the drag carries no action.
    bool addDraggedAction(const QMimeData *mimeData);
    // The states of a newly added action with the older key names replaced by the current ones
    // and, on the knobs of the models that show one, the knob picture of the kind.
    static QJsonArray migrateNewActionStates(const QJsonArray &states, const QString &uuid,
                                             const QString &modelKey,
                                             const QString &controllerKind);
signals:
    // To the execution half's PlayPerformMultiActionLunBo: prepare the carousel timer of the
    // action just placed.
    void sigPlayPerformMultiActionLunBo();
    // To the canvas's ClearActionCanvasLabelClickState_coercive: every cell of every device
    // view returns to its released look.
    void sigClearActionCanvasLabelClickState();

    // ---- Per-kind defaults of a new action (kxactioncanvaslabel_defaults.cpp) ----------------
public:
    // The folder of the installed applications' icons ("images/appsImage" of the application
    // data) and the icon file name of an application path: its MD5 digest in lower-case
    // hexadecimal followed by ".jpg".
    static QString appsImageFolder();
    static QString appsImageFileName(const QString &applicationPath);
    // The greyscale icons of the open-applications action are made once per run; tests start
    // a new "run" with this.
    static void resetOpenAppsGreySettingsForTesting();
private:
    // Gives a newly chosen action the starting values of its kind.
    void applyNewActionDefaults(ActionData &record);
    QJsonObject openApplicationsSettings();
    QJsonObject openFolderSettings(const QJsonObject &settingsAsGiven);

    // ---- Motion effects (kxactioncanvaslabel_motion.cpp) -------------------------------------
public:
    // Takes a chosen file as the key's motion effect: a ".gif", ".webp" or ".mbg" file is copied
    // into the page's Images folder and named in the settings; any path's folder is remembered
    // for the next file dialog.
    void applyMotionEffectFile(const QString &path);
    // Opens the screen-region capture tool over the cell's device view.
    void XostolCapVedio();
public slots:
    void onSelectMotionEffectsLib();
    void onSelectMotionEffects();
    void onResetMotionEffectsAction();
signals:
    // To the motion-effect library's owner: show the library for this cell and connect its
    // choice (sigSelectMotionGraphSet) to the cell's selectMotionEffects.
    void sigOpenMotionEffectsLibrary(KXActionCanvasLabel *cell);

    // ---- Cell images (kxactioncanvaslabel_images.cpp) ----------------------------------------
public:
    // The image text of a state. With the follow flag, toggle and knob operating group actions
    // show the image of their current sub-action.
    QString getImage(int stateIndex, bool follow) const;
    // Whether the current image differs from the plugin's default one.
    bool canResetImage();
    // Puts the plugin's default images back, also into the greyed copies of the action on the
    // other pages of the cell's profile.
    void resetImage();
    // Greyed state: its image names a "_grey" picture, or it has no image and "isGrey" is true.
    static bool isGreyState(const QJsonObject &state);
    // The picture of a knob operating group's sub-actions for a device model.
    static QString knobGroupDefaultImage(const QString &modelKey);
private:
    // The "States" of the plugin manifest's entry for an action kind (empty when none).
    static QJsonArray manifestDefaultStates(const QString &uuid);

    // ---- Custom image files and image conversions (kxactioncanvaslabel_customimages.cpp) -----
public:
    // The absolute path of a custom image in the page's Images folder (made when missing). The
    // older per-cell "state0.png" is moved there on the way. Names that are not one plain file
    // name inside that folder give the empty text.
    QString getCustomImagesAbsolutePath(const QString &fileName);
    // Delete the custom file of the current state's image or background image.
    void tryToRemoveOldImage();
    void tryToRemoveOldBackGroundImage();
    // Deletes every custom file of the action before it is replaced or deleted.
    void removeCustomImages();
    // Writes the greyscale twin of a plugin image (path relative to the plugin folder).
    void generateGreyPicture(const QString &imagePath);
    // The name generateGreyPicture writes for an image path.
    static QString greyPictureName(const QString &imagePath);
private:
    void removeStateImageFile(const char *key);
    QString moveOlderStateImage();

    // ---- Placing a ready-made Hotkey action (kxactioncanvaslabel_hotkey.cpp) -----------------
public:
    // Places a Hotkey action for one key code on a key cell, with the given image (or a copy of
    // the custom image file when it exists). False, changing nothing, on any other cell.
    bool AddActionFromJson(const QString &unused1, const QString &unused2,
                           const QString &customImagePath, const QString &imagePath, int keyCode,
                           bool openInspector);
    // A hotkey item for one key code, without modifiers.
    static QJsonObject hotkeyItem(int keyCode);
public slots:
    void requestDeleteAction();
    void tryToStopMotionGraphMovie();
    void selectMotionEffects(const QString &path, int playMode, int allOrKey, bool useAll);
    void setYouTubeViewersCounts(const QString &count);
    void onMotionGraphFrameTick();

signals:
    // ---- The cell's signals, in their declared order (kxactioncanvaslabel_signals.cpp) ------
    // The cell reaches the views, the canvas, the strip, the main window and the inspector only
    // through these; a cell with nothing connected emits them without effect.
    void sigGotoFirstPage(QString page);
    void sigTryToStopMotionGraphMovie();
    void sigTryToStartMotionGraphMovie();
    void sigDeleteThisAction();
    // index: -1 for the cell's own soundboard action, else the item's place in its container.
    void sigStartAudioPlay(KXActionCanvasLabel *actionCanvasLabel, int index = -1);
    void sigAdjustAudioPlayVolume(KXActionCanvasLabel *actionCanvasLabel, QString actionID, double volume);
    void sigStopAudioPlay(QString actionID = QString());
    void sigSendYouTubeChatMessage(QString message);
    void sigGetYouTubeViewersCounts();
    void sigShowSelectActionTipsWidget();
    void sigShowAddActionTipsWidget();
    void sigDelateAction();
    void sigShowActionPropertyInspectorWidget(KXActionCanvasLabel *sigSender = nullptr);
    void sigControllerChanged(QString controller);
    void doubleClickedFolderAction(ActionData tmpActionData, bool isPlugin = false);
    void doubleClickedReturnAction(ActionData tmpActionData, bool isPlugin = false);
    void doubleClickedFolderTouchbarAction(QJsonArray tmpActionData, bool isPlugin = false);
    void doubleClickedReturnTouchbarAction(ActionData tmpActionData, bool isPlugin = false);
    void sigTouchbarEnterGatheringEvent(KXActionCanvasLabel *label);
    void sigSwitchProfile(const QString &deviceUUID, const QString &profileUUID,
                          QString serialNumber);
    void sigSwitchProfile(const QString &deviceUUID, const QString &profileUUID, int pageIndex,
                          QString serialNumber);
    void sigSwitchToDefaultProfile(QString deviceUUID, QString serialNumber);
    void sigSwitchToPreviousProfile(QString deviceUUID, QString serialNumber);
    void sigSwitchToNextProfile(QString deviceUUID, QString serialNumber);
    void sigPreviousPage();
    void sigNextPage();
    void sigGotoPage(int pageIndex);
    void doubleClickedMultiAction(KXActionCanvasLabel *sigSender);
    void doubleClickedKnobOperatingGroupAction(KXActionCanvasLabel *sigSender);
    void sigDoubleClickedMultiActionLunBo(KXActionCanvasLabel *sigSender);
    void sigDoubleClickedMultiActionToggle(KXActionCanvasLabel *sigSender);
    void sigDoubleClickedMultiActionWheel(KXActionCanvasLabel *sigSender);
    void sigDoubleClickedMultiActionTrigger(KXActionCanvasLabel *sigSender);
    void tryToUpdateChoosingLabelPixmap(KXActionCanvasLabel *sigSender);
    // Sent by the knob execution after it changed the device brightness or the microphone volume.
    void sigUpdateDeviceBrightnessDisplay(KXDevice *tmpDevice);
    void sigUpdateActionProgressDisplay(KXDevice *tmpDevice);
    void sigUpdateActionMicrophoneDisplay(KXDevice *tmpDevice);
    void sigUpdateKnobPressedDisplay(KXDevice *tmpDevice);
    void sigPrintLog(QString logText);
    void sigWillAppearForPrivatePluginAction(QString actionUUID, QString context, QJsonObject settings);
    void sigWillDisappearForPrivatePluginAction(QString actionUUID, QString context);
    void sigKeyDownForPrivatePluginAction(QString actionUUID, QJsonObject settings, bool isInMultiactions);
    // The key-up counterpart; the built-in streaming actions act on key down only, so nothing
    // emits it yet.
    void sigKeyUpForPrivatePluginAction(QString actionUUID, QJsonObject settings, bool isInMultiactions);
    void sigUpdatePropertyInspectorPixmap(KXActionCanvasLabel *kxActionCanvasLabel, const QPixmap &pixmap);
    void sigUpdatePropertyInspectorStep(int StepIndex);
    void sigHotkeySwitchRadio(KXActionCanvasLabel *kxActionCanvasLabel, int index);
    // An action was dropped onto a multi-action cell (editing half); the multi-action editor
    // takes it. Emitted and delivered on the main thread only.
    void sigAddMultiActionItem(KXActionCanvasLabel *sigSender, PluginData &inPluginData,
                               ActionData &inActionData, QPoint eventPos);
    void sigUpdateMultiActionThisSendImage();
    void sigActionTrigger(ActionData actionData);
    void sigActionTriggerImage();
    void sigUpdateTouchbarWidget();
    // Any thread may ask the cell to run or announce its action; the work runs on the cell's
    // thread (queued self-connections).
    void sigExecPerformAction(bool performKeyDown = true, bool performKeyUp = true, int delays = 50,
                              QString CustomActionUUID = QString(), int performActionCount = -1);
    void sigWillAppear();

signals:

    // Requests to the halves that own the work (image composition, action execution, editing,
    // device view, canvas). They connect these with direct connections in the constructor, so
    // each emission runs the work at once; with nothing connected the request is a no-op.
    void sigChangeStyles(bool clicked);                 // changeStyles
    void sigUpdateThisPixmap();                         // updateThisPixmap
    void sigSendThisPixmap();                           // sendThisPixmap
    void sigWillAppearNow();                            // willAppear
    void sigTitleParametersDidChange();                 // titleParametersDidChange
    void sigWillAppearMultiActionItems(QStringList uuids);
    void sigTitleParametersDidChangeMultiActionItems(QStringList uuids);
    void sigClearMultiThreadControlList();
    void sigShowQueryDeleteActionDialog(bool *confirmed);
    void sigDeleteAction();                             // deleteAction
    void sigExitFullScreenActionImage(KXDevice *device); // canvas: leave the full-screen image
    void sigCopyPasteTextData(QString text, bool sendEnter);
    void sigSendKeyboardUpCommand(QList<KXActionCanvasLabel::HardwareKey> releaseList);
    void sigSendVolumeControlActionCommand(quint8 code);
    void sigPluginKeyUp();                              // keyUp
    void sigPluginDialUp();                             // dialUp
    // The view clears background area `area`: with its own current device when useViewDevice,
    // else with `device` (nothing when that is null).
    void sigClearBackgroundArea(int area, bool useViewDevice, KXDevice *device);
    // Internal: one step of the volume hold loop, sent from its thread.
    void sigVolumeHoldStepPrivate();

private:
    friend struct KXActionCanvasLabelTestAccess;

    void onVolumeHoldStep();

    // ---- The record, in declaration order --------------------------------------------------
    // Made first and gone last: everything below may read it.
    std::unique_ptr<KXCellRecord> cellRecord;
public:
    std::array<bool, 3> greyFlags{{false, false, false}}; // greyed look; set by the device view
    QStringList greyCoordinateList;
    QJsonObject openAppsGreySettings;
    SpanGeometry firstSpanGeometry;
    SpanGeometry secondSpanGeometry;
private:
    bool profileSwitchLocked = false;
    QTimer *profileSwitchUnlockTimer = nullptr; // 100 ms, single shot
    int motionGraphModeAllOrKey = 0;
    QRecursiveMutex pressEffectMutex;
    int lunBoStep = 0;
    QTimer *lunBoTimer = nullptr; // carousel step timer; absent until a carousel needs it
public:
    QString inspectorFirstText = QStringLiteral("xxx");
    QString inspectorSecondText = QStringLiteral("xxx");
private:
    QMutex multiActionMutex; // guards runControls, the stop flags of the cell's running runs
public:
    int pendingImageItemIndex = -1;
    bool stripItemDragging = false;
    bool isTouchbarItem = false;
private:
    // Action-wheel animation.
    int wheelOffsetX = 0;
    int wheelOffsetY = 0;
    QList<QPixmap> wheelPixmaps;
    QList<int> wheelPositions;
    bool wheelPainting = false;
    bool wheelIdle = true;
    int wheelPosition = 0;
    QList<QPixmap> wheelFrames;
public:
    bool showWarnMark = false;
    bool showOkMark = false;
private:
    bool knobInputBusy = false;
public:
    QList<QPointer<KXActionCanvasLabel>> triggerTargets;
private:
    std::atomic<bool> keyHeld{false}; // the volume hold loop reads it from its own thread
    QMovie *backgroundMotionGraphMovie = nullptr;
    bool hotkeyDown = false;
    QElapsedTimer pageSwitchTimer;
    int pageSwitchMinIntervalMs = 100;
    std::atomic<SendImageState> sendImageState{SendImageOn}; // read by worker threads too
    QRecursiveMutex motionStartMutex;
public:
    QString propertyInspectorContext;
private:
    const QMimeData *dropMimeData = nullptr; // not owned
    bool dragIsFile = false;
    std::array<bool, 5> mousePressFlags{{false, false, false, false, false}};
    bool onClickStyles = false;
    bool isOnKeyDown = false;
    // Playback of the animated state image.
    QIODevice *motionGraphBuffer = nullptr; // feeds the movie its bytes; owned
    QPointer<QTimer> motionGraphTimer;
    QPointer<QMovie> motionGraphMovie;
    int motionGraphCountdown = 0;
    int motionGraphFrameIndex = -1;
    QImage tmpMotionGraphImage;
    QRecursiveMutex motionGraphMutex;
    MotionFrameCache motionFrameCache;
    bool motionGraphFirstStart = true;
public:
    std::unique_ptr<QPixmap> firstSpanPixmap;
    std::unique_ptr<QPixmap> secondSpanPixmap;
private:
    QString tmpDisplayImageFormat = QStringLiteral("JPG");
    bool dragIsSymLink = false;

    // Beyond the record: the threads of running volume hold loops, joined on destruction.
    QList<QPointer<QThread>> volumeHoldThreads;
    // The view tick the frame pump is connected to while the cell animates, and its length in
    // milliseconds, read when connecting.
    QPointer<QTimer> motionPumpTick;
    QMetaObject::Connection motionPumpConnection;
    int motionPumpTickMs = 10;
    // Pictures are composed outside the send lock, so two senders of one cell may finish out of
    // order: each send takes a ticket first, and a picture older than the last one queued is
    // dropped (lastQueuedTicket is guarded by sendMutex).
    std::atomic<quint64> sendTicket{0};
    quint64 lastQueuedTicket = 0;
    // The ticket of the newest picture queued for the writer, shared with the queued records: a
    // picture still waiting when a newer one of the cell is queued is never encoded nor written,
    // so a burst of titles sends only the last picture.
    std::shared_ptr<std::atomic<quint64>> newestQueuedPicture = std::make_shared<std::atomic<quint64>>(0);
    // Held while a picture is drawn with another item selected or another controller kind, so
    // that compositions on different threads do not mix their temporary changes.
    QRecursiveMutex itemSelectionMutex;
};

// ---- Custom image files and image conversions (kxactioncanvaslabel_customimages.cpp) ---------
// A full-screen picture for a secondary screen: decoded, turned a quarter counter-clockwise and
// encoded as JPEG. Empty when the bytes hold no image.
QByteArray rotateAndConvertQByteArray(const QByteArray &imageBytes);

Q_DECLARE_METATYPE(KXActionCanvasLabel::HardwareKey)

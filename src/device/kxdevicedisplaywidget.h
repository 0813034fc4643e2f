#pragma once

#include "profile/actiondata.h"
#include "cell/kxcellhost.h"
#include "cell/kxcelledithost.h"
#include "common/kxradiobutton.h"
#include "device/pagebar.h"
#include "device/presseffect.h"
#include "kxlibrary/kxdevice.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QColor>
#include <QLabel>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QWaitCondition>
#include <QWidget>

#include <atomic>
#include <functional>

class KXActionCanvasLabel;
class KXActionTouchBarWidget;
class KeycapSkinSlots;
class ProfileData;
class ProfileInformation;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QFileInfo;
class QLabel;
class QPixmap;
class QRadioButton;
class QLayout;
class QTimer;
class QPoint;
class QTcpSocket;
class QThread;
// Subsystems built later (backgrounds and video, screen media upload); the view holds their
// objects but never creates them.
class KXRiqualBackGroundStyle;
class VideoDecoderThread;
class KXScreensaverUpdateWindow;
class KXGifDisplayUpdateWindow;

// One queued background frame of the screen-behind-keys models: the picture and its place on
// the device screen.
struct sendVedio_IMAGEInfo
{
    QImage image;
    float x = 0;
    float y = 0;
};

// The on-screen replica of one connected device. It owns the device's connection (KXDevice),
// lays out the device's cells and keeps them in step with the current profile and page.
// One header, one source file per concern (kxdevicedisplaywidget_<concern>.cpp). Every group
// below starts with its own access specifier.
class KXDeviceDisplayWidget : public QWidget, public KXCellHost, public KXCellEditHost
{
    Q_OBJECT
public:
    KXDeviceDisplayWidget(QString modelKey, QString serialNumber, QWidget *parent = nullptr);
    ~KXDeviceDisplayWidget() override;

    // ==== Construction, connection and teardown (kxdevicedisplaywidget.cpp) =================
public:
    // Opens the HID connection and sends the first packets; the connection pointer comes back
    // (null only when the view has lost its KXDevice). Whether the device opened is read with
    // KXDevice::isHidDeviceOpen.
    QPointer<KXDevice> openDevice(qint32 vendorId, qint32 productId, const QString &serialNumber, qint32 usagePage,
                                  qint32 usage, quint8 reportId);
    // True when the device is no longer open.
    bool closeDevice();
    // Ends the sender thread of the screen-behind-keys models for good (it reads the profile
    // store, so it ends before the store goes at quit); the view's destructor calls it too.
    void stopBackgroundSender();
    QPointer<KXDevice> getCurrentDevice() const;
    QString getCurrentDeviceUUID() const override;
    void setCurrentDeviceUUID(const QString &modelKey);
    QString getCurrentDeviceSerialNumber() const override;
    void setCurrentDeviceSerialNumber(const QString &serialNumber);
    KXActionTouchBarWidget *getTouchBarWidget() const;
    // The hidden cell on which actions run that are placed on no key; never null.
    KXActionCanvasLabel *getTransferActionLabel() const;
    // A display mode the device itself reported (49 screen saver, 50 keys, 51 GIF); any other
    // code is ignored.
    void changeMode(int code);
    // Show or hide every widget of a layout (of a widget's layout), nested layouts included.
    static void showAllWidgetsForLayout(QLayout *layout);
    static void showAllWidgetsForWidget(QWidget *widget);
    static void hideAllWidgetsForLayout(QLayout *layout);
    static void hideAllWidgetsForWidget(QWidget *widget);

    // The device-view send lock: one recursive mutex for all views; every packet and background
    // picture a view sends goes out while it is held.
    static QRecursiveMutex &deviceSendMutex();

signals:
    void sigHandleKeyEvents(QPointer<KXDevice> tmpDevice, int actionLocation, int keyEvent);
    void sigClosedHidDeviceConnection(QPointer<KXDevice> tmpDevice);
    void sigWriteThreadHasStarted(QPointer<KXDevice> tmpDevice);
    void sigSoftwareNotification(QPointer<KXDevice> notifier, QString noticeContent);
    void sigPrintLog(QString text);
    void sigSendData2Dev_Vedio(QImage image, float x, float y, KXDevice *dev);
    void sigUpdateKeycapSkinWidget();

private:
    // Reactions to the device's signals that are not methods of their own.
    void connectDeviceSignals();
    void onTooMuchDataWaitingToBeSent();
    // The default background video of a touch-strip device seen for the first time.
    void installDefaultBackgroundIfFirstSeen();

protected:
    // The members of the spine; the other concerns read and write them.
    QString modelKey;
    QString serialNumber;
    QPointer<KXDevice> kxCurrentDevice; // a child of the view
    QStringList keycapStyleNames{QStringLiteral("z-Style1"), QStringLiteral("z-Style2"), QStringLiteral("z-Style3"),
                                 QStringLiteral("z-Style4"), QStringLiteral("z-Style5")};
    // The background editor of the view; created by the background subsystem, null until then.
    KXRiqualBackGroundStyle *backgroundStyle = nullptr;
    KXActionCanvasLabel *transferActionLabel = nullptr;       // hidden, sends no image
    QPointer<KXActionCanvasLabel> interactiveBackgroundLabel; // Feflev961 family only
    QList<KXActionCanvasLabel *> gridCells;                   // key cells in layout order
    QPointer<KXActionTouchBarWidget> touchBarWidget;
    QTimer *animationTickTimer = nullptr;

    // Background frame streaming (the Feflev961 family runs the sender thread).
    QList<sendVedio_IMAGEInfo> frameQueue;
    QMutex frameQueueMutex;
    QWaitCondition frameQueueCondition;
    bool keysReleased = true; // false while a key's press effect plays
    bool backgroundThreadStop = false;
    int effectTailFrames = 24; // frameless passes after a release before the sender waits
    int effectTailCount = 0;
    bool frameSenderWaiting = false; // the sender has sent its last frame and waits for the next
    QThread *backgroundThread = nullptr;

    // Background video decoder threads (top area, bottom area, whole screen): made by the
    // background editor and the stored-background restore, owned by the view once in a slot.
    QThread *topVideoDecoderThread = nullptr;
    QThread *bottomVideoDecoderThread = nullptr;
    QThread *fullVideoDecoderThread = nullptr;
    bool fullScreenVideo = false;
    KXScreensaverUpdateWindow *screensaverUpdateWindow = nullptr;
    KXGifDisplayUpdateWindow *gifDisplayUpdateWindow = nullptr;

    // Display-mode state.
    int modeNumber = 0;
    bool modeEcho = true; // a mode switch is sent to the device
    bool modeSend = false;
    bool disabledFunction = false; // a plugin full-screen background suspends actions
    int transferMode = 0;
    int keypadDisplayMode = 170;
    int displayDirection = 2;
    QColor knobBackgroundColor{45, 45, 45};
    int isWindowsLayout = 1;         // 1 Windows, 0 Mac (keyboards)
    QTcpSocket *tcpClient = nullptr; // network keypad client

    // Page and folder locks (taken around page changes and folder moves).
    QRecursiveMutex pageMutex;
    QRecursiveMutex folderMutex;

    // ==== Display refresh and background frame streaming (_display.cpp) ====================
public:
    // Encodes the picture into imageBytes (PNG, or JPEG rotated for the model) and returns the
    // "BGPIC" header for it; an empty header when the picture cannot be described.
    QByteArray constructImageData_BackGround(const QImage &image, int x, int y, QByteArray &imageBytes, int area,
                                             bool png);
    // A background picture of the top (true) or bottom (false) area.
    void SendData2Dev_BackGround(QImage image, float x, float y, bool top, KXDevice *device);
    // A touch-strip picture, as PNG.
    void SendTouchbarData(QImage image, float x, float y, bool area, KXDevice *device);
    // Clears one background area (view area 0, 1, 2).
    void SendClear_BackGround(int area, KXDevice *device);
    void clearFrameQueue();
    // Starts the frame sender thread (the Feflev961 family; the constructor calls it).
    void backgroundThreadRun();
    // Stop the decoder of an area (SetDone through QThread::requestInterruption), wait for it and
    // delete it later; the whole-screen one also empties the frame queue.
    void StopVideoDecoderThreadAndDelete(bool top);
    void StopVideoDecoderThreadAndDeleteFull();
    // The decoder slot of an area (0 bottom, 1 top, 2 whole screen). Whoever makes a decoder
    // stores it here before starting it; the view then owns it.
    QThread *getVideoDecoderThread(int area) const;
    void setVideoDecoderThread(int area, QThread *thread);
    // A whole-screen video was started by the background editor.
    bool isFullScreenVideo() const { return fullScreenVideo; }
    void setFullScreenVideo(bool on) { fullScreenVideo = on; }
    // The view's current screen background editor (null when none); openers replace it.
    KXRiqualBackGroundStyle *getBackgroundStyle() const { return backgroundStyle; }
    void setBackgroundStyle(KXRiqualBackGroundStyle *editor) { backgroundStyle = editor; }
    // The key cells tell the sender thread when a press effect starts (false) and ends (true).
    void setKeysReleased(bool released) override;
    // Colour grade of background frames: temperature (-50..50, 110 K a step around 6500 K),
    // hue shift in degrees, saturation (-50..50) and brightness (-100..100). A null image gives
    // a null image.
    static QImage adjustImageColors(const QImage &image, int temperature, int hue, int saturation, int brightness);
    // The grade a frame gets at a time of day when the time gradient is on (evening 17:00 to
    // 19:00, night from 19:00 to 07:00; the day leaves the frame as it is).
    static QImage timeOfDayGrade(const QImage &image, const QTime &time);

    // Program-wide: a keyboard connected, the system woke up; the next keyboard refresh clears them.
    static std::atomic<bool> usbConnected;
    static std::atomic<bool> isWakeup;

public slots:
    // Makes the device show again everything the view shows.
    void refreshDisplay();
    // One video frame, sent at once.
    void onSendData2Dev_Vedio(QImage image, float x, float y, KXDevice *dev);
    // Appends a frame to the queue without grading it.
    void onAddImageBackGroundTread(QImage image, float x, float y, KXDevice *dev);

private:
    // The frame producer of the Feflev961 family (runs in the emitting thread).
    void onQueueBackgroundFrame(QImage image, float x, float y, KXDevice *dev);
    void backgroundSenderLoop();
    // The cells the refresh visits, in order.
    QList<KXActionCanvasLabel *> refreshCells() const;

    // ==== Device reports, idle screen-off and keyboard sleep (_reports.cpp) =================
public:
    // The models that take the "sleep" and "wake" packets.
    bool isCurrentSendWakeSleep() const;
    void sendKeyBoardSleep();
    void sendKeyBoardWakeUp();
    // Whether the report begins with "DEVCFG" (or holds it where the keyboard puts it).
    static bool hasHeader(const QByteArray &data, int maxBytes);
    // Whether the report is an answer for a web page of the keyboard.
    bool isSendWeb(const QByteArray &data);
    // One configuration line in text form: every key of "version", "os", "scr", "style",
    // "led_info", "mode", "speed", "brightness" with its value (empty when absent).
    static QMap<QString, QString> parseSingleLineDevCfg(const QString &line);
    // Orientation of the full-screen models ("Direction" 1 is the right-hand one).
    bool isVipel107V3_left() const;
    bool isInside_Vipel107V3(const QByteArray &data) const;
    static bool hasHeader_Vipel107V3(const QByteArray &data, int maxBytes);

public slots:
    void onTurnOffTheScreen();
    // Every report the device sends besides key events.
    void onDeviceReadData(QByteArray data);

private:
    void handleKeyboardConfiguration(const QByteArray &data);
    // A gesture of the touch strip, relayed as a key event of the view's device.
    void onTouchStripEvent(int code, int position);

protected:
    // Reports still to come of a web answer, per device.
    int webAnswerContinuations = 0;
    // The keyboard's reported lighting values and key-cap skin.
    int ledBrightness = 0;
    int ledMode = 0;
    int ledSpeed = 0;
    int skinStyle = 0;

    // ==== Page display and plugin visibility (_page.cpp, _visibility.cpp) ===================
public:
    // Puts one page into the cells: empties them, gives each the page's action at its
    // coordinates, restores placeholders, carousels and knob value texts, and with refresh
    // redraws the models with separate key, screen-saver and GIF pages.
    void updateActionData(const ProfileData &profileData, bool refresh);

    // A plugin registered with these action types: its visible actions appear.
    void willAppear(const QStringList &uuids);
    // The page is left: every action of the view's own cells disappears.
    void willDisappear();
    // Whether the keypad shows the action of that context (its "ActionID" without dashes) on a
    // key or strip item now, so that its plugin has heard it appear.
    bool showsAction(const QString &context) const;
    void propertyInspectorDidAppear(const QString &context);
    void propertyInspectorDidDisappear(const QString &context);
    KXActionCanvasLabel *getInteractiveBackgroundLabel();
    void performActionInteractiveBackgroundLabel();
    void performActionOneInteractiveBackgroundLabel();
    void cleanPluginBackGroundDisplayWidget();
    void deleteActionInteractiveBackgroundLabel() override;

    // Retry interval of the interactive background (milliseconds); tests shorten it.
    static void setInteractiveBackgroundRetryIntervalForTesting(int ms);

signals:
    void sigUpdateActionStatus(KXActionCanvasLabel *actionCanvasLabel);

private:
    // Placeholder looks and inspector values of one filled cell.
    void applyPlaceholderState(KXActionCanvasLabel *cell, const QMap<QString, int> &pageIndexes,
                               const QMap<QString, QJsonObject> &settingsTable);
    void startInteractiveBackground(KXActionCanvasLabel *cell);
    // The key cells followed by the touch strip's items.
    QList<KXActionCanvasLabel *> viewCells() const;
    // The cells' plugins were told the page went; a scene switch both leaves the page and loads
    // the next one, and each would tell them again. Loading a page or a plugin's new appearance
    // clears it.
    bool pageToldGone = false;

protected:
    bool pluginBackgroundApplied = false;
    QTimer *interactiveBackgroundRetryTimer = nullptr; // created on first use
    int interactiveBackgroundRetryCount = 0;

    // ==== Folder and page navigation (_navigation.cpp) =======================================
public:
    // Where the view stands: the main profile and the page or folder shown. The page bar shows
    // the same; the frame sender thread reads it, so it is handed out as a copy.
    struct PagePosition
    {
        QString mainProfileName;
        QString mainProfilePath;
        QString currentProfileName;
        QString currentProfilePath;
    };
    PagePosition pagePosition() const;
    // The view's page bar; null when the view has none.
    PageBar *getPageBar() const { return pageBar.data(); }
    // The key-cap picture a Mequal71 keypad's view shows in its key-cap display modes.
    QLabel *getKeypadPicture() const { return keypadPicture.data(); }
    // Shows the current page of the device's chosen main profile; a device without a choice
    // gets its fallback profile chosen in the profile store first.
    void initPageWidget();
    // Shows the current page of a main profile the profile store has just chosen for the device.
    void showProfile(const ProfileData &mainProfile);
    // Gives every cell (but the fixed buttons) and the touch strip the profile they show.
    void updateProfileInfo(const QString &name, const QString &path, const QString &mainName, const QString &mainPath);

public slots:
    void gotoPreviousPage();
    void gotoNextPage();
    void gotoPage(int page);
    void onPageChanged(QString PageID);
    void displayChildWidget(const ActionData &tmpActionData, bool isPlugin = false);
    void displayParentWidget(const ActionData &tmpActionData, bool isPlugin = false);

signals:
    void sigShowActionCanvasWidget();
    // Another page of the view's profile is shown (the page bar or a key moved there).
    void sigPageShown();

private:
    void showMainProfile(const QString &name, const QString &path, const QJsonObject &pages);
    void setPagePosition(const PagePosition &position);
    void setCurrentPage(const QString &name, const QString &path);
    // After a page or folder move: drop what is queued and redraw once control returns.
    void redrawAfterMove();

    mutable QMutex pagePositionMutex;
    PagePosition currentPosition;
    QPointer<PageBar> pageBar;

    // ==== Replica layout and replicas (_layout.cpp, _replicas*.cpp) ==========================
public:
    // The direction the canvas gives the layout (2 for most models); the families that record it
    // keep it, nothing depends on it.
    using DisplayDirection = int;
    // Builds the replica of the model once, right after construction and before the device is
    // opened: a cell for every key, knob, knob screen, secondary screen and button, arranged as
    // on the device, the panels and controls of the model's family, and what every view has
    // (connection help button and its timer, side toggle).
    void initWidget(const QString &modelKey, DisplayDirection direction);
    DisplayDirection getDisplayDirection() const { return displayDirection; }
    // The cells in layout order: the list the other concerns walk.
    const QList<KXActionCanvasLabel *> &getGridCells() const { return gridCells; }
    // The area behind the keys of a screen-behind-keys replica; null for other models.
    class KXDeviceBackGroundDisplayWidget *getBackGroundDisplayWidget() const;
    // The knob light controls, in knob order (touch-strip devices).
    QList<class KXLightKnoLabel *> getLightKnobLabels() const { return lightKnobLabels; }
    // Milliseconds between two accepted direction clicks; tests shorten it.
    void setDirectionClickIntervalForTesting(int ms) { directionClickInterval = ms; }

signals:
    void sizeChanged(QSize size);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Appends a cell of the replica to the cell list; the view watches its events.
    void addReplicaCell(KXActionCanvasLabel *cell);
    // The family layouts; each ends by adding its outermost part to the main row layout.
    void buildKeyGridReplica();
    void buildScreenBehindKeysReplica();
    void buildKrezek7Replica();
    void buildMequal71Replica();
    void buildDrijom52Replica();
    void buildTouchStripReplica();
    void buildVipel107Replica();
    void buildType13Replica();
    void buildYiflan8ProReplica();
    void buildXudrakReplica();
    void buildSceneButtonReplica();
    // The Mequal71 keypads' key-cap picture and skin panel, under the replica.
    void buildMequal71Extras();
    // The help button, its timer and the side toggle, which every view has.
    void buildCommonParts();
    // Reactions of the replica's controls.
    void reopenDevice();
    void checkDeviceHelp();
    // The help at once for a keypad that refused to open, while the view is on show.
    void offerHelpIfRefused();
    // Puts the help button where it covers no part of the replica (see the .cpp).
    void placeHelpButton();
    void onStripModeClicked(int id);
    void onDirectionClicked(bool left);
    void toggleKeyboardPicture();
    void buildModePanel(bool withGif);

protected:
    class QHBoxLayout *mainRowLayout = nullptr;
    class QVBoxLayout *outerLayout = nullptr;
    QPointer<KXDeviceBackGroundDisplayWidget> backgroundArea;
    QList<KXLightKnoLabel *> lightKnobLabels;
    // Connection help: shown while the device cannot be opened and detection is on.
    class QPushButton *noUseDeviceButton = nullptr;
    QTimer *deviceCheckTimer = nullptr;
    // The side toggle beside the keyboard picture (shown by the keyboard functions).
    QPushButton *keyboardPictureButton = nullptr;

    // The replica's parts that the keyboard functions and the device modes also use; the layout
    // fills them (null where the replica has none).
    QPointer<QWidget> mainWindow;
    QPointer<QWidget> keyboardPicture;    // the picture of the keyboard
    QPointer<QAbstractButton> sideToggle; // switches the picture between compact and full
    bool keyboardPictureExpanded = false;
    QPointer<QWidget> keyboardKeyArea; // the key cells over the keyboard picture
    QList<QPointer<QWidget>> keyboardOverlayLabels;
    QPointer<QWidget> keyPanel;
    QPointer<QWidget> screensaverPanel;
    QPointer<QWidget> gifPanel;
    QPointer<KXRadioButton> gifModeButton;         // "GifDisplayMode"
    QPointer<KXRadioButton> screensaverModeButton; // "ScreensaverMode"
    QPointer<KXRadioButton> keystrokeModeButton;   // "KeystrokeMode"
    QPointer<QButtonGroup> stripModeButtons;       // 0 strip mode off, 1 on
    QPointer<QLabel> keypadPicture;                // key-cap picture of the Mequal71 keypads
    QPointer<QLabel> displayModeHint;              // how a Mequal71 keypad reaches its other display modes

    // Keyboard replicas.
    class QLabel *keyboardPictureLabel = nullptr;
    QLabel *keyboardSidePicture = nullptr;
    QHBoxLayout *pageRowLayout = nullptr;
    int keyboardLayoutIndex = 0; // 0 US, 1 Japanese, 2 European
    int osComboIndex = 0;        // 0 Windows, other Mac

    // Touch-strip replica.
    QWidget *knobScreenStrip = nullptr;
    class QButtonGroup *slideChoiceButtons = nullptr; // scenes 0, pages 1
    class QRadioButton *slidePagesButton = nullptr;
    QRadioButton *slideScenesButton = nullptr;
    QPushButton *stripBlankButton1 = nullptr;
    QPushButton *stripBlankButton2 = nullptr;
    QPushButton *stripBlankButton3 = nullptr;
    QPushButton *stripLeftArrow = nullptr;
    QPushButton *stripRightArrow = nullptr;
    QRadioButton *knobModeButton = nullptr;
    QRadioButton *touchbarModeButton = nullptr;

    // Screen-mode replicas (their panels and mode buttons are declared with the replica's shared
    // parts above).
    qint64 directionClickStamp = 0; // monotonic milliseconds of the last accepted click
    int directionClickInterval = 150;
    QWidget *directionPanel = nullptr;
    QPushButton *directionLeftButton = nullptr;
    QPushButton *directionRightButton = nullptr;
    QLabel *gifOrPictureLabel = nullptr;
    QLabel *screensaverLabel = nullptr;
    QLabel *gifLabel = nullptr;
public:
    // The GIF mode's area: the upload notes until a GIF plays in it.
    QLabel *gifDisplayLabel() const { return gifLabel; }
protected:
    QPushButton *screensaverUploadButton = nullptr;
    QPushButton *gifUploadButton = nullptr;
    QWidget *modePanel = nullptr;

    // ==== Keyboard functions (_keyboard.cpp) =================================================
public:
    // Decides the web settings mode of a keyboard for the profile it now shows and tells the
    // keyboard: a keyboard profile stops the key images and turns web mode on 100 ms later.
    void updateYiflan8proWebMode(const ProfileInformation &profile);
    // Shows the keyboard's web page instead of the replica for a keyboard profile.
    void updateKeyBoardWeb();
    void RestoreDefaultKeyBoardWeb();
    // An OS mode the keyboard reported: the settings dialog's choice and the Windows/Mac cells.
    void ControlqWincMac(bool windows);
    // The settings dialog's OS choice goes to the Windows/Mac cells and to the keyboard; without
    // such a cell it still goes to the keyboard unless noFallback.
    void UpDateWincMac(bool noFallback);
    // Refills the skin keys of a keyboard page from the current key-cap skin.
    void UpDateKeyBoardSkinLabel();
    // The key cells a key-cap skin fills, in the keyboard's order of its skin keys.
    QList<KXActionCanvasLabel *> skinKeyCells() const;
    void UpDateKeyBoardAddPageLabelControl();
    // Every cell's tool tip from its plugin's language file.
    void UpDateLabelShowTipToolTitle();
    static QString findTooltip(const QString &file, const QString &actionUUID);
    static QPixmap toRounded(const QPixmap &pixmap, int radius);
    // The key cells followed by the touch strip's items.
    QList<KXActionCanvasLabel *> getActionCanvasLabelList() const override;
    bool isWebMode() const { return webMode; }
    // The keyboard layout the settings dialog holds (0 US, 1 Japanese, 2 European); the canvas
    // gives it to a new view before its replica is built.
    void setKeyboardLayoutIndex(int index) { keyboardLayoutIndex = index; }
    int getKeyboardLayoutIndex() const { return keyboardLayoutIndex; }
    // The main window, and its property inspector panel that web mode hides.
    void setMainWindow(QWidget *window, QWidget *propertyInspectorPanel = nullptr);
    QWidget *getMainWindow() const { return mainWindow.data(); }
    // KXCellEditHost: what editing a cell asks of its view.
    QString editMainProfilePath() const override { return pagePosition().mainProfilePath; }
    void releaseAllCellLooks() override { ClearActionCanvasLabelClickState(); }
    QList<QMimeData *> *windowCopyRecords() const override
    {
        auto *holder = dynamic_cast<KXCopyRecordHolder *>(mainWindow.data());
        return holder ? holder->copyRecordList() : nullptr;
    }
    // The main window's property inspector panel, hidden while the web page shows.
    void setPropertyInspectorPanel(QWidget *panel);
    // The property inspector edits a key (true) or none (false). In a keyboard's own scene the
    // keyboard's settings page stands in the inspector's place while no key is edited.
    void setKeyEditing(bool editing);
    // Whether the keyboard's own scene is shown, whose settings page stands under its keys.
    bool isKeyboardScene() const { return keyboardScene; }
    QPushButton *keyboardSettingsButton() const { return keyboardPageButton; }

signals:
    // The button that brings back the keyboard's settings page was clicked: the key's editor goes.
    void sigKeyboardSettingsWanted();

public:
    // What a keyboard reported with its OS mode: lighting brightness, mode and speed packed in
    // one value (low, middle, high byte), and whether the layout is Windows.
    void setReportedKeyboardValues(int packedLighting, bool windows);

    // The pause before web mode goes on (100 ms) and after it goes off (50 ms); tests shorten them.
    static void setWebModeTimingForTesting(int onDelayMs, int offPauseMs);

public slots:
    // The canvas calls it after storing a reported skin; nothing more is needed.
    void UpDateSettingSkinCap();

protected:
    bool webMode = false;
    // The keyboard's web settings page (keyboard hardware configuration); null until it exists.
    QPointer<QWidget> keyboardWebPage;
    QPointer<QWidget> propertyInspectorPanel;
    QPushButton *keyboardPageButton = nullptr;
    bool keyboardScene = false;
    bool keyEditing = false;
    // The keyboard's settings page (true) or the property inspector (false) under the keys.
    void showKeyboardPage(bool page);

    // ==== Device modes (_modes.cpp) ==========================================================
public:
    // Images may go to the device: keys mode, sending allowed.
    bool canSendData() const;
    // A device of the screen-mode type 13 showing its keys.
    bool isBopuv401KeyMode() const;
    // Switches a Mequal71 keypad's display mode (170 keys, 187 calculator caps, 204 digit caps)
    // and stores it for the model; the second argument is not used.
    void changeDisplayMode(int mode, int unused = 255);
    // Tells a Mequal71 keypad its display mode ("MOD"); a mode of 0 or less means the stored one.
    void instructModeAfterConnected(int mode);
    void changeZatrek77ProTouchbarMode(bool on);
    // Clears the touch strip of the device.
    void sendClearTouchData(KXDevice *device);
    // A plugin's lamp-control bytes ("SETLB"); at most 118 go into one packet.
    void addLampControlCommand_SETLB(const QByteArray &bytes);
    // The slot box of the key-cap skin panel (null without one).
    QComboBox *getTtcomboBox() const;
    void setSwitchLeftRightWidgetHidden(bool hidden);
    // Lets the replica's mode buttons run the mode switch (their toggles); the layout calls it
    // once the buttons exist, the keys button checked. Calling it again changes nothing.
    void connectModeButtons();
    // The stored display mode of a Mequal71 keypad, applied to the replica and told to the
    // device; the layout calls it once the keypad's replica exists.
    void applyStoredDisplayMode();
    int getModeNumber() const { return modeNumber; }
    // A plugin's full-screen background takes the key presses: the view's actions are suspended.
    void setDisabledFunction(bool disabled) { disabledFunction = disabled; }
    // The keyboard light copy that light keys step: 0 level, 1 mode, 2 speed; null otherwise.
    int *keyboardLightCopy(int which)
    {
        return which == 0 ? &ledBrightness : which == 1 ? &ledMode : which == 2 ? &ledSpeed : nullptr;
    }
    bool isDisabledFunction() const { return disabledFunction; }
    int getDisplayMode() const { return keypadDisplayMode; }
    int getTransferMode() const { return transferMode; }
    bool arePagesVisible() const { return pagesVisible; }

public slots:
    // Shows (mode not 0) or hides the transfer mode of a keyboard and tells it ("fix").
    void onShowTransferMode(int mode);

signals:
    void sigStopAudioPlay();
    // A Mequal71 keypad entered (true) or left (false) a key-cap display mode: the property
    // inspector then shows the keypad's board, or its select-an-action tip again.
    void sigKeycapBoardShown(bool shown);
    // Part of the view's public signal set for the canvas; nothing in the program emits them yet.
    void sigDisplayCurrentScreen();
    void sigShowUploadProgressDialog();

private slots:
    void onModeChanged(bool clicked);

private:
    // The pieces of a mode switch that leave the keys.
    void leaveKeys();
    void sendModeCode(int code);
    void setModeAnimations(bool run);

public:
    // Shows the key-cap picture of the selected slot for a key-cap display mode.
    void showKeycapPicture(int mode);

protected:
    QRecursiveMutex modeMutex;
    // The left/right page-switch control of the replicas that have one.
    QPointer<QWidget> switchLeftRightWidget;
    bool pagesVisible = true;
    // The replica's parts and the page bar step aside for the key-cap picture (false) and come
    // back (true); the parts that were hidden before stay hidden.
    void showKeysReplica(bool shown);
    // The line under the replica that says how the keypad reaches its other display modes.
    void showDisplayModeHint(int mode);
    QList<QPointer<QWidget>> replicaPartsAside;

    // ==== Cell animations (_animations.cpp) ==================================================
public:
    // Carousels and movies of every key cell stop or start together.
    void StopActionCanvasLabelLB();
    void StartActionCanvasLabelLB();
    void StopActionCanvasLabelDT();
    void StartPlayActionCanvasLabelDT();
    // Pressed-looking cells return to their normal look (not while the Command key is held).
    void resetActionCanvasLabelClickState();
    // The keyboard's key area with its animations (transfer mode) or the plain picture.
    void startPlayImages(bool on);
    // Paints the key-press effects into a full-screen frame; the frame sender thread calls it.
    QImage specialEffectFunction(QImage frame);

    // Takes the state of the key cells that the press effects read, on the GUI thread; once the
    // sender thread paints, a timer does it every 30 ms, so the sender never reads a cell.
    void capturePressEffectCells();

private:
    struct EffectCell
    {
        PressEffectState::Cell cell;
        QString movieFile;
        QString controller;
    };
    // One decoded motion background, shared by the cells that show it.
    QList<QImage> effectFrames(const QString &movieFile);

    QMutex pressEffectMutex; // the captured cells
    QList<EffectCell> pressEffectCells;
    // Used by the frame sender thread only: decoded motion backgrounds, effect bookkeeping.
    QHash<QString, QList<QImage>> pressEffectFrames;
    PressEffectState pressEffects;
    std::atomic<bool> pressEffectCaptureStarted{false};
    std::atomic<qint64> pressEffectLastFrameMs{0}; // when the sender last painted effects
    QTimer *pressEffectCaptureTimer = nullptr;     // GUI thread

    // ==== Network keypad link (_network.cpp) =================================================
public:
    // A network keypad the canvas accepted: greeted, then the device view is shown on it.
    void onTcpClientConnected(QTcpSocket *client, QString vid, QString pid, QString deviceId);
    // Forgets the client (it belongs to the server, which closes it).
    void onTcpClientDisconnected();
    QTcpSocket *getCurrentTcpClient() const;
    // One message and a line feed to the client; nothing without one.
    void sendDataToTcpClient(const QByteArray &message);
    QString getTcpClientVid() const { return tcpClientVid; }
    QString getTcpClientPid() const { return tcpClientPid; }
    QString getTcpClientDeviceId() const { return tcpClientDeviceId; }

public slots:
    void clearAllDisplay();
    void onSetImage(const QString &actionID, int actionLocation, int column, int row,
                    const QByteArray &base64ImageData);
    void onRefrushDisplay();

protected:
    QString tcpClientVid;
    QString tcpClientPid;
    QString tcpClientDeviceId;

    // ==== Key-cap pack import (_keycaps.cpp) =================================================
public:
    // The key-cap skin panel of a Mequal71 replica (null: none).
    void setKeycapSkinSlots(KeycapSkinSlots *skinSlots);
    // The keyboard's web settings page, shown in place of the pages for keyboard profiles.
    void setKeyboardWebPage(QWidget *page);
    KeycapSkinSlots *getKeycapSkinSlots() const;
    // Natural order of two file names (see KeycapPack::compareFileNames).
    static bool compareFileNames(const QFileInfo &first, const QFileInfo &second);
    // Ends a running pack transfer (the skin panel stops it after the picture it sends) and waits
    // for it; nothing of it reaches the view afterwards. The view's teardown calls it before the
    // panel and the device go.
    void finishKeycapTransfer();
    bool isKeycapTransferRunning() const;

public slots:
    // An installed key-cap pack (its folder in the key-cap folder, its display name) goes into
    // a slot the user picks.
    void onAddKeyPadPack(QString keypad, QString name);
    // A modal error box on the view; safe from any thread (the box is queued to the view).
    void tickMessageError(QString title, QString content);

private:
    // The transfer of a checked pack, in the global thread pool, and what follows it on the GUI
    // thread.
    void startKeycapTransfer(const QString &packFolder, int slot, const QString &name);
    void finishKeycapImport(KeycapSkinSlots *skinSlots, bool sent, const QString &packFolder, int slot,
                            const QString &name);

protected:
    QPointer<QWidget> keycapSkinPanel;
    KeycapSkinSlots *keycapSkinSlots = nullptr;
    QFuture<void> keycapTransfer;

    // ==== View upkeep: OS choice, skin, animated-cell limit, pressed look (_upkeep.cpp) ======
public:
    // At most ten key cells animate while a full-screen video plays: the number of animated
    // grid cells, and whether a cell is among the first ten animated ones in grid order.
    int getcurrMotionGraphNumber() const override;
    bool getcurrLabel(KXActionCanvasLabel *cell) const override;
    // The shared 10 ms tick the cells' animations step on; it runs as long as the view.
    QTimer *animationTick() const override { return animationTickTimer; }
    bool isFullScreenVideoRunning() const override { return fullVideoDecoderThread != nullptr; }
    // Clearing the background areas (the cells ask for these).
    void stopBackgroundVideos() override;
    void clearTouchbarBackground() override;
    void clearBackgroundAreaPicture(QWidget *cellParent) override;
    QWidget *hostWidget() override { return this; }
    // Grid cells that look pressed return to their released look (strip cells are left alone).
    void ClearActionCanvasLabelClickState();
    // Redraws every grid cell on screen; nothing is sent to the device.
    void updateLabelShow();
    // Shows a plugin's background behind the replica; only the first image after a clear.
    void setPluginBackGroundDisplayWidget(const QImage &image);
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // The settings dialog's keyboard system choice: 0 Windows, any other value Mac.
    void onOSComboxIndexChanged(int index);
    // The keyboard's key-cap skin choice.
    void onComboxIdxChanged(int index);
};

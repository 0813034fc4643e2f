#pragma once

#include "profile/actiondata.h"
#include "cell/knobactions.h"
#include "profile/plugindata.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxlightknolabel.h"
#include "kxlibrary/kxdevice.h"
#include "plugin/kxplugincommandhandler.h"

#include <QFuture>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <atomic>
#include <memory>

class KXActionCanvasLabel;
class KXDeviceDisplayWidget;
class ProfileData;
class QComboBox;
class QTcpSocket;
class QVBoxLayout;
// Subsystems that come later (property inspector, profile panel, media player); the canvas
// keeps their pointers but never creates them unless said so below.
class KXPropertyInspectorWidget;
class KXDeviceProfileManageWidget;
class MediaPlayer;

// The central area of the main window: one device view per device seen since start, exactly
// one of them shown (the current view). It is the hub between the device views, their cells,
// the plugin server, the profile panel, the settings dialog and the main window: it relays
// their signals and offers the slots through which device input, plugin commands, soundboard
// playback and knob value displays reach the cells.
//
// One header, one source file per concern (kxactioncanvaswidget_<concern>.cpp). Every group
// below starts with its own access specifier; each concern keeps to its own group.
class KXActionCanvasWidget : public QWidget, public KXPluginCommandHandler
{
    Q_OBJECT
    // The signals carry lists of cells, whose meta-type needs the whole class.
    Q_MOC_INCLUDE("cell/kxactioncanvaslabel.h")
public:
    using KnobActionType = KXKnobActions::KnobActionType;

    explicit KXActionCanvasWidget(QWidget *parent = nullptr);
    ~KXActionCanvasWidget() override;

    // The one canvas of the application, for code without a pointer to it; null before it
    // exists and again once it is gone.
    static KXActionCanvasWidget *thisWidgetIntaface;

    // ==== Core: members, signals, all-view operations (kxactioncanvaswidget.cpp) =============
public:
    void closeAllDeviceConnected();
    void enableSendImage();
    void disableSendImage();
    void resetActionCanvasLabelClickState();
    QPixmap getCurrShowImage();

    // Set by the main window right after construction.
    void setKeyboardIndexes(int layoutIndex, int osIndex);
    void setProfilePanel(KXDeviceProfileManageWidget *panel);
    void setKeyboardOsComboBox(QComboBox *comboBox);
    void setPropertyInspector(KXPropertyInspectorWidget *inspector);
    // The touch strip's swipe and tap switches of the settings dialog, taken at once.
    void setTouchSlideEnabled(bool enabled) { touchSlideEnabled = enabled; }
    void setTouchClickEnabled(bool enabled) { touchClickEnabled = enabled; }
    bool isTouchSlideEnabled() const { return touchSlideEnabled; }
    bool isTouchClickEnabled() const { return touchClickEnabled; }
    // Whether anyone reads the input log lines now (InputLogReading).
    bool inputLogRead() const;

signals:
    void sigPrintLog(QString logText);
    void sigDeviceDisconnectNotification(KXDevice *notifier, QString noticeContent);
    void sigDeviceConnected(KXDevice *tmpDevice);
    void sigDeviceDisconnected(KXDevice *tmpDevice);
    void sigConnectActionCanvasLabelSignal(QList<KXActionCanvasLabel *> actionCanvasLabelList);
    void sigConnectTouchbarWidgetSignal(KXActionTouchBarWidget *touchbarWidget);
    void sigConnectActionLightKnobSignal(QList<KXLightKnoLabel *> lightKnobList);
    void sigShowActionCanvasWidget();
    void sigShowUploadProgressDialog(KXDevice *tmpDevice, int size);
    void sigSwitchProfile(QString deviceUUID, QString ProfileUUID, QString serialNumber);
    void sigComboxIdxChanged(int32_t index, QString deviceUUID = QString(), QString serialNumber = QString());
    void sigSwitchProfile(QString deviceUUID, QString ProfileUUID, int page, QString serialNumber);
    void sigSwitchToDefaultProfile(QString deviceUUID, QString serialNumber);
    void sigSwitchToPreviousProfile(QString deviceUUID, QString serialNumber);
    void sigSwitchToNextProfile(QString deviceUUID, QString serialNumber);
    void sigControllerChanged(QString controller);
    void sigHandleKeyEvents(KXDevice *tmpDevice, int actionLocation, int keyEvent);
    void sigAddMultiActionItem(KXActionCanvasLabel *sigSender, PluginData &inPluginData, ActionData &inActionData,
                               QPoint eventPos);
    void sigUpdateSettingBrightDisply(QString tmpDevice, QString serialNumber);
    void sigAddKeyPadPack(QString keypad, QString name);
    void sigChangeDisplayDevice(QString srcDevice, QString srcSerialNumber, QString destDevice,
                                QString destSerialNumber);
    void sigShowTransferMode(bool mode);
    void sigOSComboxIndexChanged(int index, bool MacUpdate = false);
    void sigUpdateKeycapSkinWidget();
    // A device view was made; the window adds what feature folders give it (skin strips).
    void sigDeviceViewCreated(KXDeviceDisplayWidget *view);

public slots:
    void startPlaying(QString actionID);
    void stopPlaying(QString actionID);

protected:
    void resizeEvent(QResizeEvent *event) override;

protected:
    QWidget *mainWindow = nullptr;
    int keyboardLayoutIndex = 0;
    int keyboardOsIndex = 0;
    KXDeviceProfileManageWidget *profilePanel = nullptr;
    QPointer<QComboBox> keyboardOsComboBox; // the settings dialog's; it may go first
    QVBoxLayout *deviceWidgetLayout = nullptr;
    QPointer<KXDeviceDisplayWidget> currentDisplayWidget;
    QList<KXDeviceDisplayWidget *> deviceWidgetList;
    QRecursiveMutex deviceWidgetMutex;
    QRecursiveMutex inputMutex;
    MediaPlayer *currentPlayer = nullptr;
    QList<MediaPlayer *> overlapPlayers;
    QList<KXDevice *> lampDeviceList;
    bool touchSlideEnabled = false;
    bool touchClickEnabled = false;
    KXPropertyInspectorWidget *propertyInspector = nullptr;
    std::atomic<bool> quitting{false};
    QFuture<void> lastOkFuture;
    QFuture<void> lastAlertFuture;
    // The keyboard that web pages talk to: the first keyboard-family device that became ready,
    // until it leaves; then the next one.
    QPointer<KXDevice> keyboardWebDevice;

    // ==== View creation, registry and current view (_views.cpp) ==============================
public:
    KXDeviceDisplayWidget *createDeviceWidget(const QString &deviceUUID, const QString &serialNumber);
    QPointer<KXDeviceDisplayWidget> getDeviceWidget(QPointer<KXDevice> device) const;
    QPointer<KXDeviceDisplayWidget> getDeviceWidget(const QString &deviceUUID, const QString &serialNumber) const;
    QPointer<KXDevice> getDevice(const QString &deviceUUID, const QString &serialNumber) const;
    bool isDeviceConnected(const QString &deviceUUID, const QString &serialNumber) const;
    bool isDeviceConnected(int vid, int pid, const QString &serialNumber) const;
    QList<KXActionCanvasLabel *> getDeviceActionCanvasLabel(const QString &deviceUUID,
                                                            const QString &serialNumber) const;
    QList<KXActionCanvasLabel *> getAllActionCanvasLabel() const;
    QList<KXActionCanvasLabel *> getCurrentDisplayActionCanvasLabel() const;
    QPointer<KXDeviceDisplayWidget> getCurrentDisplayWidget() const;
    QList<KXDeviceDisplayWidget *> getDeviceWidgetList() const;
    void updateCurrentWidgetDisplay(const QString &deviceUUID, const QString &serialNumber, bool loadPages);
    void updateDisplayWidgetData(const QString &deviceUUID, const QString &serialNumber);
    // The same with the main profile the profile store has just chosen for the device: the view
    // shows it without asking the store again.
    void updateCurrentWidgetDisplay(const QString &deviceUUID, const QString &serialNumber,
                                    const ProfileData &mainProfile);
    void updateDisplayWidgetData(const QString &deviceUUID, const QString &serialNumber,
                                 const ProfileData &mainProfile);

private:
    // The view's, its cells' and its touch strip's connections to the canvas.
    void connectDeviceWidget(KXDeviceDisplayWidget *view);
    // A device notification passes only when it comes from the device of the current view.
    void onViewSoftwareNotification(QPointer<KXDevice> notifier, const QString &noticeContent);
    // A knob changed a device's brightness (or another knob value): store it, then redisplay.
    void onKnobProgress(KXDevice *device);
    static void applyLeftRightSwitch(KXDeviceDisplayWidget *view, const QString &deviceUUID);

    // The key-pad pack forwarding to the current view is connected once, with the first view
    // a selection creates.
    bool keyPadPackForwarded = false;

    // ==== Device ready, device lost, connection life (_connection.cpp) =======================
public:
    QPointer<KXDevice> onDeviceConnected(qint32 vendorId, qint32 productId, const QString &serialNumber,
                                         qint32 usagePage, qint32 usage, quint8 reportId);
    bool onDeviceDisconnected(qint32 vendorId, qint32 productId, const QString &serialNumber);
    void exitAcTop();
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void onUsbDeviceConnected(QPointer<KXDevice> tmpDevice = nullptr);
    void onUsbDeviceDisconnected(QPointer<KXDevice> tmpDevice = nullptr);
    void refreshDisplay(KXDevice *tmpDevice);
    void refreshAllDisplay();
    void updatecurrentDisplayWidget();
    void updateAllAndDeviceDisplayWidget();
    void displayParentWidget(KXDevice *tmpDevice, ActionData tmpActionData);
    void displayChildWidget(KXDevice *tmpDevice, ActionData tmpActionData);

protected:
    void paintEvent(QPaintEvent *event) override;

public:
    // Pause before the keyboard start-up re-selects the profile panel's entry (100 ms).
    static void setKeyboardStartupDelayForTesting(int ms);

private:
    // A keypad takes the view that was made before any keypad of its model connected: it gets
    // the profiles shown there (see KXProfileManager::adoptUnownedProfiles).
    void adoptViewWithoutKeypad(KXDeviceDisplayWidget *view, const QString &modelKey, const QString &serialNumber);
    // Take-over of a device whose connection is still open.
    void takeOverOpenDevice(KXDeviceDisplayWidget *view, KXDevice *device, const QString &modelKey);
    void runFirmwareCheck(KXDevice *device);
    void wakeUpView(KXDeviceDisplayWidget *view, const QString &modelKey);
    // The rest of a keyboard's start-up once the pause is over, then the common end.
    void finishDeviceReady(QPointer<KXDevice> device, bool keyboard);
    // The model key of a device by its USB ids; for the two-firmware models the generation this
    // very device was found with, when known.
    QString connectionModelKey(qint32 vendorId, qint32 productId, const QString &serialNumber) const;
    // Takes another ready keyboard as the web keyboard, when there is one.
    void takeNextKeyboardWebDevice();

    // Firmware generation of each two-firmware device seen, by serial number (true: newer).
    QMap<QString, bool> twoFirmwareNewer;

    // ==== Screen lock, unlock and screen-saver mode (_lock.cpp) ==============================
public:
    void onLockScreen();
    void onLockScreen_SendScreenOffPack();
    void onLockScreen_noSendScreenOffPack();
    void onUnlockScreen();
    void enterScreenSaverMode(const QString &deviceUUID, const QString &serialNumber);
    void closeScreenSaverMode(const QString &deviceUUID, const QString &serialNumber);
    void senddisCommand(KXDevice *tmpDevice);

    // Whether a view is in screen-saver mode.
    bool isInScreenSaverMode(const KXDeviceDisplayWidget *view) const;
    // Serialises the canvas's one-shot device commands (screen-saver mode, "DIS", the profile
    // stored on the device).
    static QRecursiveMutex &commandMutex();

private:
    QList<QPointer<KXDeviceDisplayWidget>> screenSaverViews;

    // ==== Input dispatch and routes (_input.cpp, canvasinputroutes.*) ========================
public:
    bool handleKeyEventsThread();
    void AcKeyDown(const QPoint &point, bool left);
    void AcKeyUp(const QPoint &point, bool left);
    void handleYiflan8ProSignal(int code, int value);
    bool IshandleYiflan8ProSignal(int code, int value);

public slots:
    // A key, knob, strip or button event of a device; the view that owns the device is found
    // first. The device views' own events arrive with their view instead.
    void handleKeyEvents(KXDevice *tmpDevice, int actionLocation, int keyEvent);
    void gotoPreviousPage(KXDevice *tmpDevice);
    void gotoNextPage(KXDevice *tmpDevice);
    void gotoPage(KXDevice *tmpDevice, int page);


public:
    // The event as a device view hands it over: its cells are the view's.
    void handleKeyEvents(QPointer<KXDeviceDisplayWidget> view, KXDevice *tmpDevice, int actionLocation, int keyEvent);

private:
    bool inputScreenLocked() const;
    QPointer<KXDeviceDisplayWidget> viewShowingDevice(KXDevice *tmpDevice) const;

    // ==== Plugin commands: routing, settings, folders, lights, web (_plugin*.cpp) ============
public:
    void isPluginHaveBeenDeleted(const QString &deviceUUID, const QString &pluginName, const QString &pluginPath);
    void sendwarnning(KXActionCanvasLabel *actionCanvasLabel);
    void sendOk(KXActionCanvasLabel *actionCanvasLabel);
    void ClearActionCanvasLabelClickState_coercive();

public slots:
    void onPluginLoaded(QString kxPluginName, QString kxPluginPath);
    void privatePluginActionWillAppear();
    void onSetPrivatePluginActionSettings(QString context, QJsonObject settings);
    QList<QByteArray> getWebCommand();

public:
    // The plugin commands. Each names its sender: a plugin acts only on cells whose action its
    // own plugin folder declares; a property inspector (inspectorContext set) only on the cell it
    // is bound to. A command that names a context of someone else's action is refused with a log
    // line. A command from inside the application (no sender) is taken only by the calls the
    // native property inspector and the application feed (onSetState,
    // onPropertyInspectorDidDisappear, and the slots onSetPrivatePluginActionSettings and
    // privatePluginActionWillAppear); every other command is refused.
    void onRegisterPlugin(const PluginCommand &command) override;
    void onRegisterPropertyInspector(const PluginCommand &command) override;
    void onPropertyInspectorDidDisappear(const PluginCommand &command);
    void onSetTitle(const PluginCommand &command, const QString &title, int target, int state) override;
    void onSetImage(const PluginCommand &command, const QString &image, int target, int state) override;
    void onShowAlert(const PluginCommand &command) override;
    void onShowOk(const PluginCommand &command) override;
    void onSetState(const PluginCommand &command, int state) override;
    void onGetSettings(const PluginCommand &command) override;
    void onSetSettings(const PluginCommand &command, const QJsonObject &payload) override;
    void onGetGlobalSettings(const PluginCommand &command) override;
    void onSetGlobalSettings(const PluginCommand &command, const QJsonObject &settings) override;
    void onSendToPropertyInspector(const PluginCommand &command, const QString &message,
                                   const QString &action) override;
    void onSendToPlugin(const PluginCommand &command, const QString &message, const QString &action,
                        const QJsonObject &payload) override;
    void onSwitchToProfile(const PluginCommand &command, const QString &action, const QString &device,
                           const QString &profile) override;
    void onSwitchFolderProfile(const PluginCommand &command, const QString &action, const QString &device,
                               const QJsonObject &settings) override;
    void onSwitchFromFolderProfile(const PluginCommand &command, const QString &action, const QString &device) override;
    void onTouchbarFolderProfile(const PluginCommand &command, const QString &action, const QString &device,
                                 const QJsonArray &actions) override;
    void onTouchbarFromFolderProfile(const PluginCommand &command, const QString &action,
                                     const QString &device) override;
    void onTouchbarEnterGatheringEvent(const PluginCommand &command, const QString &action,
                                       const QString &device) override;
    void onSendToDevice(const PluginCommand &command, const QString &action, const QJsonObject &payload) override;
    void onSetRGB(const PluginCommand &command, const QString &action, const QJsonObject &payload) override;
    void onShowAcTop(const PluginCommand &command, const QString &image) override;
    void onExitAcTop(const PluginCommand &command) override;
    void onSetBackGround(const PluginCommand &command, const QString &device, const QString &image,
                         bool clearIcon) override;
    void onStopBackGround(const PluginCommand &command, const QString &device, bool clearIcon,
                          bool needActivatedInteractiveBackground) override;
    void onWebSendToDevice(const PluginCommand &command, const QString &action, const QJsonObject &payload) override;
    void onRegisterWebRequiredCommand(const PluginCommand &command, const QString &reportPrefix) override;
    void onConnectionClosed(const QString &connectionId) override;

    // Overlay timing: sleep of an alert task, of an OK task, and how long an overlay holds
    // after the last request (1000, 100, 5000 ms); tests shorten them.
    static void setOverlayTimingForTesting(int alertSleepMs, int okSleepMs, int holdMs);

    // The full-screen action image of one device (model key, serial number): whether it shows
    // and the context whose action set it (empty when none shows).
    bool isFullScreenActive(const QString &deviceUUID, const QString &serialNumber) const;
    QString getFullScreenContext(const QString &deviceUUID, const QString &serialNumber) const;

    // The keyboard whose web settings page is served; a new keyboard (or none) drops the report
    // prefixes the pages registered.
    void setKeyboardWebDevice(KXDevice *device);
    QPointer<KXDevice> getKeyboardWebDevice() const;
    // The plugin server calls it when a web page's connection closes: its prefixes go.
    void clearWebRequiredCommands(const QString &connectionId);

    // Tasks of the alert and OK overlays; the canvas waits for every one of them when it goes.
    struct PluginOverlayState;
    class PluginOverlayTasks
    {
    public:
        PluginOverlayTasks();
        ~PluginOverlayTasks();
        PluginOverlayTasks(const PluginOverlayTasks &) = delete;
        PluginOverlayTasks &operator=(const PluginOverlayTasks &) = delete;
        void add(const QFuture<void> &task);
        // Asks every task to end and waits; each ends within one sleep.
        void stopAndWait();

        std::shared_ptr<std::atomic<bool>> stopping;
        QList<QFuture<void>> tasks;
        QHash<KXActionCanvasLabel *, std::shared_ptr<PluginOverlayState>> alertStates;
        QHash<KXActionCanvasLabel *, std::shared_ptr<PluginOverlayState>> okStates;
    };

private:
    void startOverlay(KXActionCanvasLabel *actionCanvasLabel, bool alert);
    void refreshAfterPluginChange(KXActionCanvasLabel *actionCanvasLabel);
    void markPluginCells(const QList<KXActionCanvasLabel *> &cells, const QString &pluginName,
                         const QString &pluginFolder);

    QHash<QString, QString> fullScreenContexts;            // per device: context of the image
    QList<QPair<QString, QByteArray>> webRequiredCommands; // (registering connection, prefix)
    PluginOverlayTasks pluginOverlays;

    // ==== Device memory, lamps, network test devices (_memory.cpp, _lamps.cpp) ===============
public:
    QPointer<KXDevice> onLampDeviceConnected(int vendorId, int productId, const QString &serialNumber);
    bool onLampDeviceDisconnected(int vendorId, int productId, const QString &serialNumber);
    void onTcpClientConnected(QTcpSocket *tmpTcpClient, QString vid, QString pid, QString deviceId);
    void onTcpClientDisconnected(QTcpSocket *tmpTcpClient);

public slots:
    void sendSettingsToDevice();
    void handleTcpClientKeyEvents(QTcpSocket *tmpTcpClient, int actionLocation, int keyEvent);
    void handleTcpClientDialEvents(QTcpSocket *tmpTcpClient, int actionLocation,
                                   KXActionCanvasWidget::KnobActionType type, bool pressed = false);

public:


    QList<KXDevice *> getLampDeviceList() const { return lampDeviceList; }

private:
    // The view whose network test client is the socket (the first in list order), or null.
    KXDeviceDisplayWidget *testClientView(QTcpSocket *tmpTcpClient) const;
    KXActionCanvasLabel *testClientCell(QTcpSocket *tmpTcpClient, int actionLocation) const;
    // The rest of an admission once the test-device list has come (empty bytes: no list).
    void admitTestClient(QTcpSocket *tmpTcpClient, const QString &vid, const QString &pid, const QString &deviceId,
                         const QByteArray &list);

    // ==== Soundboard and knob value displays (_sound.cpp, _knobdisplay.cpp) ==================
public:
    void onUpdateTmpDeviceBrightnessDisplay(KXDevice *device);
    void onUpdateActionMicrophoneDisplay(KXDevice *device);
    void onUpdateKnobPressedDisplay(KXDevice *device);
    void onUpdateDeviceBrightnessDisplay();
    void onUpdateActionProgressDisplay(KXDevice *device);
    void updateVolumeProgressbar(int unused);
    void updateVolumeProgressbar2(KXDevice *device);

public slots:
    void startAudioPlay(KXActionCanvasLabel *actionCanvasLabel, int index);
    void adjustAudioPlayVolume(KXActionCanvasLabel *actionCanvasLabel, QString actionID, double volume);
    void stopAudioPlay(QString actionID = QString());

private slots:
    void updateSomeActionStatus(KXActionCanvasLabel *actionCanvasLabel);

public:
    // A new player of MediaPlayers, without parent, whose start and stop reach startPlaying and
    // stopPlaying. The current player is made with it when a sound first plays; it goes with the
    // canvas at the latest.
    MediaPlayer *createSoundboardPlayer();
    MediaPlayer *getCurrentPlayer() const { return currentPlayer; }
    QList<MediaPlayer *> getOverlapPlayers() const { return overlapPlayers; }

private:
    // The current player, made when there is none yet.
    MediaPlayer *soundboardPlayer();
    // An overlapping player whose sound ended leaves the list and goes.
    void onOverlapPlayerEnded(MediaPlayer *player);
};

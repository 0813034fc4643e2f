#pragma once

#include "cell/actiondata.h"
#include "cell/kxactioncanvaslabel.h"
#include "cell/plugindata.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxlightknolabel.h"
#include "kxlibrary/kxdevice.h"

#include <QFuture>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <functional>

class KXDeviceDisplayWidget;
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
class KXActionCanvasWidget : public QWidget
{
    Q_OBJECT
public:
    using KnobActionType = KXActionCanvasLabel::KnobActionType;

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
    void sigComboxIdxChanged(int32_t index, QString deviceUUID = QString(),
                             QString serialNumber = QString());
    void sigSwitchProfile(QString deviceUUID, QString ProfileUUID, int page, QString serialNumber);
    void sigSwitchToDefaultProfile(QString deviceUUID, QString serialNumber);
    void sigSwitchToPreviousProfile(QString deviceUUID, QString serialNumber);
    void sigSwitchToNextProfile(QString deviceUUID, QString serialNumber);
    void sigControllerChanged(QString controller);
    void sigHandleKeyEvents(KXDevice *tmpDevice, int actionLocation, int keyEvent);
    void sigAddMultiActionItem(KXActionCanvasLabel *sigSender, PluginData &inPluginData,
                               ActionData &inActionData, QPoint eventPos);
    void sigUpdateSettingBrightDisply(QString tmpDevice, QString serialNumber);
    void sigAddKeyPadPack(QString keypad, QString name);
    void sigChangeDisplayDevice(QString srcDevice, QString srcSerialNumber, QString destDevice,
                                QString destSerialNumber);
    void sigShowTransferMode(bool mode);
    void sigOSComboxIndexChanged(int index, bool MacUpdate = false);
    void sigUpdateKeycapSkinWidget();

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
    QComboBox *keyboardOsComboBox = nullptr;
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
    QPointer<KXDeviceDisplayWidget> getDeviceWidget(const QString &deviceUUID,
                                                    const QString &serialNumber) const;
    QPointer<KXDevice> getDevice(const QString &deviceUUID, const QString &serialNumber) const;
    bool isDeviceConnected(const QString &deviceUUID, const QString &serialNumber) const;
    bool isDeviceConnected(int vid, int pid, const QString &serialNumber) const;
    QList<KXActionCanvasLabel *> getDeviceActionCanvasLabel(const QString &deviceUUID,
                                                           const QString &serialNumber) const;
    QList<KXActionCanvasLabel *> getAllActionCanvasLabel() const;
    QList<KXActionCanvasLabel *> getCurrentDisplayActionCanvasLabel() const;
    QPointer<KXDeviceDisplayWidget> getCurrentDisplayWidget() const;
    QList<KXDeviceDisplayWidget *> getDeviceWidgetList() const;
    void updateCurrentWidgetDisplay(const QString &deviceUUID, const QString &serialNumber,
                                    bool loadPages);
    void updateDisplayWidgetData(const QString &deviceUUID, const QString &serialNumber);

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
    QPointer<KXDevice> onDeviceConnected(qint32 vendorId, qint32 productId,
                                         const QString &serialNumber, qint32 usagePage,
                                         qint32 usage, quint8 reportId);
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
    // The plugin server as the connection life reaches it; an unset call is skipped.
    struct ConnectionPluginCalls
    {
        // Product id first, vendor id second.
        std::function<void(int, int)> onKeyBoardDeviceConnect;
        // Model key, display name, serial number.
        std::function<void(const QString &, const QString &, const QString &)> deviceDidConnect;
        // Model key, serial number.
        std::function<void(const QString &, const QString &)> deviceDidDisconnect;
        std::function<void(const QString &, const QString &)> lockScreen;
        std::function<void(const QString &, const QString &)> unLockScreen;
    };
    static void setConnectionPluginCalls(const ConnectionPluginCalls &calls);
    static const ConnectionPluginCalls &connectionPluginCalls();

    // Neighbours of the connection life that come with later subsystems; an unset call is
    // skipped.
    struct DeviceLifeCalls
    {
        // Installs the edition's default profiles for a device without profiles.
        std::function<void(const QString &, const QString &)> importDefaultProfiles;
        // The profile panel's current entry: its position in the panel's list (-1: none), and
        // re-selecting it as a click would.
        std::function<int()> currentProfileEntryPosition;
        std::function<void()> clickCurrentProfileEntry;
        // Shows and sends a view's stored static background, and starts its stored video.
        std::function<void(KXDeviceDisplayWidget *)> upDateBackGroundUI;
        std::function<void(KXDeviceDisplayWidget *)> upDateBackGroundVedio;
        // Suspends (true) or resumes a view's action execution under a full-screen background.
        std::function<void(KXDeviceDisplayWidget *, bool)> setDisabledFunction;
    };
    static void setDeviceLifeCalls(const DeviceLifeCalls &calls);
    static const DeviceLifeCalls &deviceLifeCalls();

    // Pause before the keyboard start-up re-selects the profile panel's entry (100 ms).
    static void setKeyboardStartupDelayForTesting(int ms);

private:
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
    void handleKeyEvents(KXDevice *tmpDevice, int actionLocation, int keyEvent);
    void gotoPreviousPage(KXDevice *tmpDevice);
    void gotoNextPage(KXDevice *tmpDevice);
    void gotoPage(KXDevice *tmpDevice, int page);

    // ==== Plugin commands: routing, settings, folders, lights, web (_plugin*.cpp) ============
public:
    void isPluginHaveBeenDeleted(const QString &deviceUUID, const QString &pluginName,
                                 const QString &pluginPath);
    void sendwarnning(KXActionCanvasLabel *actionCanvasLabel);
    void sendOk(KXActionCanvasLabel *actionCanvasLabel);
    void ClearActionCanvasLabelClickState_coercive();

public slots:
    void onPluginLoaded(QString kxPluginName, QString kxPluginPath);
    void onRegisterPlugin(QString context);
    void onRegisterPropertyInspector(QString context);
    void onPropertyInspectorDidDisappear(QString context);
    void onSetTitle(QString context, QString title, int target, int state);
    void onSetImage(QString context, QString image, int target, int state);
    void onShowAlert(QString context);
    void onShowOk(QString context);
    void onSetState(QString context, int state);
    void privatePluginActionWillAppear();
    void onGetSettings(QString context);
    void onSetSettings(QString context, QJsonObject payload);
    void onSetPrivatePluginActionSettings(QString context, QJsonObject settings);
    void onGetGlobalSettings(QString context);
    void onSetGlobalSettings(QString context, QJsonObject settings);
    void onSendToPropertyInspector(QString context, QString message, QString action);
    void onSendToPlugin(QString context, QString message, QString action, QJsonObject payload);
    void onSwitchToProfile(QString context, QString action, QString device, QString profile);
    void onSwitchFolderProfile(QString context, QString action, QString device,
                               QJsonObject settings);
    void onSwitchFromFolderProfile(QString context, QString action, QString device);
    void onTouchbarFolderProfile(QString context, QString action, QString device,
                                 QJsonArray actions);
    void onTouchbarFromFolderProfile(QString context, QString action, QString device);
    void onTouchbarEnterGatheringEvent(QString context, QString action, QString device);
    void onSendToDevice(QString context, QString action, QJsonObject payload);
    void onSetRGB(QString context, QString action, QJsonObject payload);
    void onShowAcTop(QString context, QString image);
    void onExitAcTop(QString context);
    void onSetBackGround(QString device, QString image, bool clearIcon);
    void onStopBackGround(QString device, bool clearIcon, bool needActivatedInteractiveBackground);
    void onWebSendToDevice(QString context, QString action, QJsonObject payload);
    void onRegisterWebRequiredCommand(QString cmd);
    QList<QByteArray> getWebCommand();

    // ==== Device memory, lamps, network test devices (_memory.cpp, _lamps.cpp) ===============
public:
    QPointer<KXDevice> onLampDeviceConnected(int vendorId, int productId,
                                             const QString &serialNumber);
    bool onLampDeviceDisconnected(int vendorId, int productId, const QString &serialNumber);
    void onTcpClientConnected(QTcpSocket *tmpTcpClient, QString vid, QString pid,
                              QString deviceId);
    void onTcpClientDisconnected(QTcpSocket *tmpTcpClient);

public slots:
    void sendSettingsToDevice();
    void handleTcpClientKeyEvents(QTcpSocket *tmpTcpClient, int actionLocation, int keyEvent);
    void handleTcpClientDialEvents(QTcpSocket *tmpTcpClient, int actionLocation,
                                   KXActionCanvasWidget::KnobActionType type, bool pressed = false);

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
    void adjustAudioPlayVolume(KXActionCanvasLabel *actionCanvasLabel, QString actionID,
                               double volume);
    void stopAudioPlay(QString actionID = QString());

private slots:
    void updateSomeActionStatus(KXActionCanvasLabel *actionCanvasLabel);
};

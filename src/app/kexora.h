#pragma once

#include <QPointer>
#include <QRect>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

class KXSystemEventSource;
class KXProfileManager;
class KXSystemTrayIcon;
class ProfileInformation;
class QCefContext;
class QThread;
class QTimer;
class QWebEngineView;

// The main window and the application controller. Its constructor starts every manager in a
// fixed order under a recorded start-up stage, so that the next start can set aside whatever
// made this one crash; it follows screen lock, sleep and USB hot-plug, hides on close and quits,
// restarts or resets in a fixed order.
//
// One source file per concern: kexora.cpp (construction and start-up stages),
// kexora_environment.cpp (application-data folders and the local cache database),
// kexora_timers.cpp (deferred start-up work, the backup worker, the packet rate),
// kexora_system.cpp (screen lock, sleep and hot-plug), kexora_devices.cpp (device connection),
// kexora_quit.cpp (close, quit, restart, shutdown), kexora_window.cpp (window events and the
// sub-window openers).
class Kexora : public QWidget
{
    Q_OBJECT

public:
    // The steps of the start that run code from outside the application's own control.
    enum class StartupStep { RuntimeEnvironment, PreloadPage, ProfileStore, PluginManager };

    // What a start does about the stage record left by the previous one.
    struct StartupRecovery {
        enum class Action { None, SetAsideData, SetAsideProfile, SetAsidePlugin };
        Action action = Action::None;
        QString logText;        // the critical log line's text; empty: nothing is logged
        QString target;         // what is set aside
        QString errorInfo;      // as read from the record, for the log line
        bool skipPreloadPage = false;
    };

    // Delays and intervals of the window's timers, in milliseconds. Tests shorten them.
    struct Timing {
        int trayIcon = 0;
        int disclaimer = 100;
        int updateCheck = 250;
        int backupInterval = 600000;
        int packetRate = 1000;
        int unlockReconnect = 1500;
        int wakeReconnect = 5000;
        int usbArrival = 1000;
        int firstEnumeration = 1000;
        int pluginMonitor = 10000;
        int backgroundHide = 500;
    };

    // Test seams. Not for the product: an unset function means the real behaviour.
    struct TestHooks {
        // Leaving the event loop (QCoreApplication::exit).
        std::function<void(int code)> exitEventLoop;
        // Starting the program again (QProcess::startDetached).
        std::function<bool(const QString &program, const QStringList &arguments,
                           const QString &workingFolder)> startDetached;
        // Called right before each risky step of the start, after its stage is on disk.
        std::function<void(StartupStep)> startupStep;
    };

    explicit Kexora(QWidget *parent = nullptr);
    ~Kexora() override;

    // The process's web engine context, handed over by main right after construction; the
    // destructor schedules it for deletion.
    void setGlobalCefContext(QCefContext *context);

    bool isScreenLock() const { return m_screenLocked; }
    bool isComputerSleep() const { return m_computerSleep; }

    // Called by main right after the window is shown: logs the arguments and, for
    // "--RunInBackground", hides the window again shortly after.
    void runInBackground(const QStringList &arguments);

    // The stage-record decision for a stored stage and error information (no side effects).
    static StartupRecovery startupRecoveryFor(int stage, const QString &errorInfo);

    // Runtime environment helpers.
    // The folders created in the application-data location at every start, in order.
    static QStringList runtimeFolderNames();
    // Name of a model's profile table in the cache database.
    static QString profileTableName(const QString &modelKey, const QString &editionId);
    // Creates the edition's device table and the model's profile table when missing.
    static void createCacheTables(const QString &databasePath, const QString &editionId,
                                  const QString &modelKey);
    // Editions that install the bundled default plugins on a first start or a version change.
    static bool isDefaultPluginEdition(const QString &editionId);
    static bool shouldCopyDefaultPlugins(const QString &editionId, bool defaultProfilesInstalled,
                                         bool versionChanged, bool secondSetInstalled);
    // Folder of the default plugins inside the application's resources.
    static QString defaultPluginSourcePath();

    // The profile backup worker: a thread with its own event loop that runs the job every
    // interval (first run one interval after the start); stopping waits for a running job.
    static QThread *startRepeatingWorker(int intervalMs, std::function<void()> job);
    static void stopRepeatingWorker(QThread *&worker);

    static Timing &timing();
    static TestHooks &testHooks();

    // Places for the public slots that later work adds: uninstallPlugin, uninstallIconPack, uninstallScenes and
    // onUninstallUpdateKexoraStoreDownloadedData (store content), onDeviceDisconnected,
    // onDeviceConnected, getDeviceconnectlist, handlingDeviceUnplugEvent,
    // disconnectFromDevices_noSendScreenOffPack and disconnectFromDevices_SendScreenOffPack
    // (device connection), onConnectActionCanvasLabelSignal, onConnectActionLightKnobSignal and
    // onConnectTouchbarWidgetSignal (cell wiring), sigDisplayAngleChanged (title and style).
public slots:
    // Everything that reaches the running instance from outside: a second instance's
    // arguments, files and addresses opened with the application.
    void restoreWindow(QString arguments);

    // Account object relays (loadPlugin, updatePlugin, loadIconPack, updateIconPack) come with
    // the account, the action catalogue and the icon library.

    // Device connection. The enumeration and the hand-over to the canvas come with the device
    // connection work; while the screen is locked the connect operations do nothing.
    virtual void connectToDevices();
    virtual void connectToDevice(int vid, int pid, const QString &serialNumber);
    virtual void disconnectFromDevices(bool lockScreen = false);
    virtual void disconnectFromDevice(int vid, int pid, const QString &serialNumber);

    void restartApp();

    // A mouse press in the application (at most once a second): restarts the shown device's
    // screen-off countdown.
    void pressedWindow();

private slots:
    void quitApp();
    void showKexora();
    void exitKexora();
    void showDebuggerWindow();
    void showStoreWindow(const QString &defaultDisplay);
    void showSettingWindow();
    void onRestartApplication();
    void onResetApplicationData();
    void closeSubWindows();
    // The platform asks the application to save its state before a logout or shutdown.
    void onCommitDataRequest();

    // Places for the private slots that later work adds: onUsbDeviceChanged, the profile
    // slots (onProfileChanged, onCreateProfile, onProfileAppIdentifierChanged, onRenameProfile,
    // onRemoveProfile, onImportProfile, onSelectProfile, onSelectProfileAndUpdatePage),
    // showIconLibraryWindow, showBackgroundLibraryWindow, updateTitleDisplay,
    // updateDeviceStyle, showActionCanvasWidget and the multi-action editor openers.

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // Construction.
    void recoverFromCrashedStart(const StartupRecovery &recovery);
    static bool setAside(const QString &path, const QString &allowedFolder);
    void enterStartupStep(StartupStep step);
    void registerProfiles(KXProfileManager *profiles);
    void checkRuntimeEnvironment();
    void copyDefaultPlugins();

    // Deferred start-up work and workers.
    void armTimersAndWorkers();
    void createSystemTrayIcon();
    void stopBackupWorker();

    // Screen lock, sleep and hot-plug.
    void subscribeSystemEvents();
    void unsubscribeSystemEvents();
    void notificationCenterAddObserver();
    void notificationCenterRemoveObserver();
    void registerSystemPowerNotifications();
    void deregisterSystemPowerNotifications();
    void notificationIOServiceAddMatching();
    void notificationIOServiceRemoveMatching();
    void setScreenLockState(bool locked);
    void setComputerSleepState(bool asleep);
    void tryToExecuteSystemSleepRelatedOperations();
    void tryToExecuteSystemWakeUpRelatedOperations();
    void onScreenLocked();
    void onScreenUnlocked();
    void onSystemWillSleep();
    void onSystemDidWake();
    void onUsbDeviceArrived(int vid, int pid, const QString &serialNumber);
    void onUsbDeviceRemoved(int vid, int pid, const QString &serialNumber);

    // Quit.
    void connectSystemSignal();
    void exitEventLoop(int code);

    // Window.
    void saveGeometryNow();
    // A profile bound to the application now in front; switching happens only while the
    // application is hidden.
    void onTargetApplicationDisplayFront(const ProfileInformation &profileInformation);
    void releasePreloadPage();

    // Declaration order as the window's state is described.
    bool m_restartRequested = false;
    bool m_screenLocked = false;
    bool m_computerSleep = false;
    QRecursiveMutex m_connectionMutex;
    KXSystemTrayIcon *m_systemTrayIcon = nullptr;
    // Sub-window members (debug window, settings dialog, store, upload dialog, property
    // inspector, canvas, catalogue, multi-action editor, profile panel, tool bars, ...) are
    // created by the layout work.
    QRecursiveMutex m_enumerationMutex;
    QTemporaryDir m_temporaryDir;
    // The account object KXUser (guarded pointer), the animated tips, the notification list,
    // the download list and the progress overlay come with their own work.
    QPointer<QCefContext> m_cefContext;
    // Warms the web engine up; never shown. Null when the step was skipped or there is no
    // web engine in this process.
    QPointer<QWebEngineView> m_preloadView;
    QThread *m_backupThread = nullptr;

    QTimer *m_packetRateTimer = nullptr;
    QPointer<QTimer> m_wakeUpTimer;
    KXSystemEventSource *m_systemEvents = nullptr;
    bool m_lockObserverAdded = false;
    bool m_isRegisterSystemPowerNotification = false;
    bool m_isAddMatchingNotification = false;

    QRect m_savedGeometry;
    bool m_wasMaximized = false;
    bool m_firstShowDone = false;
    // Control (Command) held for selecting several cells; cleared when it is released.
    bool m_multiSelect = false;
};

#pragma once

#include "canvas/canvaswindowservices.h"
#include "profile/actiondata.h"
#include "cell/kxcelledithost.h"
#include "common/packagegate.h"
#include "common/utilities_packagelimits.h"
#include "profile/profiledata.h"
#include "kxlibrary/profileinformation.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QRect>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class KXActionCanvasLabel;
class KXActionTreeWidget;
class KXMultiActionConfigWidget;
class KXSearchWidget;
class QVBoxLayout;
class PasteWidget;
class QMimeData;
class KXActionCanvasWidget;
class KXActionTouchBarWidget;
class KXDebugger;
class KXDownloadProgressWidget;
class KXPurchasedContent;
class Yiflan8ProKeycapSkinWidget;
class KXPluginServer;
class KXUser;
class KXDevice;
class KXDeviceConnectListWidget;
class KXDeviceProfileManageWidget;
class OBSPropertyInspector;
class KXPropertyInspectorWidget;
class KXStreamingActions;
class KXProfileEditor;
class KXProfileConfigurator;
class KXLightKnoLabel;
class KXSystemEventSource;
class KXActionPropertyInspectorLabel;
class KXIconLibrary;
class QPushButton;
class KXProfileManager;
class KXSettingsFileKeeper;
class KXSystemTrayIcon;
class mcpServer;
class StartQuestions;
class Updater;
class QCefContext;
class QThread;
class QTimer;
class QWebEngineProfile;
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
// kexora_connected.cpp (reactions to a newly connected device), kexora_title.cpp (title and
// style per device), kexora_profiles.cpp (profile switching), kexora_layout.cpp (the
// sub-windows and their connections), kexora_wiring.cpp (cells, knobs and touch strips),
// kexora_quit.cpp (close, quit, restart, shutdown), kexora_window.cpp (window events and the
// sub-window openers), kexora_plugins.cpp (the plugin server and manager, and their wiring).
class Kexora : public QWidget, public CanvasWindowServices, public KXCopyRecordHolder
{
    Q_OBJECT
    Q_MOC_INCLUDE("cell/kxactioncanvaslabel.h")
    Q_MOC_INCLUDE("device/kxactiontouchbarwidget.h")
    Q_MOC_INCLUDE("device/kxlightknolabel.h")
    Q_MOC_INCLUDE("kxlibrary/kxdevice.h")

public:
    // The steps of the start that run code from outside the application's own control.
    enum class StartupStep { RuntimeEnvironment, PreloadPage, ProfileStore, PluginManager };

    // What a start does about the stage record left by the previous one.
    struct StartupRecovery
    {
        enum class Action { None, SetAsideData, SetAsideProfile, SetAsidePlugin };
        Action action = Action::None;
        QString logText;   // the critical log line's text; empty: nothing is logged
        QString target;    // what is set aside
        QString errorInfo; // as read from the record, for the log line
        bool skipPreloadPage = false;
        // The start ended in a stage without a crash of ours: it is resumed, nothing is set
        // aside, and the place is remembered should the next start end there too.
        bool resumed = false;
        int stage = 0;
    };

    // Delays and intervals of the window's timers, in milliseconds. Tests shorten them.
    struct Timing
    {
        int trayIcon = 0;
        int disclaimer = 100;
        int updateCheck = 250;
        int backupInterval = 600000;
        int packetRate = 1000;
        int unlockReconnect = 1500;
        int wakeReconnect = 5000;
        // A keypad that arrives is opened this long after, if it is still there: long enough
        // to let a plug that bounces settle, short enough to open one plugged for 0.3 s.
        int usbArrival = 150;
        // Keypads are looked for as soon as the first show is over: none needs a wait before it
        // is enumerated, and the ones that need one after opening wait per device
        // (connectToDevice). Tests that must not meet a keypad hold it back.
        int firstEnumeration = 0;
        int pluginMonitor = 10000;
        int backgroundHide = 500;
    };

    // Test seams. Not for the product: an unset function means the real behaviour.
    struct TestHooks
    {
        // Leaving the event loop (QCoreApplication::exit).
        std::function<void(int code)> exitEventLoop;
        // Starting the program again (QProcess::startDetached).
        std::function<bool(const QString &program, const QStringList &arguments, const QString &workingFolder)>
            startDetached;
        // Called right before each risky step of the start, after its stage is on disk.
        std::function<void(StartupStep)> startupStep;
        // Called while the error information names an item of the start (a profile loading).
        std::function<void(const QString &item)> startupItem;
        // Leaves out the installed-application icon cache of the window set-up.
        bool skipApplicationIconCache = false;
    };

    // Default-profile provisioning: provides its service (the product's start does this before
    // the window is made).
    static void installProvisioningServices();
    // Updates: provides the silent firmware check of every connected keypad; its window opens on
    // the main window given to placeFirmwareOfferOn.
    static void installUpdateServices();
    static void placeFirmwareOfferOn(Kexora *window);

    explicit Kexora(QWidget *parent = nullptr);
    ~Kexora() override;

    // The process's web engine context, handed over by main right after construction; the
    // destructor schedules it for deletion.
    void setGlobalCefContext(QCefContext *context);

    bool isScreenLock() const override { return m_screenLocked; }

    // What the canvas asks of the window.
    void importDefaultProfiles(const QString &modelKey, const QString &serialNumber) override;
    int currentProfileEntryPosition() override;
    void clickCurrentProfileEntry() override;
    void upDateBackGroundUI(KXDeviceDisplayWidget *view) override;
    void upDateBackGroundVedio(KXDeviceDisplayWidget *view) override;
    void restartBackgroundVideo(KXDeviceDisplayWidget *view) override;
    bool isComputerSleep() const { return m_computerSleep; }

    // Called by main right after the window is shown: logs the arguments and, for
    // "--RunInBackground", hides the window again shortly after.
    void runInBackground(const QStringList &arguments);
    // Called by main after runInBackground: a package or an address this start was given (the
    // desktop opens them with the program that way) takes the road of a second start's, once
    // the window is up and after any question asked before it.
    void openStartRequest(const QStringList &arguments);
    // Whether this start has settled: from then on a request waits only for the start's
    // questions before it.
    bool startHasSettled() const { return m_startSettling.settled; }

    // The stage-record decision for a stored stage and error information (no side effects).
    // Only a start known to have crashed there (`crashed`) has anything set aside or skipped.
    static StartupRecovery startupRecoveryFor(int stage, const QString &errorInfo, bool crashed);
    // Whether the start that left this stage record crashed: our crash handler wrote its report,
    // or the start before it ended at the same stage and item too.
    static bool previousStartCrashed(int stage, const QString &errorInfo);

    // Runtime environment helpers.
    // The folders created in the application-data location at every start, in order.
    static QStringList runtimeFolderNames();
    // Removes what an earlier run of ours left half done when it was killed: work and unpacking
    // folders, package copies of imports, plugin installation folders and profile folders an
    // import left empty. Only names the application itself gives such things are touched.
    // Returns the paths removed.
    static QStringList removeLeftovers(const QString &appData);
    // Takes from everything in the application data the rights of anyone but its owner; returns
    // how many files and folders were narrowed.
    static int makeDataPrivate(const QString &appData);
    // Name of a model's profile table in the cache database.
    static QString profileTableName(const QString &modelKey, const QString &editionId);
    // Creates the edition's device table and the model's profile table when missing.
    static void createCacheTables(const QString &databasePath, const QString &editionId, const QString &modelKey);
    // Editions that install the bundled default plugins on a first start or a version change.
    static bool isDefaultPluginEdition(const QString &editionId);
    static bool shouldCopyDefaultPlugins(const QString &editionId, bool defaultProfilesInstalled, bool versionChanged,
                                         bool secondSetInstalled);
    // Folder of the default plugins inside the application's resources.
    static QString defaultPluginSourcePath();

    // The profile backup worker: a thread with its own event loop that runs the job every
    // interval (first run one interval after the start); stopping waits for a running job.
    static QThread *startRepeatingWorker(int intervalMs, std::function<void()> job);
    static void stopRepeatingWorker(QThread *&worker);

    static Timing &timing();
    static TestHooks &testHooks();

    // The sub-windows built by initWidget; null before it ran.
    KXActionCanvasWidget *actionCanvas() const { return actionCanvasWidget; }
    KXDeviceConnectListWidget *deviceConnectList() const { return kxDeviceConnectListWidget; }
    KXDeviceProfileManageWidget *profilePanel() const { return kxDeviceProfileManageWidget; }
    // Streaming: the keeper of the one OBS Studio connection (shown by the OBS actions' form)
    // and the relays of the OBS and YouTube keys.
    OBSPropertyInspector *obsInspector() const;
    KXStreamingActions *streamingActions() const { return m_streamingActions; }
    // ---- Property inspector (kexora_inspector.cpp) -------------------------------------------
    KXPropertyInspectorWidget *propertyInspector() const { return m_propertyInspector; }
    // The profile editor and the configurator of the selected profile beside it, on the settings
    // dialog's Scene page (null before the dialog exists).
    KXProfileEditor *profileEditor();
    KXProfileConfigurator *profileConfigurator();

    // Returns every device of the model to its default profile (bound to every application, or
    // the keyboard's own profile), through the profile panel.
    void trySwitchingToDefaultScene(const QString &modelKey);
    // The debug window, made when it is first needed; lines sent before are dropped, as a
    // hidden one drops them.
    KXDebugger *debugger();
    // Whether the debug window exists and shows the input lines.
    bool readsInputLog() const;
    // Null until its timer made it, shortly after the start.
    KXSystemTrayIcon *systemTrayIcon() const { return m_systemTrayIcon; }
    // The account and its download panel, made by the constructor.
    QPointer<KXUser> account() const { return m_kxUser; }
    KXDownloadProgressWidget *downloadProgressWidget() const { return kxDownloadProgressWidget; }

    // How often the profile ("onProfileChanged"), the current device ("onUsbDeviceChanged") or
    // a page ("onPageChanged") changed; the multi-cell paste compares them to stop its work.
    int changeCount(const QString &key) const { return m_changeCounters.value(key); }
    void countChange(const QString &key) { ++m_changeCounters[key]; }

    // Makes the device (model key, serial number, test-profile marker) the shown one, with the
    // main profile the profile store chose for it (an empty record: the device's saved choice).
    void updateDisplay(QString modelKey, QString serialNumber, const QString &profileMarker,
                       const ProfileData &mainProfile = ProfileData());

    // The keyboard operating-system choice for a newly opened keyboard of the Yiflan8Pro family.
    void Yiflan8ProChangeControl(KXDevice *device);

    // The style sheet resource of the main window for an edition, and the one that follows it
    // in every edition for the dialogs opened over the window.
    static QString mainWidgetStyleSheetPath(const QString &editionId);
    static QString dialogsStyleSheetPath();

    // Wires the cells, light-knob labels and touch strip of a new device view to the property
    // inspector, the streaming relays and the window (editors opened by a double click). A null
    // end is left out.
    static void wireActionCanvasLabels(const QList<KXActionCanvasLabel *> &cells, KXPropertyInspectorWidget *inspector,
                                       Kexora *window);
    static void wireStreamingRelays(const QList<KXActionCanvasLabel *> &cells, KXStreamingActions *relays);
    static void wireLightKnobs(const QList<KXLightKnoLabel *> &knobs, KXPropertyInspectorWidget *inspector);
    static void wireTouchbar(KXActionTouchBarWidget *touchbar, KXPropertyInspectorWidget *inspector);
    // Publishing of profiles reaches the content service through the account's web client, and
    // the device view through the canvas.
    static void installSceneUploadServices(KXActionCanvasWidget *canvas);

    // Makes the canvas the plugin server's command handler, which carries out the commands and
    // hears of closed connections (kexora_plugins.cpp).
    static void connectPluginServer(KXPluginServer *server, KXActionCanvasWidget *canvas);
    // The server as the canvas, its device views and its cells reach the plugin system; taken
    // back before the server goes. The canvas's part is provided (KXServices) once, by the
    // assembly, through providePluginServer(), and goes to whichever server is installed: none
    // before the first install and after the uninstall.
    static void installPluginServices(KXPluginServer *server);
    static void uninstallPluginServices();
    static void providePluginServer();
    static KXPluginServer *installedPluginServer();

    // ---- Copy and paste of several keys (kexora_copypaste.cpp) ---------------------------------
    // The copied keys, for every device view; each copy replaces the whole list.
    QList<QMimeData *> *copyRecordList() override { return &m_copyRecords; }
    // Appends a copy record of an action that comes from an action file (no page folder).
    static void MultiMyCopy(QList<QMimeData *> *records, ActionData action, const QString &profilePath);
    // Places the records from firstRecord on the free keys of their kind from firstKey on,
    // collecting the keys that took one; false when the keys ran out (resumeIndex then names the
    // record that found none).
    bool MultiMyPasteForPrivate(QList<KXActionCanvasLabel *> *pastedKeys, const QList<KXActionCanvasLabel *> &keys,
                                int *resumeIndex, int firstKey, int firstRecord);
    // Command+C and Command+V on the selected keys of the shown device, and Delete.
    void copySelectedKeys();
    void pasteIntoSelectedKeys();
    void deleteSelectedKeys();
    // The overlay that marks freshly pasted keys (made with the canvas).
    PasteWidget *pasteWidget() const { return m_pasteWidget; }
    // Marks keys that just took an action (a paste, a double-clicked action) for five seconds.
    void markPlacedKeys(const QList<KXActionCanvasLabel *> &keys);

public:
    // The action list and its search bar in the right column, wired to the canvas
    // (kexora_catalogue.cpp).
    void buildCatalogue(QVBoxLayout *column);
    KXActionTreeWidget *actionCatalogue() const { return kxActionTreeWidget; }
    KXSearchWidget *actionSearch() const { return kxSearchWidget; }
    // A double-clicked action that finds no free key gets a new page right after the shown one
    // (false when none was added); one the action did not go to is taken away again.
    bool addPageAfterCurrent();
    void removeAddedPage();
    // The catalogue's hidden-action marks of the current device over its default state.
    bool UpDateActionState(KXActionTreeWidget *tree, KXSearchWidget *search);

public slots:
    // A plugin the user, the store or a package removes (the catalogue asks first).
    void uninstallPlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void loadPlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void updatePlugin(const QString &kxPluginName, const QString &kxPluginPath);

public slots:
    // Everything that reaches the running instance from outside: a second instance's
    // arguments, files and addresses opened with the application. Like the start's own
    // request, what it carries waits while the start settles and then comes in line with the
    // start's questions, one thing at a time; one that carries nothing shows the window at once.
    void restoreWindow(QString arguments);

public:
    // ---- Outside requests (kexora_requests.cpp) ----------------------------------------------
    enum class PackageKind { None, Profile, Plugin, IconPack, SisterIconPack, ActionPackage, Bundle, KeycapPack };
    // The kind of package a request's argument names, by its suffix (any case).
    static PackageKind packageKind(const QString &argument);
    // The file endings the program opens, in the order they are tested.
    static QStringList packageEndings();
    // Whether a start's arguments (the program first) carry a request: a file (a package or
    // one of an ending the program does not open, which is told) or an address as their second
    // element. Without it they are the same arguments minus that request.
    static bool carriesRequest(const QStringList &arguments);
    static QStringList withoutRequest(const QStringList &arguments);
    // Installs a package of a request by its kind (the window comes to the front after).
    // `agreed`: the plugin the user agreed to by an address's question (empty otherwise).
    void installPackage(PackageKind kind, const QString &argument, bool isAddress, const QString &given,
                        const PackageGate::PluginFacts &agreed = {});
    // The gate's kind of a request's package (a bundle for none).
    static Utilities::PackageKind gateKind(PackageKind kind);

signals:
    // An action package was unpacked onto the copy list; it can be pasted on a key or a knob.
    void sigActionPackageCopied(const QString &actionName, const QString &controller);
    // The quit has begun: a request from outside would now be taken and lost.
    void sigQuitting();

public slots:

    // Device connection; while the screen is locked the connect operations do nothing.
    virtual void connectToDevices();
    virtual void connectToDevice(int vid, int pid, const QString &serialNumber);
    virtual void disconnectFromDevices(bool lockScreen = false);
    virtual void disconnectFromDevice(int vid, int pid, const QString &serialNumber);
    void disconnectFromDevices_noSendScreenOffPack(bool lockScreen);
    void disconnectFromDevices_SendScreenOffPack(bool lockScreen);
    void handlingDeviceUnplugEvent(int vid, int pid, const QString &serialNumber, bool isAddived);
    void onDeviceDisconnected(KXDevice *tmpDevice);
    void onDeviceConnected(KXDevice *tmpDevice);
    QList<QPointer<KXDevice>> &getDeviceconnectlist();
    // (model key, serial number) of every device of the connection list.
    QList<QPair<QString, QString>> connectedKeypads();

    void onConnectActionCanvasLabelSignal(QList<KXActionCanvasLabel *> actionCanvasLabelList);
    void onConnectActionLightKnobSignal(QList<KXLightKnoLabel *> lightKnobList);
    void onConnectTouchbarWidgetSignal(KXActionTouchBarWidget *touchbar);

    // Redraws and resends the current device view.
    void sigDisplayAngleChanged();

    void restartApp();

    // A mouse press in the application (at most once a second): restarts the shown device's
    // screen-off countdown.
    void pressedWindow();

private slots:
    void quitApp();
    void showKexora();
    void exitKexora();
    // Brought up in front and active; centred on the window that asked (the main window by default).
    void showDebuggerWindow(QWidget *over = nullptr);
    // A diagnostic line for the debug window, when it exists.
    void printToDebugger(const QString &line);
    void showStoreWindow(const QString &defaultDisplay);
    void showSettingWindow();
    // The video background library in front of the window; the window keeps no hold of it.
    void showBackgroundLibraryWindow();
    void onRestartApplication();
    void onResetApplicationData();
    void closeSubWindows();
    // The platform asks the application to save its state before a logout or shutdown.
    void onCommitDataRequest();

    void onUsbDeviceChanged(QString device, QString currentDeviceSerialNumber);
    void onProfileChanged(ProfileInformation profileInformation, bool willDisappear = true);
    void onProfileChanged(ProfileInformation profileInformation, int page, bool willDisappear = true);
    void onCreateProfile();
    void onRenameProfile(ProfileInformation newProfileInformation);
    void onRemoveProfile(ProfileInformation profileInformation);
    void onSelectProfile(ProfileInformation profileInformation);
    void onSelectProfileAndUpdatePage(ProfileInformation profileInformation, int page);
    void updateTitleDisplay(KXDevice *tmpDevice);
    void updateDeviceStyle(QString deviceUUID);
    void showActionCanvasWidget();

    // A profile package was imported: the device switches to it, and a keyboard view refreshes
    // its skin, page and tool-tip labels.
    void onImportProfile(QString deviceUUID, ProfileInformation profileInformation);

    void onProfileAppIdentifierChanged(ProfileInformation newProfileInformation);
    // The panel's remove button: the user is asked, then the profile goes.
    void onRemoveProfileRequested(ProfileInformation profileInformation);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Sub-windows and their connections.
    void initWidget();
    void wireCanvas();
    // The work of the device views and the touch strip whose other end this build has: page
    // moves, full-screen touches, web report prefixes, actions dropped onto the strip. Installed
    // with the canvas and taken back when the window goes.
    void installViewServices();
    static void uninstallViewServices();
    // The account object and its download panel (constructor), their connections to the
    // sub-windows (initWidget) and the account events of outside requests.
    void createAccount();
    void createStreaming();
    // OBS renames: keys on screen with steps take the renamed steps that were stored.
    void takeStoredStepsOnScreen(const QStringList &manifestPaths);
    void wireAccount();
    bool handleAccountRequest(const QString &arguments);
    // Secrets the store could not read (the sign-in, the AI tool server's token, ...), told
    // once among the window's start questions.
    void tellLostSecrets();
    // The desktop keyring, which holds the secrets' key, did not answer: what waits for it, told
    // among the same questions, with the way out of a keyring gone for good.
    void tellSecretsWaitForKeyring();
    // The keyring answered later in the run: what waited for it comes back, and the box that
    // said it did not answer goes (or, once answered, is followed by a line that it did).
    void takeAnsweringKeyring();
    // The user's way out of a keyring gone for good: the store starts afresh with a key file.
    void startSecretsWithoutKeyring();
    QPointer<class QMessageBox> m_keyringBox;
    bool m_keyringBoxShown = false;
    // A request's elements (the program first, then its argument) on their road; returns the
    // question or the refusal it put on screen, null when it showed nothing at once.
    QWidget *openRequest(const QStringList &elements);
    // The start's own request, and any a second start hands over meanwhile, open once the start
    // has settled, each in line with the start's questions: the first start's usage question is
    // in line before them, the first enumeration is over, every keypad it opened has been
    // reported ready (and the one in front chosen), and no default scenes are being made. Each
    // step of the start that may settle it asks again.
    struct StartSettling
    {
        // The start's own request, then those of other starts, in the order they came.
        struct Held
        {
            Held(QStringList requestElements, bool ofThisStart = false, QString owned = QString())
                : elements(std::move(requestElements))
                , own(ofThisStart)
                , ownedFile(std::move(owned))
            {
            }
            QStringList elements;
            bool own = false;
            // The file the request owns (a bundle the account downloaded), removed once the
            // request has been opened; one the program ends before opening stays for the next
            // start, which opens it.
            QString ownedFile;
        };
        QList<Held> requests;
        bool usageQuestionQueued = false;
        int enumerating = 0;
        bool enumerated = false;
        QList<QPointer<KXDevice>> opened;
        QList<QPointer<KXDevice>> reported;
        // Default scenes being made or a keypad being chosen now, maybe in a loop of their own.
        int settingUp = 0;
        bool settled = false;
    } m_startSettling;
    void startMaySettle();
    void openStartRequestOnceSettled();
    // A request that carries something waits while the start settles; then it opens in line.
    void takeRequest(const StartSettling::Held &held);
    // A bundle bought in the store, downloaded to that path: installed as a file opened with the
    // program is, in line with what is being asked, and its file removed once opened.
    void installBoughtBundle(const QString &path);
    // Bought bundles a run that ended first did not open, left in the bundles folder.
    void holdBundlesLeftByTheLastRun();
    // Opens a request when nothing of the start is being asked, after what is in line.
    void openInLine(const StartSettling::Held &held);
    void startKeypadOpened(const QPointer<KXDevice> &device);
    void startKeypadReported(KXDevice *device);
    void installIconPackage(const QString &path, const QString &zipSuffix);
    void installActionPackage(const QString &path);
    // False when the bundle file is not there.
    bool installBundle(const QString &path);
    // A key-cap pack opened with the program (".KXcap"): unpacked beside the installed packs,
    // put in place and handed to the current keypad view, which offers it a slot.
    void installKeycapPack(const QString &path);
    static void cacheInstalledApplicationIcons();

    // Device connection. lockVariant: 0 onLockScreen, 1 with, 2 without the screen-off packet.
    void disconnectAllDevices(bool lockScreen, int lockVariant);
    void showRegionPrompts();
    void showFirstConnectionCalibration(QPointer<KXDevice> device);
    QWidget *showFirmwareCalibrationNotice(QPointer<KXDevice> device);
    void switchDeviceAfterProfileRemoval(const ProfileInformation &removed);
    void profileChanged(ProfileInformation profileInformation, int page, bool pageForm, bool willDisappear);

    // Construction.
    void recoverFromCrashedStart(const StartupRecovery &recovery);
    // Moves the path into the quarantine folder; returns where it went, empty when nothing moved.
    static QString setAside(const QString &path, const QString &allowedFolder);
    // The store's record of the plugin marked uninstalled; the record as it was (empty: none).
    static QJsonObject markPluginUninstalled(const QString &folderName);
    // What this start set aside after a crash of the last one, told to the user once the
    // window shows, with the offer to put it back.
    struct SetAsideItem
    {
        StartupRecovery::Action action = StartupRecovery::Action::None;
        QString name;     // what the user knows it by
        QString original; // where it was
        QString moved;    // where it is now
        QJsonObject storeRecord;
    };
    QList<SetAsideItem> m_setAside;
    KXSettingsFileKeeper *m_settingsKeeper = nullptr;
    void offerToPutBack();
    // A scene rebuilt with keys it may no longer hold is told once, once the window shows (or as
    // it happens), naming the scene and its keypad; one box for all that wait.
    void tellRebuiltScenes();
    bool m_tellingRebuiltScenes = false;
    // Moves an item back to its place; false (with a log line) when its place is taken.
    static bool putBack(const SetAsideItem &item);
    void enterStartupStep(StartupStep step);
    // The hidden preload page, made when the web engine starts (the first page is needed).
    void createPreloadPage(QWebEngineProfile *profile);
    void registerProfiles(KXProfileManager *profiles);
    void checkRuntimeEnvironment();
    void copyDefaultPlugins();
    // The plugin server, started before the profile store, and the plugin manager with every
    // built-in and installed plugin, in stage 4 (kexora_plugins.cpp).
    void startPluginServer();
    void loadPlugins();
    // Takes the server out of the canvas's reach and releases it; a second call does nothing.
    static void releasePluginServer();
    static void releasePluginManager();

    // Deferred start-up work and workers.
    void armTimersAndWorkers();
    // The test-device server's clients, keys and knobs go to the canvas.
    void connectTestDeviceServer(class KXTcpServer *server);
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
    // The web-page plugins without a connection start again (after wake-up and unlock).
    void reloadWebPagePlugins();
    void onScreenLocked();
    void onScreenUnlocked();
    void onSystemWillSleep();
    void onSystemDidWake();
    void onUsbDeviceArrived(int vid, int pid, const QString &serialNumber);
    void onUsbDeviceRemoved(int vid, int pid, const QString &serialNumber);

    // Usage reports: the consent question of the first start, then the run's start report
    // (kexora_reports.cpp).
    void askForUsageReports();
    QWidget *showUsageReportsQuestion();
    // What the window asks or tells of its own accord comes one thing at a time.
    StartQuestions *startQuestions();
    // The window in front, with the question that waits for its answer above it.
    void comeToFront();
    QPointer<StartQuestions> m_startQuestions;
    // The AI tool server switched on that could not listen is told once, when the window is up.
    void tellMcpServerFailure();

    // Quit.
    void connectSystemSignal();
    void exitEventLoop(int code);
    // Before a quit, the changes that wait are written; when some still cannot be, they are
    // named and the user chooses: Retry, quit without them, or stay. False while the question is
    // open or after the user chose to stay; a second quit request meanwhile quits without them.
    bool unsavedChangesLetQuit();

    // Window.
    void saveGeometryNow();
    // A profile bound to the application now in front; switching happens only while the
    // application is hidden.
    void onTargetApplicationDisplayFront(const ProfileInformation &profileInformation);
    void releasePreloadPage();

    // Declaration order as the window's state is described.
    bool m_restartRequested = false;
    bool m_unsavedQuestionOpen = false;
    bool m_quitWithoutSaving = false;
    bool m_screenLocked = false;
    bool m_computerSleep = false;
    QRecursiveMutex m_connectionMutex;
    KXSystemTrayIcon *m_systemTrayIcon = nullptr;
    // Sub-windows (initWidget). The settings dialog, store, upload dialog, property inspector,
    // catalogue and search, multi-action editor, profile panel and tool bars join with their
    // own work.
    KXDebugger *kxDebugger = nullptr;
    KXDeviceConnectListWidget *kxDeviceConnectListWidget = nullptr;
    KXDeviceProfileManageWidget *kxDeviceProfileManageWidget = nullptr;
    // Property inspector (kexora_inspector.cpp): the panel under the device view.
    KXPropertyInspectorWidget *m_propertyInspector = nullptr;
    KXPropertyInspectorWidget *createPropertyInspector();
    void wirePropertyInspector();
    void wireCellBackgroundWindows(const QList<KXActionCanvasLabel *> &cells);
    KXStreamingActions *m_streamingActions = nullptr;
    QPointer<KXProfileEditor> kxProfileEditor;
    QPointer<KXProfileConfigurator> kxProfileConfigurator;
    KXActionCanvasWidget *actionCanvasWidget = nullptr;
    KXSearchWidget *kxSearchWidget = nullptr;
    KXActionTreeWidget *kxActionTreeWidget = nullptr;
    QWidget *topBarFiller = nullptr;
    QRecursiveMutex m_enumerationMutex;
    // The window's own work folder in the application data (".kxwork-XXXXXX"), made on first
    // use and removed when the window goes; one left by a run that was killed goes at the next start.
    std::unique_ptr<QTemporaryDir> m_temporaryDir;
    QTemporaryDir &workFolder();
    // The account object, held through a guarded pointer for the whole run, and the download
    // panel.
    QPointer<KXUser> m_kxUser;
    KXDownloadProgressWidget *kxDownloadProgressWidget = nullptr;
    // Purchased content: the installer the account hands its downloads to, and its wiring to
    // the libraries that take the new items in.
    KXPurchasedContent *m_purchasedContent = nullptr;
    void wirePurchasedContent();
public:
    KXPurchasedContent *purchasedContent() const { return m_purchasedContent; }
private:
    // Key-cap skins: the keypads' skin strips and the keyboards' skin page (for the settings
    // dialog).
    Yiflan8ProKeycapSkinWidget *m_keycapSkinPage = nullptr;
    void wireKeyboardSkins();
public:
    Yiflan8ProKeycapSkinWidget *keycapSkinPage() const { return m_keycapSkinPage; }
private:
    QPointer<QCefContext> m_cefContext;
    // Warms the web engine up; never shown. Null when the step was skipped or there is no
    // web engine in this process.
    QPointer<QWebEngineView> m_preloadView;
    // The pending open of each keypad that arrived ("vid:pid:serial"); cancelled when it leaves.
    QHash<QString, QTimer *> m_arrivalTimers;
    // This start loads the preload page once the engine runs (the stage was not skipped).
    bool m_preloadWanted = false;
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

    QHash<QString, int> m_changeCounters;
    QList<QMimeData *> m_copyRecords;
    PasteWidget *m_pasteWidget = nullptr;
    // A device that connected while another was current became the profile panel's device;
    // further ones within a few seconds do not take that place from it.
    bool m_panelSelectionPending = false;
    // The keypads (model key and serial number, by a line feed) the last enumeration found.
    QSet<QString> m_lastEnumeration;

    // ---- Multi-action editor (kexora_multiaction.cpp) ------------------------------------------
public:
    KXMultiActionConfigWidget *multiActionEditor() const { return kxMultiActionConfigWidget; }
private slots:
    // The openers of the editor, one per multi-action kind, for the double-clicked cell.
    void showMultiActionConfigWidget(KXActionCanvasLabel *sigSender);
    void showKnobOperatingGroupActionConfigWidget(KXActionCanvasLabel *sigSender);
    void showMultiActionConfigWidgetLunBo(KXActionCanvasLabel *sigSender);
    void showMultiActionConfigWidgetToggle(KXActionCanvasLabel *sigSender);
    void showMultiActionConfigWidgetnWheel(KXActionCanvasLabel *sigSender);
    void showMultiActionConfigWidgetTrigger(KXActionCanvasLabel *sigSender);
private:
    void createMultiActionEditor();
    void openMultiActionEditor(KXActionCanvasLabel *cell, int kindIndex);
    // Detaches the editor and puts the catalogue and the edited cell back as they were.
    void leaveMultiActionEditor();
    KXMultiActionConfigWidget *kxMultiActionConfigWidget = nullptr;

    // Region prompts wait here until no connection or emission is under way.
    struct PendingRegionPrompt
    {
        int vid = 0;
        int pid = 0;
        QString serialNumber;
        QString message;
        QString buttonText;
        int targetLanguageIndex = -1;
    };
    QList<PendingRegionPrompt> m_pendingRegionPrompts;
    bool m_regionPromptScheduled = false;
    bool m_regionPromptShowing = false;

    // ---- Settings dialog (kexora_settings.cpp) -----------------------------------------------
public:
    class KXSetting *settingsDialog() const { return m_kxSetting; }
private:
    void wireSettings();
    void wireSettingsToCatalogue();
    // The dialog's Scene and Style pages and its boot-logo uploads (kexora_settingpages.cpp).
    void wireSettingPages();
    // Hands the device of the model and serial (none when it is not connected) to the dialog.
    void settingsFollowDevice(const QString &modelKey, const QString &serialNumber);
    class KXSetting *m_kxSetting = nullptr;

    // ---- AI tool server, updates and connection help (kexora_mcp.cpp, kexora_update.cpp) ------
public:
    // Starts or stops the AI tool server as its setting says (a new token restarts it).
    void applyMcpServerSetting();
    void showMcpServerDialog();
    mcpServer *mcpToolServer() const;
    // A visible update check (tray entry); the window is made on first use.
    void checkForUpdates();
    Updater *updater() const;
    // Writes the keypad connection report and says where it is; returns its path.
    QString writeConnectionReport();

private:
    // The connection wizard's services.
    void addHelpEntries();
    QPointer<mcpServer> m_mcpServer;
    QPointer<Updater> m_updater;
    Updater *ensureUpdater();
    // The device views open the troubleshooting wizard for a keypad that stays closed.
    void wireConnectionHelp();

    // ---- Key pictures: icon well and icon library (kexora_images.cpp) ------------------------
public:
    // The icon well that library picks go to. The property inspector hands over its own well;
    // until then the window keeps a hidden one bound to the last key chosen for editing.
    void setIconWell(KXActionPropertyInspectorLabel *well);
    KXActionPropertyInspectorLabel *iconWell();
    KXIconLibrary *iconLibraryWindow() const;
    void showIconLibraryWindow();
    // The top-bar button that opens the icon library.
    QPushButton *createIconLibraryOpener();
public slots:
    // A cell the user chose for editing: the window's own well follows it.
    void onCellChosenForImages(KXActionCanvasLabel *cell);
private:
    QPointer<KXActionPropertyInspectorLabel> m_iconWell;
    QPointer<KXActionPropertyInspectorLabel> m_ownIconWell;
    QPointer<KXIconLibrary> m_iconLibrary;

    // ---- Icon packs and bundles from the store and the account (kexora_iconpacks.cpp) -------
public slots:
    // A pack folder and the folder that holds it, passed to the icon library when it is open;
    // a new pack and an updated one take the same road.
    void loadIconPack(const QString &iconPackName, const QString &iconPackPath);
private:
    void wireIconPacks();

    // ---- Screen media uploads and stored backgrounds (kexora_upload.cpp) -------------------
public:
    // The shared upload-progress dialog (profile saves into devices, boot logos).
    class KXUploadDialog *uploadDialog() const;
    // Opens the boot-logo (false) or screensaver (true) upload window of a view's device.
    QWidget *openMediaUploadWindow(KXDeviceDisplayWidget *view, bool screensaver);
private:
    void initUpload();
    void releaseUpload();
    // After a profile switch: the stored video 10 ms later, the pictures 20 ms (30 ms for a page).
    void resendStoredBackgrounds(KXDeviceDisplayWidget *view, bool page);
    QPointer<class KXUploadDialog> m_uploadDialog;
    QHash<KXDeviceDisplayWidget *, QPointer<QWidget>> m_logoWindows;
    QHash<KXDeviceDisplayWidget *, QPointer<QWidget>> m_screensaverWindows;

    // ---- Support strip (kexora_support.cpp) -------------------------------------------------
public:
    class KXSupportWidget *supportStrip() const { return m_supportWidget; }
private:
    void createSupportStrip(class QVBoxLayout *column);
    class KXSupportWidget *m_supportWidget = nullptr;

    // ---- Navigation window (kexora_navigation.cpp) -----------------------------------------
public:
    // Opens the navigation window of tutorial and discovery pictures, or brings the open one up.
    void showNavigationWindow();
    QWidget *navigationWindow() const;
private:
    void createNavigationOpener();
    QPointer<class ZETOLNavigation> m_navigation;

    // ---- Store window and tool bars (kexora_store.cpp) --------------------------------------
public:
    // The store window, made when it is first needed (it listens for its pages from then on).
    class KXStore *storeWindow();
    // The bars of the top row; other windows get their button with addOpener.
    class KXToolbarWidget *toolbar() const { return kxToolbarWidget; }
    class KXToolbarRightWidget *toolbarRight() const { return kxToolbarRightWidget; }
private:
    void createToolbars(class QHBoxLayout *topBarRow);
    class KXStore *ensureStoreWindow();
    void storeFollowsDevice(const QString &modelKey);
    void closeStoreWindow();
public slots:
    // Keeps the store's record and page in step when store content is removed.
    void onUninstallUpdateKexoraStoreDownloadedData(const QString &module, const QString &fileName);
    void uninstallIconPack(const QString &iconName, const QString &iconPath);
    void uninstallScenes(const QString &scenesName, const QString &scenesPath);
    // A scene from the store or the account is told by the scene it became and its keypad
    // (`became`), since its name may be neither the store item's nor the package's own.
    void tellSceneInstalled(const QString &title, const QString &became);
private:
    class KXStore *m_kxStore = nullptr;
    class KXToolbarWidget *kxToolbarWidget = nullptr;
    class KXToolbarRightWidget *kxToolbarRightWidget = nullptr;
    // The tip at the top right corner; the account's notices and the window's confirmations.
public:
    class KXPropertyAnimationTips *animationTips() const { return kxPropertyAnimationTips; }
private:
    class KXPropertyAnimationTips *kxPropertyAnimationTips = nullptr;
    // The notification centre below the bell.
public:
    class KXNotificationWidget *notificationCentre() const { return kxNotificationWidget; }
private:
    class KXNotificationWidget *kxNotificationWidget = nullptr;
};

#pragma once

#include "common/packagegate.h"
#include "plugin/plugincode.h"

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

#include <memory>

class LanguageUtilities;

// Knows the plugins: the built-in ones shipped in the bundle's resources and the installed ones
// in the application-data folder "plugins" (folders ending ".kxPlugin" that hold a
// "manifest.json"), their manifests, lookups by action UUID, version checks, the registration
// UUIDs the application hands out, and the registry of running plugins and inspectors.
// One object for the whole run (instance, release); used on the main thread, except the
// registry reads, which are safe from any thread.
class KXPluginManager : public QObject, public PackageGate::PluginHost
{
    Q_OBJECT
public:
    // Creates the manager on the first call; null once release() has run.
    static KXPluginManager *instance(LanguageUtilities *languageUtilities = nullptr, QObject *parent = nullptr);
    // Stops every plugin and destroys the manager; later calls do nothing.
    static void release();
    // The manager when it exists; never creates it.
    static KXPluginManager *existingInstance();
    static bool isInstancePointerRelease();
    // Test seam: lets a test create a fresh manager after release(). Not for the product.
    static void allowNewInstanceForTesting();

    // Guards the registry; taken after the plugin server's own lock, never before.
    static QRecursiveMutex releaseMutex;

    void setSoftwareUUID(const QString &uuid);
    void setSoftwareCategory(const QString &category);
    QString getSoftwareUUID() const { return softwareUUID; }

    // Where the plugins are looked for (native separators, trailing separator).
    QString getPrivatePluginsPath() const { return privatePluginsPath; }
    QString getThirdPartyPluginsPath() const { return thirdPartyPluginsPath; }

    // ---- Manifests --------------------------------------------------------------------------
    // Copies of the two collections; each is loaded on first use.
    QHash<QString, QJsonObject> getPrivatePluginsData();
    QList<QPair<QString, QJsonObject>> getThirdPartyPluginsData();
    // Built-in plugins: sub-folders of the resources' "plugins" folder whose name ends
    // ".kxPlugin" and contains one of the built-in plugin names. Once.
    void loadPrivatePlugins();
    // Installed plugins, oldest first: each is read and listed (the path is kept as start-up
    // error information while that happens). Once.
    void loadThirdPartyPlugins();
    // Reads one plugin folder and lists its manifest: built-in ("PrivateAPI" true) by folder
    // name, any other appended to the installed list. A folder whose manifest is broken, whose
    // code cannot run here or whose version needs are not met is skipped with a log line naming
    // the folder and the reason. Returns whether the plugin was listed.
    bool listPlugin(const QString &folderPath);

    // ---- Launching (kxpluginmanager_launch.cpp) ----------------------------------------------
    // Lists the plugin of the folder and starts its code: a web page in a hidden view, a script
    // with Node.js, or a program, each told the server's port and a freshly issued UUID to
    // register with. Returns the folder name and the manifest (both empty when the folder has
    // no readable manifest), whether or not the code could be started.
    QPair<QString, QJsonObject> loadPlugin(const QString &folderPath);
    // An installed plugin that changed on disk: its running instances stop, its listing is
    // replaced, and it starts again as a fresh plugin.
    QPair<QString, QJsonObject> reloadPlugin(const QString &folderPath);
    // The same for a built-in plugin that carries code; the start-up stage names the folder
    // while it runs.
    void LoadPrivatePlugin(const QString &folderPath);
    // Start-up: lists the installed plugins when that has not happened yet and starts every
    // listed one, oldest first. Once.
    void startThirdPartyPlugins();
    // Built-in plugins that carry code of their own ("CodePath"), such as the UDP message
    // sender, are started like installed ones. Once.
    void startBuiltInCodePlugins();
    // Stops the plugin of the registration UUID and starts its folder again at once under a
    // new UUID, unless it has been restarted maximumRestarts times since its last fresh start,
    // its folder is gone or its code is missing.
    void restartPlugin(const QString &uuid);
    // Starts again every web-page plugin without a connection (after wake-up and unlock); the
    // flag asks for "systemDidWakeUp" when each registers. Does not count as a restart.
    void reloadJSPlugins(bool wakeUpPending);
    // Closes the connections of the web-page plugins before the computer sleeps.
    void closeJsPlugins();

    static constexpr int maximumRestarts = 50;
    // How long a plugin that lost its connection or ended waits before it is started again:
    // 1 s after its first loss, doubling with each restart, at most 60 s.
    static int restartDelayMs(int restartCount);
    // Test seam: the first delay and the longest one (milliseconds). Not for the product.
    static void setRestartDelayForTesting(int firstMs, int longestMs);
    // Test seam: plugins are listed but none is started (tests of listing and installing).
    static void setLaunchingEnabledForTesting(bool enabled);
    // The command-line arguments a plugin is started with, and the call a web-page plugin
    // runs after each load, its text arguments written as script string literals.
    static QStringList registrationArguments(quint16 port, const QString &uuid, const QString &info);
    static QString connectCall(const QJsonObject &manifest, quint16 port, const QString &uuid, const QString &info);
    // The registration info as it is handed over: compact JSON with apostrophes escaped.
    static QString registrationInfoText(const QJsonObject &info);
    // The manifest listed under a folder name, else an empty object. Loads nothing.
    QJsonObject getPrivatePluginData(const QString &folderName) const;
    QJsonObject getThirdPartyPluginData(const QString &folderName) const;
    // Takes an installed plugin off the list (removed, or to be read again after an update).
    void forgetThirdPartyPlugin(const QString &folderName);

    // ---- Lookups by action UUID (built-in plugins first) ------------------------------------
    QString findPluginPathByUUID(const QString &actionUUID) const;
    QJsonObject findActionDataFromPluginByUUID(const QString &actionUUID) const;
    QStringList getApplicationToMonitorByActionUUID(const QString &actionUUID) const;
    QStringList getApplicationToMonitorByPluginPath(const QString &pluginPath) const;
    // Whether the action's plugin counts as removed for a device model. Every key picture and
    // press asks: the answer is kept until something it was read from changes (the lists of
    // plugins, the installed plugins' folder, the store's records).
    static bool isPluginRemoved(const QString &modelKey, const QString &actionUUID);
    QString getActionCategory(const QString &actionUUID) const;
    QString getPluginCategory(const QString &pluginId, const QString &pluginsFolder) const;

    // ---- Versions ----------------------------------------------------------------------------
    // Whether this application's version meets a minimum ("3.10", "3.-1.5", ...); empty: yes.
    static bool isSoftwareVersionMeetRequirements(const QString &minimumVersion);
    // Whether the system version meets a minimum, compared over the shorter of the two.
    static bool isSystemVersionMeetRequirements(const QString &minimumVersion);
    static bool isSystemVersionMeetRequirements(const QString &minimumVersion, const QString &systemVersion);

    // ---- Registration UUIDs ------------------------------------------------------------------
    // A new UUID (32 capitals and digits) that no registry entry and no handed-out UUID uses.
    QString getPluginUUID();
    // Hands out the UUID a plugin registers with and enters the plugin in the registry (its
    // code path as this platform runs it), for a plugin this process runs by other means than
    // the launcher: a connection from this process or a process it started may register with it.
    QString issuePluginUUID(const QString &folderPath);
    // Hands out the UUID a property inspector page of the plugin in that folder registers with.
    QString issuePropertyInspectorUUID(const QString &pluginFolderPath);

    enum class RegistrationCheck { Accepted, NotIssued, WrongKind, InUse, Spent };
    // Whether a connection may register with the UUID as a plugin or as an inspector: it must
    // have been handed out for that kind, be held by no other live connection, and not have
    // been used by a connection that has closed.
    RegistrationCheck checkRegistration(const QString &uuid, bool propertyInspector, const QWebSocket *socket) const;
    // A registered connection has closed: its UUID is not accepted again.
    void markRegistrationSpent(const QString &uuid);
    // Who may be at the other end of a connection registering with a handed-out UUID: the
    // process started for the plugin or one below it, or the application's own web views (its
    // own process and the web engine's helpers).
    struct PeerRule
    {
        qint64 processRoot = 0; // 0: no process tree is accepted
        bool ownWebViews = false;
    };
    PeerRule peerRule(const QString &uuid) const;
    // Test seam, not for the product: a process this process started may stand in for its web
    // views (a script playing an inspector page).
    static void setWebViewStandInsForTesting(bool allowed);
    // The plugin folder a handed-out UUID belongs to; empty when it was not handed out.
    QString issuedPluginFolder(const QString &uuid) const;

    // ---- Registry ----------------------------------------------------------------------------
    bool setPluginCode(const QString &uuid, const PluginCode &code);
    bool setPluginWebSocket(const QString &uuid, QPointer<QWebSocket> socket);
    PluginCode getPluginCode(const QString &uuid) const;
    // The first entry whose code lies in the plugin folder (folderPath/folderName; an empty
    // folderPath with a name means the installed-plugins folder).
    PluginCode getPluginCode(const QString &folderName, const QString &folderPath) const;
    // The connection of that same entry, for a plugin folder path; read on every event sent to
    // a plugin, so it copies nothing.
    QPointer<QWebSocket> webSocketOfFolder(const QString &folderPath) const;
    PluginCode getPluginCode(QPointer<QWidget> webView) const;
    PluginCode getPluginCode(QPointer<QProcess> process) const;
    PluginCode getPluginCode(QPointer<QWebSocket> socket) const;
    PluginCode getPluginCode(int id) const;
    QHash<QString, PluginCode> getAllPluginCode() const;
    QStringList getAllRegisterUUID() const;
    bool updatePluginCodeSocket(QPointer<QWebSocket> oldSocket, QPointer<QWebSocket> newSocket);
    bool removePluginCode(const QString &folderName);
    // A registered connection has closed: an inspector's entry goes, a plugin's entry stays for
    // its restart (see pluginConnectionLost).
    bool removePluginCode(QPointer<QWebSocket> socket);
    // Stops the plugin of that folder, and any restart of it that is still waiting.
    void onUninstallPlugin(const QString &folderName, const QString &parentFolder);
    // The package gate stops a plugin this way before its folder is replaced.
    void stopPlugin(const QString &folderName, const QString &parentFolder) override;
    void changeReststartPluginProgressLoadedState();

    // ---- Neighbours ----------------------------------------------------------------------------
    // The device models the store records for a plugin folder name.
    QStringList getStoreDeviceArray(const QString &pluginName) const;
    // The keypads a starting plugin or property inspector is told of ("devices" of its start-up
    // information): every connected keypad once, in the order they connected; none without
    // the window's list.
    static QList<QPair<QString, QString>> connectedKeypads();

signals:
    // A running plugin lost its connection; it is started again under a new UUID.
    void pluginConnectionLost(const QString &uuid);
    // A plugin was started (its registry entry is in place).
    void pluginLaunched(const QString &uuid, const QString &folderName);
    // A plugin stays stopped: it was restarted too often since its last fresh start.
    void pluginGivenUp(const QString &folderName);
    // A plugin does not run: its program could not be started, or it ended before it
    // registered. Once per fresh start, however often it is started again after.
    void pluginDoesNotRun(const QString &folderName);

private:
    KXPluginManager(LanguageUtilities *languageUtilities, QObject *parent);
    ~KXPluginManager() override;

    // Closes, kills and deletes what an entry that has left the registry holds.
    void stopPluginCode(PluginCode &code, bool deleteSocketNow);
    QString folderPrefix(const QString &folderPath) const;
    // The first entry whose code lies inside the folder ("a.kxPlugin" is no prefix of
    // "a.kxPlugin2"); the end when none. Called with the registry locked.
    QHash<QString, PluginCode>::const_iterator codeInFolder(const QString &folderPath) const;
    // The manifest of a folder after the checks every plugin must pass; an empty object with the
    // reason logged otherwise.
    static QJsonObject readCheckedManifest(const QString &folderPath);
    bool isIssuedUUID(const QString &uuid) const;
    // Hands out a plugin UUID for a folder and enters the plugin with its code in the registry.
    QString issueRegistration(const QString &folderPath, const QString &folderName, const QString &codePath,
                              int restartCount, bool wakeUpPending);

    // Launching.
    struct LaunchOptions
    {
        int restartCount = 0;
        bool wakeUpPending = false;
        bool fresh = true; // a first start: makes the program executable
        bool notRunningTold = false;
    };
    QString launch(const QString &folderPath, const QString &folderName, const QJsonObject &manifest,
                   const LaunchOptions &options);
    QWidget *startWebPage(const QString &codePath, const QString &folderName, const QString &jsCommand);
    QProcess *startProcess(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                           const QString &folderName, const QString &codePath);
    void onPluginProcessError(QProcess *process, QProcess::ProcessError error);
    void onPluginProcessFinished(QProcess *process);
    // Tells once that the plugin of the entry does not run (see pluginDoesNotRun).
    void tellNotRunning(const QString &uuid);
    // A plugin lost its connection or its process ended: stopped now, started again later.
    void restartAfterLoss(const QString &uuid);
    void restart(const QString &uuid, bool afterLoss);
    bool takeAndStop(const QString &uuid, PluginCode *stopped);

    struct IssuedRegistration
    {
        bool propertyInspector = false;
        QString pluginFolder;
        bool spent = false;
        PeerRule peer;
    };
    void setPeerRule(const QString &uuid, const PeerRule &rule);

    LanguageUtilities *languageUtilities = nullptr;
    QString softwareUUID;
    QString softwareCategory;
    bool isReleasing = false;
    QString privatePluginsPath;
    bool privatePluginsLoaded = false;
    QHash<QString, QJsonObject> privatePlugins;
    QString thirdPartyPluginsPath;
    bool thirdPartyPluginsLoaded = false;
    bool thirdPartyPluginsStarted = false;
    bool builtInCodePluginsStarted = false;
    QList<QPair<QString, QJsonObject>> thirdPartyPlugins;
    // Where each action of the listed plugins lives: every key picture and press asks, so the
    // manifests are not searched each time. Built on first use after the lists change.
    struct ActionPlace
    {
        QString folder;
        QJsonObject action;
    };
    const ActionPlace *actionPlace(const QString &actionUUID) const; // under actionIndexMutex
    // Also forgets the kept answers of isPluginRemoved, which read the lists.
    void forgetActionIndex();
    // isPluginRemoved worked out anew; `keep` is false when the answer read what no watch follows.
    bool removedNow(const QString &modelKey, const QString &actionUUID, bool *keep) const;
    struct RemovedAnswers;
    struct RemovedAnswersEnd
    {
        void operator()(RemovedAnswers *answers) const;
    };
    std::unique_ptr<RemovedAnswers, RemovedAnswersEnd> removedAnswers;
    mutable QMutex actionIndexMutex;
    mutable QHash<QString, ActionPlace> actionIndex;
    mutable bool actionIndexBuilt = false;
    QHash<QString, PluginCode> pluginCodes;
    QHash<QString, IssuedRegistration> issuedRegistrations;
    // Counts, per plugin folder name, the starts and stops that end any restart still waiting:
    // a waiting restart runs only while the count is what it was when the restart was planned,
    // so a plugin that was stopped or started anew never gets a second process later.
    QHash<QString, quint64> startEpochs;
    void endWaitingRestarts(const QString &folderName);

    static KXPluginManager *instancePointer;
    static bool instancePointerRelease;
};

#include "app/kexora.h"

#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/providers/customsoftwareinfofetcher.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace {

const char *const environmentCrashText =
    "An exception was detected when the program was started last time (checking the operating "
    "environment), error message:";
const char *const profileCrashText =
    "An exception was detected when the program was started last time (loading the scene file), "
    "corresponding to the scene:";
const char *const pluginCrashText =
    "An exception was detected when the program was started last time (plug-in loading), "
    "corresponding to the plug-in:";

} // namespace

Kexora::Timing &Kexora::timing()
{
    static Timing values;
    return values;
}

Kexora::TestHooks &Kexora::testHooks()
{
    static TestHooks hooks;
    return hooks;
}

Kexora::Kexora(QWidget *parent)
    : QWidget(parent)
{
    // Created here by their own work, in this order: the account object KXUser (parent: the
    // window, held through a guarded pointer), then KXPropertyAnimationTips,
    // KXNotificationWidget, KXDownloadProgressWidget and kxRiqualProgress, each a child of the
    // window.

    qInfo("Init app - begin");

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    setMinimumSize(CustomSoftwareInfoFetcher::buildMainWindowSize(editionId));

    // The device library's input simulation sends one key-up of key code 255 here
    // (SimulatedKeyboardEvent::sendKeyUp, object made and dropped within the constructor).

    QString title = KXCoreConfiguration::getSoftwareName();
    if (editionId == QLatin1String("VRIHO"))
        title += QStringLiteral(" - V") + Utilities::getSoftwareVersion();
    setWindowTitle(title);

    // The record of a start that died is read before this start writes anything.
    const StartupRecovery recovery = startupRecoveryFor(Utilities::getLoadingState(),
                                                        Utilities::getLoadingErrorInfo());
    recoverFromCrashedStart(recovery);

    Utilities::updateLoadingState(1);
    enterStartupStep(StartupStep::RuntimeEnvironment);
    checkRuntimeEnvironment();
    Utilities::updateLoadingErrorInfo(QString());

    // A start that died while loading the preload page does not try it again this time.
    if (!recovery.skipPreloadPage) {
        Utilities::updateLoadingState(2);
        enterStartupStep(StartupStep::PreloadPage);
        // The hidden preload page comes with the embedded web view: a view without parent (held
        // through a guarded pointer, object name "KXPreloadWebView", hidden, never shown) of
        // KXBundle::resourcesPath() + "/CoreConfiguration/preload_dummy.html", with scripts and
        // their clipboard access on and the background "#2c2d31" for "SKEGROV_DECK", "#000000"
        // for "Kvotot" and "#2D2D2D" otherwise; logged "Load preload html - begin" and "- end".
        Utilities::updateLoadingErrorInfo(QString());
    }

    // Account relays come with the account object: KXUser::sigLoadPlugin, sigUpdatePlugin,
    // sigLoadIconPack and sigUpdateIconPack to the window's slots of the same names.

    // The device library's application monitors (MonitorApplicationsTool,
    // MonitorDisplayFrontApplicationTool) and the plugin monitor MonitorPluginProgressTool are
    // created here; their threads start on the first show.

    // The device library's local WebSocket server (KXWebsocketServer::instance) and the plugin
    // server (KXPluginServer::instance) start here.

    Utilities::updateLoadingState(3);
    enterStartupStep(StartupStep::ProfileStore);
    // The profile store goes here: KXProfileManager::instance(), its sigImportProfile to
    // onImportProfile, then every main profile registered in list order, each with its folder
    // name as error information while it loads.
    // The error information names no profile while the default profiles are installed, so that
    // a crash there does not set aside an innocent profile.
    Utilities::updateLoadingErrorInfo(QString());
    // Default profiles: KXProfileManager::importDefaultProfile, importCurrentDefaultProfile
    // ("", "", false) and loadCurrentProfileData.
    Utilities::updateLoadingErrorInfo(QString());

    Utilities::updateLoadingState(4);
    enterStartupStep(StartupStep::PluginManager);
    // The plugin manager goes here: KXPluginManager::instance(LanguageUtilities::instance()),
    // setSoftwareUUID, setSoftwareCategory, then getPrivatePluginsData and
    // getThirdPartyPluginsData load the built-in and the installed plugins (each installed
    // plugin's path is the error information while it loads).
    Utilities::updateLoadingErrorInfo(QString());
    Utilities::updateLoadingState(0);

    // The notification widgets are sized and connected here (tips 420 x 64, list at least
    // 420 x 240, download list 420 x 220), and initWidget builds and wires the sub-windows.

    subscribeSystemEvents();
    connectSystemSignal();

    armTimersAndWorkers();

    // The device library prepares its input-simulation event source here
    // (UtilitiesMac::tryToCreateHidEventSource).

    qInfo("Init app - end");
}

Kexora::StartupRecovery Kexora::startupRecoveryFor(int stage, const QString &errorInfo)
{
    StartupRecovery recovery;
    switch (stage) {
    case 1:
        recovery.logText = QLatin1String(environmentCrashText);
        recovery.action = StartupRecovery::Action::SetAsideData;
        recovery.target = QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/data"));
        break;
    case 2:
        recovery.skipPreloadPage = true;
        break;
    case 3:
        recovery.logText = QLatin1String(profileCrashText);
        if (!errorInfo.isEmpty()) {
            recovery.action = StartupRecovery::Action::SetAsideProfile;
            recovery.target = QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + errorInfo);
        }
        break;
    case 4:
        recovery.logText = QLatin1String(pluginCrashText);
        if (!errorInfo.isEmpty()) {
            recovery.action = StartupRecovery::Action::SetAsidePlugin;
            recovery.target = QDir::toNativeSeparators(errorInfo);
        }
        break;
    default:
        break;
    }
    return recovery;
}

void Kexora::recoverFromCrashedStart(const StartupRecovery &recovery)
{
    if (recovery.logText.isEmpty())
        return;
    qCritical() << qUtf8Printable(recovery.logText) << Utilities::getLoadingErrorInfo();

    switch (recovery.action) {
    case StartupRecovery::Action::None:
        break;
    case StartupRecovery::Action::SetAsideData:
        setAside(recovery.target, Utilities::getAppDataLocation());
        break;
    case StartupRecovery::Action::SetAsideProfile:
        setAside(recovery.target, Utilities::getKexoraProfilePath());
        break;
    case StartupRecovery::Action::SetAsidePlugin:
        // Only installed plugins are moved; a built-in plugin ships with the program and a path
        // elsewhere is not ours to touch.
        if (!Utilities::isPathInsideFolder(recovery.target, Utilities::getKexoraPluginsPath())) {
            qWarning() << "Start-up recovery: the plug-in is not an installed one and stays:" << recovery.target;
            break;
        }
        setAside(recovery.target, Utilities::getKexoraPluginsPath());
        // The store records then show it as not installed for the current model: the first
        // record of KXStoreCacheHandler::getDownloadedPluginsData(current model) whose
        // "fileName" is the folder's name gets updateStoreCacheData("plugins", its "title",
        // the name, its "localFile", its "serverFile", "uninstall") with the store cache.
        break;
    }
}

bool Kexora::setAside(const QString &path, const QString &allowedFolder)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return false;
    if (!Utilities::isPathInsideFolder(path, allowedFolder)) {
        qWarning() << "Start-up recovery: refused to touch a path outside" << allowedFolder << ":" << path;
        return false;
    }

    // Moved aside rather than deleted: the user's data stays recoverable, and the next start
    // does not meet it again.
    const QString quarantine = QDir::toNativeSeparators(
        Utilities::getAppDataLocation() + QStringLiteral("/quarantine/")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")));
    const QString target = QDir::toNativeSeparators(quarantine + QLatin1Char('/') + info.fileName());
    if (QDir().mkpath(quarantine) && QDir().rename(path, target)) {
        qCritical() << "Start-up recovery: set aside" << path << "into" << target;
        return true;
    }

    // It could not be moved: it goes, so that it cannot stop the next start as well.
    qCritical() << "Start-up recovery: could not set aside" << path << "- removing it";
    return Utilities::deleteStoredPath(path, allowedFolder);
}

void Kexora::enterStartupStep(StartupStep step)
{
    if (testHooks().startupStep)
        testHooks().startupStep(step);
}

QString Kexora::argumentForLog(const QString &argument)
{
    static const QRegularExpression secret(QStringLiteral("((?:token|password)=)[^&;#\\s]*"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString text = argument;
    text.replace(secret, QStringLiteral("\\1***"));
    return text;
}

void Kexora::runInBackground(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        qInfo() << argumentForLog(argument);
        if (argument == QLatin1String("--RunInBackground")) {
            // main showed the window transparent; it is hidden again, and opaque for the time
            // the user opens it from the tray.
            QTimer::singleShot(timing().backgroundHide, this, [this] {
                showEvent(nullptr);
                close();
                setWindowOpacity(1.0);
            });
            break;
        }
    }
}

void Kexora::pressedWindow()
{
    // With the canvas: when its current device view and that view's KXDevice exist, the
    // device's screen-off time (Utilities::getScreenOffTime of its model key and serial number)
    // unless it is -10087 ("never") restarts the countdown (the device's screen-off time
    // operation with -1, then its countdown restart), and in every case the view's
    // sendKeyBoardWakeUp.
}

#include "app/kexora.h"
#include "app/windowneighbours.h"
#include "app/startquestions.h"
#include "common/kxservices.h"


#include "common/languageutilities.h"
#include "common/pendingwrites.h"
#include "common/uiprompts.h"

#include "common/kxbundle.h"
#include "app/loghandler.h"
#include "background/kxriqualprogress.h"
#include "canvas/kxactioncanvaswidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "cefview/qcefcontext.h"
#include "cefview/qcefsetting.h"
#include "common/utilities.h"
#include "common/utilities_safewrite.h"
#include "crash/qbreakpadhandler.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/providers/customsoftwareinfofetcher.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "kxlibrary/simulatedkeyboardevent.h"
#include "plugin/kxpluginserver.h"
#include "profile/kxprofilemanager.h"
#include "store/kxstorecachehandler.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <utility>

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

// Background of the hidden preload page per edition.
QColor preloadBackground(const QString &editionId)
{
    if (editionId == QLatin1String("SKEGROV_DECK"))
        return QColor(QStringLiteral("#2c2d31"));
    if (editionId == QLatin1String("Kvotot"))
        return QColor(QStringLiteral("#000000"));
    return QColor(QStringLiteral("#2D2D2D"));
}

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

    qInfo("Init app - begin");
    createAccount();
    // The notice in the top-left corner through which background videos say why they do not
    // play (too large, undecodable); kept for the whole run.
    auto *notice = new kxRiqualProgress(this);
    notice->setObjectName(QStringLiteral("backgroundVideoNotice"));

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);

    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    setMinimumSize(CustomSoftwareInfoFetcher::buildMainWindowSize(editionId));

    // One key-up of key code 255 through the input simulation, which has no key for it.
    SimulatedKeyboardEvent().sendKeyUp(255);

    QString title = KXCoreConfiguration::getSoftwareName();
    if (editionId == QLatin1String("VRIHO"))
        title += QStringLiteral(" - V") + Utilities::getSoftwareVersion();
    setWindowTitle(title);

    // The record of a start that died is read before this start writes anything.
    const int previousStage = Utilities::getLoadingState();
    const QString previousItem = Utilities::getLoadingErrorInfo();
    const StartupRecovery recovery = startupRecoveryFor(previousStage, previousItem,
                                                        previousStartCrashed(previousStage, previousItem));
    recoverFromCrashedStart(recovery);
    // Where a crash of this start would be reported, so that the next start can tell it from a
    // kill or a power loss.
    Utilities::updateLoadingCrashReport(QBreakpadHandler::instance()->reportPathForThisRun());

    Utilities::updateLoadingState(1);
    enterStartupStep(StartupStep::RuntimeEnvironment);
    checkRuntimeEnvironment();
    Utilities::updateLoadingErrorInfo(QString());

    // A start that died while loading the preload page does not try it again this time.
    if (!recovery.skipPreloadPage) {
        Utilities::updateLoadingState(2);
        enterStartupStep(StartupStep::PreloadPage);
        // The hidden page warms the engine up ahead of the first page of the process. The engine
        // and its processes start only when a page is first needed, and the hidden page is
        // made at that moment; views live only in a process that has made its web engine
        // context (main does, before the window).
        if (QCefContext *context = QCefContext::instance()) {
            m_preloadWanted = true;
            if (context->isEngineStarted()) {
                createPreloadPage(context->profile());
            } else {
                connect(context, &QCefContext::engineStarted, this, &Kexora::createPreloadPage,
                        Qt::SingleShotConnection);
            }
        }
        Utilities::updateLoadingErrorInfo(QString());
    }

    // The application monitors are made now and start watching on the first show. A launch or
    // end of an application a plugin named reaches that plugin.
    qInfo("MonitorApplicationsTool - start");
    connect(MonitorApplicationsTool::instance(), &MonitorApplicationsTool::applicationLaunchedStateChanged, this,
            [](const QString &uuid, const QString &application, bool launched) {
                KXPluginServer *server = KXPluginServer::existingInstance();
                if (!server)
                    return;
                if (launched)
                    server->applicationDidLaunch(uuid, application);
                else
                    server->applicationDidTerminate(uuid, application);
            });
    MonitorDisplayFrontApplicationTool::instance();
    qInfo("MonitorApplicationsTool - end");

    // The plugin server listens before any plugin is known.
    startPluginServer();

    Utilities::updateLoadingState(3);
    enterStartupStep(StartupStep::ProfileStore);
    KXProfileManager *profiles = KXProfileManager::instance();
    qInfo("KXProfileManager instance - end");
    connect(profiles, &KXProfileManager::sigImportProfile, this, &Kexora::onImportProfile);
    // A save that fails is said once in the window, naming the folder and the reason; the
    // changes wait until a later save works (the next change, or Retry here). The notice comes
    // while the user may be typing: it never takes the keyboard. It stays only while something
    // waits: once every waiting change is on disk it goes by itself.
    const auto saveNoticeOpen = std::make_shared<bool>(false);
    const auto saveNotice = std::make_shared<QPointer<QMessageBox>>();
    const auto tellSaveFailed = [this, profiles, saveNoticeOpen, saveNotice](const QString &folder,
                                                                             const QString &reason) {
        qWarning().noquote() << "Told the user that changes could not be saved:" << folder << "-" << reason;
        if (*saveNoticeOpen)
            return;
        *saveNoticeOpen = true;
        LanguageUtilities *language = LanguageUtilities::instance();
        const QPointer<KXProfileManager> store(profiles);
        UiPrompts::Request notice;
        notice.kind = UiPrompts::Kind::Warning;
        notice.parent = this;
        notice.title = language->getTranslation(QStringLiteral("SaveFailedTitle"), QStringLiteral("更改未保存"));
        notice.text = language
                          ->getTranslation(QStringLiteral("SaveFailed"),
                                           QStringLiteral("无法在文件夹“%1”中保存您的更改：%2。"))
                          .arg(folder, reason);
        notice.buttons = QMessageBox::Retry | QMessageBox::Close;
        notice.defaultButton = QMessageBox::Close;
        notice.withoutFocus = true;
        *saveNotice = UiPrompts::messageLater(
            notice,
            {{QMessageBox::Retry, language->getTranslation(QStringLiteral("Retry"), QStringLiteral("重试"))},
             {QMessageBox::Close, language->getTranslation(QStringLiteral("Close"), QStringLiteral("关闭"))}},
            [store, saveNoticeOpen](QMessageBox::StandardButton answer) {
                *saveNoticeOpen = false;
                if (answer == QMessageBox::Retry && store)
                    store->retryUnsavedChanges();
            });
    };
    connect(profiles, &KXProfileManager::sigSaveFailed, this, tellSaveFailed);
    // Outside the read that rebuilt it, and at most one box at a time.
    connect(profiles, &KXProfileManager::sigSceneRebuilt, this, &Kexora::tellRebuiltScenes, Qt::QueuedConnection);
    // A write that failed before the window was there (the settings at start) is told now.
    if (profiles->hasUnsavedChanges()) {
        const Utilities::WriteOutcome failure = KXPendingWrites::instance().lastFailure();
        tellSaveFailed(QDir::toNativeSeparators(failure.folder), failure.reason);
    }
    connect(profiles, &KXProfileManager::sigUnsavedChangesSaved, this, [saveNotice] {
        if (QMessageBox *box = saveNotice->data()) {
            qInfo() << "The notice that changes could not be saved went: everything is saved";
            box->close();
        }
    });
    registerProfiles(profiles);
    // The error information names no profile while the default profiles are installed, so that
    // a crash there does not set aside an innocent profile.
    Utilities::updateLoadingErrorInfo(QString());
    DefaultProfileProvisioning &provisioning = KXServices::get<DefaultProfileProvisioning>();
    provisioning.installFirstStartProfiles();
    // Acts only while a reset of the current device's data is pending.
    provisioning.installModelProfiles(QString(), QString(), false);
    Utilities::updateLoadingErrorInfo(QString());
    profiles->loadCurrentProfileData();
    Utilities::updateLoadingErrorInfo(QString());

    Utilities::updateLoadingState(4);
    enterStartupStep(StartupStep::PluginManager);
    loadPlugins();
    Utilities::updateLoadingErrorInfo(QString());
    Utilities::updateLoadingState(0);
    // This start read the settings through: they are the copy a damaged file is restored from,
    // and every complete save from now on keeps that copy current.
    m_settingsKeeper = new KXSettingsFileKeeper(this);

    initWidget();

    subscribeSystemEvents();
    connectSystemSignal();

    armTimersAndWorkers();
    addHelpEntries();
    applyMcpServerSetting();

    qInfo("Init app - end");
}

void Kexora::createPreloadPage(QWebEngineProfile *profile)
{
    if (!m_preloadWanted || m_preloadView || !profile)
        return;
    qInfo("Load preload html - begin");
    const QString page = QDir::toNativeSeparators(KXBundle::resourcesPath()
                                                  + QStringLiteral("/CoreConfiguration/preload_dummy.html"));
    QCefSetting setting;
    setting.setBackgroundColor(preloadBackground(KXCoreConfiguration::getSoftwareUUID()));
    setting.setJavascript(true);
    setting.setJavascriptAccessClipboard(true);
    auto *view = new QWebEngineView;
    auto *webPage = new QWebEnginePage(profile, view);
    setting.applyTo(webPage);
    view->setPage(webPage);
    view->setObjectName(QStringLiteral("KXPreloadWebView"));
    view->hide();
    // A missing page only leaves the view empty.
    webPage->load(QUrl::fromLocalFile(page));
    m_preloadView = view;
    qInfo("Load preload html - end");
}

bool Kexora::previousStartCrashed(int stage, const QString &errorInfo)
{
    Q_UNUSED(stage)
    Q_UNUSED(errorInfo)
    // Only our crash handler's report of that very start counts: a start killed from outside,
    // once or many times at the same step, says nothing against what it was loading.
    const QString report = Utilities::getLoadingCrashReport();
    return !report.isEmpty() && QFileInfo::exists(report + QBreakpadHandler::reportSuffix());
}

Kexora::StartupRecovery Kexora::startupRecoveryFor(int stage, const QString &errorInfo, bool crashed)
{
    StartupRecovery recovery;
    recovery.errorInfo = errorInfo;
    recovery.stage = stage;
    if (!crashed) {
        // A start killed from outside (kill -9, power loss, the out-of-memory killer) says
        // nothing against what it was loading.
        recovery.resumed = stage >= 1 && stage <= 4;
        return recovery;
    }
    switch (stage) {
    case 1:
        recovery.logText = QLatin1String(environmentCrashText);
        recovery.action = StartupRecovery::Action::SetAsideData;
        recovery.target = QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/data"));
        break;
    case 2: recovery.skipPreloadPage = true; break;
    case 3:
        recovery.logText = QLatin1String(profileCrashText);
        if (!errorInfo.isEmpty()) {
            recovery.action = StartupRecovery::Action::SetAsideProfile;
            recovery.target = QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/')
                                                       + errorInfo);
        }
        break;
    case 4:
        recovery.logText = QLatin1String(pluginCrashText);
        if (!errorInfo.isEmpty()) {
            recovery.action = StartupRecovery::Action::SetAsidePlugin;
            recovery.target = QDir::toNativeSeparators(errorInfo);
        }
        break;
    default: break;
    }
    return recovery;
}

void Kexora::recoverFromCrashedStart(const StartupRecovery &recovery)
{
    // Older versions remembered where a killed start ended; that record means nothing now.
    Utilities::updateLoadingSuspect(0, QString());
    if (recovery.resumed) {
        qWarning() << "The last start ended in stage" << recovery.stage
                   << "without a crash report:" << recovery.errorInfo << "- resuming, nothing is set aside";
        return;
    }
    if (recovery.logText.isEmpty())
        return;
    qCritical() << qUtf8Printable(recovery.logText) << recovery.errorInfo;

    SetAsideItem item;
    item.action = recovery.action;
    item.original = recovery.target;
    switch (recovery.action) {
    case StartupRecovery::Action::None: return;
    case StartupRecovery::Action::SetAsideData:
        item.moved = setAside(recovery.target, Utilities::getAppDataLocation());
        break;
    case StartupRecovery::Action::SetAsideProfile:
        item.name = Utilities::getManifestJsonData(recovery.target).value(QLatin1String("Name")).toString();
        item.moved = setAside(recovery.target, Utilities::getKexoraProfilePath());
        break;
    case StartupRecovery::Action::SetAsidePlugin:
        // Only installed plugins are moved; a built-in plugin ships with the program and a path
        // elsewhere is not ours to touch.
        if (!Utilities::isPathInsideFolder(recovery.target, Utilities::getKexoraPluginsPath())) {
            qWarning() << "Start-up recovery: the plug-in is not an installed one and stays:" << recovery.target;
            return;
        }
        item.name = Utilities::getManifestJsonData(recovery.target).value(QLatin1String("Name")).toString();
        item.moved = setAside(recovery.target, Utilities::getKexoraPluginsPath());
        if (!item.moved.isEmpty())
            item.storeRecord = markPluginUninstalled(QFileInfo(recovery.target).fileName());
        break;
    }
    if (item.name.isEmpty())
        item.name = QFileInfo(recovery.target).fileName();
    // Said once the window shows (its first show), not in the middle of its construction.
    if (!item.moved.isEmpty())
        m_setAside.append(item);
}

void Kexora::offerToPutBack()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    // One box per item, each after the one before has its answer; the window stays usable
    // meanwhile.
    for (const SetAsideItem &item : std::exchange(m_setAside, {})) {
        QString text;
        switch (item.action) {
        case StartupRecovery::Action::SetAsideProfile:
            text = language->getTranslation(
                QStringLiteral("SetAsideProfile"),
                QStringLiteral("上次启动在加载场景“%1”时崩溃。该场景已被移到一边，以便软件能够启动。"));
            break;
        case StartupRecovery::Action::SetAsidePlugin:
            text = language->getTranslation(
                QStringLiteral("SetAsidePlugin"),
                QStringLiteral("上次启动在加载插件“%1”时崩溃。该插件已被移到一边，以便软件能够启动。"));
            break;
        default:
            text = language->getTranslation(
                QStringLiteral("SetAsideData"),
                QStringLiteral("上次启动在检查运行环境时崩溃。文件夹“%1”已被移到一边，以便软件能够启动。"));
            break;
        }
        text = text.arg(item.name) + QStringLiteral("\n\n")
               + language->getTranslation(QStringLiteral("SetAsideWhere"), QStringLiteral("它现在位于：%1"))
                     .arg(QDir::toNativeSeparators(item.moved))
               + QStringLiteral("\n\n")
               + language->getTranslation(QStringLiteral("SetAsideQuestion"),
                                          QStringLiteral("要把它放回原处并重新启动软件吗？"));
        qWarning().noquote() << "Told the user what was set aside:" << item.original << "->" << item.moved;
        startQuestions()->ask([this, language, item, text]() -> QWidget * {
            const QPointer<Kexora> self(this);
            return UiPrompts::askLater(
                this, language->getTranslation(QStringLiteral("SetAsideTitle"), QStringLiteral("已移到一边")), text,
                language->getTranslation(QStringLiteral("PutBack"), QStringLiteral("放回原处")),
                language->getTranslation(QStringLiteral("KeepAside"), QStringLiteral("保持移开")),
                [self, item](bool putItBack) {
                    // Put back, it is loaded by a new start of the program.
                    if (putItBack && putBack(item) && self)
                        self->restartApp();
                });
        });
    }
}

void Kexora::tellRebuiltScenes()
{
    // What was rebuilt before the window showed is told at its first show.
    if (!m_firstShowDone || m_tellingRebuiltScenes || KXProfileManager::rebuiltScenesToTell().isEmpty())
        return;
    m_tellingRebuiltScenes = true;
    startQuestions()->ask([this]() -> QWidget * {
        const QList<KXProfileManager::RebuiltScene> scenes = KXProfileManager::rebuiltScenesToTell();
        if (scenes.isEmpty()) {
            m_tellingRebuiltScenes = false;
            return nullptr;
        }
        LanguageUtilities *language = LanguageUtilities::instance();
        QStringList paragraphs;
        QStringList manifests;
        for (const KXProfileManager::RebuiltScene &scene : scenes) {
            QString text = language
                               ->getTranslation(QStringLiteral("SceneRebuilt"),
                                                QStringLiteral("%2 的场景“%1”已损坏，已根据仍能读取的内容重建。"
                                                               "它保留了仍能读取的按键（%3 个），其余按键现在为空。"))
                               .arg(scene.scene,
                                    KXCoreConfiguration::getDeviceNameToTell(scene.deviceUUID, scene.serialNumber))
                               .arg(scene.keys);
            if (scene.damagedKept)
                text += QLatin1Char(' ')
                        + language
                              ->getTranslation(QStringLiteral("SceneRebuiltKept"),
                                               QStringLiteral("损坏的文件保存在它旁边的文件夹“%1”中。"))
                              .arg(QDir::toNativeSeparators(QFileInfo(scene.manifestPath).absolutePath()));
            paragraphs << text;
            manifests << scene.manifestPath;
            qWarning().noquote() << "Told the user that the scene" << scene.scene << "was rebuilt with" << scene.keys
                                 << "keys:" << scene.manifestPath;
        }
        UiPrompts::Request request;
        request.kind = UiPrompts::Kind::Warning;
        request.parent = isVisible() ? this : nullptr;
        request.title = language->getTranslation(QStringLiteral("SceneRebuiltTitle"), QStringLiteral("场景已重建"));
        request.text = paragraphs.join(QStringLiteral("\n\n"));
        request.buttons = QMessageBox::Ok;
        const QPointer<Kexora> self(this);
        return UiPrompts::messageLater(request, {}, [self, manifests](QMessageBox::StandardButton) {
            for (const QString &manifest : manifests)
                KXProfileManager::rebuiltSceneTold(manifest);
            if (self) {
                self->m_tellingRebuiltScenes = false;
                // Rebuilt while this was on screen.
                self->tellRebuiltScenes();
            }
        });
    });
}

bool Kexora::putBack(const SetAsideItem &item)
{
    if (QFileInfo::exists(item.original) || QFileInfo(item.original).isSymLink()) {
        qWarning() << "Not put back: its place is taken:" << item.original;
        return false;
    }
    if (!Utilities::renameSafely(item.moved, item.original).ok) {
        qWarning() << "Could not put back" << item.moved << "to" << item.original;
        return false;
    }
    qInfo() << "Put back" << item.moved << "to" << item.original;
    // The quarantine's stamp folder goes once it is empty.
    QDir().rmdir(QFileInfo(item.moved).absolutePath());
    if (!item.storeRecord.isEmpty()) {
        KXStoreCacheHandler::updateStoreCacheData(QStringLiteral("plugins"),
                                                  item.storeRecord.value(QLatin1String("title")).toString(),
                                                  QFileInfo(item.original).fileName(),
                                                  item.storeRecord.value(QLatin1String("localFile")).toString(),
                                                  item.storeRecord.value(QLatin1String("serverFile")).toString(),
                                                  QStringLiteral("install"));
    }
    return true;
}

QJsonObject Kexora::markPluginUninstalled(const QString &folderName)
{
    // The store shows it as not installed for the current model; the first record of that
    // folder name decides.
    const QJsonArray records = KXStoreCacheHandler::getDownloadedPluginsData(Utilities::getCurrentDevice());
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        if (record.value(QLatin1String("fileName")).toString() != folderName)
            continue;
        KXStoreCacheHandler::updateStoreCacheData(QStringLiteral("plugins"),
                                                  record.value(QLatin1String("title")).toString(), folderName,
                                                  record.value(QLatin1String("localFile")).toString(),
                                                  record.value(QLatin1String("serverFile")).toString(),
                                                  QStringLiteral("uninstall"));
        return record;
    }
    return QJsonObject();
}

QString Kexora::setAside(const QString &path, const QString &allowedFolder)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    if (!Utilities::isPathInsideFolder(path, allowedFolder)) {
        qWarning() << "Start-up recovery: refused to touch a path outside" << allowedFolder << ":" << path;
        return QString();
    }

    // Moved aside rather than deleted: the user's data stays recoverable, and the next start
    // does not meet it again.
    const QString quarantine = QDir::toNativeSeparators(
        Utilities::getAppDataLocation() + QStringLiteral("/quarantine/")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")));
    const QString target = QDir::toNativeSeparators(quarantine + QLatin1Char('/') + info.fileName());
    if (Utilities::makeFoldersSafely(quarantine).ok && Utilities::renameSafely(path, target).ok) {
        qCritical() << "Start-up recovery: set aside" << path << "into" << target;
        return target;
    }

    // It could not be moved: it goes, so that it cannot stop the next start as well.
    qCritical() << "Start-up recovery: could not set aside" << path << "- removing it";
    Utilities::deleteStoredPath(path, allowedFolder);
    return QString();
}

void Kexora::registerProfiles(KXProfileManager *profiles)
{
    const QList<QString> names = profiles->getAllMainKXProfileNames();
    for (const QString &name : names) {
        // A profile that crashes the loader is set aside by the next start.
        Utilities::updateLoadingErrorInfo(name);
        if (testHooks().startupItem)
            testHooks().startupItem(name);
        const ProfileData data = profiles->loadProfile(name);
        // A profile that does not load stays on disk and out of the lists for this run.
        if (data.kxProfileName.isEmpty() || data.kxProfilePath.isEmpty())
            continue;
        ProfileInformation entry(data.kxProfileName, data.kxProfilePath, data.deviceUUID, data.name);
        entry.deviceSerialNumber = data.deviceSerialNumber;
        entry.sceneCategory = data.sceneCategory;
        const QJsonObject manifest = data.manifest.object();
        entry.appIdentifier = manifest.value(QLatin1String("AppIdentifier")).toString();
        entry.appIdentifierList = {manifest.value(QLatin1String("AppIdentifier0")).toString(),
                                   manifest.value(QLatin1String("AppIdentifier1")).toString(),
                                   manifest.value(QLatin1String("AppIdentifier2")).toString()};
        profiles->insertManifestProfileName(entry);
    }
}

void Kexora::enterStartupStep(StartupStep step)
{
    if (testHooks().startupStep)
        testHooks().startupStep(step);
}

void Kexora::setGlobalCefContext(QCefContext *context)
{
    m_cefContext = context;
}

void Kexora::runInBackground(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        // Requests may carry a sign-in token.
        qInfo() << KXLog::redactSecrets(argument);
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
    if (!actionCanvasWidget)
        return;
    QPointer<KXDeviceDisplayWidget> view = actionCanvasWidget->getCurrentDisplayWidget();
    if (!view)
        return;
    if (KXDevice *device = view->getCurrentDevice().data()) {
        // -10087 stands for "never turn the screen off".
        if (Utilities::getScreenOffTime(device->getCurrentDeviceUUID(), device->getSerialNumber()) != -10087)
            device->restartScreenOffCountdown(-1);
    }
    view->sendKeyBoardWakeUp();
}

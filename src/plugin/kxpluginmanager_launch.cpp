#include "plugin/kxpluginmanager.h"

#include "cefview/qcefsetting.h"
#include "cefview/qtcefviewwidget.h"
#include "common/utilities_startup.h"
#include "devicemodel/utilities_devicedescription.h"
#include "edition/kxcoreconfiguration.h"
#include "plugin/kxpluginserver.h"
#include "plugin/pluginmanifestcheck.h"
#include "common/kxservices.h"
#include "plugin/pluginneighbours.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QProcessEnvironment>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

// Starting plugins (web pages, Node.js scripts, programs), restarting those that stop, and
// closing and reopening the web-page plugins around the computer's sleep.

namespace {

int firstRestartDelayMs = 1000;
int longestRestartDelayMs = 60000;
bool launchingEnabled = true;

// Longest line of plugin output kept in the log.
constexpr int kMaximumLogLine = 4000;

QString pageBackground(const QString &softwareUUID)
{
    if (softwareUUID == QLatin1String("SKEGROV_DECK"))
        return QStringLiteral("#2c2d31");
    if (softwareUUID == QLatin1String("Kvotot"))
        return QStringLiteral("#000000");
    return QStringLiteral("#2D2D2D");
}

// A text as a script string literal: JSON's string form is one.
QString scriptLiteral(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The Node.js runtime for a manifest: one shipped beside the application (of the version the
// manifest asks for, else the plain one), else the one on PATH.
QString nodeRuntime(const QString &version)
{
    const QString helpers = QCoreApplication::applicationDirPath() + QStringLiteral("/../Helpers/");
    for (const QString &name : {QStringLiteral("node") + version, QStringLiteral("node")}) {
        const QFileInfo shipped(helpers + name);
        if (shipped.isFile() && shipped.isExecutable())
            return QDir::toNativeSeparators(shipped.absoluteFilePath());
    }
    const QString found = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (!version.isEmpty())
        qInfo().noquote() << "Node.js" << version << "is not shipped here; plugins run with" << found;
    return found;
}

// The manifest's debug text goes to the runtime only when it is one of its options. Manifests
// often say "enabled" or "disabled" there, which the runtime would take for the script to run.
QString nodeDebugArgument(const QString &folderName, const QString &debug)
{
    if (debug.startsWith(QLatin1Char('-')))
        return debug;
    static QSet<QString> told;
    if (!debug.isEmpty() && !told.contains(folderName)) {
        told.insert(folderName);
        qInfo().noquote() << QStringLiteral("Plugin \"%1\": \"Nodejs\" \"Debug\" is \"%2\", no runtime option; "
                                            "the script starts without it")
                                 .arg(folderName, debug);
    }
    return QString();
}

// The plugin's guard (tools/kxpluginguard), a program of its own beside the application (the
// tests find it in the build's bin folder): it waits for the plugin's end and then ends the rest
// of the plugin's group, so a plugin's own children go with it, also when the kernel ended the
// plugin because the application was killed.
void startGroupGuard(qint64 plugin)
{
    static const QString guard = [] {
        const QDir here(QCoreApplication::applicationDirPath());
        for (const QString &candidate :
             {here.filePath(QStringLiteral("kxpluginguard")), here.filePath(QStringLiteral("../bin/kxpluginguard"))}) {
            if (QFileInfo(candidate).isExecutable())
                return QDir::cleanPath(candidate);
        }
        qWarning() << "The plugin guard is not beside the program: a plugin's own programs end only when it stops them";
        return QString();
    }();
    if (guard.isEmpty() || plugin <= 0)
        return;
    if (!QProcess::startDetached(guard, {QString::number(plugin)}, QString()))
        qWarning() << "The plugin guard did not start for process" << plugin;
}

void logOutput(const QString &codePath, const char *channel, const QByteArray &bytes)
{
    for (const QByteArray &line : bytes.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty())
            qInfo().noquote() << codePath + QStringLiteral(" [%1]:").arg(QLatin1String(channel))
                              << text.left(kMaximumLogLine);
    }
}

} // namespace

// ---- Rules ----------------------------------------------------------------------------------------

int KXPluginManager::restartDelayMs(int restartCount)
{
    qint64 delay = firstRestartDelayMs;
    for (int i = 0; i < restartCount && delay < longestRestartDelayMs; ++i)
        delay *= 2;
    return int(std::min<qint64>(delay, longestRestartDelayMs));
}

void KXPluginManager::setLaunchingEnabledForTesting(bool enabled)
{
    launchingEnabled = enabled;
}

void KXPluginManager::setRestartDelayForTesting(int firstMs, int longestMs)
{
    firstRestartDelayMs = firstMs;
    longestRestartDelayMs = longestMs;
}

QString KXPluginManager::registrationInfoText(const QJsonObject &info)
{
    // Keeps the text free of the quote that delimits it where it is pasted into a call; JSON
    // readers turn the escape back into the apostrophe.
    return QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact))
        .replace(QLatin1Char('\''), QStringLiteral("\\u0027"));
}

QStringList KXPluginManager::registrationArguments(quint16 port, const QString &uuid, const QString &info)
{
    return {QStringLiteral("-port"),          QString::number(port),
            QStringLiteral("-pluginUUID"),    uuid,
            QStringLiteral("-registerEvent"), QStringLiteral("registerPlugin"),
            QStringLiteral("-info"),          info};
}

QString KXPluginManager::connectCall(const QJsonObject &manifest, quint16 port, const QString &uuid,
                                     const QString &info)
{
    const bool named = !manifest.value(QLatin1String("APIVersion")).toString().isEmpty();
    // Each argument is a proper string literal, so the page receives exactly the texts.
    return QStringLiteral("%1(%2,%3,%4,%5)")
        .arg(named ? QStringLiteral("connectVelmoraKXSocket") : QStringLiteral("connectRodevoDrequarSocket"),
             scriptLiteral(QString::number(port)), scriptLiteral(uuid), scriptLiteral(QStringLiteral("registerPlugin")),
             scriptLiteral(info));
}

// ---- Launching ------------------------------------------------------------------------------------

QPair<QString, QJsonObject> KXPluginManager::loadPlugin(const QString &folderPath)
{
    const QFileInfo folder(folderPath);
    const QJsonObject manifest = readCheckedManifest(folder.absoluteFilePath());
    if (manifest.isEmpty())
        return {};
    const QString name = folder.fileName();
    // Listed before its code is looked for, so a plugin whose code is missing still shows.
    if (listPlugin(folderPath))
        launch(folderPath, name, manifest, LaunchOptions());
    return qMakePair(name, manifest);
}

QPair<QString, QJsonObject> KXPluginManager::reloadPlugin(const QString &folderPath)
{
    const QString name = QFileInfo(folderPath).fileName();
    while (removePluginCode(name)) {
    }
    thirdPartyPlugins.removeIf([&name](const QPair<QString, QJsonObject> &entry) { return entry.first == name; });
    privatePlugins.remove(name);
    forgetActionIndex();
    return loadPlugin(folderPath);
}

void KXPluginManager::LoadPrivatePlugin(const QString &folderPath)
{
    // A start that dies here names this plugin to the next one.
    Utilities::updateLoadingState(4);
    Utilities::updateLoadingErrorInfo(QFileInfo(folderPath).absoluteFilePath());
    const QFileInfo folder(folderPath);
    const QJsonObject manifest = readCheckedManifest(folder.absoluteFilePath());
    // The action list is listed again on every device and language change, and the start of the
    // window starts the built-in code plugins as well: a plugin already running is not
    // started a second time.
    const bool running = !getPluginCode(folder.fileName(), folder.absolutePath()).uuid.isEmpty();
    if (!manifest.isEmpty() && listPlugin(folderPath) && !running) {
        // Shipped programs come executable; the bundle is not changed.
        LaunchOptions options;
        options.fresh = false;
        launch(folderPath, folder.fileName(), manifest, options);
    }
    Utilities::updateLoadingState(0);
    Utilities::updateLoadingErrorInfo(QString());
}

void KXPluginManager::startThirdPartyPlugins()
{
    if (thirdPartyPluginsStarted)
        return;
    thirdPartyPluginsStarted = true;
    loadThirdPartyPlugins();
    const QList<QPair<QString, QJsonObject>> listed = thirdPartyPlugins;
    for (const auto &entry : listed) {
        const QString path = QDir::toNativeSeparators(QDir(thirdPartyPluginsPath).absoluteFilePath(entry.first));
        Utilities::updateLoadingErrorInfo(path);
        launch(path, entry.first, entry.second, LaunchOptions());
        Utilities::updateLoadingErrorInfo(QString());
    }
}

void KXPluginManager::startBuiltInCodePlugins()
{
    if (builtInCodePluginsStarted)
        return;
    builtInCodePluginsStarted = true;
    loadPrivatePlugins();
    const QHash<QString, QJsonObject> listed = privatePlugins;
    for (auto it = listed.constBegin(); it != listed.constEnd(); ++it) {
        if (!it.value().contains(QLatin1String("CodePath")) && !it.value().contains(QLatin1String("CodePathLin")))
            continue;
        launch(QDir(privatePluginsPath).absoluteFilePath(it.key()), it.key(), it.value(), LaunchOptions());
    }
}

QString KXPluginManager::launch(const QString &folderPath, const QString &folderName, const QJsonObject &manifest,
                                const LaunchOptions &options)
{
    if (isReleasing || !launchingEnabled)
        return QString();
    const QString folder = QFileInfo(folderPath).absoluteFilePath();
    const PluginManifestCheck::CodeChoice choice = PluginManifestCheck::chooseCode(manifest, folder);
    if (!choice.refusal.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Plugin \"%1\" not started: field \"%2\" %3")
                                    .arg(folderName, choice.refusal.field, choice.refusal.reason);
        return QString();
    }
    const QString codePath = QDir::toNativeSeparators(QDir::cleanPath(folder + QLatin1Char('/') + choice.relativePath));
    if (!QFileInfo::exists(codePath)) {
        qCritical().noquote() << "Can't find the code path file" << codePath;
        return QString();
    }

    if (options.fresh)
        endWaitingRestarts(folderName);
    KXPluginServer *server = KXPluginServer::existingInstance();
    const quint16 port = server ? server->getServerPort() : KXPluginServer::defaultPort;
    const QString uuid = issueRegistration(folderPath, folderName, codePath, options.restartCount,
                                           options.wakeUpPending);
    const QString info = registrationInfoText(
        Utilities::prepareInfo(softwareUUID, folderName, manifest, connectedKeypads()));
    const QStringList parameters = registrationArguments(port, uuid, info);

    PluginCode code = getPluginCode(uuid);
    PeerRule peer;
    switch (choice.kind) {
    case PluginManifestCheck::CodeKind::WebPage:
        peer.ownWebViews = true;
        setPeerRule(uuid, peer);
        code.webView = startWebPage(codePath, folderName, connectCall(manifest, port, uuid, info));
        break;
    case PluginManifestCheck::CodeKind::Script: {
        const QJsonObject node = manifest.value(QLatin1String("Nodejs")).toObject();
        QStringList arguments;
        const QString debug = nodeDebugArgument(folderName, node.value(QLatin1String("Debug")).toString());
        if (!debug.isEmpty())
            arguments << debug;
        arguments << codePath << parameters;
        code.process = startProcess(nodeRuntime(node.value(QLatin1String("Version")).toString()), arguments, folder,
                                    folderName, codePath);
        peer.processRoot = code.process ? code.process->processId() : 0;
        setPeerRule(uuid, peer);
        break;
    }
    case PluginManifestCheck::CodeKind::Program: {
        if (options.fresh) {
            // Installed programs may arrive without their execute bit; only the user gets it.
            QFile::setPermissions(codePath, QFile::permissions(codePath) | QFileDevice::ExeOwner);
        }
        code.process = startProcess(codePath, parameters, QFileInfo(codePath).absolutePath(), folderName, codePath);
        peer.processRoot = code.process ? code.process->processId() : 0;
        setPeerRule(uuid, peer);
        break;
    }
    case PluginManifestCheck::CodeKind::None: break;
    }
    code.notRunningTold = options.notRunningTold;
    {
        QMutexLocker locker(&releaseMutex);
        // The plugin may have ended already; its entry is kept only while the registry has it.
        if (pluginCodes.contains(uuid))
            pluginCodes.insert(uuid, code);
    }
    qInfo().noquote() << QStringLiteral("Plugin %1 started (%2) as %3").arg(folderName, codePath, uuid);
    emit pluginLaunched(uuid, folderName);
    // A program that could not be started is not started again: this is the only word of it.
    const bool processKind = choice.kind == PluginManifestCheck::CodeKind::Script
                             || choice.kind == PluginManifestCheck::CodeKind::Program;
    if (processKind && (!code.process || code.process->state() == QProcess::NotRunning))
        tellNotRunning(uuid);
    return uuid;
}

QWidget *KXPluginManager::startWebPage(const QString &codePath, const QString &folderName, const QString &jsCommand)
{
    QCefSetting setting;
    setting.setBackgroundColor(QColor(pageBackground(KXCoreConfiguration::getSoftwareUUID())));
    setting.setJavascript(true);
    setting.setJavascriptAccessClipboard(true);
    auto *view = new QtCefViewWidget(QUrl::fromLocalFile(QFileInfo(codePath).absoluteFilePath()).toString(), &setting);
    view->setProperty("pluginName", folderName);
    view->setProperty("jsCommand", jsCommand);
    const QPointer<QtCefViewWidget> guarded(view);
    connect(view, &QCefView::loadingStateChanged, this, [guarded](int, bool loading, bool, bool) {
        if (guarded && loading)
            guarded->setLoadStateChangedBeforeCefBrowserCreated(false);
    });
    connect(view, &QCefView::loadStart, this, [guarded] {
        if (guarded)
            guarded->setLoadStateChangedBeforeCefBrowserCreated(false);
    });
    // Every load registers again: a page that reloads gets a fresh connection.
    connect(view, &QCefView::loadEnd, this, [guarded](int, qint64 frameId, bool, int) {
        if (guarded)
            guarded->executeJavascript(frameId, guarded->property("jsCommand").toString(), QString());
    });
    connect(view, &QCefView::loadError, this,
            [guarded](int browserId, qint64 frameId, bool mainFrame, int errorCode, const QString &errorMsg,
                      const QString &failedUrl) {
                qCritical().noquote()
                    << QStringLiteral("QCefView::loadError, browserId:%1, frameId:%2, isMainFrame:%3, errorCode:%4, "
                                      "errorMsg:%5, failedUrl:%6")
                           .arg(browserId)
                           .arg(frameId)
                           .arg(mainFrame ? QStringLiteral("true") : QStringLiteral("false"))
                           .arg(errorCode)
                           .arg(errorMsg, failedUrl)
                    << (guarded ? guarded->property("pluginName").toString() : QStringLiteral("webView is null"));
            });
    return view;
}

QProcess *KXPluginManager::startProcess(const QString &program, const QStringList &arguments,
                                        const QString &workingDirectory, const QString &folderName,
                                        const QString &codePath)
{
    auto *process = new QProcess;
    process->setProperty("pluginName", folderName);
    const QPointer<QProcess> guarded(process);
    connect(process, &QProcess::errorOccurred, this, [this, guarded](QProcess::ProcessError error) {
        if (guarded)
            onPluginProcessError(guarded, error);
    });
    connect(process, &QProcess::finished, this, [this, guarded] {
        if (guarded)
            onPluginProcessFinished(guarded);
    });
    // Everything a plugin prints is read at once, so no pipe ever fills and blocks it.
    connect(process, &QProcess::readyReadStandardOutput, process,
            [process, codePath] { logOutput(codePath, "STDOUT", process->readAllStandardOutput()); });
    connect(process, &QProcess::readyReadStandardError, process,
            [process, codePath] { logOutput(codePath, "STDERR", process->readAllStandardError()); });
    process->setWorkingDirectory(workingDirectory);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), environment.value(QStringLiteral("PATH")) + QLatin1Char(':')
                                                   + QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    process->setProcessEnvironment(environment);
    // Every plugin ends with the application, however it ends: a group of its own lets the
    // stop reach whatever the plugin started, and the kernel ends the plugin when the
    // application dies without a word (kill -9); the plugin's guard then ends the rest of the
    // group. The check after the request closes the gap of an application that died before it.
    const pid_t application = ::getpid();
    // Qt starts the child with vfork's rules: the modifier makes system calls only.
    process->setChildProcessModifier([application] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != application)
            ::_exit(127);
    });
    if (program.isEmpty()) {
        qCritical().noquote() << "No Node.js runtime to start" << codePath;
        return process;
    }
    process->start(program, arguments, QIODevice::ReadWrite);
    if (process->waitForStarted(30000)) {
        process->setProperty("kxProcessGroup", process->processId());
        startGroupGuard(process->processId());
    }
    return process;
}

// ---- Stopping and restarting ----------------------------------------------------------------------

void KXPluginManager::onPluginProcessError(QProcess *process, QProcess::ProcessError error)
{
    if (error != QProcess::Crashed || isReleasing || !process)
        return;
    QMutexLocker locker(&releaseMutex);
    for (auto it = pluginCodes.begin(); it != pluginCodes.end(); ++it) {
        if (it->process.data() != process)
            continue;
        it->crashed = true;
        it->connected = false;
        qCritical().noquote() << QStringLiteral("The plugin '%1' crashed: %2")
                                     .arg(process->property("pluginName").toString(), process->errorString());
        return;
    }
}

void KXPluginManager::onPluginProcessFinished(QProcess *process)
{
    if (isReleasing || !process)
        return;
    QString uuid;
    {
        QMutexLocker locker(&releaseMutex);
        for (auto it = pluginCodes.constBegin(); it != pluginCodes.constEnd(); ++it) {
            // A plugin with a connection comes back when the connection closes.
            if (it->process.data() == process && !it->webSocket)
                uuid = it.key();
        }
    }
    if (uuid.isEmpty())
        return;
    qWarning().noquote() << QStringLiteral("The plugin '%1' ended before it registered (exit code %2)")
                                .arg(process->property("pluginName").toString())
                                .arg(process->exitCode());
    tellNotRunning(uuid);
    QTimer::singleShot(0, this, [this, uuid] { restartAfterLoss(uuid); });
}

void KXPluginManager::tellNotRunning(const QString &uuid)
{
    QString folderName;
    {
        QMutexLocker locker(&releaseMutex);
        const auto it = pluginCodes.find(uuid);
        if (it == pluginCodes.end() || it->notRunningTold)
            return;
        it->notRunningTold = true;
        folderName = it->folderName;
    }
    emit pluginDoesNotRun(folderName);
}

bool KXPluginManager::takeAndStop(const QString &uuid, PluginCode *stopped)
{
    QMutexLocker locker(&releaseMutex);
    const auto it = pluginCodes.find(uuid);
    if (uuid.isEmpty() || it == pluginCodes.end())
        return false;
    PluginCode code = pluginCodes.take(uuid);
    *stopped = code;
    KXServices::get<PluginApplicationMonitor>().removeMonitorApplication(code.uuid);
    stopPluginCode(code, false);
    return true;
}

void KXPluginManager::restartPlugin(const QString &uuid)
{
    restart(uuid, false);
}

void KXPluginManager::restartAfterLoss(const QString &uuid)
{
    restart(uuid, true);
}

void KXPluginManager::restart(const QString &uuid, bool afterLoss)
{
    if (isReleasing)
        return;
    PluginCode previous;
    if (!takeAndStop(uuid, &previous))
        return;
    if (previous.restartCount >= maximumRestarts) {
        qWarning().noquote() << QStringLiteral(
                                    "The plugin '%1' stopped %2 times since it was started; it stays stopped")
                                    .arg(previous.folderName)
                                    .arg(previous.restartCount + 1);
        emit pluginGivenUp(previous.folderName);
        return;
    }
    const QFileInfo folder(previous.folderPath);
    if (previous.folderPath.isEmpty() || !folder.exists())
        return;
    // A manifest that names no code file leaves only the folder as its code: nothing to run.
    if (QDir(folder.absoluteFilePath()).absolutePath() + QLatin1Char('/')
        == QFileInfo(previous.codePath).absoluteFilePath())
        return;
    qInfo().noquote() << "restartPlugin" << previous.folderPath << previous.restartCount;
    const QString folderName = previous.folderName;
    const quint64 epoch = startEpochs.value(folderName);
    auto relaunch = [this, previous, folderName, epoch] {
        if (startEpochs.value(folderName) != epoch) {
            qInfo().noquote() << "Restart of" << folderName << "dropped: the plugin was stopped or started anew";
            return;
        }
        const QJsonObject manifest = readCheckedManifest(QFileInfo(previous.folderPath).absoluteFilePath());
        if (manifest.isEmpty())
            return;
        LaunchOptions options;
        options.restartCount = previous.restartCount + 1;
        options.wakeUpPending = previous.wakeUpPending;
        options.notRunningTold = previous.notRunningTold;
        options.fresh = false;
        launch(previous.folderPath, previous.folderName, manifest, options);
    };
    if (!afterLoss) {
        relaunch();
        return;
    }
    // A plugin that keeps stopping waits longer each time.
    QTimer::singleShot(restartDelayMs(previous.restartCount), this, relaunch);
}

void KXPluginManager::reloadJSPlugins(bool wakeUpPending)
{
    QMutexLocker locker(&releaseMutex);
    const QHash<QString, PluginCode> snapshot = pluginCodes;
    for (auto it = snapshot.constBegin(); it != snapshot.constEnd(); ++it) {
        if (!it->webView || it->webSocket)
            continue;
        PluginCode code = it.value();
        code.wakeUpPending = wakeUpPending;
        // The restart adds it back: a reload is not one of the plugin's restarts.
        code.restartCount -= 1;
        pluginCodes.insert(it.key(), code);
        const QString uuid = it.key();
        QTimer::singleShot(0, this, [this, uuid] { restartPlugin(uuid); });
    }
}

void KXPluginManager::closeJsPlugins()
{
    QList<QPointer<QWebSocket>> sockets;
    {
        QMutexLocker locker(&releaseMutex);
        for (const PluginCode &code : std::as_const(pluginCodes)) {
            if (code.webView && code.webSocket)
                sockets.append(code.webSocket);
        }
    }
    for (const QPointer<QWebSocket> &socket : std::as_const(sockets)) {
        if (socket)
            socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("The computer goes to sleep"));
    }
}

/*
 * Keeps two tables keyed by registration UUID: issuedRegistrations says who may register under a
 * UUID, and pluginCodes holds the socket, process and web view of each plugin entry. A launch
 * first issues a UUID, which fills both tables, then sets the peer rule and stores the started
 * objects; the connection's socket is added later through setPluginWebSocket. Stopping takes the
 * entry out of pluginCodes and hands it to stopPluginCode, which destroys the objects. Both tables
 * are guarded by releaseMutex, which must be recursive because some methods call others that lock
 * it again. A lost connection ends in a restart, unless the manager is releasing or the entry is
 * an inspector's.
 */
#include "plugin/kxpluginmanager.h"

#include "common/utilities_account.h"
#include "common/utilities_json.h"
#include "common/utilities_paths.h"
#include "plugin/kxpluginserver.h"
#include "plugin/pluginmanifestcheck.h"
#include "common/kxservices.h"
#include "plugin/pluginneighbours.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTimer>

#include <signal.h>

// The registry of running plugins and inspectors, the registration UUIDs handed out, and the
// stopping of a plugin's objects.

namespace {

bool webViewStandIns = false;

// True while the socket object exists; a closed socket that is not yet deleted still counts.
bool isLive(const QPointer<QWebSocket> &socket)
{
    return !socket.isNull();
}

} // namespace

KXPluginManager::~KXPluginManager()
{
    QMutexLocker locker(&releaseMutex);
    // Set before anything is stopped, so process handlers, launches and restarts that run from
    // here on return early instead of bringing a plugin back.
    isReleasing = true;
    for (auto it = pluginCodes.begin(); it != pluginCodes.end(); ++it)
        stopPluginCode(it.value(), true);
}

// Ends the objects of one entry but leaves pluginCodes alone: callers other than the destructor
// take the entry out first, so a socket or process signal raised while stopping finds no entry to
// restart. Objects that are already gone are skipped, because their QPointer reads as null.
void KXPluginManager::stopPluginCode(PluginCode &code, bool deleteSocketNow)
{
    if (QWebSocket *socket = code.webSocket.data()) {
        socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("Stop plugin"));
        if (deleteSocketNow) {
            // The socket may be inside one of its own signals: abort, then let the event loop
            // delete it.
            socket->abort();
            socket->deleteLater();
        } else {
            // deleteLater waits for the event loop, so the pointer is still valid for the server
            // call that follows.
            socket->deleteLater();
            if (KXPluginServer *server = KXPluginServer::existingInstance())
                server->removeWebsocketDisconnection(socket);
        }
        code.webSocket.clear();
    }
    if (QProcess *process = code.process.data()) {
        // A stopped plugin is neither a crash nor an end to restart after.
        process->disconnect();
        // What the plugin started itself lives in its process group and goes with it, also
        // when the plugin's own process has ended already.
        const qint64 group = process->property("kxProcessGroup").toLongLong();
        // startProcess sets the property only after a successful start; without it the value is 0,
        // and kill with 0 would signal the application's own group. The child made itself group
        // leader, so its process id is also the group id: for 4312, kill(-4312) reaches that
        // process and the children still in its group.
        if (group > 0)
            ::kill(pid_t(-group), SIGKILL);
        process->close();
        process->kill();
        delete process;
    }
    if (QWidget *view = code.webView.data()) {
        // Cuts the load handlers first, so closing the view cannot run them. Like the process
        // above, the view is deleted at once, which turns other QPointers to it null.
        view->disconnect();
        view->close();
        delete view;
    }
}

QString KXPluginManager::folderPrefix(const QString &folderPath) const
{
    // cleanPath drops a trailing slash and dot segments, so "/p/clock/" and "/p/./clock" both
    // compare as "/p/clock".
    return QDir::toNativeSeparators(QDir::cleanPath(folderPath));
}

// ---- Registration UUIDs ----------------------------------------------------------------------

bool KXPluginManager::isIssuedUUID(const QString &uuid) const
{
    return issuedRegistrations.contains(uuid);
}

// Draws until the text is in neither table. Nothing is reserved here: a caller that needs the UUID
// to stay free holds releaseMutex from this call until it has inserted it, as the issuing methods
// do.
QString KXPluginManager::getPluginUUID()
{
    QMutexLocker locker(&releaseMutex);
    QString uuid;
    do {
        uuid = Utilities::getRandomString(32, true, false);
    } while (pluginCodes.contains(uuid) || isIssuedUUID(uuid));
    return uuid;
}

// Registers a plugin without launching it: the entry gets a code path but no process or view, and
// the peer rule names this application's own process.
QString KXPluginManager::issuePluginUUID(const QString &folderPath)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(folderPath).absoluteFilePath());
    const PluginManifestCheck::CodeChoice choice =
        PluginManifestCheck::chooseCode(Utilities::getManifestJsonData(folder), folder);
    // If relativePath is empty, cleanPath reduces the result to the folder itself, which
    // codeInFolder still matches through its equality test.
    const QString uuid = issueRegistration(folderPath, QFileInfo(folder).fileName(),
                                           QDir::toNativeSeparators(
                                               QDir::cleanPath(folder + QLatin1Char('/') + choice.relativePath)),
                                           0, false);
    PeerRule rule;
    rule.processRoot = QCoreApplication::applicationPid();
    setPeerRule(uuid, rule);
    return uuid;
}

QString KXPluginManager::issueRegistration(const QString &folderPath, const QString &folderName,
                                           const QString &codePath, int restartCount, bool wakeUpPending)
{
    // One lock spans the choice of the UUID and both inserts, so no other thread sees the UUID in
    // one table only.
    QMutexLocker locker(&releaseMutex);
    const QString folder = QDir::toNativeSeparators(QFileInfo(folderPath).absoluteFilePath());
    const QString uuid = getPluginUUID();
    // Nobody may register until the launcher says who runs the plugin.
    issuedRegistrations.insert(uuid, IssuedRegistration{false, folder, false, PeerRule()});

    PluginCode code;
    code.uuid = uuid;
    code.folderName = folderName;
    code.folderPath = folderPath;
    code.codePath = codePath;
    code.restartCount = restartCount;
    code.wakeUpPending = wakeUpPending;
    pluginCodes.insert(uuid, code);
    return uuid;
}

QString KXPluginManager::issuePropertyInspectorUUID(const QString &pluginFolderPath)
{
    // An inspector gets no pluginCodes entry here, and its peer rule is complete at once because
    // no launch follows to set it.
    QMutexLocker locker(&releaseMutex);
    const QString uuid = getPluginUUID();
    // Inspector pages are shown in the application's own web views.
    PeerRule rule;
    rule.ownWebViews = true;
    issuedRegistrations.insert(
        uuid, IssuedRegistration{true, QDir::toNativeSeparators(QFileInfo(pluginFolderPath).absoluteFilePath()), false,
                                 rule});
    return uuid;
}

// An unknown UUID is ignored. For processes, launch calls this after the start, since the process
// id does not exist earlier.
void KXPluginManager::setPeerRule(const QString &uuid, const PeerRule &rule)
{
    QMutexLocker locker(&releaseMutex);
    auto issued = issuedRegistrations.find(uuid);
    if (issued != issuedRegistrations.end())
        issued->peer = rule;
}

KXPluginManager::PeerRule KXPluginManager::peerRule(const QString &uuid) const
{
    QMutexLocker locker(&releaseMutex);
    PeerRule rule = issuedRegistrations.value(uuid).peer;
    if (rule.ownWebViews && webViewStandIns)
        rule.processRoot = QCoreApplication::applicationPid();
    return rule;
}

void KXPluginManager::setWebViewStandInsForTesting(bool allowed)
{
    webViewStandIns = allowed;
}

// The order of the tests decides the answer: a spent UUID is reported as Spent even when another
// socket still holds it. The socket that already holds an unspent UUID passes again, and so does
// any socket when the entry has none or its socket object is gone.
KXPluginManager::RegistrationCheck KXPluginManager::checkRegistration(const QString &uuid, bool propertyInspector,
                                                                      const QWebSocket *socket) const
{
    QMutexLocker locker(&releaseMutex);
    const auto issued = issuedRegistrations.constFind(uuid);
    if (uuid.isEmpty() || issued == issuedRegistrations.constEnd())
        return RegistrationCheck::NotIssued;
    if (issued->propertyInspector != propertyInspector)
        return RegistrationCheck::WrongKind;
    if (issued->spent)
        return RegistrationCheck::Spent;
    const QPointer<QWebSocket> holder = pluginCodes.value(uuid).webSocket;
    if (holder && holder.data() != socket)
        return RegistrationCheck::InUse;
    return RegistrationCheck::Accepted;
}

void KXPluginManager::markRegistrationSpent(const QString &uuid)
{
    QMutexLocker locker(&releaseMutex);
    auto issued = issuedRegistrations.find(uuid);
    if (issued != issuedRegistrations.end())
        issued->spent = true;
}

QString KXPluginManager::issuedPluginFolder(const QString &uuid) const
{
    QMutexLocker locker(&releaseMutex);
    return issuedRegistrations.value(uuid).pluginFolder;
}

// ---- Registry -----------------------------------------------------------------------------

bool KXPluginManager::setPluginCode(const QString &uuid, const PluginCode &code)
{
    if (uuid.isEmpty())
        return false;
    QMutexLocker locker(&releaseMutex);
    pluginCodes.insert(uuid, code);
    return true;
}

bool KXPluginManager::setPluginWebSocket(const QString &uuid, QPointer<QWebSocket> socket)
{
    if (uuid.isEmpty())
        return false;
    QMutexLocker locker(&releaseMutex);
    // A UUID without an entry gives a default PluginCode, so this call then adds one.
    PluginCode code = pluginCodes.value(uuid);
    code.webSocket = socket;
    code.connected = true;
    pluginCodes.insert(uuid, code);
    return true;
}

// Returns a copy; when nothing matches, as in the other lookups, it is a default entry.
// LoadPrivatePlugin tests for an empty uuid to tell that the plugin is not running.
PluginCode KXPluginManager::getPluginCode(const QString &uuid) const
{
    QMutexLocker locker(&releaseMutex);
    return pluginCodes.value(uuid);
}

// The caller must hold releaseMutex for as long as it uses the iterator, which points into
// pluginCodes.
QHash<QString, PluginCode>::const_iterator KXPluginManager::codeInFolder(const QString &folderPath) const
{
    const QString prefix = folderPrefix(folderPath);
    // The separator keeps sibling folders apart: "/p/clock" matches "/p/clock/main.js" but not
    // "/p/clock2/main.js".
    const QString inside = prefix + QDir::separator();
    for (auto it = pluginCodes.constBegin(); it != pluginCodes.constEnd(); ++it) {
        const QString path = QDir::toNativeSeparators(it->codePath);
        if (!path.isEmpty() && (path == prefix || path.startsWith(inside)))
            return it;
    }
    return pluginCodes.constEnd();
}

PluginCode KXPluginManager::getPluginCode(const QString &folderName, const QString &folderPath) const
{
    if (folderName.isEmpty() && folderPath.isEmpty())
        return PluginCode();
    // With a name, folderPath is the parent folder: "clock" and "/p" give "/p/clock". Without a
    // name, folderPath is the plugin's folder itself.
    QString folder = folderPath;
    if (!folderName.isEmpty())
        folder = (folderPath.isEmpty() ? Utilities::getKexoraPluginsPath() : folderPath) + QLatin1Char('/')
                 + folderName;
    QMutexLocker locker(&releaseMutex);
    const auto found = codeInFolder(folder);
    return found == pluginCodes.constEnd() ? PluginCode() : found.value();
}

QPointer<QWebSocket> KXPluginManager::webSocketOfFolder(const QString &folderPath) const
{
    if (folderPath.isEmpty())
        return nullptr;
    QMutexLocker locker(&releaseMutex);
    const auto found = codeInFolder(folderPath);
    return found == pluginCodes.constEnd() ? nullptr : found->webSocket;
}

PluginCode KXPluginManager::getPluginCode(QPointer<QWidget> webView) const
{
    if (!webView)
        return PluginCode();
    QMutexLocker locker(&releaseMutex);
    for (const PluginCode &code : pluginCodes) {
        if (code.webView && code.webView.data() == webView.data())
            return code;
    }
    return PluginCode();
}

PluginCode KXPluginManager::getPluginCode(QPointer<QProcess> process) const
{
    if (!process)
        return PluginCode();
    QMutexLocker locker(&releaseMutex);
    for (const PluginCode &code : pluginCodes) {
        if (code.process && code.process.data() == process.data())
            return code;
    }
    return PluginCode();
}

PluginCode KXPluginManager::getPluginCode(QPointer<QWebSocket> socket) const
{
    if (!socket)
        return PluginCode();
    QMutexLocker locker(&releaseMutex);
    for (const PluginCode &code : pluginCodes) {
        if (code.webSocket && code.webSocket.data() == socket.data())
            return code;
    }
    return PluginCode();
}

PluginCode KXPluginManager::getPluginCode(int id) const
{
    if (id == -1)
        return PluginCode();
    QMutexLocker locker(&releaseMutex);
    for (const PluginCode &code : pluginCodes) {
        if (code.id == id)
            return code;
    }
    return PluginCode();
}

QHash<QString, PluginCode> KXPluginManager::getAllPluginCode() const
{
    QMutexLocker locker(&releaseMutex);
    // The copy can be walked without the lock, but it does not follow later changes to the
    // registry.
    return pluginCodes;
}

QStringList KXPluginManager::getAllRegisterUUID() const
{
    QMutexLocker locker(&releaseMutex);
    return pluginCodes.keys();
}

bool KXPluginManager::updatePluginCodeSocket(QPointer<QWebSocket> oldSocket, QPointer<QWebSocket> newSocket)
{
    if (!oldSocket)
        return false;
    QMutexLocker locker(&releaseMutex);
    for (auto it = pluginCodes.begin(); it != pluginCodes.end(); ++it) {
        if (isLive(it->webSocket) && it->webSocket.data() == oldSocket.data()) {
            it->webSocket = newSocket;
            return true;
        }
    }
    return false;
}

void KXPluginManager::endWaitingRestarts(const QString &folderName)
{
    // restart remembers this number and its delayed relaunch compares it: if it was 3 when the
    // wait began and is 4 when the timer fires, the relaunch is dropped.
    ++startEpochs[folderName];
}

// Removes at most one entry per call, so reloadPlugin repeats it until it returns false. Waiting
// restarts are cancelled even when no entry is found.
bool KXPluginManager::removePluginCode(const QString &folderName)
{
    endWaitingRestarts(folderName);
    QMutexLocker locker(&releaseMutex);
    for (const QString &key : pluginCodes.keys()) {
        if (pluginCodes.value(key).folderName != folderName)
            continue;
        PluginCode code = pluginCodes.take(key);
        KXServices::get<PluginApplicationMonitor>().removeMonitorApplication(code.uuid);
        stopPluginCode(code, false);
        return true;
    }
    return false;
}

// Returns true only when the entry was removed here; false also covers a plugin whose restart has
// just been queued.
bool KXPluginManager::removePluginCode(QPointer<QWebSocket> socket)
{
    qInfo() << "removePluginCode" << socket.data();
    if (!socket)
        return false;
    QMutexLocker locker(&releaseMutex);
    for (const QString &key : pluginCodes.keys()) {
        const PluginCode entry = pluginCodes.value(key);
        if (!entry.webSocket || entry.webSocket.data() != socket.data())
            continue;
        if (isReleasing || entry.isPropertyInspector) {
            PluginCode code = pluginCodes.take(key);
            KXServices::get<PluginApplicationMonitor>().removeMonitorApplication(code.uuid);
            stopPluginCode(code, false);
            return true;
        }
        // The plugin is started again once the current event is over.
        const QString uuid = entry.uuid;
        // Until the timer fires the entry stays in the registry, where takeAndStop picks it up. If
        // it is removed before then, the restart finds nothing and ends.
        QTimer::singleShot(0, this, [this, uuid] {
            emit pluginConnectionLost(uuid);
            restartAfterLoss(uuid);
        });
        return false;
    }
    socket->deleteLater();
    return false;
}

void KXPluginManager::onUninstallPlugin(const QString &folderName, const QString &parentFolder)
{
    // The folder goes next: what was answered of its actions is not kept.
    forgetActionIndex();
    // A plugin that ended and waits for its restart has no entry any more; its restart goes too.
    endWaitingRestarts(folderName);
    PluginCode code;
    {
        QMutexLocker locker(&releaseMutex);
        const auto found = codeInFolder(parentFolder + QLatin1Char('/') + folderName);
        if (found == pluginCodes.constEnd())
            return;
        // The key is copied because take invalidates the iterator.
        const QString key = found.key();
        code = pluginCodes.take(key);
        KXServices::get<PluginApplicationMonitor>().removeMonitorApplication(code.uuid);
    }
    stopPluginCode(code, false);
}

void KXPluginManager::stopPlugin(const QString &folderName, const QString &parentFolder)
{
    // The shared path touches no files; it stops the plugin, cancels its waiting restart and
    // forgets the action index.
    onUninstallPlugin(folderName, parentFolder);
}

void KXPluginManager::changeReststartPluginProgressLoadedState()
{
    // Walks the registry under its lock; which mark the running entries should get is not
    // settled, so every entry stays as it is.
    QMutexLocker locker(&releaseMutex);
}

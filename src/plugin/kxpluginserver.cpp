#include "plugin/kxpluginserver.h"

#include "common/utilities_json.h"
#include "devicemodel/utilities_devicedescription.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/pluginmanifestcheck.h"
#include "common/kxservices.h"
#include "plugin/pluginneighbours.h"
#include "system/kxprocesspeer.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

// The server object: listening, accepting, the intake of messages with its limits, registration
// and closed connections.

KXPluginServer *KXPluginServer::instancePointer = nullptr;
bool KXPluginServer::backgroundTakeoverPending = false;

namespace {

quint16 preferredPort = KXPluginServer::defaultPort;
int testFloodMessages = 0;
int testFloodMs = 0;

QString connectionName(const QWebSocket *socket)
{
    return QStringLiteral("0x%1").arg(quintptr(socket), 0, 16);
}

// The connection under a web socket, which the web socket does not give away: the server keeps
// it among its children.
QTcpSocket *connectionOf(QWebSocketServer *server, const QWebSocket *socket)
{
    QTcpSocket *tcp = nullptr;
    for (QTcpSocket *candidate : server->findChildren<QTcpSocket *>()) {
        if (candidate->localPort() == socket->localPort() && candidate->peerPort() == socket->peerPort()
            && candidate->peerAddress() == socket->peerAddress())
            tcp = candidate;
    }
    return tcp;
}

// How long a refused peer may go on sending before its connection is cut.
constexpr int kDrainMs = 5000;

// A peer refused mid-message is still sending: a connection closed with its bytes unread is
// reset, and the peer loses the close frame with it. So the connection is kept on a second
// handle: the close frame goes out, our side stops writing, and whatever still arrives is read
// and dropped until the peer closes (or the time runs out).
void drainAfterClose(QWebSocketServer *server, QWebSocket *socket)
{
    QTcpSocket *tcp = connectionOf(server, socket);
    if (!tcp || tcp->socketDescriptor() < 0)
        return;
    tcp->flush();
    const int fd = ::dup(int(tcp->socketDescriptor()));
    if (fd < 0)
        return;
    ::shutdown(fd, SHUT_WR);
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    auto finish = [notifier, fd] {
        if (!notifier->isEnabled())
            return;
        notifier->setEnabled(false);
        ::close(fd);
        notifier->deleteLater();
    };
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd, finish] {
        char sink[64 * 1024];
        const ssize_t got = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            finish();
    });
    QTimer::singleShot(kDrainMs, notifier, finish);
}

} // namespace

KXPluginServer::KXPluginServer()
    : serverPort(preferredPort)
{
    if (testFloodMessages > 0) {
        floodMessages = testFloodMessages;
        floodMs = testFloodMs;
    }
    webSocketServer = new QWebSocketServer(QStringLiteral("KXPluginServer"), QWebSocketServer::NonSecureMode, this);
    connect(webSocketServer, &QWebSocketServer::originAuthenticationRequired, this, &KXPluginServer::checkOrigin);
    connect(webSocketServer, &QWebSocketServer::newConnection, this, &KXPluginServer::handleNewConnection);
    // Out of file handles, the server stops taking connections; it takes them again shortly
    // rather than never.
    connect(webSocketServer, &QWebSocketServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        qWarning().noquote() << "Plugin websocket server cannot take a connection:" << webSocketServer->errorString()
                             << "- trying again shortly";
        webSocketServer->pauseAccepting();
        QTimer::singleShot(250, this, [this] {
            if (!isReleased && webSocketServer)
                webSocketServer->resumeAccepting();
        });
    });
    startListen(serverPort);
    createCaptureHelpers();
}

KXPluginServer::~KXPluginServer()
{
    isReleased = true;
    releaseCaptureHelpers();
    if (webSocketServer) {
        webSocketServer->disconnect();
        webSocketServer->close();
    }
}

KXPluginServer *KXPluginServer::instance()
{
    if (!instancePointer)
        instancePointer = new KXPluginServer();
    return instancePointer;
}

KXPluginServer *KXPluginServer::existingInstance()
{
    return instancePointer;
}

void KXPluginServer::release()
{
    delete instancePointer;
    instancePointer = nullptr;
}

void KXPluginServer::setPreferredPortForTesting(quint16 port)
{
    preferredPort = port;
}

void KXPluginServer::setFloodLimitForTesting(int messages, int windowMs)
{
    testFloodMessages = messages;
    testFloodMs = windowMs;
}

bool KXPluginServer::isListening() const
{
    return webSocketServer && webSocketServer->isListening();
}

bool KXPluginServer::startListen(quint16 port)
{
    if (isReleased || !webSocketServer)
        return false;
    if (webSocketServer->isListening())
        return true;
    if (webSocketServer->listen(QHostAddress::LocalHost, port)) {
        serverPort = webSocketServer->serverPort();
        return true;
    }
    // A taken port is expected now and then; another one is taken.
    qWarning().noquote() << "Plugin websocket server cannot listen on port" << port << "because of"
                         << webSocketServer->errorString() << "- trying another port";
    // Plugins learn the port when they are started, so the next one is taken at once rather
    // than later: one the system knows to be free.
    if (port != 0 && webSocketServer->listen(QHostAddress::LocalHost, 0)) {
        serverPort = webSocketServer->serverPort();
        qInfo().noquote() << "Plugin websocket server listens on port" << serverPort;
        return true;
    }
    do {
        serverPort = Utilities::getsARandomServerPort();
    } while (serverPort == port);
    QTimer::singleShot(500, this, [this] { startListen(serverPort); });
    return false;
}

void KXPluginServer::setIsSleeping(bool sleeping)
{
    isSleeping = sleeping;
}

void KXPluginServer::removeWebsocketDisconnection(QWebSocket *socket)
{
    QMutexLocker locker(&mutex);
    disconnectedSockets.removeOne(socket);
}

// ---- Accepting ------------------------------------------------------------------------------------

void KXPluginServer::checkOrigin(QWebSocketCorsAuthenticator *authenticator)
{
    // Local programs send no Origin, the application's own pages "file://", "null" or "qrc:";
    // a page of a web site open in a browser sends its http(s) address and is refused, so that
    // no site can drive the application.
    const QString origin = authenticator->origin().trimmed();
    const QString scheme = QUrl(origin).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        qWarning().noquote() << "Plugin server refused a connection from the web site" << origin;
        authenticator->setAllowed(false);
        return;
    }
    authenticator->setAllowed(true);
}

void KXPluginServer::handleNewConnection()
{
    while (webSocketServer->hasPendingConnections()) {
        QPointer<QWebSocket> socket = webSocketServer->nextPendingConnection();
        if (!socket)
            continue;
        if (connections.size() >= maximumConnections) {
            if (!toldConnectionLimit)
                qWarning().noquote()
                    << QStringLiteral("Plugin websocket server: %1 connections are open; further ones are refused")
                           .arg(maximumConnections);
            toldConnectionLimit = true;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        toldConnectionLimit = false;
        disconnectedSockets.removeOne(socket.data());
        // A frame or message over the limit is refused when its header announces it, before its
        // bytes are taken in; the stream cannot go on past it, so the connection closes.
        socket->setMaxAllowedIncomingFrameSize(quint64(maximumMessageBytes));
        socket->setMaxAllowedIncomingMessageSize(quint64(maximumMessageBytes));
        // Key events are small and come one at a time: each goes out at once, not held back until
        // the plugin acknowledges the one before (which it may delay for tens of milliseconds).
        if (QTcpSocket *tcp = connectionOf(webSocketServer, socket.data()))
            tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Called before the socket closes its side: an oversized message gets its close frame
        // through to a peer still sending.
        connect(socket, &QWebSocket::aboutToClose, this, [this, socket] {
            if (socket && socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
                drainAfterClose(webSocketServer, socket.data());
        });
        Connection state;
        state.window.start();
        connections.insert(socket.data(), state);
        QWebSocket *raw = socket.data();
        connect(socket, &QObject::destroyed, this, [this, raw] { connections.remove(raw); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { onSocketDisconnected(socket); });
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, socket](const QByteArray &message) { onBinaryMessageReceived(socket, message); });
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &message) { onTextMessageReceived(socket, message); });
        // A connection that never says who it is holds a handle for nothing. The server is the
        // timer's owner (a socket may outlive it); the guarded pointer tells of a socket gone.
        QTimer::singleShot(registrationTimeoutMs, this, [this, socket] {
            if (!socket || isReleased || !connections.value(socket.data()).uuid.isEmpty())
                return;
            qWarning().noquote() << QStringLiteral("Plugin connection %1 closed: it did not register within %2 ms")
                                        .arg(connectionName(socket))
                                        .arg(registrationTimeoutMs);
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Registration expected"));
        });
    }
}

// ---- Intake ---------------------------------------------------------------------------------------

bool KXPluginServer::reject(QWebSocket *socket, const QString &kind, const QString &detail)
{
    auto it = connections.find(socket);
    // Events the server does not take are told once per name: a plugin that sends several
    // learns of each of them.
    const QString reportKey = kind == QLatin1String("unknown event") ? kind + QLatin1Char(':') + detail : kind;
    if (it == connections.end() || it->reported.contains(reportKey))
        return false;
    it->reported.insert(reportKey);
    qWarning().noquote()
        << QStringLiteral(
               "Plugin connection %1%2: dropped a message: %3%4; further ones of this kind are dropped without a log line")
               .arg(connectionName(socket), it->uuid.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(it->uuid),
                    kind, detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail));
    return false;
}

bool KXPluginServer::withinFloodLimit(QWebSocket *socket)
{
    auto it = connections.find(socket);
    if (it == connections.end())
        return false;
    if (it->window.elapsed() >= floodMs) {
        it->window.restart();
        it->windowCount = 0;
    }
    if (++it->windowCount <= floodMessages)
        return true;
    return reject(socket, QStringLiteral("flood"),
                  QStringLiteral("more than %1 messages within %2 ms").arg(floodMessages).arg(floodMs));
}

void KXPluginServer::onBinaryMessageReceived(QPointer<QWebSocket> socket, const QByteArray &message)
{
    if (!socket)
        return;
    if (message.size() > maximumMessageBytes) {
        reject(socket, QStringLiteral("message too large"),
               QStringLiteral("%1 bytes, at most %2").arg(message.size()).arg(maximumMessageBytes));
        return;
    }
    handleMessage(socket, QString::fromUtf8(message), message.size());
}

void KXPluginServer::onTextMessageReceived(QPointer<QWebSocket> socket, const QString &message)
{
    if (!socket)
        return;
    // UTF-16 length bounds the UTF-8 size from below and by three from above; the exact size
    // is only computed near the cap.
    qint64 bytes = message.size();
    if (qint64(message.size()) * 3 > maximumMessageBytes)
        bytes = message.toUtf8().size();
    if (bytes > maximumMessageBytes) {
        reject(socket, QStringLiteral("message too large"),
               QStringLiteral("%1 bytes, at most %2").arg(bytes).arg(maximumMessageBytes));
        return;
    }
    handleMessage(socket, message, bytes);
}

void KXPluginServer::handleMessage(QWebSocket *socket, const QString &text, qint64 bytes)
{
    Q_UNUSED(bytes)
    if (!withinFloodLimit(socket))
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        reject(socket, QStringLiteral("not JSON"), error.errorString());
        return;
    }
    if (!document.isObject()) {
        reject(socket, QStringLiteral("not a JSON object"));
        return;
    }
    dispatch(socket, text, document.object());
}

// ---- Registration ---------------------------------------------------------------------------------

void KXPluginServer::registerConnection(QWebSocket *socket, const QString &uuid, bool propertyInspector)
{
    KXPluginManager *manager = KXPluginManager::instance();
    if (KXPluginManager::isInstancePointerRelease() || !manager)
        return;
    Connection &state = connections[socket];
    if (!state.uuid.isEmpty() && state.uuid != uuid) {
        reject(socket, QStringLiteral("registration refused"),
               QStringLiteral("the connection is registered already under another UUID"));
        return;
    }
    const KXPluginManager::RegistrationCheck check = manager->checkRegistration(uuid, propertyInspector, socket);
    QString refusal;
    if (check != KXPluginManager::RegistrationCheck::Accepted) {
        static const char *const reasons[] = {"", "the UUID was not handed out by the application",
                                              "the UUID was handed out for the other kind of registration",
                                              "the UUID is in use by another connection",
                                              "the UUID was used by a connection that has closed"};
        refusal = QString::fromLatin1(reasons[int(check)]);
    } else {
        // The UUID alone proves nothing: any local process can read a plugin's command line.
        refusal = peerRefusal(socket, manager->peerRule(uuid));
    }
    if (!refusal.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Plugin connection %1: %2 refused: %3")
                                    .arg(connectionName(socket),
                                         propertyInspector ? QStringLiteral("registerPropertyInspector")
                                                           : QStringLiteral("registerPlugin"),
                                         refusal);
        // An unknown peer gets nothing: the connection ends here.
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Registration refused"));
        return;
    }

    manager->setPluginWebSocket(uuid, socket);
    PluginCode code = manager->getPluginCode(uuid);
    state.uuid = uuid;
    state.propertyInspector = propertyInspector;
    state.pluginFolder = manager->issuedPluginFolder(uuid);

    if (code.wakeUpPending) {
        systemDidWakeUp(uuid);
        code.wakeUpPending = false;
    }
    const QString pluginUUID = propertyInspector ? manager->getPluginCode(QString(), state.pluginFolder).uuid : uuid;
    if (propertyInspector) {
        code.uuid = uuid;
        code.isPropertyInspector = true;
        manager->setPluginCode(uuid, code);
        qInfo().noquote() << "onTextMessageReceived"
                          << QStringLiteral("Property inspector %1 %2 is now connected").arg(uuid, code.folderName);
        if (commandHandler)
            commandHandler->onRegisterPropertyInspector(
                PluginCommand::fromPlugin(pluginUUID, state.pluginFolder, uuid, uuid, uuid));
        emit sigRegisterPropertyInspector(uuid);
        return;
    }
    code.isPropertyInspector = false;
    manager->setPluginCode(uuid, code);
    qInfo().noquote() << "onTextMessageReceived"
                      << QStringLiteral("Plugin %1 %2 is now connected").arg(uuid, code.folderName);
    QStringList watched;
    if (!code.folderName.isEmpty()) {
        const QStringList list = PluginManifestCheck::applicationsToMonitor(
            manager->getThirdPartyPluginData(code.folderName));
        PluginApplicationMonitor &monitor = KXServices::get<PluginApplicationMonitor>();
        for (const QString &application : list) {
            if (application.isEmpty())
                continue;
            if (monitor.applicationIsLaunched(application))
                applicationDidLaunch(uuid, application);
            watched.append(application);
        }
        monitor.addMonitorApplication(uuid, watched);
    }
    if (commandHandler)
        commandHandler->onRegisterPlugin(PluginCommand::fromPlugin(uuid, state.pluginFolder, uuid, QString(), uuid));
    emit sigRegisterPlugin(uuid);
}

QString KXPluginServer::peerRefusal(const QWebSocket *socket, const KXPluginManager::PeerRule &rule) const
{
    const KXProcessPeer::TcpEnd end = KXProcessPeer::tcpSocket(socket->peerAddress(), socket->peerPort(),
                                                               socket->localAddress(), socket->localPort());
    if (!end.found)
        return QStringLiteral("the other end of the connection is not in the system's socket tables");
    if (end.uid != ::geteuid())
        return QStringLiteral("the other end runs as another user (%1)").arg(end.uid);
    if (rule.ownWebViews) {
        const pid_t self = ::getpid();
        if (KXProcessPeer::holdsSocket(self, end.inode))
            return QString();
        // The web engine may connect from one of its helper processes.
        for (pid_t pid : KXProcessPeer::processTree(self)) {
            if (pid != self && KXProcessPeer::programName(pid).startsWith(QLatin1String("QtWebEngineProcess"))
                && KXProcessPeer::holdsSocket(pid, end.inode))
                return QString();
        }
    }
    if (rule.processRoot > 0
        && KXProcessPeer::holderOf(end.inode, KXProcessPeer::processTree(pid_t(rule.processRoot))) > 0)
        return QString();
    return rule.ownWebViews ? QStringLiteral("the other end is none of the application's own web views")
                            : QStringLiteral("the other end is not the process started for the plugin");
}

// ---- Closed connections ---------------------------------------------------------------------------

void KXPluginServer::onSocketDisconnected(QPointer<QWebSocket> socket)
{
    QMutexLocker locker(&mutex);
    if (!socket)
        return;
    if (socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
        qWarning().noquote() << QStringLiteral(
                                    "Plugin connection %1: refused a message: message too large (over %2 bytes); "
                                    "the connection is closed")
                                    .arg(connectionName(socket))
                                    .arg(maximumMessageBytes);
    else if (socket->closeCode() != QWebSocketProtocol::CloseCodeNormal)
        qCritical().noquote() << "onSocketDisconnected" << connectionName(socket) << socket->closeCode()
                              << socket->closeReason();
    disconnectedSockets.append(socket.data());
    const QString registered = connections.value(socket.data()).uuid;
    KXPluginManager *manager = KXPluginManager::isInstancePointerRelease() ? nullptr : KXPluginManager::instance();
    if (!manager) {
        socket->deleteLater();
        return;
    }
    if (!registered.isEmpty()) {
        manager->markRegistrationSpent(registered);
        if (commandHandler)
            commandHandler->onConnectionClosed(registered);
        emit sigConnectionClosed(registered);
    }
    const PluginCode code = manager->getPluginCode(socket);
    if (code.uuid.isEmpty() && !code.webSocket) {
        socket->deleteLater();
        return;
    }
    qInfo().noquote() << "onSocketDisconnected"
                      << (code.isPropertyInspector ? QStringLiteral("Property inspector %1 %2 is now disconnected")
                                                   : QStringLiteral("Plugin %1 %2 is now disconnected"))
                             .arg(code.uuid, code.folderName);
    if (isSleeping) {
        if (code.webView) {
            manager->updatePluginCodeSocket(socket, nullptr);
            socket->deleteLater();
        } else {
            manager->removePluginCode(socket);
        }
        return;
    }
    for (auto it = backgroundDeviceSockets.constBegin(); it != backgroundDeviceSockets.constEnd(); ++it) {
        if (it.value() && it.value().data() == socket.data()) {
            // The server's own stop, sent by no plugin.
            if (commandHandler)
                commandHandler->onStopBackGround(PluginCommand::fromApplication(), it.key(), true, true);
            break;
        }
    }
    qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
        QStringLiteral("尝试重新加载插件或者移除相关数据"),
        QStringLiteral("Trying to reload the plugin or remove its data"));
    manager->removePluginCode(socket);
}

#include "app/kxapplication.h"

#include "kxlibrary/timertool.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMutexLocker>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int connectWaitMs = 1500;
constexpr int writeWaitMs = 30000;
constexpr unsigned int pressInterval = 1000;

// Connections come only from this user's own processes: the socket's folder and mode keep
// others out, and the peer's user id is checked again on every connection.
bool peerIsThisUser(QLocalSocket *socket)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

} // namespace

KXApplication::KXApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    auto *timer = new TimerTool(this);
    timer->setTimerInterval(int(pressInterval));
    timer->startTimerTool(0);
    m_timerTool = timer;
}

KXApplication::~KXApplication()
{
    delete m_localServer;
    m_localServer = nullptr;
}

QString KXApplication::localServerPath(const QString &serverName)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QFileInfo info(runtime);
        if (info.isAbsolute() && info.isDir() && info.ownerId() == ::geteuid())
            return QDir(runtime).filePath(serverName);
    }
    return QDir(QDir::tempPath()).filePath(serverName + QLatin1Char('-') + QString::number(::geteuid()));
}

int KXApplication::initLocalServer(const QString &serverName)
{
    const QString path = localServerPath(serverName);
    // Two instances started at the same moment must not both find no server and then take the
    // name from each other: the probe and the listen happen under a lock of the user's.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(120000);
    const bool locked = lock.tryLock(2 * connectWaitMs + writeWaitMs);
    const int result = probeAndListen(path);
    if (locked)
        lock.unlock();
    return result;
}

int KXApplication::probeAndListen(const QString &path)
{
    {
        QLocalSocket socket;
        socket.connectToServer(path, QIODevice::ReadWrite);
        // The first instance answered: the arguments go to it at once and this one ends.
        if (socket.waitForConnected(connectWaitMs)) {
            // A second start is an ordinary event, not a failure.
            qInfo() << "Another instance is already running. Handing the arguments over.";
            const QByteArray message = KXApplication::encodeRequest(arguments());
            bool sent = false;
            if (socket.write(message) == -1) {
                qCritical() << "Failed to send data:" << socket.errorString();
            } else if (socket.waitForBytesWritten(writeWaitMs)) {
                qInfo() << "Data sent successfully";
                sent = true;
            } else {
                qCritical() << "Failed to send data:" << socket.errorString();
            }
            socket.disconnectFromServer();
            if (sent || socket.error() != QLocalSocket::PeerClosedError)
                return 1;
            // The other instance closed while this one wrote: it may have been ending.
            QLocalSocket again;
            again.connectToServer(path, QIODevice::ReadWrite);
            if (again.waitForConnected(connectWaitMs)) {
                again.disconnectFromServer();
                return 1;
            }
            qInfo() << "Previous instance exited. Current instance will run normally.";
        }
    }

    // A socket left behind by an instance that ended without closing its server.
    QLocalServer::removeServer(path);

    delete m_localServer;
    // A child of the application, deleted with it (or before, when replaced).
    m_localServer = new QLocalServer(this);
    m_localServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_localServer, &QLocalServer::newConnection, this, &KXApplication::handleNewConnection);
    if (m_localServer->listen(path))
        return 0;
    qCritical() << "Failed to start local server:" << m_localServer->errorString();
    delete m_localServer;
    m_localServer = nullptr;
    return 2;
}

void KXApplication::handleNewConnection()
{
    QMutexLocker locker(&m_clientMutex);
    if (!m_localServer)
        return;
    QLocalSocket *client = m_localServer->nextPendingConnection();
    if (!client)
        return;
    if (!peerIsThisUser(client)) {
        qWarning() << "Refused a connection of another user to the instance socket";
        client->abort();
        client->deleteLater();
        return;
    }
    m_client = client;
    connect(client, &QLocalSocket::disconnected, this, &KXApplication::handleClientDisconnected);
    connect(client, &QLocalSocket::readyRead, this, &KXApplication::handleClientReadyRead);
}

// Both slots act on the connection that sent the signal: with two second instances connected
// at once, each one's text is read from its own connection. A request is handed on whole, once
// its sender has closed the connection.
void KXApplication::handleClientDisconnected()
{
    QMutexLocker locker(&m_clientMutex);
    QLocalSocket *client = qobject_cast<QLocalSocket *>(sender());
    if (!client)
        client = m_client.data();
    if (!client)
        return;
    // What arrived with the close is part of the request.
    if (client->bytesAvailable() > 0)
        readRequest(client);
    const auto request = m_requests.constFind(client);
    const bool whole = request != m_requests.constEnd() && !client->property("kxDropped").toBool();
    const QByteArray message = whole ? request.value() : QByteArray();
    m_requests.remove(client);
    client->deleteLater();
    if (m_client == client)
        m_client = nullptr;
    if (!message.isEmpty())
        emit receivedMessage(message);
}

void KXApplication::handleClientReadyRead()
{
    QMutexLocker locker(&m_clientMutex);
    QLocalSocket *client = qobject_cast<QLocalSocket *>(sender());
    if (!client)
        client = m_client.data();
    if (client)
        readRequest(client);
}

void KXApplication::readRequest(QLocalSocket *client)
{
    if (client->property("kxDropped").toBool()) {
        client->readAll();
        return;
    }
    QByteArray &request = m_requests[client];
    const QByteArray arrived = client->read(maxRequestBytes + 1 - request.size());
    request += arrived;
    if (request.size() <= maxRequestBytes)
        return;
    // Too large for arguments: dropped unread, and only its size is logged.
    const qint64 seen = request.size() + client->bytesAvailable();
    qWarning() << "Dropped a request of another instance: more than" << maxRequestBytes << "bytes (" << seen
               << "bytes arrived)";
    client->setProperty("kxDropped", true);
    m_requests.remove(client);
    client->abort();
}

bool KXApplication::takePress(TimerTool *timer, QEvent::Type type)
{
    if (!timer || timer->getCurrentTime() < pressInterval)
        return false;
    if (type == QEvent::MouseButtonPress) {
        timer->setCurrentTime(0);
        return true;
    }
    timer->setCurrentTime(pressInterval);
    return false;
}

bool KXApplication::notify(QObject *receiver, QEvent *event)
{
    // Presses happen on the main thread; events of other threads leave the count alone.
    if (event && QThread::currentThread() == thread() && takePress(m_timerTool.data(), event->type()))
        emit pressedWindow();
    return QApplication::notify(receiver, event);
}

QByteArray KXApplication::encodeRequest(const QStringList &arguments)
{
    return QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
}

QStringList KXApplication::decodeRequest(const QString &request)
{
    if (request.startsWith(QLatin1Char('['))) {
        const QJsonDocument document = QJsonDocument::fromJson(request.toUtf8());
        if (document.isArray()) {
            QStringList elements;
            for (const QJsonValue &value : document.array())
                elements << value.toString();
            return elements;
        }
    }
    return request.split(QLatin1Char(';'));
}

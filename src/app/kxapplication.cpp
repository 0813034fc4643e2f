#include "app/kxapplication.h"

#include "kxlibrary/timertool.h"

#include <QDir>
#include <QFileInfo>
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
constexpr int recheckDelaySeconds = 3;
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
    const bool locked = lock.tryLock(2 * (connectWaitMs + writeWaitMs) + recheckDelaySeconds * 1000);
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
        if (socket.waitForConnected(connectWaitMs)) {
            qCritical() << "Another instance is already running. Waiting 3s to recheck...";
            socket.disconnectFromServer();
            QThread::sleep(recheckDelaySeconds);
            socket.connectToServer(path, QIODevice::ReadWrite);
            if (socket.waitForConnected(connectWaitMs)) {
                const QByteArray message = arguments().join(QLatin1Char(';')).toUtf8();
                if (socket.write(message) == -1) {
                    qCritical() << "Failed to send data:" << socket.errorString();
                } else if (socket.waitForBytesWritten(writeWaitMs)) {
                    qInfo() << "Data sent successfully";
                } else {
                    qCritical() << "Failed to send data:" << socket.errorString();
                }
                socket.disconnectFromServer();
                return 1;
            }
            qInfo() << "Previous instance exited. Current instance will run normally.";
        }
    }

    // A socket left behind by an instance that ended without closing its server.
    QLocalServer::removeServer(path);

    delete m_localServer;
    m_localServer = new QLocalServer;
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
// at once, each one's text is read from its own connection.
void KXApplication::handleClientDisconnected()
{
    QMutexLocker locker(&m_clientMutex);
    QLocalSocket *client = qobject_cast<QLocalSocket *>(sender());
    if (!client)
        client = m_client.data();
    if (!client)
        return;
    client->deleteLater();
    if (m_client == client)
        m_client = nullptr;
}

void KXApplication::handleClientReadyRead()
{
    QMutexLocker locker(&m_clientMutex);
    QLocalSocket *client = qobject_cast<QLocalSocket *>(sender());
    if (!client)
        client = m_client.data();
    if (client)
        emit receivedMessage(client->readAll());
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

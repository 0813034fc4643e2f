#include "app/kxapplication.h"

#include "kxlibrary/timertool.h"
#include "system/kxlocallistener.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QLockFile>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int connectWaitMs = 1500;
constexpr int writeWaitMs = 30000;
constexpr int confirmWaitMs = 10000;
constexpr int handOverAttempts = 3;
constexpr char handOverConfirmation[] = "taken";
constexpr unsigned int pressInterval = 1000;

// A folder only this user can enter: a real folder (no link), owned by the user, with no access
// for anyone else. A folder of ours is made when missing and narrowed when too open; one the
// system gave (the runtime folder) is only taken as it is.
bool usablePrivateFolder(const QString &path, bool ours)
{
    const QByteArray name = QFile::encodeName(path);
    if (ours && ::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && (!ours || ::chmod(name.constData(), 0700) != 0))
        return false;
    return true;
}

} // namespace

KXApplication::KXApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    auto *timer = new TimerTool(this);
    timer->setTimerInterval(int(pressInterval));
    timer->startTimerTool(0);
    m_timerTool = timer;
    // Whatever ends the event loop, a request that comes after it would never be acted on.
    connect(this, &QCoreApplication::aboutToQuit, this, &KXApplication::stopTakingRequests);
}

KXApplication::~KXApplication()
{
    delete m_localServer;
    m_localServer = nullptr;
    // Last of all: a start waiting for this instance to end runs from here.
    m_instanceLock.reset();
}

void KXApplication::stopTakingRequests()
{
    QMutexLocker locker(&m_clientMutex);
    if (!m_localServer || !m_localServer->isListening())
        return;
    qInfo() << "The program is quitting: no more requests of other starts are taken";
    // What the connections sent so far is no request: they are closed without a word, and
    // their senders try again.
    for (auto it = m_requests.keyBegin(); it != m_requests.keyEnd(); ++it)
        (*it)->setProperty("kxDropped", true);
    m_requests.clear();
    m_localServer->close();
}

void KXApplication::holdInstanceLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".running"));
    // Only the end of its holder frees it, however long that instance ran; a holder that died
    // leaves a lock that is taken over at once.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        qInfo() << "The previous instance is still ending; this start waits for it";
        if (!lock->tryLock(previousEndWaitMs)) {
            qWarning() << "The previous instance did not end within" << previousEndWaitMs / 1000
                       << "s; this start runs all the same";
            return;
        }
        qInfo() << "The previous instance has ended";
    }
    m_instanceLock = std::move(lock);
}

QString KXApplication::privateSocketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isAbsolute() && usablePrivateFolder(runtime, false))
        return runtime;
    // A name others can guess: whoever made it first owns it, so its owner is checked.
    const QString shared = QDir(QDir::tempPath()).filePath(QStringLiteral("kexora-") + QString::number(::geteuid()));
    if (usablePrivateFolder(shared, true))
        return shared;
    qWarning().noquote() << "The folder" << shared
                         << "is not this user's own; the instance socket lies in the application data";
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return QString();
    const QString own = QDir(data).filePath(QStringLiteral("run"));
    return usablePrivateFolder(own, true) ? own : QString();
}

QString KXApplication::localServerPath(const QString &serverName)
{
    const QString folder = privateSocketFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(serverName);
}

int KXApplication::initLocalServer(const QString &serverName)
{
    const QString path = localServerPath(serverName);
    if (path.isEmpty()) {
        qCritical() << "Failed to start local server:"
                    << "no private folder for the instance socket";
        return 2;
    }
    // Two instances started at the same moment must not both find no server and then take the
    // name from each other: the probe and the listen happen under a lock of the user's.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(120000);
    const bool locked = lock.tryLock(2 * connectWaitMs + writeWaitMs + previousEndWaitMs);
    const int result = probeAndListen(path);
    if (locked)
        lock.unlock();
    return result;
}

int KXApplication::probeAndListen(const QString &path)
{
    const QByteArray message = KXApplication::encodeRequest(arguments()) + '\n';
    for (int attempt = 1;; ++attempt) {
        const HandOver outcome = handOver(path, message);
        if (outcome == HandOver::Taken)
            return 1;
        // Another user's socket in this user's folder is not answered: this instance takes
        // the name.
        if (outcome == HandOver::Refused)
            break;
        if (outcome == HandOver::NobodyListens) {
            if (attempt > 1)
                qInfo() << "Previous instance exited. Current instance will run normally.";
            break;
        }
        // Still connected but no word in time: the instance is busy and may yet act on the
        // request, so it is not sent again.
        if (outcome == HandOver::Unanswered) {
            qCritical() << "The running instance did not confirm this start's arguments within" << confirmWaitMs / 1000
                        << "s; it is busy and may open them later.";
            return 3;
        }
        // The connection was closed without a confirmation (dropped, or the instance was
        // ending): tried again a few times, then this start says so.
        if (attempt >= handOverAttempts) {
            qCritical() << "The running instance did not take this start's arguments (tried" << handOverAttempts
                        << "times); nothing was opened. Try again, or quit the running instance first.";
            return 3;
        }
        qWarning() << "The running instance did not confirm the arguments; trying again";
        QThread::msleep(250 * attempt);
    }

    holdInstanceLock(path);
    // A socket left behind by an instance that ended without closing its server; only a
    // socket is ever removed.
    struct stat info
    {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode))
        ::unlink(QFile::encodeName(path).constData());

    delete m_localServer;
    // A child of the application, deleted with it (or before, when replaced).
    KXLocalListener::Limits limits;
    limits.maximumConnections = maxConnections;
    limits.idleMs = idleConnectionMs;
    limits.readBufferBytes = maxRequestBytes + 1;
    m_localServer = new KXLocalListener(limits, this);
    connect(m_localServer, &KXLocalListener::newConnection, this, &KXApplication::handleNewConnection);
    QString error;
    if (m_localServer->listen(path, &error))
        return 0;
    qCritical() << "Failed to start local server:" << error;
    delete m_localServer;
    m_localServer = nullptr;
    return 2;
}

KXApplication::HandOver KXApplication::handOver(const QString &path, const QByteArray &message)
{
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::ReadWrite);
    if (!socket.waitForConnected(connectWaitMs))
        return HandOver::NobodyListens;
    uid_t serverUser = 0;
    // Arguments may carry a sign-in token: they go only to this user's own instance.
    if (!KXLocalListener::peerUser(socket.socketDescriptor(), &serverUser) || serverUser != ::geteuid()) {
        qCritical() << "The instance socket is held by another user; it is not answered";
        socket.abort();
        return HandOver::Refused;
    }
    // The first instance answered: the arguments go to it at once and this one ends. A second
    // start is an ordinary event, not a failure.
    qInfo() << "Another instance is already running. Handing the arguments over.";
    if (socket.write(message) == -1 || !socket.waitForBytesWritten(writeWaitMs)) {
        qWarning() << "Failed to send data:" << socket.errorString();
        return HandOver::NotConfirmed;
    }
    // The instance confirms a request it took with a line of its own.
    QByteArray answer;
    QDeadlineTimer deadline(confirmWaitMs);
    while (!answer.contains('\n') && !deadline.hasExpired() && socket.state() == QLocalSocket::ConnectedState) {
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            answer += socket.readAll();
    }
    answer += socket.readAll();
    const bool stillConnected = socket.state() == QLocalSocket::ConnectedState;
    socket.disconnectFromServer();
    if (answer.startsWith(handOverConfirmation)) {
        qInfo() << "Data sent successfully";
        return HandOver::Taken;
    }
    return stillConnected ? HandOver::Unanswered : HandOver::NotConfirmed;
}

void KXApplication::handleNewConnection(QLocalSocket *client)
{
    QMutexLocker locker(&m_clientMutex);
    if (!m_localServer || !client)
        return;
    // The listener has refused every connection of another user.
    m_client = client;
    // A connection the listener drops (silent too long) takes its part of a request with it.
    connect(client, &QObject::destroyed, this, [this, client] {
        QMutexLocker lock(&m_clientMutex);
        m_requests.remove(client);
    });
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
    if (!message.isEmpty()) {
        emit requestArriving(message);
        emit receivedMessage(message);
    }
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
    // Nothing more is read from a connection whose request was dropped or taken.
    if (client->property("kxDropped").toBool() || client->property("kxTaken").toBool()) {
        client->readAll();
        return;
    }
    QByteArray &request = m_requests[client];
    const QByteArray arrived = client->read(maxRequestBytes + 1 - request.size());
    request += arrived;
    const qsizetype end = request.indexOf('\n');
    if (end >= 0 && end <= maxRequestBytes) {
        // A request ended by a line feed is confirmed before it is acted on, so that the
        // second start knows it was taken; the request's own work may take long. What of it
        // must outlive this run is kept first: a program that ends once the second start has
        // its confirmation has not lost it.
        const QByteArray message = request.left(end);
        m_requests.remove(client);
        if (!message.isEmpty())
            emit requestArriving(message);
        client->setProperty("kxTaken", true);
        client->write(QByteArray(handOverConfirmation) + '\n');
        client->flush();
        client->disconnectFromServer();
        if (!message.isEmpty())
            emit receivedMessage(message);
        return;
    }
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

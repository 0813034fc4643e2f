#include "system/kxlocallistener.h"

#include <QDebug>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariant>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How long accepting rests when the process has no file handle left for a new connection.
constexpr int kHandlesRestMs = 250;

// In nanoseconds of a steady clock: fine enough that connections taken one after another are
// never quiet for the same time.
qint64 now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

KXLocalListener::KXLocalListener(const Limits &limits, QObject *parent)
    : QObject(parent)
    , m_limits(limits)
{
    m_resume = new QTimer(this);
    m_resume->setSingleShot(true);
    connect(m_resume, &QTimer::timeout, this, [this] {
        if (m_notifier)
            m_notifier->setEnabled(true);
        acceptPending();
    });
    m_idleCheck = new QTimer(this);
    m_idleCheck->setInterval(qBound(100, m_limits.idleMs / 4, 1000));
    connect(m_idleCheck, &QTimer::timeout, this, &KXLocalListener::dropIdle);
}

KXLocalListener::~KXLocalListener()
{
    close();
}

bool KXLocalListener::peerUser(qintptr descriptor, uid_t *uid)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    *uid = credentials.uid;
    return true;
}

bool KXLocalListener::listen(const QString &path, QString *error)
{
    close();
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof(address.sun_path))
        return fail(QStringLiteral("the socket path is empty or too long: %1").arg(path));
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(QStringLiteral("cannot listen at %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(code))));
    }
    ::chmod(name.constData(), 0600);
    struct stat info
    {};
    if (::listen(fd, 64) != 0 || ::stat(name.constData(), &info) != 0) {
        const int code = errno;
        ::close(fd);
        ::unlink(name.constData());
        return fail(QStringLiteral("cannot listen at %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(code))));
    }
    m_fd = fd;
    m_path = path;
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &KXLocalListener::acceptPending);
    return true;
}

void KXLocalListener::close()
{
    m_resume->stop();
    m_idleCheck->stop();
    delete m_notifier;
    m_notifier = nullptr;
    const QList<QLocalSocket *> sockets = m_lastActivity.keys();
    m_lastActivity.clear();
    for (QLocalSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    // Only the file this listener made: a later instance may have put its own at the path.
    const QByteArray name = QFile::encodeName(m_path);
    struct stat info
    {};
    if (::lstat(name.constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_dev == m_device
        && info.st_ino == m_inode)
        ::unlink(name.constData());
    m_path.clear();
}

void KXLocalListener::acceptPending()
{
    while (m_fd >= 0) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            const int code = errno;
            if (code == EINTR || code == ECONNABORTED)
                continue;
            if (code == EAGAIN || code == EWOULDBLOCK)
                return;
            // Out of handles (or another trouble of the moment): rest, then try again. The
            // socket and its file stay, so nobody takes this instance's place meanwhile.
            if (!m_toldHandles) {
                qWarning().noquote() << QStringLiteral(
                                            "Local socket %1: cannot take a connection (%2); trying again shortly")
                                            .arg(m_path, QString::fromLocal8Bit(std::strerror(code)));
                m_toldHandles = true;
            }
            if (m_notifier)
                m_notifier->setEnabled(false);
            m_resume->start(kHandlesRestMs);
            return;
        }
        m_toldHandles = false;
        uid_t uid = 0;
        if (!peerUser(fd, &uid) || uid != ::geteuid()) {
            qWarning().noquote() << QStringLiteral("Local socket %1: refused a connection of another user").arg(m_path);
            ::close(fd);
            continue;
        }
        if (connectionCount() >= m_limits.maximumConnections) {
            // A crowd of silent clients must not keep a newcomer waiting: the one quiet longest
            // makes room.
            if (!m_toldFull) {
                qWarning().noquote()
                    << QStringLiteral(
                           "Local socket %1: %2 connections are open; the one quiet longest is closed for each new one")
                           .arg(m_path)
                           .arg(m_limits.maximumConnections);
                m_toldFull = true;
            }
            dropQuietest();
        }
        adopt(fd);
    }
}

void KXLocalListener::adopt(int descriptor)
{
    auto *socket = new QLocalSocket(this);
    // Qt stops taking bytes from the system once this much waits unread: a client cannot make
    // the application hold more than that.
    socket->setReadBufferSize(m_limits.readBufferBytes);
    if (!socket->setSocketDescriptor(descriptor, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(descriptor);
        delete socket;
        return;
    }
    m_lastActivity.insert(socket, now());
    auto touch = [this, socket] {
        auto it = m_lastActivity.find(socket);
        if (it != m_lastActivity.end())
            *it = now();
    };
    connect(socket, &QLocalSocket::readyRead, this, touch);
    connect(socket, &QLocalSocket::bytesWritten, this, touch);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        forget(socket);
        socket->deleteLater();
    });
    if (!m_idleCheck->isActive())
        m_idleCheck->start();
    emit newConnection(socket);
}

void KXLocalListener::dropIdle()
{
    const qint64 limit = now() - qint64(m_limits.idleMs) * 1000000;
    const QList<QLocalSocket *> sockets = m_lastActivity.keys();
    for (QLocalSocket *socket : sockets) {
        if (m_lastActivity.value(socket) <= limit)
            drop(socket);
    }
}

void KXLocalListener::dropQuietest()
{
    QLocalSocket *quietest = nullptr;
    qint64 since = 0;
    for (auto it = m_lastActivity.cbegin(); it != m_lastActivity.cend(); ++it) {
        if (!quietest || it.value() < since) {
            quietest = it.key();
            since = it.value();
        }
    }
    if (quietest)
        drop(quietest);
}

void KXLocalListener::drop(QLocalSocket *socket)
{
    // Whatever it sent is no whole request: its readers see it dropped.
    socket->setProperty("kxDropped", true);
    forget(socket);
    socket->abort();
    socket->deleteLater();
}

void KXLocalListener::forget(QLocalSocket *socket)
{
    if (!m_lastActivity.remove(socket))
        return;
    // Told again once the crowd has thinned out (not after each place it gave up itself).
    if (connectionCount() < m_limits.maximumConnections / 2)
        m_toldFull = false;
    if (m_lastActivity.isEmpty())
        m_idleCheck->stop();
}

#pragma once

#include <QHash>
#include <QLocalSocket>
#include <QObject>
#include <QString>

#include <sys/types.h>

class QSocketNotifier;
class QTimer;

// A listening local (Unix) socket that holds up against a crowd of clients: connections only of
// this user, at most a number of them at once (when all places are taken, the connection quiet
// longest is closed for a newcomer, so silent clients never keep another waiting), each dropped
// when it has been quiet too long, and a cap on what a connection may have waiting to be read. Running out of file
// handles pauses accepting for a moment; it never closes the listening socket nor removes its file, so a later start
// still finds this instance. Main thread only.
class KXLocalListener : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int maximumConnections = 16;
        int idleMs = 30000;             // a connection that moves no byte this long is dropped
        qint64 readBufferBytes = 65536; // what is taken from the system for a connection and not yet read
    };

    explicit KXLocalListener(const Limits &limits, QObject *parent = nullptr);
    ~KXLocalListener() override;

    // Listens at the path, readable and writable by this user only. Whatever lies at the path
    // is the caller's business: a name in use fails.
    bool listen(const QString &path, QString *error = nullptr);
    // Stops listening, drops every connection and removes the socket file it made (only that one).
    void close();
    bool isListening() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    int connectionCount() const { return int(m_lastActivity.size()); }
    const Limits &limits() const { return m_limits; }

    // The user the process at the other end of a connected local socket runs as; false when the
    // system does not say.
    static bool peerUser(qintptr descriptor, uid_t *uid);

signals:
    // A connection of this user, owned by the listener (it is deleted when it closes, is dropped
    // or the listener goes). Reading and writing mark it active.
    void newConnection(QLocalSocket *socket);

private:
    void acceptPending();
    void adopt(int descriptor);
    void dropIdle();
    void dropQuietest();
    void drop(QLocalSocket *socket);
    void forget(QLocalSocket *socket);

    Limits m_limits;
    int m_fd = -1;
    QString m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_resume = nullptr;
    QTimer *m_idleCheck = nullptr;
    QHash<QLocalSocket *, qint64> m_lastActivity;
    bool m_toldFull = false;
    bool m_toldHandles = false;
};

#pragma once

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QHash>
#include <QLockFile>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>

#include <memory>

class KXLocalListener;
class QLocalSocket;
class TimerTool;

// The program's application object. It keeps one instance of the program per user: a second
// start hands its command line to the first through a local socket and ends. It also turns
// mouse presses anywhere in the application into pressedWindow, at most once a second.
class KXApplication : public QApplication
{
    Q_OBJECT
public:
    KXApplication(int &argc, char **argv);
    ~KXApplication() override;

    // Claims the instance name. 0: this instance runs (the server listens; an instance found
    // quitting has ended first, or did not within previousEndWaitMs); 1: another
    // instance runs and was handed this instance's arguments; 2: the server could not listen;
    // 3: another instance runs but did not confirm the arguments (busy, or closing the
    // connection each time it was tried); logged.
    int initLocalServer(const QString &serverName);

    // Where the socket of a name lies: the user's private runtime folder when there is one,
    // otherwise a folder of the user's own in the temporary folder ("kexora-<user id>", mode
    // 0700, its owner checked), and when that one is taken, one in the application data.
    // Empty when no private folder can be had.
    static QString localServerPath(const QString &serverName);
    // The folder as above, made when missing.
    static QString privateSocketFolder();

    // How long a start that finds the instance ending waits for it to be gone before it runs
    // all the same.
    static constexpr int previousEndWaitMs = 60000;

    // How many second starts may be connected at once, and how long one may stay silent.
    static constexpr int maxConnections = 8;
    static constexpr int idleConnectionMs = 10000;

    // The largest request another instance may hand over (its arguments and an address or
    // two); a larger one is dropped unread and only its size is logged.
    static constexpr qint64 maxRequestBytes = 64 * 1024;

    // The press rule applied to every event: true when the event is a mouse press that is to be
    // reported. The count of the timer is kept from growing past one second between presses.
    static bool takePress(TimerTool *timer, QEvent::Type type);

    // A second start hands its arguments over as a JSON array of texts ended by a line feed, so
    // an argument holding ";" arrives whole; the instance answers a line to confirm it. A
    // request without the line feed is whole when its sender closes (and is not confirmed). decodeRequest also takes
    // the older form joined by ";".
    static QByteArray encodeRequest(const QStringList &arguments);
    static QStringList decodeRequest(const QString &request);

    bool notify(QObject *receiver, QEvent *event) override;

signals:
    // A request of another start, before anything is done with it (before it is confirmed):
    // a direct connection keeps what of it must outlive the run. receivedMessage follows.
    void requestArriving(QByteArray message);
    void receivedMessage(QByteArray message);
    void pressedWindow();

public slots:
    // The program is quitting: the socket goes, with every connection, so that no request is
    // confirmed and then lost. A later start finds no instance and waits until this one has
    // ended (the instance lock goes last) before it runs and opens its request itself.
    void stopTakingRequests();
    void handleNewConnection(QLocalSocket *client);
    void handleClientDisconnected();
    void handleClientReadyRead();

private:
    int probeAndListen(const QString &path);
    // One try to hand the request (a line) to the instance listening at the path.
    // Unanswered: still connected, but no confirmation in time; NotConfirmed: closed without one.
    enum class HandOver { Taken, NotConfirmed, Unanswered, NobodyListens, Refused };
    HandOver handOver(const QString &path, const QByteArray &message);
    // Adds what a connection sent to its request; drops a request that grows too large.
    void readRequest(QLocalSocket *client);
    // Takes the lock an instance holds for its whole life, waiting for an instance that is
    // still ending to be gone; two instances never hold the keypads and the data at once.
    void holdInstanceLock(const QString &path);

    QPointer<TimerTool> m_timerTool;
    KXLocalListener *m_localServer = nullptr;
    QPointer<QLocalSocket> m_client;
    // What each connection sent so far; a request is whole when its sender closes.
    QHash<QLocalSocket *, QByteArray> m_requests;
    QRecursiveMutex m_clientMutex;
    std::unique_ptr<QLockFile> m_instanceLock;
};

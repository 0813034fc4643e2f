#include "kxotheruser.h"
#include "kxtestenv.h"
#include "kxrawsockets.h"

#include "system/kxlocallistener.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// The local socket servers' listener against clients that misbehave: too many of them, silent
// ones, ones that send more than anyone reads, and a process out of file handles.

namespace {

using KXRawSockets::connectRaw;
using KXRawSockets::isSocketFile;

// Whether the server closed its end: a read sees the end of the stream.
bool closedByServer(int fd)
{
    char byte;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

} // namespace

class TestLocalListener : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("listener")); }

private slots:
    // Beyond the limit, each newcomer takes the place of the connection quiet longest: a crowd
    // of silent clients never keeps the next one waiting, and the listener holds no more.
    void aNewcomerTakesThePlaceOfTheQuietest()
    {
        KXLocalListener::Limits limits;
        limits.maximumConnections = 4;
        KXLocalListener listener(limits);
        QVERIFY(listener.listen(path()));
        struct stat info
        {};
        QCOMPARE(::lstat(QFile::encodeName(path()).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0077, mode_t(0));
        QList<QLocalSocket *> taken;
        connect(&listener, &KXLocalListener::newConnection, this, [&taken](QLocalSocket *socket) { taken << socket; });

        QList<int> clients;
        for (int i = 0; i < 50; ++i)
            clients << connectRaw(path());
        QTRY_COMPARE(taken.size(), 50);
        QCOMPARE(listener.connectionCount(), 4);
        // The first 46 were closed by the listener, the last four are held.
        for (int i = 0; i < 50; ++i)
            QTRY_COMPARE_WITH_TIMEOUT(closedByServer(clients.at(i)), i < 46, 5000);

        // One that talks is not the quietest: the next newcomer closes another one.
        QVERIFY(::write(clients.at(46), "x", 1) == 1);
        QTRY_VERIFY(taken.at(46)->bytesAvailable() > 0);
        const int next = connectRaw(path());
        QTRY_COMPARE(taken.size(), 51);
        QCOMPARE(listener.connectionCount(), 4);
        QTRY_VERIFY(closedByServer(clients.at(47)));
        QVERIFY(!closedByServer(clients.at(46)));
        QVERIFY(!closedByServer(next));

        // One goes, and the next one is taken without closing another.
        ::close(clients.at(48));
        QTRY_COMPARE(listener.connectionCount(), 3);
        const int last = connectRaw(path());
        QTRY_COMPARE(listener.connectionCount(), 4);
        QVERIFY(!closedByServer(clients.at(49)));
        ::close(next);
        ::close(last);
        for (int fd : std::as_const(clients))
            ::close(fd);
        QVERIFY(isSocketFile(path()));
        listener.close();
        QVERIFY(!QFile::exists(path()));
    }

    // The talking one sends a byte every 50 ms of the 300 ms the listener allows. A round in
    // which a loaded machine held the test (and the listener with it) back for most of that
    // time proves nothing, and is played again.
    void aSilentConnectionIsDropped()
    {
        KXLocalListener::Limits limits;
        limits.idleMs = 300;
        KXLocalListener listener(limits);
        QVERIFY(listener.listen(path()));
        QList<QLocalSocket *> taken;
        connect(&listener, &KXLocalListener::newConnection, this, [&taken](QLocalSocket *socket) { taken << socket; });
        for (int round = 0; round < 10; ++round) {
            const int silent = connectRaw(path());
            const int talking = connectRaw(path());
            QTRY_COMPARE(taken.size(), 2 * (round + 1));
            // The talking one keeps moving bytes; the silent one says nothing at all.
            QElapsedTimer clock;
            clock.start();
            QElapsedTimer sinceWrite;
            sinceWrite.start();
            bool paced = true;
            while (clock.elapsed() < 900) {
                QVERIFY(::write(talking, "x", 1) == 1);
                paced = paced && sinceWrite.restart() < 200;
                QVERIFY(KXTest::passDelay(50));
            }
            const bool silentClosed = closedByServer(silent);
            const bool talkingClosed = closedByServer(talking);
            const int connections = listener.connectionCount();
            ::close(silent);
            ::close(talking);
            QTRY_COMPARE(listener.connectionCount(), 0);
            if (!paced)
                continue;
            QVERIFY(silentClosed);
            QVERIFY(!talkingClosed);
            QCOMPARE(connections, 1);
            return;
        }
        QFAIL("the machine never let the talking connection keep its pace");
    }

    void whatWaitsUnreadIsCapped()
    {
        KXLocalListener::Limits limits;
        limits.readBufferBytes = 4096;
        KXLocalListener listener(limits);
        QVERIFY(listener.listen(path()));
        QLocalSocket *taken = nullptr;
        connect(&listener, &KXLocalListener::newConnection, this, [&taken](QLocalSocket *socket) { taken = socket; });
        const int client = connectRaw(path());
        QTRY_VERIFY(taken);
        // Nobody reads on the listener's side: the client's writes stall once the system's
        // buffers and the cap are full, and the application holds no more than the cap.
        // Written until the writes stall, and still stall after the listener had its turn twice.
        const QByteArray chunk(65536, 'z');
        qint64 written = 0;
        for (int stalled = 0; stalled < 2 && written < 16 * 1024 * 1024;) {
            bool moved = false;
            for (ssize_t n = 1; n > 0 && written < 16 * 1024 * 1024;) {
                n = ::send(client, chunk.constData(), size_t(chunk.size()), MSG_DONTWAIT);
                if (n > 0) {
                    written += n;
                    moved = true;
                }
            }
            QVERIFY(KXTest::drainPostedEvents());
            stalled = moved ? 0 : stalled + 1;
        }
        QVERIFY2(taken->bytesAvailable() <= 4096, qPrintable(QString::number(taken->bytesAvailable())));
        QVERIFY2(written < 16 * 1024 * 1024, qPrintable(QString::number(written)));
        ::close(client);
    }

    // With no file handle left, a connection cannot be taken: the listener rests and takes it
    // later. Its socket stays, so a later start still finds this instance.
    void noFileHandleLeftKeepsTheSocket()
    {
        KXLocalListener::Limits limits;
        KXLocalListener listener(limits);
        QVERIFY(listener.listen(path()));
        QList<QLocalSocket *> taken;
        connect(&listener, &KXLocalListener::newConnection, this, [&taken](QLocalSocket *socket) { taken << socket; });
        const int client = connectRaw(path());
        QVERIFY(client >= 0);

        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        QList<int> filler;
        KXTest::MessageLog log({QtWarningMsg});
        {
            // Every handle of the process in use.
            rlimit tight = saved;
            tight.rlim_cur = rlim_t(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files).size()
                                    + 8);
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
            int fd;
            while ((fd = ::dup(0)) >= 0)
                filler << fd;
            QCOMPARE(errno, EMFILE);
            // It tells once, then rests for a while instead of trying again and again.
            QTRY_VERIFY(!log.lines(QtWarningMsg).filter(QStringLiteral("cannot take a connection")).isEmpty());
            QVERIFY(KXTest::passDelay(400));
            for (int descriptor : std::as_const(filler))
                ::close(descriptor);
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
        }
        QVERIFY(taken.isEmpty());
        QVERIFY(isSocketFile(path()));
        QVERIFY(listener.isListening());
        QCOMPARE(log.lines(QtWarningMsg).filter(QStringLiteral("cannot take a connection")).size(), 1);
        // Handles free again: the waiting client is taken.
        QTRY_COMPARE(taken.size(), 1);
        ::close(client);
    }

    void anotherUsersConnectionIsRefused()
    {
        if (!KXOtherUser::available())
            QSKIP("needs root to act as another user");
        // In a folder the other user can enter; the listener's own one may be private.
        KXOtherUser::Folder reachable(QStringLiteral("kexora-listener"));
        QVERIFY2(reachable.isValid(), qPrintable(reachable.error()));
        const QString socket = reachable.filePath(QStringLiteral("listener"));
        KXLocalListener::Limits limits;
        KXLocalListener listener(limits);
        QVERIFY(listener.listen(socket));
        ::chmod(QFile::encodeName(socket).constData(), 0666);
        QList<QLocalSocket *> taken;
        connect(&listener, &KXLocalListener::newConnection, this, [&taken](QLocalSocket *socket) { taken << socket; });
        // The other user's child connects and ends; 1 when it could not connect.
        const QByteArray name = QFile::encodeName(socket);
        QCOMPARE(KXOtherUser::runAsChild([&name] { return connectRaw(name) >= 0 ? 0 : 1; }), 0);
        KXTest::MessageLog log({QtWarningMsg});
        QTRY_VERIFY(!log.lines(QtWarningMsg).filter(QStringLiteral("another user")).isEmpty());
        QVERIFY(taken.isEmpty());
    }
};

KX_TEST(TestLocalListener)
#include "tst_locallistener.moc"

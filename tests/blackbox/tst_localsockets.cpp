// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"
#include "kxrawsockets.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

// The program's local sockets from outside: the single-instance socket without a runtime folder
// (where a folder of the shared temporary folder may be another user's), a crowd of idle
// connections to it and to the keypads' control socket, and a client that never reads.

namespace {

const QString kInstanceName = QStringLiteral("@Velmora_Kexora_LocalServer_Name_");

using KXRawSockets::connectRaw;
using KXRawSockets::isSocketFile;

int openDescriptors(qint64 pid)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::System | QDir::Files).size());
}

// A second start with one argument: it hands it to the running instance and ends with 1.
bool handsOver(const BlackBox::Home &home, const QString &argument,
               const std::function<void(BlackBox::Run &)> &prepare = nullptr)
{
    BlackBox::Run second(home, QString(), {argument});
    if (prepare)
        prepare(second);
    return second.start() && second.waitForExit(60000) && second.exitStatus() == QProcess::NormalExit
           && second.exitCode() == 1;
}

} // namespace

class TestLocalSockets : public QObject
{
    Q_OBJECT

private slots:
    void theInstanceSocketIsPrivateWithoutARuntimeFolder_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("free") << false;
        if (KXOtherUser::available())
            QTest::newRow("made first by another user") << true;
    }

    void theInstanceSocketIsPrivateWithoutARuntimeFolder()
    {
        QFETCH(bool, taken);
        BlackBox::Home home;
        // A temporary folder every user may write into, as /tmp is; where the other user reaches it.
        KXOtherUser::Folder shared(QStringLiteral("kexora-shared"));
        QVERIFY2(shared.isValid(), qPrintable(shared.error()));
        ::chmod(QFile::encodeName(shared.path()).constData(), 01777);
        const QString guessed = shared.filePath(QStringLiteral("kexora-%1").arg(::geteuid()));
        QProcess impostor;
        BlackBox::SharedCopy copy;
        if (taken) {
            // Another user made the folder first and listens where the program would.
            const QString listener = copy.add(QStringLiteral("tests/blackbox/listener.py"));
            QVERIFY2(!listener.isEmpty(), qPrintable(copy.error()));
            QVERIFY(QDir().mkpath(guessed));
            ::chmod(QFile::encodeName(guessed).constData(), 0777);
            QCOMPARE(::chown(QFile::encodeName(guessed).constData(), KXOtherUser::kUid, KXOtherUser::kGid), 0);
            impostor.setProcessChannelMode(QProcess::MergedChannels);
            impostor.setWorkingDirectory(copy.path());
            QStringList command = KXOtherUser::command({QStringLiteral("/usr/bin/python3"), listener,
                                                        guessed + QLatin1Char('/') + kInstanceName,
                                                        guessed + QStringLiteral("/heard")});
            impostor.start(command.takeFirst(), command);
            QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(guessed + QStringLiteral("/heard")),
                                      qPrintable(QString::fromLocal8Bit(impostor.readAll())), 10000);
        }
        const auto withoutRuntime = [&shared](BlackBox::Run &run) {
            run.environment().remove(QStringLiteral("XDG_RUNTIME_DIR"));
            run.environment().insert(QStringLiteral("TMPDIR"), shared.path());
        };
        BlackBox::Run first(home, QStringLiteral("Bajem90E:SOCK0001"));
        withoutRuntime(first);
        QVERIFY2(first.startAndWait(), qPrintable(first.log().right(2000)));

        const QString folder = taken ? home.data(QStringLiteral("run")) : guessed;
        struct stat info
        {};
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_uid, ::geteuid());
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QVERIFY(isSocketFile(folder + QLatin1Char('/') + kInstanceName));

        // A second start finds this instance, not the other user's socket, and hands over.
        QVERIFY(handsOver(home, QStringLiteral("kexora://open?token=SECRET1"), withoutRuntime));
        QVERIFY(first.waitForLog(QStringLiteral("Request of another instance")));
        QVERIFY(!first.log().contains(QStringLiteral("SECRET1")));
        if (taken) {
            impostor.kill();
            impostor.waitForFinished();
            QCOMPARE(KXTest::readFile(guessed + QStringLiteral("/heard")), QByteArray("listening\n"));
        }
    }

    void aCrowdOfIdleConnectionsChangesNothing()
    {
        BlackBox::Home home;
        BlackBox::Run run(home, QStringLiteral("Bajem90E:CROWD001"));
        QVERIFY(run.startAndWait());
        QVERIFY(run.waitForControl());
        const QString instance = home.runtime() + QLatin1Char('/') + kInstanceName;
        // Taken once the program answers; the margin below takes what its start opens later.
        const int before = openDescriptors(run.pid());

        // A connection waits when the program's queue of new ones is full, as a real crowd does.
        // As many as this process may hold, up to a thousand on each socket.
        rlimit handles{};
        ::getrlimit(RLIMIT_NOFILE, &handles);
        handles.rlim_cur = handles.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &handles);
        const int each = int(qMin<rlim_t>(1000, (handles.rlim_cur - 200) / 2));
        QVERIFY(each >= 100);
        QList<int> crowd;
        auto join = [&crowd](const QString &path) {
            return KXTest::waitFor([&] {
                const int fd = connectRaw(path);
                if (fd >= 0)
                    crowd << fd;
                return fd >= 0;
            });
        };
        for (int i = 0; i < each; ++i) {
            QVERIFY(join(instance));
            QVERIFY(join(home.controlSocket()));
        }
        // The program holds a few of them, not 2000, all the while it has them: looked at for a
        // second and a half; its sockets stay where they are.
        int held = 0;
        QVERIFY2(KXTest::holdsThrough(1500, [&] { return (held = openDescriptors(run.pid())) < before + 40; }),
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(held)));
        QVERIFY(isSocketFile(instance));
        QVERIFY(isSocketFile(home.controlSocket()));
        for (int fd : std::as_const(crowd))
            ::close(fd);

        // Both still serve: a second start hands over, the control answers.
        QVERIFY(handsOver(home, QStringLiteral("--after-the-crowd")));
        QVERIFY(run.waitForLog(QStringLiteral("--after-the-crowd")));
        QVERIFY(run.control({{QStringLiteral("cmd"), QStringLiteral("list")}}).value(QStringLiteral("ok")).toBool());
        QVERIFY(run.running());
    }

    // A line far longer than any request, with no line feed, closes that connection with one
    // answer and one log line; the program goes on and serves the next client. Several tries:
    // a fault of this kind does not show every time.
    void anEndlessLineClosesOnlyItsConnection()
    {
        BlackBox::Home home;
        BlackBox::Run run(home, QStringLiteral("Bajem90E:LONG0001"));
        QVERIFY(run.startAndWait());
        QVERIFY(run.waitForControl());
        const QByteArray line(3 * 1024 * 1024, 'x');
        constexpr int tries = 6;
        for (int i = 0; i < tries; ++i) {
            const int client = connectRaw(home.controlSocket());
            QVERIFY(client >= 0);
            qint64 written = 0;
            QByteArray answer;
            bool closed = false;
            QElapsedTimer clock;
            clock.start();
            while (!closed && clock.elapsed() < 30000) {
                if (written < line.size()) {
                    const ssize_t n = ::send(client, line.constData() + written, size_t(line.size() - written),
                                             MSG_DONTWAIT | MSG_NOSIGNAL);
                    if (n > 0)
                        written += n;
                }
                char buffer[4096];
                const ssize_t got = ::recv(client, buffer, sizeof(buffer), MSG_DONTWAIT);
                if (got > 0) {
                    answer.append(buffer, int(got));
                } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    closed = true;
                } else {
                    // Until the program answers or takes more of the line.
                    pollfd ready{client, short(POLLIN | (written < line.size() ? POLLOUT : 0)), 0};
                    ::poll(&ready, 1, 1000);
                }
            }
            ::close(client);
            QVERIFY2(closed, "the connection of an endless line stays open");
            QVERIFY2(written < line.size(), "the program read all of an endless line");
            const QJsonObject reply = QJsonDocument::fromJson(answer.trimmed()).object();
            QCOMPARE(reply.value(QStringLiteral("ok")).toBool(true), false);
            QVERIFY(reply.value(QStringLiteral("error")).toString().contains(QStringLiteral("longer than")));
            QVERIFY(run.running());
            QVERIFY(
                run.control({{QStringLiteral("cmd"), QStringLiteral("list")}}).value(QStringLiteral("ok")).toBool());
        }
        QTRY_COMPARE_WITH_TIMEOUT(run.count(QStringLiteral("request line is longer than")), tries, 10000);
    }

    // Silent clients holding every place of both sockets never keep another waiting: while
    // they stay, the control answers at once and a second start hands its arguments over.
    void silentClientsDelayNobody()
    {
        BlackBox::Home home;
        BlackBox::Run run(home, QStringLiteral("Bajem90E:QUIET001"));
        QVERIFY(run.startAndWait());
        QVERIFY(run.waitForControl());
        const QString instance = home.runtime() + QLatin1Char('/') + kInstanceName;
        QList<int> silent;
        for (int i = 0; i < 40; ++i) {
            silent << connectRaw(instance) << connectRaw(home.controlSocket());
            QVERIFY(silent.at(silent.size() - 2) >= 0 && silent.last() >= 0);
        }
        // The crowd is taken and holds every place of both sockets.
        QTRY_COMPARE_WITH_TIMEOUT(run.count(QStringLiteral("connections are open")), 2, 10000);

        QElapsedTimer clock;
        clock.start();
        QVERIFY(
            run.control({{QStringLiteral("cmd"), QStringLiteral("list")}}, 5000).value(QStringLiteral("ok")).toBool());
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(handsOver(home, QStringLiteral("--past-the-silent-ones")));
        QVERIFY(run.waitForLog(QStringLiteral("--past-the-silent-ones"), 10000));
        for (int fd : std::as_const(silent))
            ::close(fd);
        QVERIFY(run.running());
    }

    // An instance that takes the connection but never confirms the arguments: the second start
    // says so and ends with 3, not with the 1 of a hand-over. One that closes the connection
    // each time is tried again a few times; one that keeps it open and says nothing (busy: it
    // may still act on the request) is not sent the request twice.
    void aHandOverThatIsNotTakenIsReported_data()
    {
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("tries");
        QTest::addColumn<QString>("said");
        QTest::newRow("closes each time") << true << 3 << QStringLiteral("did not take");
        QTest::newRow("stays silent") << false << 1 << QStringLiteral("did not confirm");
    }
    void aHandOverThatIsNotTakenIsReported()
    {
        QFETCH(bool, closes);
        QFETCH(int, tries);
        QFETCH(QString, said);
        BlackBox::Home home;
        QLocalServer mute;
        mute.setSocketOptions(QLocalServer::UserAccessOption);
        QVERIFY(mute.listen(home.runtime() + QLatin1Char('/') + kInstanceName));
        QList<QLocalSocket *> held;
        connect(&mute, &QLocalServer::newConnection, this, [&mute, &held, closes] {
            while (QLocalSocket *knock = mute.nextPendingConnection()) {
                held << knock;
                if (closes)
                    knock->abort();
            }
        });
        BlackBox::Run second(home, QString(), {QStringLiteral("--never-taken")});
        QVERIFY(second.start());
        QVERIFY(second.waitForExit(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 3);
        QVERIFY2(second.log().contains(said), qPrintable(second.log().right(2000)));
        QCOMPARE(int(held.size()), tries);
    }

    // A client that sends request after request and reads none of the answers is no longer
    // read from: the answers do not pile up in the program.
    void aClientThatDoesNotReadIsNotReadFrom()
    {
        BlackBox::Home home;
        BlackBox::Run run(home, QStringLiteral("Bajem90E:SLOW0001"));
        QVERIFY(run.startAndWait());
        QVERIFY(run.waitForControl());
        const int client = connectRaw(home.controlSocket());
        QVERIFY(client >= 0);
        QByteArray requests;
        for (int i = 0; i < 1000; ++i)
            requests += "{\"cmd\":\"list\"}\n";
        const qint64 offered = qint64(requests.size()) * 400; // 400 000 requests, 6 MB
        qint64 written = 0;
        QElapsedTimer clock;
        clock.start();
        qint64 lastProgress = 0;
        while (written < offered && clock.elapsed() - lastProgress < 3000 && clock.elapsed() < 60000) {
            const qint64 at = written % requests.size();
            const ssize_t n = ::send(client, requests.constData() + at, size_t(requests.size() - at), MSG_DONTWAIT);
            if (n > 0) {
                written += n;
                lastProgress = clock.elapsed();
            } else {
                // Until the program takes more, or has taken nothing for the while above.
                pollfd ready{client, POLLOUT, 0};
                ::poll(&ready, 1, int(qMax<qint64>(1, 3000 - (clock.elapsed() - lastProgress))));
            }
        }
        QVERIFY2(written < offered / 2, qPrintable(QString::number(written)));
        // Others are served meanwhile.
        QVERIFY(run.control({{QStringLiteral("cmd"), QStringLiteral("list")}}).value(QStringLiteral("ok")).toBool());
        ::close(client);
    }
};

KX_TEST(TestLocalSockets)
#include "tst_localsockets.moc"

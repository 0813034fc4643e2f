#include "kxtestenv.h"

#include "appchild.h"

#include "app/kxapplication.h"
#include "app/kxstartup.h"
#include "kxlibrary/timertool.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

// One instance per user, checked with real processes: the test executable started as children
// that build the application object and claim the instance name.
class TestGuard : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { TimerTool::setClockForTesting({}); }

    void secondStartHandsItsArgumentsOverAndEndsWithOne()
    {
        QProcess first;
        KXAppChild::start(first, QStringLiteral("guard"));
        QVERIFY2(KXAppChild::waitForLine(first, QStringLiteral("serving"), 15000),
                 first.readAllStandardError().constData());

        // The socket is the user's own.
        const QFileInfo socket(KXApplication::localServerPath(KXStartup::serverName()));
        QVERIFY(socket.exists());
        QVERIFY(socket.absolutePath().startsWith(KXTest::homeDir()));
        QCOMPARE(socket.permissions()
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                        | QFile::ExeOther),
                 QFile::Permissions());

        QProcess second;
        KXAppChild::start(second, QStringLiteral("guard"), {QStringLiteral("a;b"), QStringLiteral("c")});
        QVERIFY(second.waitForFinished(KXTest::waitLimitMs));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(QString::fromUtf8(second.readAllStandardError())
                    .contains(QLatin1String("Another instance is already running")));

        // The arguments arrive as one JSON array, the program path first, so a ";" inside an
        // argument stays in it. The second start hands them over on the connection the first
        // instance answered, without knocking again.
        QString hex;
        QVERIFY(KXAppChild::waitForLine(first, QStringLiteral("connection"), 10000));
        QVERIFY(first.canReadLine() || first.waitForReadyRead(KXTest::waitLimitMs));
        const QString next = QString::fromUtf8(first.readLine()).trimmed();
        QVERIFY2(next.startsWith(QLatin1String("received ")), qPrintable(next.left(80)));
        hex = next.mid(9);
        const QString request = QString::fromUtf8(QByteArray::fromHex(hex.toLatin1()));
        QCOMPARE(KXApplication::decodeRequest(request),
                 QStringList({QCoreApplication::applicationFilePath(), QStringLiteral("a;b"), QStringLiteral("c")}));

        first.closeWriteChannel();
        QVERIFY(first.waitForFinished(KXTest::waitLimitMs));
        QCOMPARE(first.exitCode(), 0);
    }

    // A request is at most 64 KiB: a larger one is dropped with a short line giving its size,
    // never its content, and the instance goes on serving.
    void requestSizeIsCapped_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("64 KiB") << int(KXApplication::maxRequestBytes) << true;
        QTest::newRow("one byte more") << int(KXApplication::maxRequestBytes) + 1 << false;
        QTest::newRow("4 MiB") << 4 * 1024 * 1024 << false;
    }

    void requestSizeIsCapped()
    {
        QFETCH(int, size);
        QFETCH(bool, accepted);
        QProcess first;
        KXAppChild::start(first, QStringLiteral("guard"));
        QVERIFY(KXAppChild::waitForLine(first, QStringLiteral("serving"), 15000));
        const QString path = KXApplication::localServerPath(KXStartup::serverName());

        {
            QLocalSocket sender;
            sender.connectToServer(path);
            QVERIFY(sender.waitForConnected(KXTest::waitLimitMs));
            sender.write(QByteArray(size, 'Z'));
            sender.waitForBytesWritten(KXTest::waitLimitMs);
            sender.disconnectFromServer();
        }
        QString errors;
        if (accepted) {
            QString hex;
            QVERIFY(KXAppChild::waitForLine(first, QStringLiteral("received "), 10000, &hex));
            QCOMPARE(QByteArray::fromHex(hex.toLatin1()), QByteArray(size, 'Z'));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT((errors += QString::fromUtf8(first.readAllStandardError()))
                                         .contains(QLatin1String("Dropped a request of another instance")),
                                     10000);
            const QString line = errors.mid(errors.indexOf(QLatin1String("Dropped"))).section(QLatin1Char('\n'), 0, 0);
            QVERIFY2(line.size() < 160, qPrintable(line));
            QVERIFY(!errors.contains(QLatin1String("ZZZZ")));
        }

        // The next request of the right size comes through.
        {
            QLocalSocket sender;
            sender.connectToServer(path);
            QVERIFY(sender.waitForConnected(KXTest::waitLimitMs));
            sender.write("next;request");
            QVERIFY(sender.waitForBytesWritten(KXTest::waitLimitMs));
            sender.disconnectFromServer();
        }
        QString hex;
        QVERIFY(KXAppChild::waitForLine(first, QStringLiteral("received "), 10000, &hex));
        QCOMPARE(QByteArray::fromHex(hex.toLatin1()), QByteArray("next;request"));
        if (!accepted)
            QVERIFY(!(errors + QString::fromUtf8(first.readAllStandardError())).contains(QLatin1String("ZZZZ")));

        first.closeWriteChannel();
        QVERIFY(first.waitForFinished(KXTest::waitLimitMs));
        QCOMPARE(first.exitCode(), 0);
    }

    void socketLeftByAKilledInstanceDoesNotBlockTheStart()
    {
        QProcess killed;
        KXAppChild::start(killed, QStringLiteral("guard"));
        QVERIFY(KXAppChild::waitForLine(killed, QStringLiteral("serving"), 15000));
        killed.kill();
        QVERIFY(killed.waitForFinished(KXTest::waitLimitMs));
        QVERIFY(QFileInfo::exists(KXApplication::localServerPath(KXStartup::serverName())));

        QProcess next;
        KXAppChild::start(next, QStringLiteral("guard"));
        QString result;
        QVERIFY(KXAppChild::waitForLine(next, QStringLiteral("result "), 15000, &result));
        QCOMPARE(result, QStringLiteral("0"));
        next.closeWriteChannel();
        QVERIFY(next.waitForFinished(KXTest::waitLimitMs));
        QCOMPARE(next.exitCode(), 0);
    }

    void serverThatCannotListenEndsWithTwo()
    {
        // A socket path longer than the system allows cannot be listened on.
        QTemporaryDir base(KXTest::homeDir() + QStringLiteral("/run-XXXXXX"));
        const QString runtime = base.path() + QLatin1Char('/') + QString(120, QLatin1Char('r'));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = KXAppChild::environment(QStringLiteral("guard"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

        QProcess child;
        KXAppChild::start(child, QStringLiteral("guard"), {}, env);
        QVERIFY(child.waitForFinished(KXTest::waitLimitMs));
        QCOMPARE(child.exitCode(), 2);
        QVERIFY(
            QString::fromUtf8(child.readAllStandardError()).contains(QLatin1String("Failed to start local server:")));
    }

    void pressesAreReportedAtMostOncePerSecond_data()
    {
        QTest::addColumn<QList<int>>("presses"); // milliseconds after start
        QTest::addColumn<int>("reported");
        QTest::newRow("within the first second after start") << QList<int>{0, 500, 999} << 0;
        QTest::newRow("after a quiet second, 600 ms apart") << QList<int>{1000, 1600} << 1;
        QTest::newRow("after a quiet second, 1000 ms apart") << QList<int>{1000, 2000} << 2;
        QTest::newRow("a long quiet time counts as one second") << QList<int>{60000, 60500, 61000} << 2;
    }
    void pressesAreReportedAtMostOncePerSecond()
    {
        QFETCH(QList<int>, presses);
        QFETCH(int, reported);
        qint64 now = 0;
        TimerTool::setClockForTesting([&now] { return now; });
        TimerTool timer;
        timer.setTimerInterval(1000);
        timer.startTimerTool(0);
        int count = 0;
        for (const int at : presses) {
            // Other events in between keep the count from growing past one second.
            now = at - 1;
            KXApplication::takePress(&timer, QEvent::MouseMove);
            now = at;
            if (KXApplication::takePress(&timer, QEvent::MouseButtonPress))
                ++count;
            QVERIFY(!KXApplication::takePress(&timer, QEvent::MouseButtonRelease));
        }
        QCOMPARE(count, reported);
    }
};

KX_TEST(TestGuard)
#include "tst_guard.moc"

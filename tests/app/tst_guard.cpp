#include "kxtestenv.h"

#include "appchild.h"

#include "app/kxapplication.h"
#include "app/kxstartup.h"
#include "kxlibrary/timertool.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// One instance per user, checked with real processes: the test executable started as children
// that build the application object and claim the instance name.
class TestGuard : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        TimerTool::setClockForTesting({});
    }

    void secondStartHandsItsArgumentsOverAndEndsWithOne()
    {
        QProcess first;
        KXAppChild::start(first, QStringLiteral("guard"));
        QVERIFY2(KXAppChild::waitForLine(first, QStringLiteral("serving"), 15000), first.readAllStandardError().constData());

        // The socket is the user's own.
        const QFileInfo socket(KXApplication::localServerPath(KXStartup::serverName()));
        QVERIFY(socket.exists());
        QVERIFY(socket.absolutePath().startsWith(KXTest::homeDir()));
        QCOMPARE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                         | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());

        QProcess second;
        KXAppChild::start(second, QStringLiteral("guard"), {QStringLiteral("a;b"), QStringLiteral("c")});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains(QLatin1String("Another instance is already running")));

        // The arguments arrive joined by ";", the program path first; a ";" inside an argument
        // cannot be told from a joining one.
        QString hex;
        QVERIFY(KXAppChild::waitForLine(first, QStringLiteral("received "), 10000, &hex));
        QCOMPARE(QString::fromUtf8(QByteArray::fromHex(hex.toLatin1())),
                 QCoreApplication::applicationFilePath() + QStringLiteral(";a;b;c"));

        first.closeWriteChannel();
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
    }

    void socketLeftByAKilledInstanceDoesNotBlockTheStart()
    {
        QProcess killed;
        KXAppChild::start(killed, QStringLiteral("guard"));
        QVERIFY(KXAppChild::waitForLine(killed, QStringLiteral("serving"), 15000));
        killed.kill();
        QVERIFY(killed.waitForFinished(5000));
        QVERIFY(QFileInfo::exists(KXApplication::localServerPath(KXStartup::serverName())));

        QProcess next;
        KXAppChild::start(next, QStringLiteral("guard"));
        QString result;
        QVERIFY(KXAppChild::waitForLine(next, QStringLiteral("result "), 15000, &result));
        QCOMPARE(result, QStringLiteral("0"));
        next.closeWriteChannel();
        QVERIFY(next.waitForFinished(10000));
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
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitCode(), 2);
        QVERIFY(QString::fromUtf8(child.readAllStandardError()).contains(QLatin1String("Failed to start local server:")));
    }

    void pressesAreReportedAtMostOncePerSecond_data()
    {
        QTest::addColumn<QList<int>>("presses");   // milliseconds after start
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

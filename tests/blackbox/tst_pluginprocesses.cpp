// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "plugins.h"

// Every plugin process ends with the application, whatever ends it: a quit, the signals of a
// logout or a terminal, and a kill -9 that gives the application no chance to act. What the
// plugin started itself goes too.
class TestPluginProcesses : public QObject
{
    Q_OBJECT

private slots:
    void pluginsEndWithTheApplication_data()
    {
        QTest::addColumn<int>("signalNumber"); // 0: the program quits by itself
        QTest::addColumn<bool>("orderly");
        QTest::newRow("quit") << 0 << true;
        QTest::newRow("SIGTERM") << int(SIGTERM) << true;
        QTest::newRow("SIGINT") << int(SIGINT) << true;
        QTest::newRow("SIGHUP") << int(SIGHUP) << true;
        QTest::newRow("SIGKILL") << int(SIGKILL) << false;
    }

    void pluginsEndWithTheApplication()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, orderly);
        BlackBox::Home home;
        BlackBox::Run run(home, QStringLiteral("Bajem90E:PROC0001"));
        // A plugin that never connects and has a program of its own running.
        BlackBox::installFixturePlugin(home, run,
                                       {{QStringLiteral("neverConnect"), true}, {QStringLiteral("spawnChild"), true}});
        // Long enough for the plugin to be up also in a slow (sanitized) build.
        if (signalNumber == 0)
            run.environment().insert(QStringLiteral("KEXORA_QUIT_AFTER_MS"), QStringLiteral("10000"));
        QVERIFY(run.start());
        const qint64 plugin = BlackBox::waitForPrintedPid(run, QStringLiteral("plugin"));
        const qint64 child = BlackBox::waitForPrintedPid(run, QStringLiteral("child"));
        QVERIFY2(plugin > 0 && child > 0, qPrintable(run.log().right(2000)));
        QVERIFY(BlackBox::processAlive(plugin) && BlackBox::processAlive(child));

        if (signalNumber != 0) {
            QVERIFY(run.waitForLog(QStringLiteral("Init app - end")));
            run.signal(signalNumber);
        }
        QVERIFY(run.waitForExit(30000));
        if (orderly) {
            // The signals quit the way the tray's Exit does.
            QCOMPARE(run.exitStatus(), QProcess::NormalExit);
            QCOMPARE(run.exitCode(), 0);
            if (signalNumber != 0)
                QVERIFY(run.log().contains(QStringLiteral("Quitting on signal %1").arg(signalNumber)));
            QVERIFY(run.log().contains(QStringLiteral("~Kexora")));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!BlackBox::processAlive(plugin), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!BlackBox::processAlive(child), 10000);
    }
};

KX_TEST(TestPluginProcesses)
#include "tst_pluginprocesses.moc"

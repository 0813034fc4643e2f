// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"
#include "x11testwindow.h"

#include <QScopeGuard>

// The "Loading" splash never outlives the program that started it: a kill -9 of the program in
// the first moments of a start, before the splash has even begun its own work, ends the splash
// too instead of leaving it on the screen for good.
class TestSplashScreen : public QObject
{
    Q_OBJECT

    // The splash program among the children of a process; 0 while there is none.
    static qint64 splashOf(qint64 parent)
    {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(parent);
        for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QByteArray &child :
                 KXTest::readFile(tasks + QLatin1Char('/') + task + QStringLiteral("/children")).split(' ')) {
                const qint64 pid = child.trimmed().toLongLong();
                if (pid > 0 && KXTest::readFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains("SplashScreen"))
                    return pid;
            }
        }
        return 0;
    }

    static qint64 waitForSplash(const BlackBox::Run &run)
    {
        qint64 splash = 0;
        QDeadlineTimer deadline(60000);
        // Polled without a pause: the moment between its start and its first own step is short.
        while (!splash && run.running() && !deadline.hasExpired())
            splash = splashOf(run.pid());
        return splash;
    }

private slots:
    // Left alone, the splash shows while the window is built and goes once the window is up.
    void theSplashShowsWhileTheWindowIsBuilt()
    {
        BlackBox::Home home;
        BlackBox::Run run(home, QStringLiteral("Xamon49E:SPLASH01"));
        QVERIFY(run.start());
        const qint64 splash = waitForSplash(run);
        QVERIFY(splash > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!X11TestWindow::shownWindowsOf(long(splash)).isEmpty(), 30000);
        QVERIFY(run.waitForLog(QStringLiteral("Init app - end"), 60000));
        QTRY_VERIFY_WITH_TIMEOUT(!BlackBox::processAlive(splash), 20000);
        QVERIFY(run.running());
    }

    void aKillRightAfterTheSplashStartsEndsTheSplash()
    {
        BlackBox::Home home;
        // The kill lands at a slightly different moment of the splash's start each time.
        for (int start = 1; start <= 3; ++start) {
            BlackBox::Run run(home, QStringLiteral("Xamon49E:SPLASH01"));
            QVERIFY(run.start());
            const qint64 splash = waitForSplash(run);
            QVERIFY2(splash > 0, qPrintable(QStringLiteral("start %1: no splash seen").arg(start)));
            run.signal(SIGKILL);
            const auto leftOver = qScopeGuard([splash] {
                if (BlackBox::processAlive(splash))
                    ::kill(pid_t(splash), SIGKILL);
            });
            QVERIFY(run.waitForExit());
            QTRY_VERIFY2_WITH_TIMEOUT(!BlackBox::processAlive(splash),
                                      qPrintable(QStringLiteral("start %1: the splash stays").arg(start)), 20000);
        }
    }
};

KX_TEST(TestSplashScreen)
#include "tst_splashscreen.moc"

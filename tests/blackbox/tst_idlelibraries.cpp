// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"

#include <QScopeGuard>

// A run that shows no web page and reads no video never loads the OpenGL driver nor FFmpeg:
// together they hold tens of MiB that most runs do not use.
class TestIdleLibraries : public QObject
{
    Q_OBJECT

    // The files mapped into the process, by name.
    static QStringList mappedFiles(qint64 pid)
    {
        QStringList files;
        const QList<QByteArray> lines = KXTest::readFile(QStringLiteral("/proc/%1/maps").arg(pid)).split('\n');
        for (const QByteArray &line : lines) {
            const qsizetype slash = line.indexOf('/');
            if (slash >= 0)
                files << QString::fromUtf8(line.mid(slash));
        }
        files.removeDuplicates();
        return files;
    }

private slots:
    void idleRunLeavesGraphicsDriverAndFFmpegUnloaded()
    {
        BlackBox::Home home;
        BlackBox::Run run(home, QStringLiteral("Xamon49E:IDLE0001"));
        QVERIFY(run.startAndWait());
        const auto dump = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << run.log().right(4000);
        });
        QVERIFY(run.waitForPictures(QStringLiteral("IDLE0001")));

        const QStringList files = mappedFiles(run.pid());
        // The maps were read: the program's own libraries are in them.
        QVERIFY2(!files.filter(QStringLiteral("libQt6Widgets")).isEmpty(), qPrintable(files.join(QLatin1Char('\n'))));
        // The Mesa driver with its compiler, and FFmpeg's libraries (whoever would load them).
        static const char *const unwanted[] = {"libLLVM",     "libGLX_mesa", "/dri/",     "libavcodec",
                                               "libavformat", "libavfilter", "libswscale"};
        QVERIFY(files.filter(QStringLiteral("xcbglintegrations")).isEmpty());
        for (const char *name : unwanted) {
            const QStringList found = files.filter(QLatin1String(name));
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char(' '))));
        }
        run.signal(SIGTERM);
        QVERIFY(run.waitForExit());
    }

    // The shared OpenGL context is then made for the first page: a page plugin's page loads and
    // its script connects, and the program goes on running.
    void firstWebPageStillRuns()
    {
        BlackBox::Home home;
        const QString folder = QStringLiteral("plugins/com.example.launchpage.kxPlugin/");
        const QString source = BlackBox::sourcePath(
            QStringLiteral("tests/plugins/installed/com.example.launchpage.kxPlugin/"));
        for (const QString &name : {QStringLiteral("manifest.json"), QStringLiteral("index.html")})
            home.write(folder + name, KXTest::readFile(source + name));
        BlackBox::Run run(home, QStringLiteral("Xamon49E:IDLE0002"));
        QVERIFY(run.startAndWait());
        const auto dump = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << run.log().right(4000);
        });
        QVERIFY(run.waitForLog(QStringLiteral("com.example.launchpage.kxPlugin is now connected"), 60000));
        QVERIFY(run.waitForLog(QStringLiteral("launch-report"), 30000));
        QVERIFY(run.running());
        QVERIFY(!run.log().contains(QStringLiteral("could not be created")));
        // The OpenGL side of the window system came with the page, not before.
        QVERIFY(!mappedFiles(run.pid()).filter(QStringLiteral("xcbglintegrations")).isEmpty());
        run.signal(SIGTERM);
        QVERIFY(run.waitForExit());
    }
};

KX_TEST(TestIdleLibraries)
#include "tst_idlelibraries.moc"

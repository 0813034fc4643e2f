// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"

#include <QScopeGuard>

// A save that fails (a read-only profile folder, a full disk) is said in the window once,
// naming the folder and the reason; the old file stays as it was.
class TestFailedSaves : public QObject
{
    Q_OBJECT

    static bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private slots:
    void aFailedSaveIsSaidOnce_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("said");
        QTest::newRow("read-only folder") << false << QStringLiteral("read-only");
        QTest::newRow("no space left") << true << QStringLiteral("no space left");
    }

    void aFailedSaveIsSaidOnce()
    {
        QFETCH(bool, full);
        QFETCH(QString, said);
        const bool root = ::geteuid() == 0;
        if (full && !root)
            QSKIP("a full disk is made with a small file system mounted for the test, which needs root");
        BlackBox::Home home;
        const QString id = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
        const QString source = KXTest::fixture(QStringLiteral("pages/") + id);
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            home.write(QStringLiteral("profiles/") + id + QLatin1Char('/') + QDir(source).relativeFilePath(file), KXTest::readFile(file));
        }
        const QString folder = home.data(QStringLiteral("profiles/") + id);
        // Cut short with no backup: the start rebuilds it and has to save it.
        const QByteArray damaged = "{\"Actions\": {\"0,0\": {\"Na";
        KXTest::writeFile(folder + QStringLiteral("/manifest.json"), damaged);

        bool mounted = false;
        const auto cleanup = qScopeGuard([&] {
            if (mounted)
                run(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        if (full) {
            // The folder's files on a small file system of its own, filled to the last byte.
            const QString keep = home.path() + QStringLiteral("/keep");
            QVERIFY(QDir().rename(folder, keep));
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=256k"), QStringLiteral("tmpfs"), folder}));
            mounted = true;
            QVERIFY(run(QStringLiteral("cp"), {QStringLiteral("-a"), keep + QStringLiteral("/."), folder}));
            run(QStringLiteral("dd"), {QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + folder + QStringLiteral("/filler"), QStringLiteral("bs=4k")});
        } else if (root) {
            // Root writes whatever the modes say: a read-only mount of the folder on itself.
            QVERIFY(run(QStringLiteral("mount"), {QStringLiteral("--bind"), folder, folder}));
            mounted = true;
            QVERIFY(run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), folder}));
        } else {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }

        BlackBox::Run run(home, QStringLiteral("Bajem90E:PG000001"));
        QVERIFY(run.startAndWait());
        const QString told = QStringLiteral("Told the user that changes could not be saved:");
        QVERIFY2(run.waitForLog(told, 20000), qPrintable(run.log().right(3000)));
        const QString line = run.log().mid(run.log().indexOf(told)).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(line.contains(folder) && line.contains(said), qPrintable(line));
        // The keypad's connection saves its claim on the profile too, and fails again.
        QVERIFY2(run.waitForLog(QStringLiteral("serial \"PG000001\""), 30000), qPrintable(run.log().right(3000)));
        QVERIFY(run.running());
        // Once, however many saves failed: counted over the whole run, up to its last line.
        run.signal(SIGTERM);
        QVERIFY(run.waitForExit());
        QVERIFY2(run.waitForLog(QStringLiteral("About to quit."), 10000), qPrintable(run.log().right(3000)));
        QCOMPARE(run.count(told), 1);
        // Nothing half-written: the old file is as it was.
        QCOMPARE(KXTest::readFile(folder + QStringLiteral("/manifest.json")), damaged);
    }
};

KX_TEST(TestFailedSaves)
#include "tst_failedsaves.moc"

/*
 * Runs the built executable as real processes and judges them from outside, by exit status and by
 * the text in their log files. init() resets the user data, then each step waits for a line or an
 * exit before the next begins. The first process has to report its running event loop before the
 * second starts, or the second could find no instance to hand its arguments to.
 */
#include "kxtestenv.h"

#include "app/loghandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

// The built program itself, started twice in the test's own home.
class TestProgram : public QObject
{
    Q_OBJECT

    static QString program()
    {
        return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin/Kexora"));
    }

    static QProcessEnvironment environment()
    {
        // The children inherit the test process's current environment, with two variables added on
        // top.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KEXORA_QUIT_AFTER_MS"), QStringLiteral("60000")); // never left behind
        return env;
    }

    // Everything the runs logged so far.
    static QString logs()
    {
        QString all;
        const QDir folder(KXLog::logFolder());
        for (const QString &name : folder.entryList({QStringLiteral("log-*.txt")}, QDir::Files, QDir::Name)) {
            // A file that cannot be opened is skipped; the polling callers read the whole folder
            // again on their next round.
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }

private slots:
    void init() { KXTest::resetUserData(); }

    void secondStartHandsOverAndEnds()
    {
        QVERIFY2(QFile::exists(program()), "build the Kexora program first");
        QProcess first;
        first.setProcessEnvironment(environment());
        first.start(program(), {QStringLiteral("--RunInBackground")});
        QTRY_VERIFY_WITH_TIMEOUT(logs().contains(QLatin1String("] Info: Run a.exec().\r\n")), 30000);

        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(program(), {QStringLiteral("kexora://open?event=login&token=S3CRET-VALUE")});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        // Handing over ends with code 1; the check for NormalExit before it rules out a crash that
        // happens to give the same number.
        QCOMPARE(second.exitCode(), 1);

        // The first process logs the request in its own time, possibly after the second has ended,
        // hence the polling.
        QTRY_VERIFY_WITH_TIMEOUT(logs().contains(QLatin1String("Request of another instance:")), 15000);
        const QString all = logs();
        QVERIFY(all.contains(
            QLatin1String("] Info: Another instance is already running. Handing the arguments over.\r\n")));
        QVERIFY(all.contains(QLatin1String("kexora://open?event=login&token=***")));
        QVERIFY(!all.contains(QLatin1String("S3CRET")));
        QVERIFY(all.contains(QLatin1String("] Info: 3.10.200.0420\r\n")));
        QVERIFY(all.contains(QLatin1String("] Info: \"--RunInBackground\"\r\n")));

        // A failed check above returns early, and the QProcess destructor then kills a process
        // that still runs.
        first.terminate();
        QVERIFY(first.waitForFinished(KXTest::waitLimitMs));
    }
};

KX_TEST(TestProgram)
#include "tst_program.moc"

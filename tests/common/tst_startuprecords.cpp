/*
 * Checks the start-up records that Utilities keeps in an ini file, and its process-ending helper.
 * The record tests write through Utilities and read the file back through a separate QSettings
 * object, or the other way round. init() resets the user data before each test function and data
 * row, yet state held inside the process outlives it: the version setter writes once per run, so a
 * test that calls it earlier would break versionIsRecordedOncePerRun(). The kill tests expect 0
 * for success and 1 for refusal or failure.
 */
#include "kxtestenv.h"

#include "common/utilities.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// QSettings can be neither copied nor moved, so this must return an unnamed object. A temporary
// from here writes its change to the file when the full statement ends.
QSettings configFile()
{
    return QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
}

} // namespace

class TestStartupRecords : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void runningVersion() { QCOMPARE(Utilities::getSoftwareVersion(), QString("3.10.200.0420")); }

    void versionDifference_data()
    {
        QTest::addColumn<QVariant>("recorded");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("different");
        QTest::newRow("nothing recorded") << QVariant() << 3 << true;
        QTest::newRow("same") << QVariant("3.10.200.0420") << 3 << false;
        QTest::newRow("same, all parts") << QVariant("3.10.200.0420") << 4 << false;
        QTest::newRow("third part differs, 3") << QVariant("3.10.201.0420") << 3 << true;
        QTest::newRow("third part differs, 2") << QVariant("3.10.201.0420") << 2 << false;
        QTest::newRow("fourth part differs, 3") << QVariant("3.10.200.0421") << 3 << false;
        QTest::newRow("fourth part differs, 4") << QVariant("3.10.200.0421") << 4 << true;
        QTest::newRow("leading zeros equal") << QVariant("3.010.200.420") << 4 << false;
        // Parts missing from the record are not compared: 3 and 10 match, and 200 has no
        // counterpart, so a count of 3 still finds no difference.
        QTest::newRow("shorter record") << QVariant("3.10") << 3 << false;
        QTest::newRow("first part differs") << QVariant("2.10.200.0420") << 1 << true;
        QTest::newRow("zeros, 3") << QVariant("0.0.0") << 3 << true;
        // An all-zero record counts as different even when no part is compared; with the same
        // count of 0, 9.9.9 below gives no difference.
        QTest::newRow("zeros, 0") << QVariant("0.0.0") << 0 << true;
        QTest::newRow("count 0") << QVariant("9.9.9") << 0 << false;
        QTest::newRow("empty parts dropped") << QVariant("..3..10..") << 2 << false;
        QTest::newRow("not a number reads 0") << QVariant("3.x.200") << 2 << true;
        // No part is left once the empty ones are dropped, and that counts as different, unlike
        // the merely shorter record above.
        QTest::newRow("only dots") << QVariant("...") << 3 << true;
        QTest::newRow("count beyond every part") << QVariant("3.10.200.0420") << 255 << false;
    }
    void versionDifference()
    {
        QFETCH(QVariant, recorded);
        QFETCH(int, count);
        QFETCH(bool, different);
        // An invalid value leaves the key out of the file, so the first row tests a missing
        // record.
        if (recorded.isValid())
            configFile().setValue("Record/SoftVersion", recorded);
        // Counts in the table must stay within 0 to 255; 256 would turn into 0 in this cast.
        QCOMPARE(Utilities::softwareVersionDifferent(static_cast<unsigned char>(count)), different);
    }

    void versionIsRecordedOncePerRun()
    {
        // Nothing else in this test program records the version, so this is the first call.
        QCOMPARE(Utilities::getSoftwareVersionRecord(), QString());
        Utilities::setSoftwareVersionRecord();
        QCOMPARE(Utilities::getSoftwareVersionRecord(), QString("3.10.200.0420"));
        QCOMPARE(Utilities::softwareVersionDifferent(3), false);

        configFile().setValue("Record/SoftVersion", "4.0.0"); // another process in between
        // The second call must leave the foreign 4.0.0 alone: had it written again, the record
        // would read 3.10.200.0420.
        Utilities::setSoftwareVersionRecord();
        QCOMPARE(Utilities::getSoftwareVersionRecord(), QString("4.0.0"));
    }

    void stageRecords()
    {
        QCOMPARE(Utilities::getLoadingState(), 0);
        QCOMPARE(Utilities::getLoadingErrorInfo(), QString());
        Utilities::updateLoadingState(3);
        Utilities::updateLoadingErrorInfo("profile-1234");
        QCOMPARE(Utilities::getLoadingState(), 3);
        QCOMPARE(Utilities::getLoadingErrorInfo(), QString("profile-1234"));
        Utilities::updateLoadingState(0);
        Utilities::updateLoadingErrorInfo(QString());
        QCOMPARE(Utilities::getLoadingState(), 0);
        QCOMPARE(Utilities::getLoadingErrorInfo(), QString());
        QCOMPARE(configFile().value("KexoraLoadingState/LoadingState").toInt(), 0);
    }

    void applicationSkipRecord()
    {
        QCOMPARE(Utilities::getisSkipThisVersion(), QString());
        Utilities::updateSkipThisVersion("3.11.0");
        QCOMPARE(Utilities::getisSkipThisVersion(), QString("3.11.0"));
        QCOMPARE(configFile().value("KexoraSkipVersionInfo/isSkipThisVersion").toBool(), true);

        Utilities::updateSkipThisVersion(QString());
        QCOMPARE(Utilities::getisSkipThisVersion(), QString());
        QVERIFY(!configFile().contains("KexoraSkipVersionInfo/SkipVersion"));
        QCOMPARE(configFile().value("KexoraSkipVersionInfo/isSkipThisVersion").toBool(), false);
    }

    void skipVersionCountsOnlyWhileFlagged()
    {
        // Flag and version count together: either one alone reads as no skipped version.
        configFile().setValue("KexoraSkipVersionInfo/isSkipThisVersion", true);
        QCOMPARE(Utilities::getisSkipThisVersion(), QString());

        {
            // The inner block ends this object's life, so both values are written out before the
            // lookup.
            QSettings s = configFile();
            s.setValue("KexoraSkipVersionInfo/isSkipThisVersion", false);
            s.setValue("KexoraSkipVersionInfo/SkipVersion", "3.11.0");
        }
        QCOMPARE(Utilities::getisSkipThisVersion(), QString());
    }

    void firmwareSkipRecordsArePerDevice()
    {
        Utilities::updateSkipDeviceUUIDFirmwareVersion("Xamon49", "1.2.3");
        Utilities::updateSkipDeviceUUIDFirmwareVersion("Maqua67", "7.0");
        QCOMPARE(Utilities::getisSkipDeviceUUIDFirmwareVersion("Xamon49"), QString("1.2.3"));
        QCOMPARE(Utilities::getisSkipDeviceUUIDFirmwareVersion("Maqua67"), QString("7.0"));
        QCOMPARE(configFile().value("KexoraSkipVersionInfo/Xamon49/SkipVersion").toString(), QString("1.2.3"));

        Utilities::updateSkipDeviceUUIDFirmwareVersion("Xamon49", QString());
        QCOMPARE(Utilities::getisSkipDeviceUUIDFirmwareVersion("Xamon49"), QString());
        QVERIFY(!configFile().contains("KexoraSkipVersionInfo/Xamon49/SkipVersion"));
        QCOMPARE(Utilities::getisSkipDeviceUUIDFirmwareVersion("Maqua67"), QString("7.0"));
        // The application's own record is separate.
        QCOMPARE(Utilities::getisSkipThisVersion(), QString());
    }

    void killEndsAChildProcess()
    {
        QProcess child;
        child.start("sleep", {"30"});
        // processId() is 0 until the child runs, and 0 is an id the helper must refuse.
        QVERIFY(child.waitForStarted());
        QCOMPARE(Utilities::killProcessByPID(static_cast<int>(child.processId())), 0);
        QVERIFY(child.waitForFinished(KXTest::waitLimitMs));
        // QProcess reports an end by signal as CrashExit; sleep ending by itself would give
        // NormalExit.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    }

    void killOfNoProcessFails()
    {
        // Above the largest process id the system hands out: certain to name no process.
        QFile pidMax("/proc/sys/kernel/pid_max");
        QVERIFY(pidMax.open(QIODevice::ReadOnly));
        // A content of "32768\n" is trimmed, read as 32768 and raised to 32769. Text that is no
        // number would read as 0 and give 1, which the next check rejects.
        const int unused = pidMax.readAll().trimmed().toInt() + 1;
        QVERIFY(unused > 1);
        QCOMPARE(Utilities::killProcessByPID(unused), 1);
    }

    void killRefusesProcessGroups()
    {
        // Run in a child that leads its own new session: should the id 0 ever be passed on, only
        // that child's own group receives the signal.
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            setsid();
            // _exit() leaves without running the exit handlers or flushing the buffers copied from
            // the test process. Code 0 means that id 0 was refused, 2 stands for any other result.
            _exit(Utilities::killProcessByPID(0) == 1 ? 0 : 2);
        }
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY2(WIFEXITED(status), "the child was signalled");
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

KX_TEST(TestStartupRecords)
#include "tst_startuprecords.moc"

#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "update/kxupdatecheckversion.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// The process runs and no signal waits for it: nothing was sent to end it.
bool untouched(const QProcess &process)
{
    const QByteArray status = KXTest::readFile(QStringLiteral("/proc/%1/status").arg(process.processId()));
    static const QRegularExpression dying(QStringLiteral("^State:\\s+[ZXx]|^(SigPnd|ShdPnd):\\s+0*[1-9a-f]"),
                                          QRegularExpression::MultilineOption);
    return process.state() == QProcess::Running && !status.isEmpty()
           && !dying.match(QString::fromLatin1(status)).hasMatch();
}

// A program that notes its arguments beside itself, one a line; asked to stay, it runs on.
const QByteArray notingProgram = "#!/bin/sh\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.arguments\"\n"
                                 "if [ \"$1\" = stay ]; then while :; do sleep 0.1; done; fi\n";

} // namespace

// The firmware tool starts only through pkexec, only after the user saw the command, and only
// when the tool cannot have been swapped by someone other than the administrator.
class TestFirmwareTool : public QObject
{
    Q_OBJECT

    QTemporaryDir bin;
    QByteArray oldPath;

    QString toolFolder() const { return bin.filePath("tool"); }
    QString tool() const { return toolFolder() + "/UpDateToolV3"; }

private slots:
    void initTestCase()
    {
        QVERIFY(bin.isValid());
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
        // A stand-in pkexec that records what it was asked to run, one argument a line.
        KXTest::writeFile(
            bin.filePath("pkexec"),
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/pkexec.args\"\n", true);
        oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ":" + oldPath);
        QDir(bin.path()).mkdir("tool");
        QFile::setPermissions(toolFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QFile::setPermissions(bin.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }

    void cleanupTestCase() { qputenv("PATH", oldPath); }

    void init()
    {
        KXTest::resetUserData();
        QFile::remove(bin.filePath("pkexec.args"));
        KXTest::writeFile(tool(), "#!/bin/sh\nexit 0\n", true);
        QFile::setPermissions(tool(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(kxUpdateCheckVersion::toolSetting(), tool());
    }

    void startsThroughPkexecAfterShowingTheCommand()
    {
        if (::geteuid() != 0)
            QSKIP("the tool checks need files owned by root");
        kxUpdateCheckVersion checker;
        QSignalSpy started(&checker, &kxUpdateCheckVersion::sigUpgradeStarted);
        // A device name with a blank, quotes and shell characters stays one argument.
        const QString device = QStringLiteral("Xamon 49E \"$(id)\" `x`");
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        QVERIFY(checker.runUpgradeFirmware(device));
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.asked().first().text.contains(QStringLiteral("pkexec %1 KexoraUpDate %2").arg(tool(), device)));
        QTRY_VERIFY(QFile::exists(bin.filePath("pkexec.args")));
        QTRY_COMPARE(QString::fromUtf8(KXTest::readFile(bin.filePath("pkexec.args"))).split('\n', Qt::SkipEmptyParts),
                     (QStringList{tool(), "KexoraUpDate", device}));
        QCOMPARE(started.count(), 1);
    }

    void declinedStartsNothing()
    {
        if (::geteuid() != 0)
            QSKIP("the tool checks need files owned by root");
        kxUpdateCheckVersion checker;
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Cancel));
        QVERIFY(!checker.runUpgradeFirmware("Xamon49E"));
        // Time enough for a tool started all the same to note its arguments.
        QVERIFY(KXTest::passDelay(500));
        QVERIFY(!QFile::exists(bin.filePath("pkexec.args")));
    }

    void aToolOthersCanChangeIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("group-writable tool") << "tool";
        QTest::newRow("world-writable folder") << "folder";
        QTest::newRow("missing tool") << "missing";
        QTest::newRow("relative path") << "relative";
    }
    void aToolOthersCanChangeIsRefused()
    {
        if (::geteuid() != 0)
            QSKIP("the tool checks need files owned by root");
        QFETCH(QString, change);
        QString path = tool();
        if (change == "tool")
            QFile::setPermissions(tool(), QFile::permissions(tool()) | QFile::WriteGroup);
        if (change == "folder")
            QFile::setPermissions(toolFolder(), QFile::permissions(toolFolder()) | QFile::WriteOther);
        if (change == "missing")
            path = toolFolder() + "/nothing";
        if (change == "relative")
            path = "UpDateToolV3";
        QVERIFY(!kxUpdateCheckVersion::toolRefusal(path).isEmpty());
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(kxUpdateCheckVersion::toolSetting(), path);
        kxUpdateCheckVersion checker;
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok)).then(UiPrompts::Answer::press(QMessageBox::Ok));
        QVERIFY(!checker.runUpgradeFirmware("Xamon49E"));
        QVERIFY(!QFile::exists(bin.filePath("pkexec.args")));
        QFile::setPermissions(toolFolder(), QFile::permissions(toolFolder()) & ~QFile::WriteOther);
    }

    // The program starts anew in the application's place: its running copy is ended, a process
    // that only names it on its command line is not, and the application is asked once to quit.
    void replacesTheRunningProgram()
    {
        const QString program = KXTest::homeDir() + "/replaced program/UpDateToolV3";
        const QString noted = program + ".arguments";
        KXTest::writeFile(program, notingProgram, true);
        QProcess running;
        running.start(program, {"stay"});
        QVERIFY(running.waitForStarted());
        QTRY_COMPARE(KXTest::readFile(noted), QByteArray("stay\n"));
        QProcess reader;
        reader.start("tail", {"-f", program});
        QVERIFY(reader.waitForStarted());

        kxUpdateCheckVersion checker;
        QSignalSpy quit(&checker, &kxUpdateCheckVersion::sigQuitRequested);
        const QStringList arguments{"KexoraUpDate", "Xamon 49E \"$(id)\" `x`"};
        checker.executeExternalProgram(program, arguments);
        QVERIFY(running.waitForFinished(KXTest::waitLimitMs));
        QCOMPARE(running.exitStatus(), QProcess::CrashExit);
        QTRY_COMPARE(QString::fromUtf8(KXTest::readFile(noted)).split('\n', Qt::SkipEmptyParts), arguments);
        QCOMPARE(quit.count(), 1);
        QVERIFY(untouched(reader));
        reader.kill();
        reader.waitForFinished();
    }

    void noProgramNoReplacement_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << false;
        QTest::newRow("not executable") << true;
    }
    void noProgramNoReplacement()
    {
        QFETCH(bool, present);
        const QString program = KXTest::homeDir() + "/not a program/UpDateToolV3";
        const QString noted = program + ".arguments";
        QDir(KXTest::homeDir() + "/not a program").removeRecursively();
        QProcess running;
        if (present) {
            // A file without the execute bit, run all the same through the shell.
            KXTest::writeFile(program, notingProgram);
            running.start("/bin/sh", {program, "stay"});
            QVERIFY(running.waitForStarted());
            QTRY_COMPARE(KXTest::readFile(noted), QByteArray("stay\n"));
        }

        kxUpdateCheckVersion checker;
        QSignalSpy quit(&checker, &kxUpdateCheckVersion::sigQuitRequested);
        KXTest::MessageLog log({QtWarningMsg});
        checker.executeExternalProgram(program, {"started"});
        QVERIFY(log.has(QtWarningMsg, "Not replacing"));
        QCOMPARE(quit.count(), 0);
        QCOMPARE(KXTest::readFile(noted), QByteArray(present ? "stay\n" : ""));
        if (present) {
            QVERIFY(untouched(running));
            running.kill();
            running.waitForFinished();
        }
    }
};

KX_TEST(TestFirmwareTool)
#include "tst_firmwaretool.moc"

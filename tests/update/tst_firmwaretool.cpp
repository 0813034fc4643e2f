#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "update/kxupdatecheckversion.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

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
        if (::geteuid() != 0)
            QSKIP("the tool checks need files owned by root");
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
};

KX_TEST(TestFirmwareTool)
#include "tst_firmwaretool.moc"

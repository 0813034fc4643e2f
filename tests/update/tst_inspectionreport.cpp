#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "update/inspectionreport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QJsonObject device(int vid, int pid, const QString &serial, const QString &product)
{
    return QJsonObject{{"VID", vid},
                       {"PID", pid},
                       {"SerialNumber", serial},
                       {"UsagePage", 65440},
                       {"Usage", 1},
                       {"ProductString", product},
                       {"InterfaceNumber", 0},
                       {"ManufacturerString", "Brenwick Keypads Ltd"},
                       {"ReleaseNumber", 256}};
}

} // namespace

// The report a user sends to support: its table, its blocks and what it says about access on
// Linux.
class TestInspectionReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID()); }
    void init()
    {
        KXTest::resetUserData();
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }

    void tableLines()
    {
        QCOMPARE(InspectionReport::headerLine().size(), 122);
        QCOMPARE(InspectionReport::dashLine().size(), 122);
        const QString line = InspectionReport::recordLine(3, device(0x1A2B, 0xAB, "ABCDEFGHIJKLMNOPQRSTUVWXY", "Pad"));
        QCOMPARE(line.size(), 122);
        const QStringList fields = line.split('|');
        QCOMPARE(fields.at(0), QStringLiteral("    3"));
        QCOMPARE(fields.at(1), QStringLiteral("  0x1a2b"));
        QCOMPARE(fields.at(2), QStringLiteral("  0x00ab"));
        QCOMPARE(fields.at(3), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        QCOMPARE(fields.at(6), QString(27, ' ') + "Pad");
        QCOMPARE(fields.at(8), QStringLiteral("Brenwick Keypad"));
        QCOMPARE(InspectionReport::recordLine(0, device(1, 2, "12345", "P")).split('|').at(3),
                 QString(15, ' ') + "12345");

        // Translated headings stay over their columns as a fixed-width font shows them, where a
        // Chinese letter takes two columns.
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("zh_CN"));
        const QStringList headings = InspectionReport::headerLine().split('|');
        const QStringList columns = InspectionReport::dashLine().split('|');
        QCOMPARE(headings.size(), columns.size());
        QVERIFY(headings.first().contains(QRegularExpression("[\\x{4E00}-\\x{9FFF}]")));
        for (int i = 0; i < headings.size(); ++i) {
            const int wide = int(headings.at(i).count(QRegularExpression("[\\x{4E00}-\\x{9FFF}]")));
            QCOMPARE(headings.at(i).size() + wide, columns.at(i).size());
        }
    }

    void blocksAreAppended()
    {
        const QList<QJsonObject> devices{device(0x0300, 0x1010, "VIRTUAL0001", "Xamon49E")};
        InspectionReport::Roots nowhere;
        nowhere.sysClassHidraw = nowhere.dev = "/nonexistent";
        nowhere.udevRuleFolders = {};
        const QDateTime written(QDate(2026, 12, 18), QTime(6, 0, 0));
        const InspectionReport::Written first = InspectionReport::writeReport([&] { return devices; }, nowhere,
                                                                              written);
        QVERIFY(first.ok);
        QVERIFY2(first.path.endsWith("/InspectionReport/InspectionReport-2026-12-18-06-00-00.txt"),
                 qPrintable(first.path));
        // Written within the same second: one file.
        const InspectionReport::Written again = InspectionReport::writeReport([] { return QList<QJsonObject>(); },
                                                                              nowhere, written.addMSecs(900));
        QCOMPARE(again.path, first.path);
        const QStringList lines = QString::fromUtf8(KXTest::readFile(first.path)).split('\n');
        QCOMPARE(lines.filter("Connect to devices...").size(), 2);
        QCOMPARE(lines.filter(QRegularExpression("^Devices number:\\d+$")),
                 (QStringList{"Devices number:1", "Devices number:0"}));
        QCOMPARE(lines.filter(QRegularExpression("^Elapsed time:\\d+ms$")).size(), 2);
        QCOMPARE(lines.filter(InspectionReport::headerLine()).size(), 2);
        QVERIFY(lines.contains(InspectionReport::recordLine(0, devices.first())));
        QVERIFY(lines.contains("USB id 0300:1010:"));

        // A later report is a file of its own, named by its own time.
        const InspectionReport::Written later = InspectionReport::writeReport([] { return QList<QJsonObject>(); },
                                                                              nowhere, written.addSecs(75));
        QVERIFY2(later.ok && later.path.endsWith("InspectionReport-2026-12-18-06-01-15.txt"), qPrintable(later.path));
        QCOMPARE(QString::fromUtf8(KXTest::readFile(later.path)).count("Connect to devices..."), 1);
    }

    // A report that cannot be written says so, and where.
    void aReportThatCannotBeWrittenSaysSo()
    {
        const InspectionReport::Written good{QStringLiteral("/some/where.txt"), true};
        QVERIFY(InspectionReport::outcomeText(good).contains("/some/where.txt"));
        // The folder is taken by a file: nothing can be written into it.
        const QString folder = QFileInfo(InspectionReport::reportPath(QDateTime::currentDateTime())).path();
        QDir().mkpath(QFileInfo(folder).path());
        KXTest::writeFile(folder, "not a folder");
        InspectionReport::Roots nowhere;
        nowhere.sysClassHidraw = nowhere.dev = "/nonexistent";
        nowhere.udevRuleFolders = {};
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The connection report could not be written to"));
        const InspectionReport::Written failed = InspectionReport::writeReport([] { return QList<QJsonObject>(); },
                                                                               nowhere);
        QVERIFY(!failed.ok);
        QVERIFY(failed.path.startsWith(folder));
        QVERIFY(InspectionReport::outcomeText(failed).contains(failed.path));
        QVERIFY(InspectionReport::outcomeText(failed) != InspectionReport::outcomeText({failed.path, true}));
    }

    void linuxAccessFacts()
    {
        // A made-up sysfs, /dev and rules folder: one node belongs to the keypad.
        QTemporaryDir root;
        KXTest::writeFile(root.filePath("sys/hidraw3/device/uevent"),
                          "DRIVER=hid-generic\nHID_ID=0003:00000300:00001010\n");
        KXTest::writeFile(root.filePath("sys/hidraw4/device/uevent"), "HID_ID=0003:0000046D:0000C52B\n");
        KXTest::writeFile(root.filePath("dev/hidraw3"), "");
        QFile::setPermissions(root.filePath("dev/hidraw3"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        InspectionReport::Roots roots;
        roots.sysClassHidraw = root.filePath("sys");
        roots.dev = root.filePath("dev");
        roots.udevRuleFolders = {root.filePath("rules")};
        const QList<QJsonObject> devices{device(0x0300, 0x1010, "S", "Pad"), device(0x0300, 0x1010, "S", "Pad")};

        QStringList lines = InspectionReport::accessLines(devices, roots);
        QCOMPARE(lines.filter("USB id").size(), 1);
        const QStringList node = lines.filter(roots.dev + "/hidraw3");
        QCOMPARE(node.size(), 1);
        QVERIFY(node.first().contains("-rw-r-----"));
        QVERIFY(lines.filter("hidraw4").isEmpty());
        QCOMPARE(lines.filter("no udev rule names vendor 0300").size(), 1);

        KXTest::writeFile(root.filePath("rules/70-kexora.rules"),
                          "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"0300\", TAG+=\"uaccess\"\n");
        lines = InspectionReport::accessLines(devices, roots);
        QCOMPARE(lines.filter("udev rules naming vendor 0300: " + root.filePath("rules/70-kexora.rules")).size(), 1);

        QVERIFY(InspectionReport::accessLines({}, roots).filter("No HID interface").size() == 1);
    }
};

KX_TEST(TestInspectionReport)
#include "tst_inspectionreport.moc"

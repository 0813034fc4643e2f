#include "kxtestenv.h"

#include "apptestsupport.h"
#include "mainwindowtesthelpers.h"

#include "app/windowneighbours.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "device/kxdeviceconnectlistwidget.h"
#include "device/kxdevicelistwidget.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevicetransport.h"

#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace MainWindowTest;

// What the window does when a device has been opened: start-up commands per model, the
// calibration questions of magnetic-key devices (never inside the connection itself), the
// switcher and the title.
class TestDeviceConnected : public QObject, public DeviceCalibration
{
    Q_OBJECT

private:
    std::unique_ptr<Kexora> window;
    QList<KXDevice *> calibrated;

    // The calibration of the window's settings dialog, recorded.
    void calibrate(KXDevice *device) override { calibrated << device; }

    static QSettings settings() { return QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat); }
    static QList<QByteArray> operations(const KXVirtualDevice &pad, KXDeviceOperation::Code code)
    {
        QList<QByteArray> out;
        for (const KXVirtualLogEntry &entry : pad.log()) {
            if (KXDeviceOperation::isOperation(entry.record, code))
                out << entry.record.data;
        }
        return out;
    }
    static int packetCount(const KXVirtualDevice &pad, const QByteArray &packet)
    {
        int count = 0;
        for (const KXVirtualLogEntry &entry : pad.log()) {
            if (entry.record.kind == ImageStruct::CommandPacket && entry.record.data == packet)
                ++count;
        }
        return count;
    }
    void connected(KXDevice *device) { window->onDeviceConnected(device); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        KXVirtualDevices::clear();
        Utilities::Dev_firmware_Ver.clear();
        Kexora::testHooks().skipApplicationIconCache = true;
        calibrated.clear();
        window = std::make_unique<Kexora>();
        KXServices::provide<DeviceCalibration>(this);
    }

    void cleanup()
    {
        window.reset();
        KXServices::withdraw<DeviceCalibration>(this);
        KXVirtualDevices::clear();
        AppTest::resetSeams();
    }

    void nullDeviceDoesNothing()
    {
        const QString title = window->windowTitle();
        window->onDeviceConnected(nullptr);
        QCOMPARE(window->windowTitle(), title);
        QVERIFY(window->getDeviceconnectlist().isEmpty());
    }

    void orientationOfTheTwoSidedModels_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QList<QByteArray>>("commands");
        QTest::addColumn<QVariant>("storedAfter");

        const QByteArray left("\x00\x01", 2);
        const QByteArray other("\x00\x00", 2);
        QTest::newRow("A, absent") << "Vipel107V3-E" << QVariant() << QList<QByteArray>{left} << QVariant();
        QTest::newRow("A, other side") << "Vipel107V3-E" << QVariant(1) << QList<QByteArray>{other} << QVariant(1);
        QTest::newRow("C, absent") << "Kexora[Tonfov62D]" << QVariant() << QList<QByteArray>{left} << QVariant(0);
        QTest::newRow("C, left") << "Kexora[Tonfov62D]" << QVariant(0) << QList<QByteArray>{left} << QVariant(0);
        QTest::newRow("C, other side") << "Kexora[Tonfov62D]" << QVariant(1) << QList<QByteArray>{left, other}
                                       << QVariant(1);
        QTest::newRow("C, unknown") << "Kexora[Tonfov62D]" << QVariant(2) << QList<QByteArray>{} << QVariant(2);
    }
    void orientationOfTheTwoSidedModels()
    {
        QFETCH(QString, model);
        QFETCH(QVariant, stored);
        QFETCH(QList<QByteArray>, commands);
        QFETCH(QVariant, storedAfter);

        if (stored.isValid())
            settings().setValue("Direction", stored);
        OpenPad open = openPad(model, "DIR001");
        QVERIFY(open.device && open.device->isHidDeviceOpen());
        connected(open.device.get());
        QTRY_COMPARE(operations(*open.pad, KXDeviceOperation::ChangeDirection), commands);
        QCOMPARE(settings().value("Direction"), storedAfter);
    }

    void firmwareGenerationAndMode50_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("newGeneration");
        QTest::newRow("v3 in lower case") << "v3.1" << true;
        QTest::newRow("V25") << "fw V25.2" << true;
        QTest::newRow("neither") << "x1.0" << false;
    }
    void firmwareGenerationAndMode50()
    {
        QFETCH(QString, firmware);
        QFETCH(bool, newGeneration);

        // The firmware text is in place before the device opens.
        OpenPad open;
        open.pad = KXVirtualDevices::add("Vipel107Pro", "FW0001", nullptr, false);
        QVERIFY(open.pad);
        open.pad->setFirmwareVersion(firmware);
        open.device = std::make_unique<KXDevice>();
        open.device->setCurrentDeviceUUID("Vipel107Pro");
        const auto ids = DeviceDatasheet::getDeviceVpidByUUID("Vipel107Pro");
        open.device->openHidDevice(qint32(ids.first), qint32(ids.second), "FW0001");
        QVERIFY(open.device->isHidDeviceOpen());
        QCOMPARE(open.device->getFirmwareVersion(), firmware);
        connected(open.device.get());
        QCOMPARE(Utilities::Dev_firmware_Ver.value(Utilities::tonfovFirmwareKey()), newGeneration);
        QCOMPARE(open.device->settings().supportGetDeviceVersion, newGeneration);
        // Mode 50 follows a second later, not at once.
        QVERIFY(operations(*open.pad, KXDeviceOperation::ModeChange).isEmpty());
        QTRY_COMPARE(operations(*open.pad, KXDeviceOperation::ModeChange), QList<QByteArray>{QByteArray(1, char(50))});
    }

    void keyboardInformationRequest_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("open keyboard") << true;
        QTest::newRow("keyboard not open") << false;
    }
    void keyboardInformationRequest()
    {
        QFETCH(bool, open);
        OpenPad pad = openPad("Yiflan8ProUS", "KB0001", open);
        QVERIFY(pad.device);
        QCOMPARE(pad.device->isHidDeviceOpen(), open);
        connected(pad.device.get());
        const QByteArray info = QByteArray("CRT\0\0INFO", 9);
        if (open) {
            QCOMPARE(packetCount(*pad.pad, info), 0);
            QTRY_COMPARE(packetCount(*pad.pad, info), 1);
        } else {
            // Past the 100 ms after which the keyboard is asked.
            QVERIFY(KXTest::passDelay(200));
            QCOMPARE(packetCount(*pad.pad, info), 0);
        }
        // The keyboard's operating-system choice ends as the Mac one.
        settings().setValue("yiflan8/osCombox", 0);
        connected(pad.device.get());
        QCOMPARE(settings().value("yiflan8/osCombox").toInt(), 1);
    }

    // The first connection of a magnetic-key device asks for a calibration once, after the
    // connection has been handled; Yes calibrates that device.
    void firstConnectionCalibration()
    {
        OpenPad open = openPad("Feflev961", "MAG001");
        QVERIFY(open.device && open.device->isHidDeviceOpen());
        int shown = 0;
        answerWhenShown<QDialog>(
            "KXFirstConnectionCalibration",
            [](QDialog *dialog) {
                dialog->findChild<QPushButton *>("calibrate")->click();
                answerWhenShown<QMessageBox>("KXCalibrationConfirm",
                                             [](QMessageBox *box) { box->buttons().first()->click(); });
            },
            &shown);
        connected(open.device.get());
        QVERIFY(!Utilities::isFirstConnection("Feflev961", "MAG001"));
        QCOMPARE(shown, 0);
        QTRY_COMPARE(calibrated.size(), 1);
        QCOMPARE(calibrated.first(), open.device.get());
        QCOMPARE(shown, 1);
        QTRY_VERIFY(!findTopLevel<QDialog>("KXFirstConnectionCalibration"));
        QCOMPARE(settings().value("firmwareVersion/Feflev961MAG001").toString(), open.device->getDeviceVersion());

        // Connected again: no question (one would be shown from what the connection posted).
        int again = 0;
        answerWhenShown<QDialog>(
            "KXFirstConnectionCalibration", [](QDialog *dialog) { dialog->reject(); }, &again);
        connected(open.device.get());
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(shown, 1);
        QVERIFY(!findTopLevel<QDialog>("KXFirstConnectionCalibration"));
        QCOMPARE(again, 0);
    }

    // After a firmware change the device asks once for a recalibration.
    void firmwareChangeNotice()
    {
        OpenPad open = openPad("Feflev961", "MAG002");
        Utilities::setFirstConnection("Feflev961", "MAG002", false);
        settings().setValue("firmwareVersion/Feflev961MAG002", "OLD");
        int shown = 0;
        answerWhenShown<QMessageBox>(
            "KXFirmwareCalibrationNotice", [](QMessageBox *box) { box->buttons().first()->click(); }, &shown);
        connected(open.device.get());
        QCOMPARE(settings().value("firmwareVersion/Feflev961MAG002").toString(), open.device->getDeviceVersion());
        QTRY_COMPARE(shown, 1);
        QTRY_COMPARE(calibrated.size(), 1);

        int again = 0;
        answerWhenShown<QMessageBox>(
            "KXFirmwareCalibrationNotice", [](QMessageBox *box) { box->reject(); }, &again);
        connected(open.device.get());
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(!findTopLevel<QMessageBox>("KXFirmwareCalibrationNotice"));
        QCOMPARE(again, 0);
    }

    // The current device puts its state into the title; any device joins the switcher.
    void currentDeviceTitleAndSwitcher()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
        const QList<QStringList> &checks = AppTest::windowNeighbours().firmwareChecks;
        OpenPad other = openPad("Maqua67E", "OTHER1");
        connected(other.device.get());
        QVERIFY(!window->windowTitle().contains("Device connected"));
        QVERIFY(!checks.isEmpty());
        QCOMPARE(checks.last().value(0), QString("Maqua67E"));
        QCOMPARE(checks.last().value(1), other.device->getFirmwareVersion());

        Utilities::saveCurrentDevice("Xamon49E");
        Utilities::saveCurrentSerialNumber("CUR001");
        OpenPad current = openPad("Xamon49E", "CUR001");
        connected(current.device.get());
        QCOMPARE(window->windowTitle(), KXCoreConfiguration::getSoftwareName() + " - Device connected");
        QCOMPARE(window->getDeviceconnectlist().size(), 2);
    }
};

KX_TEST(TestDeviceConnected)
#include "tst_deviceconnected.moc"

#include "kxtestenv.h"

#include "devicemodel/utilities_firmwareflags.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <vector>

class TestFirmwareFlags : public QObject
{
    Q_OBJECT
private slots:
    void init() { Utilities::Dev_firmware_Ver.clear(); }

    void newGenerationVersions_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("newer");
        QTest::newRow("V25") << "V25.01.003" << true;
        QTest::newRow("v3 lower case") << "v3.0.1" << true;
        QTest::newRow("inside the text") << "FW-V3" << true;
        QTest::newRow("V30 contains V3") << "V30.1" << true;
        QTest::newRow("V2") << "V2.9" << false;
        QTest::newRow("V1 with 25 elsewhere") << "V1.25" << false;
        QTest::newRow("empty") << "" << false;
    }
    void newGenerationVersions()
    {
        QFETCH(QString, version);
        QFETCH(bool, newer);
        QCOMPARE(Utilities::isNewGenerationFirmware(version), newer);
    }

    void missingEntryReadsFalse()
    {
        QVERIFY(!Utilities::Dev_firmware_Ver.contains(Utilities::tonfovFirmwareKey()));
        QCOMPARE(Utilities::Dev_firmware_Ver.value(Utilities::tonfovFirmwareKey()), false);
        QCOMPARE(Utilities::Dev_firmware_Ver.deviceFlag("Vipel107V3", "S1", Utilities::tonfovFirmwareKey()), false);
    }

    // Two devices of the family with different firmware each keep their own answer; a device
    // without one of its own gets the last connected device's.
    void eachDeviceKeepsItsOwnFlag()
    {
        const QString key = Utilities::tonfovFirmwareKey();
        QCOMPARE(key, QString("Kexora[Tonfov62D]"));
        Utilities::recordTonfovFirmwareVersion("Vipel107V3", "NEW", "V3.1");
        Utilities::recordTonfovFirmwareVersion("Vipel107V3", "OLD", "V1.0");
        QCOMPARE(Utilities::Dev_firmware_Ver.value(key), false);
        QCOMPARE(Utilities::Dev_firmware_Ver.deviceFlag("Vipel107V3", "NEW", key), true);
        QCOMPARE(Utilities::Dev_firmware_Ver.deviceFlag("Vipel107V3", "OLD", key), false);
        QCOMPARE(Utilities::Dev_firmware_Ver.deviceFlag("Vipel107Pro", "OTHER", key), false);
        Utilities::Dev_firmware_Ver.insert(key, true);
        QCOMPARE(Utilities::Dev_firmware_Ver.deviceFlag("Vipel107Pro", "OTHER", key), true);
        QCOMPARE(Utilities::Dev_firmware_Ver.deviceFlag("Vipel107V3", "OLD", key), false);
        // Model and serial are kept apart: "Vipel107V3" + "OLD" is not "Vipel107V3O" + "LD".
        QVERIFY(!Utilities::Dev_firmware_Ver.hasDeviceFlag("Vipel107V3O", "LD"));
    }

    // Written on the main thread while worker threads read: run both at once.
    void concurrentWritersAndReaders()
    {
        const QString key = Utilities::tonfovFirmwareKey();
        std::atomic<bool> stop{false};
        std::vector<QThread *> readers;
        for (int i = 0; i < 4; ++i) {
            readers.push_back(QThread::create([&] {
                while (!stop.load()) {
                    Utilities::Dev_firmware_Ver.value(key);
                    Utilities::Dev_firmware_Ver.deviceFlag("Vipel107V3", "S1", key);
                }
            }));
            readers.back()->start();
        }
        for (int i = 0; i < 20000; ++i) {
            Utilities::recordTonfovFirmwareVersion("Vipel107V3", QString::number(i % 50), i % 2 ? "V3" : "V1");
            if (i % 1000 == 0)
                Utilities::Dev_firmware_Ver.remove(key);
        }
        stop = true;
        for (QThread *thread : readers) {
            QVERIFY(thread->wait(KXTest::waitLimitMs));
            delete thread;
        }
        QCOMPARE(Utilities::Dev_firmware_Ver.value(key), true);
    }
};

KX_TEST(TestFirmwareFlags)
#include "tst_firmwareflags.moc"

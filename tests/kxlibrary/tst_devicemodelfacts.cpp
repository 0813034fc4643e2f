/*
 * Checks that virtual keypads take their ids, packet size and key numbering from the application's
 * model tables. DeviceModelFacts::install has to run before a keypad is added; each test then adds
 * one through KXVirtualDevices and compares it with what the tables say.
 */
#include "kxtestenv.h"

#include "device/devicemodelfacts.h"
#include "devicemodel/utilities_keylayout.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QTest>

// The application's model tables behind the virtual keypads.
class TestDeviceModelFacts : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The list of keypads is emptied so that the record
    // at index 0 is the keypad the test adds.
    void init()
    {
        DeviceModelFacts::install();
        KXVirtualDevices::clear();
    }

    // Also runs after a failed check, so no keypad is left for the next test.
    void cleanup() { KXVirtualDevices::clear(); }

    void virtualKeypadTakesItsModelsFacts_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("usagePage");
        QTest::addColumn<int>("packetSize");
        QTest::newRow("HID facts of its own") << "Zatrek77Pro" << 0xFFA0 << 512;
        // A model without HID facts must still get a usage page and a packet size.
        QTest::newRow("no HID facts") << "Kexora[Xustor338]" << 0xFFA0 << 64;
        QTest::newRow("1024-byte packets") << "Yiflan8Pro" << 0xFFA0 << 1024;
    }

    void virtualKeypadTakesItsModelsFacts()
    {
        QFETCH(QString, model);
        QFETCH(int, usagePage);
        QFETCH(int, packetSize);
        QString error;
        const auto pad = KXVirtualDevices::add(model, QStringLiteral("F1"), &error, false);
        QVERIFY2(pad, qPrintable(error));
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(model);
        // If no device were listed, value(0) would give an empty record whose numbers read as 0,
        // and the checks below would fail.
        const QJsonObject record = KXDevice::getAllConnectedDevices().value(0);
        QCOMPARE(record.value("VID").toInt(), int(ids.first));
        QCOMPARE(record.value("PID").toInt(), int(ids.second));
        QCOMPARE(record.value("UsagePage").toInt(), usagePage);
        QCOMPARE(record.value("Usage").toInt(), 1);
        QCOMPARE(pad->packetSize(), packetSize);
    }

    void locationsGoThroughTheModelsKeyMap()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("Feflev961"), QStringLiteral("F2"), nullptr, false);
        QVERIFY(pad);
        for (int location = 1; location <= 15; ++location) {
            const int code = pad->keyCodeForLocation(location);
            QVERIFY(code >= 0);
            // The round trip from location to key code and back must end at the same location,
            // numbered from 1.
            QCOMPARE(Utilities::mapToSoftwareLocation(QStringLiteral("Feflev961"), code), location);
        }
    }

    void unknownModelKeyIsRefused()
    {
        QString error;
        QVERIFY(!KXVirtualDevices::add(QStringLiteral("NoSuchModel"), QString(), &error, false));
        QVERIFY(error.contains(QLatin1String("unknown model key")));
    }
};

KX_TEST(TestDeviceModelFacts)
#include "tst_devicemodelfacts.moc"

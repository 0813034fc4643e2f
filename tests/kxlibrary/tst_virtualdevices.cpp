#include "kxtestenv.h"

#include "kxlibrarytestsupport.h"

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxdevicemonitor.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QSignalSpy>
#include <QTest>

using namespace KXLibraryTest;

namespace {

// A hardware source with one fixed interface, standing for USB HID.
class FixedSource final : public KXDeviceTransportProvider
{
public:
    QString name() const override { return QStringLiteral("fixed"); }
    QList<KXHidDeviceInfo> enumerate() override
    {
        KXHidDeviceInfo info;
        info.vendorId = 0x0483;
        info.productId = 0x5750;
        info.serialNumber = QStringLiteral("HW1");
        info.usagePage = 0x8C;
        info.usage = 1;
        info.path = QStringLiteral("/dev/hidraw9");
        return {info};
    }
    std::unique_ptr<KXDeviceTransport> createTransport(const KXOpenRequest &) override { return nullptr; }
};

QList<QJsonObject> virtualRecords()
{
    QList<QJsonObject> records;
    for (const QJsonObject &record : KXDevice::getAllConnectedDevices()) {
        if (record.value(QStringLiteral("Path")).toString().startsWith(QLatin1String("virtual:")))
            records.append(record);
    }
    return records;
}

} // namespace

class TestVirtualDevices : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        installModelFacts();
        KXVirtualDevices::clear();
    }

    void cleanup()
    {
        KXVirtualDevices::clear();
        qunsetenv("KEXORA_VIRTUAL_DEVICES");
    }

    void listAddsKnownModels_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("serials");
        QTest::addColumn<QStringList>("models");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("serial given and made up") << "TestPad15:SN1,TestKnobs" << QStringList{"SN1", "VIRT0001"}
                                                  << QStringList{"TestPad15", "TestKnobs"} << QStringList{};
        QTest::newRow("unknown model key") << "Nope:SN1,TestPad15" << QStringList{"VIRT0001"}
                                           << QStringList{"TestPad15"} << QStringList{"unknown model key \"Nope\""};
        QTest::newRow("model the application cannot connect")
            << "TestRefused:S9,TestPad15" << QStringList{"VIRT0001"} << QStringList{"TestPad15"}
            << QStringList{"model \"TestRefused\" cannot be simulated: not for this build"};
        QTest::newRow("model without USB ids")
            << "TestNoIds" << QStringList{} << QStringList{} << QStringList{"has no USB ids"};
        QTest::newRow("serial used twice") << "TestPad15:S,TestKnobs:S" << QStringList{"S"} << QStringList{"TestPad15"}
                                           << QStringList{"already in use"};
        QTest::newRow("key ending in a blank, blanks and empty entries")
            << " TestBlank :S2 ,, TestPad15 " << QStringList{"S2", "VIRT0001"} << QStringList{"TestBlank ", "TestPad15"}
            << QStringList{};
        QTest::newRow("empty model key") << ":S1" << QStringList{} << QStringList{} << QStringList{"empty model key"};
    }

    void listAddsKnownModels()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, serials);
        QFETCH(QStringList, models);
        QFETCH(QStringList, errors);
        QStringList reported;
        QCOMPARE(KXVirtualDevices::addFromList(list, &reported), int(serials.size()));
        QStringList gotSerials;
        QStringList gotModels;
        for (const auto &device : KXVirtualDevices::devices()) {
            gotSerials.append(device->serialNumber());
            gotModels.append(device->modelKey());
        }
        QCOMPARE(gotSerials, serials);
        QCOMPARE(gotModels, models);
        QCOMPARE(reported.size(), errors.size());
        for (int i = 0; i < errors.size(); ++i)
            QVERIFY2(reported.at(i).contains(errors.at(i)), qPrintable(reported.at(i)));
    }

    void enumerationWithoutDevices()
    {
        QVERIFY(virtualRecords().isEmpty());
        QVERIFY(KXVirtualDevices::provider()->enumerate().isEmpty());
    }

    void environmentDevicesAreEnumeratedWithTheirModelsIds()
    {
        qputenv("KEXORA_VIRTUAL_DEVICES", "TestPad15:SN-E1,TestKnobs,Unknown:X");
        KXVirtualDevices::loadFromEnvironment();
        const QList<QJsonObject> records = virtualRecords();
        QCOMPARE(records.size(), 2);
        const QJsonObject pad = records.at(0);
        QCOMPARE(pad.value("VID").toInt(), kVendor);
        QCOMPARE(pad.value("PID").toInt(), kPad15Product);
        QCOMPARE(pad.value("SerialNumber").toString(), QStringLiteral("SN-E1"));
        QCOMPARE(pad.value("UsagePage").toInt(), 0xFFA0);
        QCOMPARE(pad.value("Usage").toInt(), 1);
        QCOMPARE(pad.value("ProductString").toString(), QStringLiteral("TestPad15"));
        // A model without HID facts still passes the application's usage filter.
        const QJsonObject knobs = records.at(1);
        QCOMPARE(knobs.value("PID").toInt(), kKnobsProduct);
        QCOMPARE(knobs.value("SerialNumber").toString(), QStringLiteral("VIRT0001"));
        QCOMPARE(knobs.value("UsagePage").toInt(), 0xFFA0);
        QCOMPARE(knobs.value("Usage").toInt(), 1);

        // Unplugged devices leave the enumeration.
        KXVirtualDevices::find(QStringLiteral("SN-E1"))->unplug();
        QCOMPARE(virtualRecords().size(), 1);
    }

    void enumerationMergesEverySource()
    {
        KXVirtualDevices::add(QStringLiteral("TestPad15"), QStringLiteral("V1"), nullptr, false);
        const auto source = std::make_shared<FixedSource>();
        KXDeviceSources::addProvider(source);
        const QList<QJsonObject> records = KXDevice::getAllConnectedDevices();
        KXDeviceSources::removeProvider(source);
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).value("SerialNumber").toString(), QStringLiteral("V1"));
        QCOMPARE(records.at(1).value("SerialNumber").toString(), QStringLiteral("HW1"));
        QCOMPARE(records.at(1).value("UsagePage").toInt(), 0x8C);
        QCOMPARE(KXDevice::getAllConnectedDevices().size(), 1);
    }

    void plugChangesAreAnnounced()
    {
        QSignalSpy hotplug(KXDeviceMonitor::instance(), &KXDeviceMonitor::sigDeviceHotplug);
        QSignalSpy removed(KXDeviceMonitor::instance(), &KXDeviceMonitor::sigDeviceRemoved);
        const auto pad = KXVirtualDevices::add(QStringLiteral("TestPad15"), QStringLiteral("P1"));
        QVERIFY(pad);
        pad->unplug();
        pad->unplug(); // already out: nothing more to announce
        pad->replug();
        QVERIFY(KXVirtualDevices::remove(QStringLiteral("P1")));
        QVERIFY(!KXVirtualDevices::remove(QStringLiteral("P1")));
        const QList<bool> added{true, false, true, false};
        QCOMPARE(hotplug.count(), added.size());
        for (int i = 0; i < added.size(); ++i) {
            QCOMPARE(hotplug.at(i).at(0).toInt(), kVendor);
            QCOMPARE(hotplug.at(i).at(2).toString(), QStringLiteral("P1"));
            QCOMPARE(hotplug.at(i).at(3).toBool(), added.at(i));
        }
        QCOMPARE(removed.count(), 2);
    }

    void inputNeedsAnOpenDevice()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("TestPad15"), QStringLiteral("I1"), nullptr, false);
        QString error;
        QVERIFY(!pad->pressKey(3, &error));
        QVERIFY(error.contains(QLatin1String("not open")));
        QVERIFY(!pad->sendReport(QByteArray(), &error));
        QVERIFY(!pad->keyEvent(300, 1, &error));
        QVERIFY(!pad->turnKnob(99, 1, &error));
        QVERIFY(error.contains(QLatin1String("no knob")));
        pad->unplug();
        QVERIFY(!pad->pressKey(3, &error));
        QVERIFY(error.contains(QLatin1String("unplugged")));
    }

    void knobsAndStripProduceTheirCodes()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("TestKnobs"), QStringLiteral("K1"), nullptr, false);
        KXDevice device;
        QList<QPair<int, int>> keys;
        QList<QByteArray> reports;
        connect(&device, &KXDevice::sigHandleKeyEvents, this, [&](int code, int value) { keys.append({code, value}); });
        connect(&device, &KXDevice::sigReadData, this, [&](const QByteArray &report) { reports.append(report); });
        QVERIFY(device.openBySerialNumber(kVendor, kKnobsProduct, QStringLiteral("K1")));
        QVERIFY(pad->turnKnob(55, -2));
        QVERIFY(pad->turnKnob(54, 1));
        QVERIFY(pad->turnKnob(35, 1));
        QVERIFY(pad->touchStrip(0x0123, true));
        QVERIFY(pad->slideStrip(0x0456));
        QVERIFY(pad->touchScreen(300, 200));
        QTRY_COMPARE(reports.size(), 3);
        QCOMPARE(keys, (QList<QPair<int, int>>{{160, 1}, {160, 1}, {113, 1}, {51, 1}}));
        // Reports are as long as the model's packets; the fields sit where the decoders read them.
        QCOMPARE(reports.at(0).size(), 1024);
        QCOMPARE(reports.at(0).left(13), QByteArray("ACK\0\0OK\0\0\0\x01\x01\x23", 13));
        QCOMPARE(reports.at(1).left(12), QByteArray("ACK\0ARX\0\0\0\x04\x56", 12));
        QCOMPARE(reports.at(2).mid(10, 4), QByteArray::fromHex("012c00c8"));
    }

    void locationsAreTurnedIntoKeyCodes()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("TestPad15"), QStringLiteral("L1"), nullptr, false);
        QCOMPARE(pad->keyCodeForLocation(1), 15);
        QCOMPARE(pad->keyCodeForLocation(15), 1);
        QCOMPARE(pad->keyCodeForLocation(300), -1);
    }

    void malformedRecordsAreNotedNotFatal_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("note");
        QTest::newRow("BGPIC header cut short") << 15 << 0 << crtPacket("BGPIC", {}, 20) << "short BGPIC packet";
        QTest::newRow("SETLB without colours") << 15 << 0 << crtPacket("SETLB") << "short SETLB packet";
        QTest::newRow("MOD without its byte") << 15 << 0 << crtPacket("MOD") << "short MOD packet";
        QTest::newRow("command without a name") << 15 << 0 << QByteArray("CRT\0\0", 5) << "command without a name";
        QTest::newRow("key image that is no image")
            << 5 << 3 << QByteArray("not a picture") << "undecodable key image 3";
        QTest::newRow("empty key image") << 5 << 4 << QByteArray() << "undecodable key image 4";
        QTest::newRow("clear without a key") << 1000 << 1 << QByteArray() << "clearKeyImage without a key index";
        QTest::newRow("unknown operation") << 1000 << 99 << QByteArray() << "unknown operation 99";
        QTest::newRow("unknown kind") << 42 << 0 << QByteArray("x") << "record of unknown kind 42";
    }

    void malformedRecordsAreNotedNotFatal()
    {
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(QByteArray, data);
        QFETCH(QString, note);
        const auto pad = KXVirtualDevices::add(QStringLiteral("TestPad15"), QStringLiteral("M1"), nullptr, false);
        KXDevice device;
        QVERIFY(device.openBySerialNumber(kVendor, kPad15Product, QStringLiteral("M1")));
        QTRY_COMPARE(pad->recordCount(), quint64(1)); // the brightness every open sends
        ImageStruct record;
        record.kind = kind;
        record.index = index;
        record.data = data;
        QVERIFY(device.sendRecordNow(record));
        QVERIFY2(pad->log().last().note.startsWith(note), qPrintable(pad->log().last().note));
        QVERIFY(pad->screen().keyImages.isEmpty());
        // The connection goes on.
        QVERIFY(device.sendRecordNow(ImageStruct::keyImage(2, pngBytes(Qt::red))));
        QVERIFY(!pad->keyImage(2).isNull());
        QVERIFY(device.isHidDeviceOpen());
    }

    // A command is noted by its word, then its bytes as numbers apart from it, also when a byte
    // right after the word is a letter's code; what the keypad keeps of it takes the same bytes.
    void commandsAreNotedByWordAndBytes_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("lightBrightness"); // -1: none kept
        QTest::newRow("LBLIG 60") << crtPacket("LBLIG", QByteArray(1, char(60)), 1024) << "LBLIG 60" << 60;
        QTest::newRow("LBLIG 65 (A)") << crtPacket("LBLIG", QByteArray(1, 'A'), 1024) << "LBLIG 65" << 65;
        QTest::newRow("LBLIG 75 (K)") << crtPacket("LBLIG", QByteArray(1, 'K'), 1024) << "LBLIG 75" << 75;
        QTest::newRow("LBLIG 90 (Z)") << crtPacket("LBLIG", QByteArray(1, 'Z'), 64) << "LBLIG 90" << 90;
        QTest::newRow("LBLIG 0") << crtPacket("LBLIG", QByteArray(1, '\0'), 1024) << "LBLIG 0" << 0;
        QTest::newRow("a word the keypad only notes")
            << crtPacket("LAYER", QByteArray(1, 'B'), 1024) << "LAYER 66" << -1;
        QTest::newRow("a word of six letters") << crtPacket("KEYNUM", {}, 63) << "KEYNUM" << -1;
        QTest::newRow("bytes to the last that is not 0")
            << crtPacket("QUCMD", QByteArray("\x1F\x11\x00\xFF", 4), 64) << "QUCMD 31 17 0 255" << -1;
        QTest::newRow("a word that carries nothing") << crtPacket("DELED", {}, 1024) << "DELED" << -1;
        QTest::newRow("unknown word") << crtPacket("ABCD", QByteArray(1, 'E'), 16) << "ABCD 69" << -1;
    }
    void commandsAreNotedByWordAndBytes()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, note);
        QFETCH(int, lightBrightness);
        const auto pad = KXVirtualDevices::add(QStringLiteral("TestPad15"), QStringLiteral("W1"), nullptr, false);
        KXDevice device;
        QVERIFY(device.openBySerialNumber(kVendor, kPad15Product, QStringLiteral("W1")));
        QTRY_COMPARE(pad->recordCount(), quint64(1));
        QVERIFY(device.sendRecordNow(ImageStruct::command(data)));
        QTRY_COMPARE(pad->recordCount(), quint64(2));
        QCOMPARE(pad->log().last().note, note);
        QCOMPARE(pad->screen().lightBrightness, lightBrightness);
    }

    void logKeepsTheNewestWithinItsLimits()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("TestPad15"), QStringLiteral("G1"), nullptr, false);
        pad->setLogLimits(5, 1 << 20);
        KXDevice device;
        QVERIFY(device.openBySerialNumber(kVendor, kPad15Product, QStringLiteral("G1")));
        QTRY_COMPARE(pad->recordCount(), quint64(1));
        for (int i = 0; i < 20; ++i)
            QVERIFY(device.sendRecordNow(ImageStruct::command("R" + QByteArray::number(i))));
        QTRY_COMPARE(pad->recordCount(), quint64(21));
        const QList<KXVirtualLogEntry> log = pad->log();
        QCOMPARE(log.size(), 5);
        QCOMPARE(log.last().record.data, QByteArray("R19"));
        QCOMPARE(log.last().sequence, quint64(21));
    }
};

KX_TEST(TestVirtualDevices)
#include "tst_virtualdevices.moc"

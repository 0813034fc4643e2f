/*
 * Checks the hidapi USB source from the outside: how it registers beside the virtual source, how
 * its listing merges into KXDevice's, and how opens, reads and writes fail with no hardware behind
 * them. The source registry, the virtual devices and the model info provider are static state, so
 * what one test changes lasts into the next. initTestCase sets the provider and cleanupTestCase
 * undoes all three. Tests that need the source registered call install() themselves, so each can
 * also be run singly.
 */
#include "kxtestenv.h"

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxhidapitransport.h"
#include "kxlibrary/kxmodelfacts.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QJsonObject>
#include <QSet>
#include <QTest>

// No keypad is attached where the tests run: what can be checked is that the USB source stays
// out of the way of the virtual keypads and fails plainly.
class TestKXHidapiTransport : public QObject
{
    Q_OBJECT

private:
    static KXHidDeviceInfo missingDevice()
    {
        KXHidDeviceInfo info;
        info.vendorId = 0x5548;
        info.productId = 0x6667;
        info.serialNumber = QStringLiteral("NOPE");
        // closedDeviceFailsPlainly looks for this path as text in the error messages, so the two
        // must change together.
        info.path = QStringLiteral("/dev/hidraw-kexora-missing");
        return info;
    }

private slots:
    void initTestCase()
    {
        // The lambda captures nothing, so it can still be called after initTestCase has returned.
        // It fills in the ids for any key but sets known for one key alone.
        KXModelFacts::setInfoProvider([](const QString &modelKey) {
            KXModelInfo info;
            info.known = modelKey == QLatin1String("Zatrek77Pro");
            info.vendorId = 0x5548;
            info.productId = 0x1008;
            return info;
        });
    }
    void cleanupTestCase()
    {
        KXVirtualDevices::clear();
        KXHidSupport::uninstall();
        KXModelFacts::setInfoProvider({});
    }

    void installsOnceBesideTheVirtualSource()
    {
        KXHidSupport::install();
        KXHidSupport::install();
        QVERIFY(KXHidSupport::isInstalled());
        // After two installs the count tells the cases apart: 2 would mean the second call
        // registered another source, 0 that none is listed.
        int hidapiSources = 0;
        for (const auto &provider : KXDeviceSources::providers())
            hidapiSources += provider->name() == QLatin1String("hidapi") ? 1 : 0;
        QCOMPARE(hidapiSources, 1);
        QCOMPARE(KXDeviceSources::providers().constFirst(), KXVirtualDevices::provider());

        KXHidSupport::uninstall();
        QVERIFY(!KXHidSupport::isInstalled());
        for (const auto &provider : KXDeviceSources::providers())
            QVERIFY(provider->name() != QLatin1String("hidapi"));
        QVERIFY(KXTest::drainPostedEvents()); // the watch stops on the event loop
        KXHidSupport::install();
        QVERIFY(KXHidSupport::isInstalled());
    }

    void enumerationMergesBothSources()
    {
        KXHidSupport::install();
        QString error;
        QVERIFY2(KXVirtualDevices::add("Zatrek77Pro", "VIRT-HID-1", &error, false), qPrintable(error));

        const QList<KXHidDeviceInfo> hardware = KXHidapiSource::shared()->enumerate();
        for (const KXHidDeviceInfo &info : hardware)
            QVERIFY2(!info.path.isEmpty(), "every HID interface has a path");

        const QList<QJsonObject> all = KXDevice::getAllConnectedDevices();
        QSet<QString> paths;
        for (const QJsonObject &record : all)
            paths.insert(record.value("Path").toString());
        // A sum instead of a fixed number lets this hold where HID interfaces are present; with
        // none, the one virtual keypad gives 1 + 0.
        QCOMPARE(all.size(), KXVirtualDevices::devices().size() + hardware.size());
        for (const KXHidDeviceInfo &info : hardware)
            QVERIFY(paths.contains(info.path));

        const auto virtualRecord = std::find_if(all.cbegin(), all.cend(), [](const QJsonObject &record) {
            return record.value("SerialNumber").toString() == QLatin1String("VIRT-HID-1");
        });
        // QVERIFY returns from the test when it fails, so the end iterator is not dereferenced
        // below.
        QVERIFY(virtualRecord != all.cend());
        QCOMPARE(virtualRecord->value("VID").toInt(), 0x5548);
        QCOMPARE(virtualRecord->value("PID").toInt(), 0x1008);
        KXVirtualDevices::remove("VIRT-HID-1");
    }

    void noMatchingInterfaceGivesNoTransport()
    {
        KXOpenRequest request;
        request.vendorId = 0x5548;
        request.productId = 0x6667;
        request.serialNumber = QStringLiteral("NO-SUCH-KEYPAD-ANYWHERE");
        // The source is asked directly here, so this check does not depend on install().
        QVERIFY(!KXHidapiSource::shared()->createTransport(request));

        // Through KXDevice: the open fails with a reason and nothing is sent.
        KXHidSupport::install();
        KXDevice device;
        device.openHidDevice(request.vendorId, request.productId, request.serialNumber);
        QVERIFY(!device.isHidDeviceOpen());
        QVERIFY(!device.lastError().isEmpty());
        // The explicit length keeps both zero bytes: 3 + 2 + 4 = 9. Without it QByteArray would
        // stop at the first zero and hold just "CRT".
        QVERIFY(!device.sendRecordNow(ImageStruct::command(QByteArray("CRT\0\0wake", 9))));
    }

    void closedDeviceFailsPlainly()
    {
        KXHidapiTransport transport(missingDevice());
        QVERIFY(!transport.isOpen());

        QString error;
        QCOMPARE(transport.writeRecord(ImageStruct::keyImage(3, QByteArray(100, 'x')), KXSendPath::Queued, &error),
                 KXDeviceTransport::Result::Error);
        QVERIFY2(error.contains("not open") && error.contains("/dev/hidraw-kexora-missing"), qPrintable(error));

        // The write's message also contains "not open"; left in place, it would satisfy the next
        // check even if read() set no text.
        error.clear();
        KXInputUnit unit;
        QCOMPARE(transport.read(&unit, 10, &error), KXDeviceTransport::Result::Error);
        QVERIFY2(error.contains("not open"), qPrintable(error));

        error.clear();
        QVERIFY(!transport.open(KXTransportSettings(), &error));
        QVERIFY2(error.contains("/dev/hidraw-kexora-missing"), qPrintable(error));
        QVERIFY(!transport.isOpen());
        // Still closed after the failed open, and closing again is harmless.
        transport.close();
        QCOMPARE(transport.writeRecord(ImageStruct::command(QByteArray(64, '\0')), KXSendPath::Now, &error),
                 KXDeviceTransport::Result::Error);
    }

    void reportDescriptorOfAStrangerPathIsEmpty_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("not a hidraw node") << "/dev/null";
        QTest::newRow("virtual device") << "virtual:VIRT0001";
        QTest::newRow("missing node") << "/dev/hidraw-kexora-missing";
        // Starts like a hidraw node, but taken step by step the ".." parts lead to /dev, then /,
        // then / again, which gives /etc/passwd. Comparing the prefix alone would accept it.
        QTest::newRow("climbing out") << "/dev/hidraw0/../../../etc/passwd";
    }
    void reportDescriptorOfAStrangerPathIsEmpty()
    {
        QFETCH(QString, path);
        QVERIFY(KXHidSupport::reportDescriptor(path).isEmpty());
    }
};

KX_TEST(TestKXHidapiTransport)
#include "tst_kxhidapitransport.moc"

#include "kxtestenv.h"

#include "kxlibrary/kxudevmonitor.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestKXUdevMonitor : public QObject
{
    Q_OBJECT
private slots:
    void parsesTheKernelHidId_data()
    {
        QTest::addColumn<QString>("hidId");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("vendorId");
        QTest::addColumn<int>("productId");
        QTest::newRow("USB keypad") << "0003:00005548:00006667" << true << 0x5548 << 0x6667;
        QTest::newRow("lower case") << "0003:00000b00:0000100a" << true << 0x0B00 << 0x100A;
        QTest::newRow("wider than a USB id") << "0003:00066031:00010021" << false << 0 << 0;
        QTest::newRow("two parts") << "0003:00005548" << false << 0 << 0;
        QTest::newRow("not hexadecimal") << "0003:0000554G:00006667" << false << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0;
    }
    void parsesTheKernelHidId()
    {
        QFETCH(QString, hidId);
        QFETCH(bool, valid);
        const auto identity = kxParseHidId(hidId, "SN1");
        QCOMPARE(identity.has_value(), valid);
        if (!valid)
            return;
        QFETCH(int, vendorId);
        QFETCH(int, productId);
        QCOMPARE(identity->vendorId, vendorId);
        QCOMPARE(identity->productId, productId);
        QCOMPARE(identity->serialNumber, QStringLiteral("SN1"));
    }

    void reportsEachDeviceOnceOverItsNodes()
    {
        const KXHidIdentity keypad{0x5548, 0x6667, "SN1"};
        const KXHidIdentity twin{0x5548, 0x6667, "SN2"};
        KXHidNodeTracker tracker;

        QVERIFY(tracker.add("/sys/hidraw0", keypad));
        QVERIFY(!tracker.add("/sys/hidraw1", keypad)); // second interface of the same keypad
        QVERIFY(tracker.add("/sys/hidraw2", twin));    // same model, other serial
        QVERIFY(!tracker.add("/sys/hidraw1", keypad)); // repeated add of a known node

        QVERIFY(!tracker.remove("/sys/hidraw0").has_value()); // one interface still there
        QVERIFY(!tracker.remove("/sys/hidraw9").has_value()); // never seen
        const auto gone = tracker.remove("/sys/hidraw1");
        QVERIFY(gone.has_value());
        QVERIFY(*gone == keypad);
        QVERIFY(!tracker.remove("/sys/hidraw1").has_value()); // removal told once
        QCOMPARE(tracker.nodeCount(), 1);
    }

    void startsAndStopsCleanly()
    {
        auto monitor = std::make_unique<KXUdevMonitor>();
        QSignalSpy arrived(monitor.get(), &KXUdevMonitor::sigDeviceArrived);
        QSignalSpy removed(monitor.get(), &KXUdevMonitor::sigDeviceRemoved);
        QVERIFY(!monitor->isRunning());
        monitor->stop(); // stopping what never ran is harmless
        if (!monitor->start())
            QSKIP("udev cannot be reached here");
        QVERIFY(monitor->isRunning());
        QVERIFY(monitor->start());            // a second start keeps the running monitor
        QVERIFY(KXTest::drainPostedEvents()); // the event loop runs with the notifier armed
        monitor->stop();
        QVERIFY(!monitor->isRunning());
        monitor->stop();
        QVERIFY(monitor->start()); // and it can start again
        monitor.reset();           // destroyed while running
        // The nodes present at start are recorded, not announced.
        QCOMPARE(arrived.count(), 0);
        QCOMPARE(removed.count(), 0);
    }
};

KX_TEST(TestKXUdevMonitor)
#include "tst_kxudevmonitor.moc"

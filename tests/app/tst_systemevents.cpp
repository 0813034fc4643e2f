#include "kxtestenv.h"

#include "apptestsupport.h"
#include "devicemodel/utilities_supporteddevices.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/kxdevicemonitor.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

// Screen lock, sleep and hot-plug as the main window follows them, with a hand-driven event
// source and shortened delays.
class TestSystemEvents : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RecordingKexora> window;
    KXFakeSystemEventSource *source = nullptr;

    static constexpr int unlockDelay = 150;
    static constexpr int wakeDelay = 200;
    static constexpr int arrivalDelay = 150;

    int count(const QString &name) const { return int(window->names().count(name)); }

    // A delayed step ran no sooner than its delay. Measured from the trigger to when the step was
    // seen, so a slow machine cannot fail it; coarse timers may fire up to 5 % early.
    static bool notBefore(const QElapsedTimer &since, int delay) { return since.elapsed() >= delay * 95 / 100; }

private slots:
    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        Kexora::timing().unlockReconnect = unlockDelay;
        Kexora::timing().wakeReconnect = wakeDelay;
        Kexora::timing().usbArrival = arrivalDelay;
        window = std::make_unique<RecordingKexora>();
        source = KXFakeSystemEventSource::last();
        QVERIFY(source);
        QVERIFY(source->isStarted());
    }

    void cleanup()
    {
        window.reset();
        AppTest::resetSeams();
    }

    void lockTurnsScreensOffAndUnlockReconnectsLater()
    {
        source->lock();
        QVERIFY(window->isScreenLock());
        QCOMPARE(window->names(), QStringList{QStringLiteral("disconnectFromDevices")});
        QVERIFY(window->calls.first().lockScreen);

        QElapsedTimer since;
        since.start();
        source->unlock();
        QVERIFY(!window->isScreenLock());
        QCOMPARE(count(QStringLiteral("connectToDevices")), 0);
        QTRY_COMPARE(count(QStringLiteral("connectToDevices")), 1);
        QVERIFY(notBefore(since, unlockDelay));
        QVERIFY(!window->calls.last().screenLocked);
    }

    // The reconnection after an unlock finds the screen locked again and does nothing.
    void relockBeforeTheUnlockDelay()
    {
        source->lock();
        source->unlock();
        source->lock();
        // The delayed enumeration still runs, and meets the locked screen (so it does nothing).
        QTRY_COMPARE(count(QStringLiteral("connectToDevices")), 1);
        QVERIFY(window->calls.last().screenLocked);
        QVERIFY(window->isScreenLock());
    }

    // Sleep closes every connection, and only then lets the computer sleep.
    void sleepClosesDevicesBeforeAllowingSleep()
    {
        source->sleep();
        QVERIFY(window->isComputerSleep());
        QCOMPARE(window->names(), QStringList{QStringLiteral("disconnectFromDevices")});
        QVERIFY(!window->calls.first().lockScreen);
        QCOMPARE(window->calls.first().sleepAllowed, 0);
        QCOMPARE(source->allowSleepCount(), 1);
    }

    void wakeReconnectsAfterItsDelay()
    {
        source->sleep();
        QElapsedTimer since;
        since.start();
        source->wake();
        QVERIFY(!window->isComputerSleep());
        QCOMPARE(count(QStringLiteral("connectToDevices")), 0);
        QTRY_COMPARE(count(QStringLiteral("connectToDevices")), 1);
        QVERIFY(notBefore(since, wakeDelay));
        QVERIFY(KXTest::passDelay(wakeDelay));
        QCOMPARE(count(QStringLiteral("connectToDevices")), 1);
    }

    // While the screen stays locked the wake-up does not reconnect; the unlock does.
    void wakeWithLockedScreenLeavesItToTheUnlock()
    {
        source->lock();
        source->sleep();
        source->wake();
        QVERIFY(KXTest::passDelay(wakeDelay * 2));
        QCOMPARE(count(QStringLiteral("connectToDevices")), 0);
        source->unlock();
        QTRY_COMPARE(count(QStringLiteral("connectToDevices")), 1);
    }

    void lockOrSleepCancelsAPendingWakeUp_data()
    {
        QTest::addColumn<bool>("bySleep");
        QTest::newRow("lock") << false;
        QTest::newRow("sleep") << true;
    }

    void lockOrSleepCancelsAPendingWakeUp()
    {
        QFETCH(bool, bySleep);
        source->sleep();
        source->wake();
        if (bySleep)
            source->sleep();
        else
            source->lock();
        QVERIFY(KXTest::passDelay(wakeDelay * 2));
        QCOMPARE(count(QStringLiteral("connectToDevices")), 0);
    }

    // A wake-up while one is pending re-arms its delay: one reconnection, not two, a delay
    // after the second.
    void secondWakeReplacesTheFirst()
    {
        source->wake();
        QElapsedTimer since;
        since.start();
        source->wake();
        QTRY_COMPARE(count(QStringLiteral("connectToDevices")), 1);
        QVERIFY(notBefore(since, wakeDelay));
        QVERIFY(KXTest::passDelay(wakeDelay * 2));
        QCOMPARE(count(QStringLiteral("connectToDevices")), 1);
    }

    void hotPlug()
    {
        const VpidEntry row = DeviceDatasheet::Vpid2UUID_Datasheet().first();
        const int vid = int(row.vid);
        const int pid = int(row.pid);
        QVERIFY(Utilities::isSoftwareSupportDevice(vid, pid));
        QVERIFY(!Utilities::isSoftwareSupportDevice(0x1234, 0x9999));

        QElapsedTimer since;
        since.start();
        KXDeviceMonitor::instance()->notify(0x1234, 0x9999, QStringLiteral("other"), true);
        KXDeviceMonitor::instance()->notify(vid, pid, QStringLiteral("SN-1"), true);
        QVERIFY(window->calls.isEmpty());
        QTRY_COMPARE(window->names(), QStringList{QStringLiteral("connectToDevice")});
        QVERIFY(notBefore(since, arrivalDelay));
        QCOMPARE(window->calls.first().vid, vid);
        QCOMPARE(window->calls.first().pid, pid);
        QCOMPARE(window->calls.first().serialNumber, QStringLiteral("SN-1"));

        window->calls.clear();
        KXDeviceMonitor::instance()->notify(0x1234, 0x9999, QStringLiteral("other"), false);
        KXDeviceMonitor::instance()->notify(vid, pid, QStringLiteral("SN-1"), false);
        QVERIFY(window->calls.isEmpty()); // on the next turn of the event loop
        QTRY_COMPARE(window->names(), QStringList{QStringLiteral("disconnectFromDevice")});
        QCOMPARE(window->calls.first().serialNumber, QStringLiteral("SN-1"));
    }

    // A window that is gone is no longer told, and its pending delays never run.
    void destroyedWindowStopsListening()
    {
        const VpidEntry row = DeviceDatasheet::Vpid2UUID_Datasheet().first();
        source->sleep();
        source->wake();
        KXDeviceMonitor::instance()->notify(int(row.vid), int(row.pid), QStringLiteral("SN-2"), true);
        QList<RecordingKexora::Call> afterwards;
        window->sink = &afterwards;
        window.reset();
        // Nothing may run on the deleted window, once its delays were due.
        QVERIFY(KXTest::passDelay(wakeDelay * 2));
        KXDeviceMonitor::instance()->notify(int(row.vid), int(row.pid), QStringLiteral("SN-2"), false);
        QVERIFY(KXTest::passDelay(arrivalDelay * 2));
        QVERIFY(afterwards.isEmpty());
    }

    // The first show enumerates once; later shows do not.
    void firstShowEnumeratesOnce()
    {
        window.reset();
        Kexora::timing().firstEnumeration = 100;
        window = std::make_unique<RecordingKexora>();
        window->show();
        QTRY_COMPARE(count(QStringLiteral("connectToDevices")), 1);
        window->hide();
        window->show();
        QVERIFY(KXTest::passDelay(Kexora::timing().firstEnumeration * 2));
        QCOMPARE(count(QStringLiteral("connectToDevices")), 1);
    }
};

KX_TEST(TestSystemEvents)
#include "tst_systemevents.moc"

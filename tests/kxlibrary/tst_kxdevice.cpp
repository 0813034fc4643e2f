#include "kxtestenv.h"

#include "kxlibrarytestsupport.h"

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxdevicemonitor.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace KXLibraryTest;

namespace {

ImageStruct marker(const QByteArray &name)
{
    return ImageStruct::command(name);
}

// Position of the first logged record whose payload is `data`; -1 when none.
int positionOf(const QList<KXVirtualLogEntry> &log, const QByteArray &data)
{
    for (int i = 0; i < log.size(); ++i) {
        if (log.at(i).record.data == data)
            return i;
    }
    return -1;
}

} // namespace

class TestKXDevice : public QObject
{
    Q_OBJECT

    std::shared_ptr<KXVirtualDevice> pad;

    // Opens `device` on the test pad and waits until its writer thread runs and the record the
    // library writes at every open (the brightness) has arrived.
    void openPad(KXDevice &device)
    {
        QueuedSpy started(&device, &KXDevice::sigWriteThreadHasStarted);
        const quint64 before = pad->recordCount();
        device.openHidDevice(kVendor, kPad15Product, pad->serialNumber(), 0xFFA0, 1, 0);
        QVERIFY2(device.isHidDeviceOpen(), qPrintable(device.lastError()));
        QTRY_COMPARE(started.count(), 1);
        QTRY_COMPARE(pad->recordCount(), before + 1);
    }

private slots:
    void init()
    {
        installModelFacts();
        KXVirtualDevices::clear();
        pad = KXVirtualDevices::add(QStringLiteral("TestPad15"), QStringLiteral("SN-A"), nullptr, false);
        QVERIFY(pad);
    }

    void cleanup()
    {
        pad.reset();
        KXVirtualDevices::clear();
    }

    void openFailsWithReason_data()
    {
        QTest::addColumn<int>("productId");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such device") << kKnobsProduct << "SN-A"
                                        << ""
                                        << "no such device";
        QTest::newRow("wrong serial") << kPad15Product << "SN-B"
                                      << ""
                                      << "no such device";
        QTest::newRow("device refuses") << kPad15Product << "SN-A"
                                        << "openFails"
                                        << "refused";
        QTest::newRow("unplugged") << kPad15Product << "SN-A"
                                   << "unplugged"
                                   << "no such device";
    }

    void openFailsWithReason()
    {
        QFETCH(int, productId);
        QFETCH(QString, serial);
        QFETCH(QString, condition);
        QFETCH(QString, reason);
        if (condition == QLatin1String("openFails"))
            pad->setOpenFails(true);
        if (condition == QLatin1String("unplugged"))
            pad->unplug();
        auto device = std::make_unique<KXDevice>();
        QueuedSpy started(device.get(), &KXDevice::sigWriteThreadHasStarted);
        device->openHidDevice(kVendor, productId, serial, -1, -1, 0);
        QVERIFY(!device->isHidDeviceOpen());
        QVERIFY2(device->lastError().contains(reason), qPrintable(device->lastError()));
        // Only a keypad that is there and would not open counts as refusing, until it is closed.
        QCOMPARE(device->wasOpenRefused(), condition == QLatin1String("openFails"));
        device->closeHidDevice();
        QVERIFY(!device->wasOpenRefused());
        QVERIFY(!pad->isOpen());
        // Gone, the device has joined whatever threads it had; all they sent has arrived.
        device.reset();
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(started.count(), 0);
    }

    void openTakesIdentityFromTheDevice()
    {
        pad->setFirmwareVersion(QStringLiteral("V2.07"));
        KXDevice device;
        device.setCurrentDeviceUUID(QStringLiteral("TestPad15"));
        // An empty serial and -1 usages match any interface of the ids.
        QVERIFY(device.openBySerialNumber(kVendor, kPad15Product, QString()));
        QCOMPARE(device.getSerialNumber(), QStringLiteral("SN-A"));
        QCOMPARE(device.serialNumber(), QStringLiteral("SN-A"));
        QCOMPARE(device.getVendorId(), kVendor);
        QCOMPARE(device.getProductId(), kPad15Product);
        QCOMPARE(device.getFirmwareVersion(), QStringLiteral("V2.07"));
        QCOMPARE(device.getCurrentDeviceUUID(), QStringLiteral("TestPad15"));
        QVERIFY(!device.isUnsupportedDevice());
    }

    void writesToAClosedDeviceAreRefused()
    {
        KXDevice device;
        const ImageStruct record = ImageStruct::keyImage(1, pngBytes(Qt::red));
        QVERIFY(!device.sendRecordNow(record));
        QVERIFY(!device.sendLongNow(record));
        QVERIFY(!device.queueRecords({record}));
        QVERIFY(!device.insertSettings({record}));
        QVERIFY(!device.clearAllKeyImages());
        QVERIFY(!device.commitDisplay());
        QVERIFY(!device.addModeChangedCommand(50));
        QVERIFY(!device.sendModeChangedCommand(50));
        QVERIFY(!device.setBrightness(30, true));
        QCOMPARE(device.clearPendingRecords(), 0);
        QCOMPARE(device.getBrightness(), 30); // stored for the next open all the same
        device.closeHidDevice();              // closing what is not open is harmless

        openPad(device);
        device.closeHidDevice();
        QVERIFY(!device.isHidDeviceOpen());
        QVERIFY(!device.sendRecordNow(record));
        QVERIFY(!device.queueRecords({record}));
        QCOMPARE(pad->recordCount(), quint64(1));
    }

    void signalsComeFromLibraryThreads()
    {
        KXDevice device;
        QMutex mutex;
        QList<QThread *> threads;
        auto note = [&] {
            QMutexLocker lock(&mutex);
            threads.append(QThread::currentThread());
        };
        connect(&device, &KXDevice::sigWriteThreadHasStarted, &device, note, Qt::DirectConnection);
        connect(&device, &KXDevice::sigHandleKeyEvents, &device, note, Qt::DirectConnection);
        device.setBrightness(35);
        openPad(device);
        QVERIFY(pad->pressKey(7));
        QTRY_COMPARE(([&] {
                         QMutexLocker lock(&mutex);
                         return threads.size();
                     })(),
                     qsizetype(2));
        QMutexLocker lock(&mutex);
        for (QThread *thread : threads)
            QVERIFY(thread != QThread::currentThread());
        // The stored brightness reaches the device at open.
        QCOMPARE(pad->screen().brightness, 35);
    }

    void immediateRecordOvertakesTheQueue()
    {
        KXDevice device;
        openPad(device);
        pad->setWriteDelayMs(10);
        QList<ImageStruct> queued;
        for (int i = 0; i < 30; ++i)
            queued.append(marker("Q" + QByteArray::number(i)));
        QVERIFY(device.queueRecords(queued));
        QTRY_VERIFY(pad->recordCount() >= 3);
        const int writtenBefore = int(pad->recordCount()) - 1;
        QVERIFY(device.sendRecordNow(marker("NOW")));
        // Ahead of it may go the record being written when it came and, should the writer
        // finish that one between the count and the call, the next.
        QTRY_COMPARE(pad->recordCount(), quint64(32));

        const QList<KXVirtualLogEntry> log = pad->log();
        const int now = positionOf(log, "NOW") - 1; // records of the queue ahead of it
        QVERIFY2(now <= writtenBefore + 2,
                 qPrintable(
                     QStringLiteral("%1 queued records went first, %2 had been written").arg(now).arg(writtenBefore)));
        QCOMPARE(log.at(now + 1).path, KXSendPath::Now);
        // The queue itself keeps its order.
        int previous = -1;
        for (int i = 0; i < 30; ++i) {
            const int position = positionOf(log, "Q" + QByteArray::number(i));
            QVERIFY(position > previous);
            previous = position;
        }
    }

    // Records queued from two threads at once, at every spacing, are all written, and each
    // thread's in the order it queued them: none waits for a wake-up that never comes.
    void recordsFromSeveralThreadsAreWrittenInOrder()
    {
        KXDevice device;
        openPad(device);
        const quint64 before = pad->recordCount();
        std::thread other([&device] {
            for (int i = 0; i < 300; ++i) {
                if (i % 3 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(i * 7 % 1500));
                device.queueRecords({marker("T" + QByteArray::number(i))});
            }
        });
        for (int i = 0; i < 300; ++i) {
            if (i % 5 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(i * 13 % 1200));
            device.queueRecords({marker("M" + QByteArray::number(i))});
        }
        other.join();
        QTRY_COMPARE(pad->recordCount(), before + 600);
        const QList<KXVirtualLogEntry> log = pad->log();
        for (const char *thread : {"T", "M"}) {
            int previous = -1;
            for (int i = 0; i < 300; ++i) {
                const int position = positionOf(log, thread + QByteArray::number(i));
                QVERIFY(position > previous);
                previous = position;
            }
        }
    }

    void clearingDropsWhatIsQueued_data()
    {
        QTest::addColumn<bool>("imagesOnly");
        QTest::newRow("clearPendingRecords") << false;
        QTest::newRow("clearImageQueue") << true;
    }

    void clearingDropsWhatIsQueued()
    {
        QFETCH(bool, imagesOnly);
        KXDevice device;
        openPad(device);
        pad->setWriteDelayMs(10);
        const QByteArray image = pngBytes(Qt::green, 8);
        QList<ImageStruct> queued;
        for (int i = 0; i < 20; ++i) {
            queued.append(ImageStruct::keyImage(i % 15 + 1, image));
            queued.append(marker("C" + QByteArray::number(i)));
        }
        QVERIFY(device.queueRecords(queued));
        QTRY_VERIFY(pad->recordCount() >= 3);
        const int dropped = imagesOnly ? device.clearImageQueue() : device.clearPendingRecords();
        const quint64 writtenBefore = pad->recordCount();
        QVERIFY(device.queueRecords({marker("AFTER")}));
        // The last record queued: whatever was queued before it has arrived or was dropped.
        QTRY_VERIFY(positionOf(pad->log(), "AFTER") >= 0);

        const QList<KXVirtualLogEntry> log = pad->log();
        QCOMPARE(int(log.size()) - 1 + dropped, 40 + 1); // every record either arrived or was dropped
        int laterImages = 0;
        int laterOthers = 0;
        for (const KXVirtualLogEntry &entry : log) {
            if (entry.sequence <= writtenBefore + 1 || entry.record.data == "AFTER")
                continue; // written before the count, or the one being written during the call
            (entry.record.kind == ImageStruct::KeyImage ? laterImages : laterOthers)++;
        }
        QCOMPARE(laterImages, 0);
        if (imagesOnly) {
            QVERIFY(laterOthers > 0);
            QVERIFY(positionOf(log, "C19") >= 0);
        } else {
            QCOMPARE(laterOthers, 0);
        }
        QCOMPARE(device.queuedRecordCount(), 0);
    }

    void backlogIsSignalledOnceUntilRelieved()
    {
        KXDevice device;
        device.setBacklogLimits(10, qint64(1) << 30);
        QueuedSpy backlog(&device, &KXDevice::sigTooMuchDataWaitingToBeSent);
        openPad(device);
        pad->setWriteDelayMs(20);
        QList<ImageStruct> many;
        for (int i = 0; i < 30; ++i)
            many.append(marker("B" + QByteArray::number(i)));
        QVERIFY(device.queueRecords(many));
        QTRY_COMPARE(backlog.count(), 1);
        const quint64 written = pad->recordCount();
        QVERIFY(device.queueRecords(many));
        // The writer tells of a backlog before it writes its next record: two more written (one
        // may have been under way during the call) and what it sent has arrived.
        QTRY_VERIFY(pad->recordCount() >= written + 2);
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(backlog.count(), 1);
        QVERIFY(device.clearPendingRecords() > 0);
        QVERIFY(device.queueRecords(many));
        QTRY_COMPARE(backlog.count(), 2);
        device.clearPendingRecords();
    }

    void screenOffCountdownExpiresOnce()
    {
        KXDevice device;
        QueuedSpy off(&device, &KXDevice::sigTurnOffTheScreen);
        device.setScreenOffTime(150);
        openPad(device);
        QTRY_COMPARE(off.count(), 1);
        // Long past the time a countdown armed again would have taken.
        QVERIFY(KXTest::passDelay(400));
        QCOMPARE(off.count(), 1);
        // -1 starts it again with the same time-out.
        device.setScreenOffTimeout(-1);
        QTRY_COMPARE_WITH_TIMEOUT(off.count(), 2, 3000);
    }

    // A key pressed halfway through the countdown: the screen goes off no sooner than a whole
    // countdown after the press. A press that a loaded machine held back until the countdown
    // had nearly run out proves nothing; the countdown is then started again.
    void inputRestartsTheCountdown()
    {
        const int countdown = 600;
        KXDevice device;
        QElapsedTimer clock;
        QList<qint64> offs; // when each turn-off reached the test
        connect(&device, &KXDevice::sigTurnOffTheScreen, this, [&] { offs.append(clock.elapsed()); });
        openPad(device);
        qint64 pressed = -1;
        for (int attempt = 0; attempt < 10 && pressed < 0; ++attempt) {
            offs.clear();
            clock.start();
            device.setScreenOffTimeout(countdown);
            QVERIFY(KXTest::passDelay(countdown / 2));
            const qint64 now = clock.elapsed();
            if (now >= countdown * 3 / 4) {
                QTRY_COMPARE(offs.size(), 1);
                continue;
            }
            QVERIFY(pad->clickKey(3));
            pressed = now;
        }
        QVERIFY(pressed >= 0);
        QTRY_COMPARE(offs.size(), 1);
        QVERIFY2(offs.first() >= pressed + countdown,
                 qPrintable(QStringLiteral("off at %1 ms, the key at %2 ms").arg(offs.first()).arg(pressed)));
    }

    void stoppedOrZeroCountdownNeverFires()
    {
        KXDevice device;
        QueuedSpy off(&device, &KXDevice::sigTurnOffTheScreen);
        device.setScreenOffTimeout(0);
        openPad(device);
        QVERIFY(KXTest::passDelay(300));
        QCOMPARE(off.count(), 0);

        device.setScreenOffTimeout(150);
        device.stopScreenOffCountdown();
        QVERIFY(pad->clickKey(3)); // input does not restart a stopped countdown
        QVERIFY(KXTest::passDelay(400));
        QCOMPARE(off.count(), 0);
        device.restartScreenOffCountdown();
        QTRY_COMPARE(off.count(), 1);
    }

    void inputArrivesInOrder()
    {
        KXDevice device;
        QList<QString> events;
        connect(&device, &KXDevice::sigHandleKeyEvents, this,
                [&](int code, int value) { events.append(QStringLiteral("key %1 %2").arg(code).arg(value)); });
        connect(&device, &KXDevice::sigReadData, this, [&](const QByteArray &report) {
            events.append(QStringLiteral("report ") + QString::fromLatin1(report.toHex()));
        });
        openPad(device);
        QVERIFY(pad->pressKey(3));
        QVERIFY(pad->sendReport(QByteArray::fromHex("414300")));
        QVERIFY(pad->releaseKey(3));
        QVERIFY(pad->keyEvent(35, 255));
        QTRY_COMPARE(events.size(), 4);
        QCOMPARE(events, (QList<QString>{"key 3 1", "report 414300", "key 3 0", "key 35 255"}));

        device.setInputEnabled(false);
        QueuedSpy off(&device, &KXDevice::sigTurnOffTheScreen);
        QVERIFY(pad->pressKey(4));
        // The reader takes waiting input before it looks at its clock: a countdown started after
        // the key runs out once the key was handled.
        device.setScreenOffTimeout(100);
        QTRY_COMPARE(off.count(), 1);
        QCOMPARE(events.size(), 4);
    }

    void closeReportsOnceAndDestructionJoins()
    {
        auto *device = new KXDevice;
        QueuedSpy closed(device, &KXDevice::sigClosedHidDeviceConnection);
        QueuedSpy lost(device, &KXDevice::sigClosedHidDeviceConnectionOnError);
        openPad(*device);
        device->closeHidDevice();
        QVERIFY(!device->isHidDeviceOpen());
        QVERIFY(!pad->isOpen());
        QTRY_COMPARE(closed.count(), 1);
        device->closeHidDevice();
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(lost.count(), 0);

        // Reopen, fill the queue with far more than the device can take quickly, destroy.
        openPad(*device);
        pad->setWriteDelayMs(20);
        QList<ImageStruct> many;
        for (int i = 0; i < 200; ++i)
            many.append(marker("D" + QByteArray::number(i)));
        QVERIFY(device->queueRecords(many));
        std::atomic<int> afterDestruction{0};
        QObject context;
        connect(device, &KXDevice::sigClosedHidDeviceConnection, &context, [&] { ++afterDestruction; });
        connect(device, &KXDevice::sigClosedHidDeviceConnectionOnError, &context, [&] { ++afterDestruction; });
        connect(device, &KXDevice::sigPrintLog, &context, [&] { ++afterDestruction; });
        QElapsedTimer clock;
        clock.start();
        delete device;
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!pad->isOpen());
        QVERIFY(pad->recordCount() < 150);
        // Its threads were joined: what they sent before has arrived, and nothing comes later.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(afterDestruction.load(), 0);

        // The interface is free again.
        KXDevice next;
        pad->setWriteDelayMs(0);
        next.openHidDevice(kVendor, kPad15Product, QStringLiteral("SN-A"), -1, -1, 0);
        QVERIFY(next.isHidDeviceOpen());
    }

    void unplugLosesTheConnectionOnce()
    {
        KXDevice device;
        QueuedSpy closed(&device, &KXDevice::sigClosedHidDeviceConnection);
        QueuedSpy lost(&device, &KXDevice::sigClosedHidDeviceConnectionOnError);
        QSignalSpy hotplug(KXDeviceMonitor::instance(), &KXDeviceMonitor::sigDeviceHotplug);
        bool openWhenReported = true;
        connect(&device, &KXDevice::sigClosedHidDeviceConnectionOnError, this,
                [&] { openWhenReported = device.isHidDeviceOpen(); });
        openPad(device);

        pad->unplug();
        QTRY_COMPARE(lost.count(), 1);
        QVERIFY(!openWhenReported);
        QVERIFY(device.lastError().contains(QLatin1String("unplugged")));
        QVERIFY(!device.sendRecordNow(marker("X")));
        // The loss and a close are told from the same place, once: nothing else is on its way.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(closed.count(), 0);
        QCOMPARE(lost.count(), 1);
        QTRY_COMPARE(hotplug.count(), 1);
        QCOMPARE(hotplug.at(0), (QVariantList{kVendor, kPad15Product, QStringLiteral("SN-A"), false}));

        pad->replug();
        QTRY_COMPARE(hotplug.count(), 2);
        QCOMPARE(hotplug.at(1).at(3).toBool(), true);
        openPad(device);
    }

    void secondConnectionToOneDeviceIsRefused()
    {
        KXDevice first;
        KXDevice second;
        openPad(first);
        second.openHidDevice(kVendor, kPad15Product, QStringLiteral("SN-A"), -1, -1, 0);
        QVERIFY(!second.isHidDeviceOpen());
        QVERIFY(second.lastError().contains(QLatin1String("already open")));
        QVERIFY(first.isHidDeviceOpen());
        first.closeHidDevice();
        second.openHidDevice(kVendor, kPad15Product, QStringLiteral("SN-A"), -1, -1, 0);
        QVERIFY(second.isHidDeviceOpen());
    }

    // A mode command sent now reaches the device before a screen-off sent right after it, while
    // the same command queued behind key images would come after it.
    void modeCommandSentNowKeepsItsPlace()
    {
        KXDevice device;
        openPad(device);
        pad->setWriteDelayMs(20);
        QList<ImageStruct> images;
        for (int key = 0; key < 4; ++key)
            images.append(ImageStruct::keyImage(key, pngBytes(Qt::green)));
        QVERIFY(device.queueRecords(images));
        QVERIFY(device.addModeChangedCommand(51));
        QVERIFY(device.sendModeChangedCommand(49));
        QVERIFY(device.sendScreenOff());
        QTRY_COMPARE(pad->screen().mode, 51);
        QStringList order;
        for (const KXVirtualLogEntry &entry : pad->log()) {
            if (KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::ModeChange))
                order << QString::number(int(quint8(entry.record.data.at(0))));
            else if (KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::ScreenOff))
                order << QStringLiteral("off");
        }
        QCOMPARE(order, QStringList({"49", "off", "51"}));
    }

    // Brightness steps stay within 0 to 100 and reach the device at once.
    void brightnessSteps()
    {
        KXDevice device;
        openPad(device);
        device.setBrightness(97);
        QVERIFY(device.raiseBrightness(5));
        QTRY_COMPARE(pad->screen().brightness, 100);
        QVERIFY(device.lowerBrightness(5));
        QTRY_COMPARE(pad->screen().brightness, 95);
        device.setBrightness(3);
        QVERIFY(device.lowerBrightness(5));
        QTRY_COMPARE(pad->screen().brightness, 0);
        QCOMPARE(device.getBrightness(), 0);
    }

    // A key picture is followed by a record that has the device show it.
    void keyImageTail()
    {
        KXDevice device;
        openPad(device);
        QVERIFY(!device.trySendImage(QImage(8, 8, QImage::Format_RGB32)));
        QVERIFY(device.queueRecords({ImageStruct::keyImage(2, pngBytes(Qt::red)), device.keyImageTailRecord()}));
        QTRY_COMPARE(pad->screen().commitCount, 1);
        QCOMPARE(pad->screen().keyImages.value(2).pixelColor(1, 1), QColor(Qt::red));
    }

    void displayOperationsReachTheDevice()
    {
        KXDevice device;
        openPad(device);
        QVERIFY(device.sendRecordNow(ImageStruct::keyImage(3, pngBytes(Qt::red))));
        QVERIFY(device.sendNow(ImageStruct::keyImage(4, pngBytes(Qt::blue)), 0));
        QVERIFY(device.clearKeyImage(3));
        QVERIFY(device.commitDisplay());
        QVERIFY(device.addModeChangedCommand(51));
        QVERIFY(device.setBrightness(40, true));
        QVERIFY(device.sendScreenOff());
        QVERIFY(device.sendChangeDirectionCommand(0, 1));
        QTRY_COMPARE(pad->screen().mode, 51);
        KXVirtualScreen screen = pad->screen();
        QCOMPARE(screen.keyImages.keys(), QList<int>{4});
        QCOMPARE(screen.keyImages.value(4).pixelColor(10, 10), QColor(Qt::blue));
        QCOMPARE(screen.commitCount, 1);
        QCOMPARE(screen.brightness, 40);
        QCOMPARE(device.getBrightness(), 40);
        QVERIFY(!screen.screenOn);
        QCOMPARE(screen.direction, QByteArray::fromHex("0001"));

        QVERIFY(device.wakeScreen());
        QVERIFY(pad->screen().screenOn);
        // Background picture: a header, then its image in the next record.
        QByteArray header = crtPacket("BGPIC", QByteArray(12, '\0'), 23);
        header[22] = 2;
        QVERIFY(device.sendRecordNow(ImageStruct::command(header)));
        QVERIFY(device.sendRecordNow(ImageStruct::command(pngBytes(Qt::yellow, 20), 0, 1)));
        QVERIFY(device.sendLongNow(ImageStruct::command(crtPacket("SETLB", QByteArray::fromHex("ff0000"), 1024))));
        QVERIFY(device.clearScreen());
        QVERIFY(device.sleepDevice());
        screen = pad->screen();
        QVERIFY(screen.keyImages.isEmpty());
        QVERIFY(screen.backgrounds.isEmpty());
        QVERIFY(screen.asleep);
        QCOMPARE(screen.lights.left(3), QByteArray::fromHex("ff0000"));
        const QList<KXVirtualLogEntry> log = pad->log();
        QCOMPARE(log.at(log.size() - 4).note, QStringLiteral("background image, area 2"));
        QCOMPARE(log.at(log.size() - 3).path, KXSendPath::Long);
    }

    void uploadIsFollowedByRefreshAfterTheLogo_data()
    {
        QTest::addColumn<bool>("logoShown");
        QTest::newRow("device shows its logo") << true;
        QTest::newRow("no logo") << false;
    }

    void uploadIsFollowedByRefreshAfterTheLogo()
    {
        QFETCH(bool, logoShown);
        KXDevice device;
        device.setSupportDisplayLogoAfterUpload(logoShown, 100);
        QueuedSpy refresh(&device, &KXDevice::sigRefreshDisplay);
        openPad(device);
        QList<ImageStruct> records;
        for (int i = 0; i < 3; ++i) {
            ImageStruct key;
            key.kind = ImageStruct::StoredKeyRecord;
            key.index = i;
            key.page = 1;
            key.data = pngBytes(Qt::gray, 8);
            key.text = R"({"Name":"key"})";
            records.append(key);
        }
        records.append(device.getUploadFinishedCommand());
        QVERIFY(device.insertSettings(records));
        QTRY_COMPARE(pad->screen().uploadsFinished, 1);
        QCOMPARE(pad->screen().memory.size(), 3);
        if (logoShown) {
            QTRY_COMPARE(refresh.count(), 1);
        } else {
            // Long past the logo's 100 ms.
            QVERIFY(KXTest::passDelay(400));
            QCOMPARE(refresh.count(), 0);
        }
    }

    void cancelTransferDropsTheRestOfAnUpload()
    {
        KXDevice device;
        openPad(device);
        pad->setWriteDelayMs(10);
        QList<ImageStruct> records;
        for (int i = 0; i < 40; ++i) {
            ImageStruct key;
            key.kind = ImageStruct::StoredKeyRecord;
            key.index = i;
            records.append(key);
        }
        records.append(device.getUploadFinishedCommand());
        QVERIFY(device.queueRecords({marker("BEFORE")}));
        QVERIFY(device.insertSettings(records));
        QVERIFY(device.queueRecords({marker("AFTER")}));
        QTRY_VERIFY(pad->recordCount() >= 4);
        QVERIFY(device.cancelUpload() > 0);
        QTRY_VERIFY(positionOf(pad->log(), "AFTER") >= 0);
        QCOMPARE(pad->screen().uploadsFinished, 0);
        // What had arrived is dropped by the device when the upload is cancelled.
        QCOMPARE(pad->screen().memory.size(), 0);
    }
};

KX_TEST(TestKXDevice)
#include "tst_kxdevice.moc"

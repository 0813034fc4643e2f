#include "uploadtestsupport.h"

#include "upload/uploadrecords.h"

#include <QtTest>

using UploadTest::Keypad;

// What the device library reports while media goes into a keypad's memory, and what the keypad
// keeps when an upload completes, fails or is cut off.
class TestUploadDevice : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { KXVirtualDevices::clear(); }

    void queuedUploadReportsSizeProgressAndEnd()
    {
        auto keypad = Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("UP-1"));
        QVERIFY(keypad);
        KXDevice &device = *keypad->device;
        KXTest::QueuedSpy max(&device, &KXDevice::sigSetUploadProgressMaxSize);
        KXTest::QueuedSpy progress(&device, &KXDevice::sigUpdateLogoUploadProgress);
        KXTest::QueuedSpy done(&device, &KXDevice::sigLogoUploaded);
        KXTest::QueuedSpy failed(&device, &KXDevice::sigLogoUploadError);

        const QByteArray a(300, 'a');
        const QByteArray b(200, 'b');
        QVERIFY(device.queueRecords({UploadRecords::stillScreensaver(a, 1), UploadRecords::stillScreensaver(b, 2),
                                     device.makeFollowUpRecord()},
                                    0));
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(max.count(), 1);
        QCOMPARE(max.at(0).at(0).toInt(), 500);
        QCOMPARE(progress.count(), 2);
        QCOMPARE(progress.at(0).at(0).toInt(), 300);
        QCOMPARE(progress.at(1).at(0).toInt(), 500);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(keypad->pad->screen().screensavers.value(2).data, b);
    }

    // A movie sent on its own, and one queued without a follow-up record, are complete uploads.
    void uploadsWithoutFollowUpEndAtTheirLastRecord_data()
    {
        QTest::addColumn<bool>("now");
        QTest::newRow("sent now") << true;
        QTest::newRow("queued alone") << false;
    }
    void uploadsWithoutFollowUpEndAtTheirLastRecord()
    {
        QFETCH(bool, now);
        auto keypad = Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("UP-2"));
        QVERIFY(keypad);
        KXDevice &device = *keypad->device;
        KXTest::QueuedSpy done(&device, &KXDevice::sigLogoUploaded);
        const ImageStruct movie = UploadRecords::movieData(QByteArray(1000, 'm'),
                                                           ImageStruct::screensaverMovieTimeouts());
        QVERIFY(now ? device.sendRecordNow(movie) : device.writeRecord(movie));
        QTRY_COMPARE(done.count(), 1);
        QVERIFY(!device.isUploading());
    }

    // The keypad refuses a record over its memory limit: the size report comes, the rest of the
    // upload is dropped, and the screensaver it held stays.
    void oversizedUploadIsRefusedAndTheOldMediaStays()
    {
        auto keypad = Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("UP-3"));
        QVERIFY(keypad);
        KXDevice &device = *keypad->device;
        KXTest::QueuedSpy done(&device, &KXDevice::sigLogoUploaded);
        KXTest::QueuedSpy tooLarge(&device, &KXDevice::sigExceededLogoSizeLimit);
        const QByteArray old(100, 'o');
        device.queueRecords({UploadRecords::stillScreensaver(old, 1), device.makeFollowUpRecord()}, 0);
        QTRY_COMPARE(done.count(), 1);

        keypad->pad->setUploadLimit(1000);
        device.queueRecords({UploadRecords::stillScreensaver(QByteArray(5000, 'n'), 1),
                             UploadRecords::stillScreensaver(QByteArray(10, 'x'), 3), device.makeFollowUpRecord()},
                            0);
        QTRY_COMPARE(tooLarge.count(), 1);
        QVERIFY(keypad->arrived());
        QCOMPARE(done.count(), 1);
        QCOMPARE(keypad->pad->screen().screensavers.value(1).data, old);
        QVERIFY(!keypad->pad->screen().screensavers.contains(3));
        QCOMPARE(device.queuedRecordCount(), 0);
        QVERIFY(device.isHidDeviceOpen());
    }

    // Unplugged halfway: one error report, no success, and the keypad keeps its old logo.
    void unplugInTheMiddleReportsOneErrorAndKeepsTheOldLogo()
    {
        auto keypad = Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("UP-4"));
        QVERIFY(keypad);
        KXDevice &device = *keypad->device;
        KXTest::QueuedSpy done(&device, &KXDevice::sigLogoUploaded);
        KXTest::QueuedSpy failed(&device, &KXDevice::sigLogoUploadError);
        const QByteArray oldLogo(64, 'L');
        device.queueRecords({UploadRecords::logoFrames(oldLogo), device.makeFollowUpRecord()}, 0);
        QTRY_COMPARE(done.count(), 1);

        // Thirty frames of 80 ms each: the keypad goes once the first of them is in.
        keypad->pad->setWriteDelayMs(80);
        QList<ImageStruct> frames;
        for (int i = 0; i < 30; ++i)
            frames << UploadRecords::logoFrames(QByteArray(64, char('0' + i % 10)));
        frames << device.makeFollowUpRecord();
        const quint64 before = keypad->pad->recordCount();
        device.queueRecords(frames, 0);
        QTRY_VERIFY(keypad->pad->recordCount() > before);
        keypad->pad->unplug();
        QTRY_COMPARE(failed.count(), 1);
        // One report per upload: what else the writer told has been heard by now.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(done.count(), 1);
        QCOMPARE(keypad->pad->screen().bootLogo.size(), 1);
        QCOMPARE(keypad->pad->screen().bootLogo.first().data, oldLogo);
    }

    // Cancelling drops what waits and reports nothing more.
    void cancelledUploadReportsNothingMore()
    {
        auto keypad = Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("UP-5"));
        QVERIFY(keypad);
        KXDevice &device = *keypad->device;
        KXTest::QueuedSpy done(&device, &KXDevice::sigLogoUploaded);
        KXTest::QueuedSpy failed(&device, &KXDevice::sigLogoUploadError);
        // Thirty records of 60 ms each: cancelled once the first of them is in.
        keypad->pad->setWriteDelayMs(60);
        QList<ImageStruct> frames;
        for (int i = 0; i < 30; ++i)
            frames << UploadRecords::stillScreensaver(QByteArray(32, 's'), i % 4);
        frames << device.makeFollowUpRecord();
        const quint64 before = keypad->pad->recordCount();
        device.queueRecords(frames, 0);
        QTRY_VERIFY(keypad->pad->recordCount() > before);
        QVERIFY(device.cancelUpload() > 0);
        keypad->pad->setWriteDelayMs(0);
        QVERIFY(keypad->arrived());
        QCOMPARE(done.count(), 0);
        QCOMPARE(failed.count(), 0);
        QVERIFY(keypad->pad->screen().screensavers.isEmpty());
    }
};

KX_TEST(TestUploadDevice)
#include "tst_uploaddevice.moc"

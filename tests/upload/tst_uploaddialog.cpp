/*
 * Drives the upload dialog through a whole transfer and checks its progress bar, status text and
 * Close button. Some tests emit the signals of a device that was never opened, so no keypad is
 * needed; the two closing tests open a virtual keypad and read in its log what reached it. A
 * dialog is bound with setCurrentDevice before it is shown. Signals may arrive through the event
 * loop, so results are polled with QTRY macros, and a check that something did not happen comes
 * after pending work is flushed.
 */
#include "uploadtestsupport.h"

#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "upload/bootlogostages.h"
#include "upload/kxuploaddialog.h"
#include "upload/uploadrecords.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <thread>

namespace {

QString text(const char *key)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QStringLiteral("?"));
}

// Emits on a thread of its own, as the device library does, and waits for it.
void fromWorker(const std::function<void()> &emitSignals)
{
    // The join guarantees that the signals were emitted, not that the dialog has handled them:
    // queued slots run only once the calling thread processes events.
    std::thread worker(emitSignals);
    worker.join();
}

} // namespace

// The upload-progress dialog follows a device's upload signals, which arrive from the library's
// threads; closing it early abandons the transfer.
class TestUploadDialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { UploadTest::prepareWindows(); }
    // Runs after every test function and data row, also when a check ended it early, so no virtual
    // keypad reaches the next one.
    void cleanup() { KXVirtualDevices::clear(); }

    void statesFollowSignalsFromAWorkerThread()
    {
        // Declared before the dialog and so destroyed after it; the dialog never outlives its
        // device.
        KXDevice device;
        KXUploadDialog dialog;
        dialog.setCurrentDevice(&device);
        dialog.show();
        QCOMPARE(dialog.statusText(), text("StartUpload"));
        QVERIFY(!dialog.closeButtonWidget()->isEnabled());

        fromWorker([&] {
            emit device.sigSetUploadProgressMaxSize(200);
            emit device.sigUpdateLogoUploadProgress(80);
            emit device.sigUpdateLogoUploadProgress(200); // the end comes only with "uploaded"
        });
        // The 200 was emitted before the join too, yet the bar stays at 80 of 200: a full count
        // alone must neither fill the bar nor enable Close.
        QTRY_COMPARE(dialog.progressBar()->value(), 80);
        QCOMPARE(dialog.progressBar()->maximum(), 200);
        QCOMPARE(dialog.statusText(), text("Uploading"));
        QVERIFY(!dialog.closeButtonWidget()->isEnabled());

        QSignalSpy finished(&dialog, &KXUploadDialog::sigUploadFinihed);
        fromWorker([&] { emit device.sigLogoUploaded(); });
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(dialog.progressBar()->value(), 200);
        QCOMPARE(dialog.statusText(), text("UploadSuccessful"));
        QVERIFY(dialog.closeButtonWidget()->isEnabled());
    }

    // Qt Test pairs this with the function of the same name without _data and runs that once per
    // row. Despite its name, the prefix column holds the whole expected status text.
    void failureAndSizeRefusalShowTheirTexts_data()
    {
        QTest::addColumn<bool>("sizeLimit");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("error") << false << text("FailedToUpload") + QStringLiteral("device gone");
        QTest::newRow("size") << true << text("FileSizeExceededLimitSize");
    }
    void failureAndSizeRefusalShowTheirTexts()
    {
        QFETCH(bool, sizeLimit);
        QFETCH(QString, prefix);
        KXDevice device;
        KXUploadDialog dialog;
        dialog.setCurrentDevice(&device);
        dialog.setWindowStyleByProcess(false);
        dialog.show();
        fromWorker([&] {
            emit device.sigSetUploadProgressMaxSize(10);
            if (sizeLimit)
                emit device.sigExceededLogoSizeLimit();
            else
                emit device.sigLogoUploadError(QStringLiteral("device gone"));
        });
        QTRY_VERIFY(dialog.closeButtonWidget()->isEnabled());
        QCOMPARE(dialog.statusText(), prefix);
        // A failure brings the hidden Close button back; the size refusal leaves it as it was.
        QCOMPARE(dialog.closeButtonWidget()->isVisibleTo(&dialog), !sizeLimit);
    }

    // Showing twice with a device change in between never leaves a connection to the old device
    // and never duplicates one.
    void rebindingNeverDuplicatesConnections()
    {
        KXDevice first;
        KXDevice second;
        KXUploadDialog dialog;
        dialog.setCurrentDevice(&first);
        dialog.show();
        dialog.hide();
        dialog.setCurrentDevice(&second);
        dialog.show();
        dialog.show();
        // Had the connection to the first device survived, the maximum would become 50 instead of
        // staying at 100.
        emit first.sigSetUploadProgressMaxSize(50);
        QCoreApplication::processEvents();
        QCOMPARE(dialog.progressBar()->maximum(), 100);
        QSignalSpy finished(&dialog, &KXUploadDialog::sigUploadFinihed);
        emit second.sigLogoUploaded();
        QTRY_COMPARE(finished.count(), 1);
        // QTRY_COMPARE returns at the first count of 1, so a duplicate delivery could still be
        // queued; draining the events first makes the second count conclusive.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(finished.count(), 1);
    }

    // Closed while a real upload runs: the keypad is told to cancel and keeps nothing of it.
    void closingEarlyCancelsTheTransfer()
    {
        auto keypad = UploadTest::Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("DLG-1"));
        QVERIFY(keypad);
        // Slow writes keep the seven records under way long enough for the close to fall in the
        // middle of the transfer.
        keypad->pad->setWriteDelayMs(60);
        KXUploadDialog dialog;
        dialog.setCurrentDevice(keypad->device.get());
        dialog.show();
        QList<ImageStruct> records;
        for (int i = 0; i < 6; ++i)
            records << UploadRecords::stillScreensaver(QByteArray(100, 'x'), 1);
        records << keypad->device->makeFollowUpRecord();
        keypad->device->queueRecords(records, 0);
        // Waits for the first progress, so that there is a running transfer to cancel.
        QTRY_VERIFY(dialog.progressBar()->value() > 0);
        dialog.close();
        QTRY_VERIFY(keypad->uploadSequence().contains(QStringLiteral("cancel")));
        // Without this wait, a finish record still on its way would be missed by the next check.
        QVERIFY(keypad->arrived());
        QVERIFY(!keypad->uploadSequence().contains(QStringLiteral("finish")));
        QVERIFY(keypad->pad->screen().screensavers.isEmpty());
        QCOMPARE(dialog.getCurrentDevice(), nullptr);
    }

    // At shutdown closing touches no device.
    void closingAtShutdownLeavesTheDeviceAlone()
    {
        auto keypad = UploadTest::Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("DLG-2"));
        QVERIFY(keypad);
        KXUploadDialog dialog;
        dialog.setCurrentDevice(keypad->device.get());
        dialog.show();
        dialog.setSoftwareRelease(true);
        dialog.close();
        // Flushes the connection first, since a cancel still in flight would look like none.
        QVERIFY(keypad->arrived());
        QVERIFY(!keypad->uploadSequence().contains(QStringLiteral("cancel")));
    }

    // A finished stage of a two-stage logo hands over to the next stage once.
    void finishedFirstStageRunsTheNextStage()
    {
        KXDevice device;
        KXUploadDialog dialog;
        // Registers itself as the BootLogoStages service while it lives, which is how the dialog's
        // call reaches this counter.
        struct CountingStages final : BootLogoStages
        {
            CountingStages() { KXServices::provide<BootLogoStages>(this); }
            ~CountingStages() override { KXServices::withdraw<BootLogoStages>(this); }
            void startNextStage() override { ++started; }
            int started = 0;
        } next;
        // A reference, so the comparison below sees the count after uploadFinished, not the 0 of
        // this moment.
        const int &stages = next.started;
        dialog.setCurrentDevice(&device);
        dialog.isPlezel513Upload = true;
        dialog.show();
        dialog.uploadFinished();
        QCOMPARE(stages, 1);
        QVERIFY(!dialog.isPlezel513Upload);
        QVERIFY(dialog.isHidden());
    }
};

KX_TEST(TestUploadDialog)
#include "tst_uploaddialog.moc"

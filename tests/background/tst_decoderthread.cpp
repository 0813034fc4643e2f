// The background video decoder thread on a device view: loop order, trim, cut and scale, the
// frame pacing, prompt stops and the videos it refuses.
#include "kxtestenv.h"
#include "mediakit.h"

#include "background/kxriqualprogress.h"
#include "background/videodecoderthread.h"
#include "device/kxdevicedisplaywidget.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kModel = QStringLiteral("Zatrek77Pro");

struct Frame
{
    // Counted from the construction of the FrameLog, so only differences between frames of the
    // same log mean anything.
    qint64 nanoseconds = 0;
    QImage image;
    QPointF position;
};

// Everything a view hands to its device, as the decoder thread emits it.
class FrameLog
{
public:
    explicit FrameLog(KXDeviceDisplayWidget *view)
    {
        timer.start();
        // The direct connection runs the handler on the emitting thread, so the time is taken at
        // the moment of emission and not when the test's event loop gets round to it. The handler
        // uses the log itself, so the decoder thread has to be finished before the log goes out of
        // scope.
        QObject::connect(
            view, &KXDeviceDisplayWidget::sigSendData2Dev_Vedio, view,
            [this](QImage image, float x, float y, KXDevice *) {
                // The lock is still held while onFrame runs, and QMutex is not recursive: a hook
                // that called snapshot(), count() or indexes() would block forever. That is why
                // the hook gets the frame count as its argument.
                QMutexLocker lock(&mutex);
                frames.append(Frame{timer.nsecsElapsed(), image, QPointF(x, y)});
                if (onFrame)
                    onFrame(frames.size());
            },
            Qt::DirectConnection);
    }
    // Returns a copy made under the lock, so the caller can walk through it while the decoder
    // thread goes on appending.
    QList<Frame> snapshot() const
    {
        QMutexLocker lock(&mutex);
        return frames;
    }
    int count() const { return snapshot().size(); }
    // Works on a snapshot, so the slower reading of the pictures does not hold up the decoder
    // thread.
    QList<int> indexes() const
    {
        QList<int> found;
        for (const Frame &frame : snapshot())
            found << MediaKit::readIndex(frame.image);
        return found;
    }
    // Runs on the decoder thread with the number of frames seen so far.
    std::function<void(int)> onFrame;

private:
    mutable QMutex mutex;
    QElapsedTimer timer;
    QList<Frame> frames;
};

// Cut and scaled size are equal, so the picture is not resized. The ends of the trim are
// percentages of the video: with ten frames, 20 to 50 plays frames 2 to 5.
VedioFloatPair wholeFrame(int left = 0, int right = 100)
{
    VedioFloatPair pair;
    pair.clipping_w = 64;
    pair.clipping_h = 48;
    pair.scale_w = 64;
    pair.scale_h = 48;
    pair.devpos_x = 2;
    pair.devpos_y = 180;
    pair.leftValue = left;
    pair.rightValue = right;
    return pair;
}

} // namespace

// Most tests build a view, a log listening to it and then a thread for the view's current device.
// Playback loops until it is stopped, so a test waits for enough frames, calls SetDone(true) and
// waits for the thread before it looks at the log.
class TestDecoderThread : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString tenFrames;

private slots:
    // Runs once before the tests; if it fails, Qt Test runs none of them. The tests only read the
    // file, so they can share it.
    void initTestCase()
    {
        // Lossless frames with every frame a key frame: exact pixels and exact seeks.
        tenFrames = dir.filePath(QStringLiteral("ten.avi"));
        MediaKit::Recipe recipe;
        recipe.codec = QStringLiteral("rawvideo");
        recipe.frames = 10;
        QVERIFY(MediaKit::writeVideo(tenFrames, recipe));
    }

    // Runs after each test and data row, also after a failed one, so the 1 ms and 60000 ms periods
    // do not leak into framesKeepTheirPeriod, which sets none and expects 41.
    void cleanup() { VideoDecoderThread::setFramePeriodForTesting(41); }

    void loopsOverTheTrimmedPart_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<QList<int>>("expected");
        // The expected lists run past the last frame to show the jump back to the first frame of
        // the trimmed part.
        QTest::newRow("whole file") << 0 << 100 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2};
        QTest::newRow("second half") << 50 << 100 << QList<int>{5, 6, 7, 8, 9, 5, 6, 7};
        QTest::newRow("middle") << 20 << 50 << QList<int>{2, 3, 4, 5, 2, 3, 4, 5, 2};
    }

    void loopsOverTheTrimmedPart()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(QList<int>, expected);
        VideoDecoderThread::setFramePeriodForTesting(1);
        KXDeviceDisplayWidget view(kModel, QStringLiteral("SN1"));
        FrameLog log(&view);
        VideoDecoderThread thread(tenFrames, 1, nullptr, view.getCurrentDevice().data(), wholeFrame(left, right));
        thread.start();
        QTRY_VERIFY_WITH_TIMEOUT(log.count() >= expected.size(), 20000);
        thread.SetDone(true);
        QVERIFY(thread.wait(KXTest::waitLimitMs));
        // More frames may arrive between the wait and the stop, so only the beginning of the log
        // is compared.
        QCOMPARE(log.indexes().mid(0, expected.size()), expected);
        for (const Frame &frame : log.snapshot()) {
            QCOMPARE(frame.image.size(), QSize(64, 48));
            QCOMPARE(frame.position, QPointF(2, 180));
        }
    }

    void framesAreCutExactlyAndScaled()
    {
        VideoDecoderThread::setFramePeriodForTesting(1);
        KXDeviceDisplayWidget view(kModel, QStringLiteral("SN1"));
        FrameLog log(&view);
        // Four columns across the border of the blue and the white quarter, rows of the lower
        // half: two blue columns, then two white ones, at twice the size.
        VedioFloatPair pair = wholeFrame();
        pair.clipping_x = 30;
        pair.clipping_y = 24;
        pair.clipping_w = 4;
        pair.clipping_h = 24;
        pair.scale_w = 8;
        pair.scale_h = 48;
        VideoDecoderThread thread(tenFrames, 0, nullptr, view.getCurrentDevice().data(), pair);
        thread.start();
        QTRY_VERIFY_WITH_TIMEOUT(log.count() >= 3, 20000);
        thread.SetDone(true);
        QVERIFY(thread.wait(KXTest::waitLimitMs));
        const QImage frame = log.snapshot().first().image;
        QCOMPARE(frame.size(), QSize(8, 48));
        // Source columns 30 and 31 are blue, 32 and 33 white; doubled, that gives blue in output
        // columns 0 to 3 and white in 4 to 7. Columns 3 and 4 are not sampled, because scaling may
        // blend the colours at the border.
        for (int y : {0, 20, 47}) {
            QVERIFY(MediaKit::near(frame.pixelColor(0, y), Qt::blue, 8));
            QVERIFY(MediaKit::near(frame.pixelColor(2, y), Qt::blue, 8));
            QVERIFY(MediaKit::near(frame.pixelColor(5, y), Qt::white, 8));
            QVERIFY(MediaKit::near(frame.pixelColor(7, y), Qt::white, 8));
        }
    }

    void placementChangesFromTheNextFrame()
    {
        VideoDecoderThread::setFramePeriodForTesting(1);
        KXDeviceDisplayWidget view(kModel, QStringLiteral("SN1"));
        FrameLog log(&view);
        VideoDecoderThread thread(tenFrames, 2, nullptr, view.getCurrentDevice().data(), wholeFrame());
        VedioFloatPair moved = wholeFrame();
        moved.devpos_x = 0;
        moved.devpos_y = 0;
        moved.scale_w = 32;
        moved.scale_h = 24;
        // The hook runs inside the emission of the second frame, before the thread can go on to
        // the third. The change therefore shows at index 2 exactly, with no race against the
        // test's thread.
        log.onFrame = [&](int seen) {
            if (seen == 2)
                thread.SetVedioFloatPairData(moved);
        };
        thread.start();
        QTRY_VERIFY_WITH_TIMEOUT(log.count() >= 5, 20000);
        thread.SetDone(true);
        QVERIFY(thread.wait(KXTest::waitLimitMs));
        const QList<Frame> frames = log.snapshot();
        QCOMPARE(frames.at(1).position, QPointF(2, 180));
        QCOMPARE(frames.at(2).position, QPointF(0, 0));
        QCOMPARE(frames.at(2).image.size(), QSize(32, 24));
        QCOMPARE(frames.at(4).position, QPointF(0, 0));
    }

    void framesKeepTheirPeriod()
    {
        KXDeviceDisplayWidget view(kModel, QStringLiteral("SN1"));
        FrameLog log(&view);
        VideoDecoderThread thread(tenFrames, 1, nullptr, view.getCurrentDevice().data(), wholeFrame());
        thread.start();
        QTRY_VERIFY_WITH_TIMEOUT(log.count() >= 8, 20000);
        thread.SetDone(true);
        QVERIFY(thread.wait(KXTest::waitLimitMs));
        // Each period starts after the previous one ended, so any two frames with one frame
        // between them lie at least one full period apart, however slowly the machine runs.
        const QList<Frame> frames = log.snapshot();
        // With at least eight frames logged, this compares six pairs or more; a log of two frames
        // would pass without comparing anything.
        for (int i = 0; i + 2 < frames.size(); ++i)
            QVERIFY2(frames.at(i + 2).nanoseconds - frames.at(i).nanoseconds >= 41'000'000,
                     qPrintable(QStringLiteral("frames %1 and %2").arg(i).arg(i + 2)));
    }

    void stopEndsTheWaitForTheNextFrame()
    {
        // A period far longer than the margin below: the stop must cut the wait short.
        VideoDecoderThread::setFramePeriodForTesting(60000);
        KXDeviceDisplayWidget view(kModel, QStringLiteral("SN1"));
        FrameLog log(&view);
        // Created with new because the view takes it over and deletes it when stopping; a thread
        // on the stack would be destroyed twice.
        auto *thread = new VideoDecoderThread(tenFrames, 1, nullptr, view.getCurrentDevice().data(), wholeFrame());
        view.setVideoDecoderThread(1, thread);
        thread->start();
        QTRY_COMPARE_WITH_TIMEOUT(log.count(), 1, 20000);
        QElapsedTimer stopping;
        stopping.start();
        view.StopVideoDecoderThreadAndDelete(true);
        QVERIFY(stopping.elapsed() < 20000);
        QVERIFY(!view.getVideoDecoderThread(1));
        // Still one frame: the stop ended the wait without letting the next frame out.
        QCOMPARE(log.count(), 1);
    }

    void stopSeenAfterTheCurrentFrame()
    {
        VideoDecoderThread::setFramePeriodForTesting(1);
        KXDeviceDisplayWidget view(kModel, QStringLiteral("SN1"));
        FrameLog log(&view);
        VideoDecoderThread thread(tenFrames, 1, nullptr, view.getCurrentDevice().data(), wholeFrame());
        // Stopping from within the third emission makes the exact count below possible; a stop
        // from the test's thread could come a few frames later.
        log.onFrame = [&](int seen) {
            if (seen == 3)
                thread.SetDone(true);
        };
        thread.start();
        QVERIFY(thread.wait(KXTest::waitLimitMs));
        QCOMPARE(log.count(), 3);
    }

    void refusedPlacements_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("equal ends") << 50 << 50;
        QTest::newRow("no end") << 0 << 0;
        QTest::newRow("negative start") << -1 << 100;
        QTest::newRow("start after end") << 80 << 20;
    }

    void refusedPlacements()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        KXDeviceDisplayWidget view(kModel, QStringLiteral("SN1"));
        FrameLog log(&view);
        VideoDecoderThread thread(tenFrames, 1, nullptr, view.getCurrentDevice().data(), wholeFrame(left, right));
        thread.start();
        // Nobody calls SetDone here, so the thread has to end by itself when it refuses the trim.
        QVERIFY(thread.wait(KXTest::waitLimitMs));
        QCOMPARE(log.count(), 0);
    }

    void deviceWithoutViewPlaysNothing()
    {
        // Without a view there is no signal to listen to, so the test can only check that both
        // threads end by themselves.
        KXDevice loose(nullptr, nullptr);
        VideoDecoderThread thread(tenFrames, 1, nullptr, &loose, wholeFrame());
        thread.start();
        QVERIFY(thread.wait(KXTest::waitLimitMs));
        VideoDecoderThread none(tenFrames, 1, nullptr, nullptr, wholeFrame());
        none.start();
        QVERIFY(none.wait(KXTest::waitLimitMs));
    }

    void refusedVideosAreSaidOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("wider than 1920") << "wide";
        QTest::newRow("not a video") << "text";
    }

    void refusedVideosAreSaidOnce()
    {
        QFETCH(QString, kind);
        QString path = dir.filePath(kind + QStringLiteral(".mp4"));
        if (kind == QLatin1String("wide")) {
            MediaKit::Recipe recipe;
            // Just past the limit of 1920 and still even, so the width alone is the reason for the
            // refusal.
            recipe.width = 1922;
            recipe.height = 1080;
            recipe.frames = 2;
            QVERIFY(MediaKit::writeVideo(path, recipe));
        } else {
            KXTest::writeFile(path, "no frames in here");
        }
        QWidget window;
        // The overlay has to exist and the window be set on the view before the thread is built,
        // since the thread is asked for its overlay before it starts. The window owns the overlay
        // as its child.
        auto *overlay = new kxRiqualProgress(&window);
        QSignalSpy said(overlay, &kxRiqualProgress::sigShowProgress);
        KXDeviceDisplayWidget view(kModel, QStringLiteral("SN1"));
        view.setMainWindow(&window);
        FrameLog log(&view);
        VideoDecoderThread thread(path, 2, nullptr, view.getCurrentDevice().data(), wholeFrame());
        QCOMPARE(thread.progressOverlay(), overlay);
        thread.start();
        QVERIFY(thread.wait(KXTest::waitLimitMs));
        QCOMPARE(log.count(), 0);
        // Read only after the thread has ended, so a message repeated on another pass through the
        // file would have been counted.
        QCOMPARE(said.count(), 1);
        QVERIFY(!said.first().at(0).toString().isEmpty());
        QCOMPARE(said.first().at(1).toInt(), 3000);
    }
};

KX_TEST(TestDecoderThread)
#include "tst_decoderthread.moc"

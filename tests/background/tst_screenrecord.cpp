// xvfb, private display: recording and screenshots of a painted window on a real X server.
#include "kxtestenv.h"
#include "mediakit.h"

#include "background/grabprogram.h"
#include "background/kxriqualbackgroundstyle.h"
#include "background/mp4recorder.h"
#include "background/selectionwindow.h"
#include "background/toolbarwindow.h"
#include "background/toolbarwindow_screenshot.h"
#include "capture/screencapturer.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "device/kxdevicedisplaywidget.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The three channels differ clearly, so a picture with red and blue swapped would not pass for
// this colour.
const QColor kPainted(200, 40, 90);

// A plain window of one colour at a known place on the screen.
class Painted : public QWidget
{
public:
    Painted()
    {
        // Without a frame the painted surface begins exactly at (100, 100). It reaches to (499,
        // 399), and the regions grabbed below lie inside it. Staying on top keeps other windows
        // from covering it.
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setGeometry(100, 100, 400, 300);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kPainted);
    }
};

} // namespace

// The slots share one painted window and run in the order they are declared. They climb from a
// single grab, through the recording thread and the file writer, to the whole path from overlay
// and toolbar to the background editor. The overlays cover the same part of the screen, so a slot
// that opens one waits until it is gone before it ends.
class TestScreenRecord : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    // Created in initTestCase() and deleted in cleanupTestCase(); it starts as null, on which
    // delete does nothing.
    Painted *painted = nullptr;

private slots:
    void initTestCase()
    {
        painted = new Painted;
        painted->show();
        QVERIFY(KXTest::waitForExposed(painted));
        // The X server has the picture once a grab shows it.
        ScreenCapturer capturer;
        // Being exposed does not yet mean the pixels have arrived. The macro evaluates the whole
        // expression again on each try, so each try makes a new grab.
        QTRY_VERIFY(MediaKit::near(capturer.grabRegion(QRect(200, 200, 4, 4)).pixelColor(1, 1), kPainted, 8));
    }

    void cleanupTestCase() { delete painted; }

    void regionGrabHasTheRegionsSize()
    {
        ScreenCapturer capturer;
        const QImage picture = capturer.grabRegion(QRect(150, 130, 37, 21));
        QCOMPARE(picture.size(), QSize(37, 21));
        // The recorder takes RGB32 frames and refuses ARGB32, so the format matters as much as the
        // size.
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        QVERIFY(MediaKit::near(picture.pixelColor(18, 10), kPainted, 8));
    }

    void recordingDecodesToThePaintedColour_data()
    {
        QTest::addColumn<bool>("circle");
        QTest::newRow("rectangle") << false;
        QTest::newRow("circle") << true;
    }

    // The recorder is a thread. Its frame count is polled while it runs, but the clip is opened
    // only after stop is set and wait() has returned, when the count no longer changes. The region
    // lies wholly inside the painted window, so anything else in the clip comes from the recorder
    // itself.
    void recordingDecodesToThePaintedColour()
    {
        QFETCH(bool, circle);
        const QString clip = dir.filePath(circle ? QStringLiteral("circle.mov") : QStringLiteral("rect.mov"));
        grabProgram recorder(QRect(QPoint(150, 130), QSize(160, 100)), clip, circle);
        recorder.start();
        QTRY_VERIFY_WITH_TIMEOUT(recorder.framesRecorded() >= 3, 20000);
        recorder.stop = true;
        QVERIFY(recorder.wait(KXTest::waitLimitMs));
        QVERIFY(!recorder.failed());

        const MediaKit::Probe probe = MediaKit::probe(clip);
        QVERIFY(probe.ok);
        QCOMPARE(probe.codec, QStringLiteral("mjpeg"));
        QCOMPARE(probe.size, QSize(160, 100));
        QCOMPARE(probe.framesDecoded, recorder.framesRecorded());
        // Stamped 1/24 s apart, whatever the grabbing took.
        QVERIFY(std::abs(probe.averageFps - 24.0) < 0.5);
        for (const QImage &frame : probe.pictures) {
            // Motion JPEG is lossy, hence a wider tolerance than for a direct grab. The middle
            // lies inside the circle in both rows; the corner (1, 1) lies outside it and has to be
            // black when the circle is on.
            QVERIFY(MediaKit::near(frame.pixelColor(80, 50), kPainted, 24));
            const QColor corner = frame.pixelColor(1, 1);
            QVERIFY(circle ? MediaKit::near(corner, Qt::black, 24) : MediaKit::near(corner, kPainted, 24));
        }
    }

    // stop is set before the thread starts, so start() must not reset it, and one frame has to be
    // taken before the flag ends the loop. A clip therefore has a picture even when it is stopped
    // at once.
    void stopAtOnceStillGivesOneFrame()
    {
        const QString clip = dir.filePath(QStringLiteral("short.mov"));
        grabProgram recorder(QRect(150, 130, 32, 32), clip, false);
        recorder.stop = true;
        recorder.start();
        QVERIFY(recorder.wait(KXTest::waitLimitMs));
        QCOMPARE(MediaKit::probe(clip, false).framesDecoded, 1);
    }

    // A refused call must leave the recorder usable: it initializes properly after the zero width,
    // and it takes another frame after two bad ones, one a pixel too wide and one in the wrong
    // format. Just the two accepted frames end up in the clip, and a second finalize() does no
    // harm.
    void recorderRefusals()
    {
        MP4Recorder recorder;
        KXTest::MessageLog log({QtWarningMsg});
        QVERIFY(!recorder.initialize(dir.filePath(QStringLiteral("none.mov")), 0, 10, 24));
        QVERIFY(log.has(QtWarningMsg, QStringLiteral("Invalid parameters")));
        QVERIFY(recorder.initialize(dir.filePath(QStringLiteral("ten.mov")), 40, 30, 24));
        QImage right(40, 30, QImage::Format_RGB32);
        right.fill(Qt::blue);
        QVERIFY(recorder.addFrame(right));
        QVERIFY(!recorder.addFrame(QImage(41, 30, QImage::Format_RGB32)));
        QVERIFY(!recorder.addFrame(right.convertToFormat(QImage::Format_ARGB32)));
        QVERIFY(log.has(QtWarningMsg, QStringLiteral("Invalid image format")));
        QVERIFY(recorder.addFrame(right));
        recorder.finalize();
        recorder.finalize();
        const MediaKit::Probe probe = MediaKit::probe(dir.filePath(QStringLiteral("ten.mov")));
        QCOMPARE(probe.framesDecoded, 2);
        QVERIFY(MediaKit::near(probe.pictures.last().pixelColor(20, 15), Qt::blue, 24));
    }

    void recordingToolbarHandsTheClipToTheEditor()
    {
        KXDeviceDisplayWidget view(QStringLiteral("Zatrek77Pro"), QStringLiteral("SN9"));
        // Made with new and not deleted here, because the overlay removes itself once its work is
        // done.
        auto *selector = new SelectionWindow(&view);
        selector->keyArea = false;
        selector->show();
        QVERIFY(KXTest::waitForExposed(selector));
        // A QRect made from two corners includes both, so this is 349 - 150 + 1 = 200 wide and 100
        // high.
        selector->selection = QRect(QPoint(150, 130), QPoint(349, 229));
        selector->onSelectionCompleted(selector->selection);
        ToolbarWindow *toolbar = selector->recordingToolbar();
        QVERIFY(toolbar);
        // Taken before onFinishBtn(), since the overlay goes away afterwards and the toolbar is
        // not touched again.
        const QString clip = toolbar->clipPath();
        toolbar->onRecordBtn();
        QVERIFY(toolbar->isRecording());
        QTRY_VERIFY_WITH_TIMEOUT(toolbar->recordedFrames() >= 3, 20000);
        QPointer<SelectionWindow> overlay(selector);
        toolbar->onFinishBtn();
        KXRiqualBackGroundStyle *editor = view.getBackgroundStyle();
        QVERIFY(editor);
        QCOMPARE(editor->getFilePath(), clip);
        QVERIFY(editor->isVideoFile());
        // The knob area, as the overlay was opened for.
        QVERIFY(!editor->isTop);
        // The pointer turns null when the overlay is destroyed. That may need the event loop, so
        // it is polled.
        QTRY_VERIFY(!overlay);
        // The region was cut out of the overlay: the clip shows the window beneath it.
        const MediaKit::Probe probe = MediaKit::probe(clip);
        QCOMPARE(probe.size, QSize(200, 100));
        QVERIFY(MediaKit::near(probe.pictures.last().pixelColor(100, 50), kPainted, 24));
        editor->close();
        delete editor;
        // The view still holds the address of the deleted editor, so it is cleared before the view
        // itself goes.
        view.setBackgroundStyle(nullptr);
    }

    void screenshotGoesToTheEditor()
    {
        // The overlay of the test before is gone and the window beneath has been drawn again.
        ScreenCapturer capturer;
        QTRY_VERIFY(MediaKit::near(capturer.grabRegion(QRect(200, 170, 4, 4)).pixelColor(1, 1), kPainted, 8));
        KXDeviceDisplayWidget view(QStringLiteral("Zatrek77Pro"), QStringLiteral("SN9"));
        auto *selector = new SelectionWindow(&view);
        // Chooses the screenshot toolbar; the recording slot leaves this flag alone and gets the
        // recording one.
        selector->recordVideo = false;
        selector->keyArea = true;
        selector->show();
        QVERIFY(KXTest::waitForExposed(selector));
        // Both corners count: 160 to 239 is 80 pixels and 140 to 199 is 60.
        selector->selection = QRect(QPoint(160, 140), QPoint(239, 199));
        selector->onSelectionCompleted(selector->selection);
        QPointer<SelectionWindow> overlay(selector);
        selector->screenshotToolbar()->CapShotScreen();
        const QString path = ToolbarWindow_screenshot::picturePath();
        const QImage shot(path);
        QCOMPARE(shot.size(), QSize(80, 60));
        QVERIFY2(MediaKit::near(shot.pixelColor(40, 30), kPainted, 24), qPrintable(shot.pixelColor(40, 30).name()));
        KXRiqualBackGroundStyle *editor = view.getBackgroundStyle();
        QVERIFY(editor);
        QCOMPARE(editor->getFilePath(), path);
        QVERIFY(!editor->isVideoFile());
        QTRY_VERIFY(!overlay);
        editor->close();
        delete editor;
        view.setBackgroundStyle(nullptr);
    }

    // A screenshot that cannot be saved (a folder stands where the picture goes) opens no
    // editor on a missing file: the user is told, and the overlay closes.
    void aScreenshotThatCannotBeSavedOpensNoEditor()
    {
        const QString path = ToolbarWindow_screenshot::picturePath();
        // An earlier screenshot may have left a file here, and mkpath() cannot create a folder
        // where a file stands. The subfolder keeps the folder from being empty, so a plain removal
        // cannot clear the way for the picture.
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path + QStringLiteral("/in-the-way")));
        KXDeviceDisplayWidget view(QStringLiteral("Zatrek77Pro"), QStringLiteral("SN9"));
        auto *selector = new SelectionWindow(&view);
        selector->recordVideo = false;
        selector->keyArea = true;
        selector->show();
        QVERIFY(KXTest::waitForExposed(selector));
        selector->selection = QRect(QPoint(160, 140), QPoint(239, 199));
        selector->onSelectionCompleted(selector->selection);
        QPointer<SelectionWindow> overlay(selector);
        UiPrompts::Script prompts;
        // The answer is queued before the screenshot is taken, because the message appears during
        // that call.
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        // Also a check: the slot fails if this warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("screenshot could not be saved")));
        selector->screenshotToolbar()->CapShotScreen();
        QCOMPARE(prompts.asked().size(), 1);
        // Looked up the same way as the message itself, so the comparison does not depend on the
        // language in use.
        QCOMPARE(prompts.asked().first().text,
                 LanguageUtilities::instance()->getTranslation(QStringLiteral("ScreenshotNotSaved"),
                                                               QStringLiteral("The screenshot could not be saved.")));
        QVERIFY(!view.getBackgroundStyle());
        QTRY_VERIFY(!overlay);
        // Frees the picture's path again, so that a later screenshot can be saved there.
        QVERIFY(QDir(path).removeRecursively());
    }
};

KX_TEST(TestScreenRecord)
#include "tst_screenrecord.moc"

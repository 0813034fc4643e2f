// The screen region selection and its toolbars without a screen: hit tests, crossed corners,
// toolbar placement at the screen's edges, completing a region, auto-size, the elapsed time; and
// the progress overlay's width and timing.
#include "kxtestenv.h"

#include "background/capturebuttons.h"
#include "background/kxriqualcaptool.h"
#include "background/kxriqualprogress.h"
#include "background/selectiongeometry.h"
#include "background/selectionwindow.h"
#include "background/toolbarwindow.h"
#include "background/toolbarwindow_screenshot.h"

#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace SelectionGeometry;

namespace {

// A mouse event straight to a widget, as the window system would deliver it.
void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    // Only a press reports its button as held. Moves and releases report none, so a drag sent this
    // way relies on the widget remembering the press.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    // Delivered directly and handled before it returns, so a test can check the result on the next
    // line.
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Drives the widgets with direct events and slot calls and passes the screen's size in as a
// rectangle, so results do not depend on a real display.
class TestCaptureTools : public QObject
{
    Q_OBJECT

private slots:
    void hitTest_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("handle");
        QTest::addColumn<int>("cursor");
        // Built from two corners, both of which belong to the region: it is 201 x 101 pixels, not
        // 200 x 100.
        const QRect r(QPoint(100, 100), QPoint(300, 200));
        // The handle codes used throughout: -1 inside, 0 outside, 1 to 4 the corners top-left,
        // bottom-right, top-right and bottom-left, 5 to 8 the left, right, top and bottom edges.
        QTest::newRow("inside") << r << QPoint(200, 150) << -1 << int(Qt::SizeAllCursor);
        QTest::newRow("top-left corner") << r << QPoint(105, 95) << 1 << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-right corner") << r << QPoint(300, 200) << 2 << int(Qt::SizeFDiagCursor);
        // 5 pixels left of the corner and 8 below it. A point near two edges must count as the
        // corner, not as either edge.
        QTest::newRow("top-right corner") << r << QPoint(295, 108) << 3 << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom-left corner") << r << QPoint(92, 205) << 4 << int(Qt::SizeBDiagCursor);
        QTest::newRow("left edge") << r << QPoint(105, 150) << 5 << int(Qt::SizeHorCursor);
        QTest::newRow("right edge") << r << QPoint(291, 150) << 6 << int(Qt::SizeHorCursor);
        // 10 pixels above the top line still grabs it; the bottom row checks the same distance
        // below.
        QTest::newRow("top edge") << r << QPoint(200, 90) << 7 << int(Qt::SizeVerCursor);
        QTest::newRow("bottom edge") << r << QPoint(200, 210) << 8 << int(Qt::SizeVerCursor);
        // The edge zones run along the whole line, above and below the region too.
        QTest::newRow("left edge far above") << r << QPoint(95, 20) << 5 << int(Qt::SizeHorCursor);
        QTest::newRow("outside") << r << QPoint(500, 500) << 0 << int(Qt::ArrowCursor);
        // Crossed corners: the shapes follow the normalised region, the handles the stored corners.
        QTest::newRow("crossed, stored first corner")
            << QRect(QPoint(300, 200), QPoint(100, 100)) << QPoint(300, 200) << 1 << int(Qt::SizeFDiagCursor);
    }

    void hitTest()
    {
        QFETCH(QRect, stored);
        QFETCH(QPoint, pointer);
        QFETCH(int, handle);
        QFETCH(int, cursor);
        const auto hit = hitRectangle(stored, pointer);
        QVERIFY(hit.has_value());
        QCOMPARE(hit->handle, handle);
        QCOMPARE(int(hit->cursor), cursor);
        // A null region has nothing to grab, so the result is empty, which differs from handle 0
        // for a miss.
        QVERIFY(!hitRectangle(QRect(), pointer).has_value());
    }

    void circleHitTest_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("handle");
        // A circle of radius 100 around (200, 200).
        QTest::newRow("well inside") << QPoint(200, 230) << -1;
        QTest::newRow("beyond the ring") << QPoint(200, 320) << 0;
        // 95 pixels from the centre: inside the circle, yet close enough to the ring to grab it.
        // The codes are those of the rectangle's edges and corners.
        QTest::newRow("band below") << QPoint(200, 295) << 8;
        // 67 pixels off in both directions is a distance of about 94.8, so the diagonal points lie
        // in the same band as the one below.
        QTest::newRow("band lower right") << QPoint(267, 267) << 2;
        QTest::newRow("band upper left") << QPoint(133, 133) << 1;
    }

    void circleHitTest()
    {
        QFETCH(QPoint, pointer);
        QFETCH(int, handle);
        // Corners 100 and 299 are both included, which makes the sides 200 and the radius 100.
        const QRect stored(QPoint(100, 100), QPoint(299, 299));
        const Ring values = ring(normalised(stored), QPointF(pointer));
        const auto hit = hitCircle(stored, pointer, values);
        QVERIFY(hit.has_value());
        QCOMPARE(hit->handle, handle);
    }

    void toolbarPlacement_data()
    {
        QTest::addColumn<QRect>("region");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        const QSize recording(475, 80);
        // The region is 400 wide from x = 500, so its middle is 700; less half of 475 that is
        // 462.5, cut to 462. The toolbar starts 11 below the region's last row: 443 + 11 = 454.
        QTest::newRow("middle") << QRect(QPoint(500, 300), QPoint(899, 443)) << recording << QRect(462, 454, 475, 80);
        // Near the right and bottom edges: pushed to end one pixel inside the screen.
        QTest::newRow("bottom right") << QRect(QPoint(1700, 1000), QPoint(1900, 1070)) << recording
                                      << QRect(1444, 999, 475, 80);
        // Near the left edge: starts at the screen's edge.
        QTest::newRow("left") << QRect(QPoint(0, 100), QPoint(99, 199)) << recording << QRect(0, 210, 475, 80);
        // A click without a region: the 2 x 2 region at (-1, -1).
        QTest::newRow("null region") << normalised(QRect()) << recording << QRect(0, 11, 475, 80);
        QTest::newRow("screenshot") << QRect(QPoint(500, 300), QPoint(899, 443)) << QSize(200, 50)
                                    << QRect(600, 454, 200, 50);
        QTest::newRow("xostol") << QRect(QPoint(500, 300), QPoint(899, 443)) << QSize(360, 48)
                                << QRect(520, 454, 360, 48);
    }

    void toolbarPlacement()
    {
        QFETCH(QRect, region);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        QCOMPARE(toolbarGeometry(region, QRect(0, 0, 1920, 1080), size), expected);
    }

    void completingARegionOpensItsToolbar()
    {
        QWidget view;
        SelectionWindow selector(&view);
        // Chooses the size that the auto-size button applies further down.
        selector.keyArea = false;
        QSignalSpy completed(&selector, &RegionOverlay::selectionCompleted);
        // The test connects the completion to the slot itself; this is what opens the toolbar when
        // the button is released.
        connect(&selector, &RegionOverlay::selectionCompleted, &selector, &SelectionWindow::onSelectionCompleted);
        // Drawn from bottom-right to top-left.
        mouse(&selector, QEvent::MouseButtonPress, QPoint(420, 300));
        mouse(&selector, QEvent::MouseMove, QPoint(100, 100));
        mouse(&selector, QEvent::MouseButtonRelease, QPoint(100, 100));
        QCOMPARE(completed.count(), 1);
        ToolbarWindow *toolbar = selector.recordingToolbar();
        QVERIFY(toolbar);
        // Whatever the drawing direction, the toolbar gets the normalised region. Its sizes count
        // both end pixels: 420 - 100 + 1 = 321 and 300 - 100 + 1 = 201.
        QCOMPARE(toolbar->region(), QRect(QPoint(100, 100), QPoint(420, 300)));
        QCOMPARE(toolbar->GetWlabel()->text(), QStringLiteral("321PX"));
        QCOMPARE(toolbar->GetHlabel()->text(), QStringLiteral("201PX"));
        QVERIFY(!toolbar->isTop());
        // Nothing has been recorded yet, so there is nothing to finish.
        QVERIFY(!toolbar->finishButton()->isEnabled());

        // Auto-size for the knob area: 400 x 65 from the region's start.
        toolbar->onAutoSizeBtn();
        // Auto-size opens a new toolbar, so it is fetched again; the old pointer serves only for
        // the comparison of addresses.
        ToolbarWindow *sized = selector.recordingToolbar();
        QVERIFY(sized && sized != toolbar);
        // 100 + 400 - 1 = 499 and 100 + 65 - 1 = 164.
        QCOMPARE(sized->region(), QRect(QPoint(100, 100), QPoint(499, 164)));
        QCOMPARE(sized->GetWlabel()->text(), QStringLiteral("400PX"));
        QCOMPARE(sized->GetHlabel()->text(), QStringLiteral("65PX"));

        // A click away from the region starts a new one and completes it at once: every release
        // completes, even of the null region.
        mouse(&selector, QEvent::MouseMove, QPoint(1000, 800));
        mouse(&selector, QEvent::MouseButtonPress, QPoint(1000, 800));
        mouse(&selector, QEvent::MouseButtonRelease, QPoint(1000, 800));
        QCOMPARE(completed.count(), 2);
        // The second click draws nothing, so its toolbar gets the normalised null region, 2 x 2
        // pixels at (-1, -1).
        QCOMPARE(selector.recordingToolbar()->region(), QRect(QPoint(-1, -1), QPoint(0, 0)));
    }

    void whileRecordingTheRegionCannotChange()
    {
        QWidget view;
        SelectionWindow selector(&view);
        selector.selection = QRect(QPoint(10, 10), QPoint(110, 60));
        // Locks the selection as during a recording; the press and release below must then neither
        // move it nor complete it.
        selector.onSetCanMov(false);
        QSignalSpy completed(&selector, &RegionOverlay::selectionCompleted);
        mouse(&selector, QEvent::MouseButtonPress, QPoint(300, 300));
        mouse(&selector, QEvent::MouseButtonRelease, QPoint(300, 300));
        QCOMPARE(completed.count(), 0);
        QCOMPARE(selector.selection, QRect(QPoint(10, 10), QPoint(110, 60)));
        // The recorded region is cut out of the overlay, so a recorder sees what lies beneath.
        QVERIFY(!selector.mask().contains(QPoint(50, 30)));
        QVERIFY(selector.mask().contains(QPoint(300, 300)));
        selector.onSetCanMov(true);
        // An empty mask means no mask in Qt, so the overlay covers its whole area again.
        QVERIFY(selector.mask().isEmpty());
    }

    void screenshotModeOpensTheScreenshotToolbar()
    {
        QWidget view;
        SelectionWindow selector(&view);
        selector.recordVideo = false;
        // Calls the slot directly, since this test is about the toolbar that follows and not about
        // drawing.
        selector.onSelectionCompleted(QRect(QPoint(50, 60), QPoint(249, 159)));
        ToolbarWindow_screenshot *toolbar = selector.screenshotToolbar();
        QVERIFY(toolbar);
        QCOMPARE(toolbar->parentWidget(), &selector);
        QCOMPARE(toolbar->region(), QRect(QPoint(50, 60), QPoint(249, 159)));
        QCOMPARE(toolbar->size(), QSize(200, 50));
        // The two toolbars exclude each other: screenshot mode must not open the recording one as
        // well.
        QVERIFY(!selector.recordingToolbar());
    }

    void xostolAutoSizeLocksOnce()
    {
        QWidget view;
        kxriqualCapTool tool(&view);
        tool.rectangleMode = false;
        // Corners 200 and 260 give 61 x 61 pixels, the figure expected on the label.
        tool.selection = QRect(QPoint(200, 200), QPoint(260, 260));
        tool.onSelectionCompleted(tool.selection);
        ToolbarWindow_Xostol *toolbar = tool.xostolToolbar();
        QVERIFY(toolbar);
        QCOMPARE(toolbar->GetWlabel()->text(), QStringLiteral("W:  61PX"));
        toolbar->onAutoSizeBtn();
        // The first press locks the size and sets 480 x 480, as 679 - 200 + 1 = 480. The second
        // only releases the lock and leaves the region as it is.
        QVERIFY(tool.sizeLock);
        QCOMPARE(tool.xostolToolbar()->region(), QRect(QPoint(200, 200), QPoint(679, 679)));
        // The toolbar is asked for anew after each press, because auto-size may have replaced it.
        tool.xostolToolbar()->onAutoSizeBtn();
        QVERIFY(!tool.sizeLock);
        QCOMPARE(tool.xostolToolbar()->region(), QRect(QPoint(200, 200), QPoint(679, 679)));
        // The Xostol clip lives in the application data like the other one.
        QVERIFY(tool.xostolToolbar()->clipPath().endsWith(QStringLiteral("/CAP.mov")));
        QVERIFY(QFileInfo(tool.xostolToolbar()->clipPath()).isAbsolute());
    }

    void elapsedTimeHasNoMinuteLimit()
    {
        QWidget view;
        SelectionWindow selector(&view);
        // Completing a region is what creates the toolbar whose clock is tested.
        selector.onSelectionCompleted(QRect(QPoint(0, 0), QPoint(99, 99)));
        ToolbarWindow *toolbar = selector.recordingToolbar();
        // Called by hand in place of a timer; each call counts one second.
        toolbar->updateTime();
        QCOMPARE(toolbar->timeLabel()->text(), QStringLiteral("00:01"));
        // Starts at 1 because one call was already made: 6000 calls are 100 minutes, and the
        // minutes must run on past 59 instead of wrapping.
        for (int i = 1; i < 100 * 60; ++i)
            toolbar->updateTime();
        QCOMPARE(toolbar->timeLabel()->text(), QStringLiteral("100:00"));
        toolbar->onResetBtn();
        QCOMPARE(toolbar->timeLabel()->text(), QStringLiteral("00:00"));
    }

    void overlayWidthFollowsTheText()
    {
        QWidget window;
        kxRiqualProgress overlay(&window);
        const QFontMetrics metrics(overlay.font());
        QString wide = QStringLiteral("A long message that needs more than the box");
        // Text widths depend on the font in use, so the message is lengthened until it surely
        // exceeds the box, and the expected width is measured and not written as a number.
        while (metrics.horizontalAdvance(wide) < 280)
            wide += QStringLiteral(" more");
        overlay.onShowProgress(wide, 1000);
        QCOMPARE(overlay.width(), metrics.horizontalAdvance(wide) + 10);
        QString medium = QStringLiteral("x");
        // Wider than 120 but shorter than the first message, so a comparison with the previous
        // width would be noticed.
        while (metrics.horizontalAdvance(medium) < 150)
            medium += QLatin1Char('x');
        // Wider than the box needs more than 120 pixels, whatever width came before.
        overlay.onShowProgress(medium, 1000);
        QCOMPARE(overlay.width(), metrics.horizontalAdvance(medium) + 10);
        overlay.onShowProgress(QStringLiteral("ok"), 1000);
        // A short text falls back to the box's own width, even after wider ones.
        QCOMPARE(overlay.width(), 120);
        // The overlay lies over the window, so clicks have to pass through to what is beneath.
        QVERIFY(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void overlaySlidesAndHides()
    {
        QWidget window;
        kxRiqualProgress overlay(&window);
        // A message from another thread arrives through the signal.
        QThread *sender = QThread::create([&overlay] { emit overlay.sigShowProgress(QStringLiteral("first"), 0); });
        sender->start();
        // The thread must have ended before it is deleted, and before the overlay it refers to
        // could go.
        sender->wait();
        delete sender;
        QTRY_VERIFY(!overlay.isHidden());
        // The second message arrives while the first still slides: the first one's hide must not
        // cut it short.
        overlay.onShowProgress(QStringLiteral("second"), 600000);
        QTRY_COMPARE(overlay.pos(), QPoint(205, 5));
        QCOMPARE(overlay.getTitle(), QStringLiteral("second"));
        QVERIFY(!overlay.isHidden());
        // A duration of 0 lets the overlay hide soon after it has slid in, which shows that hiding
        // still works after the earlier hide was dropped.
        overlay.onShowProgress(QStringLiteral("third"), 0);
        QTRY_VERIFY(overlay.isHidden());
    }
};

KX_TEST(TestCaptureTools)
#include "tst_capturetools.moc"

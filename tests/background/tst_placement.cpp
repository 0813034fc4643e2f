// Placing a picture in the background editors: cover fit and zoom calibration, snapping while
// dragging, zoom and fit buttons, the area list per model group, what Apply cuts out, the
// key-image editor's result, and the editors' sliders.
#include "kxtestenv.h"
#include "mediakit.h"

#include "background/kxbackgroundstyle.h"
#include "background/kxriqualbackgroundstyle.h"
#include "background/riqualslider.h"
#include "background/screenbackgroundgeometry.h"
#include "kxlibrary/kxdevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

// QImage(size, format) leaves the pixels undefined, so the fill is what makes the content
// predictable. RGB32 carries no transparency, so a pixel can be compared directly with the plain
// colour.
QImage solid(QSize size, QColor colour = Qt::darkCyan)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

} // namespace

// Pictures of one colour go into the two background editors, or straight into PlacementCore and
// ScreenBackgroundGeometry, and the slots read sizes, positions, flags and slider values back. A
// slot whose name ends in _data fills the table for the slot it is named after, which then runs
// once per row. Slots build their own editors, so no placement carries over from one to the next;
// the temporary folder is what they share.
class TestPlacement : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    // The name is built from the size alone, so a second call with the same size overwrites the
    // first file, whatever its colour. The folder and its pictures go away with the test object.
    QString pictureFile(QSize size, QColor colour = Qt::darkCyan)
    {
        const QString path = dir.filePath(QStringLiteral("p%1x%2.png").arg(size.width()).arg(size.height()));
        solid(size, colour).save(path);
        return path;
    }

private slots:
    // A picture covers its area with one side matching and the other running over. 1920 x 1080 on
    // the 400 x 144 keys area matches the width and would be 225 high; the nudge makes that 218.
    // On the 532 x 320 whole screen it matches the height, and the plain width of 569 becomes 561.
    // Pictures of 800 x 288 and 800 x 130 halve exactly and need no nudge.
    void calibration_data()
    {
        QTest::addColumn<int>("area"); // index in the area list of a keys-and-knob model
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        // Taller than the keys area: height nudged until the width's cut is a multiple of 17.
        QTest::newRow("full hd on the keys area") << 0 << QSize(1920, 1080) << QSize(400, 218) << 17 << 28 << 144;
        // Wider than the whole screen: width nudged.
        QTest::newRow("full hd on the whole screen") << 2 << QSize(1920, 1080) << QSize(561, 320) << 17 << 33 << 125;
        // The area's own proportions: an exact fit, 24 pixels a unit.
        QTest::newRow("exact proportions") << 0 << QSize(800, 288) << QSize(400, 144) << 24 << 44 << 74;
        QTest::newRow("knob area") << 1 << QSize(800, 130) << QSize(400, 65) << 24 << 47 << 60;
    }

    void calibration()
    {
        QFETCH(int, area);
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QFETCH(int, step);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        KXRiqualBackGroundStyle editor(nullptr);
        // The area is chosen before the picture is loaded, because the expected fit, step and
        // slider range are those for this area.
        editor.setSelectArea(area);
        editor.InitImage(pictureFile(picture));
        const PlacementCore &core = editor.placement();
        QCOMPARE(core.shownImage.size(), shown);
        QCOMPARE(core.stepPixels, step);
        QCOMPARE(editor.zoomSlider()->minimum(), minimum);
        QCOMPARE(editor.zoomSlider()->maximum(), maximum);
        // 50 stands for the fitted size in each row, though the range around it differs: 28 to 144
        // in the first row, 47 to 60 in the last.
        QCOMPARE(editor.zoomSlider()->value(), 50);
        // Centred in the 800 x 640 window.
        QCOMPARE(core.imagePos, QPointF(400 - shown.width() / 2, 320 - shown.height() / 2));
        // The first load moved the slider from 1 to 50: the zoom step cleared the fit's flags.
        QVERIFY(!core.snapLeft && !core.snapRight && !core.snapTop && !core.snapBottom);
        QVERIFY(editor.applyButton()->isEnabled());
    }

    // Without a call to setSelectArea() the fit is 400 wide with a step of 17, as in the first
    // calibration row. Slider 51 therefore gives 400 + 17 = 417 and 52 gives 434: a unit adds a
    // fixed number of pixels, not a percentage.
    void oneZoomUnitIsTheStep()
    {
        KXRiqualBackGroundStyle editor(nullptr);
        editor.InitImage(pictureFile(QSize(1920, 1080)));
        const QPointF centre = editor.placement().imagePos
                               + QPointF(editor.placement().shownImage.width() / 2.0,
                                         editor.placement().shownImage.height() / 2.0);
        editor.zoomSlider()->setValue(51);
        QCOMPARE(editor.placement().shownImage.width(), 417);
        editor.zoomSlider()->setValue(52);
        QCOMPARE(editor.placement().shownImage.width(), 434);
        const QPointF after = editor.placement().imagePos
                              + QPointF(editor.placement().shownImage.width() / 2.0,
                                        editor.placement().shownImage.height() / 2.0);
        // Zooming keeps the middle in place, but an odd width such as 417 has its middle on half a
        // pixel, so one pixel of drift is allowed on either axis.
        QVERIFY(std::abs(after.x() - centre.x()) <= 1 && std::abs(after.y() - centre.y()) <= 1);
    }

    // The area column is the size in the editor window, the device column the size in the device's
    // own pixels. Index 5 in a list of three and index 1 in a list of one both lie past the end:
    // the first has to give the keys area, like index 0, and the second the one area the list has.
    void areaListPerModelGroup_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("device");
        QTest::newRow("keys and knob, index out of range")
            << "Zatrek77Pro" << 3 << 5 << QSize(400, 144) << QSize(800, 300);
        QTest::newRow("keys and knob, knob") << "Zatrek77Pro" << 3 << 1 << QSize(400, 65) << QSize(800, 150);
        QTest::newRow("keys and knob, whole") << "Zatrek77Pro" << 3 << 2 << QSize(532, 320) << QSize(800, 480);
        QTest::newRow("32 keys") << "Bajem90" << 1 << 1 << QSize(532, 312) << QSize(1024, 600);
        QTest::newRow("single screen") << "Feflev961" << 1 << 0 << QSize(532, 320) << QSize(854, 480);
    }

    void areaListPerModelGroup()
    {
        QFETCH(QString, model);
        QFETCH(int, entries);
        QFETCH(int, chosen);
        QFETCH(QSize, area);
        QFETCH(QSize, device);
        // Declared before the editor and so destroyed after it, which keeps the pointer handed
        // over valid for the editor's whole life.
        KXDevice pad;
        pad.setCurrentDeviceUUID(model);
        KXRiqualBackGroundStyle editor(&pad);
        QCOMPARE(editor.areaList()->count(), entries);
        editor.setSelectArea(chosen);
        editor.InitImage(pictureFile(QSize(640, 480)));
        QCOMPARE(editor.placement().areaSize(), QSizeF(area));
        // The device size follows from the group and two properties of the editor, isTop and
        // isFullScreenArea(), so this also checks that they followed the chosen entry: 800 x 150
        // for the knob entry, not 800 x 300.
        QCOMPARE(ScreenBackgroundGeometry::deviceAreaSize(editor.group(), editor.isTop, editor.isFullScreenArea()),
                 device);
    }

    // A layout has to fit its area. On the keys area five sides of 57 and four gaps of 19 take 361
    // of 400 pixels across; two sides and one gap of 10 take 124 of 144 down. The first two rows
    // have the same group and the same whole flag, so the size of the area alone tells keys from
    // knobs.
    void keyLayouts_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QList<int>>("layout"); // columns, rows, side, gap x, gap y
        using G = ScreenBackgroundGeometry::Group;
        QTest::newRow("keys area") << int(G::KeysAndKnob) << false << QSize(400, 144) << QList<int>{5, 2, 57, 19, 10};
        QTest::newRow("knob area") << int(G::KeysAndKnob) << false << QSize(400, 65) << QList<int>{5, 2, 17, 52, 10};
        QTest::newRow("single screen") << int(G::SingleScreen) << true << QSize(532, 320)
                                       << QList<int>{5, 3, 80, 22, 20};
        QTest::newRow("32 keys") << int(G::ThirtyTwoKey) << true << QSize(532, 312) << QList<int>{8, 4, 44, 20, 27};
        QTest::newRow("keys and knob whole")
            << int(G::KeysAndKnob) << true << QSize(532, 320) << QList<int>{5, 2, 82, 20, 15};
    }

    void keyLayouts()
    {
        QFETCH(int, group);
        QFETCH(bool, whole);
        QFETCH(QSize, area);
        QFETCH(QList<int>, layout);
        const auto g = ScreenBackgroundGeometry::Group(group);
        const ScreenBackgroundGeometry::KeyLayout keys = ScreenBackgroundGeometry::keyLayout(g, whole, area);
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        QCOMPARE((QList<int>{keys.columns, keys.rows, keys.side, keys.gapX, keys.gapY}), layout);
        const QList<QRect> rects = ScreenBackgroundGeometry::keyRects(g, whole, QRect(QPoint(0, 0), area));
        // One rectangle per cell, 5 x 2 = 10 for the keys area, plus one more when the layout
        // reports a knob strip.
        QCOMPARE(rects.size(), layout.at(0) * layout.at(1) + (keys.knobStrip ? 1 : 0));
        for (const QRect &key : rects)
            QVERIFY(QRect(QPoint(0, 0), area).contains(key));
    }

    // Snapping is decided from the free position of the previous move, which is where the picture
    // would be without snapping, so the flag lags one move behind the pointer. Just the left edge
    // comes into play: the picture stays 52 pixels below the area's top and 42 above its bottom,
    // and its right edge stays far from x 600.
    void snappingWhileDragging()
    {
        // A 100 x 50 picture over the keys area (left edge at x 200), dragged sideways.
        PlacementCore core(PlacementCore::Calibration::Nudged);
        core.setAreaSize(QSizeF(400, 144));
        core.shownImage = solid(QSize(100, 50));
        core.sourceImage = core.shownImage;
        // The core is filled by hand here, not by an editor, so the shown, last free and anchor
        // positions are set to the same point before the drag begins.
        core.imagePos = core.lastFreePos = core.anchorPos = QPointF(300, 300);
        // The pointer takes hold 10 pixels inside the picture's corner, which is why the loop adds
        // 10 to freeX.
        QVERIFY(core.press(QPoint(310, 310)));
        struct Step
        {
            // Left edge the pointer asks for; shownX is where the picture really ends up.
            int freeX;
            double shownX;
            bool snapped;
        };
        const QList<Step> steps = {
            {209, 209, false}, // 9 pixels from the edge: shown where it is,
            {211, 200, true},  // and snapped on the next move.
            {205, 200, true},  // The previous free position was 11 away: still snapped.
            {230, 200, true},  // 5 away: still snapped.
            {240, 240, false}, // 30 away: released, the picture follows again.
        };
        // The order of the rows matters, since each outcome rests on the row before: 240 is
        // followed because 230 was already 30 pixels from the edge.
        for (const Step &step : steps) {
            core.move(QPoint(step.freeX + 10, 310), true);
            QCOMPARE(core.imagePos.x(), step.shownX);
            QCOMPARE(core.snapLeft, step.snapped);
        }
        // Snaps again in two moves: 209 brings the free position within reach, and the move to 205
        // acts on it.
        core.move(QPoint(219, 310), true);
        core.move(QPoint(215, 310), true);
        QVERIFY(core.snapLeft);
        // With snapping switched off the first move clears every flag.
        core.move(QPoint(260, 310), false);
        QVERIFY(!core.snapLeft);
        // The pointer at 260 less the 10 pixels of the grip.
        QCOMPARE(core.imagePos.x(), 250.0);
        core.release();
        // Letting go makes the reached position the anchor for the next drag.
        QCOMPARE(core.anchorPos, core.imagePos);
    }

    // The align buttons scale the picture as it is shown, not the source: 400 x 144 / 218 gives
    // 264, whereas 1920 x 1080 at a height of 144 would be 256 wide. core refers to the editor's
    // own placement, so it shows the result of each click without being fetched again.
    void fitButtons()
    {
        KXRiqualBackGroundStyle editor(nullptr);
        editor.InitImage(pictureFile(QSize(1920, 1080)));
        PlacementCore &core = editor.placement();
        editor.onHeightAlignClicked();
        QCOMPARE(core.shownImage.height(), 144);
        // From the nudged 400 x 218 fit.
        QCOMPARE(core.shownImage.width(), 264);
        // At 144 high the picture touches the area's top and bottom, while a width of 264 in 400
        // leaves both sides free. The flags mark the touching edges.
        QVERIFY(core.snapTop && core.snapBottom && !core.snapLeft && !core.snapRight);
        QCOMPARE(core.imagePos, QPointF(400 - 132, 320 - 72));
        editor.onWidthAlignClicked();
        QCOMPARE(core.shownImage.width(), 400);
        QVERIFY(core.snapLeft && core.snapRight);
        QCOMPARE(editor.zoomSlider()->value(), 50);
        // Brings back the nudged fit, not the plain 400 x 225 one.
        editor.onDefaultAlign();
        QCOMPARE(core.shownImage.size(), QSize(400, 218));
        QCOMPARE(editor.zoomSlider()->value(), 50);
    }

    void wheelZoomsOneUnit()
    {
        KXRiqualBackGroundStyle editor(nullptr);
        editor.InitImage(pictureFile(QSize(1920, 1080)));
        auto wheel = [&editor](int delta) {
            // sendEvent() delivers at once and does not take ownership, so the event can live on
            // the stack and the slider can be read right after the call.
            QWheelEvent event(QPointF(400, 320), QPointF(400, 320), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&editor, &event);
        };
        wheel(120);
        QCOMPARE(editor.zoomSlider()->value(), 51);
        // A delta of 0 counts as a step down: this event and the next together take the slider
        // from 51 to 49.
        wheel(0);
        wheel(-120);
        QCOMPARE(editor.zoomSlider()->value(), 49);
        editor.zoomSlider()->setValue(editor.zoomSlider()->minimum());
        // At the lower end a further step down changes nothing.
        wheel(-120);
        QCOMPARE(editor.zoomSlider()->value(), editor.zoomSlider()->minimum());
    }

    // Apply follows whether a picture is loaded. An empty path unloads the picture, so the button
    // has to be disabled again and not stay as the last load left it.
    void emptyEditorCannotApply()
    {
        KXRiqualBackGroundStyle editor(nullptr);
        QVERIFY(!editor.applyButton()->isEnabled());
        editor.InitImage(pictureFile(QSize(64, 64)));
        QVERIFY(editor.applyButton()->isEnabled());
        editor.InitImage(QString());
        QVERIFY(!editor.applyButton()->isEnabled());
    }

    // The clipping is the area in source pixels. With factor 2 an offset of (-50, -18) starts the
    // cut at (100, 36), and 400 x 144 becomes 800 x 288. It is not held to the source's bounds:
    // the whole screen asks for 1064 x 640 of a 1000 x 360 picture. The row with keys set lands at
    // y 185, the others at the origin. In the last row twice 399 x 143 is even already; the
    // rounding shows in the scale.
    void applyGeometry_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("device");
        QTest::addColumn<bool>("keys");
        QTest::addColumn<QPoint>("offset"); // picture's top-left inside the area
        QTest::addColumn<QPoint>("devicePos");
        QTest::addColumn<QRect>("clipping");
        // A 1000 x 360 source shown at 500 x 180 (factor 2) over the area.
        QTest::newRow("keys area") << QSize(400, 144) << QSize(800, 300) << true << QPoint(-50, -18) << QPoint(0, 185)
                                   << QRect(100, 36, 800, 288);
        QTest::newRow("knob area") << QSize(400, 65) << QSize(800, 150) << false << QPoint(-50, -18) << QPoint(0, 0)
                                   << QRect(100, 36, 800, 130);
        QTest::newRow("whole screen") << QSize(532, 320) << QSize(800, 480) << false << QPoint(0, 0) << QPoint(0, 0)
                                      << QRect(0, 0, 1064, 640);
        QTest::newRow("odd cut made even")
            << QSize(399, 143) << QSize(799, 301) << false << QPoint(0, 0) << QPoint(0, 0) << QRect(0, 0, 798, 286);
    }

    void applyGeometry()
    {
        QFETCH(QSize, area);
        QFETCH(QSize, device);
        QFETCH(bool, keys);
        QFETCH(QPoint, offset);
        QFETCH(QPoint, devicePos);
        QFETCH(QRect, clipping);
        const QImage source = solid(QSize(1000, 360));
        const QImage shown = solid(QSize(500, 180));
        // Centred in the 800 x 640 window. An area of 399 x 143 starts on half pixels, at (200.5,
        // 248.5), and the visible part must still come out at exactly that size.
        const QRectF areaRect(QPointF((800 - area.width()) / 2.0, (640 - area.height()) / 2.0), QSizeF(area));
        const auto g = ScreenBackgroundGeometry::applyGeometry(shown, source, areaRect.topLeft() + offset, areaRect,
                                                               device, keys);
        // The whole area, pixel for pixel.
        QCOMPARE(g.visible.size(), area);
        QCOMPARE(g.deviceImage.size(), device);
        QCOMPARE(g.devicePos, devicePos);
        QCOMPARE(g.clipping, clipping);
        // Clearing the lowest bit rounds down to an even number: 799 x 301 becomes 798 x 300,
        // while 800 x 300 stays as it is. The device image keeps the odd size.
        QCOMPARE(g.scale, QSize(device.width() & ~1, device.height() & ~1));
    }

    void applyKeepsTheGapWherePictureEnds()
    {
        // The picture starts 20 pixels inside the keys area: the visible part is black there.
        const QImage shown = solid(QSize(380, 144), Qt::yellow);
        // The area starts at x 200 and the picture at 220, so column 5 of the visible part falls
        // in the gap and column 30 on the picture.
        const QRectF area(200, 248, 400, 144);
        const auto g = ScreenBackgroundGeometry::applyGeometry(shown, shown, QPointF(220, 248), area, QSize(800, 300),
                                                               true);
        QCOMPARE(g.visible.size(), QSize(400, 144));
        // A fully transparent pixel passes as well as a black one.
        QCOMPARE(qAlpha(g.visible.pixel(5, 70)) == 0 || qGray(g.visible.pixel(5, 70)) == 0, true);
        QCOMPARE(QColor(g.visible.pixel(30, 70)), QColor(Qt::yellow));
    }

    // fitMode tells which side matches the 475 x 180 area: 0 the height, for a wider picture, 1
    // the width, for a taller one, and -1 both. The step is 24 for an exact fit and 17 otherwise,
    // as in the screen editor. 1900 x 360 halves to 950 x 180, and 475 x 720 is shown at its own
    // size.
    void imageEditorFitModes_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("fitMode");
        QTest::addColumn<int>("step");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("same proportions") << QSize(950, 360) << -1 << 24 << QSize(475, 180);
        QTest::newRow("wider") << QSize(1900, 360) << 0 << 17 << QSize(950, 180);
        QTest::newRow("taller") << QSize(475, 720) << 1 << 17 << QSize(475, 720);
    }

    void imageEditorFitModes()
    {
        QFETCH(QSize, picture);
        QFETCH(int, fitMode);
        QFETCH(int, step);
        QFETCH(QSize, shown);
        KXBackGroundStyle editor;
        QVERIFY(!editor.okButton()->isEnabled());
        editor.InitImage(solid(picture));
        QCOMPARE(editor.placement().fitMode, fitMode);
        QCOMPARE(editor.placement().stepPixels, step);
        QCOMPARE(editor.placement().shownImage.size(), shown);
        QCOMPARE(editor.zoomSlider()->value(), 50);
        QVERIFY(editor.okButton()->isEnabled());
    }

    void imageEditorResult()
    {
        KXBackGroundStyle editor;
        // Set before the picture is loaded, so that the 400 x 200 picture is fitted to 200 x 100
        // and covers it exactly.
        editor.setImageSize(200, 100);
        // Covering the area: exactly the covered pixels, no black border.
        QImage picture = solid(QSize(400, 200), Qt::green);
        editor.InitImage(picture);
        // A spy records just what is emitted after it is attached, so it has to exist before the
        // click.
        QSignalSpy result(&editor, &KXBackGroundStyle::sigGetImage);
        editor.onSetFileClicked();
        QCOMPARE(result.count(), 1);
        const QImage covered = result.first().at(0).value<QImage>();
        QCOMPARE(covered.size(), QSize(200, 100));
        QCOMPARE(QColor(covered.pixel(0, 0)), QColor(Qt::green));
        QCOMPARE(QColor(covered.pixel(199, 99)), QColor(Qt::green));
        QCOMPARE(result.first().at(1).value<KXBackGroundStyle *>(), &editor);
        // Zoomed out as far as it goes: the rest of the area is black.
        editor.zoomSlider()->setValue(editor.zoomSlider()->minimum());
        const QImage smaller = editor.resultImage();
        QCOMPARE(QColor(smaller.pixel(0, 0)), QColor(Qt::black));
        // The picture shrinks around the middle, so the centre stays green while the corner turns
        // black.
        QCOMPARE(QColor(smaller.pixel(100, 50)), QColor(Qt::green));
    }

    // Both files come from the same recipe and differ in the number of frames alone, so three
    // frames against one is what decides. The key-image editor stays empty after the animated file
    // and then accepts the still one; the screen editor has to drop its video state when a still
    // file follows an animated one.
    void imageEditorRefusesAnimatedGifs()
    {
        MediaKit::Recipe recipe;
        recipe.codec = QStringLiteral("gif");
        recipe.frames = 3;
        const QString animated = dir.filePath(QStringLiteral("three.gif"));
        QVERIFY(MediaKit::writeVideo(animated, recipe));
        recipe.frames = 1;
        const QString still = dir.filePath(QStringLiteral("one.gif"));
        QVERIFY(MediaKit::writeVideo(still, recipe));
        QVERIFY(KXBackGroundStyle::isGifAnimation(animated));
        QVERIFY(!KXBackGroundStyle::isGifAnimation(still));
        KXBackGroundStyle editor;
        editor.InitImage(animated);
        QVERIFY(!editor.placement().hasImage());
        QVERIFY(!editor.okButton()->isEnabled());
        editor.InitImage(still);
        QVERIFY(editor.placement().hasImage());
        // The screen editor plays an animated GIF as a moving background with its trim bar.
        KXRiqualBackGroundStyle screen(nullptr);
        screen.InitImage(animated);
        QVERIFY(screen.isVideoFile() && screen.isGifFile());
        screen.InitImage(still);
        QVERIFY(!screen.isVideoFile());
    }

    // Seven ticks on a 260 pixel slider lie 40 apart, from 8 to 248. A click takes the nearest
    // tick: 120 is closest to 128, which is value 3, and 240 to 248, which is value 6. Pressing
    // jumps to the tick, and moving with the button held drags on from there.
    void sliderGeometry()
    {
        CustomSliderT ticks;
        ticks.setFixedWidth(260);
        ticks.setRange(0, 6);
        QCOMPARE(ticks.tickLefts(), (QList<int>{8, 48, 88, 128, 168, 208, 248}));
        QCOMPARE(ticks.valueAt(120), 3);
        QCOMPARE(ticks.valueAt(0), 0);
        QCOMPARE(ticks.valueAt(240), 6);
        QTest::mousePress(&ticks, Qt::LeftButton, Qt::NoModifier, QPoint(120, 10));
        QCOMPARE(ticks.value(), 3);
        QTest::mouseMove(&ticks, QPoint(250, 10));
        QCOMPARE(ticks.value(), 6);
        QTest::mouseRelease(&ticks, Qt::LeftButton, Qt::NoModifier, QPoint(250, 10));

        RiqualSlider zoom;
        zoom.setGrooveHeight(3);
        zoom.setHandleRadius(6);
        zoom.setRange(1, 100);
        zoom.setValue(1);
        QCOMPARE(zoom.width(), 175);
        // At the minimum the centre lies 7 pixels in, so a handle of radius 6 begins at x 1 and is
        // not cut off at the left.
        QCOMPARE(zoom.handleCentreX(), 7);
    }
};

// The class is declared in a source file, so its moc output has to be included here, after the
// declaration.
KX_TEST(TestPlacement)
#include "tst_placement.moc"

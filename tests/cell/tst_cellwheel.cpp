/*
 * Checks multi-action cells at three levels: the plain arithmetic of the ActionWheel functions,
 * the still pictures of a wheel and a trigger, and a step in motion. The picture tests share one
 * path: placeMultiAction puts a record of solid-coloured items into a cell, the cell's picture()
 * draws, and single pixels of the result tell by colour and alpha which item landed where. The
 * step tests run no animation; they set the wheelAnimation fields by hand and then call a paint
 * method. Pixel positions and rectangles assume a picture of 176 by 112.
 */
#include "kxtestenv.h"

#include "celloutputtesthelpers.h"

#include "cell/actionwheelgeometry.h"

#include <QPainter>
#include <QTest>

using namespace CellOutputTest;

namespace {

const QString kWheel = QStringLiteral("com.brenwick.kexora.multiactions.ActionWheel");
const QString kTrigger = QStringLiteral("com.brenwick.kexora.multiactions.ActionTrigger");

// Distinct, well separated item colours.
QColor itemColour(int i)
{
    // The list wraps after five, so items 0 and 5 look alike. The tests that read pixels place at
    // most five items, which keeps each colour unique.
    static const QList<QColor> colours{QColor(220, 20, 20), QColor(20, 200, 20), QColor(20, 20, 220),
                                       QColor(220, 220, 20), QColor(20, 220, 220)};
    return colours.at(i % colours.size());
}

// Puts a multi-action with the given number of hotkey items into the cell and stores index as its
// current item. Each item has one state whose image is a data URI, so no image file is needed.
// Titles are off on both levels to keep text away from the sampled pixels. With items 0 the
// Actions list stays empty, the case that stillTrigger uses for null pictures.
void placeMultiAction(KXActionCanvasLabel &cell, const QString &uuid, int items, int index)
{
    ActionData record;
    record.UUID = uuid;
    record.States = QJsonArray{QJsonObject{{QStringLiteral("ShowTitle"), false}}};
    record.Settings.insert(QStringLiteral("Index"), index);
    for (int i = 0; i < items; ++i) {
        QJsonObject state{{QStringLiteral("Image"), pngDataUri(itemColour(i))}, {QStringLiteral("ShowTitle"), false}};
        record.Actions.append(QJsonObject{{QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.system.hotkey")},
                                          {QStringLiteral("States"), QJsonArray{state}},
                                          {QStringLiteral("State"), 0}});
    }
    cell.setActionData(record, false);
}

} // namespace

class TestCellWheel : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and again before each data row. The rows of
    // stepCommitsTheIndex need this, since they write an index into a stored page.
    void init() { KXTest::resetUserData(); }

    // The rows expect at most nine dots. With 12 items the last dot stands for the last item and
    // the eighth also serves items before it that have no dot: index 4 marks dot 4, index 10 marks
    // dot 7 and index 11 marks dot 8. There the last dot has radius 3 until the last item is
    // current, then 5.
    void positionDots_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("dots");
        QTest::addColumn<int>("red"); // -1: none
        QTest::addColumn<int>("lastRadius");
        QTest::newRow("12 items, index 4") << 12 << 4 << 9 << 4 << 3;
        QTest::newRow("12 items, index 10: the eighth") << 12 << 10 << 9 << 7 << 3;
        QTest::newRow("12 items, index 11: the ninth, full size") << 12 << 11 << 9 << 8 << 5;
        QTest::newRow("9 items, index 8") << 9 << 8 << 9 << 8 << 5;
        QTest::newRow("5 items, index 0") << 5 << 0 << 5 << 0 << 5;
        // All five dots are still expected, but none highlighted: red is -1, which no k equals.
        QTest::newRow("index past the end") << 5 << 7 << 5 << -1 << 5;
        QTest::newRow("no items") << 0 << 0 << 0 << -1 << 0;
    }

    void positionDots()
    {
        QFETCH(int, items);
        QFETCH(int, index);
        QFETCH(int, dots);
        QFETCH(int, red);
        QFETCH(int, lastRadius);
        const QList<ActionWheel::Dot> placed = ActionWheel::positionDots(items, index);
        QCOMPARE(placed.size(), dots);
        // The dots divide the width by integer division, so five dots sit at 29, 58, 88, 117 and
        // 146. The size check above ends the test on a mismatch, so the loop runs exactly dots
        // times.
        for (int k = 0; k < placed.size(); ++k) {
            QCOMPARE(placed.at(k).highlighted, k == red);
            QCOMPARE(placed.at(k).centreX, 176 * (k + 1) / (dots + 1));
            if (k < placed.size() - 1)
                QCOMPARE(placed.at(k).radius, 5);
        }
        // Without items there is no last dot, and the 0 in that row's lastRadius is not compared.
        if (!placed.isEmpty())
            QCOMPARE(placed.last().radius, lastRadius);
    }

    // The rectangles follow one formula. The side is 80 * scale, the centre lies at 88 plus offset
    // times the cosine of 5 degrees, and the line at 56 sinks by the distance times the sine,
    // alike on both sides. 0.68 of the side lies above that line, but only 0.6 for the middle at
    // rest: 56 - 48 = 8. For the left neighbour the side is 60, the left edge 88 - 49.81 - 30 =
    // 8.19 and the top 56 + 4.36 - 40.8 = 19.56.
    void slotGeometry_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("middle");
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("middle at rest") << 0.0 << 1.0 << true << QRectF(48, 8, 80, 80);
        QTest::newRow("left neighbour") << -50.0 << 0.75 << false
                                        << QRectF(88 - 50 * 0.99619469 - 30, 56 + 50 * 0.08715574 - 0.68 * 60, 60, 60);
        QTest::newRow("right off-stage") << 80.0 << 0.6 << false
                                         << QRectF(88 + 80 * 0.99619469 - 24, 56 + 80 * 0.08715574 - 0.68 * 48, 48, 48);
        // Halfway between slot 1 and 2: side 70 (69.99... rounds to 70).
        QTest::newRow("halfway in") << -25.0 << 0.875 << false
                                    << QRectF(88 - 25 * 0.99619469 - 35, 56 + 25 * 0.08715574 - 0.68 * 70, 70, 70);
    }

    void slotGeometry()
    {
        QFETCH(double, offset);
        QFETCH(double, scale);
        QFETCH(bool, middle);
        QFETCH(QRectF, rect);
        const QRectF actual = ActionWheel::pictureRect(offset, scale, 80, middle);
        // The expected constants stop at eight decimals. At offset 80 that is about 6.5e-7 away
        // from the exact cosine, which the tolerance of 1e-6 still admits.
        QVERIFY2(qAbs(actual.left() - rect.left()) < 1e-6 && qAbs(actual.top() - rect.top()) < 1e-6
                     && actual.size() == rect.size(),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(actual.left())
                                .arg(actual.top())
                                .arg(actual.width())
                                .arg(actual.height())));
    }

    // slotItem takes the index, the slot and the item count, with slot 2 in the middle. The
    // results fit index + slot - 2, wrapped: index 4 in slot 4 gives 6, hence item 1 of 5, and
    // index 0 in slot 1 gives -1, hence item 4. A bare % would leave that -1 negative.
    void slotItemsAndSteps()
    {
        // At rest the middle shows the index, its neighbours the items beside it, wrapping.
        QCOMPARE(ActionWheel::slotItem(0, 2, 5), 0);
        QCOMPARE(ActionWheel::slotItem(0, 1, 5), 4);
        QCOMPARE(ActionWheel::slotItem(0, 3, 5), 1);
        QCOMPARE(ActionWheel::slotItem(4, 4, 5), 1);
        QCOMPARE(ActionWheel::slotItem(0, 0, 1), 0);
        // Progress -1 is a finished step to the next item, 1 a finished step to the previous one,
        // and both wrap at the ends. The unfinished 0.5 leaves the index alone.
        QCOMPARE(ActionWheel::indexAfterStep(0, 5, -1.0), 1);
        QCOMPARE(ActionWheel::indexAfterStep(0, 5, 1.0), 4);
        QCOMPARE(ActionWheel::indexAfterStep(4, 5, -1.0), 0);
        QCOMPARE(ActionWheel::indexAfterStep(2, 5, 0.5), 2);
    }

    // The still wheel: previous item left, next right, current in the middle.
    void stillWheel_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("middle");
        QTest::addColumn<int>("right");
        QTest::newRow("five items at 0") << 5 << 0 << 4 << 0 << 1;
        QTest::newRow("one item three times") << 1 << 0 << 0 << 0 << 0;
        QTest::newRow("five items at 3") << 5 << 3 << 2 << 3 << 4;
    }

    void stillWheel()
    {
        QFETCH(int, items);
        QFETCH(int, index);
        QFETCH(int, left);
        QFETCH(int, middle);
        QFETCH(int, right);
        // Locals are destroyed in reverse order, so the cell goes before the device it was given
        // and before the plugins.
        CellTest::FakePlugins plugins;
        knowHotkeyPlugin(plugins);
        KXDevice device;
        device.setCurrentDeviceUUID(QStringLiteral("Zatrek77Pro"));
        KXActionCanvasLabel cell(&device);
        cell.record().setController(QStringLiteral("Knob"));
        placeMultiAction(cell, kWheel, items, index);
        const QImage wheel = cell.picture().getActionWheelImage(true);
        QCOMPARE(wheel.size(), QSize(176, 112));
        // Read after drawing: the picture must leave the controller at Knob and the item index at
        // -1.
        QCOMPARE(cell.record().getController(), QStringLiteral("Knob"));
        QCOMPARE(cell.record().getMultiActionItemIndex(), -1);
        // Fitted pictures: 60 at (0, 20), 60 at (116, 20) at 0.6 opacity; 80 at (53, 10).
        auto faded = [](const QColor &colour) { return colour.alpha() > 120 && colour.alpha() < 170; };
        // Each sample lies in the centre column of its picture: 0 + 30, 116 + 30 and 53 + 40.
        const QColor l = wheel.pixelColor(30, 40);
        const QColor r = wheel.pixelColor(146, 40);
        const QColor m = wheel.pixelColor(93, 40);
        // Opacity 0.6 gives alpha 153, inside the range. The side colours are rebuilt as opaque
        // ones below, so only red, green and blue of the sample count there.
        QVERIFY(faded(l) && faded(r));
        QCOMPARE(m.alpha(), 255);
        QVERIFY(near(QColor(l.red(), l.green(), l.blue()), itemColour(left), 10));
        QVERIFY(near(QColor(r.red(), r.green(), r.blue()), itemColour(right), 10));
        QVERIFY(near(m, itemColour(middle), 10));
        // The dot of the index is red, on the dot line.
        const ActionWheel::Dot dot = ActionWheel::positionDots(items, index).at(qMin(index, 8));
        // The index is also the position of its dot because these rows have at most five items. In
        // a list of twelve, index 10 belongs to dot 7.
        QCOMPARE(wheel.pixelColor(dot.centreX, 97), QColor(Qt::red));
    }

    void stillTrigger()
    {
        CellTest::FakePlugins plugins;
        knowHotkeyPlugin(plugins);
        KXDevice device;
        device.setCurrentDeviceUUID(QStringLiteral("Zatrek77Pro"));
        KXActionCanvasLabel cell(&device);
        placeMultiAction(cell, kTrigger, 3, 0);
        const QImage trigger = cell.picture().getActionTriggerImage(true);
        QCOMPARE(trigger.size(), QSize(176, 112));
        // Items 1 and 2 at the sides (0.8), item 0 in the middle; no dots.
        QVERIFY(near(trigger.pixelColor(25, 55), itemColour(1), 10));
        // 0.8 of 255 is 204, inside this range.
        QVERIFY(trigger.pixelColor(25, 55).alpha() > 190 && trigger.pixelColor(25, 55).alpha() < 220);
        QVERIFY(near(trigger.pixelColor(150, 55), itemColour(2), 10));
        QVERIFY(near(trigger.pixelColor(88, 55), itemColour(0), 10));
        // The second of three wheel dots would be centred at 176 * 2 / 4 = 88, so a transparent
        // pixel here shows that no dot line was drawn.
        QCOMPARE(trigger.pixelColor(88, 97).alpha(), 0);

        // Without items both pictures are null images, not blank ones of the usual size.
        KXActionCanvasLabel empty(&device);
        placeMultiAction(empty, kTrigger, 0, 0);
        QVERIFY(empty.picture().getActionTriggerImage(true).isNull());
        QVERIFY(empty.picture().getActionWheelImage(true).isNull());
    }

    // A finished step commits the new index into the action, stored in the page.
    void stepCommitsTheIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("progress");
        QTest::addColumn<int>("after");
        QTest::newRow("next from 0") << 0 << -1.0 << 1;
        QTest::newRow("previous from 0 wraps") << 0 << 1.0 << 4;
        QTest::newRow("next from the last wraps") << 4 << -1.0 << 0;
        QTest::newRow("midway changes nothing") << 2 << -0.5 << 2;
    }

    // Sets the state of one moment in a step and paints a single frame. At progress 1 or -1 that
    // paint has to write the new index to the record and the stored page and reset progress to 0;
    // at -0.5 it must leave both index and progress as they are.
    void stepCommitsTheIndex()
    {
        QFETCH(int, index);
        QFETCH(double, progress);
        QFETCH(int, after);
        QVERIFY(CellTest::installFixtureProfile());
        KXDevice device;
        device.setCurrentDeviceUUID(QStringLiteral("Zatrek77Pro"));
        KXActionCanvasLabel cell(&device);
        CellTest::showMainPage(cell);
        placeMultiAction(cell, kWheel, 5, index);
        // placeMultiAction sets no coordinates, so they follow it here; the stored action is
        // looked up under the same "2,0" below.
        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::coordinates, QStringLiteral("2,0"));
        for (int i = 0; i < 5; ++i) {
            QImage item(72, 72, QImage::Format_ARGB32);
            item.fill(itemColour(i));
            cell.picture().wheelAnimation.itemImages << item;
        }
        cell.picture().wheelAnimation.progress = progress;
        cell.picture().wheelAnimation.fade = 0.5;
        cell.picture().paintImages();
        QCOMPARE(cell.record().getActionData().Settings.value(QStringLiteral("Index")).toInt(), after);
        // -0.5 comes straight from the data row and is exact in binary, so == is reliable. Where
        // 0.0 is expected, the relative comparison of QCOMPARE accepts nothing but an exact zero.
        QCOMPARE(cell.picture().wheelAnimation.progress, progress == -0.5 ? -0.5 : 0.0);
        QVERIFY(!cell.picture().wheelAnimation.painting);
        // The frame is the cell's picture on screen.
        const QImage shown = cell.pixmap().toImage();
        QCOMPARE(shown.size(), QSize(176, 112));
        // Midway no step has finished, so the centre colour and the stored index are checked for
        // finished steps only.
        if (progress != -0.5) {
            QVERIFY(near(shown.pixelColor(88, 40), itemColour(after), 10));
            const QJsonObject stored = CellTest::storedAction(CellTest::mainFolder(), QStringLiteral("2,0"));
            QCOMPARE(stored.value(QStringLiteral("Settings")).toObject().value(QStringLiteral("Index")).toInt(), after);
        }
    }

    // During a step the middle picture fades where it covers the incoming one, and stays at
    // the moving opacity elsewhere.
    void leavingPictureFades()
    {
        KXDevice device;
        KXActionCanvasLabel cell(&device);
        placeMultiAction(cell, kWheel, 3, 0);
        for (int i = 0; i < 3; ++i) {
            QImage item(80, 80, QImage::Format_ARGB32);
            item.fill(itemColour(i));
            cell.picture().wheelAnimation.itemImages << item;
        }
        cell.picture().wheelAnimation.progress = -0.5;
        cell.picture().wheelAnimation.fade = 0.0;
        QImage canvas(176, 112, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // Slot 3 is painted first because its call records the incoming rectangle, which must be
        // in place when the leaving picture in slot 2 is painted.
        const QRectF incoming = cell.picture().paintMoveLeft(painter, QSizeF(80, 80), 3);
        QCOMPARE(cell.picture().wheelAnimation.incoming, incoming);
        // Wipes the incoming picture, so that the alpha read below comes from the leaving one
        // alone.
        canvas.fill(Qt::transparent);
        const QRectF leaving = cell.picture().paintMoveLeft(painter, QSizeF(80, 80), 2);
        painter.end();
        const QRectF overlap = leaving.intersected(incoming);
        // Guards the sample points: without a real overlap, the inside point would prove nothing.
        // By the formula in slotGeometry_data, two pictures of side 70 at offsets -25 and 25
        // overlap by about 20.
        QVERIFY(overlap.width() > 4);
        // Inside the overlap: faded out; left of it: item 0 at 0.6.
        const QPoint inside(int(overlap.center().x()), int(leaving.center().y()));
        const QPoint outside(int(leaving.left()) + 2, int(leaving.center().y()));
        QCOMPARE(canvas.pixelColor(inside).alpha(), 0);
        // 0.6 of 255 is 153; the margin of 2 allows for rounding in the blend.
        QVERIFY(qAbs(canvas.pixelColor(outside).alpha() - 153) <= 2);
    }
};

// A Q_OBJECT class declared in a .cpp needs its moc output included after the class.
KX_TEST(TestCellWheel)
#include "tst_cellwheel.moc"

#include "kxtestenv.h"

#include "device/touchstripgeometry.h"

#include <QTest>

using namespace TouchStripGeometry;

Q_DECLARE_METATYPE(QList<TouchStripGeometry::ItemSpan>)

namespace {

QImage solid(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The pixel of the image as the device shows it: the sent image is turned by 180 degrees, so
// (x, y) of the unturned image lies at (799 - x, 129 - y) of the sent one.
QRgb unturnedPixel(const QImage &sent, int x, int y)
{
    return sent.pixel(DeviceImageWidth - 1 - x, DeviceImageHeight - 1 - y);
}

} // namespace

class TestTouchStripGeometry : public QObject
{
    Q_OBJECT
private slots:
    void scrollClamp_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        QTest::newRow("right at the start stays") << 0 << 152 << 0;
        QTest::newRow("one button step left") << 0 << -152 << -76;
        QTest::newRow("clamped at the far end") << -350 << -100 << -380;
        QTest::newRow("odd step rounds away from zero") << -10 << -3 << -12;
        QTest::newRow("small step right") << -10 << 1 << -9;
        QTest::newRow("back to the start") << -76 << 400 << 0;
    }
    void scrollClamp()
    {
        QFETCH(int, current);
        QFETCH(int, delta);
        QFETCH(int, expected);
        QCOMPARE(scrolledOffset(current, delta), expected);
    }

    void hitTest_data()
    {
        QTest::addColumn<QList<ItemSpan>>("items");
        QTest::addColumn<int>("deviceX");
        QTest::addColumn<int>("expected");
        const QList<ItemSpan> one = {{0, 71}};
        QTest::newRow("left fifth misses") << one << 52 << -1;
        QTest::newRow("first middle pixel") << one << 53 << 0;
        QTest::newRow("last middle pixel") << one << 137 << 0;
        QTest::newRow("right fifth misses") << one << 138 << -1;
        const QList<ItemSpan> two = {{0, 71}, {76, 71}};
        QTest::newRow("gap between items") << two << 24 + 2 * 73 << -1;
        QTest::newRow("second item") << two << 24 + 2 * 111 << 1;
        const QList<ItemSpan> scrolled = {{-76, 71}, {0, 58}};
        QTest::newRow("scrolled-away item is not hit") << scrolled << 0 << -1;
        QTest::newRow("item after scrolling") << scrolled << 24 + 58 << 1;
        QTest::newRow("no items") << QList<ItemSpan>() << 100 << -1;
    }
    void hitTest()
    {
        QFETCH(QList<ItemSpan>, items);
        QFETCH(int, deviceX);
        QFETCH(int, expected);
        QCOMPARE(TouchStripGeometry::hitTest(deviceX, items), expected);
    }

    void layout()
    {
        QCOMPARE(layoutPositions(0, {71, 58, 71}), (QList<int>{0, 76, 139}));
        QCOMPARE(layoutPositions(-20, {71, 58}), (QList<int>{-20, 56}));
        QCOMPARE(itemTop(33, 33), 0);
        QCOMPARE(itemTop(33, 20), 6);
        QCOMPARE(itemDeviceWidth(QJsonObject()), 142);
        QCOMPARE(itemDeviceWidth(QJsonObject{{"touchbarWidth", 370}}), 370);
    }

    void reorder_data()
    {
        QTest::addColumn<int>("movedX");
        QTest::addColumn<int>("expected");
        // Two items of equal width: item 0 dragged from its slot at 0; item 1 at 76..146.
        QTest::newRow("still in its own slot") << 30 << -1;
        QTest::newRow("centre on the neighbour's edge") << 41 << -1;
        QTest::newRow("centre in the neighbour's left half") << 42 << 1;
        QTest::newRow("centre on the neighbour's centre") << 76 << -1;
        QTest::newRow("centre in the neighbour's right half") << 90 << 1;
        QTest::newRow("centre beyond the neighbour") << 112 << -1;
    }
    void reorder()
    {
        QFETCH(int, movedX);
        QFETCH(int, expected);
        const QList<ItemSpan> row = {{movedX, 71}, {76, 71}};
        QCOMPARE(reorderTarget(0, row.at(0), row), expected);
    }

    void deviceImageSizeAndTurn()
    {
        // One item of 71 UI pixels: rendered 142 x 66, from row x 0, row y 32.
        const QImage row = renderRow({{solid(142, 66, Qt::red), false}}, 0);
        QCOMPARE(row.size(), QSize(RowWidth, RowHeight));
        const QImage sent = turnForDevice(deviceImageFromRow(row));
        QCOMPARE(sent.size(), QSize(DeviceImageWidth, DeviceImageHeight));

        // Unturned, the item lies at x 24..165, y 22..87 (row y 32, 10 pixels up).
        QCOMPARE(unturnedPixel(sent, 24 + 71, 22 + 33), qRgb(255, 0, 0));
        QCOMPARE(qAlpha(unturnedPixel(sent, 24 + 71, 22)), 255);
        QCOMPARE(qAlpha(unturnedPixel(sent, 24 + 71, 87)), 255);
        QCOMPARE(qAlpha(unturnedPixel(sent, 24 + 71, 21)), 0);
        QCOMPARE(qAlpha(unturnedPixel(sent, 24 + 71, 88)), 0);
        QCOMPARE(qAlpha(unturnedPixel(sent, 23, 55)), 0);
        QCOMPARE(qAlpha(unturnedPixel(sent, 166, 55)), 0);
        // Rounded corners.
        QCOMPARE(qAlpha(unturnedPixel(sent, 24, 22)), 0);
        QCOMPARE(qAlpha(unturnedPixel(sent, 165, 87)), 0);
        // The turn itself: the unturned top-left pixel is the sent bottom-right one.
        QCOMPARE(sent.pixel(799 - 95, 129 - 55), qRgb(255, 0, 0));
        QCOMPARE(qAlpha(sent.pixel(95, 55)), 0);
    }

    void rowFollowsScrollAndGaps()
    {
        const QImage row = renderRow({{solid(142, 66, Qt::red), false}, {solid(116, 66, Qt::blue), false}}, -10);
        // The first item starts at -20, the second 10 pixels after the first one's end.
        QCOMPARE(row.pixel(60, 65), qRgb(255, 0, 0));
        QCOMPARE(qAlpha(row.pixel(125, 65)), 0);
        QCOMPARE(row.pixel(132 + 58, 65), qRgb(0, 0, 255));
        // Only the first 750 columns of the row reach the device.
        const QImage wide = renderRow({{solid(1500, 66, Qt::green), false}}, 0);
        const QImage device = deviceImageFromRow(wide);
        QCOMPARE(qAlpha(device.pixel(24 + 749, 55)), 255);
        QCOMPARE(qAlpha(device.pixel(24 + 750, 55)), 0);
        // The bottom 10 pixels stay transparent.
        QCOMPARE(qAlpha(device.pixel(300, 125)), 0);
    }

    void pressedItemShrinksAboutItsCentre()
    {
        const QImage normal = renderRow({{solid(142, 66, Qt::red), false}}, 0);
        const QImage pressed = renderRow({{solid(142, 66, Qt::red), true}}, 0);
        // 80 % of 142 x 66 is 113 x 52, drawn from (14, 6) of the item: the item's outer band
        // turns transparent, its centre stays.
        QCOMPARE(qAlpha(normal.pixel(8, 32 + 33)), 255);
        QCOMPARE(qAlpha(pressed.pixel(8, 32 + 33)), 0);
        QCOMPARE(qAlpha(pressed.pixel(130, 32 + 33)), 0);
        QCOMPARE(qAlpha(pressed.pixel(71, 32 + 2)), 0);
        QCOMPARE(pressed.pixel(71, 32 + 33), qRgb(255, 0, 0));
        QCOMPARE(pressed.pixel(20, 32 + 33), qRgb(255, 0, 0));
    }

    void emptyRowIsTransparent()
    {
        const QImage sent = turnForDevice(deviceImageFromRow(renderRow({}, 0)));
        QCOMPARE(sent.size(), QSize(800, 130));
        for (int y = 0; y < sent.height(); y += 7) {
            for (int x = 0; x < sent.width(); x += 7)
                QCOMPARE(qAlpha(sent.pixel(x, y)), 0);
        }
    }
};

KX_TEST(TestTouchStripGeometry)
#include "tst_touchstripgeometry.moc"

/*
 * Draws small pictures, turns them into bytes through DataFormatConversion, reads the bytes back
 * with QImage::fromData and checks size, format and pixels. One helper draws a picture whose
 * marker and two halves show where a turn or a mirroring moved things; keyArt draws a harder one,
 * on which quickPng is compared with the standard writer. PNG is lossless, so colours can be
 * compared for equality after the round trip, while the JPEG results are judged only by their
 * first bytes and their length.
 */
#include "kxtestenv.h"

#include "kxlibrary/dataformatconversion.h"

#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Red left half, blue right half, and a green marker pixel in the top-left corner.
QImage testPicture(QImage::Format format = QImage::Format_ARGB32)
{
    // Drawn in a format that takes any colour pixel by pixel and converted at the end, because
    // setPixelColor does not work on an indexed format such as Format_Indexed8.
    QImage image(100, 50, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, x < 50 ? Qt::red : Qt::blue);
    // Set after the loop, which would otherwise paint this pixel red.
    image.setPixelColor(0, 0, Qt::green);
    return image.convertToFormat(format);
}

// A colour made of both halves: only a filtering (smooth) transformation produces one.
bool hasBlendedPixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pure red (255, 0, 0) and pure blue (0, 0, 255) both fail this test, while an even
            // mix near (128, 0, 128) passes. The alpha condition leaves out edge pixels mixed with
            // a transparent background, and the green limit keeps out greys and whites.
            if (c.alpha() == 255 && c.red() > 40 && c.blue() > 40 && c.green() < 100)
                return true;
        }
    }
    return false;
}

// Soft edges, half-transparent pixels, fine grain and a fully transparent corner: what key
// pictures hold, in the given format.
QImage keyArt(QSize size, QImage::Format format)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QRadialGradient glow(QPointF(size.width() / 3.0, size.height() / 3.0), size.width());
        glow.setColorAt(0, QColor(250, 200, 40, 255));
        glow.setColorAt(1, QColor(20, 40, 160, 90));
        painter.setBrush(glow);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1), 6, 6);
        // The fixed seed gives the same grain on each run, so a failure can be repeated.
        QRandomGenerator random(3);
        // The painter has to let go of the image before setPixel writes to it directly.
        painter.end();
        // One speckle for every eight pixels: 800 for an 80 x 80 picture, none for a single pixel,
        // where 1 / 8 rounds down to 0.
        for (int i = 0; i < size.width() * size.height() / 8; ++i) {
            // One random number supplies all four channels, from red in the lowest byte to alpha
            // in the highest. setPixel stores the value as it is in a premultiplied image, so the
            // colour is scaled by its alpha first: red 255 at alpha 128 becomes 128.
            const quint32 value = random.generate();
            image.setPixel(random.bounded(size.width()), random.bounded(size.height()),
                           qPremultiply(qRgba(int(value & 0xff), int(value >> 8 & 0xff), int(value >> 16 & 0xff),
                                              int(value >> 24))));
        }
    }
    return image.convertToFormat(format);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The class lives in a .cpp file, so its moc output is included at the end.
class TestDataFormatConversion : public QObject
{
    Q_OBJECT
private slots:
    void quarterTurnsMovePixelsExactly_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPoint>("marker");
        // A clockwise quarter turn of the 100 x 50 picture moves (x, y) to (49 - y, x), so the
        // marker goes from (0, 0) to (49, 0). Three quarter turns move it to (y, 99 - x), which is
        // (0, 99); -90 must give the same.
        QTest::newRow("90") << 90.0 << QPoint(49, 0);
        QTest::newRow("270") << 270.0 << QPoint(0, 99);
        QTest::newRow("-90") << -90.0 << QPoint(0, 99);
    }
    void quarterTurnsMovePixelsExactly()
    {
        QFETCH(double, angle);
        QFETCH(QPoint, marker);
        const QImage result = QImage::fromData(
            DataFormatConversion::QImageToQByteArray(testPicture(), "PNG", -1, true, angle, false, false));
        QCOMPARE(result.size(), QSize(50, 100));
        QCOMPARE(result.pixelColor(marker), QColor(Qt::green));
        // A quarter turn only moves pixels, so a mixed colour would mean that it went through the
        // smoothing path.
        QVERIFY(!hasBlendedPixel(result));
    }

    void otherAnglesGrowAndSmooth()
    {
        const QImage result = QImage::fromData(
            DataFormatConversion::QImageToQByteArray(testPicture(), "PNG", -1, true, 45.0, false, false));
        // At 45 degrees the bounding box is about (100 + 50) / 1.414 = 106 pixels each way, larger
        // than the original in both directions.
        QVERIFY(result.width() > 100 && result.height() > 50);
        QVERIFY(hasBlendedPixel(result));

        // 24-bit pictures are always turned fast.
        const QImage fast = QImage::fromData(
            DataFormatConversion::QImageToQByteArray(testPicture(QImage::Format_RGB888), "PNG", -1, true, 45.0, false,
                                                     false));
        // The equal size shows that this picture was turned too; without it, an untouched picture
        // would also pass the next check.
        QCOMPARE(fast.size(), result.size());
        QVERIFY(!hasBlendedPixel(fast));
    }

    void mirroring_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QPoint>("marker");
        QTest::newRow("none") << false << false << QPoint(0, 0);
        QTest::newRow("left to right") << true << false << QPoint(99, 0);
        QTest::newRow("top to bottom") << false << true << QPoint(0, 49);
        QTest::newRow("both") << true << true << QPoint(99, 49);
    }
    void mirroring()
    {
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        QFETCH(QPoint, marker);
        // The rotate switch off leaves the angle unused.
        const QImage result = QImage::fromData(
            DataFormatConversion::QImageToQByteArray(testPicture(), "PNG", -1, false, 90.0, horizontal, vertical));
        // A quarter turn would have made this 50 x 100.
        QCOMPARE(result.size(), QSize(100, 50));
        QCOMPARE(result.pixelColor(marker), QColor(Qt::green));
    }

    void formatsAndQuality()
    {
        const QImage picture = testPicture();
        const QByteArray png = DataFormatConversion::QImageToQByteArray(picture, "PNG", -1, false, 0, false, false);
        QVERIFY(png.startsWith("\x89PNG"));
        // The format name is given once in upper and once in lower case; both must lead to a JPEG,
        // which starts with the bytes FF D8.
        const QByteArray best = DataFormatConversion::QImageToQByteArray(picture, "JPG", 100, false, 0, false, false);
        const QByteArray poor = DataFormatConversion::QImageToQByteArray(picture, "jpg", 5, false, 0, false, false);
        QVERIFY(best.startsWith("\xFF\xD8"));
        QVERIFY(poor.startsWith("\xFF\xD8"));
        QVERIFY(poor.size() < best.size());
    }

    // The quick PNG decodes to the pixels of the standard writer's PNG, whatever the format.
    void quickPngHasTheStandardPixels_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("premultiplied key") << keyArt(QSize(80, 80), QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("straight alpha") << keyArt(QSize(96, 96), QImage::Format_ARGB32);
        QTest::newRow("4 bits a channel") << keyArt(QSize(72, 72), QImage::Format_ARGB4444_Premultiplied);
        QTest::newRow("bytes in RGBA order") << keyArt(QSize(33, 17), QImage::Format_RGBA8888_Premultiplied);
        QTest::newRow("one pixel") << keyArt(QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        QImage clear(40, 40, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        QTest::newRow("all transparent") << clear;
    }
    void quickPngHasTheStandardPixels()
    {
        QFETCH(QImage, picture);
        const QByteArray quick = DataFormatConversion::quickPng(picture);
        QVERIFY(quick.startsWith("\x89PNG"));
        const QImage standard = QImage::fromData(
            DataFormatConversion::QImageToQByteArray(picture, "PNG", -1, false, 0, false, false));
        const QImage decoded = QImage::fromData(quick);
        // Format and size are compared first so that a mismatch is reported by name rather than as
        // two unequal images.
        QCOMPARE(decoded.format(), standard.format());
        QCOMPARE(decoded.size(), standard.size());
        QCOMPARE(decoded, standard);
        // Comparing two QImages does not cover their resolution, so it is checked on its own.
        QCOMPARE(decoded.dotsPerMeterX(), standard.dotsPerMeterX());
    }

    // Pictures without an alpha channel and null ones are left to the standard writer.
    void quickPngLeavesOtherFormats()
    {
        QVERIFY(DataFormatConversion::quickPng(QImage()).isEmpty());
        QVERIFY(DataFormatConversion::quickPng(testPicture(QImage::Format_RGB32)).isEmpty());
        QVERIFY(DataFormatConversion::quickPng(testPicture(QImage::Format_Indexed8)).isEmpty());
    }

    void failuresGiveEmptyBytes()
    {
        QVERIFY(DataFormatConversion::QImageToQByteArray(QImage(), "PNG", -1, true, 90, true, true).isEmpty());
        // Must be announced before the call that logs it. The text has to match exactly, and the
        // test fails if the message never comes.
        QTest::ignoreMessage(QtCriticalMsg, "QImageToQByteArray Can't convert QImage to NOPE");
        QVERIFY(DataFormatConversion::QImageToQByteArray(testPicture(), "NOPE", -1, false, 0, false, false).isEmpty());
    }
};

KX_TEST(TestDataFormatConversion)
#include "tst_dataformatconversion.moc"

/*
 * Checks the free functions of CellImageCompose by drawing on small in-memory images and reading
 * pixels back. The helpers make a black canvas and measure the red along a row, which is how the
 * border styles are told apart. Corner rounding and the scaled fit are compared with a reference
 * that the test paints itself with QPainter, so that expected picture is computed and not stored.
 * Radii and bar widths are checked as plain numbers, and the last test builds files and links
 * under the test home to see which paths may be read. The class has no fields, so no test hands
 * data to another through it.
 */
#include "kxtestenv.h"

#include "cell/cellimagecompose.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

using namespace CellImageCompose;

namespace {

QImage canvas(int size = 100)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// The threshold also lets a partly covered, antialiased pixel count: on black, pure red at half
// coverage gives about 128 and counts, at a quarter about 64 and does not. The other channels are
// ignored, so this suits red borders and not, say, blue ones.
bool coloured(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y).red() > 100;
}

// The lengths of the coloured runs along row y.
QList<int> runs(const QImage &image, int y, int from, int to)
{
    // The range includes from and excludes to. A run that crosses either end is counted with just
    // its part inside the range, so pixels on, on, off, on give 2 and 1.
    QList<int> lengths;
    int run = 0;
    for (int x = from; x < to; ++x) {
        if (coloured(image, x, y)) {
            ++run;
        } else if (run > 0) {
            lengths.append(run);
            run = 0;
        }
    }
    // A run that reaches the end of the range has no dark pixel after it to close it, so it is
    // added here.
    if (run > 0)
        lengths.append(run);
    return lengths;
}

} // namespace

class TestCellImageCompose : public QObject
{
    Q_OBJECT

private slots:
    void bordersLeaveInputsAlone()
    {
        const QImage image = canvas();
        QCOMPARE(addBorder(image, 0, Qt::red, BorderSolid), image);
        QCOMPARE(addBorder(image, -2, Qt::red, BorderSolid), image);
        QVERIFY(addBorder(QImage(), 3, Qt::red, BorderSolid).isNull());
        QCOMPARE(addBorder(image, 4, Qt::red, BorderNone), image);
    }

    // Rows: style and width, then probes along the middle row.
    void borderDrawings_data()
    {
        // The style is an int column because the last row passes 42, which stands for a value
        // without a style of its own; it must still put a border on the edge.
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("width");
        QTest::newRow("solid") << int(BorderSolid) << 2;
        QTest::newRow("double") << int(BorderDouble) << 2;
        QTest::newRow("unknown value draws solid") << 42 << 2;
    }

    void borderDrawings()
    {
        QFETCH(int, style);
        QFETCH(int, width);
        const QImage out = addBorder(canvas(), width, Qt::red, style);
        QVERIFY(coloured(out, 0, 50));
        QVERIFY(!coloured(out, 50, 50));
        if (style == BorderDouble) {
            // Two one-pixel rectangles two pixels apart, the outer one on the edge.
            QVERIFY(coloured(out, 2, 50));
            // The gap pixel may catch some antialiased colour, so it passes when it is dark or
            // merely dimmer than the edge pixel beside it.
            QVERIFY(!coloured(out, 1, 50) || out.pixelColor(1, 50).red() < out.pixelColor(0, 50).red());
            QVERIFY(!coloured(out, 4, 50));
        }
    }

    // The inspector's "dotted" (2) draws dots and its "dashed" (3) draws dashes.
    void dottedAndDashedMatchTheirLabels()
    {
        // Passing the bare numbers pins the values themselves, so renumbering the enumerators
        // could not hide a swap of the two looks.
        const QImage dots = addBorder(canvas(), 2, Qt::red, 2);
        const QImage dashes = addBorder(canvas(), 2, Qt::red, 3);
        // Columns 10 to 89 keep the left and right sides of the frame out of the count, since they
        // would add runs of their own.
        const QList<int> dotRuns = runs(dots, 2, 10, 90);
        const QList<int> dashRuns = runs(dashes, 1, 10, 90);
        QVERIFY(dotRuns.size() >= 5);
        QVERIFY(dashRuns.size() >= 3);
        // Dots of radius 1 (width 2: dot size 3) are at most 3 pixels long; dashes are longer.
        QVERIFY(*std::max_element(dotRuns.begin(), dotRuns.end()) <= 3);
        QVERIFY(*std::max_element(dashRuns.begin(), dashRuns.end()) >= 5);
    }

    void raisedAndSunkenEdges()
    {
        // A middle grey leaves room to go both lighter and darker. With width 4 the top side
        // covers rows 0 to 3 and the bottom side rows 96 to 99, so the probes at rows 2 and 97 lie
        // inside them.
        const QColor base(120, 120, 120);
        const QImage raised = addBorder(canvas(), 4, base, BorderRaised);
        const QImage sunken = addBorder(canvas(), 4, base, BorderSunken);
        QVERIFY(raised.pixelColor(50, 2).lightness() > raised.pixelColor(50, 97).lightness());
        QVERIFY(sunken.pixelColor(50, 2).lightness() < sunken.pixelColor(50, 97).lightness());
        QCOMPARE(addBorder(canvas(), 4, base, BorderRaisedAlt), raised);
        QCOMPARE(addBorder(canvas(), 4, base, BorderSunkenAlt), sunken);
    }

    void corners()
    {
        QImage image = canvas(72);
        image.fill(Qt::red);
        // The image is changed in place. Radius 16 must clear the corner pixel completely, radius
        // 0 must leave it opaque, and a null image must stay null.
        roundCorners(image, 16, 16);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(36, 36), QColor(Qt::red));
        QImage square = canvas(72);
        square.fill(Qt::red);
        roundCorners(square, 0, 0);
        QCOMPARE(square.pixelColor(0, 0), QColor(Qt::red));
        QImage null;
        roundCorners(null, 5, 5);
        QVERIFY(null.isNull());
    }

    // The rounded picture is the one a painter clipped to the rounded rectangle draws, pixel for
    // pixel, for the formats key pictures come in, also when it is rounded again at that size.
    void cornersMatchThePaintersClip_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("radius");
        QTest::newRow("premultiplied key") << int(QImage::Format_ARGB32_Premultiplied) << QSize(85, 85) << 12.0;
        QTest::newRow("straight alpha") << int(QImage::Format_ARGB32) << QSize(72, 72) << 16.0;
        QTest::newRow("opaque, fractional radius") << int(QImage::Format_RGB32) << QSize(100, 60) << 7.5;
        QTest::newRow("square corners") << int(QImage::Format_ARGB32_Premultiplied) << QSize(40, 40) << 0.0;
        QTest::newRow("another format") << int(QImage::Format_RGB888) << QSize(50, 70) << 9.0;
    }

    void cornersMatchThePaintersClip()
    {
        QFETCH(int, format);
        QFETCH(QSize, size);
        QFETCH(double, radius);
        // The colours vary with the position, so a shifted pixel shows up. Alpha runs from 40 to
        // 255 and is never 0; at x 10, y 20 the pixel has red 30, green 100, blue 200 and alpha
        // 90.
        QImage straight(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                straight.setPixel(x, y, qRgba(x * 3 % 256, y * 5 % 256, (x * y) % 256, 40 + (x + 2 * y) % 216));
        const QImage picture = straight.convertToFormat(QImage::Format(format));
        // Comparing images includes their format, so roundCorners must hand back
        // ARGB32_Premultiplied for each source format in the table, the opaque ones included.
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            QPainterPath clip;
            clip.addRoundedRect(QRectF(expected.rect()), radius, radius, Qt::AbsoluteSize);
            painter.setClipPath(clip);
            painter.drawImage(expected.rect(), picture);
        }
        // Both passes start from picture, and the copy shares its pixels with it until the first
        // write. roundCorners has to detach before it changes anything, or the second pass would
        // begin with corners already cut.
        for (int pass = 0; pass < 2; ++pass) {
            QImage rounded = picture;
            roundCorners(rounded, radius, radius);
            QCOMPARE(rounded, expected);
        }
        QCOMPARE(picture, straight.convertToFormat(QImage::Format(format))); // the caller's copy stays
    }

    void screenRadius_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("radius");
        QTest::newRow("key 72") << "Xustor338V3"
                                << "Keypad" << 0 << 72 << 16.0;
        QTest::newRow("Zatrek77 knob") << "Kvasal-Zatrek77"
                                       << "Knob" << 0 << 100 << 10.0;
        QTest::newRow("plain knob is a disc") << "Xustor338V3"
                                              << "Knob" << 0 << 100 << 50.0;
        QTest::newRow("Mequal71 knob takes the key radius") << "Kvasal-Mequal71"
                                                            << "Knob" << 0 << 90 << 20.0;
        QTest::newRow("Krezek7 key 11") << "Kvasal-Krezek7"
                                        << "Keypad" << 11 << 80 << 40.0;
        QTest::newRow("Kvegev534 key 17") << "Kvegev534V3"
                                          << "Keypad" << 17 << 80 << 40.0;
        QTest::newRow("Bajem90 knob") << "Bajem90"
                                      << "Knob" << 0 << 100 << 6.0;
        // Location 11 is a disc on one model above, but without a model name it gets the same 16
        // as an ordinary 72 pixel key.
        QTest::newRow("no device") << ""
                                   << "Keypad" << 11 << 72 << 16.0;
    }

    void screenRadius()
    {
        QFETCH(QString, model);
        QFETCH(QString, controller);
        QFETCH(int, location);
        QFETCH(int, size);
        QFETCH(double, radius);
        QCOMPARE(screenCornerRadius(model, controller, location, size, size), radius);
    }

    void itemRadius()
    {
        QCOMPARE(itemCornerRadius("Zatrek77Pro", "Knob", 80), 10);
        QCOMPARE(itemCornerRadius("Xustor338V3", "Knob", 80), 40);
        QCOMPARE(itemCornerRadius("Zatrek77Pro", "Keypad", 80), 17);
    }

    void fitting()
    {
        // The 200 by 100 picture shrinks to 72 by 36 and is centred, which leaves (72 - 36) / 2 =
        // 18 rows above and below. It therefore covers rows 18 to 53, and rows 17 and 54 are the
        // first ones outside it.
        QImage wide(200, 100, QImage::Format_ARGB32);
        wide.fill(Qt::green);
        const QImage fitted = fixedProportion(wide, QSize(72, 72), QImage());
        QCOMPARE(fitted.size(), QSize(72, 72));
        QCOMPARE(fitted.pixelColor(36, 17).alpha(), 0);
        QCOMPARE(fitted.pixelColor(36, 18), QColor(Qt::green));
        QCOMPARE(fitted.pixelColor(36, 53), QColor(Qt::green));
        QCOMPARE(fitted.pixelColor(36, 54).alpha(), 0);
        // The bars depend on the source: with an alpha channel they are transparent, with an
        // opaque format black. A null picture gives black as well.
        QImage opaque(200, 100, QImage::Format_RGB32);
        opaque.fill(Qt::green);
        QCOMPARE(fixedProportion(opaque, QSize(72, 72), QImage()).pixelColor(36, 5), QColor(Qt::black));
        QCOMPARE(fixedProportion(QImage(), QSize(10, 10), QImage()).pixelColor(5, 5), QColor(Qt::black));
    }

    // A picture that fills the key once scaled is the same, pixel for pixel and in its format and
    // density, as one laid over the canvas by the painter.
    void fittingAPictureThatFillsTheKey_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QSize>("from");
        QTest::newRow("see-through, shrunk") << QImage::Format_ARGB32 << QSize(144, 144);
        QTest::newRow("premultiplied, shrunk") << QImage::Format_ARGB32_Premultiplied << QSize(144, 144);
        QTest::newRow("opaque, shrunk") << QImage::Format_RGB32 << QSize(150, 150);
        QTest::newRow("see-through, grown") << QImage::Format_ARGB32 << QSize(40, 40);
        QTest::newRow("indexed") << QImage::Format_Indexed8 << QSize(100, 100);
    }
    void fittingAPictureThatFillsTheKey()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QSize, from);
        QImage picture(from, QImage::Format_ARGB32);
        for (int y = 0; y < from.height(); ++y)
            for (int x = 0; x < from.width(); ++x)
                picture.setPixel(x, y, qRgba(x * 7 % 256, y * 5 % 256, (x + y) % 256, (x * y) % 256));
        picture = picture.convertToFormat(format);
        // The source gets a density of its own that the reference canvas never receives, so the
        // check of dotsPerMeterX below can notice the source's value leaking into the result.
        picture.setDotsPerMeterX(2835);
        const QSize key(96, 96);
        // Source and key are both square, so keeping the aspect ratio gives exactly 96 by 96
        // without bars, and the reference can be drawn at (0, 0).
        const QImage scaled = picture.scaled(key, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QImage painted(key, QImage::Format_ARGB32_Premultiplied);
        painted.fill(picture.hasAlphaChannel() ? QColor(Qt::transparent) : QColor(Qt::black));
        {
            QPainter painter(&painted);
            painter.drawImage(QPoint(0, 0), scaled);
        }
        const QImage fitted = fixedProportion(picture, key, QImage());
        QCOMPARE(fitted.format(), painted.format());
        QCOMPARE(fitted.dotsPerMeterX(), painted.dotsPerMeterX());
        QCOMPARE(fitted, painted);
    }

    void stripBackground()
    {
        // The probe at x 1 tells stretching from centring: 62 pixels centred in 72 would start at
        // x 5 and leave red at x 1.
        QImage narrow(62, 72, QImage::Format_RGB32);
        narrow.fill(Qt::blue);
        // Narrower than the cell: stretched over it.
        QCOMPARE(stripBackgroundLayer(QSize(72, 72), Qt::red, 0, narrow).pixelColor(1, 36), QColor(Qt::blue));
        QImage wide(90, 72, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        QCOMPARE(stripBackgroundLayer(QSize(72, 72), Qt::red, 0, wide).pixelColor(1, 36), QColor(Qt::blue));
        QCOMPARE(stripBackgroundLayer(QSize(72, 72), Qt::red, 0, QImage()).pixelColor(1, 36), QColor(Qt::red));
        // The third argument fades the colour, from opaque at 0 to fully transparent at 100, and
        // 250 gives the same as 100.
        QCOMPARE(stripBackgroundLayer(QSize(72, 72), Qt::red, 100, QImage()).pixelColor(1, 36).alpha(), 0);
        QCOMPARE(stripBackgroundLayer(QSize(72, 72), Qt::red, 250, QImage()).pixelColor(1, 36).alpha(), 0);
    }

    void barWidths()
    {
        // The width is 0.88 pixels per percent, cut to a whole pixel: 50 gives 44, 1 gives 0.88
        // and so 0, 2 gives 1.76 and so 1. Above 100 percent it stays at 88.
        QCOMPARE(progressBarWidth(50), 44);
        QCOMPARE(progressBarWidth(1), 0);
        QCOMPARE(progressBarWidth(2), 1);
        QCOMPARE(progressBarWidth(100), 88);
        QCOMPARE(progressBarWidth(180), 88);
    }

    void readableLocations()
    {
        const QString root = KXTest::homeDir() + "/readable";
        KXTest::writeFile(root + "/inside.png", "x");
        KXTest::writeFile(KXTest::homeDir() + "/outside.png", "x");
        QVERIFY(isReadableLocation(root + "/inside.png", {root}));
        // As text this path begins with the allowed folder, yet the .. step leads out of it, so
        // comparing prefixes alone would not be enough.
        QVERIFY(!isReadableLocation(root + "/../outside.png", {root}));
        QVERIFY(!isReadableLocation(KXTest::homeDir() + "/outside.png", {root}));
        QVERIFY(!isReadableLocation("relative.png", {root}));
        QVERIFY(isReadableLocation(":/images/defaultActionImage.png", {}));
        QVERIFY(QFile::link(KXTest::homeDir() + "/outside.png", root + "/link.png"));
        QVERIFY(!isReadableLocation(root + "/link.png", {root}));

        // What was found inside is looked at again: a folder or a file replaced by a link that
        // leads out is refused on the next read.
        const QString elsewhere = KXTest::homeDir() + "/elsewhere";
        KXTest::writeFile(elsewhere + "/inner.png", "x");
        KXTest::writeFile(root + "/sub/inner.png", "x");
        QVERIFY(isReadableLocation(root + "/sub/inner.png", {root}));
        // The folder has to go first, because QFile::link does not replace a name that exists.
        QVERIFY(QDir(root + "/sub").removeRecursively());
        QVERIFY(QFile::link(elsewhere, root + "/sub"));
        QVERIFY(!isReadableLocation(root + "/sub/inner.png", {root}));
        QVERIFY(isReadableLocation(root + "/inside.png", {root}));
        QVERIFY(QFile::remove(root + "/inside.png"));
        QVERIFY(QFile::link(elsewhere + "/inner.png", root + "/inside.png"));
        QVERIFY(!isReadableLocation(root + "/inside.png", {root}));
        // A folder allowed through a link is the folder the link leads to.
        QVERIFY(QFile::link(elsewhere, KXTest::homeDir() + "/allowed"));
        QVERIFY(isReadableLocation(KXTest::homeDir() + "/allowed/inner.png", {KXTest::homeDir() + "/allowed"}));
    }
};

KX_TEST(TestCellImageCompose)
#include "tst_cellimagecompose.moc"

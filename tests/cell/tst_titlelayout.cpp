/*
 * Follows a key's title from the choice of its text to the painted pixels: which text is shown, in
 * which font, on which baselines and with which stroke colour. The layout tests check plain
 * numbers and outlines, while the painting tests draw the same title twice, once from titlePath
 * and once from preparedTitle, and require equal images. Prepared titles reuse glyph coverage kept
 * from earlier calls, so the order of the paints is part of what those tests check. The last two
 * tests measure real fonts, so they compare with limits and ratios, not with fixed sizes.
 */
#include "kxtestenv.h"

#include "cell/titlelayout.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QPainter>
#include <QTest>

// Coverage kept by TitleLayout outlives a single slot. A slot that needs to start without it has
// to call forgetLaidOutTitles itself.
class TestTitleLayout : public QObject
{
    Q_OBJECT

private slots:
    // Rows: alignment, line height h, ascent a, picture height H, line count n, baselines.
    void baselines_data()
    {
        QTest::addColumn<QString>("alignment");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("H");
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<int>>("expected");
        // bottom: y0 = 72 - 16/4 + 16/6 = 70; last line 5 above it, the one before h higher
        QTest::newRow("two lines at the bottom") << "bottom" << 16 << 12 << 72 << 2 << QList<int>{49, 65};
        // In both top rows the first baseline lies 2 above the ascent: 10 gives 8 and 11 gives 9.
        // The second line follows one line height lower, 9 + 14 = 23.
        QTest::newRow("top, line height 13") << "top" << 13 << 10 << 72 << 1 << QList<int>{8};
        QTest::newRow("top, line height 14") << "top" << 14 << 11 << 72 << 2 << QList<int>{9, 23};
        // The block of lines is centred and the ascent added: (72 - 16) / 2 + 12 = 40. Two lines
        // make the block 32 high, so the first lies at (72 - 32) / 2 + 12 = 32 and the second at
        // 32 + 16 = 48.
        QTest::newRow("middle") << "middle" << 16 << 12 << 72 << 1 << QList<int>{40};
        QTest::newRow("middle, two lines") << "middle" << 16 << 12 << 72 << 2 << QList<int>{32, 48};
        // Alignment names are compared with their letter case. "Top" is therefore an unknown name,
        // and both rows give the 40 of the middle row.
        QTest::newRow("letter case makes it middle") << "Top" << 16 << 12 << 72 << 1 << QList<int>{40};
        QTest::newRow("unknown alignment is middle") << "Bottom" << 16 << 12 << 72 << 1 << QList<int>{40};
        // No lines give an empty list, not a single baseline.
        QTest::newRow("no lines") << "bottom" << 16 << 12 << 72 << 0 << QList<int>{};
    }

    void baselines()
    {
        QFETCH(QString, alignment);
        QFETCH(int, h);
        QFETCH(int, a);
        QFETCH(int, H);
        QFETCH(int, n);
        QFETCH(QList<int>, expected);
        // All inputs are plain numbers, so these rows do not depend on the fonts of the machine.
        QCOMPARE(TitleLayout::lineBaselines(alignment, h, a, H, n), expected);
    }

    // The path places each line by its own width, centred, on the baselines above.
    void pathFollowsTheLayout()
    {
        QFont font;
        // A size in pixels keeps the metrics independent of the screen's resolution.
        font.setPixelSize(14);
        const QFontMetrics metrics(font);
        const QPainterPath first = TitleLayout::titlePath(QRect(0, 0, 72, 72), font, "Wi", "bottom");
        // A title ending in line breaks, as Enter leaves it: its line stays where it was. An
        // empty line between two lines still holds its place.
        QCOMPARE(TitleLayout::titlePath(QRect(0, 0, 72, 72), font, "Wi\n\n", "bottom").boundingRect(),
                 first.boundingRect());
        // With text after them the breaks do count: "x" takes the bottom line, the empty line lies
        // above it, and "Wi" moves up by two line heights. The top of the whole outline is still
        // the top of "Wi", so the two tops can be compared.
        QCOMPARE(qRound(first.boundingRect().top() - 2 * metrics.height()),
                 qRound(TitleLayout::titlePath(QRect(0, 0, 72, 72), font, "Wi\n\nx", "bottom").boundingRect().top()));
        // Centred by its own advance: the line's middle is near the picture's middle.
        const QRectF box = first.boundingRect();
        // The picture is 72 wide, so its middle is 36. The box encloses the ink while the centring
        // uses the advance, which includes the space beside the glyphs, hence the tolerance of 3.
        QVERIFY2(qAbs(box.center().x() - 36) <= 3, qPrintable(QString::number(box.center().x())));
        // A line wider than the picture overhangs both sides.
        const QRectF wide =
            TitleLayout::titlePath(QRect(0, 0, 30, 72), font, "A much wider title", "top").boundingRect();
        // Such a line is neither shrunk nor moved to the left edge. Centring it pushes its start
        // below 0 and its end past 30.
        QVERIFY(wide.left() < 0 && wide.right() > 30);
    }

    void strokeColours_data()
    {
        QTest::addColumn<QColor>("title");
        QTest::addColumn<QColor>("onImage");
        QTest::addColumn<QColor>("onPixmap");
        // Two different rules. On the image, each channel is inverted, so black gets white. On the
        // pixmap, a title with all channels up to 49 gets the grey 100, 100, 100, and a lighter
        // one gets black.
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white) << QColor(100, 100, 100);
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::black);
        // One channel over the limit is enough: blue is 60, so the pixmap stroke is black although
        // red and green are dark. The image stroke is 255 - 40 = 215 twice and 255 - 60 = 195.
        QTest::newRow("blue above 49") << QColor(40, 40, 60) << QColor(215, 215, 195) << QColor(Qt::black);
        // 49 itself still counts as dark. Inverted, the channels give 206, 235 and 255.
        QTest::newRow("near black") << QColor(49, 20, 0) << QColor(206, 235, 255) << QColor(100, 100, 100);
        // The title's alpha is not passed on. QColor's comparison includes alpha, so both strokes
        // have to be opaque to match.
        QTest::newRow("half transparent black") << QColor(0, 0, 0, 128) << QColor(Qt::white) << QColor(100, 100, 100);
    }

    void strokeColours()
    {
        QFETCH(QColor, title);
        QFETCH(QColor, onImage);
        QFETCH(QColor, onPixmap);
        QCOMPARE(TitleLayout::imageStrokeColour(title), onImage);
        QCOMPARE(TitleLayout::pixmapStrokeColour(title), onPixmap);
    }

    // Rows: the inputs and the texts of the image form (number, title) and the pixmap form.
    void titleChoice_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("show");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("userTitle");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<bool>("pageNumber");
        QTest::addColumn<QString>("imageNumber");
        QTest::addColumn<QString>("imageTitle");
        QTest::addColumn<QString>("pixmapTitle");
        // Stands for an action type without rules of its own; the two types below it have some.
        const QString other = "com.example.plugin.action";
        const QString pageGoto = "com.brenwick.kexora.page.goto";
        const QString indicator = "com.brenwick.kexora.page.indicator";
        QTest::newRow("state title") << other << true << 0 << true << "Mute"
                                     << "" << false << ""
                                     << "Mute"
                                     << "Mute";
        // Target 1 shows titles just as 0 does. With no state title, the plugin's text takes its
        // place in both forms.
        QTest::newRow("plugin text fills an empty title") << other << true << 1 << true << ""
                                                          << "42" << false << ""
                                                          << "42"
                                                          << "42";
        // The image form shows the state title alone. The pixmap form puts the plugin's text on a
        // line below it.
        QTest::newRow("both: the pixmap stacks them") << other << true << 0 << true << "Viewers"
                                                      << "42" << false << ""
                                                      << "Viewers"
                                                      << "Viewers\n42";
        QTest::newRow("show title off") << other << false << 0 << true << "Mute"
                                        << "42" << false << ""
                                        << ""
                                        << "";
        // Targets 0 and 1 let titles through in the rows above. Here 2, and -1 in the next row,
        // hide the state title and the plugin's text alike.
        QTest::newRow("target 2 hides everything") << other << true << 2 << true << "Mute"
                                                   << "42" << false << ""
                                                   << ""
                                                   << "";
        QTest::newRow("negative target hides everything") << other << true << -1 << true << "Mute"
                                                          << "42" << false << ""
                                                          << ""
                                                          << "";
        // The state title is set but not allowed, so the plugin's text is used, and the pixmap
        // form has nothing to stack on it.
        QTest::newRow("user titles off") << other << true << 0 << false << "Mute"
                                         << "42" << false << ""
                                         << "42"
                                         << "42";
        // The image form has two separate texts, so number and title appear together. The pixmap
        // form has one, and there the number replaces the title.
        QTest::newRow("page goto with number") << pageGoto << true << 0 << true << "Go"
                                               << "" << true << "4"
                                               << "Go"
                                               << "4";
        // Without a number the pixmap form stays empty; it does not fall back to the title "Go"
        // that the image form shows.
        QTest::newRow("page goto without number") << pageGoto << true << 0 << true << "Go"
                                                  << "" << false << ""
                                                  << "Go"
                                                  << "";
        // Show title off, target 2 and user titles off would each hide or replace a normal title.
        // For this type all three are passed over, and both forms show the page indicator's text.
        QTest::newRow("page indicator ignores show title") << indicator << false << 2 << false << "Mute"
                                                           << "42" << false << ""
                                                           << "3"
                                                           << "3";
    }

    void titleChoice()
    {
        QFETCH(QString, type);
        QFETCH(bool, show);
        QFETCH(int, target);
        QFETCH(bool, userTitle);
        QFETCH(QString, title);
        QFETCH(QString, plugin);
        QFETCH(bool, pageNumber);
        TitleLayout::TitleInputs inputs;
        inputs.actionType = type;
        inputs.showTitle = show;
        inputs.target = target;
        inputs.userTitleEnabled = userTitle;
        inputs.stateTitle = title;
        inputs.pluginText = plugin;
        inputs.pageNumberShown = pageNumber;
        // The index is shown as it is, "4" in the goto row, with nothing added. The indicator's
        // text differs from it, so a mix-up of the two would fail.
        inputs.pageIndex = 4;
        inputs.pageIndicatorText = "3";
        // QTEST fetches the expected column by its name, which is why the last three columns are
        // not fetched above.
        QTEST(TitleLayout::imagePageNumber(inputs), "imageNumber");
        QTEST(TitleLayout::imageTitle(inputs), "imageTitle");
        QTEST(TitleLayout::pixmapTitle(inputs), "pixmapTitle");
    }

    void pageIndicatorText()
    {
        const QJsonArray pages{"a", "b", "c"};
        // The text is the position counted from 1: "c" has index 2 and gives "3".
        QCOMPARE(TitleLayout::pageIndicatorText(QJsonObject{{"Pages", pages}, {"Current", "c"}}), QString("3"));
        // A missing Current counts as the first page, but one that is not in the list, here
        // because of its letter case, gives an empty text.
        QCOMPARE(TitleLayout::pageIndicatorText(QJsonObject{{"Pages", pages}}), QString("1"));
        QCOMPARE(TitleLayout::pageIndicatorText(QJsonObject{{"Pages", pages}, {"Current", "C"}}), QString());
    }

    void titleFont()
    {
        QFont base;
        const QFont font = TitleLayout::titleFont(base, "Noto Sans", 10, true, true, true);
        // The font is larger than the size passed in: 10 becomes 12. Code that measures a title
        // therefore has to use this font and not one built from the stored size.
        QCOMPARE(font.pointSize(), 12);
        QCOMPARE(font.weight(), QFont::Bold);
        QVERIFY(font.italic());
        QVERIFY(font.underline());
        QCOMPARE(TitleLayout::titleFont(base, "Noto Sans", 10, false, false, false).weight(), QFont::Normal);
    }

    // A title painted from its prepared outline is the very title the pen strokes: every pixel.
    void preparedTitlePaintsTheSamePixels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("alignment");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("italic");
        QTest::newRow("latin") << QStringLiteral("Play") << QStringLiteral("Noto Sans") << 10 << false
                               << QStringLiteral("bottom") << QColor(Qt::white) << false;
        QTest::newRow("cjk bold") << QStringLiteral("键 12") << QStringLiteral("Noto Sans CJK SC") << 16 << true
                                  << QStringLiteral("middle") << QColor(255, 200, 0) << false;
        // The dark colour gives a light stroke, 235 in each channel, where the white titles have a
        // black one.
        QTest::newRow("two lines") << QStringLiteral("Vol\n42%") << QStringLiteral("Quicksand") << 8 << false
                                   << QStringLiteral("top") << QColor(20, 20, 20) << false;
        QTest::newRow("large italic") << QStringLiteral("&@QgÅ") << QStringLiteral("Noto Serif CJK SC") << 30 << false
                                      << QStringLiteral("middle") << QColor(0, 120, 255) << true;
        // Glyphs met again at other places of the line, and a right-to-left line.
        QTest::newRow("repeated glyphs") << QStringLiteral("键 1·11 键 21·1") << QStringLiteral("Noto Sans CJK SC") << 9
                                         << true << QStringLiteral("middle") << QColor(Qt::white) << false;
        // Right-to-left words beside Latin letters and digits: the order of the glyphs on the line
        // differs from the order in the string.
        QTest::newRow("right to left") << QStringLiteral("مرحبا 41 x287") << QStringLiteral("Noto Sans") << 20 << false
                                       << QStringLiteral("bottom") << QColor(Qt::white) << false;
        // Glyphs well apart, each laid down alone, and glyphs cut by the picture's edges.
        QTest::newRow("glyphs apart") << QStringLiteral("i    j    l") << QStringLiteral("Noto Sans") << 14 << false
                                      << QStringLiteral("top") << QColor(Qt::white) << false;
        QTest::newRow("cut by the edges")
            << QStringLiteral("W  键  W\nQ        g") << QStringLiteral("Noto Sans CJK SC") << 40 << true
            << QStringLiteral("bottom") << QColor(250, 10, 90) << false;
    }

    void preparedTitlePaintsTheSamePixels()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, pointSize);
        QFETCH(bool, bold);
        QFETCH(QString, alignment);
        QFETCH(QColor, colour);
        QFETCH(bool, italic);
        // The colour changes from pixel to pixel, so a difference in blending or a shift by one
        // pixel shows up, which a flat ground could hide. The largest channel value is 2 * 95 =
        // 190.
        QImage background(96, 96, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < background.height(); ++y)
            for (int x = 0; x < background.width(); ++x)
                background.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) % 256));
        const QFont font = TitleLayout::titleFont(QFont(), family, pointSize, bold, italic, false);
        const QColor stroke = TitleLayout::imageStrokeColour(colour);
        // Each call starts from a fresh copy with the same hints, colours and font, so the two
        // results can differ only through the kind of outline handed to paintOutline.
        auto paint = [&](bool prepared) {
            QImage image = background.copy();
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                   | QPainter::SmoothPixmapTransform);
            if (prepared)
                TitleLayout::paintOutline(painter, TitleLayout::preparedTitle(image.rect(), font, text, alignment),
                                          colour, stroke);
            else
                TitleLayout::paintOutline(painter, TitleLayout::titlePath(image.rect(), font, text, alignment), colour,
                                          stroke);
            return image;
        };
        const QImage stroked = paint(false);
        // Guards the comparisons below: if the font gave no outline, every image would equal the
        // background and they would prove nothing.
        QVERIFY(stroked != background);
        QCOMPARE(paint(true), stroked);
        // Painted again: the glyphs met before at their places have their coverage kept now.
        QCOMPARE(paint(true), stroked);
        // And once more, from what was kept.
        QCOMPARE(paint(true), stroked);
    }

    // Titles that share glyphs at the same places with other neighbours (a count going up) are
    // put together from what the titles before them kept, and still paint the painter's pixels.
    void keptCoverageServesOtherTitles()
    {
        // Drops what earlier slots left behind, so the first title starts with nothing kept and
        // the later ones can use only what this list has produced.
        TitleLayout::forgetLaidOutTitles();
        QImage background(72, 72, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < background.height(); ++y)
            for (int x = 0; x < background.width(); ++x)
                background.setPixel(x, y, qRgb(255 - x * 3, y * 3, (x * y) % 256));
        const QFont font = TitleLayout::titleFont(QFont(), QStringLiteral("Noto Sans CJK SC"), 9, true, false, false);
        const QColor colour(Qt::white);
        const QColor stroke = TitleLayout::imageStrokeColour(colour);
        // The order matters. When "13·4" is reached, the 3 behind the 1 was met in the second
        // title and the final 4 in the third, as long as the digits are equally wide and so keep
        // their places. The last title repeats the first. The two WAV titles bring in closely set
        // Latin letters.
        const QStringList titles{QStringLiteral("键 12·3"), QStringLiteral("键 13·3"), QStringLiteral("键 12·4"),
                                 QStringLiteral("键 13·4"), QStringLiteral("键 11·1"), QStringLiteral("WAV 12"),
                                 QStringLiteral("WAV 13"),  QStringLiteral("键 12·3")};
        for (const QString &text : titles) {
            auto paint = [&](bool prepared) {
                QImage image = background.copy();
                QPainter painter(&image);
                painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                       | QPainter::SmoothPixmapTransform);
                if (prepared)
                    TitleLayout::paintOutline(painter, TitleLayout::preparedTitle(image.rect(), font, text, "bottom"),
                                              colour, stroke);
                else
                    TitleLayout::paintOutline(painter, TitleLayout::titlePath(image.rect(), font, text, "bottom"),
                                              colour, stroke);
                return image;
            };
            // The reference comes from the plain path, which shows what the painter itself makes
            // of this title.
            const QImage stroked = paint(false);
            // Each title is painted from its prepared form just once per pass, so whatever is
            // reused comes from the titles before it and not from an earlier paint in the same
            // pass. The message names the title that differs.
            QVERIFY2(paint(true) == stroked, qPrintable(text));
        }
    }

    // A page number keeps to the band under the key's picture: the default size stays, a large
    // global title size shrinks until its line fits.
    void pageNumberKeepsBelowThePicture_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("keyHeight");
        QTest::addColumn<bool>("kept");
        // The band is a quarter of the key's height: 36 pixels for 144, 19 for 76 and 18 for 72. A
        // line at size 8 fits into 19 and keeps its size; one at size 14 does not fit into 19 or
        // 18 and has to shrink.
        QTest::newRow("default size on a device key") << 8 << 144 << true;
        QTest::newRow("default size on the replica") << 8 << 76 << true;
        QTest::newRow("14 pt on the replica") << 14 << 76 << false;
        QTest::newRow("14 pt on a device key") << 14 << 72 << false;
    }
    void pageNumberKeepsBelowThePicture()
    {
        QFETCH(int, pointSize);
        QFETCH(int, keyHeight);
        QFETCH(bool, kept);
        const QFont base;
        const int size = TitleLayout::pageNumberPointSize(base, "Noto Sans", pointSize, false, keyHeight);
        QCOMPARE(size == pointSize, kept);
        // The size may only go down and must stay at least 1, since QFont accepts only point sizes
        // above zero.
        QVERIFY(size >= 1 && size <= pointSize);
        // Measured with the font that titleFont builds, because it enlarges the size it is given.
        // A plain font of the returned size would come out too low.
        const QFontMetrics metrics(TitleLayout::titleFont(base, "Noto Sans", size, false, false, false));
        // Size 1 is the floor: there is nothing smaller to try, so at that size the line is
        // allowed to be higher than the band.
        QVERIFY(size == 1 || metrics.height() <= keyHeight / 4);
    }

    // Chinese words of a title are drawn as large and as heavy as Latin words of the same style
    // beside them, in the style the shipped scenes store (the generic "Sans"), in a Latin face the
    // user picks and in the face of a knob's value: ink height against the Latin word's, stroke
    // width against its strokes.
    void chineseTitlesMatchLatinOnes_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("generic sans") << QStringLiteral("Sans") << QStringLiteral("Play") << QStringLiteral("播放");
        QTest::newRow("two words") << QStringLiteral("Sans") << QStringLiteral("Desktop") << QStringLiteral("显示桌面");
        QTest::newRow("a Latin face") << QStringLiteral("Noto Sans") << QStringLiteral("Mute")
                                      << QStringLiteral("静音");
        QTest::newRow("the face of a knob's value")
            << QStringLiteral("Arial") << QStringLiteral("Sound") << QStringLiteral("声音");
    }
    void chineseTitlesMatchLatinOnes()
    {
        QFETCH(QString, family);
        QFETCH(QString, latin);
        QFETCH(QString, chinese);
        struct Ink
        {
            int height = 0;
            double stroke = 0; // twice the area over the outline: the width of a stroke
        };
        // Both words use this one font, so a difference between them comes from the faces that
        // supply their glyphs and not from the style.
        const QFont font = TitleLayout::titleFont(QFont(), family, 14, false, false, false);
        // Measures the drawn pixels and not the font's metrics, which describe whole lines and say
        // nothing about how large or heavy the glyphs look. The path is filled white on black
        // without a stroke, as a stroke would thicken both words.
        const auto ink = [&](const QString &text) {
            QImage image(144, 144, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            painter.fillPath(TitleLayout::titlePath(image.rect(), font, text, "middle"), Qt::white);
            // Painting has to be finished before the pixels are read.
            painter.end();
            // Edge pixels are partly covered, so a pixel counts as ink from about half coverage
            // on. White on black leaves the channels equal, so red is enough. Places outside the
            // image count as empty, which also keeps the neighbour lookups below within the
            // picture.
            const auto on = [&](int x, int y) { return image.rect().contains(x, y) && qRed(image.pixel(x, y)) > 127; };
            int top = -1, bottom = -1;
            qint64 area = 0, outline = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (!on(x, y))
                        continue;
                    ++area;
                    // Rows are scanned downwards, so the first one with ink sets the top and
                    // stays, while the bottom moves on to the latest one. -1 means that no ink has
                    // been met yet.
                    top = top < 0 ? y : top;
                    bottom = y;
                    // Counts the sides that face an empty neighbour: a lone pixel adds 4, one
                    // inside a stroke adds none. The edges of holes within a glyph count as well.
                    outline += int(!on(x - 1, y)) + int(!on(x + 1, y)) + int(!on(x, y - 1)) + int(!on(x, y + 1));
                }
            }
            Ink result;
            // Both end rows belong to the ink, so rows 50 to 62 are 13 high. Without the check, a
            // picture with no ink would come out as 1 high.
            result.height = top < 0 ? 0 : bottom - top + 1;
            // A bar 4 wide and 40 long has area 160 and outline 88, which gives 320 / 88, about
            // 3.6. The longer the stroke, the closer this gets to its true width of 4. With no ink
            // the outline is 0, and the check avoids dividing by it.
            result.stroke = outline ? 2.0 * double(area) / double(outline) : 0;
            return result;
        };
        const Ink a = ink(latin);
        const Ink b = ink(chinese);
        // If the Latin word had left no ink, both limits below would be 0 and any Chinese word
        // would pass.
        QVERIFY(a.height > 0 && a.stroke > 0);
        // A lower limit only: Chinese words may be larger. If the Latin ink is 20 high, the
        // Chinese ink needs at least 18.
        QVERIFY2(b.height >= 0.9 * a.height,
                 qPrintable(QStringLiteral("%1 high, %2 %3").arg(b.height).arg(latin).arg(a.height)));
        // Looser than the height, at four fifths: Latin strokes 2.5 wide ask for Chinese ones of
        // at least 2.
        QVERIFY2(b.stroke >= 0.8 * a.stroke,
                 qPrintable(QStringLiteral("strokes %1, %2 %3").arg(b.stroke).arg(latin).arg(a.stroke)));
    }
};

KX_TEST(TestTitleLayout)
#include "tst_titlelayout.moc"

/*
 * Sets texts with TextFit::inLines() and judges the result by measuring it and comparing
 * characters, not by fixed line breaks, because "Sans" can resolve to different fonts on different
 * machines. Box widths are multiples of the letter M in the same font that measures the result.
 * linesIn() is checked just above and just below the height of two lines.
 */
#include "kxtestenv.h"

#include "common/textfit.h"

#include <QFontMetrics>
#include <QTest>

// A text set in a small box: whole on the lines the box holds, broken at blanks; shortened in
// its middle only when it does not fit, so that its start and its end both stay.
class TestTextFit : public QObject
{
    Q_OBJECT

    static QFont font()
    {
        QFont chosen(QStringLiteral("Sans"));
        // A size in pixels, unlike one in points, does not depend on the screen's resolution.
        chosen.setPixelSize(12);
        return chosen;
    }

private slots:
    void setsTheTextInTheBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns"); // the box's width, in widths of "M"
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("whole");
        QTest::newRow("one line") << QStringLiteral("Volume One") << 20 << 2 << true;
        QTest::newRow("broken at a blank") << QStringLiteral("DUSTUV Golval80E Pro_AL02") << 12 << 2 << true;
        // 23 characters with no blank: the break must fall inside the word, and no character may
        // be lost.
        QTest::newRow("a word wider than the box") << QStringLiteral("Kvegev534V25EAL0006WIDE") << 8 << 4 << true;
        QTest::newRow("too long for its lines")
            << QStringLiteral("Harbour Lights Pictures Volume One") << 7 << 2 << false;
        QTest::newRow("one line only") << QStringLiteral("Harbour Lights Pictures Volume Two") << 12 << 1 << false;
    }
    void setsTheTextInTheBox()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(int, lines);
        QFETCH(bool, whole);
        const QFontMetrics metrics(font());
        const int width = columns * metrics.horizontalAdvance(QLatin1Char('M'));
        const QString fitted = TextFit::inLines(metrics, text, width, lines);
        const QStringList set = fitted.split(QLatin1Char('\n'));
        QVERIFY2(set.size() <= lines, qPrintable(fitted));
        for (const QString &line : set)
            QVERIFY2(metrics.horizontalAdvance(line) <= width && line == line.trimmed(), qPrintable(fitted));
        QString joined = fitted;
        // A line break may replace a blank or stand inside a word, so both are removed before the
        // texts are compared.
        joined.remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
        const QString bare = QString(text).remove(QLatin1Char(' '));
        if (whole) {
            QCOMPARE(joined, bare);
        } else {
            const qsizetype cut = joined.indexOf(QChar(0x2026));
            // For "Harb…Two" cut is 4: "Harb" must open the text and "Two" must close it. Without
            // an ellipsis indexOf() gives -1 and this check fails.
            QVERIFY2(cut > 0 && cut < joined.size() - 1, qPrintable(fitted));
            QVERIFY2(bare.startsWith(joined.left(cut)) && bare.endsWith(joined.mid(cut + 1)), qPrintable(fitted));
        }
    }

    void aBoxHoldsTheLinesOfItsHeight()
    {
        const QFontMetrics metrics(font());
        // With a line spacing of 15, a height of 31 gives 2 lines and 29 gives 1; a height of 0
        // still gives 1.
        QCOMPARE(TextFit::linesIn(metrics, 2 * metrics.lineSpacing() + 1), 2);
        QCOMPARE(TextFit::linesIn(metrics, 2 * metrics.lineSpacing() - 1), 1);
        QCOMPARE(TextFit::linesIn(metrics, 0), 1);
    }
};

KX_TEST(TestTextFit)
#include "tst_textfit.moc"

#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "controls/fontfamilyselectbutton.h"
#include "controls/fontstyleglobalwidget.h"
#include "controls/fontstylewidget.h"
#include "controls/kxspinbox.h"
#include "edition/kxcoreconfiguration.h"

#include <QCheckBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using Answer = UiPrompts::Answer;

namespace {

// One emitted style as text: state, position, family, size, bold, italic, underline, colour.
QString styleOf(const QList<QVariant> &arguments)
{
    return QStringLiteral("%1 %2 %3 %4 %5%6%7 %8")
        .arg(arguments.at(0).toInt())
        .arg(arguments.at(1).toInt())
        .arg(arguments.at(2).toString())
        .arg(arguments.at(3).toInt())
        .arg(arguments.at(4).toBool() ? "B" : "-")
        .arg(arguments.at(5).toBool() ? "I" : "-")
        .arg(arguments.at(6).toBool() ? "U" : "-")
        .arg(arguments.at(7).value<QColor>().name());
}

QStringList stylesOf(const QSignalSpy &spy)
{
    QStringList styles;
    for (const QList<QVariant> &call : spy)
        styles << styleOf(call);
    return styles;
}

QSettings settingsFile()
{
    return QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
}

// The preview as the page must draw it, made here from plain primitives: a blue square with
// corners of radius 22, the word (the interface language's "Preview") at size + 2 points,
// outlined with the inverse colour, filled and traced with a hairline in the title colour.
QImage referencePreview(const QString &word, const QString &family, int size, int position, const QColor &color)
{
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, 80, 80), 22, 22);
    painter.fillPath(square, QColor(0, 0, 255));
    QFont font;
    font.setFamily(family);
    font.setPointSize(size + 2);
    const QFontMetrics metrics(font);
    const int h = metrics.height();
    int baseline = 0;
    if (position == TitleStyle::Bottom)
        baseline = 80 - h / 4 + h / 6 - 5;
    else if (position == TitleStyle::Top)
        baseline = h > 13 ? h / 2 + h / 7 : h / 2 + 2;
    else
        baseline = metrics.ascent() + (80 - h) / 2;
    QPainterPath text;
    text.addText((80 - metrics.horizontalAdvance(word)) / 2, baseline, font, word);
    painter.strokePath(text, QPen(QColor(255 - color.red(), 255 - color.green(), 255 - color.blue()), 2));
    painter.fillPath(text, color);
    painter.setPen(QPen(color, 0));
    painter.drawPath(text);
    return image;
}

// The share of pixels whose colour differs by more than a small step in any channel.
double differingShare(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size())
        return 1.0;
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            if (qAbs(qRed(p) - qRed(q)) > 60 || qAbs(qGreen(p) - qGreen(q)) > 60 || qAbs(qBlue(p) - qBlue(q)) > 60
                || qAbs(qAlpha(p) - qAlpha(q)) > 60)
                ++differing;
        }
    }
    return double(differing) / (x.width() * x.height());
}

// Rows that hold a pixel close to the colour.
QList<int> rowsWith(const QImage &image, const QColor &color)
{
    QList<int> rows;
    const QImage x = image.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            if (qAlpha(p) > 200 && qAbs(qRed(p) - color.red()) < 30 && qAbs(qGreen(p) - color.green()) < 30
                && qAbs(qBlue(p) - color.blue()) < 30) {
                rows << row;
                break;
            }
        }
    }
    return rows;
}

// Pixels of the outline: off the blue base and nearer to the inverse of the title colour than to
// the title colour itself (edges of text without an outline blend title and blue instead).
int outlinePixels(const QImage &image, const QColor &title)
{
    const QColor inverse(255 - title.red(), 255 - title.green(), 255 - title.blue());
    auto distance = [](QRgb p, const QColor &c) {
        return qAbs(qRed(p) - c.red()) + qAbs(qGreen(p) - c.green()) + qAbs(qBlue(p) - c.blue());
    };
    const QImage x = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            if (qAlpha(p) > 200 && distance(p, QColor(0, 0, 255)) > 60 && distance(p, inverse) < distance(p, title))
                ++count;
        }
    }
    return count;
}

} // namespace

class TestTitleStyle : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    // ---- Per-key editor -----------------------------------------------------------------------

    void keyEditorFillsSilently()
    {
        FontStyleWidget editor;
        QCOMPARE(editor.windowFlags() & Qt::Popup, Qt::Popup);
        // 300 x 150, or wider where the words of its check box need more.
        QCOMPARE(editor.size(), QSize(300, 150).expandedTo(editor.sizeHint()));
        QVERIFY(editor.width() >= 300 && editor.height() >= 150);
        editor.layout()->activate();
        QVERIFY(editor.controls().hideTitle->width() >= editor.controls().hideTitle->sizeHint().width());
        QCOMPARE(editor.controls().size->value(), 16);
        QSignalSpy spy(&editor, &FontStyleWidget::sendChangeTitleStyle);
        editor.initControlState(Qt::Checked, TitleStyle::Middle, "Family A", 20, true, false, true, QColor("#102030"));
        editor.initControlState(Qt::Checked, 999, "Family A", 20, true, false, true, QColor());
        QCOMPARE(spy.size(), 0);
        const TitleStyleControls &c = editor.controls();
        QCOMPARE(c.hideTitle->checkState(), Qt::Checked);
        QCOMPARE(c.center->styleSheet(), TitleStyleControls::activeStyle());
        QCOMPARE(c.bottom->styleSheet(), TitleStyleControls::idleStyle());
        QCOMPARE(c.family->text(), QString("Family A"));
        QCOMPARE(c.size->value(), 20);
        QCOMPARE(c.bold->styleSheet(), TitleStyleControls::activeStyle());
        QCOMPARE(c.italic->styleSheet(), TitleStyleControls::idleStyle());
        QCOMPARE(editor.titleColor(), QColor("#102030")); // an invalid colour keeps the last one
        QVERIFY(c.color->styleSheet().contains("rgb(16, 32, 48)"));
    }

    // Every user change sends the whole style at once.
    void keyEditorSendsWholeStyles_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("styles");
        QTest::addColumn<int>("restores");
        QTest::newRow("size") << "size" << QStringList{"0 68 Fam 17 --- #ffffff"} << 0;
        QTest::newRow("chosen position again")
            << "bottom" << QStringList{"0 68 Fam 16 --- #ffffff", "0 68 Fam 16 --- #ffffff"} << 0;
        QTest::newRow("top") << "top" << QStringList{"0 36 Fam 16 --- #ffffff", "0 36 Fam 16 --- #ffffff"} << 0;
        QTest::newRow("bold twice") << "bold" << QStringList{"0 68 Fam 16 B-- #ffffff", "0 68 Fam 16 --- #ffffff"} << 0;
        QTest::newRow("italic and underline")
            << "italic+underline" << QStringList{"0 68 Fam 16 -I- #ffffff", "0 68 Fam 16 -IU #ffffff"} << 0;
        QTest::newRow("hide title") << "hide" << QStringList{"2 68 Fam 16 --- #ffffff"} << 0;
        QTest::newRow("family") << "family" << QStringList{"0 68 Other 16 --- #ffffff"} << 0;
        QTest::newRow("colour chosen") << "colour" << QStringList{"0 68 Fam 16 --- #336699"} << 0;
        QTest::newRow("colour cancelled") << "cancel" << QStringList{} << 0;
        QTest::newRow("restore") << "restore" << QStringList{} << 1;
    }
    void keyEditorSendsWholeStyles()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, styles);
        QFETCH(int, restores);
        FontStyleWidget editor;
        editor.initControlState(Qt::Unchecked, TitleStyle::Bottom, "Fam", 16, false, false, false, Qt::white);
        editor.show();
        QSignalSpy spy(&editor, &FontStyleWidget::sendChangeTitleStyle);
        QSignalSpy restored(&editor, &FontStyleWidget::sendRestoreDefaultTitleStyle);
        const TitleStyleControls &c = editor.controls();
        UiPrompts::Script script;
        if (action == "size") {
            c.size->setValue(17);
        } else if (action == "bottom") {
            c.bottom->click();
            c.bottom->click();
        } else if (action == "top") {
            c.top->click();
            c.top->click();
            QCOMPARE(c.top->styleSheet(), TitleStyleControls::activeStyle());
        } else if (action == "bold") {
            c.bold->click();
            c.bold->click();
            QCOMPARE(c.bold->styleSheet(), TitleStyleControls::idleStyle());
        } else if (action == "italic+underline") {
            c.italic->click();
            c.underline->click();
        } else if (action == "hide") {
            c.hideTitle->click();
        } else if (action == "family") {
            c.family->setText("Other");
            emit c.family->selectFontFamily("Other");
        } else if (action == "colour" || action == "cancel") {
            script.then(action == "colour" ? Answer::pickColor(QColor("#336699")) : Answer::dismiss());
            editor.hide();
            c.color->click();
            QCOMPARE(script.asked().first().initialColor, QColor(Qt::white));
            QVERIFY(editor.isVisible());
            QCOMPARE(c.color->styleSheet().contains("rgb(51, 102, 153)"), action == "colour");
        } else if (action == "restore") {
            c.restoreDefault->click();
        }
        QCOMPARE(stylesOf(spy), styles);
        QCOMPARE(restored.size(), restores);
    }

    // ---- Global page --------------------------------------------------------------------------

    // What the page shows for stored keys; nothing stored means the defaults and no button.
    void globalPageLoads_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("canApply");
        QTest::addColumn<bool>("canRestore");
        const QString family = Utilities::getSoftwareDefaultFontFamily();
        QTest::newRow("nothing stored") << QVariantMap{} << QString("0 68 %1 10 --- #ffffff").arg(family) << false
                                        << false;
        QTest::newRow("Middle in capitals") << QVariantMap{{"TitleAlignment", "Middle"}}
                                            << QString("0 68 %1 10 --- #ffffff").arg(family) << false << false;
        QTest::newRow("center") << QVariantMap{{"TitleAlignment", "center"}}
                                << QString("0 68 %1 10 --- #ffffff").arg(family) << false << false;
        QTest::newRow("middle") << QVariantMap{{"TitleAlignment", "middle"}}
                                << QString("0 132 %1 10 --- #ffffff").arg(family) << false << true;
        QTest::newRow("top, hidden") << QVariantMap{{"TitleAlignment", "top"}, {"ShowTitle", false}}
                                     << QString("2 36 %1 10 --- #ffffff").arg(family) << false << true;
        QTest::newRow("Regular") << QVariantMap{{"FontStyle", "Regular"}}
                                 << QString("0 68 %1 10 --- #ffffff").arg(family) << false << false;
        QTest::newRow("lower-case bold") << QVariantMap{{"FontStyle", "bold"}}
                                         << QString("0 68 %1 10 --- #ffffff").arg(family) << false << false;
        QTest::newRow("Bold Italic, underline") << QVariantMap{{"FontStyle", "Bold Italic"}, {"FontUnderline", true}}
                                                << QString("0 68 %1 10 BIU #ffffff").arg(family) << false << true;
        QTest::newRow("unreadable colour") << QVariantMap{{"TitleColor", "not a colour"}}
                                           << QString("0 68 %1 10 --- #ffffff").arg(family) << false << false;
        QTest::newRow("family and size") << QVariantMap{{"FontFamily", "Stored Family"},
                                                        {"FontSize", 24},
                                                        {"TitleColor", "#ff0000"}}
                                         << QString("0 68 Stored Family 24 --- #ff0000") << false << true;
    }
    void globalPageLoads()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, shown);
        QFETCH(bool, canApply);
        QFETCH(bool, canRestore);
        {
            QSettings settings = settingsFile();
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                settings.setValue("titleStyle/" + it.key(), it.value());
        }
        FontStyleGlobalWidget page;
        const TitleStyle current = page.currentValues();
        QCOMPARE(styleOf({int(current.state), current.position, current.family, current.size, current.bold,
                          current.italic, current.underline, current.color}),
                 shown);
        QVERIFY(current.sameAs(page.appliedValues()));
        QCOMPARE(page.isCanClickedApply(), canApply);
        QCOMPARE(page.isCanClickedDefault(), canRestore);
    }

    void applyAndRestoreWriteTheFile()
    {
        FontStyleGlobalWidget page;
        page.show();
        const TitleStyleControls &c = page.controls();
        // A change and its undoing leave nothing to apply; alpha alone is no change.
        c.bold->click();
        QVERIFY(page.isCanClickedApply());
        c.bold->click();
        QVERIFY(!page.isCanClickedApply());
        UiPrompts::Script script;
        script.then(Answer::pickColor(QColor(255, 255, 255, 90)));
        c.color->click();
        QVERIFY(!page.isCanClickedApply());

        // The receivers read the file while handling the signal.
        QStringList seenInFile;
        connect(&page, &FontStyleGlobalWidget::sigFontStyleGlobalChanged, this, [&] {
            QSettings settings = settingsFile();
            settings.beginGroup("titleStyle");
            for (const QString &key : settings.allKeys())
                seenInFile << key + "=" + settings.value(key).toString();
            seenInFile.sort();
        });
        c.size->setValue(14);
        QVERIFY(page.isCanClickedApply());
        page.applyButton()->click();
        const QString family = c.family->text();
        QCOMPARE(seenInFile, QStringList({"FontFamily=" + family, "FontSize=14", "FontStyle=", "FontUnderline=false",
                                          "ShowTitle=true", "TitleAlignment=bottom", "TitleColor=#ffffff"}));
        QVERIFY(!page.isCanClickedApply());
        QVERIFY(page.isCanClickedDefault());

        seenInFile.clear();
        c.top->click();
        c.italic->click();
        c.hideTitle->click();
        page.applyButton()->click();
        QVERIFY(seenInFile.contains("TitleAlignment=top"));
        QVERIFY(seenInFile.contains("FontStyle=Italic"));
        QVERIFY(seenInFile.contains("ShowTitle=false"));

        seenInFile.clear();
        page.restoreButton()->click();
        QCOMPARE(seenInFile, QStringList({"FontFamily=" + Utilities::getSoftwareDefaultFontFamily(), "FontSize=10",
                                          "FontStyle=", "FontUnderline=false", "ShowTitle=true",
                                          "TitleAlignment=bottom", "TitleColor=#ffffff"}));
        QVERIFY(!page.isCanClickedApply());
        QVERIFY(!page.isCanClickedDefault());
    }

    // The preview against a reference drawn here from primitives, with room for font rendering.
    void previewMatchesTheReference_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("size");
        QTest::addColumn<QColor>("color");
        QTest::newRow("white at the bottom") << "en"
                                             << "Preview" << int(TitleStyle::Bottom) << 10 << QColor(Qt::white);
        QTest::newRow("red on top") << "en"
                                    << "Preview" << int(TitleStyle::Top) << 14 << QColor(255, 0, 0);
        QTest::newRow("black in the middle") << "en"
                                             << "Preview" << int(TitleStyle::Middle) << 12 << QColor(Qt::black);
        QTest::newRow("Chinese") << "zh_CN" << QString::fromUtf8("预览") << int(TitleStyle::Bottom) << 10
                                 << QColor(Qt::white);
    }
    void previewMatchesTheReference()
    {
        QFETCH(QString, language);
        QFETCH(QString, word);
        QFETCH(int, position);
        QFETCH(int, size);
        QFETCH(QColor, color);
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString(language);
        FontStyleGlobalWidget page;
        const QString family = page.controls().family->text();
        page.initControlState(Qt::Unchecked, position, family, size, false, false, false, color);
        page.changeTitleStyle();
        const QImage preview = page.previewPixmap().toImage();
        const QImage reference = referencePreview(word, family, size, position, color);
        QVERIFY2(differingShare(preview, reference) < 0.03,
                 qPrintable(QString::number(differingShare(preview, reference))));

        // Coarse facts that hold whatever the font: rounded corners, the blue base, the text in
        // its third of the square, and its outline in the inverse colour.
        QCOMPARE(qAlpha(preview.pixel(0, 0)), 0);
        QCOMPARE(QColor(preview.pixel(40, position == TitleStyle::Top ? 70 : 8)), QColor(0, 0, 255));
        const QList<int> textRows = rowsWith(preview, color);
        QVERIFY(!textRows.isEmpty());
        if (position == TitleStyle::Bottom)
            QVERIFY(textRows.first() >= 40);
        else if (position == TitleStyle::Top)
            QVERIFY(textRows.last() < 40);
        QVERIFY(outlinePixels(preview, color) >= 10);
    }
};

KX_TEST(TestTitleStyle)
#include "tst_titlestyle.moc"

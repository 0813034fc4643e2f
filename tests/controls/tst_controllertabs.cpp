#include "kxtestenv.h"

#include "common/kxcontrollerbutton.h"
#include "common/kxcontrollerselectioninterface.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

const QStringList names{"Keypad", "Information", "SecondaryScreen", "Knob"};

// Which tabs are drawn selected, as a string of 0 and 1 in tab order.
QString drawn(const KXControllerSelectionInterface &bar)
{
    QString flags;
    for (const QString &name : names)
        flags += bar.tab(name)->isOnClickStyles() ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

} // namespace

class TestControllerTabs : public QObject
{
    Q_OBJECT
private slots:
    void newBarReportsKeypadWithNothingDrawn()
    {
        KXControllerSelectionInterface bar;
        QCOMPARE(bar.getCurrentController(), QString("Keypad"));
        QCOMPARE(drawn(bar), QString("0000"));
        QVERIFY(bar.tab("Keypad")->styleSheet().isEmpty());
        QCOMPARE(bar.tab("Information")->displayText(), QString("Info board"));
    }

    // Steps: "set:<name>", "click:<name>" (a user's click), "slot:<name>" (onclickController).
    // After the steps: the signals emitted, the current name and the drawn tabs.
    void selectionTable_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("drawnTabs");
        QTest::newRow("set another") << QStringList{"set:Keypad", "set:Knob"} << QStringList{"Keypad", "Knob"} << "Knob"
                                     << "0001";
        QTest::newRow("set current announces again")
            << QStringList{"set:Knob", "set:Knob"} << QStringList{"Knob", "Knob"} << "Knob"
            << "0001";
        QTest::newRow("unknown names do nothing")
            << QStringList{"set:TouchbarItem", "set:", "set:knob"} << QStringList{} << "Keypad"
            << "0000";
        QTest::newRow("click on current is silent")
            << QStringList{"set:Information", "click:Information"} << QStringList{"Information"} << "Information"
            << "0100";
        QTest::newRow("click another") << QStringList{"set:SecondaryScreen", "click:Information"}
                                       << QStringList{"SecondaryScreen", "Information"} << "Information"
                                       << "0100";
        QTest::newRow("slot like a click")
            << QStringList{"slot:Knob", "slot:Knob", "slot:Other"} << QStringList{"Knob"} << "Knob"
            << "0001";
        QTest::newRow("hidden tab can be current") << QStringList{"hide:SecondaryScreen", "set:SecondaryScreen"}
                                                   << QStringList{"SecondaryScreen"} << "SecondaryScreen"
                                                   << "0010";
    }
    void selectionTable()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, announced);
        QFETCH(QString, current);
        QFETCH(QString, drawnTabs);
        KXControllerSelectionInterface bar;
        bar.show();
        QStringList seen;
        connect(&bar, &KXControllerSelectionInterface::sigControllerChanged, this,
                [&](const QString &name) { seen << name; });
        for (const QString &step : steps) {
            const QString verb = step.section(':', 0, 0);
            const QString name = step.section(':', 1);
            if (verb == "set")
                bar.setCurrentController(name);
            else if (verb == "click")
                QTest::mouseClick(bar.tab(name), Qt::LeftButton);
            else if (verb == "slot")
                bar.onclickController(name);
            else if (verb == "hide")
                bar.setSecondaryScreenControllerHidden(true);
        }
        QCOMPARE(seen, announced);
        QCOMPARE(bar.getCurrentController(), current);
        QCOMPARE(drawn(bar), drawnTabs);
    }

    void hidingAndTabContent()
    {
        KXControllerSelectionInterface bar;
        bar.setKnobControllerHidden(true);
        bar.setInformationControllerHidden(true);
        QVERIFY(bar.isKnobControllerHidden());
        QVERIFY(bar.isInformationControllerHidden());
        QVERIFY(!bar.isKeypadControllerHidden());
        bar.setKnobControllerHidden(false);
        QVERIFY(!bar.isKnobControllerHidden());

        KXControllerButton tab;
        tab.setDisplayText("Keys");
        QCOMPARE(tab.toolTip(), QString());
        QCOMPARE(tab.displayText(), QString("Keys"));
        tab.setDisplayIcon(":/images/selected.png");
        QVERIFY(!tab.displayIcon().isNull());
        tab.setDisplayIcon(":/images/none-such.png");
        QVERIFY(tab.displayIcon().isNull());
        tab.changeStyles(true);
        QVERIFY(tab.styleSheet().contains("border-bottom"));
        tab.changeStyles(false);
        QVERIFY(!tab.styleSheet().contains("border-bottom"));
        QVERIFY(!tab.isOnClickStyles());
    }

    // The selected tab's underline is drawn in the palette's highlight: a palette of another
    // highlight draws another underline, and an unselected tab draws none.
    void underlineTakesThePalettesHighlight_data()
    {
        QTest::addColumn<QColor>("highlight");
        QTest::newRow("green") << QColor(20, 200, 40);
        QTest::newRow("orange") << QColor(250, 130, 10);
    }
    void underlineTakesThePalettesHighlight()
    {
        QFETCH(QColor, highlight);
        const QPalette original = QApplication::palette();
        QPalette palette = original;
        palette.setColor(QPalette::Highlight, highlight);
        QApplication::setPalette(palette);
        KXControllerButton tab;
        tab.resize(120, 40);
        auto underline = [&tab] {
            const QImage picture = tab.grab().toImage();
            return picture.pixelColor(picture.width() / 2, picture.height() - 2).rgb();
        };
        tab.changeStyles(false);
        QVERIFY(underline() != highlight.rgb());
        tab.changeStyles(true);
        QCOMPARE(underline(), tab.palette().color(QPalette::Highlight).rgb());
        QCOMPARE(underline(), highlight.rgb());
        QApplication::setPalette(original);
    }
};

KX_TEST(TestControllerTabs)
#include "tst_controllertabs.moc"

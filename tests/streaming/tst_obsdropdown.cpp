/*
 * Clicks the button with real mouse events while a UiPrompts script stands in for the person at
 * the menu: it supplies the answers in order and records what each menu offered. The first tests
 * check the way from click to menu to new text and signal, the last one how editing the list of
 * choices changes the text. A script has to exist before the click that opens a menu, because the
 * answer is taken during that click.
 */
#include "kxtestenv.h"

#include "common/uiprompts.h"
#include "streaming/obsdropdownselectbutton.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

// The drop-down chooser of the OBS actions panel.
class TestObsDropDown : public QObject
{
    Q_OBJECT

    static void leftClick(OBSDropDownSelectButton &button)
    {
        QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }

private slots:
    void menuMarksTheCurrentChoice_data()
    {
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<QString>("text");
        // An empty value here means that no entry is marked, as in the "Z" row, where the text is
        // not among the operations.
        QTest::addColumn<QString>("marked");
        QTest::newRow("current in the list") << QStringList{"A", "B", "C"} << "B"
                                             << "B";
        QTest::newRow("empty text: the first") << QStringList{"A", "B"} << QString() << "A";
        QTest::newRow("unknown text: none") << QStringList{"A", "B"} << "Z" << QString();
        QTest::newRow("duplicates: the first of them") << QStringList{"A", "B", "B"} << "B"
                                                       << "B";
        QTest::newRow("case counts") << QStringList{"scene", "Scene"} << "Scene"
                                     << "Scene";
    }
    void menuMarksTheCurrentChoice()
    {
        QFETCH(QStringList, operations);
        QFETCH(QString, text);
        QFETCH(QString, marked);
        OBSDropDownSelectButton button;
        button.resize(120, 24);
        button.insertOBSOperation(operations);
        button.setText(text);
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::dismiss());
        leftClick(button);
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().first().entries, operations);
        QCOMPARE(script.asked().first().markedEntry, marked);
        // The menu opens at the button's lower left corner, in global coordinates.
        QCOMPARE(script.asked().first().position, button.mapToGlobal(QPoint(0, button.height())));
        QCOMPARE(button.text(), text); // dismissed: unchanged
    }

    void pickingEmitsOnlyForAnotherChoice()
    {
        OBSDropDownSelectButton button;
        button.insertOBSOperation(QList<QString>{"Scene", "Interview"});
        button.setText("Scene");
        QSignalSpy changes(&button, &OBSDropDownSelectButton::selectChange);
        UiPrompts::Script script;
        // Two answers for two clicks. The first picks the text already shown and must emit
        // nothing, so the single signal counted later belongs to "Interview".
        script.then(UiPrompts::Answer::choose("Scene")).then(UiPrompts::Answer::choose("Interview"));
        leftClick(button);
        QVERIFY(changes.isEmpty());
        leftClick(button);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().toString(), QStringLiteral("Interview"));
        QCOMPARE(button.text(), QStringLiteral("Interview"));
    }

    void clicksThatOpenNothing()
    {
        OBSDropDownSelectButton button;
        UiPrompts::Script script;
        leftClick(button); // no operations
        button.insertOBSOperation("A");
        QTest::mouseClick(&button, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseClick(&button, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(script.asked().isEmpty());
    }

    void removalsFixTheText()
    {
        OBSDropDownSelectButton button;
        // The empty entry sits in the middle so that it becomes the first one once "A" is removed.
        button.insertOBSOperation(QList<QString>{"A", "", "B"});
        button.setText("B");
        button.removeOBSOperation("A"); // not the text: stays
        QCOMPARE(button.text(), QStringLiteral("B"));
        button.removeOBSOperation(""); // an empty choice is never removed
        QCOMPARE(button.operations(), (QList<QString>{"", "B"}));
        button.removeOBSOperation("B");
        QCOMPARE(button.text(), QString()); // the first remaining one, here empty
        button.insertOBSOperation("C");
        button.setText("C");
        // Clearing keeps the text, whereas removing the entry that is shown replaces it with the
        // first one left.
        button.clearOBSOperation();
        QCOMPARE(button.text(), QStringLiteral("C"));
        QVERIFY(button.operations().isEmpty());
        button.insertOBSOperation(QList<QString>{"X", "Y"});
        button.setText("Y");
        // Of X and Y only X remains, and the text follows it.
        button.removeOBSOperation("Y");
        QCOMPARE(button.text(), QStringLiteral("X"));
    }
};

KX_TEST(TestObsDropDown)
#include "tst_obsdropdown.moc"

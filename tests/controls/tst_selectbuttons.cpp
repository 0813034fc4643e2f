/*
 * Exercises two push buttons that open a menu of entries, KXBaseSelectButton and
 * CustomSelectButton, and a delegate that paints list items. The base button pairs each text with
 * a hidden value and keeps its lists, its menu, its shown text and its current index as separate
 * state, so many checks compare one of these with another after an edit. User choices are played
 * through UiPrompts::Script, which must exist before a click or showMenu() opens the menu and
 * afterwards reports what was asked.
 */
#include "kxtestenv.h"

#include "common/uiprompts.h"
#include "controls/customselectbutton.h"
#include "common/customstyleitemdelegate.h"
#include "common/kxbaseselectbutton.h"

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using Answer = UiPrompts::Answer;

namespace {

// Reads the entries from the menu itself, so that the checks can compare it with the lists the
// button keeps beside it.
QStringList menuTexts(const QMenu *menu)
{
    return UiPrompts::entriesOf(menu);
}

} // namespace

class TestSelectButtons : public QObject
{
    Q_OBJECT
private slots:
    void setItemsKeepsFirstOfEqualPairs_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("expectedTexts");
        QTest::addColumn<QStringList>("expectedHidden");
        QTest::newRow("equal pair once") << QStringList{"a", "b", "a"} << QStringList{"1", "2", "1"}
                                         << QStringList{"a", "b"} << QStringList{"1", "2"};
        // Text and hidden value together identify an entry: a/1 and a/3 are different and both
        // stay, while a second a/1 is dropped.
        QTest::newRow("same text, other value") << QStringList{"a", "b", "a"} << QStringList{"1", "2", "3"}
                                                << QStringList{"a", "b", "a"} << QStringList{"1", "2", "3"};
        // With no hidden list each value counts as empty, so the two "a" entries form equal pairs
        // and one goes. The hidden list is still filled up to the length of the texts.
        QTest::newRow("no hidden values")
            << QStringList{"a", "b", "a"} << QStringList{} << QStringList{"a", "b"} << QStringList{"", ""};
        QTest::newRow("extra hidden values ignored")
            << QStringList{"a"} << QStringList{"1", "2"} << QStringList{"a"} << QStringList{"1"};
    }
    void setItemsKeepsFirstOfEqualPairs()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, expectedTexts);
        QFETCH(QStringList, expectedHidden);
        KXBaseSelectButton button;
        // Gives the button a known text and index before the real list arrives. "old" is in none
        // of the new lists, so finding it afterwards proves that setItems() touches neither.
        button.setItems({"old"});
        button.setDefaultItem(0);
        button.setItems(texts, hidden);
        QCOMPARE(button.getItems(), expectedTexts);
        QCOMPARE(button.getHIddenItems(), expectedHidden);
        QCOMPARE(menuTexts(button.menu()), expectedTexts);
        // The shown text and index stay as they were.
        QCOMPARE(button.getDefaultItem(), QString("old"));
        QCOMPARE(button.getDefaultItemIndex(), 0);
    }

    // Only a choice of the user emits; an equal text at another position counts as a change on
    // the base button and not on the plain one; the setters never emit.
    void userChoices_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("emitted"); // -1: nothing
        QTest::addColumn<QString>("shown");
        QTest::newRow("base: another entry") << false << 1 << 1 << "B";
        QTest::newRow("base: the current entry") << false << 0 << -1 << "A";
        // Position 3 holds the second "A" on both buttons. The base button compares positions, so
        // moving from 0 to 3 emits 3 although the text stays the same.
        QTest::newRow("base: same text elsewhere") << false << 3 << 3 << "A";
        QTest::newRow("plain: another entry") << true << 1 << 1 << "B";
        QTest::newRow("plain: the current entry") << true << 0 << -1 << "A";
        QTest::newRow("plain: same text elsewhere") << true << 3 << -1 << "A";
    }
    void userChoices()
    {
        QFETCH(bool, plain);
        QFETCH(int, chosen);
        QFETCH(int, emitted);
        QFETCH(QString, shown);
        KXBaseSelectButton base;
        CustomSelectButton custom;
        // The two classes share only QPushButton here, and the conditional needs one common
        // pointer type.
        QPushButton *button = plain ? static_cast<QPushButton *>(&custom) : &base;
        if (plain) {
            custom.setItems({"A", "B", "C"});
            // Inserted separately because setItems() on the plain button keeps only one of two
            // equal texts.
            custom.insertItem(3, "A");
            custom.setDefaultItem("A");
        } else {
            base.setItems({"A", "B"}, {"1", "2"});
            // The separator takes position 2, which puts the second "A" at position 3, as on the
            // plain button.
            base.addSeparatorItem();
            base.addItem("A", "3");
            // The hidden value "1" selects the first "A", so each base row starts from position 0.
            base.setDefaultItem("A", "1");
        }
        button->show();
        // QPushButton does not declare this signal, so the spy connects by name at run time
        // through the common pointer.
        QSignalSpy spy(button, SIGNAL(sigIndexChanged(int)));
        QCOMPARE(button->text(), QString("A"));
        QVERIFY(spy.isEmpty());

        UiPrompts::Script script;
        // Queued before the click, since the menu takes its answer while the click is still being
        // handled.
        script.then(Answer::chooseAt(chosen));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(spy.size(), emitted < 0 ? 0 : 1);
        if (emitted >= 0)
            QCOMPARE(spy.first().first().toInt(), emitted);
        QCOMPARE(button->text(), shown);
        // The menu opens under the button's bottom-left corner.
        QCOMPARE(script.asked().first().position, button->mapToGlobal(QPoint(0, button->height())));
    }

    // Only the left button opens the menu, on release; an empty base menu never opens, a plain
    // one does.
    void onlyALeftReleaseOpens()
    {
        KXBaseSelectButton base;
        base.setItems({"A"});
        base.show();
        UiPrompts::Script script;
        QTest::mouseClick(&base, Qt::RightButton);
        QTest::mouseClick(&base, Qt::MiddleButton);
        // A press alone must not open the menu. The count is still 0 after it and becomes 1 with
        // the release.
        QTest::mousePress(&base, Qt::LeftButton);
        QCOMPARE(script.asked().size(), 0);
        QTest::mouseRelease(&base, Qt::LeftButton);
        QCOMPARE(script.asked().size(), 1);

        // Unlike setItems(), clearing also resets the shown text and the index.
        base.clearItems();
        QCOMPARE(base.getDefaultItem(), QString());
        QCOMPARE(base.getDefaultItemIndex(), 0);
        // The count stays at 1 because the base button has no entries left. The empty plain button
        // below raises it to 2 in the same script.
        QTest::mouseClick(&base, Qt::LeftButton);
        QCOMPARE(script.asked().size(), 1);

        CustomSelectButton plain;
        plain.show();
        QTest::mouseClick(&plain, Qt::LeftButton);
        QCOMPARE(script.asked().size(), 2);
    }

    // The mark goes to the current position, else the first entry showing the button text, else
    // the first entry; the menu is as wide as the longest entry plus 64 and never narrower than
    // the button.
    void markAndWidth_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("marked");
        // The position wins over the text: index 2 marks "Middle one" although the button shows
        // "Short".
        QTest::newRow("by position") << 2 << "Short"
                                     << "Middle one";
        QTest::newRow("out of range, by text") << 9 << "Middle one"
                                               << "Middle one";
        QTest::newRow("out of range, no text") << 9 << ""
                                               << "Short";
        // A text that matches no entry leaves the menu without a mark, whereas an empty text marks
        // the first entry.
        QTest::newRow("out of range, unknown text") << 9 << "None"
                                                    << "";
    }
    void markAndWidth()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, marked);
        const QStringList entries{"Short", "A much longer entry", "Middle one", "Same length entry!!"};
        KXBaseSelectButton state;
        state.resize(120, 24);
        // An index past the end stays when a longer list is replaced by a shorter one.
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten << QString::number(i);
        // Ten entries make index 9 valid at the moment it is set. The list of four that follows
        // leaves it out of range, which is the state the last three rows need.
        state.setItems(ten);
        state.setDefaultItem(index);
        state.setItems(entries);
        // Changes only the shown text, so text and index can disagree; the next check confirms the
        // index did not move.
        state.setText(text);
        QCOMPARE(state.getDefaultItemIndex(), index);

        UiPrompts::Script script;
        script.then(Answer::dismiss());
        state.showMenu();
        QCOMPARE(script.asked().first().markedEntry, marked);
        // This entry and "Same length entry!!" both have 19 characters. The expected width is
        // measured on the earlier one, in the menu's own font.
        const int advance = QFontMetrics(state.menu()->font()).horizontalAdvance("A much longer entry");
        QCOMPARE(state.menu()->minimumWidth(), qMax(advance + 64, state.width()));
        // The row without a mark is skipped, because the default action may then be null.
        if (!marked.isEmpty())
            QVERIFY(!state.menu()->defaultAction()->icon().isNull());
    }

    void editingKeepsListsAndMenuTogether()
    {
        KXBaseSelectButton button;
        button.setItems({"A", "B", "A"}, {"1", "2", "3"});
        // The hidden value decides between equal texts: A/3 is at position 2, not 0. The pair A/9
        // below does not exist, so the index stays at 2.
        button.setDefaultItem("A", "3");
        QCOMPARE(button.getDefaultItemIndex(), 2);
        button.setDefaultItem("A", "9");
        QCOMPARE(button.getDefaultItemIndex(), 2);

        // Finds the entry by its whole pair and renames it in the list and in the menu. A pair
        // that is not found returns false.
        QVERIFY(button.changeItem("A", "3", "Z", "26"));
        QCOMPARE(menuTexts(button.menu()), QStringList({"A", "B", "Z"}));
        QCOMPARE(button.getDefaultItem(), QString("A")); // the shown text waits for a choice
        QVERIFY(!button.changeItem("Q", "", "R", ""));

        button.insertItem(1, "N", "14");
        QCOMPARE(button.getItems(), QStringList({"A", "N", "B", "Z"}));
        QCOMPARE(menuTexts(button.menu()), button.getItems());
        // A position past the end is accepted. The check asks only that the list and the menu
        // still agree.
        button.insertItem(99, "End", "e");
        QCOMPARE(menuTexts(button.menu()), button.getItems());

        // Removing the second "A"-like pair takes its own menu entry, not the first equal text.
        button.setItems({"A", "B", "A"}, {"1", "2", "3"});
        button.removeItem("A", "3");
        QCOMPARE(button.getHIddenItems(), QStringList({"1", "2"}));
        QCOMPARE(menuTexts(button.menu()), QStringList({"A", "B"}));
        // Removing an unknown pair changes nothing.
        button.removeItem("nothing", "");
        QCOMPARE(button.getItems().size(), 2);

        // A separator occupies a position in both lists with an empty text and value. After A and
        // B it is entry 2, and code that walks the lists has to expect it. An index past the end,
        // such as 7, also reads as empty.
        button.addSeparatorItem();
        QCOMPARE(button.getItem(2), QString());
        QCOMPARE(button.getHIddenItem(2), QString());
        QCOMPARE(button.getItem(7), QString());
        QHash<int, QString> map{{0, "uuid-a"}};
        button.setItemIndexUUID(map);
        QCOMPARE(button.getItemIndexUUID(), map);

        CustomSelectButton plain;
        plain.setItems({"x", "y", "x"});
        QCOMPARE(plain.getItems(), QStringList({"x", "y"}));
        // Only two entries are left after the duplicate is dropped, so 5 is out of range and the
        // shown text is empty.
        plain.setDefaultItem(5);
        QCOMPARE(plain.text(), QString());
        plain.removeItem("x");
        QCOMPARE(menuTexts(plain.menu()), QStringList({"y"}));
    }

    // Items are painted as without keyboard focus.
    void delegateDropsTheFocusFrame()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem("Row"));
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 80, 20);
        option.state = QStyle::State_Enabled | QStyle::State_HasFocus;
        option.text = "Row";
        // Paints one row into a fresh image with the given state. Everything else is copied from
        // the shared option, so two results can differ only through the delegate or the state.
        auto render = [&](const QStyledItemDelegate &delegate, QStyle::State state) {
            QImage image(80, 20, QImage::Format_ARGB32);
            // A new QImage holds undefined pixels. Without the fill, equal paintings could compare
            // as different.
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOptionViewItem copy(option);
            copy.state = state;
            delegate.paint(&painter, copy, model.index(0, 0));
            return image;
        };
        QStyledItemDelegate standard;
        CustomStyleItemDelegate custom;
        const QImage withFocus = render(standard, option.state);
        const QImage withoutFocus = render(standard, QStyle::State_Enabled);
        // Guards the comparison below: in a style that draws no focus frame, the custom delegate
        // would pass without doing anything.
        QVERIFY2(withFocus != withoutFocus, "the style draws no focus frame: nothing to check");
        QCOMPARE(render(custom, option.state), withoutFocus);
    }
};

KX_TEST(TestSelectButtons)
#include "tst_selectbuttons.moc"

#include "kxtestenv.h"

#include "common/uiprompts.h"
#include "controls/hotkeyselectbutton.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

#include <QCheckBox>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

using Answer = UiPrompts::Answer;

namespace {

// Every pickable entry of the menu, submenus included, in menu order: the key names they carry
// (shownTexts: what they show).
QStringList pickable(const QMenu *menu, bool shownTexts = false)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isEnabled() || qobject_cast<QWidgetAction *>(action))
            continue;
        if (action->menu())
            texts << pickable(action->menu(), shownTexts);
        else
            texts << (shownTexts || action->data().toString().isEmpty() ? action->text() : action->data().toString());
    }
    return texts;
}

QCheckBox *comboBox(QMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions()) {
        QMenu *sub = action->menu();
        if (!sub)
            continue;
        for (QAction *inner : sub->actions()) {
            if (auto *panel = qobject_cast<QWidgetAction *>(inner)) {
                for (QCheckBox *box : panel->defaultWidget()->findChildren<QCheckBox *>()) {
                    if (box->property("keyName").toString() == name)
                        return box;
                }
            }
        }
    }
    return nullptr;
}

// An answer that clicks the named boxes (twice for a name given twice), then picks the key.
UiPrompts::Responder tickThenPick(const QStringList &ticks, const QString &key)
{
    return [ticks, key](const UiPrompts::Request &request) {
        for (const QString &name : ticks) {
            QCheckBox *box = comboBox(request.menu, name);
            if (box)
                box->click();
        }
        return key.isEmpty() ? Answer::dismiss() : Answer::choose(key);
    };
}

} // namespace

class TestHotkeyChooser : public QObject
{
    Q_OBJECT
private slots:
    // The result lists the checked modifiers in name order, then the picked key.
    void pickedCombinations_data()
    {
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected"); // empty: nothing emitted
        QTest::newRow("two modifiers in name order")
            << QStringList{"L-Shift", "L-Control"} << "A" << QStringList{"L-Control", "L-Shift", "A"};
        // Entries show the names of a keyboard here and report the key table's names.
        QTest::newRow("hotkeys-only modifier") << QStringList{} << "Alt" << QStringList{"Option"};
        QTest::newRow("tab") << QStringList{} << "Tab" << QStringList{"Tab"};
        QTest::newRow("ticked and unticked") << QStringList{"R-Option", "R-Option"} << "F5" << QStringList{"F5"};
        QTest::newRow("right-hand, numeric pad") << QStringList{"R-Control", "R-Shift", "L-Option"} << "NumPad Enter"
                                                 << QStringList{"L-Option", "R-Control", "R-Shift", "NumPad Enter"};
        QTest::newRow("dismissed") << QStringList{"L-Shift"} << "" << QStringList{};
        QTest::newRow("heading") << QStringList{} << "Manually Select Hotkeys" << QStringList{};
    }
    void pickedCombinations()
    {
        QFETCH(QStringList, ticks);
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        HotkeySelectButton button;
        button.show();
        QSignalSpy spy(&button, &HotkeySelectButton::selectHotKeyList);
        UiPrompts::Script script;
        script.then(tickThenPick(ticks, key));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(spy.size(), expected.isEmpty() ? 0 : 1);
        if (!expected.isEmpty())
            QCOMPARE(spy.first().first().value<QList<QString>>(), QList<QString>(expected));
        // Beside the button, at its top-right corner.
        QCOMPARE(script.asked().first().position, button.mapToGlobal(QPoint(button.width(), 0)));
    }

    // Each opening starts unticked and builds the same menu again; "Fn" only when asked for.
    void reopeningStartsAfresh()
    {
        HotkeySelectButton button;
        button.show();
        UiPrompts::Script script;
        script.then(tickThenPick({"L-Shift"}, ""));
        QStringList first;
        bool stillTicked = true;
        script.then([&](const UiPrompts::Request &request) {
            first = pickable(request.menu);
            stillTicked = comboBox(request.menu, "L-Shift")->isChecked();
            return Answer::dismiss();
        });
        QTest::mouseClick(&button, Qt::RightButton);
        QTest::mouseClick(&button, Qt::MiddleButton);
        QCOMPARE(script.asked().size(), 0);
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(!stillTicked);
        QCOMPARE(button.menu()->findChildren<QMenu *>().size(), 5);
        QCOMPARE(first.size(), 36 + 4 + 11 + 17 + 20 + 11 + 3 + 3);
        QVERIFY(!first.contains("Fn"));
        QCOMPARE(script.asked().last().entries.size(), 35);

        button.setShowFunctionKeys(true);
        QStringList withFn;
        script.then([&](const UiPrompts::Request &request) {
            withFn = pickable(request.menu);
            return Answer::dismiss();
        });
        button.showMenu();
        QCOMPARE(withFn.last(), QString("Fn"));
        QCOMPARE(script.asked().last().entries.size(), 37);
        QCOMPARE(button.menu()->findChildren<QMenu *>().size(), 5);
    }

    // A keyboard here has Tab, Ctrl and Alt: the menu and the combination panel say so, and
    // list no key of another system's keyboard.
    void showsTheNamesOfThisKeyboard()
    {
        HotkeySelectButton button;
        QStringList shown;
        UiPrompts::Script script;
        script.then([&](const UiPrompts::Request &request) {
            shown = pickable(request.menu, true);
            for (QCheckBox *box : request.menu->findChildren<QCheckBox *>())
                shown << box->text();
            return Answer::dismiss();
        });
        button.showMenu();
        for (const char *name : {"Tab", "Ctrl", "Alt", "R-Ctrl", "R-Alt", "L-Ctrl", "L-Alt", "L-Shift"})
            QVERIFY2(shown.contains(QLatin1String(name)), name);
        for (const QString &text : shown) {
            for (const char *foreign : {"Tap", "Option", "Command", "Control"})
                QVERIFY2(!text.contains(QLatin1String(foreign)), qPrintable(text));
        }
    }

    // Every name the menu offers is a key of the key table, and the name a captured key is
    // shown with reads back as the same key.
    void everyMenuNameIsAKnownKey()
    {
        HotkeySelectButton button;
        button.setShowFunctionKeys(true);
        QStringList names;
        UiPrompts::Script script;
        script.then([&](const UiPrompts::Request &request) {
            names = pickable(request.menu);
            return Answer::dismiss();
        });
        button.showMenu();
        names << HotkeySelectButton().modifierMap().keys();
        HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
        QSet<int> codes;
        for (const QString &name : names) {
            const int code = table->getValue(name);
            QVERIFY2(code >= 0 && code < 128, qPrintable(name));
            QCOMPARE(table->getValue(table->getKey_Show(quint16(code))), code);
            codes.insert(code);
        }
        // Distinct keys: only the offered modifiers have two names (hotkeys-only and combination).
        QCOMPARE(codes.size(), names.size() - 6);
        QCOMPARE(table->getValue("Not a key"), -1);
        QCOMPARE(table->getValue_Show("Not a key"), quint16(0xFFFF));
    }

    // A stored code is named as a keyboard here labels its key, wherever it is shown; the names
    // of the codes' own platform still read back as the same keys.
    void keysAreNamedAsThisKeyboardLabelsThem_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("otherSpellings");
        QTest::newRow("Insert") << 114 << "Insert" << QStringList{"Help"};
        QTest::newRow("Delete") << 117 << "Delete" << QStringList{"ForwardDelete", "Del"};
        QTest::newRow("Backspace") << 51 << "Backspace" << QStringList();
        QTest::newRow("Page Up") << 116 << "PgUp" << QStringList{"PageUp"};
        QTest::newRow("Page Down") << 121 << "PgDown" << QStringList{"PageDown"};
        QTest::newRow("left arrow") << 123 << "\u2190" << QStringList{"Left"};
        QTest::newRow("number pad") << 65 << "NumPad ." << QStringList{"Num ."};
        QTest::newRow("letter") << 0 << "A" << QStringList();
    }
    void keysAreNamedAsThisKeyboardLabelsThem()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QStringList, otherSpellings);
        HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
        QCOMPARE(table->getKey(quint8(code)), name);
        QCOMPARE(table->getKey_Show(quint16(code)), name);
        QCOMPARE(table->getValue(name), code);
        for (const QString &spelling : std::as_const(otherSpellings))
            QCOMPARE(table->getValue(spelling), code);
    }

    // Display symbols, function keys, modifiers, and the bytes of a USB keyboard report.
    void keyTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("function");
        QTest::addColumn<bool>("modifier");
        QTest::addColumn<int>("usage");
        QTest::addColumn<int>("modifierBit");
        QTest::newRow("A") << "A" << 0 << false << false << 0x04 << 0;
        QTest::newRow("Z") << "Z" << 6 << false << false << 0x1D << 0;
        QTest::newRow("0") << "0" << 29 << false << false << 0x27 << 0;
        QTest::newRow("Tap") << "Tap" << 48 << false << false << 0x2B << 0;
        QTest::newRow("Backspace") << "Backspace" << 51 << false << false << 0x2A << 0;
        QTest::newRow("Del") << "Del" << 117 << false << false << 0x4C << 0;
        QTest::newRow("Insert") << "Insert" << 114 << false << false << 0x49 << 0;
        QTest::newRow("left arrow") << "\u2190" << 123 << false << false << 0x50 << 0;
        QTest::newRow("NumPad 0") << "NumPad 0" << 82 << false << false << 0x62 << 0;
        QTest::newRow("F1") << "F1" << 122 << true << false << 0x3A << 0;
        QTest::newRow("F20") << "F20" << 90 << true << false << 0x6F << 0;
        QTest::newRow("Fn") << "Fn" << 63 << true << false << 0 << 0;
        QTest::newRow("backslash") << "\\" << 42 << false << false << 0x31 << 0;
        QTest::newRow("command symbol") << "\u2318" << 55 << false << true << 0xE3 << 0x08;
        QTest::newRow("right command symbol") << "R\u2318" << 54 << false << true << 0xE7 << 0x80;
        QTest::newRow("control symbol") << "\u2303" << 59 << false << true << 0xE0 << 0x01;
        QTest::newRow("right control symbol") << "R\u2303" << 62 << false << true << 0xE4 << 0x10;
        QTest::newRow("shift symbol") << "\u21E7" << 56 << false << true << 0xE1 << 0x02;
        QTest::newRow("right shift symbol") << "R\u21E7" << 60 << false << true << 0xE5 << 0x20;
        QTest::newRow("option symbol") << "\u2325" << 58 << false << true << 0xE2 << 0x04;
        QTest::newRow("right option symbol") << "R\u2325" << 61 << false << true << 0xE6 << 0x40;
        QTest::newRow("L-Win") << "L-Win" << 55 << false << true << 0xE3 << 0x08;
        QTest::newRow("R-Alt") << "R-Alt" << 61 << false << true << 0xE6 << 0x40;
    }
    void keyTable()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QFETCH(bool, function);
        QFETCH(bool, modifier);
        QFETCH(int, usage);
        QFETCH(int, modifierBit);
        HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
        QCOMPARE(int(table->getValue_Show(name)), code);
        QCOMPARE(table->isFunctionsKey(quint16(code)), function);
        QCOMPARE(table->isModifiers(quint16(code)), modifier);
        QCOMPARE(int(table->mapToHardwareKey(quint16(code))), usage);
        QCOMPARE(int(table->mapToHardwareModifiersKey(quint16(code))), modifierBit);
    }
};

KX_TEST(TestHotkeyChooser)
#include "tst_hotkeychooser.moc"

#include "kxtestenv.h"

#include "celltesthelpers.h"

#include "kxlibrary/hotkeykeyvaluehandler.h"

#include <QSignalSpy>
#include <QTest>

using namespace CellTest;

namespace {

void giveAction(KXActionCanvasLabel &cell, const QString &uuid, const QJsonObject &settings)
{
    ActionData record = cell.record().getActionData();
    record.UUID = uuid;
    record.coordinates = "1,2";
    record.Settings = settings;
    cell.record().setActionData(record);
}

QJsonObject entry(const QJsonObject &fields)
{
    QJsonObject result = KXCellRecord::emptyHotkeyEntry();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

} // namespace

class TestCellSettings : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
    }

    void cleanup() { KXProfileManager::release(); }

    void defaultsOfMissingOrMistypedKeys()
    {
        KXActionCanvasLabel cell(nullptr);
        giveAction(cell, "com.brenwick.kexora.system.text",
                   QJsonObject{{"volume", "loud"}, {"path", 7}, {"networkPort", "8080"}});
        QVERIFY(cell.record().getWebActionIsOpenInBrowser());
        QVERIFY(cell.record().getTextActionUseCopyAndPaste());
        QVERIFY(!cell.record().getTextActionIsSendingEnter());
        QCOMPARE(cell.record().getSoundboardActionVolume(), 50);
        QCOMPARE(cell.record().getMouseEventActionEventIndexKnob(), -1);
        QCOMPARE(cell.record().getMouseEventActionButtonIndexKnob(), -1);
        QVERIFY(cell.record().getWebActionUrl().isEmpty());
        QCOMPARE(cell.record().getNetworkPort(), QString("8080"));
        QCOMPARE(cell.record().getHotkeyActionKeyModifiers(), 65536);
    }

    void pageIndex_data()
    {
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<int>("expected");
        QTest::newRow("absent") << QJsonObject() << 1;
        QTest::newRow("text") << QJsonObject{{"PageIndex", "3"}} << 0;
        QTest::newRow("number") << QJsonObject{{"PageIndex", 4}} << 4;
    }

    void pageIndex()
    {
        QFETCH(QJsonObject, settings);
        QFETCH(int, expected);
        KXActionCanvasLabel cell(nullptr);
        giveAction(cell, "com.brenwick.kexora.page.goto", settings);
        QCOMPARE(cell.record().getPageIndex(), expected);
    }

    void selectedStepIsReadButCycleOptionsStayTheHosts()
    {
        KXActionCanvasLabel cell(nullptr);
        giveAction(cell, "com.brenwick.kexora.multiactions.routine",
                   QJsonObject{{"enablingCycle", 1}, {"path", "host"}});
        KXActionCanvasLabelTestAccess::setRecordField(
            cell, &ActionData::Actions,
            QJsonArray{QJsonObject{},
                       QJsonObject{{"Settings", QJsonObject{{"path", "https://step1"}, {"enablingCycle", 9}}}}});
        cell.record().setMultiActionItemIndex(1);
        QCOMPARE(cell.record().getWebActionUrl(), QString("https://step1"));
        QCOMPARE(cell.record().getmultiactionCycleIndex(), 1);
        cell.record().setMultiActionItemIndex(7);
        QVERIFY(cell.record().getWebActionUrl().isEmpty());
    }

    void profileUUIDUnchangedStoresNothing()
    {
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        giveAction(cell, "com.brenwick.kexora.profile.rotate", QJsonObject{{"ProfileUUID", "P1"}});
        const QByteArray before = KXTest::readFile(mainFolder() + "/manifest.json");
        cell.record().setActionProfileUUID("P1");
        QCOMPARE(KXTest::readFile(mainFolder() + "/manifest.json"), before);
        cell.record().setActionProfileUUID("P2");
        QCOMPARE(storedAction(mainFolder(), "1,2").value("Settings").toObject().value("ProfileUUID").toString(),
                 QString("P2"));
        cell.record().setPageIndex(3);
        QCOMPARE(storedAction(mainFolder(), "1,2").value("Settings").toObject(),
                 QJsonObject({{"ProfileUUID", "P2"}, {"PageIndex", 3}}));
    }

    void hotkeyFieldForms()
    {
        const QJsonObject combined{{"Coalesce", true},
                                   {"Hotkeys",
                                    QJsonArray{entry({{"KeyCmd", true}, {"VKeyCode", 0}}), entry({{"VKeyCode", 12}})}}};
        QVERIFY(KXCellRecord::getMultiactionItemHotkeyActionModifierKey(combined, "KeyCmd", 0));
        QCOMPARE(KXCellRecord::getMultiactionItemHotkeyActionCode(combined, "VKeyCode", 1), 12);
        QCOMPARE(KXCellRecord::getMultiactionItemHotkeyActionCode(combined, "VKeyCode", 2), -1);
        QVERIFY(!KXCellRecord::getMultiactionItemHotkeyActionModifierKey(combined, "KeyCmd", 2));

        const QJsonObject flat{{"KeyShift", true}, {"VKeyCode", 36}, {"Coalesce", "true"}};
        QVERIFY(KXCellRecord::getMultiactionItemHotkeyActionModifierKey(flat, "KeyShift", 2));
        QCOMPARE(KXCellRecord::getMultiactionItemHotkeyActionCode(flat, "VKeyCode", 9), 36);
        QCOMPARE(KXCellRecord::getMultiactionItemHotkeyActionCode(flat, "NativeCode", 0), -1);
    }

    void resetHotkey_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<int>("entryNumber");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("knob") << "Knob"
                              << "com.velmora.kexora.knob.hotkey" << 1 << QList<int>{1, -1, 3};
        QTest::newRow("hotkey switch") << "Keypad"
                                       << "com.brenwick.kexora.system.hotkeySwitch" << 0 << QList<int>{-1, 2, 3};
        QTest::newRow("knob, out of range") << "Knob"
                                            << "x" << 3 << QList<int>{1, 2, 3};
        QTest::newRow("plain hotkey") << "Keypad"
                                      << "com.brenwick.kexora.system.hotkey" << 1 << QList<int>{-1, -1, -1};
    }

    void resetHotkey()
    {
        QFETCH(QString, controller);
        QFETCH(QString, uuid);
        QFETCH(int, entryNumber);
        QFETCH(QList<int>, codes);
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        cell.record().setController(controller);
        giveAction(cell, uuid,
                   QJsonObject{{"Hotkeys", QJsonArray{entry({{"VKeyCode", 1}}), entry({{"VKeyCode", 2}}),
                                                      entry({{"VKeyCode", 3}}), entry({{"VKeyCode", 4}})}},
                               {"other", 5}});
        cell.record().resetHotkeyActionSettings(entryNumber);
        const QJsonObject settings = storedAction(mainFolder(), "1,2").value("Settings").toObject();
        QVERIFY(settings.value("Coalesce").toBool());
        QCOMPARE(settings.value("other").toInt(), 5);
        const QJsonArray hotkeys = settings.value("Hotkeys").toArray();
        QCOMPARE(hotkeys.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(hotkeys.at(i).toObject().value("VKeyCode").toInt(), codes.at(i));
    }

    void displayString()
    {
        const QString aName = HotkeyKeyValueHandler::instance()->getKey(0);
        QCOMPARE(aName, QString("A"));
        KXActionCanvasLabel cell(nullptr);
        giveAction(cell, "com.brenwick.kexora.system.hotkey",
                   QJsonObject{{"Coalesce", true},
                               {"Hotkeys", QJsonArray{entry({{"KeyCmd", true}, {"KeyShift", true}, {"VKeyCode", 0}}),
                                                      entry({{"RKeyCtrl", true}})}}});
        QCOMPARE(cell.record().getHotkeyActionDisplayString(0), QStringList({"L-Command", "L-Shift", "A"}));
        QCOMPARE(cell.record().getHotkeyActionDisplayString(1), QStringList({"R-Control"}));
        QVERIFY(cell.record().getHotkeyActionDisplayString(2).isEmpty());

        // The older kinds read the "_Mac" fields of entry 0, whatever entry is asked for.
        giveAction(cell, "com.brenwick.kexora.hotkey.old",
                   QJsonObject{
                       {"KeyOption_Mac", true}, {"VKeyCode_Mac", 256 + 36}, {"KeyModifiers_Mac", 3}, {"KeyCmd", true}});
        QCOMPARE(cell.record().getHotkeyActionDisplayString(1), QStringList({"L-Option", "Return"}));
        QCOMPARE(cell.record().getHotkeyActionKeyModifiers(), 3);
        // A code without a name adds nothing.
        giveAction(cell, "com.brenwick.kexora.system.hotkey", QJsonObject{{"VKeyCode", 52}});
        QVERIFY(cell.record().getHotkeyActionDisplayString(0).isEmpty());
    }
};

KX_TEST(TestCellSettings)
#include "tst_cellsettings.moc"

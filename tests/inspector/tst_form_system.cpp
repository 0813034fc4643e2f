/*
 * Checks which shortcut text a touch-bar action gets and how the multimedia form stores a chosen
 * operation. The first test is driven by a table and compares the form's static lookup with what a
 * filled form shows; the second emits the operation button's signal and follows the value into the
 * record, the stored settings and the last edited record. Both need the fixture profile from
 * init(), because the action is placed in it.
 */
#include "kxtestenv.h"

#include "inspformstesthelpers.h"

#include "controls/multimediaactionselectbutton.h"
#include "inspector/forms/kxsystemfunctionforms.h"

#include <QSignalSpy>
#include <QTest>

// The touch-bar shortcut form and the multimedia form.
class TestFormSystem : public QObject
{
    Q_OBJECT

    static QString touchbar(const char *kind) { return QStringLiteral("com.brenwick.kexora.touchbar.") + kind; }
    static QString multimedia() { return QStringLiteral("com.brenwick.kexora.system.multimedia"); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(CellTest::installFixtureProfile());
    }
    void cleanup() { KXProfileManager::release(); }

    void shortcutsOfTheTouchbarActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("notification centre") << touchbar("notificationcenter") << QString::fromUtf8("⌃⌥⌘T");
        QTest::newRow("do not disturb") << touchbar("dndmode") << QString::fromUtf8("⌃⌥⌘W");
        QTest::newRow("show desktop") << touchbar("showdesktop") << "F11";
        QTest::newRow("screen lock") << touchbar("screenlock") << QString::fromUtf8("⌃⌘Q");
        QTest::newRow("siri has none") << touchbar("siri") << QString();
        // The id ends like the touch-bar lock action but lacks the "touchbar" part, so the lookup
        // must not go by the last word alone.
        QTest::newRow("not a touch-bar action") << "com.brenwick.kexora.screenlock" << QString();
    }

    void shortcutsOfTheTouchbarActions()
    {
        QFETCH(QString, action);
        QFETCH(QString, shortcut);
        // The lookup is static and needs no form or cell, so it is checked before either exists.
        QCOMPARE(KXTouchbarShortcutForm::shortcutText(action), shortcut);

        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, action, QJsonObject());
        KXTouchbarShortcutForm form;
        form.fill(&cell, -1);
        // The text is the same on every platform; whether the form has content to show depends on
        // the platform as well.
        QCOMPARE(form.shownShortcut(), shortcut);
        // The shortcuts and the keyboard settings are macOS's: nothing shows elsewhere.
        QCOMPARE(form.hasContent(), !shortcut.isEmpty() && KXTouchbarShortcutForm::systemHasShortcuts());
        QCOMPARE(cell.record().getSettings(), QJsonObject());
    }

    void multimediaOperationIsStored()
    {
        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, multimedia(), QJsonObject{{"actionIdx", 2}});
        cell.record().setController("Keypad");
        KXMultimediaForm form;
        QSignalSpy edited(&form, &KXInspectorForm::settingsEdited);
        form.fill(&cell, -1);
        // Showing the stored operation writes nothing.
        QVERIFY(edited.isEmpty());
        QCOMPARE(cell.record().getSettings(), (QJsonObject{{"actionIdx", 2}}));

        // The new operation replaces the stored 2 under the same key.
        emit form.operationSelect()->multimediaActionChanged(7);
        QCOMPARE(cell.record().getSettings(), (QJsonObject{{"actionIdx", 7}}));
        QCOMPARE(FormTest::storedSettings(), (QJsonObject{{"actionIdx", 7}}));
        QCOMPARE(FormTest::lastEdited(), (QMap<QString, QJsonObject>{{"1,2", QJsonObject{{"actionIdx", 7}}}}));
        // Choosing 7 again changes nothing, so the edit signal count stays at 1 for the two
        // choices.
        emit form.operationSelect()->multimediaActionChanged(7);
        QCOMPARE(edited.size(), 1);

        // The handler is called directly. The shortcut gets its own key next to "actionIdx", which
        // must keep its 7.
        form.vMixShortcutChanged(3);
        QCOMPARE(cell.record().getSettings(), (QJsonObject{{"actionIdx", 7}, {"shortcutIdx", 3}}));
    }
};

KX_TEST(TestFormSystem)
#include "tst_form_system.moc"

/*
 * Runs the target-page chooser, the show-page-number box and the hotkey check against key cells
 * built by hand, with settings and profiles written to disk as test user data. Chooser and option
 * tests first call useProfileWithPages(), which saves the current device and its page list; then a
 * View supplies cells and an Inspector hands one of them to the control. Both controls catch up
 * with that state when they paint, so the tests call grab() before they look at the text or the
 * check mark. The current serial and the profile manager are shared by the whole process, which is
 * why user data is reset before each test.
 */
#include "kxtestenv.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "controls/hotkeychecker.h"
#include "controls/interfaces/editedcellsource.h"
#include "controls/kxpagegotoactionselectbutton.h"
#include "controls/kxshowpagenumcheckbox.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/kxprofilemanager.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QSettings>
#include <QShowEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// Also part of the settings key that the option test reads back: model and serial are joined
// without a separator, as in "ShowPageNum/Xustor338V3SER1".
const QString model = QStringLiteral("Xustor338V3");
const QString mainId = QStringLiteral("AAAA1111-BB22-CC33-DD44-EEEEEE555555.kxProfile");
const QString pageGoto = QStringLiteral("com.brenwick.kexora.page.goto");

// A device view whose cells the test places itself.
class View : public KXDeviceDisplayWidget
{
public:
    // The model is fixed and the caller picks the serial. Tests pass "SER1", the serial
    // useProfileWithPages() saves as current by default, so the view and the current device agree.
    View(const QString &serial)
        : KXDeviceDisplayWidget(model, serial)
    {
    }
    // Makes a Keypad cell holding one action. The record hands out its action data, which is
    // changed here and written back with setActionData(); without that last call the new UUID and
    // settings would not be applied.
    KXActionCanvasLabel *addCell(int location, const QString &uuid, const QJsonObject &settings = {})
    {
        auto *cell = new KXActionCanvasLabel(kxCurrentDevice.data(), this);
        cell->record().setLocation(location);
        cell->record().setController(QStringLiteral("Keypad"));
        // The reset gives a complete action to start from. Only the UUID, the id and the settings
        // are replaced after it, so the other fields keep what the reset left.
        cell->resetActionData(false);
        ActionData action = cell->record().getActionData();
        action.UUID = uuid;
        // The id follows from the location: location 1 gives "action-1". The checker row test
        // looks its stored option up under exactly that name, so keep the pattern.
        action.ActionID = QStringLiteral("action-%1").arg(location);
        action.Settings = settings;
        cell->setActionData(action, false);
        // gridCells is the base class's own list. A cell has to be entered there by hand, as this
        // helper bypasses whatever way the view normally makes its cells.
        gridCells.append(cell);
        return cell;
    }
};

// Answers the one question the controls ask: which cell is being edited. Tests may swap the
// pointer while a control is alive, and null means that nothing is edited. The cell is not owned
// here.
class Inspector : public EditedCellSource
{
public:
    KXActionCanvasLabel *cell = nullptr;
    KXActionCanvasLabel *editedActionCanvasLabel() const override { return cell; }
};

QString mainFolder()
{
    return Utilities::getKexoraProfilePath() + QLatin1Char('/') + mainId;
}

// The fixture profile as the current device's main profile, with the given number of pages.
void useProfileWithPages(int pages, const QString &serial = QStringLiteral("SER1"))
{
    // Released before the files and settings change, so the instance() calls below come after the
    // copied profiles and the new current device are in place. This also lets a test call the
    // helper again with another page count.
    KXProfileManager::release();
    // QVERIFY returns only from the function it stands in. A failure here marks the test as failed
    // and leaves this helper, while the calling test continues with its next line.
    QVERIFY(Utilities::copyDirectoryFiles(KXTest::fixture("profiles"), Utilities::getKexoraProfilePath(), true));
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
    QVERIFY(Utilities::saveDeviceConfig(model, mainId, mainFolder(), serial, QString()));
    QVERIFY(KXProfileManager::instance()->loadProfile(mainId).isValid());
    // The first page is the main profile itself and the later ones get ids numbered by i. Four
    // pages give the main id and three more; zero pages give an empty list. Only the list is
    // written here, no folder is made for the extra ids.
    QJsonArray ids;
    for (int i = 0; i < pages; ++i)
        ids.append(i == 0 ? mainId : QStringLiteral("PAGE%1000-0000-0000-0000-000000000000.kxProfile").arg(i));
    KXProfileManager::instance()->saveProfilePages(QJsonObject{{"Current", mainId}, {"Pages", ids}}, mainId,
                                                   mainFolder());
}

// Puts both counts in one list, so a single comparison reports them together: {"1", "1"} means one
// redraw and one send.
QStringList pageCalls(QSignalSpy &update, QSignalSpy &send)
{
    return {QString::number(update.size()), QString::number(send.size())};
}

} // namespace

class TestPageGoto : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row, so a device,
    // page list or option stored by one row is gone for the next.
    void init() { KXTest::resetUserData(); }

    // ---- Target-page chooser ------------------------------------------------------------------

    void chooserFollowsThePageCount_data()
    {
        QTest::addColumn<int>("pages");
        // Kept as a JSON value because an int could not tell a missing index from a stored 0.
        QTest::addColumn<QJsonValue>("pageIndex");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("shown");
        // PageIndex counts from 1, so 3 shows "3". The values 7, missing and 0 name no page among
        // the four and fall back to "1".
        QTest::newRow("page 3 of 4") << 4 << QJsonValue(3) << 4 << "3";
        QTest::newRow("beyond the last page") << 4 << QJsonValue(7) << 4 << "1";
        QTest::newRow("missing") << 4 << QJsonValue(QJsonValue::Undefined) << 4 << "1";
        QTest::newRow("zero") << 4 << QJsonValue(0) << 4 << "1";
        // An empty page list still has to offer one entry, so the chooser is never blank.
        QTest::newRow("no pages listed") << 0 << QJsonValue(1) << 1 << "1";
    }
    void chooserFollowsThePageCount()
    {
        QFETCH(int, pages);
        QFETCH(QJsonValue, pageIndex);
        QFETCH(int, entries);
        QFETCH(QString, shown);
        useProfileWithPages(pages);
        View view("SER1");
        QJsonObject settings;
        // For the "missing" row the key is left out of the settings altogether.
        if (!pageIndex.isUndefined())
            settings.insert("PageIndex", pageIndex);
        Inspector inspector;
        inspector.cell = view.addCell(1, pageGoto, settings);
        KXPageGotoActionSelectButton chooser(&inspector);
        // Rendering into a pixmap runs the paint event without putting a window on the screen. The
        // entries and the text are checked only after it because the chooser brings itself up to
        // date when it paints.
        chooser.grab();
        QStringList expected;
        for (int i = 1; i <= entries; ++i)
            expected << QString::number(i);
        QCOMPARE(chooser.getItems(), expected);
        QCOMPARE(chooser.text(), shown);
    }

    // While the inspector edits a step of a multi-action, the chooser shows that step's page.
    void chooserShowsTheChosenStepsPage()
    {
        useProfileWithPages(4);
        View view("SER1");
        Inspector inspector;
        // The routine's own settings say page 1 and its step says page 3. The two differ on
        // purpose: a chooser that read the cell instead of the step would show "1".
        inspector.cell = view.addCell(1, "com.brenwick.kexora.multiactions.routine", {{"PageIndex", 1}});
        ActionData data = inspector.cell->record().getActionData();
        data.Actions = QJsonArray{QJsonObject{{"UUID", pageGoto}, {"Settings", QJsonObject{{"PageIndex", 3}}}}};
        inspector.cell->setActionData(data, false);
        // Index 0 selects the only entry of Actions as the step being edited.
        inspector.cell->record().setMultiActionItemIndex(0);
        KXPageGotoActionSelectButton chooser(&inspector);
        chooser.grab();
        QCOMPARE(chooser.text(), QString("3"));
    }

    // A page added in the page bar shows at the next paint; the owner's choice stays while the
    // count is unchanged.
    void chooserRefillsOnlyWhenTheCountChanges()
    {
        useProfileWithPages(4);
        View view("SER1");
        Inspector inspector;
        inspector.cell = view.addCell(1, pageGoto, {{"PageIndex", 3}});
        KXPageGotoActionSelectButton chooser(&inspector);
        chooser.grab();
        // setDefaultItem() counts from 0, so 1 picks the entry "2", while the cell's stored
        // PageIndex stays 3. If the next paint refilled the list, the text would jump back to "3".
        chooser.setDefaultItem(1);
        chooser.grab();
        QCOMPARE(chooser.text(), QString("2"));
        // The count goes from 4 to 5, so this paint does refill. The unstored choice "2" is
        // dropped and the stored page 3 comes back.
        useProfileWithPages(5);
        chooser.grab();
        QCOMPARE(chooser.getItems().size(), 5);
        QCOMPARE(chooser.text(), QString("3"));

        // Without an edited cell the chooser leaves its list alone: the profile now has two pages,
        // yet the five entries stay.
        inspector.cell = nullptr;
        useProfileWithPages(2);
        chooser.grab();
        QCOMPARE(chooser.getItems().size(), 5);
    }

    // ---- Show-page-number option --------------------------------------------------------------

    void optionRedrawsPageGotoKeysAndIsKeptPerDevice()
    {
        useProfileWithPages(2);
        View view("SER1");
        Inspector inspector;
        QList<KXActionCanvasLabel *> gotoCells;
        for (int location = 1; location <= 3; ++location)
            gotoCells << view.addCell(location, pageGoto, {{"PageIndex", 1}});
        KXActionCanvasLabel *other = view.addCell(4, "com.brenwick.kexora.system.hotkey");
        // Only the first key is edited, but the option belongs to the device, so all three page
        // keys must redraw.
        inspector.cell = gotoCells.first();
        QSignalSpy otherUpdates(other, &KXActionCanvasLabel::sigUpdateThisPixmap);
        // QSignalSpy cannot be copied, so the lists hold pointers, which are deleted at the end of
        // the test.
        QList<QSignalSpy *> updates, sends;
        for (KXActionCanvasLabel *cell : gotoCells) {
            updates << new QSignalSpy(cell, &KXActionCanvasLabel::sigUpdateThisPixmap);
            sends << new QSignalSpy(cell, &KXActionCanvasLabel::sigSendThisPixmap);
        }

        KXShowPageNumCheckBox box(&inspector);
        QVERIFY(box.isChecked()); // nothing stored: shown
        box.setChecked(false);
        // The option reads as off on each cell of the view, the hotkey cell included. The spies
        // below show that only the page keys are redrawn and sent, each exactly once.
        for (KXActionCanvasLabel *cell : view.getActionCanvasLabelList())
            QVERIFY(!cell->record().isPageGotoChecked());
        for (int i = 0; i < gotoCells.size(); ++i)
            QCOMPARE(pageCalls(*updates[i], *sends[i]), QStringList({"1", "1"}));
        QCOMPARE(otherUpdates.size(), 0);
        QSettings stored(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        // The stored number is a Qt::CheckState: 0 is unchecked and 2 is checked. Code that reads
        // it as a plain flag must not compare it with 1.
        QCOMPARE(stored.value("ShowPageNum/" + model + "SER1").toInt(), 0);
        box.setChecked(true);
        stored.sync();
        QCOMPARE(stored.value("ShowPageNum/" + model + "SER1").toInt(), 2);
        // Leaves "off" stored for SER1, which the checks below and the switch between the two
        // serials depend on.
        box.setChecked(false);
        QVERIFY(!KXShowPageNumCheckBox::GetPersistedCheckState());
        // The key cells read the option the box stores.
        QVERIFY(!KXActionCanvasLabel(nullptr).record().isPageGotoChecked());

        // Another device of the model keeps its own option; painting shows the current one.
        Utilities::saveCurrentSerialNumber("SER2");
        // SER2 has nothing stored, so painting turns the mark on. Back on SER1 the stored "off"
        // must return, which also shows that painting for SER2 did not write over it.
        box.grab();
        QVERIFY(box.isChecked());
        Utilities::saveCurrentSerialNumber("SER1");
        box.grab();
        QVERIFY(!box.isChecked());
        qDeleteAll(updates);
        qDeleteAll(sends);
    }

    // With no edited cell the click is not stored: the persisted state remains at its default of
    // shown, and the next paint loads that state back into the box.
    void optionWithoutAnEditedCellIsUndoneAtThePaint()
    {
        useProfileWithPages(2);
        Inspector inspector;
        KXShowPageNumCheckBox box(&inspector);
        box.setChecked(false);
        QVERIFY(KXShowPageNumCheckBox::GetPersistedCheckState());
        box.grab();
        QVERIFY(box.isChecked());
    }

    // ---- Safe-hotkey check --------------------------------------------------------------------

    // Steps: "press:KEYS", "lift:KEYS", "empty" (a press of empty keys only), "other".
    void routineLeavesKeysPressed_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("pending");
        QTest::newRow("press") << QStringList{"press:C"} << true;
        QTest::newRow("press, lift") << QStringList{"press:C", "lift:C"} << false;
        // Order counts. A lift that comes first has nothing to release, so the later press of the
        // same key remains open.
        QTest::newRow("lift before press") << QStringList{"lift:C", "press:C"} << true;
        // Presses are counted, not just noted: two presses of A minus one lift leave one open.
        QTest::newRow("pressed twice, lifted once") << QStringList{"press:A", "press:A", "lift:A"} << true;
        QTest::newRow("empty keys only") << QStringList{"empty"} << false;
        QTest::newRow("other steps") << QStringList{"other", "press:B", "other", "lift:B"} << false;
        QTest::newRow("no steps") << QStringList{} << false;
    }
    void routineLeavesKeysPressed()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, pending);
        // The shape of an unused hotkey slot: all three key codes are -1 and every modifier flag
        // is false. Such a slot must never count as a pressed key.
        const QJsonObject empty{{"KeyCmd", false},     {"KeyCtrl", false},   {"KeyModifiers", 65536},
                                {"KeyOption", false},  {"KeyShift", false},  {"NativeCode", -1},
                                {"QTKeyCode", -1},     {"RKeyCmd", false},   {"RKeyCtrl", false},
                                {"RKeyOption", false}, {"RKeyShift", false}, {"VKeyCode", -1}};
        // Fills a copy of the unused slot with Ctrl and the code of the first character, so "C"
        // gives VKeyCode 67. Equal names give equal keys, which is what lets a lift match its
        // press.
        auto key = [&](const QString &name) {
            QJsonObject k = empty;
            k["KeyCtrl"] = true;
            k["VKeyCode"] = name.at(0).unicode();
            return k;
        };
        QJsonArray actions;
        for (const QString &step : steps) {
            QJsonObject settings;
            QString uuid = "com.brenwick.kexora.system.hotkey";
            if (step.startsWith("press:") || step.startsWith("lift:")) {
                // Index 2 is a press and 3 a lift. section(':', 1) takes the part after the colon,
                // so "lift:C" yields "C". The unused second slot checks that a mixed list counts
                // its real key only.
                settings["hotkeyRadioButtonIndex"] = step.startsWith("press") ? 2 : 3;
                settings["Hotkeys"] = QJsonArray{key(step.section(':', 1)), empty};
            } else if (step == "empty") {
                settings["hotkeyRadioButtonIndex"] = 2;
                settings["Hotkeys"] = QJsonArray{empty, empty};
            } else {
                // Any other word becomes a step that is no hotkey and has empty settings. It must
                // neither open nor close a press.
                uuid = "com.brenwick.kexora.system.open";
            }
            actions.append(QJsonObject{{"UUID", uuid}, {"Settings", settings}});
        }
        // The list is checked on its own first, then again as the steps of a routine cell, where
        // shouldShow() must give the same answer.
        QCOMPARE(HotKeyChecker::leavesKeysPressed(actions), pending);

        View view("SER1");
        KXActionCanvasLabel *routine = view.addCell(1, "com.brenwick.kexora.multiactions.routine");
        ActionData data = routine->record().getActionData();
        data.Actions = actions;
        routine->setActionData(data, false);
        QCOMPARE(HotKeyChecker::shouldShow(routine), pending);
        // Holds for every row, whether or not a key is left pressed.
        QVERIFY(HotKeyChecker::safe(routine));
        // The same steps in a toggle never ask for the row, so shouldShow() depends on the cell's
        // UUID as well as on its steps. A null cell gives false too.
        KXActionCanvasLabel *toggle = view.addCell(2, "com.brenwick.kexora.multiactions.toggle");
        data = toggle->record().getActionData();
        data.Actions = actions;
        toggle->setActionData(data, false);
        QVERIFY(!HotKeyChecker::shouldShow(toggle));
        QVERIFY(!HotKeyChecker::shouldShow(nullptr));
    }

    void checkerRowStaysHiddenAndKeepsItsOption()
    {
        View view("SER1");
        KXActionCanvasLabel *routine = view.addCell(1, "com.brenwick.kexora.multiactions.routine");
        ActionData data = routine->record().getActionData();
        data.Actions = QJsonArray{
            QJsonObject{{"UUID", "com.brenwick.kexora.system.hotkey"},
                        {"Settings", QJsonObject{{"hotkeyRadioButtonIndex", 2},
                                                 {"Hotkeys", QJsonArray{QJsonObject{{"VKeyCode", 8}}}}}}}};
        routine->setActionData(data, false);
        Inspector inspector;
        inspector.cell = routine;
        HotKeyChecker row(&inspector);
        // The routine holds a press without a lift, and even then an explicit show() must leave
        // the row hidden.
        row.show();
        QVERIFY(row.isHidden());

        QVERIFY(HotKeyChecker::getPersistedCheckState("action-1"));
        // Options are stored per action id and count as on while nothing is stored. Turning off
        // "action-1" therefore leaves "action-2" on.
        HotKeyChecker::setPersistedCheckState("action-1", false);
        QVERIFY(!HotKeyChecker::GetPersistedCheckState("action-1"));
        QVERIFY(HotKeyChecker::getPersistedCheckState("action-2"));

        // What the row does on a show event: it loads the action's option without storing it.
        QShowEvent show;
        // Sent by hand, as the row stays hidden.
        QApplication::sendEvent(&row, &show);
        QCOMPARE(row.actionId(), QString("action-1"));
        auto *box = row.findChild<QCheckBox *>();
        QVERIFY(!box->isChecked());
        // Ticking the box is what stores the option, under the id loaded by the show event.
        box->setChecked(true);
        QVERIFY(HotKeyChecker::getPersistedCheckState("action-1"));

        // The log has to exist before the row is built, because the message is written during
        // construction with a null inspector.
        KXTest::MessageLog log({QtCriticalMsg});
        HotKeyChecker bare(nullptr);
        QVERIFY(log.has(QtCriticalMsg, "HotKeyChecker::PImpl propertyInspector_=0;"));
    }

    // Last: it loads the language tables for the rest of the run.
    void incompleteRoutineWarning()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        UiPrompts::Script script;
        // The answer is queued before the warning opens, so that the message box gets its Ok
        // without a user.
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        HotKeyChecker::showRoutineIncompleteWarning(nullptr);
        // value(0) yields a default request when nothing was asked, so a missing warning shows up
        // as a failed comparison and not as an access past the end.
        const UiPrompts::Request request = script.asked().value(0);
        QCOMPARE(request.kind, UiPrompts::Kind::Warning);
        QCOMPARE(request.text, QString("Incomplete steps"));
        QVERIFY(request.informativeText.startsWith(QStringLiteral("When the steps include a “Press” step")));
        QCOMPARE(request.buttons, QMessageBox::Ok);
    }
};

KX_TEST(TestPageGoto)
#include "tst_pagegoto.moc"

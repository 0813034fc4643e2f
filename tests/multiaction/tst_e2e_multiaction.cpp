/*
 * Plays a user's whole path through the window: a routine is dropped on a key, two hotkey steps
 * are dropped into the editor's list, the editor is closed and the virtual keypad's key is
 * pressed. Drags and clicks are sent as Qt events to the real widgets, and the profile manager is
 * asked what the page stored. The keyboard input the run produces is read from KXPlatformRecorder
 * and not from the system. Recording starts after the building is done, so the counts cover the
 * run alone.
 */
#include "kxtestenv.h"

#include "../app/apptestsupport.h"
#include "multiactiontesthelpers.h"

#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/actiondragdata.h"
#include "cell/builtinactionexecutor.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/utilities_settings.h"
#include "kxlibrary/kxplatformrecorder.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "multiaction/kxmultiactiondelaysconfigwidget.h"
#include "multiaction/kxmultiactionlistwidget.h"
#include "profile/kxprofilemanager.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>

// A routine built by hand in the window: put on a key from the catalogue, opened with a double
// click, filled by dragging two hotkey actions into its step list, and run from the keypad key.

namespace {

const QString kRoutine = QStringLiteral("com.brenwick.kexora.multiactions.routine");
const QString kHotkey = QStringLiteral("com.brenwick.kexora.system.hotkey");

// The helpers' namespace has a catalogueDrag and a kHotkey as well. They do not clash with the
// ones here because that namespace is not imported and its doubleClick is called by its full name.
// The returned pointer owns the data, which has to outlive the drop.
std::unique_ptr<QMimeData> catalogueDrag(const QJsonObject &action)
{
    ActionDragData::CatalogueEntry entry;
    entry.action = action;
    entry.pluginsRoot = QStringLiteral("/plugins");
    entry.pluginName = QStringLiteral("com.brenwick.kexora.system.hotkey.kxPlugin");
    return std::unique_ptr<QMimeData>(ActionDragData::createCatalogueMimeData(entry));
}

// Sends the two events a drag needs at the least, enter and drop, and returns whether the target
// took both. sendEvent delivers at once, so the drop's effect can be checked right after the call.
bool drop(QWidget *target, QMimeData *mime, QPoint at)
{
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A widget that refuses the enter event would not be offered the drop by Qt either, so the
    // drop is not sent.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

// A hotkey step's settings with one key (a macOS key code).
QJsonObject oneKey(const QJsonObject &settings, int keyCode)
{
    // QJson values are copies, so the changed entry is put back into the array and the array into
    // the settings. Hotkeys must already hold an entry, since replace needs a valid index. Further
    // entries and other settings stay as they were.
    QJsonObject out = settings;
    QJsonArray hotkeys = out.value("Hotkeys").toArray();
    QJsonObject first = hotkeys.at(0).toObject();
    first.insert("VKeyCode", keyCode);
    hotkeys.replace(0, first);
    out.insert("Hotkeys", hotkeys);
    out.insert("hotkeyRadioButtonIndex", 0);
    // A short delay of the step's own, so that a long gap between two steps can only come from the
    // delays set in the panel.
    out.insert("delay", 10);
    return out;
}

} // namespace

class TestE2eMultiAction : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;
    const QString model = QStringLiteral("Xamon49E");
    const QString serial = QStringLiteral("MULTI001");

    KXActionCanvasLabel *cellAt(int location) const
    {
        return AppTest::cellAtLocation(*window, model, serial, location);
    }

private slots:
    void init()
    {
        QVERIFY(AppTest::startWindow(window, pad, model, serial));
        window->resize(1400, 900);
        // isVisible() is true only while the parents are shown as well, so the visibility checks
        // in the tests need the window on screen.
        window->show();
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        // The cells may appear some time after the keypad connects, so the key the tests use is
        // waited for.
        QTRY_VERIFY(cellAt(3));
    }

    void cleanup()
    {
        // Runs after a failed test as well, which may have stopped with a key held or the recorder
        // on. Both outlast the window, as they are reached through static calls, and would carry
        // over into the next test.
        BuiltinActionExecutor::releaseAllHeldKeys();
        KXPlatformRecorder::stop();
        AppTest::stopWindow(window, pad);
    }

    void routineBuiltInTheEditorRunsFromItsKey()
    {
        KXActionCanvasLabel *key = cellAt(3);
        auto routine = catalogueDrag(QJsonObject{{"UUID", kRoutine}, {"Name", "Multi Action"}});
        QVERIFY(drop(key, routine.get(), QPoint(5, 5)));
        QCOMPARE(key->record().getThisActionUUID(), kRoutine);

        // A double click opens the editor in the canvas's place.
        KXMultiActionConfigWidget *editor = window->multiActionEditor();
        QVERIFY(editor);
        // The spy has to exist before the click. A count of exactly one shows that the extra press
        // and release of a double click do not open the editor again.
        QSignalSpy doubleClicked(key, &KXActionCanvasLabel::doubleClickedMultiAction);
        MultiActionTest::doubleClick(key, QPoint(5, 5));
        QCOMPARE(doubleClicked.size(), 1);
        QTRY_VERIFY(editor->isVisible());
        QVERIFY(!window->actionCanvas()->isVisible());
        // The editor works on the key itself and not on a copy, which is why the steps can be set
        // through key->record() below.
        QCOMPARE(editor->editedCell(), key);

        KXMultiActionListWidget *steps = editor->stepList();
        for (const char *name : {"First", "Second"}) {
            auto hotkey = catalogueDrag(QJsonObject{{"UUID", kHotkey}, {"Name", QString::fromLatin1(name)}});
            // Aims 5 pixels above the lower edge, below any step already there, so that "Second"
            // lands after "First". The stored order is checked later.
            QVERIFY(drop(steps->viewport(), hotkey.get(), QPoint(10, steps->viewport()->height() - 5)));
        }
        QCOMPARE(steps->count(), 2);
        // The keys of each step, as the property inspector sets them.
        key->record().setMultiActionItemSettingsData(oneKey(key->record().getMultiActionItemSettingsData(0), 11), 0);
        // The steps get different key codes, 11 and 45, so that the recorded calls show which step
        // ran first.
        key->record().setMultiActionItemSettingsData(oneKey(key->record().getMultiActionItemSettingsData(1), 45), 1);

        editor->returnButton()->click();
        QTRY_VERIFY(window->actionCanvas()->isVisible());
        QVERIFY(!editor->isVisible());
        // -1 means that no step is selected. Leaving the editor must clear the selection along
        // with the view.
        QCOMPARE(key->record().getMultiActionItemIndex(), -1);

        // What the page keeps is what the key runs.
        const ActionData stored = KXProfileManager::instance()->onGetAction(key->record().getCurrentProfileName(),
                                                                            key->record().getCurrentProfilePath(),
                                                                            key->record().getColumn(),
                                                                            key->record().getRow());
        QCOMPARE(stored.UUID, kRoutine);
        QCOMPARE(stored.Actions.size(), 2);
        QCOMPARE(stored.Actions.at(0).toObject().value("Name").toString(), QStringLiteral("First"));
        QCOMPARE(stored.Actions.at(1).toObject().value("Name").toString(), QStringLiteral("Second"));

        // Started this late so that nothing done while building the routine is counted as typed.
        KXPlatformRecorder::start();
        // A press runs the steps in order, each once.
        QVERIFY(pad->pressKey(3));
        // Waits for at least two calls, so that a third one does not go unnoticed: the exact count
        // is taken below, once the run has ended.
        QTRY_VERIFY(KXPlatformRecorder::calls().filter("implementSimulateKeyboardInput").size() >= 2);
        // The run is over, and what it handed back has run.
        QTRY_VERIFY(!key->runner().isMultiActionRunning());
        // Work posted by the run may still be queued when the runner reports its end. Without
        // this, a late extra call would escape the exact count.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(KXPlatformRecorder::calls().filter("implementSimulateKeyboardInput").size(), 2);
        const QStringList typed = KXPlatformRecorder::calls().filter("implementSimulateKeyboardInput");
        // The bracket and comma make sure the whole first argument is matched: "(11," fits key
        // code 11 but not 111.
        QVERIFY2(typed.at(0).contains("(11,"), qPrintable(typed.join(" | ")));
        QVERIFY2(typed.at(1).contains("(45,"), qPrintable(typed.join(" | ")));
    }

    // A step's press-to-release delay set in the property inspector is kept with that step and
    // holds the key down that long when the routine runs.
    void stepDelayFromThePanelHoldsTheStep()
    {
        KXActionCanvasLabel *key = cellAt(3);
        auto routine = catalogueDrag(QJsonObject{{"UUID", kRoutine}, {"Name", "Multi Action"}});
        QVERIFY(drop(key, routine.get(), QPoint(5, 5)));
        KXMultiActionConfigWidget *editor = window->multiActionEditor();
        MultiActionTest::doubleClick(key, QPoint(5, 5));
        QTRY_VERIFY(editor->isVisible());
        KXMultiActionListWidget *steps = editor->stepList();
        for (const char *name : {"First", "Second"}) {
            auto hotkey = catalogueDrag(QJsonObject{{"UUID", kHotkey}, {"Name", QString::fromLatin1(name)}});
            QVERIFY(drop(steps->viewport(), hotkey.get(), QPoint(10, steps->viewport()->height() - 5)));
        }
        QCOMPARE(steps->count(), 2);
        key->record().setMultiActionItemSettingsData(oneKey(key->record().getMultiActionItemSettingsData(0), 11), 0);
        key->record().setMultiActionItemSettingsData(oneKey(key->record().getMultiActionItemSettingsData(1), 45), 1);

        KXPropertyInspectorWidget *panel = window->propertyInspector();
        KXMultiActionDelaysConfigWidget *delays = panel->multiActionDelaysWidget();
        // The panel's delay widget exists before a step is chosen. It is its visibility that
        // changes, first with the selection and then with the return to the canvas.
        QVERIFY(delays);
        // Choosing the first step in the list brings its delays into the panel.
        QTest::mouseClick(steps->viewport(), Qt::LeftButton, Qt::NoModifier,
                          steps->visualItemRect(steps->item(0)).center());
        QTRY_VERIFY(delays->isVisible());
        QCOMPARE(panel->selectedItemIndex(), 0);
        // Nothing has been set for this step yet, so 1 and 100 are what the panel shows by
        // default.
        QCOMPARE(delays->clickDelay(), 1);
        QCOMPARE(delays->stepDelay(), 100);
        const QList<QSpinBox *> boxes = delays->findChildren<QSpinBox *>();
        // The boxes are reached by position, so their number is checked first. The stored Delay1
        // of 1200 confirms below that box 0 is the press-to-release delay.
        QCOMPARE(boxes.size(), 2);
        boxes.at(0)->setValue(1200);

        editor->returnButton()->click();
        QTRY_VERIFY(window->actionCanvas()->isVisible());
        QVERIFY(!delays->isVisible());
        const ActionData stored = KXProfileManager::instance()->onGetAction(key->record().getCurrentProfileName(),
                                                                            key->record().getCurrentProfilePath(),
                                                                            key->record().getColumn(),
                                                                            key->record().getRow());
        QCOMPARE(stored.Actions.size(), 2);
        // Changing one delay stores the pair, so Delay2 is written with its default of 100
        // although it was not touched.
        QCOMPARE(stored.Actions.at(0).toObject().value("MultiActionDelays").toObject(),
                 (QJsonObject{{"Delay1", 1200}, {"Delay2", 100}}));
        // The step whose delays were never changed gets no entry, so the edit did not spread to
        // the rest of the routine.
        QVERIFY(!stored.Actions.at(1).toObject().contains("MultiActionDelays"));

        // The second step follows only after the first one's delay; without it, 10 ms.
        KXPlatformRecorder::start();
        // Counts afresh on each call, so both waits below see the calls recorded up to that
        // moment.
        auto typed = [] { return KXPlatformRecorder::calls().filter("implementSimulateKeyboardInput").size(); };
        QVERIFY(pad->pressKey(3));
        QVERIFY(KXTest::waitFor([&] { return typed() >= 1; }, 10000));
        // Starts when the test notices the first key, which is a little after it was typed, so the
        // measured gap comes out shorter than the real one.
        QElapsedTimer gap;
        gap.start();
        QVERIFY(KXTest::waitFor([&] { return typed() >= 2; }, 10000));
        // The limit is half of the 1200 ms that were set, which leaves room for a late start of
        // the timer and still lies far above the 10 ms of the step's own delay and the default of
        // 100 ms.
        QVERIFY2(gap.elapsed() >= 600, qPrintable(QString::number(gap.elapsed())));
    }
};

KX_TEST(TestE2eMultiAction)
#include "tst_e2e_multiaction.moc"

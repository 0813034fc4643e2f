#include "kxcellservicesstandin.h"
#include "kxtestenv.h"

#include "celltesthelpers.h"

#include "cell/multiactionrunner.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

// Multi-actions run their steps on a thread of their own; the built-in steps go to the step
// executor, which here records what it is asked to do.

using namespace CellTest;

namespace {

const QString kHotkey = QStringLiteral("com.brenwick.kexora.system.hotkey");
const QString kWebsite = QStringLiteral("com.brenwick.kexora.system.website");
const QString kText = QStringLiteral("com.brenwick.kexora.system.text");

struct Call
{
    QString name; // the step's "Name"
    int position = -1;
    int phase = -1;
    qint64 at = 0; // ms since the recorder started
};

// Records every step phase the runs ask for, from any thread.
struct StepRecorder : KXProvidedFake<MultiActionStepExecutor>
{
    QMutex mutex;
    QList<Call> calls;
    QElapsedTimer clock;
    std::function<void(KXActionCanvasLabel *)> alsoDo;

    StepRecorder() { clock.start(); }
    void runMultiActionStep(KXActionCanvasLabel *cell, const QJsonObject &step, int position, int phase) override
    {
        if (alsoDo)
            alsoDo(cell);
        QMutexLocker locker(&mutex);
        calls.append({step.value("Name").toString(), position, phase, clock.elapsed()});
    }

    QStringList trace()
    {
        QMutexLocker locker(&mutex);
        QStringList lines;
        for (const Call &call : std::as_const(calls))
            lines.append(call.name + (call.phase == 0 ? "+" : "-"));
        return lines;
    }
    int count()
    {
        QMutexLocker locker(&mutex);
        return int(calls.size());
    }
    Call at(int i)
    {
        QMutexLocker locker(&mutex);
        return calls.at(i);
    }
};

// A step with its own delay `lead` (a routine waits it before the step; stored as the editor
// stores every step's).
QJsonObject step(const QString &name, const QString &uuid = kHotkey, int hold = 1, int lead = 0)
{
    QJsonObject settings;
    settings.insert("delay", lead);
    return {{"Name", name},
            {"UUID", uuid},
            {"ActionID", "id-" + name},
            {"Settings", settings},
            {"MultiActionDelays", QJsonObject{{"Delay1", hold}, {"Delay2", 100}}}};
}

QJsonObject delayStep(int ms)
{
    return {{"Name", "pause"},
            {"UUID", MultiAction::kDelay},
            {"ActionID", "id-pause"},
            {"Settings", QJsonObject{{"delay", ms}}}};
}

void placeMulti(KXActionCanvasLabel &cell, const QString &kind, const QJsonArray &steps,
                const QJsonObject &settings = QJsonObject())
{
    ActionData record;
    record.UUID = kind;
    record.ActionID = "multi-1";
    record.Actions = steps;
    record.Settings = settings;
    cell.setActionData(record, false);
    KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::coordinates, "2,0");
}

} // namespace

class TestCellMultiAction : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
    }

    void routineRunsItsStepsInOrderWithTheirWaits()
    {
        StepRecorder recorder;
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        placeMulti(cell, MultiAction::kRoutine,
                   {step("a"), step("b", kWebsite, 60), delayStep(80), step("c", kText, 1, 40)});
        cell.runner().startPerformMultiAction(-1);
        QTRY_VERIFY(!cell.runner().isMultiActionRunning());

        QCOMPARE(recorder.trace(), (QStringList{"a+", "a-", "b+", "b-", "c+", "c-"}));
        QCOMPARE(recorder.at(4).position, 3);                 // the step's place in the list, the delay counted
        QVERIFY(recorder.at(3).at - recorder.at(2).at >= 55); // b held for its "Delay1"
        // The pause step and c's own lead wait both lie between b's release and c's press.
        QVERIFY(recorder.at(4).at - recorder.at(3).at >= 115);
    }

    // The form's "to the next step" time is waited after the step, before the next one.
    void aStepWaitsItsGapBeforeTheNext()
    {
        StepRecorder recorder;
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        QJsonObject a = step("a");
        a.insert("MultiActionDelays", QJsonObject{{"Delay1", 1}, {"Delay2", 300}});
        QJsonObject b = step("b");
        b.insert("MultiActionDelays", QJsonObject{{"Delay1", 1}});
        placeMulti(cell, MultiAction::kRoutine, {a, b});
        cell.runner().startPerformMultiAction(-1);
        QTRY_VERIFY(!cell.runner().isMultiActionRunning());

        QCOMPARE(recorder.trace(), (QStringList{"a+", "a-", "b+", "b-"}));
        QVERIFY(recorder.at(2).at - recorder.at(1).at >= 295);
        QCOMPARE(MultiAction::stepGapDelay(b), MultiAction::kDefaultGapDelay);
    }

    void cyclingRepeatsWholePasses()
    {
        StepRecorder recorder;
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        placeMulti(cell, MultiAction::kRoutine, {step("a"), step("b")},
                   {{"enablingCycle", 1}, {"cycleNumber", 3}, {"cycleDelay", 0}});
        cell.runner().startPerformMultiAction(-1);
        QTRY_VERIFY(!cell.runner().isMultiActionRunning());
        QCOMPARE(recorder.trace(),
                 (QStringList{"a+", "a-", "b+", "b-", "a+", "a-", "b+", "b-", "a+", "a-", "b+", "b-"}));
        // A cycle delay below 1 means 100 ms between passes.
        QVERIFY(recorder.at(4).at - recorder.at(3).at >= 95);
    }

    void stoppingEndsACyclingRunAfterItsStep()
    {
        StepRecorder recorder;
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        placeMulti(cell, MultiAction::kRoutine, {step("a", kHotkey, 20), step("b", kHotkey, 20)},
                   {{"enablingCycle", 1}, {"cycleNumber", 100000}, {"cycleDelay", 5}});
        QVERIFY(!cell.runner().stopMultiThreadControlList()); // nothing runs yet
        cell.runner().startPerformMultiAction(-1);
        QTRY_VERIFY(recorder.count() >= 6);
        QVERIFY(cell.runner().stopMultiThreadControlList());
        QTRY_VERIFY(!cell.runner().isMultiActionRunning());
        const QStringList trace = recorder.trace();
        QVERIFY(trace.last().endsWith('-')); // the step it was in was released
        // Longer than a step and the pause between two rounds.
        QVERIFY(KXTest::passDelay(60));
        QCOMPARE(recorder.trace(), trace);
        QVERIFY(!cell.runner().stopMultiThreadControlList()); // the ended run left the table
        QVERIFY(!cell.runner().clearMultiThreadControlList());
    }

    void twoRunsOfOneCellAreBothStopped()
    {
        StepRecorder recorder;
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        placeMulti(cell, MultiAction::kRoutine, {step("a", kHotkey, 10)},
                   {{"enablingCycle", 1}, {"cycleNumber", 100000}, {"cycleDelay", 5}});
        cell.runner().startPerformMultiAction(-1);
        cell.runner().startPerformMultiAction(-1);
        QTRY_VERIFY(recorder.count() >= 8);
        QVERIFY(cell.runner().clearMultiThreadControlList());
        QTRY_VERIFY(!cell.runner().isMultiActionRunning());
    }

    void toggleRunsOneStepPerPressAndKeepsItsPlace()
    {
        StepRecorder recorder;
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        QSignalSpy shown(&cell.runner(), &KXCellRunner::sigUpdatePropertyInspectorStep);
        placeMulti(cell, MultiAction::kToggle, {step("a"), step("b"), delayStep(5000), step("d")});
        QList<int> saved;
        for (int press = 0; press < 5; ++press) {
            cell.runner().startPerformMultiAction(-1);
            QTRY_VERIFY(!cell.runner().isMultiActionRunning());
            saved.append(storedAction(mainFolder(), "2,0").value("Settings").toObject().value("Index").toInt());
        }
        // The delay step's press runs nothing but still moves on.
        QCOMPARE(recorder.trace(), (QStringList{"a+", "a-", "b+", "b-", "d+", "d-", "a+", "a-"}));
        QCOMPARE(saved, (QList<int>{2, 3, 4, 1, 2}));
        QCOMPARE(shown.count(), 5);
        QCOMPARE(shown.last().at(0).toInt(), 2);
    }

    void oneChosenStepRunsAloneEvenAPause()
    {
        StepRecorder recorder;
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        placeMulti(cell, MultiAction::kCarousel, {step("a"), step("b"), delayStep(60)});
        QElapsedTimer clock;
        clock.start();
        cell.runner().startPerformMultiAction(2);
        QTRY_VERIFY(!cell.runner().isMultiActionRunning());
        QVERIFY(clock.elapsed() >= 55);
        QCOMPARE(recorder.count(), 0);
        cell.runner().startPerformMultiAction(1);
        QTRY_VERIFY(!cell.runner().isMultiActionRunning());
        QCOMPARE(recorder.trace(), (QStringList{"b+", "b-"}));
    }

    void randomMultiActionsNeverRun()
    {
        StepRecorder recorder;
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        placeMulti(cell, MultiAction::kRandom, {step("a")});
        cell.runner().startPerformMultiAction(-1);
        QVERIFY(!cell.runner().isMultiActionRunning());
        QVERIFY(KXTest::passDelay(30));
        QCOMPARE(recorder.count(), 0);
    }

    void stepsWithoutAnIdGetOneThatIsKept()
    {
        StepRecorder recorder;
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        QJsonObject plugin = step("p", QStringLiteral("com.example.alpha.count"));
        plugin.remove("ActionID");
        placeMulti(cell, MultiAction::kRoutine, {plugin, step("a")});
        cell.runner().startPerformMultiAction(-1);
        QTRY_VERIFY(!cell.runner().isMultiActionRunning());
        const QString id = cell.record().getMultiActionItemData(0).value("ActionID").toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(
            storedAction(mainFolder(), "2,0").value("Actions").toArray().at(0).toObject().value("ActionID").toString(),
            id);
        QCOMPARE(recorder.trace(), (QStringList{"a+", "a-"})); // plugin steps go to their plugin
    }

    // The cell goes while a step is held: the run is stopped, releases the step and is waited
    // for; nothing runs after the cell has gone.
    void aCellDeletedMidRunWaitsForItsRun()
    {
        StepRecorder recorder;
        std::atomic<int> touched{0};
        recorder.alsoDo = [&touched](KXActionCanvasLabel *cell) {
            if (cell->record().getLocation() == 4) // reads the cell from the run's thread
                ++touched;
        };
        auto *cell = new KXActionCanvasLabel(nullptr);
        cell->record().setLocation(4);
        showMainPage(*cell);
        placeMulti(*cell, MultiAction::kRoutine, {step("a", kHotkey, 30000), step("b")},
                   {{"enablingCycle", 1}, {"cycleNumber", 5}, {"cycleDelay", 10}});
        cell->runner().startPerformMultiAction(-1);
        QTRY_COMPARE(recorder.count(), 1);
        QElapsedTimer clock;
        clock.start();
        delete cell;
        QVERIFY2(clock.elapsed() < 10000, "the held step's wait was not cut short");
        QCOMPARE(recorder.trace(), (QStringList{"a+", "a-"}));
        QCOMPARE(touched.load(), 2);
        // Longer than the pause between two rounds.
        QVERIFY(KXTest::passDelay(50));
        QCOMPARE(recorder.count(), 2);
    }

    void itemRecordsReadAndWrite()
    {
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        placeMulti(cell, MultiAction::kRoutine, {step("a"), step("b")});
        QCOMPARE(cell.record().getMultiActionItemData(-1), QJsonObject());
        QCOMPARE(cell.record().getMultiActionItemData(2), QJsonObject());
        cell.record().setMultiActionItemDelaysData({{"Delay1", 7}}, 1);
        const QJsonObject b = storedAction(mainFolder(), "2,0").value("Actions").toArray().at(1).toObject();
        QCOMPARE(b.value("MultiActionDelays").toObject(), (QJsonObject{{"Delay1", 7}}));
        QCOMPARE(b.value("Name").toString(), QStringLiteral("b"));      // the rest of the item stays
        cell.record().setMultiActionItemDelaysData({{"Delay1", 9}}, 5); // outside: nothing changes
        QCOMPARE(cell.record().getMultiActionData().size(), 2);
        cell.record().setMultiActionItemDelaysData({{"Delay1", 3}}, 2); // at the end: a new item
        QCOMPARE(cell.record().getMultiActionItemData(2),
                 (QJsonObject{{"MultiActionDelays", QJsonObject{{"Delay1", 3}}}}));
        cell.record().setMultiActionItemIndex(0);
        QCOMPARE(cell.record().getThisSettings(), QJsonObject()); // the action's own, not the item's
        QCOMPARE(cell.record().getSettings(), (QJsonObject{{"delay", 0}}));
        cell.record().setMultiActionItemSettingsData({{"x", 1}}, 0);
        QCOMPARE(cell.record().getSettings(), (QJsonObject{{"x", 1}}));
        QCOMPARE(cell.record().getThisSettings(), QJsonObject());
    }
};

KX_TEST(TestCellMultiAction)
#include "tst_cellmultiaction.moc"

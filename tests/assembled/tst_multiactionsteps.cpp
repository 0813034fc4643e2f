#include "pluginsupport.h"

#include "catalogue/kxactiontreewidget.h"
#include "cell/actiondragdata.h"
#include "cell/kxactioncanvaslabel.h"
#include "kxlibrary/kxplatformrecorder.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "multiaction/kxmultiactionlistwidget.h"
#include "multiaction/kxmultiactionlistwidgetitemdelegate.h"
#include "multiaction/kxmultiactiontriggerwidget.h"
#include "common/uiprompts.h"
#include "common/utilities_language.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTreeWidgetItemIterator>

#include <climits>

// The multi-action editor as a user opens it, from a double click on the key: its empty step
// list says how to add a step, and a double-clicked action of the action list becomes the next
// step, stored with the key.

namespace {

const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("STEPS001");
const QString kRoutine = QStringLiteral("com.brenwick.kexora.multiactions.routine");
const QString kWebsite = QStringLiteral("com.brenwick.kexora.system.website");
const QString kTrigger = QStringLiteral("com.brenwick.kexora.multiactions.ActionTrigger");
const QString kMouse = QStringLiteral("com.brenwick.kexora.mouse.event");
const QString kText = QStringLiteral("com.brenwick.kexora.system.text");
const QString kMultimedia = QStringLiteral("com.brenwick.kexora.system.multimedia");
// What the recorder notes for a typed text and for the first media key (play and pause).
const QString kMediaKeyCall = QStringLiteral("SimulatedKeyboardEvent::sendKey(177,false)");

QString typedCall(const QString &text)
{
    return QStringLiteral("SimulatedKeyboardEvent::sendString(%1)").arg(text);
}

const QJsonObject kState{{QStringLiteral("Image"), QString()}, {QStringLiteral("Title"), QString()}};

// A routine key holding `steps`.
QJsonObject routineOf(const QJsonArray &steps)
{
    return {{QStringLiteral("Actions"), steps},
            {QStringLiteral("Controller"), QStringLiteral("Keypad")},
            {QStringLiteral("Name"), QStringLiteral("Routine")},
            {QStringLiteral("Settings"), QJsonObject{{QStringLiteral("enablingCycle"), 0}}},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"), QJsonArray{kState}},
            {QStringLiteral("UUID"), kRoutine}};
}

// A step that types `text`, named as an English window names it; `delay` < 0 leaves its delay
// out, as a page written before steps stored theirs keeps it.
QJsonObject textStep(const QString &text, int delay, const QString &name = QStringLiteral("Text"))
{
    QJsonObject settings{{QStringLiteral("pastedText"), text}, {QStringLiteral("isSendingEnter"), false}};
    if (delay >= 0)
        settings.insert(QStringLiteral("delay"), delay);
    return {{QStringLiteral("ActionID"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {QStringLiteral("Name"), name},
            {QStringLiteral("Settings"), settings},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"), QJsonArray{kState}},
            {QStringLiteral("UUID"), kText}};
}


QTreeWidgetItem *rowOf(KXActionTreeWidget *tree, const QString &uuid)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (!(*it)->data(0, KXActionTreeWidget::IsCategoryRole).toBool()
            && (*it)->data(0, KXActionTreeWidget::DataRole).toJsonObject().value(QStringLiteral("UUID")).toString()
                   == uuid)
            return *it;
    }
    return nullptr;
}

// A double click on the action's row of the list, as the user makes it.
void doubleClickRow(KXActionTreeWidget *tree, QTreeWidgetItem *row)
{
    row->parent()->setExpanded(true);
    tree->scrollToItem(row);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(row).center());
}

// The steps the page's manifest keeps for the key at `place`.
QJsonArray storedSteps(const QString &folder, const QString &place)
{
    return QJsonDocument::fromJson(KXTest::readFile(folder + QStringLiteral("/manifest.json")))
        .object()
        .value(QStringLiteral("Actions"))
        .toObject()
        .value(place)
        .toObject()
        .value(QStringLiteral("Actions"))
        .toArray();
}

// The routine key of the page, once the view has it.
KXActionCanvasLabel *routineKey(KXDeviceDisplayWidget *view)
{
    KXActionCanvasLabel *key = nullptr;
    const bool found = QTest::qWaitFor(
        [&] {
            for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
                if (cell->record().getThisActionUUID() == kRoutine)
                    key = cell;
            }
            return key != nullptr;
        },
        10000);
    return found ? key : nullptr;
}

// The user double-clicks the key: the editor opens with its steps.
KXMultiActionListWidget *openEditor(Assembled::Window &window, KXActionCanvasLabel *key)
{
    QTest::mouseClick(key, Qt::LeftButton);
    QTest::mouseDClick(key, Qt::LeftButton);
    QTest::mouseRelease(key, Qt::LeftButton);
    KXMultiActionConfigWidget *editor = window->multiActionEditor();
    if (!QTest::qWaitFor([editor] { return editor->isVisible(); }, 10000))
        return nullptr;
    return editor->stepList();
}

// A click on a row of the list, as the user picks a step.
void pickRow(KXMultiActionListWidget *steps, int row)
{
    QTest::mouseClick(steps->viewport(), Qt::LeftButton, Qt::NoModifier,
                      steps->visualItemRect(steps->item(row)).center() - QPoint(steps->viewport()->width() / 4, 0));
}

// A row of the action list dragged as the list drags it and dropped below the last step.
bool dragRowToList(QTreeWidgetItem *row, KXMultiActionListWidget *steps)
{
    ActionDragData::CatalogueEntry entry;
    entry.action = row->data(0, KXActionTreeWidget::DataRole).toJsonObject();
    entry.manifest = row->data(0, KXActionTreeWidget::ManifestRole).toJsonObject();
    entry.pluginsRoot = row->data(0, KXActionTreeWidget::PluginsRootRole).toString();
    entry.pluginName = row->data(0, KXActionTreeWidget::PluginFolderRole).toString();
    std::unique_ptr<QMimeData> drag(ActionDragData::createCatalogueMimeData(entry));
    QWidget *target = steps->viewport();
    const QPoint at(target->width() / 3, target->height() - 5);
    QDragEnterEvent enter(at, Qt::MoveAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::MoveAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// The recorded calls among `wanted`, in order, with the time each came.
QList<QPair<QString, qint64>> recordedAmong(const QStringList &wanted)
{
    const QStringList calls = KXPlatformRecorder::calls();
    const QList<qint64> times = KXPlatformRecorder::callTimes();
    QList<QPair<QString, qint64>> out;
    for (int i = 0; i < calls.size() && i < times.size(); ++i) {
        if (wanted.contains(calls.at(i)))
            out.append({calls.at(i), times.at(i)});
    }
    return out;
}

} // namespace

class TestMultiActionSteps : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }
    void cleanup() { KXPlatformRecorder::stop(); }

    // Whichever way a step comes into a routine, the delay its row shows is stored with it and
    // is what the routine waits before that step when the key is pressed on the keypad.
    void aNewStepWaitsTheDelayItsRowShows_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("double click") << QStringLiteral("double click");
        QTest::newRow("drag") << QStringLiteral("drag");
        QTest::newRow("paste") << QStringLiteral("paste");
    }
    void aNewStepWaitsTheDelayItsRowShows()
    {
        QFETCH(QString, road);
        const QString serial = QStringLiteral("WAIT0001");
        QJsonArray initial{textStep(QStringLiteral("walk5"), 0)};
        // The step copied for pasting is one an older page keeps without its delay.
        const bool paste = road == QLatin1String("paste");
        if (paste)
            initial.append(textStep(QStringLiteral("ok"), -1));
        const QString folder = AssembledPlugins::installProfile(kModel, serial,
                                                                {{QStringLiteral("0,0"), routineOf(initial)}});
        const auto pads = Assembled::addKeypads(kModel + QLatin1Char(':') + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(kModel, serial);
        QVERIFY(view);
        KXActionCanvasLabel *key = routineKey(view);
        QVERIFY(key);
        KXMultiActionListWidget *steps = openEditor(window, key);
        QVERIFY(steps);
        QTRY_COMPARE(steps->count(), int(initial.size()));

        KXActionTreeWidget *tree = window->actionCatalogue();
        QTRY_VERIFY(tree->isMultiActionMode());
        QTreeWidgetItem *row = rowOf(tree, kMultimedia);
        QVERIFY(row);
        QTRY_VERIFY(!row->isHidden());
        int added = -1;
        if (road == QLatin1String("double click")) {
            doubleClickRow(tree, row);
            added = 1;
        } else if (road == QLatin1String("drag")) {
            QVERIFY(dragRowToList(row, steps));
            added = 1;
        } else {
            pickRow(steps, 1);
            QTRY_COMPARE(steps->currentRow(), 1);
            QTest::keyClick(steps, Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(steps, Qt::Key_V, Qt::ControlModifier);
            added = 1; // a paste goes in above the current step
        }
        const int count = int(initial.size()) + 1;
        QTRY_COMPARE(steps->count(), count);
        QTRY_COMPARE(storedSteps(folder, QStringLiteral("0,0")).size(), count);
        QCOMPARE(
            storedSteps(folder, QStringLiteral("0,0")).at(added).toObject().value(QStringLiteral("UUID")).toString(),
            paste ? kText : kMultimedia);

        // What the rows show, and what the page keeps for the new step.
        QList<int> shown;
        for (int i = 0; i < count; ++i)
            shown.append(steps->delayEditors().at(i)->text().toInt());
        QCOMPARE(shown.at(0), 0);
        QCOMPARE(shown.at(added), 1000);
        QCOMPARE(storedSteps(folder, QStringLiteral("0,0"))
                     .at(added)
                     .toObject()
                     .value(QStringLiteral("Settings"))
                     .toObject()
                     .value(QStringLiteral("delay"))
                     .toInt(-1),
                 1000);

        // The key pressed on the keypad: each step comes no sooner than its row says.
        KXPlatformRecorder::start();
        QVERIFY(pads.first()->clickKey(pads.first()->keyCodeForLocation(key->record().getLocation())));
        // The text steps run on the routine's own thread and the media key goes to the window's;
        // either is noted no sooner than its step starts.
        const QString later = paste ? typedCall(QStringLiteral("ok")) : kMediaKeyCall;
        const QStringList wanted{typedCall(QStringLiteral("walk5")), later};
        QTRY_VERIFY_WITH_TIMEOUT(recordedAmong(wanted).size() >= count, 20000);
        const auto calls = recordedAmong(wanted);
        QCOMPARE(calls.first().first, wanted.first());
        for (int i = 1; i < count; ++i) {
            QCOMPARE(calls.at(i).first, later);
            const qint64 waited = calls.at(i).second - calls.at(i - 1).second;
            QVERIFY2(waited >= shown.at(i), qPrintable(QStringLiteral("step %1 came %2 ms after the one before it; "
                                                                      "its row shows %3 ms")
                                                           .arg(i)
                                                           .arg(waited)
                                                           .arg(shown.at(i))));
        }
    }

    // A routine's step row shows its words level with its delay box: one line in the middle of
    // the row, a step's name over its title as a pair around the middle.
    void stepWordsStandLevelWithTheDelayBox_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("a name alone") << QString();
        QTest::newRow("a name over its title") << QStringLiteral("HELLO");
    }
    void stepWordsStandLevelWithTheDelayBox()
    {
        QFETCH(QString, title);
        const QString serial = QStringLiteral("LEVEL001");
        // Words without descenders, so that their ink is as tall as their capitals.
        QJsonObject first = textStep(QStringLiteral("walk5"), 0);
        QJsonObject second = textStep(QStringLiteral("ok"), 500, QStringLiteral("TEXT"));
        for (QJsonObject *step : {&first, &second})
            step->insert(QStringLiteral("States"), QJsonArray{QJsonObject{{QStringLiteral("Image"), QString()},
                                                                          {QStringLiteral("Title"), title}}});
        AssembledPlugins::installProfile(kModel, serial,
                                         {{QStringLiteral("0,0"), routineOf(QJsonArray{first, second})}});
        Assembled::addKeypads(kModel + QLatin1Char(':') + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(kModel, serial);
        QVERIFY(view);
        KXActionCanvasLabel *key = routineKey(view);
        QVERIFY(key);
        KXMultiActionListWidget *steps = openEditor(window, key);
        QVERIFY(steps);
        QTRY_COMPARE(steps->count(), 2);
        QTRY_COMPARE(steps->delayEditors().size(), 2);
        QVERIFY(KXTest::settle());

        const QImage shown = steps->viewport()->grab().toImage();
        const qreal ratio = shown.devicePixelRatio();
        for (int row = 0; row < steps->count(); ++row) {
            const QRect rect = steps->visualItemRect(steps->item(row));
            const QLineEdit *delay = steps->delayEditors().at(row);
            QVERIFY(delay->isVisible());
            QVERIFY(!steps->item(row)->data(KXMultiActionListWidgetItemDelegate::TextRole).toString().isEmpty());
            // The light pixels of the words, between the icon and the delay box.
            int top = INT_MAX;
            int bottom = INT_MIN;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left() + 40; x < delay->x() - 2; ++x) {
                    if (qGray(shown.pixel(int(x * ratio), int(y * ratio))) > 150) {
                        top = qMin(top, y);
                        bottom = qMax(bottom, y);
                    }
                }
            }
            QVERIFY2(top <= bottom, qPrintable(QStringLiteral("row %1 shows no words").arg(row)));
            const qreal words = (top + bottom) / 2.0;
            const qreal box = delay->y() + (delay->height() - 1) / 2.0;
            QVERIFY2(qAbs(words - box) <= 2.0, qPrintable(QStringLiteral("row %1: the words stand %2 to %3, "
                                                                         "the delay box %4 to %5")
                                                              .arg(row)
                                                              .arg(top)
                                                              .arg(bottom)
                                                              .arg(delay->y())
                                                              .arg(delay->y() + delay->height() - 1)));
        }
    }

    // A key pressed on the keypad runs its whole routine, whichever step the editor shows.
    void theKeypadRunsTheWholeRoutineWhileAStepIsPicked()
    {
        const QString serial = QStringLiteral("WHOLE001");
        const QJsonArray initial{textStep(QStringLiteral("walk5"), 0), textStep(QStringLiteral("ok"), 0),
                                 textStep(QStringLiteral("zz"), 0)};
        AssembledPlugins::installProfile(kModel, serial, {{QStringLiteral("0,0"), routineOf(initial)}});
        const auto pads = Assembled::addKeypads(kModel + QLatin1Char(':') + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(kModel, serial);
        QVERIFY(view);
        KXActionCanvasLabel *key = routineKey(view);
        QVERIFY(key);
        KXMultiActionListWidget *steps = openEditor(window, key);
        QVERIFY(steps);
        QTRY_COMPARE(steps->count(), 3);
        pickRow(steps, 2);
        QTRY_COMPARE(key->record().getMultiActionItemIndex(), 2);

        KXPlatformRecorder::start();
        QVERIFY(pads.first()->clickKey(pads.first()->keyCodeForLocation(key->record().getLocation())));
        const QStringList typed{typedCall(QStringLiteral("walk5")), typedCall(QStringLiteral("ok")),
                                typedCall(QStringLiteral("zz"))};
        QTRY_VERIFY_WITH_TIMEOUT(KXPlatformRecorder::calls().contains(typed.last()), 20000);
        QStringList seen;
        for (const auto &call : recordedAmong(typed))
            seen.append(call.first);
        QCOMPARE(seen, typed);
        // The editor still shows the step the user picked.
        QCOMPARE(key->record().getMultiActionItemIndex(), 2);
        QCOMPARE(steps->currentRow(), 2);
    }

    // Steps made in one language read in the language of the interface: the names of their
    // kinds are translated, a name of the user's own stays.
    void stepNamesFollowTheInterfaceLanguage()
    {
        // A user who chose Chinese (the first of the edition's languages).
        Assembled::prepare(QStringLiteral("zh_CN"));
        Utilities::saveLanguage(0);
        const QString serial = QStringLiteral("NAME0001");
        const QJsonArray initial{textStep(QStringLiteral("walk5"), 0),
                                 textStep(QStringLiteral("ok"), 0, QStringLiteral("Mine"))};
        AssembledPlugins::installProfile(kModel, serial, {{QStringLiteral("0,0"), routineOf(initial)}});
        Assembled::addKeypads(kModel + QLatin1Char(':') + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(kModel, serial);
        QVERIFY(view);
        KXActionCanvasLabel *key = routineKey(view);
        QVERIFY(key);
        KXMultiActionListWidget *steps = openEditor(window, key);
        QVERIFY(steps);
        QTRY_COMPARE(steps->count(), 2);
        const QString first = steps->item(0)->data(KXMultiActionListWidgetItemDelegate::TextRole).toString();
        QVERIFY2(first.endsWith(QStringLiteral("文本")), qPrintable(first));
        const QString second = steps->item(1)->data(KXMultiActionListWidgetItemDelegate::TextRole).toString();
        QVERIFY2(second.endsWith(QStringLiteral("Mine")), qPrintable(second));

        // A step added from the list names its category as the list shows it, by a double
        // click and by a drag alike.
        KXActionTreeWidget *tree = window->actionCatalogue();
        QTRY_VERIFY(tree->isMultiActionMode());
        QTreeWidgetItem *row = rowOf(tree, kWebsite);
        QVERIFY(row);
        QTRY_VERIFY(!row->isHidden());
        const QString category = row->parent()->data(0, KXActionTreeWidget::NameRole).toString();
        QCOMPARE(category, QStringLiteral("工具箱"));
        doubleClickRow(tree, row);
        QTRY_COMPARE(steps->count(), 3);
        QVERIFY(dragRowToList(row, steps));
        QTRY_COMPARE(steps->count(), 4);
        for (int added : {2, 3}) {
            const QString text = steps->item(added)->data(KXMultiActionListWidgetItemDelegate::TextRole).toString();
            QVERIFY2(text.startsWith(category), qPrintable(text));
        }
    }

    void doubleClickAddsAStep()
    {
        const QJsonObject state{{QStringLiteral("Image"), QString()}, {QStringLiteral("Title"), QString()}};
        const QJsonObject routine{{QStringLiteral("Actions"), QJsonArray()},
                                  {QStringLiteral("Controller"), QStringLiteral("Keypad")},
                                  {QStringLiteral("Name"), QStringLiteral("Routine")},
                                  {QStringLiteral("Settings"), QJsonObject{{QStringLiteral("enablingCycle"), 0}}},
                                  {QStringLiteral("State"), 0},
                                  {QStringLiteral("States"), QJsonArray{state}},
                                  {QStringLiteral("UUID"), kRoutine}};
        const QString folder = AssembledPlugins::installProfile(kModel, kSerial, {{QStringLiteral("0,0"), routine}});
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(kModel, kSerial);
        QVERIFY(view);
        KXActionCanvasLabel *key = nullptr;
        QTRY_VERIFY([&] {
            for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
                if (cell->record().getThisActionUUID() == kRoutine)
                    key = cell;
            }
            return key != nullptr;
        }());

        // The user double-clicks the key: the editor opens with no step and says how to add one.
        // A double click as the window gets it: a click, then the second press and its release.
        QTest::mouseClick(key, Qt::LeftButton);
        QTest::mouseDClick(key, Qt::LeftButton);
        QTest::mouseRelease(key, Qt::LeftButton);
        KXMultiActionConfigWidget *editor = window->multiActionEditor();
        QTRY_VERIFY(editor->isVisible());
        KXMultiActionListWidget *steps = editor->stepList();
        QCOMPARE(steps->count(), 0);
        auto *hint = steps->findChild<QLabel *>(QStringLiteral("kxMultiActionEmptyHint"));
        QVERIFY(hint);
        QTRY_VERIFY(hint->isVisible());
        QVERIFY2(hint->text().contains(QStringLiteral("double-click")), qPrintable(hint->text()));

        // A double click on an action of the list makes it the first step.
        KXActionTreeWidget *tree = window->actionCatalogue();
        QTRY_VERIFY(tree->isMultiActionMode());
        QTreeWidgetItem *row = rowOf(tree, kWebsite);
        QVERIFY(row);
        QTRY_VERIFY(!row->isHidden());
        row->parent()->setExpanded(true);
        tree->scrollToItem(row);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(row).center());

        QTRY_COMPARE(steps->count(), 1);
        QVERIFY(!hint->isVisible());
        const QJsonArray stored = QJsonDocument::fromJson(KXTest::readFile(folder + QStringLiteral("/manifest.json")))
                                      .object()
                                      .value(QStringLiteral("Actions"))
                                      .toObject()
                                      .value(QStringLiteral("0,0"))
                                      .toObject()
                                      .value(QStringLiteral("Actions"))
                                      .toArray();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().toObject().value(QStringLiteral("UUID")).toString(), kWebsite);
        // The key keeps its routine; nothing went to a key of the page.
        QCOMPARE(key->record().getThisActionUUID(), kRoutine);
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList())
            QVERIFY(cell->record().getThisActionUUID() != kWebsite);
    }

    // The action trigger's slots fill from the list too: each double-clicked action goes to the
    // first slot without one (press, then turn decreasing, then turn increasing); with all three
    // taken the user is told and nothing is replaced.
    void doubleClickFillsTheTriggersFirstEmptySlot()
    {
        const QString model = QStringLiteral("Golval80EPro");
        const QString serial = QStringLiteral("TRIG0001");
        const QJsonObject state{{QStringLiteral("Image"), QString()}, {QStringLiteral("Title"), QString()}};
        const QJsonObject trigger{{QStringLiteral("Actions"), QJsonArray{QJsonObject(), QJsonObject(), QJsonObject()}},
                                  {QStringLiteral("Controller"), QStringLiteral("Knob")},
                                  {QStringLiteral("Name"), QStringLiteral("Action Trigger")},
                                  {QStringLiteral("Settings"), QJsonObject()},
                                  {QStringLiteral("State"), 0},
                                  {QStringLiteral("States"), QJsonArray{state}},
                                  {QStringLiteral("UUID"), kTrigger}};
        const QString folder = AssembledPlugins::installProfile(model, serial, {{QStringLiteral("0,0"), trigger}});
        Assembled::addKeypads(model + QLatin1Char(':') + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
        QVERIFY(view);
        KXActionCanvasLabel *knob = nullptr;
        QTRY_VERIFY([&] {
            for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
                if (cell->record().getThisActionUUID() == kTrigger)
                    knob = cell;
            }
            return knob != nullptr;
        }());

        QTest::mouseClick(knob, Qt::LeftButton);
        QTest::mouseDClick(knob, Qt::LeftButton);
        QTest::mouseRelease(knob, Qt::LeftButton);
        KXMultiActionConfigWidget *editor = window->multiActionEditor();
        QTRY_VERIFY(editor->isVisible());
        QVERIFY(editor->isTriggerMode());
        KXMultiActionTriggerWidget *triggerSlots = editor->triggerWidget();
        QTRY_VERIFY(triggerSlots->isVisible());

        KXActionTreeWidget *tree = window->actionCatalogue();
        QTRY_VERIFY(tree->isMultiActionMode());
        QTreeWidgetItem *row = rowOf(tree, kMouse);
        QVERIFY(row);
        QTRY_VERIFY(!row->isHidden());

        auto slotAt = [triggerSlots](int location) -> KXMultiActionTriggerQLabel * {
            for (KXMultiActionTriggerQLabel *slot : triggerSlots->slotList()) {
                if (slot->getLocation() == location)
                    return slot;
            }
            return nullptr;
        };
        for (int location : {0, 1, 2}) {
            doubleClickRow(tree, row);
            QTRY_COMPARE(storedSteps(folder, QStringLiteral("0,0"))
                             .at(location)
                             .toObject()
                             .value(QStringLiteral("UUID"))
                             .toString(),
                         kMouse);
            QCOMPARE(slotAt(location)->getActionData().UUID, kMouse);
            // The slots after it are still free.
            for (int later = location + 1; later < 3; ++later) {
                QVERIFY(!slotAt(later)->haveAction());
                QCOMPARE(storedSteps(folder, QStringLiteral("0,0"))
                             .at(later)
                             .toObject()
                             .value(QStringLiteral("UUID"))
                             .toString(),
                         QString());
            }
        }
        const QJsonArray full = storedSteps(folder, QStringLiteral("0,0"));
        QCOMPARE(full.size(), 3);

        // A fourth action finds no free slot: the user is told, and the steps stay as they were.
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        doubleClickRow(tree, row);
        QTRY_COMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().first().text,
                 QStringLiteral("Every slot of this action trigger holds an action: clear one first."));
        QCOMPARE(storedSteps(folder, QStringLiteral("0,0")), full);
        // The knob keeps its trigger; nothing went to a key or knob of the page.
        QCOMPARE(knob->record().getThisActionUUID(), kTrigger);
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList())
            QVERIFY(cell->record().getThisActionUUID() != kMouse);
    }
};

KX_TEST(TestMultiActionSteps)
#include "tst_multiactionsteps.moc"

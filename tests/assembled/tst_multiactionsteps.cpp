#include "pluginsupport.h"

#include "catalogue/kxactiontreewidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "multiaction/kxmultiactionlistwidget.h"
#include "multiaction/kxmultiactiontriggerwidget.h"
#include "common/uiprompts.h"

#include <QLabel>
#include <QTreeWidgetItemIterator>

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

QTreeWidgetItem *rowOf(KXActionTreeWidget *tree, const QString &uuid)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (!(*it)->data(0, KXActionTreeWidget::IsCategoryRole).toBool()
            && (*it)->data(0, KXActionTreeWidget::DataRole).toJsonObject().value(QStringLiteral("UUID")).toString() == uuid)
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
        .object().value(QStringLiteral("Actions")).toObject()
        .value(place).toObject().value(QStringLiteral("Actions")).toArray();
}

} // namespace

class TestMultiActionSteps : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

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
                                      .object().value(QStringLiteral("Actions")).toObject()
                                      .value(QStringLiteral("0,0")).toObject().value(QStringLiteral("Actions")).toArray();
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
            QTRY_COMPARE(storedSteps(folder, QStringLiteral("0,0")).at(location).toObject().value(QStringLiteral("UUID")).toString(),
                         kMouse);
            QCOMPARE(slotAt(location)->getActionData().UUID, kMouse);
            // The slots after it are still free.
            for (int later = location + 1; later < 3; ++later) {
                QVERIFY(!slotAt(later)->haveAction());
                QCOMPARE(storedSteps(folder, QStringLiteral("0,0")).at(later).toObject().value(QStringLiteral("UUID")).toString(),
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

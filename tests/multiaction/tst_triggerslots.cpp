#include "kxtestenv.h"

#include "multiactiontesthelpers.h"

#include "multiaction/kxmultiactiontriggerwidget.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The action trigger's three slots: each shows and edits the step at its place (0 press,
// 1 turn decreasing, 2 turn increasing), and a change to one slot keeps the other steps as they
// were, ids included.

using namespace MultiActionTest;

namespace {

const QString kRoutine = QString::fromLatin1(MultiActionSteps::kRoutine);
const QString kTrigger = QString::fromLatin1(MultiActionSteps::kTrigger);

QStringList storedIds()
{
    QStringList ids;
    for (const QJsonValue &value : storedSteps())
        ids << value.toObject().value("ActionID").toString();
    return ids;
}

} // namespace

class TestTriggerSlots : public QObject
{
    Q_OBJECT

    KXDevice *device = nullptr;
    std::unique_ptr<KXActionCanvasLabel> cell;
    std::unique_ptr<KXMultiActionTriggerWidget> widget;

    void open(const QJsonArray &steps)
    {
        cell = multiActionCell(device, kTrigger, steps);
        widget = std::make_unique<KXMultiActionTriggerWidget>();
        widget->resize(600, 400);
        widget->show();
        QVERIFY(KXTest::waitForExposed(widget.get()));
        widget->setMultiActionPointer(cell.get());
    }

    KXMultiActionTriggerQLabel *slotAt(int location) const
    {
        for (KXMultiActionTriggerQLabel *slot : widget->slotList()) {
            if (slot->getLocation() == location)
                return slot;
        }
        return nullptr;
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        device = new KXDevice;
        device->setCurrentDeviceUUID(model);
    }

    void cleanup()
    {
        widget.reset();
        cell.reset();
        delete device;
        KXProfileManager::release();
    }

    void slotsShowTheirStepsAndStandCentred()
    {
        open(QJsonArray{step("press", kWebsite), step("down"), QJsonObject()});
        const QList<KXMultiActionTriggerQLabel *> all = widget->slotList();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(0)->getLocation(), 1);
        QCOMPARE(all.at(1)->getLocation(), 0);
        QCOMPARE(all.at(2)->getLocation(), 2);
        QCOMPARE(slotAt(0)->getActionData().UUID, kWebsite);
        QCOMPARE(slotAt(1)->getActionData().Name, QStringLiteral("down"));
        QVERIFY(!slotAt(2)->haveAction());
        for (KXMultiActionTriggerQLabel *slot : all)
            QVERIFY(!slot->indicatorLabel()->pixmap().isNull());

        // 600 x 400: the middle slot at 600/2 - 40, the others 110 pixels to either side.
        QCOMPARE(slotAt(0)->pos(), QPoint(260, 180));
        QCOMPARE(slotAt(1)->pos(), QPoint(150, 180));
        QCOMPARE(slotAt(2)->pos(), QPoint(370, 180));

        // Opening the trigger again lists each slot's cell once.
        widget->setMultiActionPointer(cell.get());
        QCOMPARE(cell->runner().triggerTargets.size(), 3);
    }

    void pressingSelectsAStep()
    {
        open(QJsonArray{step("press", kWebsite), step("down"), QJsonObject()});
        QSignalSpy current(widget.get(), &KXMultiActionTriggerWidget::sigMultiActionCurrentItemChanged);
        QTest::mouseClick(slotAt(0)->keyCell(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        QCOMPARE(current.size(), 1);
        QCOMPARE(current.last().at(0).toInt(), 0);
        QCOMPARE(current.last().at(1).toString(), kWebsite);

        QTest::mouseClick(slotAt(2)->keyCell(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        QCOMPARE(current.last().at(0).toInt(), 2);
        QCOMPARE(current.last().at(1).toString(), QString());
        QVERIFY(!slotAt(0)->keyCell()->isOnClickStyles());

        // The background stands for the trigger itself.
        QTest::mouseClick(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(current.last().at(0).toInt(), -1);
        QCOMPARE(current.last().at(1).toString(), kTrigger);
        QCOMPARE(cell->record().getMultiActionItemIndex(), -1);
    }

    void doubleClickOpensNothingFromASlot()
    {
        open(QJsonArray{QJsonObject(), QJsonObject(), step("inner", kRoutine)});
        QSignalSpy opened(slotAt(2)->keyCell(), &KXActionCanvasLabel::doubleClickedMultiAction);
        doubleClick(slotAt(2)->keyCell(), QPoint(40, 40));
        QCOMPARE(opened.size(), 0);
        // The press before it selected the slot's step as usual.
        QCOMPARE(cell->record().getMultiActionItemIndex(), 2);
    }

    void dropOnASlotKeepsTheOtherSteps()
    {
        open(QJsonArray{step("press", kWebsite), step("down")}); // one place short
        const QStringList pageKeysBefore = manifestOnDisk(mainFolder()).value("Actions").toObject().keys();
        std::unique_ptr<QMimeData> drag(catalogueDrag(QJsonObject{{"UUID", kText}, {"Name", "Text"}}));
        KXActionCanvasLabel *key = slotAt(2)->keyCell();
        QDragEnterEvent enter(QPoint(40, 40), Qt::MoveAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(key, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(40, 40), Qt::MoveAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(key, &drop);

        const QJsonArray steps = storedSteps();
        QCOMPARE(steps.size(), 3);
        QCOMPARE(steps.at(2).toObject().value("UUID").toString(), kText);
        QCOMPARE(storedIds().mid(0, 2), (QStringList{"id-press", "id-down"}));
        QVERIFY(!storedIds().at(2).isEmpty());
        // The slot's key stands on no key of the page: the page gained nothing beside the trigger.
        QCOMPARE(manifestOnDisk(mainFolder()).value("Actions").toObject().keys(), pageKeysBefore);
    }

    // What a slot's cell does with its action is the trigger's business: the page's record on
    // disk never names the slot, also for changes the trigger does not hear of.
    void slotChangesWriteNothingIntoThePage_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("file dropped") << "file";
        QTest::newRow("state") << "state";
        QTest::newRow("settings") << "settings";
        QTest::newRow("deleted") << "delete";
    }
    void slotChangesWriteNothingIntoThePage()
    {
        QFETCH(QString, change);
        // A file goes onto an empty slot; the other changes need the slot's action.
        open(QJsonArray{step("press", kWebsite), change == "file" ? QJsonObject() : step("down"), step("up")});
        const QString manifest = mainFolder() + "/manifest.json";
        const QByteArray before = KXTest::readFile(manifest);
        KXActionCanvasLabel *key = slotAt(1)->keyCell();
        if (change == "file") {
            QTemporaryDir files;
            const QString dropped = files.filePath("notes.txt");
            KXTest::writeFile(dropped, "x");
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(dropped)});
            data.setText(QUrl::fromLocalFile(dropped).toString());
            QDragEnterEvent enter(QPoint(40, 40), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(key, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(40, 40), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(key, &drop);
            QCOMPARE(key->record().getActionData().UUID, QStringLiteral("com.brenwick.kexora.system.open"));
        } else if (change == "state") {
            key->record().setState(0);
        } else if (change == "settings") {
            key->record().setSettings(QJsonObject{{"changed", true}});
        } else {
            key->deleteAction();
        }
        const QJsonObject actions = manifestOnDisk(mainFolder()).value("Actions").toObject();
        QVERIFY2(!actions.contains("-1,-1"), qPrintable(QJsonDocument(actions).toJson()));
        // Only the trigger itself may have changed.
        QJsonObject withoutTrigger = actions;
        withoutTrigger.remove("2,0");
        QJsonObject beforeWithoutTrigger = QJsonDocument::fromJson(before).object().value("Actions").toObject();
        beforeWithoutTrigger.remove("2,0");
        QCOMPARE(withoutTrigger, beforeWithoutTrigger);
    }

    void deleteKeyEmptiesOnlyThatStep_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("delete") << int(Qt::Key_Delete);
        QTest::newRow("backward delete") << int(Qt::Key_Backspace);
    }

    void deleteKeyEmptiesOnlyThatStep()
    {
        QFETCH(int, key);
        FakePlugins plugins;
        plugins.install();
        open(QJsonArray{step("press", kWebsite), step("down"), step("up")});
        // The inspector shows the press step; the deleted one is the left slot's.
        cell->record().setMultiActionItemIndex(0);
        QSignalSpy current(widget.get(), &KXMultiActionTriggerWidget::sigMultiActionCurrentItemChanged);
        QSignalSpy farewell(&cell->runner(), &KXCellRunner::sigWillDisappearForPrivatePluginAction);
        slotAt(1)->keyCell()->setFocus();
        QTest::keyClick(slotAt(1)->keyCell(), Qt::Key(key));

        const QJsonArray steps = storedSteps();
        QCOMPARE(steps.size(), 3);
        QCOMPARE(steps.at(1).toObject(), QJsonObject());
        QCOMPARE(storedIds(), (QStringList{"id-press", QString(), "id-up"}));
        QVERIFY(!slotAt(1)->haveAction());
        QCOMPARE(current.last().at(0).toInt(), -1);
        QCOMPARE(current.last().at(1).toString(), kTrigger);
        QCOMPARE(farewell.size(), 1);
        QCOMPARE(farewell.first().at(1).toString(), QStringLiteral("iddown"));
        QVERIFY(!plugins.disappeared.isEmpty());
        for (const Disappearance &gone : plugins.disappeared)
            QCOMPARE(gone.context, QStringLiteral("iddown"));
    }
};

KX_TEST(TestTriggerSlots)
#include "tst_triggerslots.moc"

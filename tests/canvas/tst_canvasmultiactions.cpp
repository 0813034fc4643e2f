/*
 * Starts a looping multi-action on one cell of a canvas, with step execution replaced by a
 * counter, then tells the canvas that the cell's device has gone. The stop is checked twice: the
 * runner has to report that it is no longer running, and the counter has to stand still
 * afterwards.
 */
#include "kxcellservicesstandin.h"
#include "kxtestenv.h"

#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "device/kxdevicedisplaywidget.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QAtomicInt>
#include <QTest>

// A running multi-action stops when its keypad leaves.

class TestCanvasMultiActions : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
    }
    void cleanup() { KXVirtualDevices::clear(); }

    void runsOfAKeypadThatLeavesStop()
    {
        // Declared before the canvas and so destroyed after it: the counter outlives the cells
        // whose runner increments it.
        struct Steps : KXProvidedFake<MultiActionStepExecutor>
        {
            QAtomicInt steps;
            void runMultiActionStep(KXActionCanvasLabel *, const QJsonObject &, int, int phase) override
            {
                // Calls with another phase are not counted, so a step reported in several phases
                // adds one.
                if (phase == 0)
                    steps.ref();
            }
        } executor;
        QAtomicInt &steps = executor.steps;
        KXActionCanvasWidget canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        QVERIFY(view);
        KXActionCanvasLabel *cell = nullptr;
        for (KXActionCanvasLabel *each : view->getActionCanvasLabelList()) {
            // Cells with a negative location are passed over; the first one at zero or above is
            // kept.
            if (each->record().getLocation() >= 0 && !cell)
                cell = each;
        }
        QVERIFY(cell);
        ActionData record;
        record.UUID = QStringLiteral("com.brenwick.kexora.multiactions.routine");
        record.Actions = QJsonArray{QJsonObject{{"UUID", "com.brenwick.kexora.system.hotkey"},
                                                {"ActionID", "step-1"},
                                                {"MultiActionDelays", QJsonObject{{"Delay1", 5}}}}};
        // 100000 rounds outlast the test by far, so the run cannot end simply because the routine
        // is finished.
        record.Settings = QJsonObject{{"enablingCycle", 1}, {"cycleNumber", 100000}, {"cycleDelay", 5}};
        cell->setActionData(record, false);
        cell->runner().startPerformMultiAction(-1);
        // The routine has a single action, so three counted steps show that it is looping before
        // the device leaves.
        QTRY_VERIFY(steps.loadRelaxed() >= 3);

        canvas.onUsbDeviceDisconnected(view->getCurrentDevice());
        QTRY_VERIFY(!cell->runner().isMultiActionRunning());
        // Read after the runner has stopped, so a step that ran during the disconnect is already
        // included.
        const int after = steps.loadRelaxed();
        // Longer than the pause between two rounds.
        QVERIFY(KXTest::passDelay(50));
        QCOMPARE(steps.loadRelaxed(), after);
    }
};

KX_TEST(TestCanvasMultiActions)
#include "tst_canvasmultiactions.moc"

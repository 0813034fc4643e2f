#include "kxtestenv.h"

#include "plugincommandstesthelpers.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QFuture>
#include <QTimer>

using namespace PluginCommandsTest;

namespace {
const QString kA = QStringLiteral("com.example.alpha.act");

// The canvas, with the last waiting task of each overlay in view.
class OverlayCanvas : public KXActionCanvasWidget
{
public:
    QList<QFuture<void>> overlayTasks() const { return {lastOkFuture, lastAlertFuture}; }
};

bool allFinished(const QList<QFuture<void>> &tasks)
{
    for (const QFuture<void> &task : tasks) {
        if (!task.isFinished())
            return false;
    }
    return true;
}
} // namespace

class TestPluginOverlays : public QObject
{
    Q_OBJECT

    QTemporaryDir temp;
    Plugins plugins;
    std::unique_ptr<KXActionCanvasWidget> canvas;
    KXDeviceDisplayWidget *view = nullptr;
    KXActionCanvasLabel *cell = nullptr;

    QString alpha() const { return plugins.folder(QStringLiteral("alpha")); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        plugins.root = temp.path();
        plugins.install({QStringLiteral("alpha")});
        canvas = std::make_unique<OverlayCanvas>();
        view = canvas->createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        cell = keyCells(view, 1).value(0);
        QVERIFY(cell);
        place(cell, kA, QStringLiteral("ctx1"));
    }
    void cleanup()
    {
        canvas.reset();
        KXActionCanvasWidget::setOverlayTimingForTesting(1000, 100, 5000);
        uninstall();
    }

    // The requests come 150 ms apart, each within the hold of the one before; a loaded machine
    // that lets more than the hold pass between two of them spoils the round, which is played
    // again.
    void alertHoldsUntilTheHoldTimeAfterTheLastRequest()
    {
        const int hold = 400;
        KXActionCanvasWidget::setOverlayTimingForTesting(20, 5, hold);
        QSignalSpy sends(cell, &KXActionCanvasLabel::sigSendThisPixmap);
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        for (int round = 0; round < 10; ++round) {
            sends.clear();
            QElapsedTimer sinceLast;
            bool paced = true;
            for (int i = 0; i < 3 && paced; ++i) {
                canvas->onShowAlert(sent(QStringLiteral("ctx1")));
                sinceLast.restart();
                QVERIFY(cell->picture().showWarnMark);
                QVERIFY(KXTest::passDelay(150));
                paced = sinceLast.elapsed() < hold - 50;
                if (paced)
                    QVERIFY(cell->picture().showWarnMark);
            }
            // The hold, measured on a timer of this thread, shows how late the machine serves.
            qint64 holdPassed = -1;
            const qint64 shownFor = sinceLast.elapsed();
            QTimer::singleShot(int(qMax<qint64>(0, hold - shownFor)), Qt::PreciseTimer, this,
                               [&] { holdPassed = sinceLast.elapsed(); });
            QTRY_VERIFY(!cell->picture().showWarnMark);
            const qint64 held = sinceLast.elapsed();
            QTRY_VERIFY(holdPassed >= 0);
            if (!paced)
                continue;
            // Gone once the hold was up, and no later than a moment after the machine's own
            // timer for the hold came.
            QVERIFY2(held >= hold && held < holdPassed + 600,
                     qPrintable(QStringLiteral("%1 ms, the hold's timer at %2 ms").arg(held).arg(holdPassed)));
            // One send per request and one when it clears: only one task waited.
            QCOMPARE(sends.count(), 4);
            const QList<QFuture<void>> tasks = static_cast<OverlayCanvas *>(canvas.get())->overlayTasks();
            QTRY_VERIFY(allFinished(tasks));
            QVERIFY(KXTest::drainPostedEvents());
            QCOMPARE(sends.count(), 4);
            return;
        }
        QFAIL("the machine never let three requests come within the hold");
    }

    // The OK comes first, the alert a while later: the OK clears on its own while the alert
    // still shows, then the alert. A round the machine held back past the hold is played again.
    void okAndAlertClearOnTheirOwn()
    {
        const int hold = 600;
        KXActionCanvasWidget::setOverlayTimingForTesting(20, 5, hold);
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        for (int round = 0; round < 10; ++round) {
            QElapsedTimer sinceOk;
            canvas->onShowOk(sent(QStringLiteral("ctx1")));
            sinceOk.start();
            QVERIFY(KXTest::passDelay(300));
            canvas->onShowAlert(sent(QStringLiteral("ctx1")));
            QElapsedTimer sinceAlert;
            sinceAlert.start();
            const bool bothShown = cell->picture().showOkMark && cell->picture().showWarnMark;
            const bool okInTime = sinceOk.elapsed() < hold;
            QTRY_VERIFY(!cell->picture().showOkMark);
            const bool alertStill = cell->picture().showWarnMark;
            const bool alertInTime = sinceAlert.elapsed() < hold;
            QTRY_VERIFY(!cell->picture().showWarnMark);
            if (!okInTime || !alertInTime)
                continue;
            QVERIFY(bothShown);
            QVERIFY(alertStill);
            return;
        }
        QFAIL("the machine never let the alert come within the OK's hold");
    }

    void destroyingTheCanvasWaitsAtMostOneSleep()
    {
        KXActionCanvasWidget::setOverlayTimingForTesting(400, 400, 60000);
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        canvas->onShowAlert(sent(QStringLiteral("ctx1")));
        canvas->onShowOk(sent(QStringLiteral("ctx1")));
        const QList<QFuture<void>> tasks = static_cast<OverlayCanvas *>(canvas.get())->overlayTasks();
        QElapsedTimer timer;
        timer.start();
        canvas.reset();
        // It waited for the sleeping tasks (one sleep of 400 ms), but not for the hold time.
        QVERIFY(allFinished(tasks));
        const qint64 waited = timer.elapsed();
        QVERIFY2(waited < 30000, qPrintable(QString::number(waited)));
    }

    void aCellThatGoesWhileItsOverlayWaitsIsLeftAlone()
    {
        KXActionCanvasWidget::setOverlayTimingForTesting(10, 5, 100);
        auto *loose = new KXActionCanvasLabel(nullptr);
        QPointer<KXActionCanvasLabel> guard(loose);
        canvas->sendwarnning(loose);
        canvas->sendOk(loose);
        QVERIFY(loose->picture().showWarnMark);
        const QList<QFuture<void>> tasks = static_cast<OverlayCanvas *>(canvas.get())->overlayTasks();
        delete loose;
        // Both tasks have ended and what they handed back has run.
        QTRY_VERIFY(allFinished(tasks));
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(!guard);
        // The canvas still serves other cells afterwards.
        canvas->sendOk(cell);
        QTRY_VERIFY(!cell->picture().showOkMark);
    }
};

KX_TEST(TestPluginOverlays)
#include "tst_pluginoverlays.moc"

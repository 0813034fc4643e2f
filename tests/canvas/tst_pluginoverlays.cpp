#include "kxtestenv.h"

#include "plugincommandstesthelpers.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace PluginCommandsTest;

namespace {
const QString kA = QStringLiteral("com.example.alpha.act");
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
        canvas = std::make_unique<KXActionCanvasWidget>();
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

    void alertHoldsUntilTheHoldTimeAfterTheLastRequest()
    {
        KXActionCanvasWidget::setOverlayTimingForTesting(20, 5, 400);
        QSignalSpy sends(cell, &KXActionCanvasLabel::sigSendThisPixmap);
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        QElapsedTimer sinceLast;
        for (int i = 0; i < 3; ++i) {
            canvas->onShowAlert(sent(QStringLiteral("ctx1")));
            sinceLast.restart();
            QVERIFY(cell->picture().showWarnMark);
            QTest::qWait(150);
            QVERIFY(cell->picture().showWarnMark);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!cell->picture().showWarnMark, 2000);
        const qint64 held = sinceLast.elapsed();
        QVERIFY2(held >= 400 && held < 1000, qPrintable(QString::number(held)));
        // One send per request and one when it clears: only one task waited.
        QCOMPARE(sends.count(), 4);
        QTest::qWait(100);
        QCOMPARE(sends.count(), 4);
    }

    void okAndAlertClearOnTheirOwn()
    {
        KXActionCanvasWidget::setOverlayTimingForTesting(20, 5, 150);
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        canvas->onShowOk(sent(QStringLiteral("ctx1")));
        QTest::qWait(100);
        canvas->onShowAlert(sent(QStringLiteral("ctx1")));
        QVERIFY(cell->picture().showOkMark && cell->picture().showWarnMark);
        QTRY_VERIFY_WITH_TIMEOUT(!cell->picture().showOkMark, 1000);
        QVERIFY(cell->picture().showWarnMark);
        QTRY_VERIFY_WITH_TIMEOUT(!cell->picture().showWarnMark, 1000);
    }

    void destroyingTheCanvasWaitsAtMostOneSleep()
    {
        KXActionCanvasWidget::setOverlayTimingForTesting(400, 400, 60000);
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        canvas->onShowAlert(sent(QStringLiteral("ctx1")));
        canvas->onShowOk(sent(QStringLiteral("ctx1")));
        QTest::qWait(100);
        QElapsedTimer timer;
        timer.start();
        canvas.reset();
        // It waited for the sleeping tasks (about 300 ms left), but not for the hold time.
        const qint64 waited = timer.elapsed();
        QVERIFY2(waited >= 100 && waited < 1000, qPrintable(QString::number(waited)));
    }

    void aCellThatGoesWhileItsOverlayWaitsIsLeftAlone()
    {
        KXActionCanvasWidget::setOverlayTimingForTesting(10, 5, 100);
        auto *loose = new KXActionCanvasLabel(nullptr);
        QPointer<KXActionCanvasLabel> guard(loose);
        canvas->sendwarnning(loose);
        canvas->sendOk(loose);
        QVERIFY(loose->picture().showWarnMark);
        delete loose;
        QTest::qWait(300);
        QVERIFY(!guard);
        // The canvas still serves other cells afterwards.
        canvas->sendOk(cell);
        QTRY_VERIFY_WITH_TIMEOUT(!cell->picture().showOkMark, 1000);
    }
};

KX_TEST(TestPluginOverlays)
#include "tst_pluginoverlays.moc"

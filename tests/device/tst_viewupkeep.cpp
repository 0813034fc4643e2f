#include "kxtestenv.h"

#include "devicetesthelpers.h"

#include "cell/kxactioncanvaslabel.h"
#include "device/kxdevicedisplaywidget.h"

#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

void press(QObject *target, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), QPointF(2, 2), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

class TestViewUpkeep : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    // Which presses clear the pressed look: any press on the view itself, only a left press or
    // a drop, on anything else it watches.
    void pressedLookClearing()
    {
        const QString model = QStringLiteral("Kvasal-Vralo88");
        KXDeviceDisplayWidget view(model, QStringLiteral("UK1"));
        view.initWidget(model, 2);
        const QList<KXActionCanvasLabel *> cells = view.getGridCells();
        QVERIFY(cells.size() >= 2);
        KXActionCanvasLabel *pressed = cells.at(0);
        KXActionCanvasLabel *other = cells.at(1);

        // A watched widget outside the view, so that nothing reaches the view itself.
        QWidget watched;
        watched.installEventFilter(&view);
        pressed->changeToClickStyles();
        press(&watched, Qt::RightButton);
        QVERIFY(pressed->isOnClickStyles());
        press(&watched, Qt::LeftButton);
        QVERIFY(!pressed->isOnClickStyles());

        pressed->changeToClickStyles();
        press(&view, Qt::RightButton);
        QVERIFY(!pressed->isOnClickStyles());

        pressed->changeToClickStyles();
        other->changeToClickStyles();
        view.ClearActionCanvasLabelClickState();
        QVERIFY(!pressed->isOnClickStyles());
        QVERIFY(!other->isOnClickStyles());
    }

    // Without animated cells none counts and none may animate.
    void noAnimatedCells()
    {
        const QString model = QStringLiteral("Kvasal-Vralo88");
        KXDeviceDisplayWidget view(model, QStringLiteral("UK2"));
        view.initWidget(model, 2);
        QCOMPARE(view.getcurrMotionGraphNumber(), 0);
        QVERIFY(!view.getcurrLabel(view.getGridCells().value(0)));
        QVERIFY(!view.getcurrLabel(nullptr));
    }
};

KX_TEST(TestViewUpkeep)
#include "tst_viewupkeep.moc"

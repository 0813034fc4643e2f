// One real drag of a key onto another with the pointer moved through XTest: runs under xvfb, on a private display of its own.
#include "kxtestenv.h"

#include "celledittesthelpers.h"

#include "kxlibrary/kxx11input.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace CellEditTest;

class TestCellDragX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(KXX11Input::isAvailable());
    }

    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
    }

    void cleanup() { KXProfileManager::release(); }

    // The key's action moves to the empty key, the page keeps it there, and the key it left is
    // empty in the page as well.
    void draggingAKeyOntoAnEmptyKeyMovesItsAction()
    {
        KXDevice device;
        device.setCurrentDeviceUUID(model);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        row->setSpacing(60);
        auto source = cellAt(&device, 0, 0);
        auto target = cellAt(&device, 3, 0);
        for (KXActionCanvasLabel *cell : {source.get(), target.get()}) {
            cell->setFixedSize(96, 96);
            row->addWidget(cell);
        }
        window.move(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(200);

        const QPoint from = source->mapToGlobal(source->rect().center());
        const QPoint to = target->mapToGlobal(target->rect().center());
        QVERIFY(KXX11Input::movePointer(from.x(), from.y()));
        QTest::qWait(100);
        QVERIFY(KXX11Input::sendButton(1, true));
        QTest::qWait(100);

        // The drag runs a loop of its own until the button goes up, so the rest of the gesture
        // is played from timers that fire inside that loop.
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            QTimer::singleShot(60 * i, [at] { KXX11Input::movePointer(at.x(), at.y()); });
        }
        QTimer::singleShot(60 * steps + 300, [] { KXX11Input::sendButton(1, false); });
        KXX11Input::movePointer(from.x() + 10, from.y());

        QTRY_COMPARE_WITH_TIMEOUT(target->record().getActionData().UUID, QStringLiteral("com.brenwick.kexora.system.hotkey"),
                                  10000);
        QVERIFY(source->record().getActionData().UUID.isEmpty());
        QCOMPARE(storedUuid(3, 0), QStringLiteral("com.brenwick.kexora.system.hotkey"));
        QVERIFY(!storedAt(0, 0));
    }
};

KX_TEST(TestCellDragX11)
#include "tst_celldragx11.moc"

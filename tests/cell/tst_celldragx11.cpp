// One real drag of a key onto another with the pointer moved through XTest: runs under xvfb, on a private display of
// its own.
#include "kxtestenv.h"

#include "celledittesthelpers.h"

#include "kxlibrary/kxx11input.h"
#include "kxx11gesture.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QTest>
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
        QVERIFY(KXTest::waitForExposed(&window));

        // The button goes up once the empty key is told of the drag over it.
        KXTest::X11Gesture drag;
        drag.moveTo(source.get())
            .press()
            .glideTo(target.get())
            .waitForEvent(target.get(), {QEvent::DragEnter, QEvent::DragMove})
            .release();
        QVERIFY2(drag.play(), qPrintable(drag.failure()));

        QTRY_COMPARE(target->record().getActionData().UUID, QStringLiteral("com.brenwick.kexora.system.hotkey"));
        QVERIFY(source->record().getActionData().UUID.isEmpty());
        QCOMPARE(storedUuid(3, 0), QStringLiteral("com.brenwick.kexora.system.hotkey"));
        QVERIFY(!storedAt(0, 0));
    }
};

KX_TEST(TestCellDragX11)
#include "tst_celldragx11.moc"

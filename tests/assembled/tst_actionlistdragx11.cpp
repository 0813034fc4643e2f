// An action dragged from the list onto a key with the pointer moved through XTest: runs under xvfb, on a private
// display of its own.
#include "keysupport.h"

#include "catalogue/kxactiontreewidget.h"
#include "kxlibrary/kxx11input.h"
#include "kxx11gesture.h"

#include <QDrag>
#include <QGuiApplication>
#include <QTreeWidgetItem>

// After a drop the list is idle: the pointer coming back over it with no button held starts no
// drag, and the next click puts no action anywhere.
class TestActionListDragX11 : public QObject
{
    Q_OBJECT

    static int keysWithActions(const KXDeviceDisplayWidget *view)
    {
        int count = 0;
        for (KXActionCanvasLabel *cell : view->getGridCells())
            count += cell->record().getThisActionUUID().isEmpty() ? 0 : 1;
        return count;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(KXX11Input::isAvailable());
    }

    void init() { Assembled::prepare(); }

    void afterADropTheListIsIdle()
    {
        // A keypad whose first profile starts empty.
        Assembled::addKeypads(QStringLiteral("Kvokve674:DRX00001"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Kvokve674"), QStringLiteral("DRX00001"));
        QVERIFY(view);
        QVERIFY(KXTest::waitForExposed(window.get()));
        QCOMPARE(keysWithActions(view), 0);
        KXActionTreeWidget *list = window->actionCatalogue();
        QTreeWidgetItem *category = list->topLevelItem(0);
        QVERIFY(category && category->childCount() > 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(category).center());
        QVERIFY(category->isExpanded());

        QTreeWidgetItem *action = category->child(0);
        KXActionCanvasLabel *target = Assembled::keyAt(view, 0, 0);
        KXActionCanvasLabel *other = Assembled::keyAt(view, 2, 1);
        QVERIFY(target && other);
        const auto onAction = [list, action] {
            return list->viewport()->mapToGlobal(list->visualItemRect(action).center());
        };

        // Press on the action, glide onto the key, let go there once the key is told of the drag.
        KXTest::X11Gesture drop;
        drop.moveTo(onAction())
            .press()
            .glideTo(target)
            .waitForEvent(target, {QEvent::DragEnter, QEvent::DragMove})
            .release();
        QVERIFY2(drop.play(), qPrintable(drop.failure()));
        QTRY_COMPARE(keysWithActions(view), 1);
        QVERIFY(!target->record().getThisActionUUID().isEmpty());
        QTRY_VERIFY(list->findChildren<QDrag *>().isEmpty());

        // Back over the list with no button held, then a click on another key.
        KXTest::X11Gesture back;
        back.glideTo(onAction());
        QVERIFY2(back.play(), qPrintable(back.failure()));
        QVERIFY(list->findChildren<QDrag *>().isEmpty());
        KXTest::X11Gesture click;
        click.glideTo(other).press().release();
        QVERIFY2(click.play(), qPrintable(click.failure()));
        // Whatever the click posted has run.
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(list->findChildren<QDrag *>().isEmpty());
        QCOMPARE(keysWithActions(view), 1);
        QVERIFY(other->record().getThisActionUUID().isEmpty());
    }
};

KX_TEST(TestActionListDragX11)
#include "tst_actionlistdragx11.moc"

// An action dragged from the list onto a key with the pointer moved through XTest: runs under xvfb, on a private display of its own.
#include "keysupport.h"

#include "catalogue/kxactiontreewidget.h"
#include "kxlibrary/kxx11input.h"

#include <QDrag>
#include <QGuiApplication>
#include <QTimer>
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

    // Plays the pointer along a straight line from timers, so that it also moves while a drag
    // runs its own loop.
    static int glide(const QPoint &from, const QPoint &to, int startMs)
    {
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            QTimer::singleShot(startMs + 60 * i, [at] { KXX11Input::movePointer(at.x(), at.y()); });
        }
        return startMs + 60 * steps;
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
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(keysWithActions(view), 0);
        KXActionTreeWidget *list = window->actionCatalogue();
        QTreeWidgetItem *category = list->topLevelItem(0);
        QVERIFY(category && category->childCount() > 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(category).center());
        QVERIFY(category->isExpanded());
        QTest::qWait(200);

        const QPoint from = list->viewport()->mapToGlobal(list->visualItemRect(category->child(0)).center());
        KXActionCanvasLabel *target = Assembled::keyAt(view, 0, 0);
        KXActionCanvasLabel *other = Assembled::keyAt(view, 2, 1);
        QVERIFY(target && other);
        const QPoint onTarget = target->mapToGlobal(target->rect().center());
        const QPoint onOther = other->mapToGlobal(other->rect().center());

        // Press on the action, glide onto the key, let go there.
        QVERIFY(KXX11Input::movePointer(from.x(), from.y()));
        QTest::qWait(100);
        QVERIFY(KXX11Input::sendButton(1, true));
        QTest::qWait(100);
        const int dropAt = glide(from, onTarget, 0) + 300;
        QTimer::singleShot(dropAt, [] { KXX11Input::sendButton(1, false); });
        KXX11Input::movePointer(from.x(), from.y() + 10);
        QTRY_COMPARE_WITH_TIMEOUT(keysWithActions(view), 1, 10000);
        QVERIFY(!target->record().getThisActionUUID().isEmpty());
        QTRY_VERIFY(list->findChildren<QDrag *>().isEmpty());

        // Back over the list with no button held, then a click on another key.
        QTest::qWait(glide(onTarget, from, 0) + 200);
        QVERIFY(list->findChildren<QDrag *>().isEmpty());
        QTest::qWait(glide(from, onOther, 0) + 200);
        QVERIFY(KXX11Input::sendButton(1, true));
        QTest::qWait(50);
        QVERIFY(KXX11Input::sendButton(1, false));
        QTest::qWait(500);
        QVERIFY(list->findChildren<QDrag *>().isEmpty());
        QCOMPARE(keysWithActions(view), 1);
        QVERIFY(other->record().getThisActionUUID().isEmpty());
    }
};

KX_TEST(TestActionListDragX11)
#include "tst_actionlistdragx11.moc"

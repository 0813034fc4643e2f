#include "assembledwindow.h"

#include "catalogue/kxactiontreewidget.h"

#include <QDrag>
#include <QMouseEvent>
#include <QTreeWidgetItem>

// Dragging actions out of the window's action list: a drag starts only while the button that
// pressed an action is held, and however a press or a drag ends the list goes back to idle.
class TestActionListDrag : public QObject
{
    Q_OBJECT

    // Mouse events straight to the list, as the list sees them when their counterparts (the
    // release above all) go to another widget or into a drag's own loop.
    static void send(QWidget *target, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                     Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    static int dragsStarted(const KXActionTreeWidget *list) { return int(list->findChildren<QDrag *>().size()); }

private slots:
    void init() { Assembled::prepare(); }

    // A press whose release went to another widget (the drop of a real drag, see
    // tst_actionlistdragx11.cpp, ends the same way) leaves nothing armed.
    void dragStartsOnlyWithTheButtonHeld()
    {
        Assembled::addKeypads(QStringLiteral("Xamon49E:DRG00001"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("DRG00001")));
        KXActionTreeWidget *list = window->actionCatalogue();
        QVERIFY(list && list->isVisible());
        QWidget *viewport = list->viewport();

        // The first category opened with a click, and its first action.
        QTreeWidgetItem *category = list->topLevelItem(0);
        QVERIFY(category && category->childCount() > 0);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, list->visualItemRect(category).center());
        QVERIFY(category->isExpanded());
        const QRect row = list->visualItemRect(category->child(0));
        QVERIFY(row.isValid());
        const QPoint start = row.center();
        const QPoint far = start + QPoint(0, QApplication::startDragDistance() + 4);

        send(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send(window->actionCanvas(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);

        // The pointer comes back over the list with no button held: nothing is dragged.
        send(viewport, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
        send(viewport, QEvent::MouseMove, far, Qt::NoButton, Qt::NoButton);
        QCOMPARE(dragsStarted(list), 0);
        // Nor once a button is pressed elsewhere and moved over the list.
        send(viewport, QEvent::MouseMove, far + QPoint(0, 10), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(dragsStarted(list), 0);

        // A press on the action with the button held does start a drag.
        send(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send(viewport, QEvent::MouseMove, far, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(dragsStarted(list), 1);
    }
};

KX_TEST(TestActionListDrag)
#include "tst_actionlistdrag.moc"

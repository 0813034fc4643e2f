/*
 * Puts the tip in a 1000 by 600 window and follows its position, visibility and texts while it is
 * shown, times out, is replaced or is pressed. Each test gets a fresh window from init, and the
 * tip belongs to that window, so cleanup removes both.
 */
#include "kxtestenv.h"

#include "app/kxpropertyanimationtips.h"

#include <QSignalSpy>
#include <QTest>

// The corner tip: slides in, stays for its time, slides out; a press dismisses it.
class TestAnimationTips : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    KXPropertyAnimationTips *tips = nullptr;

private slots:
    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(1000, 600);
        tips = new KXPropertyAnimationTips(window.get());
        tips->setFixedSize(420, 64);
        tips->updateLocation(window->size());
        window->show();
    }

    void cleanup() { window.reset(); }

    void showsThenHidesAtTheRightEdge()
    {
        QVERIFY(tips->isHidden());
        // A hidden tip is parked with its left edge on the window's right edge, just out of sight.
        QCOMPARE(tips->pos(), QPoint(1000, 10));
        tips->showPropertyAnimationTips("Installed", "A long second line that is not elided", QPixmap(), 300);
        QVERIFY(tips->isVisible());
        QCOMPARE(tips->firstTextLabel().font().weight(), QFont::Bold);
        QCOMPARE(tips->secondTextLabel().text(), QString("A long second line that is not elided"));
        // The slide takes time, hence the retrying comparison; the tip ends at x = 570, 10 pixels
        // from the edge.
        QTRY_COMPARE(tips->pos(), QPoint(1000 - 420 - 10, 10));

        // A resize while shown keeps the distance to the new edge.
        window->resize(1200, 600);
        tips->updateLocation(window->size());
        QCOMPARE(tips->pos(), QPoint(1200 - 420 - 10, 10));

        QTRY_VERIFY_WITH_TIMEOUT(tips->isHidden(), 5000);
        QVERIFY(!tips->isShown());
        // While hidden, the tip follows the new width to x = 1200 and not to the shown position of
        // 770.
        tips->updateLocation(window->size());
        QCOMPARE(tips->pos(), QPoint(1200, 10));
    }

    void secondTipReplacesTheFirst()
    {
        tips->showPropertyAnimationTips("First", "one", QPixmap(), 3000);
        tips->showPropertyAnimationTips("Second", "two", QPixmap(), 3000);
        QCOMPARE(tips->firstTextLabel().text(), QString("Second"));
        QCOMPARE(tips->displayTime(), 3000);
        QCOMPARE(window->findChildren<KXPropertyAnimationTips *>().size(), 1);
    }

    void pressOpensTheCentreAndDismisses()
    {
        QSignalSpy centre(tips, &KXPropertyAnimationTips::sigShowNotificationWidget);
        // A display time of 60 seconds outlasts the 5-second limit below, so only the press can
        // explain the hiding.
        tips->showPropertyAnimationTips("Copied", "Paste it on a key", QPixmap(), 60000);
        QTRY_COMPARE(tips->pos(), QPoint(1000 - 420 - 10, 10));
        QTest::mousePress(tips, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(centre.size(), 1);
        QVERIFY(tips->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(tips->isHidden(), 5000);
        QCOMPARE(centre.size(), 1);
    }
};

KX_TEST(TestAnimationTips)
#include "tst_animationtips.moc"

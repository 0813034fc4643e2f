#include "assembledwindow.h"

#include "app/kxnotificationwidget.h"
#include "app/kxtoolbarwidget.h"

#include <QPushButton>

// The list of notices the bell opens closes with Escape, as a pop-up does, and hands the
// keyboard back to the bell that opened it; the bell opens it again.
class TestNoticeList : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void escapeClosesTheList()
    {
        Assembled::addKeypads(QStringLiteral("Xamon49E:NOTE0001"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("NOTE0001")));
        // The first start's question would take the keyboard from the list.
        Assembled::dismissUsageQuestion();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QPushButton *bell = window->toolbarRight()->notificationButton();
        QVERIFY(bell);
        QTRY_VERIFY(bell->isVisible());
        KXNotificationWidget *list = window->notificationCentre();
        QVERIFY(list);

        for (int opened = 1; opened <= 2; ++opened) {
            QTest::mouseClick(bell, Qt::LeftButton);
            QTRY_VERIFY(list->isVisible() && list->isShown());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
            // Escape as the keyboard sends it to the window.
            QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
            QTRY_VERIFY2(!list->isVisible(), qPrintable(QStringLiteral("opened %1 times").arg(opened)));
            QVERIFY(!list->isShown());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(bell));
            QVERIFY(window->isActiveWindow());
        }
    }
};

KX_TEST(TestNoticeList)
#include "tst_noticelist.moc"

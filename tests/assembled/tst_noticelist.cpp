#include "assembledwindow.h"

#include "app/kxnotificationwidget.h"
#include "app/kxtoolbarwidget.h"
#include "device/kxdeviceconnectlistwidget.h"
#include "device/kxdevicelistwidget.h"

#include <QPushButton>

// Each list of the window that opens over it and closes once it loses the keyboard (the notices
// the bell opens, the keypads of the device bar; the downloads in tst_downloads) closes with
// Escape, as a pop-up does, and hands the keyboard back to where it was: the button that opened
// it when the button takes the keyboard, else where it was before; the button opens it again.
class TestNoticeList : public QObject
{
    Q_OBJECT

    // The button that opens the list, and the list.
    static std::pair<QPushButton *, QWidget *> listOf(const Assembled::Window &window, const QString &which)
    {
        if (which == QLatin1String("notices"))
            return {window->toolbarRight()->notificationButton(), window->notificationCentre()};
        return {window->deviceConnectList()->arrowButton(), window->deviceConnectList()->floatingList()};
    }

private slots:
    void init() { Assembled::prepare(); }

    void escapeClosesTheList_data()
    {
        QTest::addColumn<QString>("which");
        for (const char *which : {"notices", "keypads"})
            QTest::newRow(which) << QString::fromLatin1(which);
    }

    void escapeClosesTheList()
    {
        QFETCH(QString, which);
        Assembled::addKeypads(QStringLiteral("Xamon49E:NOTE0001"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("NOTE0001")));
        // The first start's question would take the keyboard from the list.
        Assembled::dismissUsageQuestion();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const auto [button, shown] = listOf(window, which);
        QVERIFY(button && shown);
        QTRY_VERIFY(button->isVisible());

        for (int opened = 1; opened <= 2; ++opened) {
            QWidget *before = (button->focusPolicy() & Qt::ClickFocus) ? button : QApplication::focusWidget();
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_VERIFY(shown->isVisible());
            QTRY_VERIFY(QApplication::focusWidget() == shown || shown->isAncestorOf(QApplication::focusWidget()));
            // Escape as the keyboard sends it to the window.
            QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
            QTRY_VERIFY2(!shown->isVisible(), qPrintable(QStringLiteral("opened %1 times").arg(opened)));
            QCOMPARE(QApplication::focusWidget(), before);
            QVERIFY(window->isActiveWindow());
        }
    }
};

KX_TEST(TestNoticeList)
#include "tst_noticelist.moc"

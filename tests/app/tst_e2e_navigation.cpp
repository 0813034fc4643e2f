#include "kxtestenv.h"

#include "apptestsupport.h"

#include "app/kxtoolbarwidget.h"
#include "navigation/fetchermanager.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The Discover button of the tool bar opens one navigation window at a time.
class TestE2eNavigation : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        Kexora::testHooks().skipApplicationIconCache = true;
    }
    void cleanup() { AppTest::resetSeams(); }

    void discoverButtonOpensOneWindow()
    {
        Kexora window;
        window.show();
        auto *button = window.toolbar()->findChild<QPushButton *>(QStringLiteral("navigationButton"));
        QVERIFY(button && button->isVisibleTo(&window));
        QVERIFY(!window.navigationWindow());

        // No content service configured: the window opens with empty pages and no error.
        QSignalSpy cycles(FetcherManager::instance().data(), &FetcherManager::tutorialReady);
        button->click();
        QPointer<QWidget> opened = window.navigationWindow();
        QVERIFY(opened && opened->isVisible() && opened->isWindow());
        QCOMPARE(opened->windowTitle(), QStringLiteral("Discover"));
        button->click();
        QCOMPARE(window.navigationWindow(), opened.data());

        // A closed window goes away; the next click makes a new one.
        QTRY_COMPARE_WITH_TIMEOUT(cycles.count(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(FetcherManager::instance()->runningWorkers(), 0, 10000);
        opened->close();
        QTRY_VERIFY(opened.isNull());
        button->click();
        QVERIFY(window.navigationWindow() && window.navigationWindow()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(cycles.count(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(FetcherManager::instance()->runningWorkers(), 0, 10000);
    }
};

KX_TEST(TestE2eNavigation)
#include "tst_e2e_navigation.moc"

/*
 * Creates a window with a known instance, class and process id, makes it active and checks that
 * the X11 probe reports those values. A skip in initTestCase skips the test function too. The
 * single test depends on its order: an active window, then that window destroyed, then no active
 * window.
 */
#include "kxtestenv.h"
#include "x11testwindow.h"

#include "kxlibrary/monitordisplayfrontapplicationtool.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

// The X11 probe against a real display (the one test.sh provides); skipped without one.
class TestX11FrontWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!X11TestWindow::displayAvailable())
            QSKIP("no X11 display");
    }

    void readsTheActiveWindow()
    {
        std::unique_ptr<FrontWindowProbe> probe = createX11FrontWindowProbe();
        QVERIFY(probe->isAvailable());
        // The process id is the test's own, so the executable path reported can be compared with
        // the running test binary.
        const unsigned long window = X11TestWindow::create("kxeditor", "KxEditor",
                                                           long(QCoreApplication::applicationPid()));
        QVERIFY(window != 0);
        X11TestWindow::makeActive(window);

        const FrontApplication front = probe->frontApplication();
        QCOMPARE(front.windowInstance, QString("kxeditor"));
        QCOMPARE(front.windowClass, QString("KxEditor"));
        QCOMPARE(front.processId, qint64(QCoreApplication::applicationPid()));
        // Both sides are made canonical, so a symbolic link in either path makes no difference.
        QCOMPARE(QFileInfo(front.executablePath).canonicalFilePath(),
                 QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
        QVERIFY(MonitorDisplayFrontApplicationTool::matchesApplication(front, "kxeditor"));

        // A window that vanished between the root's report and our questions ends nothing.
        X11TestWindow::destroy(window);
        QVERIFY(probe->frontApplication().isNull());
        X11TestWindow::makeActive(0);
        QVERIFY(probe->frontApplication().isNull());
    }
};

KX_TEST(TestX11FrontWindow)
#include "tst_x11frontwindow.moc"

#include "kxtestenv.h"

#include "kxlibrary/hook.h"
#include "kxlibrary/kxplatformrecorder.h"

#include <QTest>
#include <QWidget>

// Where the desktop cannot be watched (here Qt's offscreen platform, as on Wayland), the hook
// reports what reaches our own windows, with the same codes.

class TestHookInWindow : public QObject
{
    Q_OBJECT

    QWidget *window = nullptr;
    QStringList reports;

    void watch(Hook *hook)
    {
        connect(hook, &Hook::sendKeyDownValue, this,
                [this](unsigned code) { reports << QStringLiteral("down %1").arg(code); });
        connect(hook, &Hook::sendKeyUpValue, this,
                [this](unsigned code) { reports << QStringLiteral("up %1").arg(code); });
        connect(hook, &Hook::sendFlagsValue, this,
                [this](int code) { reports << QStringLiteral("flags %1").arg(code); });
        connect(hook, &Hook::sendUnmappedKey, this,
                [this](const QString &name) { reports << QStringLiteral("unmapped %1").arg(name); });
        connect(hook, &Hook::sendMousePressValue, this,
                [this](unsigned button) { reports << QStringLiteral("button %1").arg(button); });
    }

private slots:
    void initTestCase()
    {
        window = new QWidget;
        window->resize(200, 100);
        window->show();
        QVERIFY(KXTest::waitForExposed(window));
    }

    void cleanupTestCase() { delete window; }

    void init() { reports.clear(); }

    void cleanup()
    {
        KXPlatformRecorder::stop();
        Hook::release(true);
    }

    void keysOfOurWindows()
    {
        Hook *hook = Hook::instance();
        watch(hook);
        hook->enableKeyboardHook();
        QVERIFY(!hook->isCapturingGlobally());

        QTest::keyClick(window->windowHandle(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(window->windowHandle(), Qt::Key_F5);
        QTest::keyClick(window->windowHandle(), Qt::Key_LaunchMail);
        QCOMPARE(reports,
                 (QStringList{"flags 59", "down 40", "up 40", "flags 59", "down 96", "up 96", "unmapped Launch Mail"}));

        // Off: nothing more.
        hook->disableHook();
        QTest::keyClick(window->windowHandle(), Qt::Key_A);
        QCOMPARE(reports.size(), 7);
    }

    void mousePressesOfOurWindows()
    {
        Hook *hook = Hook::instance();
        watch(hook);
        hook->enableMouseHook();
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, QPoint(10, 10));
        QTest::keyClick(window->windowHandle(), Qt::Key_A);
        QCOMPARE(reports, QStringList{"button 1"});
    }

    // While tests record, switching the hook is written down and nothing is watched; the test
    // plays the hook by emitting its signals.
    void recordingWatchesNothing()
    {
        KXPlatformRecorder::start();
        Hook *hook = Hook::instance();
        watch(hook);
        hook->enableKeyboardHook();
        hook->enableMouseHook();
        QVERIFY(hook->isKeyboardHookEnabled());
        QTest::keyClick(window->windowHandle(), Qt::Key_A);
        QVERIFY(reports.isEmpty());
        hook->disableMouseHook();
        hook->disableHook();
        QCOMPARE(KXPlatformRecorder::calls(), (QStringList{"Hook::enableKeyboardHook()", "Hook::enableMouseHook()",
                                                           "Hook::disableMouseHook()", "Hook::disableHook()"}));
    }
};

KX_TEST(TestHookInWindow)
#include "tst_hookinwindow.moc"

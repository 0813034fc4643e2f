// Watches keys and pointer sent through XTest: runs under xvfb, on a private display of its own.
#include "kxtestenv.h"

#include "kxlibrary/hook.h"
#include "kxlibrary/kxx11input.h"
#include "kxlibrary/simulatedkeyboardevent.h"
#include "kxlibrary/simulatedmouseevent.h"

#include <QGuiApplication>
#include <QTest>

namespace {

// Every report of the hook in one list, in the order they came.
class HookLog : public QObject
{
public:
    QStringList reports;

    explicit HookLog(Hook *hook)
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
        connect(hook, &Hook::sendCurrentMouseCoordinate, this,
                [this](int x, int y) { reports << QStringLiteral("at %1,%2").arg(x).arg(y); });
    }

    QStringList without(const QString &prefix) const
    {
        QStringList kept;
        for (const QString &report : reports) {
            if (!report.startsWith(prefix))
                kept << report;
        }
        return kept;
    }
};

} // namespace

class TestHook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(KXX11Input::isAvailable());
    }

    void cleanup() { Hook::release(true); }

    // Keys typed anywhere on the desktop come back with the codes profiles store; modifiers go
    // through the flags report when they go down and when they come up. Command types Control,
    // which comes back as Control.
    void seesKeysSentThroughXTest_data()
    {
        QTest::addColumn<QList<unsigned short>>("codes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Command+Shift+K") << QList<unsigned short>{55, 56, 40}
                                         << QStringList{"flags 59", "flags 56", "down 40",
                                                        "up 40",    "flags 56", "flags 59"};
        QTest::newRow("Option+F5") << QList<unsigned short>{58, 96}
                                   << QStringList{"flags 58", "down 96", "up 96", "flags 58"};
        QTest::newRow("R-Option+R-Shift+1")
            << QList<unsigned short>{61, 60, 18}
            << QStringList{"flags 61", "flags 60", "down 18", "up 18", "flags 60", "flags 61"};
        QTest::newRow("keypad 7, Return, Up")
            << QList<unsigned short>{89, 36, 126}
            << QStringList{"down 89", "down 36", "down 126", "up 126", "up 36", "up 89"};
    }

    void seesKeysSentThroughXTest()
    {
        QFETCH(QList<unsigned short>, codes);
        QFETCH(QStringList, expected);
        Hook *hook = Hook::instance();
        HookLog log(hook);
        hook->enableKeyboardHook();
        QVERIFY(hook->isKeyboardHookEnabled());
        QVERIFY(hook->isCapturingGlobally());

        SimulatedKeyboardEvent().implementSimulateKeyboardInput(codes, false);
        QTRY_COMPARE(log.reports, expected);
    }

    // A key profiles have no code for is named instead, so the capture can refuse it.
    void namesKeysWithoutCode()
    {
        Hook *hook = Hook::instance();
        HookLog log(hook);
        hook->enableKeyboardHook();
        SimulatedKeyboardEvent().implementSimulateKeyboardInput(QStringList{"Super"}, false);
        SimulatedKeyboardEvent().sendKey(8, false);
        QTRY_COMPARE(log.reports, (QStringList{"unmapped Super_L", "down 8", "up 8"}));
    }

    // Nothing is reported while the hook is off: the first report after switching it on again is
    // the key typed after that.
    void silentWhileOff()
    {
        Hook *hook = Hook::instance();
        HookLog log(hook);
        hook->enableKeyboardHook();
        hook->disableHook();
        QVERIFY(!hook->isKeyboardHookEnabled());
        SimulatedKeyboardEvent().sendKey(0, false);
        hook->enableKeyboardHook();
        SimulatedKeyboardEvent().sendKey(11, false);
        QTRY_COMPARE(log.reports, (QStringList{"down 11", "up 11"}));
    }

    // The mouse hook alone reports presses with the buttons as actions store them, and where the
    // pointer is; keys stay unreported.
    void mouseHookReportsPressesAndPosition()
    {
        Hook *hook = Hook::instance();
        HookLog log(hook);
        hook->enableMouseHook();
        QVERIFY(hook->isMouseHookEnabled());
        QVERIFY(!hook->isKeyboardHookEnabled());

        SimulatedKeyboardEvent().sendKey(0, false);
        SimulatedMouseEvent mouse;
        mouse.simulateMouseMove(321, 234, true);
        mouse.simulateMouseWheelMovement(SimulatedMouseEvent::VerticalWheel, 2);
        mouse.simulateMouseClick(SimulatedMouseEvent::RightButton, 400, 300, true, true, false);
        mouse.simulateMouseClick(SimulatedMouseEvent::SideButton1, 400, 300, true, true, false);
        QTRY_COMPARE(log.without(QStringLiteral("at ")), (QStringList{"button 1", "button 4"}));
        QVERIFY(log.reports.contains(QStringLiteral("at 321,234")));
        QVERIFY(log.reports.contains(QStringLiteral("at 400,300")));

        // A key report ends a mouse capture in the editor; the hook itself just stops.
        hook->disableMouseHook();
        hook->enableKeyboardHook();
        log.reports.clear();
        mouse.simulateMouseClick(SimulatedMouseEvent::LeftButton, 10, 10, true, true, false);
        SimulatedKeyboardEvent().sendKey(1, false);
        QTRY_COMPARE(log.reports, (QStringList{"down 1", "up 1"}));
    }
};

KX_TEST(TestHook)
#include "tst_hook.moc"

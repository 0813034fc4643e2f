// Captures hotkeys typed through XTest with the real hook: runs under xvfb, on a private display of its own.
#include "kxtestenv.h"

#include "controls/hotkeycapture.h"
#include "controls/listenhotkeyinputbutton.h"
#include "kxlibrary/hook.h"
#include "kxlibrary/simulatedkeyboardevent.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class TestHotkeyCaptureX11 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void cleanup() { Hook::release(true); }

    // Keys pressed anywhere on the desktop: modifiers flip as they go down, the first ordinary
    // key ends the capture and turns the hook off. Command types as Control here.
    void capturesTypedCombinations_data()
    {
        QTest::addColumn<QList<unsigned short>>("codes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("key");
        QTest::newRow("Shift+K") << QList<unsigned short>{56, 40} << "L-Shift K" << 40;
        // Not with a function key: Control+Alt+F5 switches consoles on an X server.
        QTest::newRow("Command+Option+J") << QList<unsigned short>{55, 58, 38} << "L-Ctrl L-Alt J" << 38;
        QTest::newRow("R-Shift+keypad 7") << QList<unsigned short>{60, 89} << "R-Shift NumPad 7" << 89;
    }
    void capturesTypedCombinations()
    {
        QFETCH(QList<unsigned short>, codes);
        QFETCH(QString, shown);
        QFETCH(int, key);
        Hook *hook = Hook::instance();
        QWidget window;
        auto *button = new ListenHotKeyInputButton(&window);
        button->setFixedWidth(400);
        (new QVBoxLayout(&window))->addWidget(button);
        window.show();
        QVERIFY(KXTest::waitForExposed(&window));
        HotkeyCapture capture(hook);
        QSignalSpy captured(&capture, &HotkeyCapture::captured);
        connect(button, &QPushButton::clicked, &capture, [&] { capture.start(button); });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(hook->isKeyboardHookEnabled());
        QVERIFY(hook->isCapturingGlobally());

        SimulatedKeyboardEvent().implementSimulateKeyboardInput(codes, false);
        QTRY_COMPARE(captured.size(), 1);
        QCOMPARE(captured.first().at(1).toInt(), key);
        QCOMPARE(button->toolTip(), shown);
        QVERIFY(!hook->isKeyboardHookEnabled());
    }

    // A key that hotkeys cannot hold is refused on the button; the capture goes on.
    void refusesKeysWithoutCode()
    {
        Hook *hook = Hook::instance();
        ListenHotKeyInputButton button;
        button.setFixedWidth(400);
        button.show();
        HotkeyCapture capture(hook);
        QSignalSpy refused(&capture, &HotkeyCapture::refused);
        QSignalSpy captured(&capture, &HotkeyCapture::captured);
        capture.start(&button);
        SimulatedKeyboardEvent().implementSimulateKeyboardInput(QStringList{"Super"}, false);
        QTRY_COMPARE(refused.size(), 1);
        QCOMPARE(button.toolTip(), HotkeyCapture::refusalText(refused.first().first().toString()));
        QVERIFY(capture.isCapturing());
        SimulatedKeyboardEvent().sendKey(11, false);
        QTRY_COMPARE(captured.size(), 1);
        QCOMPARE(button.toolTip(), QString("B"));
    }
};

KX_TEST(TestHotkeyCaptureX11)
#include "tst_hotkeycapturex11.moc"

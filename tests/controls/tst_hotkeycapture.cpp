#include "kxtestenv.h"

#include "controls/hotkeycapture.h"
#include "controls/listenhotkeyinputbutton.h"
#include "kxlibrary/hook.h"
#include "kxlibrary/kxplatformrecorder.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// The capture against the hook's own signals, emitted here as the capture backends would; the
// recording switch keeps the hook from watching the real input and logs what it is told.
class TestHotkeyCapture : public QObject
{
    Q_OBJECT

    QStringList hookCalls() const
    {
        QStringList calls;
        for (const QString &call : KXPlatformRecorder::calls()) {
            if (call.startsWith("Hook::"))
                calls << call.mid(6).chopped(2);
        }
        return calls;
    }

private slots:
    void init() { KXPlatformRecorder::start(); }
    void cleanup()
    {
        Hook::release(true);
        KXPlatformRecorder::stop();
    }

    // Reports: "down N" (key), "flags N" (modifier), "unmapped NAME", "fn" refuses function keys.
    void captureTable_data()
    {
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<QString>("shown");        // "watching", "refused:NAME" or the names
        QTest::addColumn<QStringList>("captured"); // modifiers then the code; empty: none
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("Command then C") << QStringList{"flags 55", "down 8"} << "L-Ctrl C"
                                        << QStringList{"L-Command", "8"}
                                        << QStringList{"enableKeyboardHook", "disableMouseHook", "disableMouseHook",
                                                       "disableHook"};
        QTest::newRow("modifiers in shown order")
            << QStringList{"flags 60", "flags 61", "flags 54", "down 96"} << "R-Ctrl R-Alt R-Shift F5"
            << QStringList{"R-Command", "R-Option", "R-Shift", "96"}
            << QStringList{"enableKeyboardHook", "disableMouseHook", "disableMouseHook",
                           "disableMouseHook",   "disableMouseHook", "disableHook"};
        QTest::newRow("a modifier twice flips back")
            << QStringList{"flags 56", "flags 56"} << "watching" << QStringList{}
            << QStringList{"enableKeyboardHook", "disableMouseHook", "disableMouseHook"};
        QTest::newRow("Caps Lock ends it") << QStringList{"down 57"} << "CapsLock" << QStringList{"57"}
                                           << QStringList{"enableKeyboardHook", "disableMouseHook", "disableHook"};
        QTest::newRow("179 ignored") << QStringList{"down 179"} << "watching" << QStringList{}
                                     << QStringList{"enableKeyboardHook"};
        QTest::newRow("key without code refused") << QStringList{"unmapped Super_L"} << "refused:Super_L"
                                                  << QStringList{} << QStringList{"enableKeyboardHook"};
        QTest::newRow("refused, then a key") << QStringList{"unmapped Super_L", "down 0"} << "A" << QStringList{"0"}
                                             << QStringList{"enableKeyboardHook", "disableMouseHook", "disableHook"};
        QTest::newRow("function keys refused") << QStringList{"fn", "down 122", "down 0"} << "A" << QStringList{"0"}
                                               << QStringList{"enableKeyboardHook", "disableMouseHook", "disableHook"};
        QTest::newRow("function keys taken") << QStringList{"down 122"} << "F1" << QStringList{"122"}
                                             << QStringList{"enableKeyboardHook", "disableMouseHook", "disableHook"};
        QTest::newRow("nothing after the end")
            << QStringList{"down 0", "flags 55", "down 11"} << "A" << QStringList{"0"}
            << QStringList{"enableKeyboardHook", "disableMouseHook", "disableHook"};
    }
    void captureTable()
    {
        QFETCH(QStringList, reports);
        QFETCH(QString, shown);
        QFETCH(QStringList, captured);
        QFETCH(QStringList, calls);
        Hook *hook = Hook::instance();
        QWidget window;
        auto *button = new ListenHotKeyInputButton(&window);
        button->setFixedWidth(400);
        (new QVBoxLayout(&window))->addWidget(button);
        window.show();
        HotkeyCapture capture(hook);
        QStringList got;
        connect(&capture, &HotkeyCapture::captured, this, [&](const QStringList &modifiers, int code) {
            got = modifiers;
            got << QString::number(code);
        });
        connect(button, &QPushButton::clicked, &capture, [&] { capture.start(button); });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->toolTip(), HotkeyCapture::watchingText());

        for (const QString &report : reports) {
            const QString kind = report.section(' ', 0, 0);
            const QString value = report.section(' ', 1);
            if (kind == "down")
                emit hook->sendKeyDownValue(value.toUInt());
            else if (kind == "flags")
                emit hook->sendFlagsValue(value.toInt());
            else if (kind == "unmapped")
                emit hook->sendUnmappedKey(value);
            else if (kind == "fn")
                capture.setRefuseFunctionKeys(true);
        }
        QString expected = shown;
        if (shown == "watching")
            expected = HotkeyCapture::watchingText();
        else if (shown.startsWith("refused:"))
            expected = HotkeyCapture::refusalText(shown.mid(8));
        QCOMPARE(button->toolTip(), expected);
        QCOMPARE(got, captured);
        QCOMPARE(hookCalls(), calls);
    }

    // Losing the focus ends the capture: the prompt comes back when nothing was captured, and
    // the hook goes off; a captured combination stays shown.
    void focusLossEndsTheCapture()
    {
        Hook *hook = Hook::instance();
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new ListenHotKeyInputButton(&window);
        auto *other = new QLineEdit(&window);
        layout->addWidget(button);
        layout->addWidget(other);
        window.show();
        QVERIFY(KXTest::waitForActive(&window));
        HotkeyCapture capture(hook);
        QSignalSpy focusOut(button, &ListenHotKeyInputButton::listenHotKeyFocusOut);

        capture.start(button);
        QVERIFY(button->hasFocus());
        QVERIFY(hook->isKeyboardHookEnabled());
        other->setFocus();
        QCOMPARE(focusOut.size(), 1);
        QCOMPARE(button->toolTip(), HotkeyCapture::promptText());
        QVERIFY(!capture.isCapturing());
        QCOMPARE(hookCalls(), QStringList({"enableKeyboardHook", "disableHook"}));
        QVERIFY(!hook->isKeyboardHookEnabled());

        capture.start(button);
        emit hook->sendFlagsValue(59);
        other->setFocus();
        QCOMPARE(focusOut.size(), 2);
        QCOMPARE(button->toolTip(), QString("L-Ctrl"));
        // Reports after the end change nothing.
        emit hook->sendKeyDownValue(0);
        QCOMPARE(button->toolTip(), QString("L-Ctrl"));
    }

    // Without an X server to record from (here the offscreen platform), the hook watches our own
    // windows: keys typed into the window are captured the same way.
    void capturesInsideTheWindow()
    {
        KXPlatformRecorder::stop();
        Hook *hook = Hook::instance();
        QWidget window;
        auto *button = new ListenHotKeyInputButton(&window);
        button->setFixedWidth(400);
        (new QVBoxLayout(&window))->addWidget(button);
        window.show();
        QVERIFY(KXTest::waitForExposed(&window));
        HotkeyCapture capture(hook);
        QSignalSpy captured(&capture, &HotkeyCapture::captured);
        capture.start(button);
        QVERIFY(hook->isKeyboardHookEnabled());
        QVERIFY(!hook->isCapturingGlobally());
        // The click presses Shift first, as a person does.
        QTest::keyClick(window.windowHandle(), Qt::Key_K, Qt::ShiftModifier);
        QTRY_COMPARE(captured.size(), 1);
        QCOMPARE(button->toolTip(), QString("L-Shift K"));
        QCOMPARE(captured.first().at(1).toInt(), 40);
        QVERIFY(!hook->isKeyboardHookEnabled());
    }

    void buttonShowsCutTextAndSwallowsKeys()
    {
        ListenHotKeyInputButton button;
        button.setFixedWidth(60);
        button.show();
        QSignalSpy clicked(&button, &QPushButton::clicked);
        const QString longText = "L-Command L-Control L-Option L-Shift F12";
        button.setDisplayText(longText);
        QCOMPARE(button.toolTip(), longText);
        QVERIFY(button.text().endsWith(QChar(0x2026)));
        QVERIFY(button.text().size() < longText.size());
        button.setDisplayText(QString());
        QVERIFY(button.text().isEmpty());
        QVERIFY(button.toolTip().isEmpty());
        button.setFocus();
        QTest::keyClick(&button, Qt::Key_Space);
        QTest::keyClick(&button, Qt::Key_Return);
        QCOMPARE(clicked.size(), 0);
    }
};

KX_TEST(TestHotkeyCapture)
#include "tst_hotkeycapture.moc"

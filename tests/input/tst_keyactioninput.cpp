// Key actions typing into the focused window: runs under xvfb, on a private display of its own.
#include "kxtestenv.h"

#include "cell/builtinactionexecutor.h"
#include "cell/kxactioncanvaslabel.h"
#include "kxlibrary/kxplatformrecorder.h"
#include "kxlibrary/kxx11input.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>
#include <QWidget>

namespace {

// A window that writes down the keys it receives as "press Ctrl+Shift+K", "release K", ...
class KeyWindow : public QWidget
{
public:
    QStringList keys;
    QString text;

    KeyWindow() { setFocusPolicy(Qt::StrongFocus); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        note(QStringLiteral("press"), event);
        text += event->text();
    }
    void keyReleaseEvent(QKeyEvent *event) override { note(QStringLiteral("release"), event); }
    bool focusNextPrevChild(bool) override { return false; }

private:
    void note(const QString &what, QKeyEvent *event)
    {
        if (event->isAutoRepeat())
            return;
        const bool isModifier = event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift
                                || event->key() == Qt::Key_Alt || event->key() == Qt::Key_Meta;
        const int combined = isModifier ? event->key() : event->keyCombination().toCombined();
        keys.append(what + QLatin1Char(' ') + QKeySequence(combined).toString(QKeySequence::PortableText));
    }
};

void place(KXActionCanvasLabel &cell, const QString &uuid, const char *settings)
{
    ActionData record;
    record.UUID = uuid;
    record.ActionID = QStringLiteral("1e1e1e1e-0000-4000-8000-000000000001");
    record.Settings = QJsonDocument::fromJson(settings).object();
    cell.setActionData(record, false);
}

} // namespace

class TestKeyActionInput : public QObject
{
    Q_OBJECT

    KeyWindow *window = nullptr;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(KXX11Input::isAvailable());
        KXPlatformRecorder::stop();
        window = new KeyWindow;
        window->setGeometry(100, 120, 300, 200);
        window->show();
        window->activateWindow();
        QVERIFY(KXTest::waitForActive(window));
        window->setFocus();
        QTRY_VERIFY(window->hasFocus());
    }

    void cleanupTestCase() { delete window; }

    void init()
    {
        window->keys.clear();
        window->text.clear();
    }

    // A hotkey key types its chord into the focused window: Command types Control here.
    void hotkeyChordArrives()
    {
        KXActionCanvasLabel cell(nullptr);
        place(cell, QStringLiteral("com.brenwick.kexora.system.hotkey"),
              R"({"KeyCmd":true,"KeyShift":true,"VKeyCode":40,"hotkeyRadioButtonIndex":0})");
        cell.runner().performActionKeyDown();
        cell.runner().performActionKeyUp();
        QTRY_COMPARE(window->keys, (QStringList{"press Control", "press Shift", "press Ctrl+Shift+K",
                                                "release Ctrl+Shift+K", "release Shift", "release Control"}));
    }

    // A held hotkey keeps its keys down until the key comes up, and they come up last first.
    void heldHotkeyFollowsTheKey()
    {
        KXActionCanvasLabel cell(nullptr);
        place(cell, QStringLiteral("com.brenwick.kexora.system.hotkey"),
              R"({"KeyCtrl":true,"VKeyCode":11,"hotkeyRadioButtonIndex":2})");
        cell.runner().performActionKeyDown();
        QTRY_COMPARE(window->keys, (QStringList{"press Control", "press Ctrl+B"}));
        // Nothing comes up meanwhile: past the key's own short delays, and what they sent seen.
        QVERIFY(KXTest::passDelay(100));
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(window->keys.size(), 2);
        cell.runner().performActionKeyUp();
        QTRY_COMPARE(window->keys.mid(2), (QStringList{"release Ctrl+B", "release Control"}));
    }

    // A held hotkey whose key-up never comes is released when its key goes.
    void keysComeUpWhenTheKeyGoes()
    {
        auto cell = std::make_unique<KXActionCanvasLabel>(nullptr);
        place(*cell, QStringLiteral("com.brenwick.kexora.system.hotkey"),
              R"({"KeyShift":true,"VKeyCode":0,"hotkeyRadioButtonIndex":2})");
        cell->runner().performActionKeyDown();
        QTRY_COMPARE(window->keys, (QStringList{"press Shift", "press Shift+A"}));
        cell.reset();
        QTRY_COMPARE(window->keys.mid(2), (QStringList{"release Shift+A", "release Shift"}));
    }

    // Text actions type their text as written.
    void textArrives()
    {
        KXActionCanvasLabel cell(nullptr);
        place(cell, QStringLiteral("com.brenwick.kexora.system.text"),
              R"({"pastedText":"Kexora 7!","useCopyAndPaste":false})");
        cell.runner().performActionKeyDown();
        QTRY_COMPARE(window->text, QStringLiteral("Kexora 7!"));
    }

    // A pasted password arrives whole and does not stay on the clipboard; pasted text does.
    void pastedPasswordLeavesTheClipboard()
    {
        QLineEdit field;
        field.setGeometry(100, 400, 300, 40);
        field.show();
        field.activateWindow();
        QVERIFY(KXTest::waitForActive(&field));
        field.setFocus();
        QTRY_VERIFY(field.hasFocus());

        KXActionCanvasLabel cell(nullptr);
        place(cell, QStringLiteral("com.brenwick.kexora.system.text"), R"({"pastedText":"plain words"})");
        cell.runner().performActionKeyDown();
        QTRY_COMPARE(field.text(), QStringLiteral("plain words"));
        // Past the time after which a secret is taken off the clipboard.
        QVERIFY(KXTest::passDelay(BuiltinActionExecutor::timing().secretClipboardMs + 200));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("plain words"));

        field.clear();
        place(cell, QStringLiteral("com.brenwick.kexora.system.password"), R"({"pastedText":"p4ss-w0rd"})");
        cell.runner().performActionKeyDown();
        QTRY_COMPARE(field.text(), QStringLiteral("p4ss-w0rd"));
        QTRY_VERIFY(QGuiApplication::clipboard()->text().isEmpty());
        window->activateWindow();
        QVERIFY(KXTest::waitForActive(window));
        window->setFocus();
    }
};

KX_TEST(TestKeyActionInput)
#include "tst_keyactioninput.moc"

/*
 * Presses cells and compares what comes out, either the calls noted by KXPlatformRecorder or the
 * reports written to a virtual pad, with exact expected lists. A test places an action record in a
 * cell, drives it through cell.runner() and then reads the recorder, the pad or
 * BuiltinActionExecutor's list of held keys. Recorder, held keys and timings are reached through
 * static calls, so they outlive a single cell and are reset around the tests. Where timers are
 * involved, QTRY macros wait for something to happen, and passDelay followed by a second look
 * shows that nothing more did.
 */
#include "celltesthelpers.h"
#include "kxkeyreports.h"

#include "cell/builtinactionexecutor.h"
#include "device/deviceexecutionservices.h"
#include "kxlibrary/kxplatformrecorder.h"

#include <QJsonDocument>
#include <QTest>

#include <memory>

// Key presses and releases of a cell run its built-in action against the input and system
// classes (recording, so nothing reaches this computer) and the device (a virtual keypad); keys
// an action holds down always come up.

namespace {

const QString kHotkey = QStringLiteral("com.brenwick.kexora.system.hotkey");
const QString kHardwareHotkey = QStringLiteral("com.brenwick.kexora.system.super.hotkey");

// Text that does not parse, or is not an object, gives an empty object, so a typo in a row shows
// up as an action without settings and not as a parse error.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Writes to the cell's record and not through the cell's own setActionData, which heldKeysComeUp
// uses as an event that ends a hold. Tests can therefore change an action while its key is down,
// as heldBrightnessKeepsTheWayOfItsPress does. Starting from the current data keeps the fields not
// set here.
void place(KXActionCanvasLabel &cell, const QString &uuid, const QJsonObject &settings)
{
    ActionData record = cell.record().getActionData();
    record.UUID = uuid;
    // The ID is the same for each placement, so placing again on one cell changes kind and
    // settings but not the identity.
    record.ActionID = QStringLiteral("0f0f0f0f-0000-4000-8000-000000000001");
    record.Settings = settings;
    cell.record().setActionData(record);
}

using KXTest::keyReport;
using KXTest::keyReports;

} // namespace

class TestKeyExecution : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        DeviceExecutionServices::install();
        BuiltinActionExecutor::Timing fast;
        // The waits in the tests are tied to these milliseconds. The 80 ms in
        // autoRepeatRunsWhileHeld is the first delay of 30 plus five ticks of 10, and the waits of
        // 60 cover several ticks. Raising a value here means raising those waits too.
        fast.repeatFirstMs = 30;
        fast.repeatMs = 10;
        fast.holdFirstMs = 10;
        fast.brightnessStepMs = 10;
        fast.textEnterPauseMs = 1;
        // Must outlast the few statements between a failed press and the check that the mark is
        // shown, yet end well within the 5000 ms that incompleteActionsShowTheAlert waits for it
        // to go.
        fast.failureMarkMs = 100;
        BuiltinActionExecutor::setTimingForTesting(fast);
    }

    void cleanupTestCase()
    {
        BuiltinActionExecutor::setTimingForTesting({});
        DeviceExecutionServices::uninstall();
        KXPlatformRecorder::stop();
    }

    // QTest calls this before each data row as well as before each plain test. Rows compare
    // calls() after their first press without clearing, so they depend on starting with an empty
    // list.
    void init() { KXPlatformRecorder::start(); }

    void cleanup()
    {
        // Comes before stop(), so the key-ups of a hold left over are still recorded and do not
        // reach the computer. A failed QCOMPARE leaves its test early, possibly with keys down,
        // and this is what brings them up.
        BuiltinActionExecutor::releaseAllHeldKeys();
        KXPlatformRecorder::stop();
    }

    // Each built-in kind against what reaches the computer on key-down and on key-up.
    void builtinKinds_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QJsonObject>("settings");
        // This list and onUp are complete and ordered: an extra call or a swapped pair fails a row
        // just as a missing call does.
        QTest::addColumn<QStringList>("onDown");
        QTest::addColumn<QStringList>("onUp");
        const QString kb = QStringLiteral("SimulatedKeyboardEvent::");

        // Index 0 makes the key-down a whole tap in one call, modifiers first (Command 55, Shift
        // 56) and then key 40, so nothing is left for the key-up.
        QTest::newRow("hotkey pressed once")
            << kHotkey << json(R"({"KeyCmd":true,"KeyShift":true,"VKeyCode":40,"hotkeyRadioButtonIndex":0})")
            << QStringList{kb + "implementSimulateKeyboardInput(55,56,40,false)"} << QStringList{};
        // Without hotkeyRadioButtonIndex the keys are held, as with index 2 in heldKeysComeUp.
        // They go down as 59, 56, 40 and come up in reverse, so the modifiers still apply while
        // the main key is released.
        QTest::newRow("hotkey held until release")
            << kHotkey << json(R"({"KeyCtrl":true,"KeyShift":true,"VKeyCode":40})")
            << QStringList{kb + "sendKeyDown(59)", kb + "sendKeyDown(56)", kb + "sendKeyDown(40)"}
            << QStringList{kb + "sendKeyUp(40)", kb + "sendKeyUp(56)", kb + "sendKeyUp(59)"};
        // Both sets of fields are filled with different key codes, 1 and 33. Only 33 is expected,
        // which proves that the _Mac fields win.
        QTest::newRow("preset hotkey reads the macOS fields")
            << QStringLiteral("com.brenwick.kexora.hotkey.browser.back")
            << json(R"({"KeyCmd":true,"VKeyCode":1,"KeyCmd_Mac":true,"VKeyCode_Mac":33,"hotkeyRadioButtonIndex":0})")
            << QStringList{kb + "implementSimulateKeyboardInput(55,33,false)"} << QStringList{};
        // The cell has no device, yet this row succeeds because key 96 is typed on the computer.
        // Key 8 under the same UUID needs the keypad and gives the alert in
        // incompleteActionsShowTheAlert.
        QTest::newRow("hardware hotkey with a function key is typed")
            << kHardwareHotkey << json(R"({"KeyShift":true,"VKeyCode":96})")
            << QStringList{kb + "implementSimulateKeyboardInput(56,96,false)"} << QStringList{};
        // The same index 1 goes out as a device report on the keypads of
        // mediaKeysOfConsumerKeypads; here, with no device, it is typed as key 179.
        QTest::newRow("media play/pause")
            << QStringLiteral("com.brenwick.kexora.system.multimedia") << json(R"({"actionIdx":1})")
            << QStringList{kb + "sendKey(179,false)"} << QStringList{};
        // The modifiers enclose the click and come up again within the key-down, in the order they
        // were pressed (56, 55) and not reversed as for a held hotkey.
        QTest::newRow("click with Shift and Command held")
            << QStringLiteral("com.brenwick.kexora.mouse.event")
            << json(R"({"mouseEventIndex":0,"mouseButtonIndex":1,"xCoordinate":10,"yCoordinate":20,
                        "openModifier":1,"Shift":true,"Command":true})")
            << QStringList{kb + "sendKeyDown(56)", kb + "sendKeyDown(55)",
                           "SimulatedMouseEvent::simulateMouseClick(1,10,20,true,true,false)", kb + "sendKeyUp(56)",
                           kb + "sendKeyUp(55)"}
            << QStringList{};
        // Mode 2 changes the flag pair after the coordinates from true,true, as in the row above,
        // to false,true. The negative x is passed on as it is.
        QTest::newRow("release-only click")
            << QStringLiteral("com.brenwick.kexora.mouse.event")
            << json(
                   R"({"mouseEventIndex":0,"mouseButtonIndex":0,"mouseRadioButtonIndex":2,"xCoordinate":-1,"yCoordinate":5})")
            << QStringList{"SimulatedMouseEvent::simulateMouseClick(0,-1,5,false,true,false)"} << QStringList{};
        // The sign of the amount survives: -2 arrives as -2.
        QTest::newRow("horizontal wheel")
            << QStringLiteral("com.brenwick.kexora.mouse.event")
            << json(R"({"mouseEventIndex":3,"mouseButtonIndex":1,"amountOfWheelMovement":-2})")
            << QStringList{"SimulatedMouseEvent::simulateMouseWheelMovement(3,-2)"} << QStringList{};
        // The whole drag runs on key-down, ending with a release at the destination, so the mouse
        // button is not left down if the key-up is lost.
        QTest::newRow("drag")
            << QStringLiteral("com.brenwick.kexora.mouse.event")
            << json(
                   R"({"mouseEventIndex":4,"xCoordinate":1,"yCoordinate":2,"xCoordinateDest":30,"yCoordinateDest":40})")
            << QStringList{"QuartzMouse::press(1,2)", "QuartzMouse::move(30,40)", "QuartzMouse::release(30,40)"}
            << QStringList{};
        QTest::newRow("mute") << QStringLiteral("com.brenwick.kexora.touchbar.mute") << QJsonObject()
                              << QStringList{"TouchBarControl::mute()"} << QStringList{};
        // The empty first list matters here: it fails the row if the saver already starts on
        // key-down.
        QTest::newRow("screen saver starts on release")
            << QStringLiteral("com.brenwick.kexora.touchbar.desktopsaver") << QJsonObject() << QStringList{}
            << QStringList{"TouchBarControl::desktopSaver()"};
        // Return follows the text as a separate key. Both calls have to be recorded before
        // performActionKeyDown returns, because builtinKinds compares without waiting. With
        // useCopyAndPaste false the text goes through sendString.
        QTest::newRow("typed text with Return")
            << QStringLiteral("com.brenwick.kexora.system.text")
            << json(R"({"pastedText":"Hi there","isSendingEnter":true,"useCopyAndPaste":false})")
            << QStringList{kb + "sendString(Hi there)", kb + "sendKey(36,true)"} << QStringList{};
        // Doing nothing differs from failing: builtinKinds also checks that no alert is shown for
        // this row.
        QTest::newRow("random multi-action does nothing") << QStringLiteral("com.brenwick.kexora.multiactions.random")
                                                          << QJsonObject() << QStringList{} << QStringList{};
    }

    void builtinKinds()
    {
        QFETCH(QString, uuid);
        QFETCH(QJsonObject, settings);
        QFETCH(QStringList, onDown);
        QFETCH(QStringList, onUp);
        // With no device behind the cell, the result can only come from the computer's side.
        KXActionCanvasLabel cell(nullptr);
        place(cell, uuid, settings);

        cell.runner().performActionKeyDown();
        QCOMPARE(KXPlatformRecorder::calls(), onDown);
        // Clearing between the two halves leaves only what the release itself adds for the second
        // comparison.
        KXPlatformRecorder::clear();
        cell.runner().performActionKeyUp();
        QCOMPARE(KXPlatformRecorder::calls(), onUp);
        QVERIFY(!cell.picture().showWarnMark);
        // Asks for the held keys of all cells, so a hold registered under another cell would fail
        // here too.
        QVERIFY(BuiltinActionExecutor::heldKeys().isEmpty());
    }

    // An action that cannot run does nothing else: the key shows the alert and the log says why.
    void incompleteActionsShowTheAlert_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QJsonObject>("settings");
        QTest::newRow("hotkey without keys") << kHotkey << json(R"({"hotkeyRadioButtonIndex":0})");
        QTest::newRow("website without address")
            << QStringLiteral("com.brenwick.kexora.system.website") << QJsonObject();
        QTest::newRow("missing application")
            << QStringLiteral("com.brenwick.kexora.system.open") << json(R"({"path":"/nowhere/at/all.desktop"})");
        // The list holds one entry, and it carries no appId, so the id 2 finds nothing.
        QTest::newRow("application list entry missing") << QStringLiteral("com.brenwick.kexora.system.openApps")
                                                        << json(R"({"appId":2,"applications":[{"path":"/bin/sh"}]})");
        QTest::newRow("nothing to close") << QStringLiteral("com.brenwick.kexora.system.close") << QJsonObject();
        QTest::newRow("empty text") << QStringLiteral("com.brenwick.kexora.system.password") << QJsonObject();
        QTest::newRow("missing sound") << QStringLiteral("com.brenwick.kexora.soundboard.playaudio")
                                       << json(R"({"path":"/nowhere/sound.mp3"})");
        // The counterpart of the function key row in builtinKinds_data: this combination is
        // written to a keypad, and the cell has none.
        QTest::newRow("hardware hotkey without keyboard")
            << kHardwareHotkey << json(R"({"KeyCtrl":true,"VKeyCode":8})");
        // A UUID that is not built in is left to a plugin, and none is there to take it.
        QTest::newRow("no plugin running") << QStringLiteral("com.example.absent.action") << QJsonObject();
    }

    void incompleteActionsShowTheAlert()
    {
        QFETCH(QString, uuid);
        QFETCH(QJsonObject, settings);
        KXActionCanvasLabel cell(nullptr);
        place(cell, uuid, settings);
        // Has to exist before the press, since the message is written while the key-down or key-up
        // is handled.
        KXTest::MessageLog log({QtWarningMsg});
        cell.runner().performActionKeyDown();
        cell.runner().performActionKeyUp();
        // Read right after the key-up, before the event loop runs, so the timer that removes the
        // mark cannot have fired yet.
        QVERIFY(cell.picture().showWarnMark);
        QVERIFY(log.has(QtWarningMsg, QStringLiteral("Action not run:")));
        // A refused action must not act in part, for instance by pressing the modifiers of a
        // hotkey that has no main key.
        QCOMPARE(KXPlatformRecorder::calls(), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(!cell.picture().showWarnMark, 5000);
    }

    // The password never reaches the log, even when typing it fails or succeeds.
    void passwordsStayOutOfTheLog()
    {
        KXActionCanvasLabel cell(nullptr);
        place(cell, QStringLiteral("com.brenwick.kexora.system.password"),
              json(R"({"pastedText":"s3cr3t!","useCopyAndPaste":false})"));
        // Listens on debug and info too, since a password is no less exposed in a debug line than
        // in an error.
        KXTest::MessageLog log({QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg});
        QStringList printed;
        // The cell's own print signal is a second way out for text, separate from the message log,
        // so it is collected as well.
        connect(&cell, &KXActionCanvasLabel::sigPrintLog, this, [&printed](const QString &line) { printed << line; });
        cell.runner().performActionKeyDown();
        cell.runner().performActionKeyUp();
        // Proves that the password was typed, exactly once. Without this the two checks below
        // would also pass for an action that never ran.
        QCOMPARE(KXPlatformRecorder::calls().filter(QStringLiteral("sendString(s3cr3t!)")).size(), 1);
        // Searches without the final exclamation mark, so a shortened or differently quoted copy
        // is found as well.
        QVERIFY(log.lines().filter(QStringLiteral("s3cr3t")).isEmpty());
        QVERIFY(printed.filter(QStringLiteral("s3cr3t")).isEmpty());
    }

    // A whole press asked for by the application: mode 0 repeats "executionTimes" times, mode 1
    // holds on the first press and releases on the second.
    void wholePressesFollowTheirOwnRules()
    {
        const QString kb = QStringLiteral("SimulatedKeyboardEvent::");
        KXActionCanvasLabel cell(nullptr);
        place(cell, kHotkey, json(R"({"KeyCtrl":true,"VKeyCode":8,"hotkeyRadioButtonIndex":0,"executionTimes":3})"));
        cell.runner().performAction(true, true, 50, QString(), -1);
        // Three executions give three identical calls, all made before performAction returns.
        QCOMPARE(KXPlatformRecorder::calls(), QStringList(3, kb + "implementSimulateKeyboardInput(59,8,false)"));

        KXPlatformRecorder::clear();
        // Zero is taken literally and means no press at all; it does not fall back to one.
        place(cell, kHotkey, json(R"({"KeyCtrl":true,"VKeyCode":8,"hotkeyRadioButtonIndex":0,"executionTimes":0})"));
        cell.runner().performAction(true, true, 50, QString(), -1);
        QCOMPARE(KXPlatformRecorder::calls(), QStringList());

        place(cell, kHotkey, json(R"({"KeyCtrl":true,"VKeyCode":8,"hotkeyRadioButtonIndex":1})"));
        cell.runner().performAction(true, true, 50, QString(), -1);
        // Looks at the first two calls only, because index 1 also repeats the last key while it is
        // held.
        QCOMPARE(KXPlatformRecorder::calls().mid(0, 2), (QStringList{kb + "sendKeyDown(59)", kb + "sendKeyDown(8)"}));
        // Held keys are listed per cell in the order of pressing; the release walks that order
        // backwards.
        QCOMPARE(BuiltinActionExecutor::heldKeys(&cell), (QList<unsigned short>{59, 8}));
        KXPlatformRecorder::clear();
        // The same call as before, but the cell now holds keys, so it releases them and presses
        // nothing. The recorder was cleared, so the list below consists of the two key-ups alone.
        cell.runner().performAction(true, true, 50, QString(), -1);
        QVERIFY(BuiltinActionExecutor::heldKeys().isEmpty());
        QCOMPARE(KXPlatformRecorder::calls(), (QStringList{kb + "sendKeyUp(8)", kb + "sendKeyUp(59)"}));
    }

    // Auto-repeat while held: the last key repeats until key-up; a combination ending in a
    // modifier repeats nothing; the second press of the same key switches the repeat off.
    void autoRepeatRunsWhileHeld()
    {
        const QString kb = QStringLiteral("SimulatedKeyboardEvent::");
        KXActionCanvasLabel cell(nullptr);
        place(cell, kHotkey, json(R"({"KeyCtrl":true,"VKeyCode":8,"hotkeyRadioButtonIndex":1})"));
        cell.runner().performActionKeyDown();
        // Three downs are the press itself plus two repeats, which come after about 30 and 40 ms
        // with the test timings.
        QTRY_VERIFY(KXPlatformRecorder::calls().count(kb + "sendKeyDown(8)") >= 3);
        cell.runner().performActionKeyUp();
        // How many repeats ran depends on timing, so only the end of the list is fixed: the
        // repeated key comes up first, then its modifier.
        QCOMPARE(KXPlatformRecorder::calls().mid(KXPlatformRecorder::calls().size() - 2),
                 (QStringList{kb + "sendKeyUp(8)", kb + "sendKeyUp(59)"}));
        // Taken right after the key-up; a repeat timer that survived the release would make the
        // list longer during the wait.
        const int after = KXPlatformRecorder::calls().size();
        // Past the repeat's next tick.
        QVERIFY(KXTest::passDelay(60));
        QCOMPARE(KXPlatformRecorder::calls().size(), after);

        KXPlatformRecorder::clear();
        // No VKeyCode, so the combination ends in Shift. It is still held, but the list must stay
        // at its two downs however long the key stays pressed.
        place(cell, kHotkey, json(R"({"KeyCtrl":true,"KeyShift":true,"hotkeyRadioButtonIndex":1})"));
        cell.runner().performActionKeyDown();
        // Past the first ticks a repeat would have.
        QVERIFY(KXTest::passDelay(80));
        QCOMPARE(KXPlatformRecorder::calls(), (QStringList{kb + "sendKeyDown(59)", kb + "sendKeyDown(56)"}));
        cell.runner().performActionKeyUp();
    }

    // Whatever a held hotkey pressed comes up on each of the events that end a hold, even when
    // its key-up never comes.
    void heldKeysComeUp_data()
    {
        // The row's title says what happens to the user, while this value picks the branch in
        // heldKeysComeUp. A name without a branch there takes the last one, so a new event needs
        // its own.
        QTest::addColumn<QString>("event");
        QTest::newRow("key-up") << QStringLiteral("key-up");
        QTest::newRow("key gone") << QStringLiteral("cell deleted");
        QTest::newRow("page or profile change") << QStringLiteral("action replaced");
        QTest::newRow("page cleared") << QStringLiteral("action cleared");
        QTest::newRow("device lost") << QStringLiteral("device lost");
        QTest::newRow("device destroyed") << QStringLiteral("device destroyed");
        QTest::newRow("screen lock, sleep or exit") << QStringLiteral("all released");
    }

    void heldKeysComeUp()
    {
        QFETCH(QString, event);
        const QString kb = QStringLiteral("SimulatedKeyboardEvent::");
        // Device and cell are separate heap objects so that a row can destroy either one during
        // the hold. The cell is declared later and is destroyed first when both are still alive.
        auto device = std::make_unique<KXDevice>();
        device->setCurrentDeviceUUID(QStringLiteral("Xustor338V3"));
        auto cell = std::make_unique<KXActionCanvasLabel>(device.get());
        place(*cell, kHotkey, json(R"({"KeyCtrl":true,"KeyShift":true,"VKeyCode":40,"hotkeyRadioButtonIndex":2})"));
        cell->runner().performActionKeyDown();
        // Fixes the order of pressing; the key-ups expected at the end are exactly its reverse.
        QCOMPARE(BuiltinActionExecutor::heldKeys(), (QList<unsigned short>{59, 56, 40}));
        KXPlatformRecorder::clear();

        if (event == QLatin1String("key-up")) {
            cell->runner().performActionKeyUp();
        } else if (event == QLatin1String("cell deleted")) {
            // From here on the test may no longer touch the cell, which is why the final checks
            // use only the recorder and the executor.
            cell.reset();
        } else if (event == QLatin1String("action replaced")) {
            ActionData other;
            other.UUID = QStringLiteral("com.brenwick.kexora.page.next");
            // Goes through the cell itself and not through place(), because replacing the action
            // this way is what has to end the hold.
            cell->setActionData(other, false);
        } else if (event == QLatin1String("action cleared")) {
            cell->resetActionData(false);
        } else if (event == QLatin1String("device lost")) {
            // No pad is opened in this test, so the loss is played by emitting the device's own
            // signal.
            emit device->sigClosedHidDeviceConnection(QStringLiteral("unplugged"));
        } else if (event == QLatin1String("device destroyed")) {
            // The cell outlives its device here, so the release has to work without it.
            device.reset();
        } else {
            BuiltinActionExecutor::releaseAllHeldKeys();
        }
        // Waits, so a release that arrives through the event loop counts as well. Since the
        // recorder was cleared after the press, a second release of the same key would fail the
        // comparison.
        QTRY_COMPARE(KXPlatformRecorder::calls(),
                     (QStringList{kb + "sendKeyUp(40)", kb + "sendKeyUp(56)", kb + "sendKeyUp(59)"}));
        QVERIFY(BuiltinActionExecutor::heldKeys().isEmpty());
    }

    // A hardware hotkey types on the keyboard itself: its report goes down with the key and comes
    // up, modifiers last, with its release; a lost release is made good when the device goes.
    void hardwareHotkeyReports()
    {
        KXDevice device;
        std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device);
        QVERIFY(pad);
        // Drops what opening the pad wrote, so the lists below start with the first key press.
        pad->clearLog();
        KXActionCanvasLabel cell(&device);
        place(cell, kHardwareHotkey, json(R"({"KeyCtrl":true,"VKeyCode":8})")); // Control+C
        cell.runner().performActionKeyDown();
        // Control and C travel in one report: modifier bit 0x01 and key 0x06, translated from the
        // action's key code 8.
        QTRY_COMPARE(keyReports(*pad), (QList<QByteArray>{keyReport(0x01, 0x06)}));
        cell.runner().performActionKeyUp();
        // The log keeps growing, so the first report is still at the front. The release takes two
        // steps: C goes up with Control still down, then Control goes up, so the computer never
        // sees a bare C.
        QTRY_COMPARE(keyReports(*pad), (QList<QByteArray>{keyReport(0x01, 0x06), keyReport(0x01, 0), keyReport(0, 0)}));
        QVERIFY(!BuiltinActionExecutor::holdsDeviceKeys(&cell));

        pad->clearLog();
        cell.runner().performActionKeyDown();
        // Checked without waiting: the hold is registered during the press, not when the report
        // has been written.
        QVERIFY(BuiltinActionExecutor::holdsDeviceKeys(&cell));
        // Stands in for the key-up that never comes and must write the same two release reports.
        BuiltinActionExecutor::releaseHeldKeysOfDevice(&device);
        QTRY_COMPARE(keyReports(*pad), (QList<QByteArray>{keyReport(0x01, 0x06), keyReport(0x01, 0), keyReport(0, 0)}));
        QVERIFY(!BuiltinActionExecutor::holdsDeviceKeys(&cell));
        // Closes the device while the local pad is still referenced; at the end of the function
        // locals go in reverse order, cell and pad before device.
        device.closeHidDevice();
    }

    // On the family whose keypads act as a media keyboard, a media key is a consumer report held
    // until its key comes up; stop is typed on the computer; a whole press releases by itself.
    void mediaKeysOfConsumerKeypads()
    {
        KXDevice device;
        std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device, QStringLiteral("Zatrek77Pro"));
        QVERIFY(pad);
        pad->clearLog();
        const auto consumer = [](quint8 usage) {
            // The explicit length of 10 is needed because the text contains zero bytes and would
            // otherwise end after CRT. The usage becomes byte 10, and zeros fill the report up to
            // 16 bytes.
            QByteArray bytes("CRT\0\0KEY\0\x02", 10);
            bytes.append(char(usage));
            bytes.resize(16, '\0');
            return bytes;
        };
        KXActionCanvasLabel cell(&device);
        place(cell, QStringLiteral("com.brenwick.kexora.system.multimedia"), json(R"({"actionIdx":5})"));
        cell.runner().performActionKeyDown();
        QTRY_COMPARE(keyReports(*pad), (QList<QByteArray>{consumer(0xE9)}));
        QVERIFY(BuiltinActionExecutor::holdsDeviceKeys(&cell));
        cell.runner().performActionKeyUp();
        // Usage 0 is the release: it replaces the pressed usage, so the key that went down need
        // not be named again.
        QTRY_COMPARE(keyReports(*pad), (QList<QByteArray>{consumer(0xE9), consumer(0)}));
        QVERIFY(!BuiltinActionExecutor::holdsDeviceKeys(&cell));
        // A media key sent by the keypad must not also be typed on the computer, or it would act
        // twice.
        QCOMPARE(KXPlatformRecorder::calls(), QStringList());

        pad->clearLog();
        place(cell, QStringLiteral("com.brenwick.kexora.system.multimedia"), json(R"({"actionIdx":3})"));
        cell.runner().performAction(true, true, 50, QString(), -1);
        QCOMPARE(KXPlatformRecorder::calls(),
                 QStringList{QStringLiteral("SimulatedKeyboardEvent::sendKey(178,false)")});
        // Only the release appears on the pad, because the key itself was typed on the computer. A
        // whole press has no key-up to follow, so it sends this by itself.
        QTRY_COMPARE(keyReports(*pad), (QList<QByteArray>{consumer(0)}));

        // A key held when its keypad is unplugged needs no release afterwards.
        pad->clearLog();
        place(cell, QStringLiteral("com.brenwick.kexora.system.multimedia"), json(R"({"actionIdx":1})"));
        cell.runner().performActionKeyDown();
        QTRY_COMPARE(keyReports(*pad), (QList<QByteArray>{consumer(0xCD)}));
        pad->unplug();
        // The loss is noticed through the event loop, hence the wait. The hold must be dropped
        // although no release can be written any more.
        QTRY_VERIFY(!BuiltinActionExecutor::holdsDeviceKeys(&cell));
        device.closeHidDevice();
    }

    // A held brightness key keeps the way of its press, whatever the action's settings become
    // while it is held.
    void heldBrightnessKeepsTheWayOfItsPress()
    {
        KXDevice device;
        std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device);
        QVERIFY(pad);
        device.setBrightness(20);
        KXActionCanvasLabel cell(&device);
        place(cell, QStringLiteral("com.brenwick.kexora.device.brightness"), json(R"({"actionIdx":0})"));
        cell.runner().performActionKeyDown();
        // Starting from 20, reaching 35 shows that the held key is raising the brightness before
        // the settings change.
        QTRY_VERIFY(device.getBrightness() >= 35);
        // Index 1 stands for another way than the 0 of the press. Were the settings read again at
        // each step, the brightness would stop rising.
        place(cell, QStringLiteral("com.brenwick.kexora.device.brightness"), json(R"({"actionIdx":1})"));
        const int atTheChange = device.getBrightness();
        // The hold goes on upwards (up to the top).
        QTRY_VERIFY2(device.getBrightness() > atTheChange || device.getBrightness() == 100,
                     qPrintable(QStringLiteral("%1 -> %2").arg(atTheChange).arg(device.getBrightness())));
        cell.runner().performActionKeyUp();
        device.closeHidDevice();
    }

    // Nothing a key left pending runs once the key is gone: a hotkey repeat.
    void nothingRunsAfterTheKeyIsGone()
    {
        auto cell = std::make_unique<KXActionCanvasLabel>(nullptr);
        const QString kb = QStringLiteral("SimulatedKeyboardEvent::");
        place(*cell, kHotkey, json(R"({"VKeyCode":8,"hotkeyRadioButtonIndex":1})"));
        cell->runner().performActionKeyDown();
        // The press and at least one repeat, so a repeat timer is surely running when the cell is
        // deleted.
        QTRY_VERIFY(KXPlatformRecorder::calls().count(kb + "sendKeyDown(8)") >= 2);
        cell.reset();
        // Copied after the deletion, so it already contains the key-up, and the later comparison
        // catches any call made after it.
        const QStringList calls = KXPlatformRecorder::calls();
        QCOMPARE(calls.last(), kb + "sendKeyUp(8)");
        // Past the repeat's next tick.
        QVERIFY(KXTest::passDelay(60));
        QCOMPARE(KXPlatformRecorder::calls(), calls);
    }

    // Page keys: a goto is never held back; previous and next from the application switch at
    // most once per 100 ms.
    void pageKeys()
    {
        KXActionCanvasLabel cell(nullptr);
        QList<int> gotos;
        int nexts = 0;
        connect(&cell.runner(), &KXCellRunner::sigGotoPage, this, [&gotos](int page) { gotos << page; });
        connect(&cell.runner(), &KXCellRunner::sigNextPage, this, [&nexts] { ++nexts; });
        place(cell, QStringLiteral("com.brenwick.kexora.page.goto"), json(R"({"PageIndex":3})"));
        cell.runner().performActionKeyDown();
        cell.runner().performActionKeyDown();
        // Two key-downs directly after each other both arrive, with PageIndex passed on unchanged.
        QCOMPARE(gotos, (QList<int>{3, 3}));
        place(cell, QStringLiteral("com.brenwick.kexora.page.next"), QJsonObject());
        cell.runner().performAction(true, true, 50, QString(), -1);
        cell.runner().performAction(true, true, 50, QString(), -1);
        // The second request came inside the 100 ms and is dropped, not kept for later: after the
        // pause one more request brings the count to 2, where a kept one would have made it 3.
        QCOMPARE(nexts, 1);
        // Past the 100 ms between two switches.
        QVERIFY(KXTest::passDelay(120));
        cell.runner().performAction(true, true, 50, QString(), -1);
        QCOMPARE(nexts, 2);
    }
};

KX_TEST(TestKeyExecution)
#include "tst_keyexecution.moc"

/*
 * Runs a canvas against virtual devices and checks what screen lock, unlock and screen-saver mode
 * do to each device. A test adds virtual pads, reports them to the canvas, waits until their
 * start-up traffic is over and empties their logs, so that the counts that follow belong to the
 * action under test. Results are read from three sides: the log and screen state of the virtual
 * pad, the calls noted by the plugin recorder, and the state of the canvas views and cells.
 * Sending is not immediate, so checks on traffic either poll or first wait for the records to
 * arrive.
 */
#include "kxtestenv.h"
#include "kxkeyboardsettingsstandin.h"

#include "canvascoretesthelpers.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "edition/kxedition.h"
#include "common/custommessagebox.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace CanvasCoreTest;

// Qt Test runs the slots one after another on a single object, with init() before and cleanup()
// after each of them. Members therefore outlive a test, and whatever a test leaves in them must be
// reset in init().
class TestCanvasLock : public QObject
{
    Q_OBJECT

    // Keyboard views read the settings' keyboard system; these tests keep none.
    KXKeyboardSettingsStandIn keyboardSettings;

private:
    // Notes plugin calls as text such as "lock Feflev961 FF1". matching() is used to pick out one
    // kind of call.
    PluginRecorder plugins;

    // Pairs the two ends of each connection: the virtual pad, whose log shows what arrived, and
    // the canvas's device object. The QPointers do not own the devices and turn null if one is
    // deleted.
    struct Pads
    {
        std::shared_ptr<KXVirtualDevice> keypad, saver, keyboard;
        QPointer<KXDevice> keypadDevice, saverDevice, keyboardDevice;
    };
    // A plain keypad, a screen-saver family pad and a keyboard, all open, logs emptied.
    Pads connectThree(KXActionCanvasWidget &canvas)
    {
        Pads pads;
        // The virtual pads are added before the canvas is told of them, with the same names and
        // serials in both calls.
        pads.keypad = KXVirtualDevices::add(QStringLiteral("Xustor338V3"), QStringLiteral("KP1"), nullptr, false);
        pads.saver = KXVirtualDevices::add(QStringLiteral("Feflev961"), QStringLiteral("FF1"), nullptr, false);
        pads.keyboard = KXVirtualDevices::add(QStringLiteral("Yiflan8Pro"), QStringLiteral("YK1"), nullptr, false);
        pads.keypadDevice = reportDevice(canvas, QStringLiteral("Xustor338V3"), QStringLiteral("KP1"));
        pads.saverDevice = reportDevice(canvas, QStringLiteral("Feflev961"), QStringLiteral("FF1"));
        pads.keyboardDevice = reportDevice(canvas, QStringLiteral("Yiflan8Pro"), QStringLiteral("YK1"));
        return pads;
    }
    // Must follow connectThree() and precede the action under test. The logs are emptied here, so
    // a later count of 1 means one command since this point.
    void waitQuiet(const Pads &pads)
    {
        // Every device has become ready and its start-up traffic has settled; then only what
        // the test causes is logged.
        QTRY_COMPARE(plugins.matching("connect").size(), 3);
        // The start's own delays (up to 250 ms) are past and what they sent is in.
        QVERIFY(KXTest::passDelay(300));
        QVERIFY(KXTest::recordsArrived(pads.keypadDevice, *pads.keypad));
        QVERIFY(KXTest::recordsArrived(pads.saverDevice, *pads.saver));
        QVERIFY(KXTest::recordsArrived(pads.keyboardDevice, *pads.keyboard));
        // Clearing comes after all the waits; done earlier, late start-up records would land in
        // the emptied logs and be counted.
        pads.keypad->clearLog();
        pads.saver->clearLog();
        pads.keyboard->clearLog();
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        // The recorder is shared by all tests, so calls from the previous one would upset the
        // exact counts of "connect".
        plugins.calls.clear();
        plugins.install();
        // Shortens the start-up delay for the tests; cleanup() sets it to 100.
        KXActionCanvasWidget::setKeyboardStartupDelayForTesting(10);
        // Answers any message box with Ok, since nobody is there to close it and a modal box would
        // hold up the test.
        CustomMessageBox::setAutoAnswer([](const CustomMessageBox::Request &) { return QMessageBox::Ok; });
    }
    void cleanup()
    {
        CustomMessageBox::clearAutoAnswer();
        KXVirtualDevices::clear();
        PluginRecorder::uninstall();
        KXActionCanvasWidget::setKeyboardStartupDelayForTesting(100);
    }

    void lockRestsEachFamilyAndUnlockWakes()
    {
        KXActionCanvasWidget canvas;
        const Pads pads = connectThree(canvas);
        QVERIFY(pads.keypadDevice && pads.saverDevice && pads.keyboardDevice);
        // Shows that the keyboard was open beforehand, so that finding it closed after the lock is
        // a real change.
        QVERIFY(pads.keyboardDevice->isHidDeviceOpen());
        waitQuiet(pads);

        canvas.onLockScreen();
        // The keyboard is closed, its view stays.
        QVERIFY(!pads.keyboardDevice->isHidDeviceOpen());
        QCOMPARE(canvas.getDeviceWidgetList().size(), 3);
        // The screen-saver pad keeps its screen on and the plugins hear of the lock.
        QCOMPARE(plugins.matching("lock"), QStringList({"lock Feflev961 FF1"}));
        // Waiting for this command first gives the zero count below its meaning: the pad has by
        // then received traffic from the lock, and no screen-off is among it.
        QTRY_VERIFY(commandCount(*pads.saver, "BGCLE") >= 1);
        QCOMPARE(operationCount(*pads.saver, KXDeviceOperation::ScreenOff), 0);
        QVERIFY(pads.saver->screen().screenOn);
        // Any other pad turns its screen off.
        QTRY_COMPARE(operationCount(*pads.keypad, KXDeviceOperation::ScreenOff), 1);
        QVERIFY(!pads.keypad->screen().screenOn);

        canvas.onUnlockScreen();
        QCOMPARE(plugins.matching("unlock"), QStringList({"unlock Feflev961 FF1"}));
        QTRY_COMPARE(operationCount(*pads.keypad, KXDeviceOperation::WakeScreen), 1);
        // The screen-saver pad is woken as well, although its screen was never turned off.
        QTRY_COMPARE(operationCount(*pads.saver, KXDeviceOperation::WakeScreen), 1);
        QVERIFY(pads.keypad->screen().screenOn);
        // The keyboard comes back only through its connection.
        QVERIFY(!pads.keyboardDevice->isHidDeviceOpen());
        QCOMPARE(operationCount(*pads.keyboard, KXDeviceOperation::WakeScreen), 0);
    }

    // A screen-mode device showing its keys is told the screen-saver mode before its screen goes
    // off; in another mode it is not.
    void keyModeDeviceGetsTheModeCommandFirst()
    {
        // Declared before the canvas, so it is destroyed after it and the override holds for the
        // canvas's whole life.
        KXEdition::EditionKeyOverride edition(QStringLiteral("Bopuv401_Play_Deck"));
        const auto pad = KXVirtualDevices::add(QStringLiteral("Bopuv401Device"), QStringLiteral("BP1"), nullptr, false);
        KXActionCanvasWidget canvas;
        const QPointer<KXDevice> device = reportDevice(canvas, QStringLiteral("Bopuv401Device"), QStringLiteral("BP1"));
        QVERIFY(device && device->isHidDeviceOpen());
        QTRY_COMPARE(plugins.matching("connect").size(), 1);
        const QPointer<KXDeviceDisplayWidget> view = canvas.getDeviceWidget(device);
        QVERIFY(view && view->isBopuv401KeyMode());
        // The start's own delays are past and what they sent is in.
        QVERIFY(KXTest::passDelay(300));
        QVERIFY(KXTest::recordsArrived(device, *pad));
        pad->clearLog();

        // Reduces the log to mode changes and screen-offs in order of arrival, so one list
        // comparison checks both content and sequence. The log is read afresh on each call, which
        // lets QTRY_COMPARE poll it. The quint8 cast keeps the mode byte from printing as
        // negative: 0xFF would give 255, not -1.
        const auto operations = [&pad] {
            QStringList names;
            for (const KXVirtualLogEntry &entry : pad->log()) {
                if (KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::ModeChange))
                    names << QStringLiteral("mode %1").arg(int(quint8(entry.record.data.at(0))));
                else if (KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::ScreenOff))
                    names << QStringLiteral("off");
            }
            return names;
        };
        canvas.onLockScreen();
        // A mode record whose first byte is 49 gives "mode 49"; the reverse order would fail.
        QTRY_COMPARE(operations(), QStringList({"mode 49", "off"}));

        canvas.onUnlockScreen();
        QRadioButton *saverButton = nullptr;
        // The button is found by its translated text, so the search follows the language in use.
        for (QRadioButton *button : view->findChildren<QRadioButton *>()) {
            if (button->text()
                == LanguageUtilities::instance()->getTranslation(QStringLiteral("ScreensaverMode"),
                                                                 QStringLiteral("屏保模式")))
                saverButton = button;
        }
        QVERIFY(saverButton);
        saverButton->setChecked(true);
        QVERIFY(!view->isBopuv401KeyMode());
        // The unlock and the button click may send commands of their own. They must be in before
        // the log is cleared, or a mode entry could join the expected lone "off".
        QVERIFY(KXTest::passDelay(300));
        QVERIFY(KXTest::recordsArrived(device, *pad));
        pad->clearLog();
        canvas.onLockScreen();
        QTRY_COMPARE(operations(), QStringList({"off"}));
    }

    void lockWithoutScreenOffLeavesScreensOn()
    {
        KXActionCanvasWidget canvas;
        const Pads pads = connectThree(canvas);
        waitQuiet(pads);
        canvas.onLockScreen_noSendScreenOffPack();
        // A zero count would pass at once on an empty log, so the records are awaited first.
        QVERIFY(KXTest::recordsArrived(pads.keypadDevice, *pads.keypad));
        QCOMPARE(operationCount(*pads.keypad, KXDeviceOperation::ScreenOff), 0);
        QVERIFY(pads.keyboardDevice->isHidDeviceOpen());
        QVERIFY(plugins.matching("lock").isEmpty());
        canvas.onLockScreen_SendScreenOffPack();
        QTRY_COMPARE(operationCount(*pads.keypad, KXDeviceOperation::ScreenOff), 1);
        // Unlike onLockScreen(), this call turns off the screen-saver pad too.
        QTRY_COMPARE(operationCount(*pads.saver, KXDeviceOperation::ScreenOff), 1);
    }

    void screenSaverModeEntersOnceAndLeavesForVisibleCells()
    {
        KXActionCanvasWidget canvas;
        const Pads pads = connectThree(canvas);
        waitQuiet(pads);
        const QPointer<KXDeviceDisplayWidget> view = canvas.getDeviceWidget(pads.saverDevice);
        QVERIFY(view);
        QList<KXActionCanvasLabel *> cells;
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            // isHidden() tells whether the cell itself was hidden. isVisible() would be false for
            // every cell here, because the canvas is never shown.
            if (!cell->isHidden())
                cells.append(cell);
        }
        // Two cells are needed: the first stays unhidden, the second is hidden below, and leaving
        // the mode must treat them differently.
        QVERIFY(cells.size() >= 2);
        cells.at(1)->hide();

        canvas.enterScreenSaverMode(QStringLiteral("Feflev961"), QStringLiteral("FF1"));
        // The repeated entry must have no further effect; the single ClearScreen counted below
        // proves it.
        canvas.enterScreenSaverMode(QStringLiteral("Feflev961"), QStringLiteral("FF1"));
        QVERIFY(canvas.isInScreenSaverMode(view));
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList())
            QCOMPARE(cell->picture().getActionSendImageState(), KXCellPicture::SendImageOff);
        QVERIFY(KXTest::recordsArrived(pads.saverDevice, *pads.saver));
        QCOMPARE(operationCount(*pads.saver, KXDeviceOperation::ClearScreen), 1);
        // Another device is not affected.
        for (KXActionCanvasLabel *cell : canvas.getDeviceWidget(pads.keypadDevice)->getActionCanvasLabelList())
            QCOMPARE(cell->picture().getActionSendImageState(), KXCellPicture::SendImageOn);

        canvas.closeScreenSaverMode(QStringLiteral("Feflev961"), QStringLiteral("FF1"));
        QVERIFY(!canvas.isInScreenSaverMode(view));
        QCOMPARE(cells.at(0)->picture().getActionSendImageState(), KXCellPicture::SendImageOn);
        QCOMPARE(cells.at(1)->picture().getActionSendImageState(), KXCellPicture::SendImageOff);

        // Leaving when not in the mode changes nothing.
        cells.at(0)->picture().setSendImageState(KXCellPicture::SendImageOff);
        // The first cell was just switched off by hand. Had this call done the work of leaving, it
        // would be on again; without that step, on before and on after would look alike.
        canvas.closeScreenSaverMode(QStringLiteral("Feflev961"), QStringLiteral("FF1"));
        QCOMPARE(cells.at(0)->picture().getActionSendImageState(), KXCellPicture::SendImageOff);

        // An unlock takes the device out of the mode again.
        canvas.enterScreenSaverMode(QStringLiteral("Feflev961"), QStringLiteral("FF1"));
        QVERIFY(canvas.isInScreenSaverMode(view));
        canvas.onUnlockScreen();
        QVERIFY(!canvas.isInScreenSaverMode(view));
        // The cell was off before the mode was entered and is on now, so leaving goes by whether a
        // cell is hidden and does not restore the earlier state.
        QCOMPARE(cells.at(0)->picture().getActionSendImageState(), KXCellPicture::SendImageOn);
    }

    void disCommandIsOnePacket()
    {
        KXActionCanvasWidget canvas;
        const auto pad = KXVirtualDevices::add(QStringLiteral("Feflev961"), QStringLiteral("FF1"), nullptr, false);
        const QPointer<KXDevice> device = reportDevice(canvas, QStringLiteral("Feflev961"), QStringLiteral("FF1"));
        QTRY_COMPARE(plugins.matching("connect").size(), 1);
        QVERIFY(KXTest::recordsArrived(device, *pad));
        pad->clearLog();
        // A null device must be tolerated and must not add a packet to the count.
        canvas.senddisCommand(nullptr);
        canvas.senddisCommand(device);
        QVERIFY(KXTest::recordsArrived(device, *pad));
        // The start's own refresh may still be on its way: the command is one packet among its
        // records.
        const QByteArray packet = QByteArray::fromHex("4352540000444953");
        int sent = 0;
        for (const KXVirtualLogEntry &entry : pad->log()) {
            // Matches the beginning of the record, so bytes after the eight given ones do not
            // matter.
            if (entry.record.kind == int(ImageStruct::CommandPacket) && entry.record.data.startsWith(packet))
                ++sent;
        }
        QCOMPARE(sent, 1);
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
KX_TEST(TestCanvasLock)
#include "tst_canvaslock.moc"

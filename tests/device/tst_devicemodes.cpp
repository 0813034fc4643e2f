/*
 * Drives device views and checks the packets and operations that reach the log of a virtual
 * keypad. Tests with a pad add it, open the view on it, wait for the records of the opening and
 * clear the log, so that what follows comes from the tested calls. Records arrive with a delay, so
 * expected ones are polled for with the QTRY macros, and the mode tests wait with recordsArrived()
 * before they claim that nothing was sent. Firmware flags, the USB flag and stored settings
 * outlive a single view, so init() resets them before each test.
 */
#include "kxtestenv.h"
#include "kxviewservicesstandin.h"

#include "devicefunctionstesthelpers.h"

#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/devicepacket.h"
#include "device/keycappack.h"
#include "devicemodel/utilities_firmwareflags.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace DeviceViewTest;
using namespace DeviceFunctionTest;

namespace {

const QString kScreenModel = QStringLiteral("Vipel107V3");
const QString kKeypadModel = QStringLiteral("Kvasal-Mequal71");
const QString kSerial = QStringLiteral("SN1");
// A cell with this action takes part in pausing and resuming, which the animation test uses.
const QString kCarousel = QStringLiteral("com.brenwick.kexora.multiactions.LunBo");

// Position of the first record of an operation in the pad's log; -1 when none.
int firstOperation(const KXVirtualDevice &pad, KXDeviceOperation::Code code)
{
    // The list is a copy, so the indexes stay steady during the loop. Positions from two calls can
    // be compared only if the log was not cleared in between.
    const QList<KXVirtualLogEntry> log = pad.log();
    for (int i = 0; i < log.size(); ++i) {
        if (KXDeviceOperation::isOperation(log.at(i).record, code))
            return i;
    }
    return -1;
}

ActionData actionOf(const QString &uuid)
{
    ActionData record;
    record.UUID = uuid;
    record.Name = QStringLiteral("Action");
    return record;
}

} // namespace

// Mode switches of the device view, seen in what the virtual keypad receives.
class TestDeviceModes : public QObject
{
    Q_OBJECT

    std::shared_ptr<KXVirtualDevice> pad;
    // Must be declared before carouselCalls, which refers to a member of it, because members are
    // built in the order of their declaration.
    KXViewServicesStandIn viewServices;
    QList<QPair<KXActionCanvasLabel *, bool>> &carouselCalls = viewServices.carousels;

    // A screen-mode view open on its pad, keys mode shown, nothing received yet.
    std::unique_ptr<FunctionView> openScreenView(const QString &model = kScreenModel)
    {
        pad = KXVirtualDevices::add(model, kSerial, nullptr, false);
        auto view = std::make_unique<FunctionView>(model, kSerial);
        view->addModeControls();
        openOnPad(*view, model, kSerial);
        // QVERIFY returns without a value and cannot be used in a function that returns a view.
        // Failures are reported as a null pointer instead, so callers have to check the result
        // before they use it.
        if (!view->getCurrentDevice()->isHidDeviceOpen())
            return nullptr;
        // Clearing the log without this wait would let late records of the opening slip in
        // afterwards and count as results of the test.
        if (!KXTest::recordsArrived(view->getCurrentDevice(), *pad))
            return nullptr;
        pad->clearLog();
        return view;
    }

private slots:
    // Qt Test calls this before every test function and again before each row of a table, so no
    // row sees the settings, flags or recorded calls of the one before.
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        Utilities::Dev_firmware_Ver.clear();
        carouselCalls.clear();
        KXDeviceDisplayWidget::usbConnected = false;
    }
    // Runs after a failed check as well, which matters for tests that set the USB flag and might
    // stop before setting it back. The views are locals of the tests and are already gone here, so
    // the pad outlives them.
    void cleanup()
    {
        pad.reset();
        KXVirtualDevices::clear();
        Utilities::Dev_firmware_Ver.clear();
        KXDeviceDisplayWidget::usbConnected = false;
    }

    // The code is what the pad receives, while the mode is what getModeNumber() answers. The two
    // number the modes differently: the screen saver is 49 on the wire and 2 in the view.
    void userSwitchSendsOneCodeAfterCancellingTransfers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mode");
        QTest::newRow("screen saver") << "screensaver" << 49 << 2;
        QTest::newRow("GIF") << "gif" << 51 << 1;
    }
    void userSwitchSendsOneCodeAfterCancellingTransfers()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        QFETCH(int, mode);
        auto view = openScreenView();
        QVERIFY(view);
        view->refreshDisplay(); // brings the view into keys mode
        // The keys mode has to be confirmed first, otherwise its code 50 could arrive after the
        // log is cleared and break the comparison with a single code.
        QTRY_COMPARE(modeCodes(*pad), QList<int>{50});
        QVERIFY(view->canSendData());
        pad->clearLog();
        // Created only now, so that the count covers the switch and not the refresh.
        QSignalSpy stopAudio(view.get(), &KXDeviceDisplayWidget::sigStopAudioPlay);

        (button == "gif" ? view->gifButton() : view->screensaverButton())->setChecked(true);

        QTRY_COMPARE(modeCodes(*pad), QList<int>{code});
        const int cancel = firstOperation(*pad, KXDeviceOperation::CancelTransfer);
        // firstOperation() answers -1 if there is no record, and -1 would pass the order check
        // below, so the presence of the cancel has to be checked separately.
        QVERIFY(cancel >= 0);
        QVERIFY(cancel < firstOperation(*pad, KXDeviceOperation::ModeChange));
        QCOMPARE(view->getModeNumber(), mode);
        // Key data may be sent in keys mode only, so the switch must turn this off.
        QVERIFY(!view->canSendData());
        QCOMPARE(stopAudio.count(), 1);
        QVERIFY(view->panelKeys()->isHidden());
        QCOMPARE(view->panelScreensaver()->isHidden(), button != "screensaver");
        QCOMPARE(view->panelGif()->isHidden(), button != "gif");
        // The new panel takes the size of the key panel.
        QWidget *shown = button == "gif" ? view->panelGif() : view->panelScreensaver();
        QCOMPARE(shown->minimumSize(), view->panelKeys()->size());

        // Clicking the button that is already checked changes nothing.
        pad->clearLog();
        (button == "gif" ? view->gifButton() : view->screensaverButton())->click();
        // An empty list proves something only after earlier records had time to arrive.
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        QVERIFY(modeCodes(*pad).isEmpty());
        QCOMPARE(view->getModeNumber(), mode);
    }

    void switchReportedByTheDeviceIsNotEchoed()
    {
        auto view = openScreenView();
        QVERIFY(view);
        view->refreshDisplay();
        QTRY_COMPARE(modeCodes(*pad), QList<int>{50});
        pad->clearLog();

        // The device went to its screen saver by itself.
        view->changeMode(49);
        view->screensaverButton()->setChecked(true);
        QCOMPARE(view->getModeNumber(), 2);
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        QVERIFY(modeCodes(*pad).isEmpty());
        // The flag is still set after the silent switch.
        QVERIFY(view->modeEchoFlag());

        // Back to keys by itself: the keys mode is confirmed once, then every key image goes again.
        const int clearsBefore = operationCount(*pad, KXDeviceOperation::ClearAllKeyImages);
        view->changeMode(50);
        view->keysButton()->setChecked(true);
        QTRY_COMPARE(modeCodes(*pad), QList<int>{50});
        QTRY_VERIFY(operationCount(*pad, KXDeviceOperation::ClearAllKeyImages) > clearsBefore);
        // Compared again after the images were cleared, because a second mode code could have
        // followed the first by then.
        QCOMPARE(modeCodes(*pad), QList<int>{50});
        QVERIFY(view->canSendData());

        // A user switch afterwards is sent again.
        pad->clearLog();
        // No changeMode() comes before this, so the switch counts as the user's and its code goes
        // out.
        view->gifButton()->setChecked(true);
        QTRY_COMPARE(modeCodes(*pad), QList<int>{51});
    }

    // The firmware flag alone separates the rows; model, cells and switches are the same.
    void animationsPauseOnlyOnGatedDevices_data()
    {
        QTest::addColumn<bool>("newFirmware");
        QTest::newRow("newer firmware: gated") << true;
        QTest::newRow("older firmware: not gated") << false;
    }
    void animationsPauseOnlyOnGatedDevices()
    {
        QFETCH(bool, newFirmware);
        // The flag is kept per model and serial number, so both must match the view opened below.
        Utilities::Dev_firmware_Ver.setDeviceFlag(kScreenModel, kSerial, newFirmware);
        auto view = openScreenView();
        QVERIFY(view);
        KXActionCanvasLabel *carousel = view->addCell(1);
        ActionData record = actionOf(kCarousel);
        carousel->setActionData(record, false);
        view->addCell(2); // an empty cell takes no part
        view->refreshDisplay();
        // The refresh may start animations too, and only calls caused by the mode switches should
        // count.
        carouselCalls.clear();

        view->screensaverButton()->setChecked(true);
        if (newFirmware) {
            // Read straight after setChecked() without waiting, so the pause has to happen within
            // the switch itself.
            QVERIFY(carouselCalls.contains(qMakePair(carousel, false)));
            carouselCalls.clear();
            view->keysButton()->setChecked(true);
            QVERIFY(carouselCalls.contains(qMakePair(carousel, true)));
            // Whatever calls the return to keys makes, the last one must leave the animation
            // running.
            QCOMPARE(carouselCalls.last(), qMakePair(carousel, true));
        } else {
            view->keysButton()->setChecked(true);
            // Checked after both directions, so neither leaving the keys mode nor coming back may
            // touch the cells.
            QVERIFY(carouselCalls.isEmpty());
        }
    }

    // The group in the settings is not simply the model name: Kvasal-Mequal71 stores under
    // Mequal71 and ZETOLMequal71 under ZETOL.
    void keypadDisplayModeIsStoredPerModelAndSent_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("key");
        QTest::newRow("Kvasal-Mequal71") << kKeypadModel << "Mequal71/actionLocation";
        QTest::newRow("ZETOLMequal71") << "ZETOLMequal71"
                                       << "ZETOL/actionLocation";
        QTest::newRow("not a keypad") << "Xustor338V3"
                                      << "";
    }
    void keypadDisplayModeIsStoredPerModelAndSent()
    {
        QFETCH(QString, model);
        QFETCH(QString, key);
        pad = KXVirtualDevices::add(model, kSerial, nullptr, false);
        FunctionView view(model, kSerial);
        openOnPad(view, model, kSerial);
        QVERIFY(view.getCurrentDevice()->isHidDeviceOpen());
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        pad->clearLog();

        // Nothing stored yet: the keys mode.
        view.instructModeAfterConnected(-1);
        // Stores 204 but sends no packet itself. The three expected packets come from the three
        // calls of instructModeAfterConnected().
        view.changeDisplayMode(204);
        view.instructModeAfterConnected(-1);
        // An explicit mode is sent without being stored, so the settings and getDisplayMode()
        // still answer 204 afterwards.
        view.instructModeAfterConnected(187);
        QList<QByteArray> expected;
        if (!key.isEmpty()) {
            // In order: nothing stored counts as 170 and gives 51, the stored 204 gives 50, and
            // the requested 187 gives 49.
            expected = {DevicePacket::displayMode(51), DevicePacket::displayMode(50), DevicePacket::displayMode(49)};
            QCOMPARE(QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat).value(key).toInt(), 204);
        }
        QTRY_COMPARE(packetsNamed(*pad, "MOD"), expected);
        QCOMPARE(view.getDisplayMode(), 204);
    }

    // Building the keypad's replica tells the keypad the display mode stored for its model.
    void keypadReplicaSendsItsStoredDisplayMode()
    {
        // The temporary QSettings is destroyed at the end of the statement, which writes the value
        // out before the view exists to read it.
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat).setValue("Mequal71/actionLocation", 204);
        pad = KXVirtualDevices::add(kKeypadModel, kSerial, nullptr, false);
        FunctionView view(kKeypadModel, kSerial);
        openOnPad(view, kKeypadModel, kSerial);
        QVERIFY(view.getCurrentDevice()->isHidDeviceOpen());
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        pad->clearLog();

        view.initWidget(kKeypadModel, KXDeviceDisplayWidget::DisplayDirection(2));
        QCOMPARE(view.getDisplayMode(), 204);
        // The stored 204 goes out translated, as code 50, and only once.
        QTRY_COMPARE(packetsNamed(*pad, "MOD"), QList<QByteArray>{DevicePacket::displayMode(50)});
    }

    void keycapPictureComesOnlyFromInsideTheKeycapFolder()
    {
        FunctionView view(kKeypadModel, kSerial);
        QLabel *picture = view.addKeypadPicture();
        auto *skinSlots = new FakeSkinSlots(Utilities::getAppDataLocation() + "/skin.plist", &view);
        // The slots have to be attached before the display mode changes, because the mode and the
        // chosen slot together decide which picture is loaded.
        view.setKeycapSkinSlots(skinSlots);
        // The two pictures differ in size, so the size of the shown pixmap tells which file was
        // loaded: 37 by 23 for the one inside the key-cap folder, 51 by 19 for the one outside.
        QImage own(37, 23, QImage::Format_ARGB32);
        own.fill(Qt::red);
        QVERIFY(QDir().mkpath(KeycapPack::keycapFolder() + "/Mine.kxCapPack/Keycap Skin"));
        QVERIFY(own.save(KeycapPack::keycapFolder() + "/Mine.kxCapPack/Keycap Skin/0.png"));
        QImage outside(51, 19, QImage::Format_ARGB32);
        outside.fill(Qt::blue);
        QVERIFY(QDir().mkpath(Utilities::getAppDataLocation() + "/outside/Keycap Skin"));
        QVERIFY(outside.save(Utilities::getAppDataLocation() + "/outside/Keycap Skin/0.png"));
        // The keys are the indexes of the combo box, so choosing entry 1 or 2 selects the folder
        // name stored for it.
        skinSlots->folders.insert(1, QStringLiteral("Mine.kxCapPack"));
        skinSlots->folders.insert(2, QStringLiteral("../outside"));

        skinSlots->combo->setCurrentIndex(1);
        view.changeDisplayMode(187);
        QVERIFY(!picture->isHidden());
        QCOMPARE(picture->pixmap().size(), QSize(37, 23));
        QVERIFY(!skinSlots->isHidden());
        QVERIFY(!view.arePagesVisible());

        // A stored name that leads out of the key-cap folder is not followed.
        skinSlots->combo->setCurrentIndex(2);
        view.changeDisplayMode(187);
        QVERIFY(picture->pixmap().size() != QSize(51, 19));

        // Back to the keys: picture and slots go, the pages come back.
        view.changeDisplayMode(170);
        QVERIFY(picture->isHidden());
        QVERIFY(skinSlots->isHidden());
        QVERIFY(view.arePagesVisible());
        QCOMPARE(QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
                     .value("Mequal71/actionLocation")
                     .toInt(),
                 170);
    }

    void transferModeFollowsTheUsbConnection()
    {
        pad = KXVirtualDevices::add(QStringLiteral("Yiflan8Pro"), kSerial, nullptr, false);
        FunctionView view(QStringLiteral("Yiflan8Pro"), kSerial);
        openOnPad(view, QStringLiteral("Yiflan8Pro"), kSerial);
        QVERIFY(view.getCurrentDevice()->isHidDeviceOpen());
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        pad->clearLog();

        KXDeviceDisplayWidget::usbConnected = true;
        // This call leaves no packet. The pad receives two for the three calls, one for mode 0 and
        // one for mode 2.
        view.onShowTransferMode(1);
        view.onShowTransferMode(0);
        KXDeviceDisplayWidget::usbConnected = false;
        view.onShowTransferMode(2);
        QTRY_COMPARE(packetsNamed(*pad, "fix"),
                     (QList<QByteArray>{DevicePacket::transferMode(0), DevicePacket::transferMode(2)}));
        // The byte at index 10 is not the mode number: the packet for mode 0, sent with USB
        // connected, carries 1, and the one for mode 2, sent without it, carries 0.
        QCOMPARE(packetsNamed(*pad, "fix").first().at(10), '\x01');
        QCOMPARE(packetsNamed(*pad, "fix").last().at(10), '\x00');
        QCOMPARE(view.getTransferMode(), 2);
    }

    void lampCommandNeverOverrunsItsPacket()
    {
        pad = KXVirtualDevices::add(QStringLiteral("Zatrek77Pro"), kSerial, nullptr, false);
        FunctionView view(QStringLiteral("Zatrek77Pro"), kSerial);
        view.addLampControlCommand_SETLB(QByteArray(5, '\x01')); // closed: nothing
        openOnPad(view, QStringLiteral("Zatrek77Pro"), kSerial);
        QVERIFY(view.getCurrentDevice()->isHidDeviceOpen());
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        pad->clearLog();

        // The bytes run from 1 to 200 and are never zero, so padding cannot pass for data, and
        // each byte shows its own place.
        QByteArray many(200, '\0');
        for (int i = 0; i < many.size(); ++i)
            many[i] = char(i + 1);
        view.addLampControlCommand_SETLB(QByteArray::fromHex("FF0080"));
        view.addLampControlCommand_SETLB(many);
        QTRY_COMPARE(packetsNamed(*pad, "SETLB").size(), 2);
        const QList<QByteArray> packets = packetsNamed(*pad, "SETLB");
        QCOMPARE(packets.first(), DevicePacket::lampControl(QByteArray::fromHex("FF0080")));
        // A packet has 128 bytes and the data starts at index 10, which leaves room for 118. Of
        // the 200 bytes the first 118 are sent and the other 82 dropped.
        QCOMPARE(packets.last().size(), 128);
        QCOMPARE(packets.last().mid(10), many.left(118));
    }

    void stripModeOffClearsTheStripThenSelectsKeys()
    {
        pad = KXVirtualDevices::add(QStringLiteral("Zatrek77Pro"), kSerial, nullptr, false);
        FunctionView view(QStringLiteral("Zatrek77Pro"), kSerial);
        // Without the buttons the call must not store the strip mode either, which the next check
        // confirms.
        view.changeZatrek77ProTouchbarMode(true); // no strip buttons: nothing
        QVERIFY(!Utilities::isTouchBarMode(QStringLiteral("Zatrek77Pro"), kSerial));
        QButtonGroup *buttons = view.addStripModeButtons();
        // QButtonGroup emits idClicked for a click but not for setChecked(), so the spy shows that
        // the mode change really clicks a button.
        QSignalSpy clicked(buttons, &QButtonGroup::idClicked);
        openOnPad(view, QStringLiteral("Zatrek77Pro"), kSerial);
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        pad->clearLog();

        view.changeZatrek77ProTouchbarMode(true);
        QVERIFY(Utilities::isTouchBarMode(QStringLiteral("Zatrek77Pro"), kSerial));
        QCOMPARE(buttons->checkedId(), 1);
        QCOMPARE(clicked.count(), 1);

        // Turning the strip off has three effects to check: the stored mode is reset, the pad is
        // told to clear the strip, and button 0 is clicked, which brings the count to 2.
        view.changeZatrek77ProTouchbarMode(false);
        QVERIFY(!Utilities::isTouchBarMode(QStringLiteral("Zatrek77Pro"), kSerial));
        QTRY_COMPARE(packetsNamed(*pad, "BGCLE"), QList<QByteArray>{DevicePacket::touchStripClear()});
        QCOMPARE(buttons->checkedId(), 0);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.last().first().toInt(), 0);
    }
};

// As the class is defined in a .cpp file, its moc code is included below, where the class is
// already complete.
KX_TEST(TestDeviceModes)
#include "tst_devicemodes.moc"

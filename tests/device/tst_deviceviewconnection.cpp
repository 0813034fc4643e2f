/*
 * Runs a device view against a simulated pad and checks what happens on opening and closing, with
 * stored settings and with relayed signals. A test stores its settings first, adds the pad, builds
 * the view and opens the connection through openOnPad(), then compares the pad's records with the
 * expected packets. Signals and packets can arrive after the call that caused them, so many checks
 * wait for them. The remaining tests need no pad and look at what the view sets up while it is
 * constructed or how it takes a mode code.
 */
#include "kxtestenv.h"
#include "kxviewservicesstandin.h"

#include "deviceviewtesthelpers.h"

#include "common/kxbundle.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/devicepacket.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace DeviceViewTest;

class TestDeviceViewConnection : public QObject
{
    Q_OBJECT

    KXViewServicesStandIn viewServices;

private slots:
    // Qt Test calls this before every test function and again before every data row, so stored
    // settings and pads from one row cannot change the result of the next.
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        viewServices.defaultVideos.clear();
    }
    // A failed check returns from the test function at once, so the resources path is put back
    // here and not at the end of the test that sets it.
    void cleanup()
    {
        KXVirtualDevices::clear();
        viewServices.defaultVideos.clear();
        KXBundle::setResourcesPathForTesting(QString());
    }

    // A sensitivity of -1 means that no value is stored and no sensitivity packet is expected.
    void openSendsTheFirstPackets_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("lightMode");
        QTest::addColumn<bool>("vibration");
        QTest::addColumn<int>("sensitivity");
        QTest::addColumn<bool>("opens");

        QTest::newRow("keypad, defaults") << "Xustor338V3" << 1 << true << -1 << true;
        QTest::newRow("keypad, light off, no vibration") << "Xustor338V3" << 0 << false << -1 << true;
        // Family 11 also takes its sensitivity, after the settings packet.
        QTest::newRow("sensitivity model") << "Feflev961" << 1 << false << 3 << true;
        QTest::newRow("device refuses to open") << "Xustor338V3" << 1 << true << -1 << false;
    }
    void openSendsTheFirstPackets()
    {
        QFETCH(QString, model);
        QFETCH(int, lightMode);
        QFETCH(bool, vibration);
        QFETCH(int, sensitivity);
        QFETCH(bool, opens);

        Utilities::setLightControlMode(lightMode);
        Utilities::setEnableVibration(vibration);
        if (sensitivity >= 0)
            Utilities::setSensitivityValue(model, QStringLiteral("SN1"), sensitivity);
        // The pad has to exist, with its open failure already set, before openOnPad() looks for
        // it.
        const auto pad = KXVirtualDevices::add(model, QStringLiteral("SN1"), nullptr, false);
        QVERIFY(pad);
        pad->setOpenFails(!opens);

        TestView view(model, QStringLiteral("SN1"));
        // Created before the open, so that a start signal sent during the open is counted too.
        QueuedSpy started(&view, &KXDeviceDisplayWidget::sigWriteThreadHasStarted);
        const QPointer<KXDevice> device = openOnPad(view, model, QStringLiteral("SN1"));
        QVERIFY(device);
        QCOMPARE(device.data(), view.getCurrentDevice().data());
        QCOMPARE(device->isHidDeviceOpen(), opens);

        // When the device refuses to open the list stays empty, and the comparison below then
        // demands that no command packet reached the pad.
        QList<QByteArray> expected;
        if (opens) {
            expected.append(DevicePacket::settings(lightMode != 0, vibration));
            if (sensitivity >= 0)
                expected.append(DevicePacket::sensitivity(sensitivity));
            QTRY_COMPARE(started.count(), 1);
            QCOMPARE(started.at(0).at(0).value<QPointer<KXDevice>>().data(), device.data());
        }
        // Compares the whole list, so order and number matter: the Feflev961 row expects
        // settings(true, false) followed by sensitivity(3) and nothing else.
        QTRY_COMPARE(commandPackets(*pad), expected);
        QCOMPARE(pad->isOpen(), opens);
    }

    // The two rows that expect the flag differ from the special pair in one id only, which shows
    // that vendor and product must both match before the flag is cleared.
    void protocolFlagFollowsTheIds_data()
    {
        QTest::addColumn<int>("vendor");
        QTest::addColumn<int>("product");
        QTest::addColumn<bool>("flag");
        QTest::newRow("the one pair without it") << 0x5548 << 0x6667 << false;
        QTest::newRow("same vendor, other product") << 0x5548 << 0x1005 << true;
        QTest::newRow("other vendor") << 0x6603 << 0x6667 << true;
    }
    void protocolFlagFollowsTheIds()
    {
        QFETCH(int, vendor);
        QFETCH(int, product);
        QFETCH(bool, flag);
        TestView view(QStringLiteral("Xustor338V3"), QStringLiteral("NONE"));
        // No pad was added for this serial number, so the view returns a device that is not open.
        // Its settings must be filled in from the ids all the same.
        const QPointer<KXDevice> device = view.openDevice(vendor, product, QStringLiteral("NONE"), -1, -1, 0);
        QVERIFY(device);
        QVERIFY(!device->isHidDeviceOpen());
        QCOMPARE(device->settings().protocolFlag, flag);
    }

    void openAppliesStoredScreenOffTimeAndBrightness()
    {
        // Both values are stored under model and serial number before the view exists, so the open
        // finds them.
        Utilities::saveScreenOffTime(QStringLiteral("Xustor338V3"), 4000, QStringLiteral("SN1"));
        Utilities::saveDeviceBrightness(QStringLiteral("Xustor338V3"), 42, QStringLiteral("SN1"));
        const auto pad = KXVirtualDevices::add(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"), nullptr, false);
        TestView view(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        const QPointer<KXDevice> device = openOnPad(view, QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        QVERIFY(device->isHidDeviceOpen());
        // The first two values are kept by the device object and can be read at once; the pad's
        // brightness comes from a packet and has to be waited for.
        QCOMPARE(device->screenOffTimeout(), 4000);
        QCOMPARE(device->getBrightness(), 42);
        QTRY_COMPARE(pad->screen().brightness, 42);
    }

    void closeTurnsTheScreenOffAndReportsClosed()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"), nullptr, false);
        TestView view(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        QueuedSpy closed(&view, &KXDeviceDisplayWidget::sigClosedHidDeviceConnection);
        openOnPad(view, QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        QVERIFY(pad->isOpen());
        QVERIFY(pad->screen().screenOn);

        QVERIFY(view.closeDevice());
        // Checked without waiting: by the time closeDevice() returns, the pad must be closed and
        // its screen off. Only the signal may come later.
        QVERIFY(!pad->isOpen());
        QVERIFY(!pad->screen().screenOn);
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).value<QPointer<KXDevice>>().data(), view.getCurrentDevice().data());

        // Closing again only reports it: nothing more reaches the device.
        const quint64 records = pad->recordCount();
        QVERIFY(view.closeDevice());
        // Without this wait a record still on its way would be missed, and the count would match
        // for the wrong reason.
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        QCOMPARE(pad->recordCount(), records);
    }

    void destroyingAnOpenViewReleasesTheDevice()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("Feflev961"), QStringLiteral("SN1"), nullptr, false);
        // Declared outside the block so that it outlives the view; a QPointer turns null when its
        // object is destroyed.
        QPointer<KXDevice> device;
        {
            auto *view = new TestView(QStringLiteral("Feflev961"), QStringLiteral("SN1"));
            // The thread runs before any device is opened, so deleting the view has to end both
            // the thread and the connection.
            QVERIFY(view->backgroundThreadRunning());
            device = openOnPad(*view, QStringLiteral("Feflev961"), QStringLiteral("SN1"));
            QVERIFY(pad->isOpen());
            delete view;
        }
        // There is no event loop between the delete and this check, so the device must be
        // destroyed within the view's destructor and not by a deferred deletion.
        QVERIFY(device.isNull());
        QVERIFY(!pad->isOpen());
        // The same hardware opens again for the next view.
        TestView again(QStringLiteral("Feflev961"), QStringLiteral("SN1"));
        QVERIFY(openOnPad(again, QStringLiteral("Feflev961"), QStringLiteral("SN1"))->isHidDeviceOpen());
    }

    void deviceSignalsAreRelayedWithTheViewsDevice()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"), nullptr, false);
        TestView view(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        QueuedSpy keys(&view, &KXDeviceDisplayWidget::sigHandleKeyEvents);
        QueuedSpy closed(&view, &KXDeviceDisplayWidget::sigClosedHidDeviceConnection);
        const QPointer<KXDevice> device = openOnPad(view, QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        QVERIFY(pad->pressKey(3));
        QVERIFY(pad->releaseKey(3));
        QTRY_COMPARE(keys.count(), 2);
        QCOMPARE(keys.at(0).at(0).value<QPointer<KXDevice>>().data(), device.data());
        // Argument 1 is the key number and argument 2 the state, 1 for pressed and 0 for released:
        // key 3 gives (3, 1) and then (3, 0).
        QCOMPARE(keys.at(0).at(1).toInt(), 3);
        QCOMPARE(keys.at(0).at(2).toInt(), 1);
        QCOMPARE(keys.at(1).at(2).toInt(), 0);

        // A connection lost on error is reported like a closed one, the text dropped.
        pad->unplug();
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).value<QPointer<KXDevice>>().data(), device.data());
    }

    // Three conditions must hold together for the video to be installed: a strip model, nothing
    // stored for the device yet, and a shipped file. Each of the last three rows breaks one of
    // them.
    void firstSeenStripDeviceGetsTheDefaultBackground_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("storedBefore");
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<bool>("installed");
        QTest::newRow("strip device, first time") << "Zatrek77Pro" << false << true << true;
        QTest::newRow("strip device, known") << "Zatrek77Pro" << true << true << false;
        QTest::newRow("strip device, no video shipped") << "Zatrek77Pro" << false << false << false;
        QTest::newRow("other family") << "Xustor338V3" << false << true << false;
    }
    void firstSeenStripDeviceGetsTheDefaultBackground()
    {
        QFETCH(QString, model);
        QFETCH(bool, storedBefore);
        QFETCH(bool, shipped);
        QFETCH(bool, installed);
        QTemporaryDir resources;
        QVERIFY(resources.isValid());
        // An empty file is enough, since the test checks only which path is handed on. Leaving the
        // block closes it.
        if (shipped) {
            const QString folder = resources.path() + QStringLiteral("/defaultData/defaultProfiles/") + model;
            QVERIFY(QDir().mkpath(folder));
            QFile video(folder + QStringLiteral("/default.mp4"));
            QVERIFY(video.open(QIODevice::WriteOnly));
        }
        KXBundle::setResourcesPathForTesting(resources.path());
        // Any key below the device's own name makes it a known one. The QSettings object writes
        // its changes when it is destroyed at the end of the block, before the view is built.
        if (storedBefore) {
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.setValue(Utilities::perDeviceName(model, QStringLiteral("S8")) + QStringLiteral("/anything"), 1);
        }
        TestView view(model, QStringLiteral("S8"));
        // The view's constructor alone has triggered the calls; no device is opened. Separators
        // are unified so that the comparison also holds on Windows.
        QStringList calls;
        for (const QString &call : std::as_const(viewServices.defaultVideos))
            calls.append(QDir::fromNativeSeparators(call));
        QCOMPARE(calls.size(), installed ? 1 : 0);
        if (installed) {
            // A call is recorded as one text that starts with model and serial number, here
            // "Zatrek77Pro|S8|", and ends with the video's path. The temporary folder in between
            // is not compared.
            QVERIFY2(calls.first().startsWith(model + QStringLiteral("|S8|")), qPrintable(calls.first()));
            QVERIFY2(calls.first().endsWith(QStringLiteral("/defaultData/defaultProfiles/") + model
                                            + QStringLiteral("/default.mp4")),
                     qPrintable(calls.first()));
        }
    }

    void hiddenCellsOfTheView()
    {
        TestView plain(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        QVERIFY(plain.getTransferActionLabel());
        // The view itself is not shown, so isVisible() would be false for any child. isVisibleTo()
        // tells whether the label would appear if the view did.
        QVERIFY(!plain.getTransferActionLabel()->isVisibleTo(&plain));
        QCOMPARE(plain.getTransferActionLabel()->picture().getActionSendImageState(), KXCellPicture::SendImageOff);
        QVERIFY(!plain.getInteractiveBackgroundLabel());
        QVERIFY(!plain.backgroundThreadRunning());
        QVERIFY(plain.cells().isEmpty());

        TestView screen(QStringLiteral("Givram562E"), QStringLiteral("SN2"));
        KXActionCanvasLabel *background = screen.getInteractiveBackgroundLabel();
        QVERIFY(background);
        // The background cell carries the controller name Feflev961 although the view's model is
        // Givram562E.
        QCOMPARE(background->record().getController(), QStringLiteral("Feflev961"));
        QCOMPARE(background->picture().getActionSendImageState(), KXCellPicture::SendImageOff);
        QCOMPARE(screen.cells(), QList<KXActionCanvasLabel *>{background});
        QVERIFY(screen.backgroundThreadRunning());
    }

    // Codes 49 and 51 are taken as modes and leave the flag false; 48 and 52, just outside them,
    // leave it true.
    void changeModeTakesOnlyModeCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("echo");
        QTest::newRow("screen saver") << 49 << false;
        QTest::newRow("GIF") << 51 << false;
        QTest::newRow("52") << 52 << true;
        QTest::newRow("48") << 48 << true;
    }
    void changeModeTakesOnlyModeCodes()
    {
        QFETCH(int, code);
        QFETCH(bool, echo);
        // Every row gets a new view without initWidget() or an open device, so the flag depends on
        // this one call alone.
        TestView view(QStringLiteral("Vipel107Pro"), QStringLiteral("SN1"));
        view.changeMode(code);
        QCOMPARE(view.modeEchoFlag(), echo);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here as well.
KX_TEST(TestDeviceViewConnection)
#include "tst_deviceviewconnection.moc"

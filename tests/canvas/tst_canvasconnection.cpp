#include "kxtestenv.h"

#include "canvascoretesthelpers.h"

#include "common/utilities_paths.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "device/devicemodelfacts.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"
#include "common/custommessagebox.h"
#include "kxlibrary/kxmodelfacts.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace CanvasCoreTest;

class TestCanvasConnection : public QObject
{
    Q_OBJECT

private:
    PluginRecorder plugins;
    WindowRecorder window;
    const QStringList &defaultProfileImports = window.defaultProfileImports;
    int errorBoxes = 0;

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        Utilities::Dev_firmware_Ver.clear();
        plugins.calls.clear();
        plugins.install();
        window = WindowRecorder();
        KXServices::provide<CanvasWindowServices>(&window);
        KXActionCanvasWidget::setKeyboardStartupDelayForTesting(10);
        CustomMessageBox::setAutoAnswer([this](const auto &...) {
            ++errorBoxes;
            return QMessageBox::Ok;
        });
        errorBoxes = 0;
    }
    void cleanup()
    {
        CustomMessageBox::clearAutoAnswer();
        KXVirtualDevices::clear();
        PluginRecorder::uninstall();
        KXWindowServicesQuiet::provideInstead<CanvasWindowServices>();
        KXActionCanvasWidget::setKeyboardStartupDelayForTesting(100);
        DeviceModelFacts::install();
    }

    // Two keypads of one model at once: each has its own view, connection and announcements;
    // losing one leaves the other alone, and it comes back into its own view.
    void twoKeypadsConnectLoseAndReconnect()
    {
        const QString model = QStringLiteral("Xustor338V3");
        const auto padA = KXVirtualDevices::add(model, QStringLiteral("AAAA0001"), nullptr, false);
        const auto padB = KXVirtualDevices::add(model, QStringLiteral("BBBB0002"), nullptr, false);
        QVERIFY(padA && padB);
        KXActionCanvasWidget canvas;
        QSignalSpy connected(&canvas, &KXActionCanvasWidget::sigDeviceConnected);
        QSignalSpy disconnected(&canvas, &KXActionCanvasWidget::sigDeviceDisconnected);

        const QPointer<KXDevice> a = reportDevice(canvas, model, QStringLiteral("AAAA0001"));
        const QPointer<KXDevice> b = reportDevice(canvas, model, QStringLiteral("BBBB0002"));
        QVERIFY(a && b && a != b);
        QVERIFY(a->isHidDeviceOpen() && b->isHidDeviceOpen());
        QCOMPARE(defaultProfileImports, QStringList({model + " AAAA0001", model + " BBBB0002"}));
        const QPointer<KXDeviceDisplayWidget> viewA = canvas.getDeviceWidget(a);
        const QPointer<KXDeviceDisplayWidget> viewB = canvas.getDeviceWidget(b);
        QVERIFY(viewA && viewB && viewA != viewB);
        QCOMPARE(viewA->getCurrentDeviceSerialNumber(), QStringLiteral("AAAA0001"));
        QTRY_COMPARE(plugins.matching("connect").size(), 2);
        QVERIFY(plugins.calls.contains("connect Xustor338V3 AAAA0001"));
        QVERIFY(plugins.calls.contains("connect Xustor338V3 BBBB0002"));
        QCOMPARE(connected.count(), 2);
        QueuedSpy startedB(viewB.data(), &KXDeviceDisplayWidget::sigWriteThreadHasStarted);

        // A is unplugged: only A is reported gone.
        padA->unplug();
        QTRY_COMPARE(plugins.matching("disconnect").size(), 1);
        QCOMPARE(plugins.matching("disconnect"), QStringList({"disconnect Xustor338V3 AAAA0001"}));
        QCOMPARE(disconnected.count(), 1);
        QCOMPARE(disconnected.at(0).at(0).value<KXDevice *>(), a.data());
        QVERIFY(reportGone(canvas, model, QStringLiteral("AAAA0001")));
        QVERIFY(b->isHidDeviceOpen());
        QCOMPARE(canvas.getDeviceWidgetList().size(), 2);

        // A returns into its old view with its old connection object; no default profiles again.
        padA->replug();
        const QPointer<KXDevice> again = reportDevice(canvas, model, QStringLiteral("AAAA0001"));
        QCOMPARE(again.data(), a.data());
        QVERIFY(a->isHidDeviceOpen());
        QCOMPARE(canvas.getDeviceWidget(again), viewA);
        QCOMPARE(canvas.getDeviceWidgetList().size(), 2);
        QCOMPARE(defaultProfileImports.size(), 2);
        QTRY_COMPARE(plugins.matching("connect").size(), 3);
        // A new writer of B would have told of its start before writing a marker sent after it;
        // the word goes through B's view to the test.
        QVERIFY(KXTest::recordsArrived(b, *padB));
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(startedB.count(), 0);
        QVERIFY(b->isHidDeviceOpen());
        QCOMPARE(disconnected.count(), 1);
    }

    // A device reported while its connection is open is taken over: woken and announced, not
    // opened a second time.
    void sameDeviceReportedTwiceIsTakenOver()
    {
        const QString model = QStringLiteral("Xustor338V3");
        const auto pad = KXVirtualDevices::add(model, QStringLiteral("SN1"), nullptr, false);
        KXActionCanvasWidget canvas;
        const QPointer<KXDevice> device = reportDevice(canvas, model, QStringLiteral("SN1"));
        QVERIFY(device && device->isHidDeviceOpen());
        QTRY_COMPARE(plugins.matching("connect").size(), 1);
        QueuedSpy started(canvas.getDeviceWidget(device).data(), &KXDeviceDisplayWidget::sigWriteThreadHasStarted);
        QSignalSpy connected(&canvas, &KXActionCanvasWidget::sigDeviceConnected);
        pad->clearLog();

        const QPointer<KXDevice> again = reportDevice(canvas, model, QStringLiteral("SN1"));
        QCOMPARE(again.data(), device.data());
        QVERIFY(device->isHidDeviceOpen());
        QCOMPARE(connected.count(), 1);
        QTRY_COMPARE(operationCount(*pad, KXDeviceOperation::WakeScreen), 1);
        QVERIFY(KXTest::recordsArrived(device, *pad));
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(started.count(), 0);
        QCOMPARE(canvas.getDeviceWidgetList().size(), 1);
        QCOMPARE(defaultProfileImports.size(), 1);
    }

    // Web pages talk to one keyboard; when it leaves, the other one that is still there.
    void keyboardWebDeviceFollowsTheKeyboards()
    {
        // The profile panel's current entry is its first one: each keyboard re-selects it.
        window.profileEntryPosition = 0;
        const int &clicks = window.entryClicks;
        KXVirtualDevices::add(QStringLiteral("Yiflan8Pro"), QStringLiteral("K1"), nullptr, false);
        KXVirtualDevices::add(QStringLiteral("Yiflan8ProEU"), QStringLiteral("K2"), nullptr, false);
        KXActionCanvasWidget canvas;
        const QPointer<KXDevice> first = reportDevice(canvas, QStringLiteral("Yiflan8Pro"), QStringLiteral("K1"));
        QVERIFY(first && first->isHidDeviceOpen());
        QTRY_COMPARE(plugins.matching("connect").size(), 1);
        const QPointer<KXDevice> second = reportDevice(canvas, QStringLiteral("Yiflan8ProEU"), QStringLiteral("K2"));
        QVERIFY(second && second->isHidDeviceOpen());
        QTRY_COMPARE(plugins.matching("connect").size(), 2);
        QCOMPARE(plugins.matching("keyboard"), QStringList({"keyboard 1016 6603"}));
        QCOMPARE(clicks, 2);

        KXVirtualDevices::find(QStringLiteral("K1"))->unplug();
        QTRY_COMPARE(plugins.matching("disconnect").size(), 1);
        QCOMPARE(plugins.matching("keyboard"), QStringList({"keyboard 1016 6603", "keyboard 1019 6603"}));
    }

    // The newer-firmware flag is kept per device: a second device with other firmware does not
    // change how the first is served.
    void firmwareFlagIsKeptPerDevice()
    {
        const QString model = QStringLiteral("Kexora[Tonfov62D]");
        KXVirtualDevices::add(model, QStringLiteral("NEW1"), nullptr, false)->setDeviceVersion(QStringLiteral("v3.1"));
        KXVirtualDevices::add(model, QStringLiteral("OLD1"), nullptr, false)->setDeviceVersion(QStringLiteral("V1.0"));
        KXActionCanvasWidget canvas;
        // The views exist before the devices come (as after a selection); their connections are
        // let to read the device version.
        for (const QString &serial : {QStringLiteral("NEW1"), QStringLiteral("OLD1")}) {
            canvas.updateCurrentWidgetDisplay(model, serial, false);
            canvas.getDevice(model, serial)->setSupportGetDeviceVersion(true);
        }
        const QPointer<KXDevice> newer = reportDevice(canvas, model, QStringLiteral("NEW1"));
        const QPointer<KXDevice> older = reportDevice(canvas, model, QStringLiteral("OLD1"));
        QVERIFY(newer && older);
        const QString shared = Utilities::tonfovFirmwareKey();
        QVERIFY(Utilities::Dev_firmware_Ver.deviceFlag(model, QStringLiteral("NEW1"), shared));
        QVERIFY(!Utilities::Dev_firmware_Ver.deviceFlag(model, QStringLiteral("OLD1"), shared));
        QVERIFY(newer->settings().supportGetDeviceVersion);
        QVERIFY(!older->settings().supportGetDeviceVersion);
    }

    // A view made before its device had a serial number takes the first device of its model.
    void viewWithoutSerialTakesTheDevice()
    {
        const QString model = QStringLiteral("Xustor338V3");
        KXVirtualDevices::add(model, QStringLiteral("ABCD1234"), nullptr, false);
        KXActionCanvasWidget canvas;
        canvas.updateCurrentWidgetDisplay(model, QString(), false);
        const QPointer<KXDeviceDisplayWidget> view = canvas.getCurrentDisplayWidget();
        QVERIFY(view);
        QSignalSpy moved(&canvas, &KXActionCanvasWidget::sigChangeDisplayDevice);
        const QPointer<KXDevice> device = reportDevice(canvas, model, QStringLiteral("ABCD1234"));
        QVERIFY(device && device->isHidDeviceOpen());
        QCOMPARE(canvas.getDeviceWidget(device), view);
        QCOMPARE(view->getCurrentDeviceSerialNumber(), QStringLiteral("ABCD1234"));
        QCOMPARE(canvas.getDeviceWidgetList().size(), 1);
        QVERIFY(defaultProfileImports.isEmpty());
        QCOMPARE(moved.count(), 1);
        const QString name = KXCoreConfiguration::getDeviceInfoName(model);
        QCOMPARE(moved.at(0), QVariantList({name, QString(), name + "_1234", QStringLiteral("ABCD1234")}));
    }

    // A device the library finds unsupported loses its view, unless that view is shown.
    void unsupportedDeviceLosesAHiddenView()
    {
        const QString model = QStringLiteral("Xustor338V3");
        KXVirtualDevices::add(model, QStringLiteral("U1"), nullptr, false)->setUnsupported(true);
        KXVirtualDevices::add(model, QStringLiteral("U2"), nullptr, false)->setUnsupported(true);
        KXActionCanvasWidget canvas;
        QVERIFY(!reportDevice(canvas, model, QStringLiteral("U1")));
        QTRY_VERIFY(canvas.getDeviceWidgetList().isEmpty());

        canvas.updateCurrentWidgetDisplay(model, QStringLiteral("U2"), false);
        QVERIFY(!reportDevice(canvas, model, QStringLiteral("U2")));
        // A view that goes goes later (as U1's did): what was posted has run.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(canvas.getDeviceWidgetList().size(), 1);
        QVERIFY(canvas.getCurrentDisplayWidget());
    }

    // A model without a view shows the error box and gives no connection.
    void deviceWithoutViewIsReported()
    {
        KXActionCanvasWidget canvas;
        QVERIFY(!canvas.onDeviceConnected(0x1234, 0x5678, QStringLiteral("X"), -1, -1, 0));
        QCOMPARE(errorBoxes, 1);
        QVERIFY(canvas.getDeviceWidgetList().isEmpty());
        QVERIFY(!canvas.onDeviceDisconnected(0x1234, 0x5678, QStringLiteral("X")));
    }

    // Two devices of the two-firmware model with different firmware: the first connection
    // moves the newer one to its own key once; connecting both again changes no view.
    void twoFirmwareDevicesKeepTheirViews()
    {
        KXEdition::EditionKeyOverride edition(QStringLiteral("JITEM_ONE"));
        QCOMPARE(KXCoreConfiguration::getDeviceByVidPid(0x0B00, 0x1001), QStringLiteral("JITEM-TWO"));
        KXModelFacts::setInfoProvider([](const QString &modelKey) {
            KXModelInfo info;
            if (modelKey == QLatin1String("JITEM-TWO") || modelKey == QLatin1String("JITEM-TWOV25")) {
                info.known = true;
                info.vendorId = 0x0B00;
                info.productId = 0x1001;
            }
            return info;
        });
        KXVirtualDevices::add(QStringLiteral("JITEM-TWO"), QStringLiteral("OLDER"), nullptr, false)
            ->setFirmwareVersion(QStringLiteral("V2.1.0"));
        KXVirtualDevices::add(QStringLiteral("JITEM-TWOV25"), QStringLiteral("NEWER"), nullptr, false)
            ->setFirmwareVersion(QStringLiteral("V3.0.2"));
        KXActionCanvasWidget canvas;
        const auto connectBoth = [&canvas] {
            canvas.onDeviceConnected(0x0B00, 0x1001, QStringLiteral("OLDER"), -1, -1, 0);
            canvas.onDeviceConnected(0x0B00, 0x1001, QStringLiteral("NEWER"), -1, -1, 0);
        };
        connectBoth();
        // The newer device was first taken for the older key; it gets its own view shortly.
        QTRY_VERIFY(canvas.getDeviceWidget(QStringLiteral("JITEM-TWOV25"), QStringLiteral("NEWER")));
        const QPointer<KXDeviceDisplayWidget> older = canvas.getDeviceWidget(QStringLiteral("JITEM-TWO"),
                                                                             QStringLiteral("OLDER"));
        const QPointer<KXDeviceDisplayWidget> newer = canvas.getDeviceWidget(QStringLiteral("JITEM-TWOV25"),
                                                                             QStringLiteral("NEWER"));
        QVERIFY(older && newer);
        QTRY_VERIFY(newer->getCurrentDevice() && newer->getCurrentDevice()->isHidDeviceOpen());
        QCOMPARE(canvas.getDeviceWidgetList().size(), 2);

        // Enumerated again (as after an unlock): both are taken over where they are.
        connectBoth();
        connectBoth();
        // Past the 250 ms after which a device taken for the other firmware's key is connected
        // again.
        QVERIFY(KXTest::passDelay(500));
        QCOMPARE(canvas.getDeviceWidgetList(), QList<KXDeviceDisplayWidget *>({older.data(), newer.data()}));
        QVERIFY(older->getCurrentDevice()->isHidDeviceOpen());
        QVERIFY(newer->getCurrentDevice()->isHidDeviceOpen());
        QVERIFY(canvas.onDeviceDisconnected(0x0B00, 0x1001, QStringLiteral("OLDER")));
        QVERIFY(!older->getCurrentDevice()->isHidDeviceOpen());
        QVERIFY(newer->getCurrentDevice()->isHidDeviceOpen());
    }
};

KX_TEST(TestCanvasConnection)
#include "tst_canvasconnection.moc"

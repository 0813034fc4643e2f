#include "kxtestenv.h"

#include "canvasmediatesthelpers.h"
#include "inputtesthelpers.h"

#include "canvas/testdevicelist.h"
#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxtcpserver.h"
#include "plugin/pluginserverservices.h"

#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace CanvasMediaTest;

namespace {

// Shared by the server and TestPad. The pad's answer is computed from it, so the handshake
// succeeds only while both sides use the same value.
const QString password = QStringLiteral("test-password");

// A network test device: it connects, answers the server's challenge and reports its ids.
class TestPad : public QObject
{
public:
    // Only starts the connection. The handshake runs in the lambda whenever the test spins the
    // event loop, so tests have to wait with QTRY_ macros before they look at the outcome.
    TestPad(quint16 port, QString vid, QString pid, QString deviceId)
        : m_vid(std::move(vid))
        , m_pid(std::move(pid))
        , m_deviceId(std::move(deviceId))
    {
        connect(&socket, &QTcpSocket::readyRead, this, [this] {
            // One readyRead may bring several messages or half of one. The loop takes the complete
            // lines and leaves a partial one buffered until more data arrives.
            while (socket.canReadLine()) {
                const QJsonObject message = QJsonDocument::fromJson(socket.readLine()).object();
                // Recorded before any answer is considered, so messages that need no reply, such
                // as passHello, also show up for the tests.
                received.append(message.value("event").toString());
                const QJsonObject authentication =
                    message.value("payload").toObject().value("authentication").toObject();
                if (message.value("event") == QLatin1String("hello") && authentication.contains("challenge")) {
                    const QString answer =
                        KXTcpServer::authenticationString(password, authentication.value("salt").toString(),
                                                          authentication.value("challenge").toString());
                    const QJsonObject hello{{"deviceId", m_deviceId},
                                            {"event", "hello"},
                                            {"payload", QJsonObject{{"authentication", answer}}},
                                            {"pid", m_pid},
                                            {"vid", m_vid}};
                    // Compact JSON holds no line break of its own, so the appended newline is what
                    // marks the end of the message.
                    socket.write(QJsonDocument(hello).toJson(QJsonDocument::Compact) + "\n");
                }
            }
        });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    QTcpSocket socket;
    QStringList received;

private:
    QString m_vid, m_pid, m_deviceId;
};

// Points the list download at a local server by writing its address to the configuration file. The
// QSettings object writes pending changes when it is destroyed, so the value is stored by the time
// this returns.
void setListHost(const QString &base)
{
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue(QString::fromLatin1(TestDeviceList::hostSettingKey), base);
}

} // namespace

class TestLampsAndTestDevices : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        // A new source for each test, holding just the serials L1 and L2. The shared pointer is
        // kept because cleanup() has to remove this same provider.
        lampSource = std::make_shared<LampSource>(QStringList{"L1", "L2"});
        KXDeviceSources::addProvider(lampSource);
        pluginEvents.clear();
        KXServices::provide<PluginLampServices>(&lampPlugins);
        KXServices::provide<CellInputOperations>(&testDeviceCells);
        cellEvents.clear();
    }
    void cleanup()
    {
        // The providers registered in init() are taken back one by one, so the next test starts
        // without this test's lamp source, recorders or virtual devices.
        KXDeviceSources::removeProvider(lampSource);
        KXWindowServicesQuiet::provideInstead<PluginLampServices>();
        KXCellServicesStandIn::provideInstead<CellInputOperations>();
        KXVirtualDevices::clear();
    }

    void sameLampIsOpenedOnce()
    {
        TestCanvas canvas;
        // QPointer turns null once the device is deleted, which is how the end of this test
        // observes the deletion without touching freed memory.
        const QPointer<KXDevice> first = canvas.onLampDeviceConnected(0x6603, 1, QStringLiteral("L1"));
        QVERIFY(first && first->isHidDeviceOpen());
        // Announcing the same ids and serial again returns the device already open. That is why
        // three connect calls leave two list entries and two plugin events.
        QCOMPARE(canvas.onLampDeviceConnected(0x6603, 1, QStringLiteral("L1")).data(), first.data());
        // Same ids, another serial number: a second lamp.
        const QPointer<KXDevice> second = canvas.onLampDeviceConnected(0x6603, 1, QStringLiteral("L2"));
        QVERIFY(second && second != first);
        QCOMPARE(canvas.getLampDeviceList(), (QList<KXDevice *>{first.data(), second.data()}));
        QCOMPARE(pluginEvents, (QStringList{"connect 6603:1 L1", "connect 6603:1 L2"}));

        QVERIFY(canvas.onLampDeviceDisconnected(0x6603, 1, QStringLiteral("L1")));
        // The first disconnect took the lamp off the list, so a repeated one finds nothing and
        // reports false.
        QVERIFY(!canvas.onLampDeviceDisconnected(0x6603, 1, QStringLiteral("L1")));
        QCOMPARE(canvas.getLampDeviceList(), QList<KXDevice *>{second.data()});
        QCOMPARE(pluginEvents.last(), QStringLiteral("disconnect 6603:1 L1"));
        // The list drops the lamp at once, but the object itself may be deleted later from the
        // event loop, hence the wait.
        QTRY_VERIFY(first.isNull());
    }

    // GONE is not among the serials given to the source in init(). A failed open has to leave no
    // trace: a null result, no list entry and no connect event for plugins.
    void lampThatCannotOpenIsNotAnnounced()
    {
        TestCanvas canvas;
        QVERIFY(canvas.onLampDeviceConnected(0x6603, 1, QStringLiteral("GONE")).isNull());
        QVERIFY(canvas.getLampDeviceList().isEmpty());
        QVERIFY(pluginEvents.isEmpty());
    }

    // Vendor, product and device id must match one entry together, and the device id is compared
    // with case. Text that is not JSON counts as a list that names nobody.
    void listNamesClientsExactly()
    {
        const QByteArray list = R"({"DeviceList":[{"VID":"6603","PID":"1005","DeviceID":"PadA"}],"Other":1})";
        QVERIFY(TestDeviceList::lists(list, "6603", "1005", "PadA"));
        QVERIFY(!TestDeviceList::lists(list, "6603", "1005", "pada"));
        QVERIFY(!TestDeviceList::lists("not json", "6603", "1005", "PadA"));
        // The ids are hexadecimal text without a prefix: "6603" gives 0x6603, which is 26115 in
        // decimal. Text that is not hexadecimal gives 0.
        QCOMPARE(TestDeviceList::parseHexId("6603"), 0x6603);
        QCOMPARE(TestDeviceList::parseHexId("xyz"), 0);
        // An https address is accepted for an outside host, plain http for the loopback address
        // but not for the outside host, and a file address is refused.
        QVERIFY(TestDeviceList::isAllowedAddress(QUrl("https://content.example/x")));
        QVERIFY(TestDeviceList::isAllowedAddress(QUrl("http://127.0.0.1:8080/x")));
        QVERIFY(!TestDeviceList::isAllowedAddress(QUrl("http://content.example/x")));
        QVERIFY(!TestDeviceList::isAllowedAddress(QUrl("file:///etc/passwd")));
    }

    // An authenticated client is admitted only when the fetched list names it exactly; it then
    // borrows the first view of its model, or a new hidden one.
    void testDeviceAdmission_data()
    {
        // The vendor and product ids are the same in every row, so the device id alone decides
        // admission. viewExists only chooses between borrowing a view and creating one.
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<bool>("viewExists");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("listed") << "PadA" << false << true;
        QTest::newRow("listed, its model's view exists") << "PadA" << true << true;
        QTest::newRow("device id differs in case") << "pada" << false << false;
        QTest::newRow("not listed") << "PadB" << false << false;
    }
    void testDeviceAdmission()
    {
        QFETCH(QString, deviceId);
        QFETCH(bool, viewExists);
        QFETCH(bool, admitted);

        const QString usbModel = QStringLiteral("Xustor338V3");
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(usbModel);
        // Views are looked up by the name the configuration gives for these ids, so the test uses
        // that name. The check below stops the test if the ids are unknown, since nothing later
        // would make sense.
        const QString model = KXCoreConfiguration::getDeviceByVidPid(int(ids.first), int(ids.second));
        QVERIFY(!model.isEmpty() && model != QLatin1String("UnknownDevice"));
        // Base 16 without prefix or padding, the same form in the served list and in the pad's
        // hello.
        const QString vid = QString::number(ids.first, 16);
        const QString pid = QString::number(ids.second, 16);
        DocumentServer lists(
            QJsonDocument(
                QJsonObject{{"DeviceList", QJsonArray{QJsonObject{{"VID", vid}, {"PID", pid}, {"DeviceID", "PadA"}}}}})
                .toJson());
        setListHost(lists.baseUrl());

        KXTcpServer server;
        server.setPassword(password);
        // Port 0 lets the system pick a free port, which the pad then reads from serverPort().
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        TestCanvas canvas;
        connect(&server, &KXTcpServer::sigClientConnected, &canvas, &KXActionCanvasWidget::onTcpClientConnected);
        connect(&server, &KXTcpServer::sigClientDisconnected, &canvas, &KXActionCanvasWidget::onTcpClientDisconnected);
        // Created before the pad connects, so that it is already there to be borrowed when the
        // client is admitted.
        KXDeviceDisplayWidget *usbView = viewExists ? canvas.createDeviceWidget(model, QStringLiteral("USB1"))
                                                    : nullptr;

        TestPad pad(server.serverPort(), vid, pid, deviceId);
        // Waiting here also runs the handshake. The list is requested once, whether or not the
        // client turns out to be on it.
        QTRY_COMPARE(lists.requests, 1);

        if (!admitted) {
            // The pad's answer to the challenge is correct in every row, so a refusal comes from
            // the list. The client learns of it by being disconnected and does not get passHello.
            QTRY_COMPARE(pad.socket.state(), QAbstractSocket::UnconnectedState);
            QVERIFY(canvas.getDeviceWidgetList().isEmpty());
            QVERIFY(!pad.received.contains("passHello"));
            return;
        }
        QTRY_VERIFY(pad.received.contains("passHello"));
        QCOMPARE(canvas.getDeviceWidgetList().size(), 1);
        KXDeviceDisplayWidget *view = canvas.getDeviceWidgetList().first();
        QCOMPARE(view->getCurrentDeviceUUID(), model);
        if (usbView) {
            // The very same view is borrowed, and the size check above shows that no second one
            // was added.
            QCOMPARE(view, usbView);
        } else {
            QCOMPARE(view->getCurrentDeviceSerialNumber(), QString());
            QVERIFY(view->isHidden()); // the current device is not this client
        }
        QCOMPARE(server.clients().size(), 1);
        // This is the server's end of the connection, a different object from pad.socket. The
        // canvas identifies the client by this pointer.
        QTcpSocket *client = server.clients().first();
        QCOMPARE(view->getCurrentTcpClient(), client);

        // Its key and dial events reach the view's cells.
        KXActionCanvasLabel *cell = nullptr;
        // Events address a cell by its location, so a cell with a negative location could not be
        // used here.
        for (KXActionCanvasLabel *candidate : view->getActionCanvasLabelList()) {
            if (candidate->record().getLocation() >= 0) {
                cell = candidate;
                break;
            }
        }
        QVERIFY(cell);
        const int location = cell->record().getLocation();
        QSignalSpy sent(cell, &KXActionCanvasLabel::sigSendThisPixmap);
        QSignalSpy wholePress(&cell->runner(), &KXCellRunner::sigExecPerformAction);
        // Behind a locked screen a test device runs nothing, as a keypad on USB.
        InputTest::WindowStandIn locked;
        locked.screenLocked = true;
        KXServices::provide<CanvasWindowServices>(&locked);
        canvas.handleTcpClientKeyEvents(client, location, 1);
        canvas.handleTcpClientDialEvents(client, location, KXActionCanvasLabel::KnobTurnDecrease, true);
        // The registry was given the address of a local object, so it is replaced as soon as the
        // locked part of the test is over.
        KXWindowServicesQuiet::provideInstead<CanvasWindowServices>();
        QVERIFY(cellEvents.isEmpty());
        QCOMPARE(wholePress.count(), 0);

        canvas.handleTcpClientKeyEvents(client, location, 1);
        canvas.handleTcpClientKeyEvents(client, location, 0);
        canvas.handleTcpClientKeyEvents(client, location, 2);
        canvas.handleTcpClientDialEvents(client, location, KXActionCanvasLabel::KnobTurnDecrease, true);
        canvas.handleTcpClientKeyEvents(client, 9999, 1);
        canvas.handleTcpClientKeyEvents(nullptr, location, 1);
        const QString at = QString::number(location);
        // Value 1 gives the look and down lines, and value 0 the look and up lines. Value 2 adds
        // no line here, and the turn prints type 2, pressed 1 and an empty text. Location 9999 and
        // the null client add nothing.
        QCOMPARE(cellEvents, (QStringList{"look " + at + " 1", "down " + at, "look " + at + " 0", "up " + at,
                                          "knob " + at + " 2 1 ''"}));
        QCOMPARE(sent.count(), 2);
        QCOMPARE(wholePress.count(), 1);
        QCOMPARE(wholePress.at(0), (QVariantList{true, true, 50, QString(), -1}));

        // Leaving: the view forgets the client and stays.
        pad.socket.disconnectFromHost();
        // The disconnect reaches the server and the canvas through the event loop, so the view
        // lets go of its client only after a wait.
        QTRY_VERIFY(view->getCurrentTcpClient() == nullptr);
        QCOMPARE(canvas.getDeviceWidgetList().size(), 1);
    }

    // Only a client the test server authenticated may act as a device; nothing is fetched for
    // any other socket.
    void unauthenticatedSocketIsRefused()
    {
        // The list names exactly the ids passed below, so the refusal cannot be due to an unlisted
        // device.
        DocumentServer lists(R"({"DeviceList":[{"VID":"6603","PID":"1005","DeviceID":"PadA"}]})");
        setListHost(lists.baseUrl());
        // A plain QTcpServer performs no challenge, so its socket was not authenticated. The
        // canvas slot is therefore called directly, with ids that would otherwise match.
        QTcpServer plainServer;
        QVERIFY(plainServer.listen(QHostAddress::LocalHost, 0));
        QTcpSocket outside;
        outside.connectToHost(QHostAddress::LocalHost, plainServer.serverPort());
        QTRY_VERIFY(plainServer.hasPendingConnections());
        QTcpSocket *accepted = plainServer.nextPendingConnection();

        TestCanvas canvas;
        canvas.onTcpClientConnected(accepted, "6603", "1005", "PadA");
        QCOMPARE(accepted->state(), QAbstractSocket::UnconnectedState);
        // Lets queued work run before the requests are counted, so a download started late would
        // still be noticed.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(lists.requests, 0);
        QVERIFY(canvas.getDeviceWidgetList().isEmpty());
    }

private:
    std::shared_ptr<LampSource> lampSource;
    QStringList pluginEvents;
    QStringList cellEvents;

    // The plugin server as lamps reach it.
    struct LampPlugins : PluginLampServices
    {
        explicit LampPlugins(QStringList &events)
            : events(events)
        {
        }
        void deviceDidConnect(int vid, int pid, const QString &serial) override
        {
            // The vendor id is printed in hexadecimal and the product id in decimal, so 0x6603 and
            // 1 become "6603:1".
            events << QStringLiteral("connect %1:%2 %3").arg(vid, 0, 16).arg(pid).arg(serial);
        }
        void deviceDidDisconnect(int vid, int pid, const QString &serial) override
        {
            events << QStringLiteral("disconnect %1:%2 %3").arg(vid, 0, 16).arg(pid).arg(serial);
        }
        // Refers to the test's pluginEvents, which is declared before this recorder and so is
        // built earlier and destroyed later.
        QStringList &events;
    } lampPlugins{pluginEvents};

    // The cells a test device presses and turns.
    struct TestDeviceCells : InputTest::QuietCells
    {
        explicit TestDeviceCells(QStringList &events)
            : events(events)
        {
        }
        void onKeyDown(KXActionCanvasLabel *cell, bool down) override
        {
            // The flag is printed as 1 or 0, which gives the "look 5 1" form for a press at
            // location 5.
            events << QStringLiteral("look %1 %2").arg(cell->record().getLocation()).arg(down);
        }
        void performActionKeyDown(KXActionCanvasLabel *cell) override
        {
            events << QStringLiteral("down %1").arg(cell->record().getLocation());
        }
        void performActionKeyUp(KXActionCanvasLabel *cell) override
        {
            events << QStringLiteral("up %1").arg(cell->record().getLocation());
        }
        void performActionKnob(KXActionCanvasLabel *cell, KnobActionType type, bool pressed,
                               const QString &text) override
        {
            // The quotes keep an empty text visible in the recorded line.
            events << QStringLiteral("knob %1 %2 %3 '%4'")
                          .arg(cell->record().getLocation())
                          .arg(int(type))
                          .arg(pressed)
                          .arg(text);
        }
        QStringList &events;
    } testDeviceCells{cellEvents};
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included at the end,
// after the class is complete.
KX_TEST(TestLampsAndTestDevices)
#include "tst_lampsandtestdevices.moc"

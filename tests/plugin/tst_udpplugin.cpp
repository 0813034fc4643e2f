/*
 * Runs the plugin's program as a child process and judges it from outside, by the JSON it returns
 * and by the datagrams that reach local UDP sockets. AppEnd listens, passes its port on the
 * command line and lists the incoming messages in order, so the tests wait on the length of that
 * list. The registration is entry 0, and what a key press brings follows it. The last test
 * replaces AppEnd with the application's own plugin manager and server, and checks the datagram
 * alone.
 */
#include "kxtestenv.h"

#include "pluginprotocoltesthelpers.h"

#include <QNetworkDatagram>
#include <QProcess>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

// The UDP message action's plugin (a small program shipped in its built-in plugin folder): it
// sends the packet of the pressed key to the address and port the user entered, and only there.
// Played against Qt's WebSocket server following the plugin protocol, and started for real by the
// plugin manager.
class TestUdpPlugin : public QObject
{
    Q_OBJECT

    static QString program() { return QStringLiteral(KX_UDPMESSAGE_PATH); }
    static QString udp() { return QStringLiteral("com.brenwick.kexora.network.udp"); }

    // The application's end of the protocol: takes the plugin's connection and registration.
    struct AppEnd
    {
        // Also owns the sockets it hands out, so the pointer below must not be deleted here.
        QWebSocketServer server{QStringLiteral("app"), QWebSocketServer::NonSecureMode};
        // Null until the plugin's connection has been taken; after a held start() it stays null
        // until resumeAccepting().
        QWebSocket *socket = nullptr;
        // In order of arrival. Text that is not a JSON object is stored as an empty object, so it
        // still counts in the size.
        QList<QJsonObject> received;
        QProcess plugin;

        // Held: the connection waits unanswered in the listening queue, as with an application
        // too busy to take it, until resumeAccepting().
        bool start(const QString &uuid, bool held = false)
        {
            // Port 0 lets the system pick a free port, so serverPort() is known only after this
            // call.
            if (!server.listen(QHostAddress::LocalHost, 0))
                return false;
            // The server is already listening, so the system still queues the connection; what is
            // missing is the answer to the WebSocket handshake.
            if (held)
                server.pauseAccepting();
            // Connected before the program starts, so that no connection or first message is
            // missed. The lambdas run while a test waits in the event loop.
            QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
                socket = server.nextPendingConnection();
                QObject::connect(socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
                    received.append(QJsonDocument::fromJson(text.toUtf8()).object());
                });
            });
            plugin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            plugin.start(program(), {"-port", QString::number(server.serverPort()), "-pluginUUID", uuid,
                                     "-registerEvent", "registerPlugin", "-info", "{}"});
            // A held start is finished when the process runs, since no registration can arrive
            // yet. Otherwise the first message must be in, which also proves that socket is set.
            return plugin.waitForStarted(KXTest::waitLimitMs)
                   && (held || KXTest::waitFor([this] { return !received.isEmpty(); }, 10000));
        }
        // Needs a connected socket, so call it after a start() that was not held, or once a held
        // plugin has registered.
        void keyDown(const QString &action, const QString &context, const QJsonObject &settings)
        {
            const QJsonObject message{{"action", action},
                                      {"event", "keyDown"},
                                      {"context", context},
                                      {"device", "dev"},
                                      {"payload", QJsonObject{{"settings", settings},
                                                              {"coordinates", QJsonObject{{"column", 0}, {"row", 0}}},
                                                              {"state", 0},
                                                              {"isInMultiAction", false}}}};
            socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
        }
        ~AppEnd()
        {
            // Killing does not depend on the plugin reacting. The wait then collects the process
            // while the server still exists, so that no program outlives its test.
            plugin.kill();
            plugin.waitForFinished(KXTest::waitLimitMs);
        }
    };

private slots:
    // Runs before each test function and again before each data row.
    void init() { KXTest::resetUserData(); }

    void keyDownSendsThePacket_data()
    {
        QTest::addColumn<QString>("address"); // "{port}" is the test's receiving port
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("packet");
        QTest::addColumn<QByteArray>("expected"); // empty: nothing sent, the key shows an alert

        QTest::newRow("pairs") << "127.0.0.1"
                               << "{port}"
                               << "01 0a FF" << QByteArray::fromHex("010aff");
        // The lone digit becomes a byte of its own: "12 3" gives 0x12 and 0x03, not 0x01 and 0x23.
        QTest::newRow("a last digit alone") << "127.0.0.1"
                                            << "{port}"
                                            << "12 3" << QByteArray::fromHex("1203");
        QTest::newRow("address not complete") << "127.0.0."
                                              << "{port}"
                                              << "01" << QByteArray();
        // The name commonly leads to this same machine, so a plugin that looked names up could
        // deliver the packet here.
        QTest::newRow("a host name is not an address") << "localhost"
                                                       << "{port}"
                                                       << "01" << QByteArray();
        // The highest port is 65535. Cut to 16 bits, 70000 would turn into 4464, a valid port the
        // user never entered.
        QTest::newRow("port out of range") << "127.0.0.1"
                                           << "70000"
                                           << "01" << QByteArray();
        QTest::newRow("no port") << "127.0.0.1"
                                 << ""
                                 << "01" << QByteArray();
        // The valid first byte must not go out alone: one bad pair refuses the whole packet.
        QTest::newRow("not hexadecimal") << "127.0.0.1"
                                         << "{port}"
                                         << "01 zz" << QByteArray();
        QTest::newRow("no data") << "127.0.0.1"
                                 << "{port}"
                                 << "" << QByteArray();
    }

    void keyDownSendsThePacket()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, packet);
        QFETCH(QByteArray, expected);

        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        // Its port appears in no message, so a datagram here means that the plugin sent to a port
        // nobody entered.
        QUdpSocket bystander;
        QVERIFY(bystander.bind(QHostAddress::LocalHost, 0));
        AppEnd app;
        QVERIFY(app.start(QStringLiteral("UUID-1")));
        // Compares the whole object, so an additional field in the registration fails as well.
        QCOMPARE(app.received.first(), (QJsonObject{{"event", "registerPlugin"}, {"uuid", "UUID-1"}}));

        // Rows with a port of their own, such as 70000, contain no placeholder and pass through
        // unchanged.
        port.replace("{port}", QString::number(receiver.localPort()));
        app.keyDown(udp(), "ctx-1",
                    QJsonObject{{"networkIP", address}, {"networkPort", port}, {"networkPacket", packet}});
        // A sent packet makes two messages, the registration and showOk. A refused one makes
        // three, since a message with the reason comes before showAlert. Waiting for two there
        // would take the reason for the answer.
        QVERIFY(KXTest::waitFor([&] { return app.received.size() >= 2 + (expected.isEmpty() ? 1 : 0); }));

        const QJsonObject answer = app.received.last();
        QCOMPARE(answer.value("context").toString(), QStringLiteral("ctx-1"));
        if (expected.isEmpty()) {
            QCOMPARE(answer.value("event").toString(), QStringLiteral("showAlert"));
            QVERIFY(
                app.received.at(1).value("payload").toObject().value("message").toString().startsWith("UDP message: "));
            // A packet sent all the same would have been on its way with the answer.
            QVERIFY(KXTest::passDelay(100));
            QVERIFY(!receiver.hasPendingDatagrams());
        } else {
            QCOMPARE(answer.value("event").toString(), QStringLiteral("showOk"));
            // The answer and the packet travel over different sockets, so showOk may be in before
            // the datagram.
            QTRY_VERIFY(receiver.hasPendingDatagrams());
            QCOMPARE(receiver.receiveDatagram().data(), expected);
            // The one datagram has been read, so another one pending would mean that the packet
            // was sent twice.
            QVERIFY(!receiver.hasPendingDatagrams());
        }
        QVERIFY(!bystander.hasPendingDatagrams());
    }

    void otherEventsSendNothing()
    {
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        AppEnd app;
        QVERIFY(app.start(QStringLiteral("UUID-2")));
        // Complete and valid settings, so that nothing but the foreign action can hold the packet
        // back.
        const QJsonObject settings{{"networkIP", "127.0.0.1"},
                                   {"networkPort", QString::number(receiver.localPort())},
                                   {"networkPacket", "01"}};
        app.keyDown(QStringLiteral("com.brenwick.kexora.system.text"), "ctx", settings);
        // A UDP key after it, to another port: once its packet and its answer are in, the plugin
        // has dealt with the first key.
        QUdpSocket after;
        QVERIFY(after.bind(QHostAddress::LocalHost, 0));
        app.keyDown(udp(), "ctx-after",
                    QJsonObject{{"networkIP", "127.0.0.1"},
                                {"networkPort", QString::number(after.localPort())},
                                {"networkPacket", "02"}});
        QTRY_VERIFY(after.hasPendingDatagrams());
        // The registration and the answer to the second key make two; a reply to the foreign key
        // would be a third.
        QTRY_COMPARE(app.received.size(), 2);
        QCOMPARE(app.received.last().value("context").toString(), QStringLiteral("ctx-after"));
        QVERIFY(!receiver.hasPendingDatagrams());
    }

    // An application busy for longer than the plugin once waited for the handshake's answer
    // (five seconds, at a loaded start): the plugin waits, and registers once it is answered.
    void aBusyApplicationIsWaitedFor()
    {
        AppEnd app;
        QVERIFY(app.start(QStringLiteral("UUID-3"), true));
        // Longer than the five seconds, and with the event loop running, so that an exit of the
        // plugin would show in the state checked next.
        QTest::qWait(7000);
        QCOMPARE(app.plugin.state(), QProcess::Running);
        QVERIFY(app.received.isEmpty());
        // The queued connection is now taken, and the handlers set up in start() record the
        // registration.
        app.server.resumeAccepting();
        QVERIFY(KXTest::waitFor([&] { return !app.received.isEmpty(); }, 10000));
        QCOMPARE(app.received.first().value("uuid").toString(), QStringLiteral("UUID-3"));
    }

    void theApplicationStartsItAndKeysReachIt()
    {
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        // The staged bundle, where the build put the plugin's program.
        PluginProtocolTest::Stage stage;
        stage.start();
        const QString name = QStringLiteral("com.brenwick.kexora.network.kxPlugin");
        stage.manager->startBuiltInCodePlugins();
        // Asks the manager anew at each poll. The entry may exist before the plugin has connected,
        // so its webSocket must be set too.
        auto registered = [&] {
            const QHash<QString, PluginCode> all = stage.manager->getAllPluginCode();
            for (const PluginCode &code : all) {
                if (code.folderName == name && code.webSocket)
                    return true;
            }
            return false;
        };
        // The key press below needs the plugin's connection, so it has to wait for this.
        QVERIFY(KXTest::waitFor(registered, 10000));

        stage.server->keyDown(ActionAddress{udp(), "ctx-9", QStringLiteral("Xustor338V3"), QStringLiteral("SN-1"),
                                            QStringLiteral("Keypad"),
                                            QJsonObject{{"networkIP", "127.0.0.1"},
                                                        {"networkPort", QString::number(receiver.localPort())},
                                                        {"networkPacket", "de ad be ef"}},
                                            0, 0, 0, false});
        // No answer is looked at here; the datagram alone shows that the key went from the server
        // through the plugin to the network.
        QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingDatagrams(), 5000);
        QCOMPARE(receiver.receiveDatagram().data(), QByteArray::fromHex("deadbeef"));
        stage.stop();
    }
};

KX_TEST(TestUdpPlugin)
#include "tst_udpplugin.moc"

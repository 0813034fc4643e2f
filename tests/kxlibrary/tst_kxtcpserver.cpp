#include "kxtestenv.h"

#include "common/utilities_paths.h"
#include "kxlibrary/kxtcpserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

const QString password = QStringLiteral("k7Tq3Wz9Lm2Rv6Xp");

QJsonObject parseLine(const QByteArray &line)
{
    return QJsonDocument::fromJson(line).object();
}

// A keypad on the loopback interface that speaks the server's line protocol.
struct Keypad
{
    QTcpSocket socket;
    QString challenge;
    QString salt;

    bool connectTo(const KXTcpServer &server)
    {
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), server.serverPort());
        if (!socket.waitForConnected(KXTest::waitLimitMs))
            return false;
        (void)KXTest::waitFor([this] { return socket.canReadLine(); });
        const QByteArray line = socket.readLine();
        if (!line.endsWith('\n'))
            return false;
        const QJsonObject hello = parseLine(line);
        const QJsonObject auth = hello.value("payload").toObject().value("authentication").toObject();
        challenge = auth.value("challenge").toString();
        salt = auth.value("salt").toString();
        return hello.value("event").toString() == "hello" && !challenge.isEmpty() && !salt.isEmpty();
    }

    void send(const QByteArray &line)
    {
        socket.write(line);
        socket.flush();
    }

    void answer(const QString &withPassword)
    {
        QJsonObject payload{{"authentication", KXTcpServer::authenticationString(withPassword, salt, challenge)}};
        QJsonObject hello{
            {"event", "hello"}, {"payload", payload}, {"vid", "5548"}, {"pid", "6667"}, {"deviceId", "NK-0001"}};
        send(QJsonDocument(hello).toJson(QJsonDocument::Compact) + '\n');
    }

    bool waitClosed()
    {
        if (socket.state() == QAbstractSocket::UnconnectedState)
            return true;
        QSignalSpy closed(&socket, &QTcpSocket::disconnected);
        return closed.wait(KXTest::waitLimitMs) || socket.state() == QAbstractSocket::UnconnectedState;
    }
};

} // namespace

class TestKXTcpServer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<KXTcpServer> server;

    // An admitted keypad; the server's connection spy must have fired once.
    void admit(Keypad &keypad)
    {
        QSignalSpy connected(server.get(), &KXTcpServer::sigClientConnected);
        QVERIFY(keypad.connectTo(*server));
        keypad.answer(password);
        QVERIFY(connected.wait(KXTest::waitLimitMs));
        QCOMPARE(server->clients().size(), 1);
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        server = std::make_unique<KXTcpServer>();
        server->setPassword(password);
        QVERIFY(server->listen(QHostAddress(QHostAddress::LocalHost), 0));
    }
    void cleanup()
    {
        server.reset();
        KXTcpServer::release();
    }

    void answerMatchesTheDigest()
    {
        // Base64(SHA-256(Base64(SHA-256(password salt)) challenge)), worked out with hashlib.
        QCOMPARE(KXTcpServer::authenticationString(password, "lM3qZ8rT0vWx", "Ab12Cd34Ef56"),
                 QStringLiteral("nEmYBNF/4EtqMf8qTGMjKDSNPTpAm+tPkVHSzo4Pqyc="));
    }

    void sharedServerListensOnLoopbackUnlessConfigured_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no setting") << QString() << "127.0.0.1";
        QTest::newRow("not an address") << "my-pc; rm -rf"
                                        << "127.0.0.1";
        QTest::newRow("other loopback address") << "127.0.0.2"
                                                << "127.0.0.2";
    }
    void sharedServerListensOnLoopbackUnlessConfigured()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        {
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.setValue("NetworkKeypad/Port", 0);
            if (!address.isEmpty())
                settings.setValue("NetworkKeypad/Address", address);
        }
        KXTcpServer *shared = KXTcpServer::instance();
        QCOMPARE(KXTcpServer::instance(), shared);
        QVERIFY(shared->isListening());
        QCOMPARE(shared->serverAddress(), QHostAddress(expected));
        QVERIFY(shared->serverPort() != 0);
    }

    void sharedServerWithoutPasswordAdmitsNobody()
    {
        {
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.setValue("NetworkKeypad/Port", 0);
        }
        KXTcpServer *shared = KXTcpServer::instance();
        QSignalSpy connected(shared, &KXTcpServer::sigClientConnected);
        Keypad keypad;
        keypad.socket.connectToHost(QHostAddress(QHostAddress::LocalHost), shared->serverPort());
        QVERIFY(keypad.socket.waitForConnected(KXTest::waitLimitMs));
        QVERIFY(keypad.waitClosed());
        QCOMPARE(connected.count(), 0);
    }

    void everyConnectionGetsItsOwnChallenge()
    {
        Keypad first;
        Keypad second;
        QVERIFY(first.connectTo(*server));
        QVERIFY(second.connectTo(*server));
        QVERIFY(first.challenge != second.challenge);
        QVERIFY(first.salt != second.salt);
    }

    void authenticatedClientIsAnnounced()
    {
        QSignalSpy connected(server.get(), &KXTcpServer::sigClientConnected);
        Keypad keypad;
        QVERIFY(keypad.connectTo(*server));
        // Split across two writes: the server must wait for the whole line.
        QJsonObject payload{
            {"authentication", KXTcpServer::authenticationString(password, keypad.salt, keypad.challenge)}};
        const QByteArray line = QJsonDocument(QJsonObject{{"event", "hello"},
                                                          {"payload", payload},
                                                          {"vid", "5548"},
                                                          {"pid", "6667"},
                                                          {"deviceId", "NK-0001"}})
                                    .toJson(QJsonDocument::Compact)
                                + '\n';
        keypad.send(line.left(20));
        // The server's end of the connection has the part (and has looked at it).
        QTRY_VERIFY([&] {
            for (QTcpSocket *end : server->findChildren<QTcpSocket *>()) {
                if (end->bytesAvailable() >= 20)
                    return true;
            }
            return false;
        }());
        QCOMPARE(connected.count(), 0);
        keypad.send(line.mid(20));
        QVERIFY(connected.wait(KXTest::waitLimitMs));

        const QList<QVariant> args = connected.takeFirst();
        auto *client = args.at(0).value<QTcpSocket *>();
        QVERIFY(client);
        QCOMPARE(client->peerPort(), keypad.socket.localPort());
        QCOMPARE(args.at(1).toString(), QStringLiteral("5548"));
        QCOMPARE(args.at(2).toString(), QStringLiteral("6667"));
        QCOMPARE(args.at(3).toString(), QStringLiteral("NK-0001"));
        // The greeting is the receiver's, once it has accepted the keypad: the server has nothing
        // left to write, and nothing it wrote waits at the keypad's end.
        QTRY_COMPARE(client->bytesToWrite(), qint64(0));
        keypad.socket.waitForReadyRead(0);
        QCOMPARE(keypad.socket.bytesAvailable(), qint64(0));
        QCOMPARE(keypad.socket.state(), QAbstractSocket::ConnectedState);
    }

    void unauthenticatedClientIsRefused_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("answerWithWrongPassword");
        QTest::newRow("wrong password") << QByteArray() << true;
        QTest::newRow("no authentication")
            << QByteArray(R"({"event":"hello","vid":"5548","pid":"6667","deviceId":"NK-0001"})"
                          "\n")
            << false;
        QTest::newRow("key press before the answer") << QByteArray(R"({"event":"keyDown","location":1,"keyEvent":1})"
                                                                   "\n")
                                                     << false;
        QTest::newRow("not JSON") << QByteArray("hello\n") << false;
        QTest::newRow("line without end beyond the limit") << QByteArray(KXTcpServer::maxLineLength + 10, 'x') << false;
    }
    void unauthenticatedClientIsRefused()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, answerWithWrongPassword);
        QSignalSpy connected(server.get(), &KXTcpServer::sigClientConnected);
        QSignalSpy keyDown(server.get(), &KXTcpServer::sigClientKeyDown);
        Keypad keypad;
        QVERIFY(keypad.connectTo(*server));
        if (answerWithWrongPassword)
            keypad.answer(QStringLiteral("Zz9Zz9Zz9Zz9Zz9Z"));
        else
            keypad.send(line);
        QVERIFY(keypad.waitClosed());
        QCOMPARE(connected.count(), 0);
        QCOMPARE(keyDown.count(), 0);
        QVERIFY(server->clients().isEmpty());
    }

    void silentClientIsDroppedAfterTheTimeout()
    {
        server->setHandshakeTimeout(100);
        Keypad keypad;
        QVERIFY(keypad.connectTo(*server));
        QVERIFY(keypad.waitClosed());
    }

    void clientEventsBecomeSignals_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QVariantList>("expected"); // arguments after the socket
        QTest::newRow("key down") << QByteArray(R"({"event":"keyDown","keyEvent":1,"location":7})") << "down"
                                  << QVariantList{7, 1};
        QTest::newRow("key down, value left out")
            << QByteArray(R"({"event":"keyDown","location":3})") << "down" << QVariantList{3, 1};
        QTest::newRow("key up") << QByteArray(R"({"event":"keyUp","keyEvent":0,"location":7})") << "up"
                                << QVariantList{7, 0};
        QTest::newRow("key up, whole press")
            << QByteArray(R"({"event":"keyUp","keyEvent":2,"location":4})") << "up" << QVariantList{4, 2};
        QTest::newRow("dial pressed") << QByteArray(R"({"event":"dialPressed","location":16})") << "press"
                                      << QVariantList{16, 0};
        QTest::newRow("dial turned back while pressed")
            << QByteArray(R"({"direction":-1,"event":"dialRotate","location":17,"pressed":true})") << "rotate"
            << QVariantList{17, -1, true};
        QTest::newRow("dial turned on") << QByteArray(R"({"direction":1,"event":"dialRotate","location":18})")
                                        << "rotate" << QVariantList{18, 1, false};
    }
    void clientEventsBecomeSignals()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, signal);
        QFETCH(QVariantList, expected);
        QSignalSpy down(server.get(), &KXTcpServer::sigClientKeyDown);
        QSignalSpy up(server.get(), &KXTcpServer::sigClientKeyUp);
        QSignalSpy press(server.get(), &KXTcpServer::sigClientDialPressed);
        QSignalSpy rotate(server.get(), &KXTcpServer::sigClientDialRotate);
        const QMap<QString, QSignalSpy *> spies{{"down", &down}, {"up", &up}, {"press", &press}, {"rotate", &rotate}};

        Keypad keypad;
        admit(keypad);
        keypad.send(line + '\n');
        QVERIFY(spies[signal]->wait(KXTest::waitLimitMs));
        for (auto it = spies.cbegin(); it != spies.cend(); ++it)
            QCOMPARE(it.value()->count(), it.key() == signal ? 1 : 0);

        QList<QVariant> args = spies[signal]->takeFirst();
        QCOMPARE(args.takeFirst().value<QTcpSocket *>(), server->clients().first());
        QCOMPARE(args, expected);
    }

    void malformedLinesAreDroppedAndTheClientStays()
    {
        QSignalSpy down(server.get(), &KXTcpServer::sigClientKeyDown);
        QSignalSpy rotate(server.get(), &KXTcpServer::sigClientDialRotate);
        QSignalSpy disconnected(server.get(), &KXTcpServer::sigClientDisconnected);
        Keypad keypad;
        admit(keypad);
        keypad.send("not json at all\n"
                    "{\"event\":\"keyDown\",\n"
                    "[1,2,3]\n"
                    "\n"
                    "{}\n"
                    "{\"event\":42,\"location\":1}\n"
                    "{\"event\":\"keyDown\"}\n"
                    "{\"event\":\"keyDown\",\"location\":\"1\"}\n"
                    "{\"event\":\"keyDown\",\"location\":1.5}\n"
                    "{\"event\":\"keyDown\",\"location\":1e300}\n"
                    "{\"event\":\"keyDown\",\"location\":1,\"keyEvent\":\"x\"}\n"
                    "{\"event\":\"dialRotate\",\"location\":1}\n"
                    "{\"event\":\"launchMissiles\",\"location\":1}\n"
                    "{\"event\":\"hello\",\"payload\":{\"authentication\":\"x\"}}\n"
                    "{\"event\":\"keyDown\",\"location\":5}\n");
        QVERIFY(down.wait(KXTest::waitLimitMs));
        QCOMPARE(down.count(), 1);
        QCOMPARE(down.first().at(1).toInt(), 5);
        QCOMPARE(rotate.count(), 0);
        QCOMPARE(disconnected.count(), 0);
        QCOMPARE(keypad.socket.state(), QAbstractSocket::ConnectedState);
    }

    void disconnectionIsReportedForAdmittedClientsOnly()
    {
        QSignalSpy disconnected(server.get(), &KXTcpServer::sigClientDisconnected);
        Keypad stranger;
        QVERIFY(stranger.connectTo(*server));
        stranger.socket.disconnectFromHost();
        QVERIFY(stranger.waitClosed());

        Keypad keypad;
        admit(keypad);
        QTcpSocket *client = server->clients().first();
        keypad.socket.disconnectFromHost();
        QVERIFY(disconnected.wait(KXTest::waitLimitMs));
        QCOMPARE(disconnected.count(), 1);
        QCOMPARE(disconnected.first().at(0).value<QTcpSocket *>(), client);
        QVERIFY(server->clients().isEmpty());
    }

    void receiverMayCloseTheClientWhenItIsAnnounced()
    {
        // The canvas closes the socket of a keypad it does not know, from inside the signal.
        QSignalSpy disconnected(server.get(), &KXTcpServer::sigClientDisconnected);
        QSignalSpy down(server.get(), &KXTcpServer::sigClientKeyDown);
        connect(server.get(), &KXTcpServer::sigClientConnected, this, [](QTcpSocket *client) { client->close(); });
        Keypad keypad;
        QVERIFY(keypad.connectTo(*server));
        // The key press in the same packet must not reach anybody.
        QJsonObject payload{
            {"authentication", KXTcpServer::authenticationString(password, keypad.salt, keypad.challenge)}};
        keypad.send(QJsonDocument(QJsonObject{{"event", "hello"}, {"payload", payload}}).toJson(QJsonDocument::Compact)
                    + "\n{\"event\":\"keyDown\",\"location\":1}\n");
        QVERIFY(keypad.waitClosed());
        QTRY_COMPARE(disconnected.count(), 1);
        QCOMPARE(down.count(), 0);
        QVERIFY(server->clients().isEmpty());
    }

    void closingTheServerDropsItsClients()
    {
        QSignalSpy disconnected(server.get(), &KXTcpServer::sigClientDisconnected);
        Keypad keypad;
        admit(keypad);
        server->close();
        QCOMPARE(disconnected.count(), 1);
        QVERIFY(!server->isListening());
        QVERIFY(keypad.waitClosed());
    }
};

KX_TEST(TestKXTcpServer)
#include "tst_kxtcpserver.moc"

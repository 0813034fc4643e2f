#include "kxtestenv.h"

#include "common/utilities_paths.h"
#include "device/kxclient.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaType>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

// The local client against a WebSocket server on 127.0.0.1 that plays the other side of the
// hello handshake.
namespace {

const QString password = QStringLiteral("Ab12Cd34Ef56Gh78");

// Base64(SHA-256(a b)), computed here independently of the application.
QString digest(const QString &a, const QString &b)
{
    return QString::fromLatin1(QCryptographicHash::hash((a + b).toUtf8(), QCryptographicHash::Sha256).toBase64());
}

QString expectedAnswer(const QString &secretPassword, const QString &salt, const QString &challenge)
{
    return digest(digest(secretPassword, salt), challenge);
}

QString hello(const QString &challenge, const QString &salt)
{
    const QJsonObject authentication{{"challenge", challenge}, {"salt", salt}};
    const QJsonObject message{{"event", "hello"}, {"payload", QJsonObject{{"authentication", authentication}}}};
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void setSetting(const QString &key, const QVariant &value)
{
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
}

// One server, one client connection; records the client's text frames.
class HelloServer : public QObject
{
public:
    HelloServer()
        : server(QStringLiteral("test"), QWebSocketServer::NonSecureMode)
    {
        connect(&server, &QWebSocketServer::newConnection, this, [this] {
            peer.reset(server.nextPendingConnection());
            connect(peer.get(), &QWebSocket::textMessageReceived, this,
                    [this](const QString &text) { frames.append(text); });
        });
    }

    bool listen() { return server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server.serverPort(); }

    bool waitForClient()
    {
        return KXTest::waitFor([this] { return peer != nullptr; });
    }
    bool waitForFrames(int count)
    {
        return KXTest::waitFor([this, count] { return frames.size() >= count; });
    }

    QJsonObject frame(int i) const { return QJsonDocument::fromJson(frames.at(i).toUtf8()).object(); }
    QString answerOf(int i) const { return frame(i).value("payload").toObject().value("authentication").toString(); }

    QWebSocketServer server;
    std::unique_ptr<QWebSocket> peer;
    QStringList frames;
};

} // namespace

class TestKXClient : public QObject
{
    Q_OBJECT

    HelloServer *server = nullptr;
    KXClient *client = nullptr;

    // A client whose settings point at a fresh server, connected.
    void connectClient(const QString &clientPassword)
    {
        server = new HelloServer;
        QVERIFY(server->listen());
        KXClient::setPort(server->port());
        KXClient::setPassword(clientPassword);
        client = new KXClient;
        QCOMPARE(client->port(), server->port());
        client->connectToServer();
        QVERIFY(server->waitForClient());
        QTRY_COMPARE(client->socket()->state(), QAbstractSocket::ConnectedState);
    }

private slots:
    void init() { KXTest::resetUserData(); }

    void cleanup()
    {
        delete client;
        client = nullptr;
        delete server;
        server = nullptr;
    }

    void knownAnswer()
    {
        // Worked out by hand from the definition, with another tool.
        QCOMPARE(KXClient::authenticationString(password, "s4lt-Xy", "ch4llenge-Q9"),
                 QStringLiteral("6uuHHCYfqzEb8S9kKbHnzIOBCPS1bwH3NVJGma2xtUw="));
        QCOMPARE(KXClient::authenticationString("", "", ""),
                 QStringLiteral("XEB0z23rR/W2r5xf4+C70OQrlZb+iKxU1ca275h+DyA="));
    }

    void handshake_data()
    {
        QTest::addColumn<QString>("clientPassword");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("right password") << password << true;
        QTest::newRow("wrong password") << QStringLiteral("Ab12Cd34Ef56Gh79") << false;
        QTest::newRow("no password set") << QString() << false;
    }

    // The server admits the client only when the answer is the one its own password gives.
    void handshake()
    {
        QFETCH(QString, clientPassword);
        QFETCH(bool, admitted);
        connectClient(clientPassword);

        const QString salt = QStringLiteral("q8F2+salt/=");
        const QString challenge = QStringLiteral("Zx7-challenge");
        server->peer->sendTextMessage(hello(challenge, salt));
        QVERIFY(server->waitForFrames(1));
        QCOMPARE(server->frames.size(), 1);
        const QJsonObject answer = server->frame(0);
        QCOMPARE(answer.keys(), QStringList({"event", "payload"}));
        QCOMPARE(answer.value("event").toString(), QStringLiteral("hello"));
        QCOMPARE(answer.value("payload").toObject().keys(), QStringList{"authentication"});
        if (!clientPassword.isEmpty())
            QVERIFY(!server->frames.at(0).contains(clientPassword));
        QVERIFY(!server->frames.at(0).contains(salt));

        const bool right = server->answerOf(0) == expectedAnswer(password, salt, challenge);
        QCOMPARE(right, admitted);
        if (right) {
            server->peer->sendTextMessage(QStringLiteral(R"({"event":"passHello"})"));
            // The client stays connected and sends nothing more of its own; a second hello is
            // answered over its own challenge and salt.
            server->peer->sendTextMessage(hello("second", "salt2"));
            QVERIFY(server->waitForFrames(2));
            QCOMPARE(server->frames.size(), 2);
            QCOMPARE(server->answerOf(1), expectedAnswer(password, "salt2", "second"));
            QCOMPARE(client->socket()->state(), QAbstractSocket::ConnectedState);
        } else {
            server->peer->close(QWebSocketProtocol::CloseCodePolicyViolated);
            QTRY_COMPARE(client->socket()->state(), QAbstractSocket::UnconnectedState);
        }
    }

    // Messages that are not a hello get no answer and do no harm; a hello without payload is
    // answered over an empty salt and challenge (which the server then refuses).
    void otherMessages()
    {
        connectClient(password);
        const QStringList ignored = {
            QString(),
            QStringLiteral("not json at all"),
            QStringLiteral("[1,2,3]"),
            QStringLiteral(R"({"event":5})"),
            QStringLiteral(R"({"event":"passHello"})"),
            QStringLiteral(R"({"event":"keyDown","payload":{"authentication":{"challenge":"c","salt":"s"}}})"),
            QStringLiteral(R"({"payload":{"authentication":{"challenge":"c","salt":"s"}}})"),
            QStringLiteral("{\"event\":\"hello\""),
        };
        for (const QString &message : ignored)
            server->peer->sendTextMessage(message);
        server->peer->sendBinaryMessage(hello("c", "s").toUtf8());
        server->peer->sendTextMessage(QStringLiteral(R"({"event":"hello"})"));
        server->peer->sendTextMessage(QStringLiteral(R"({"event":"hello","payload":"text"})"));
        server->peer->sendTextMessage(
            QStringLiteral(R"({"event":"hello","payload":{"authentication":{"challenge":7,"salt":null}}})"));
        server->peer->sendTextMessage(hello("last", "salt"));

        // Frames arrive in order: only the four hellos were answered, the last one's answer last.
        const QString last = expectedAnswer(password, "salt", "last");
        QVERIFY(KXTest::waitFor(
            [&] { return !server->frames.isEmpty() && server->answerOf(int(server->frames.size()) - 1) == last; }));
        QCOMPARE(server->frames.size(), 4);
        const QString empty = expectedAnswer(password, QString(), QString());
        QCOMPARE(server->answerOf(0), empty);
        QCOMPARE(server->answerOf(1), empty);
        QCOMPARE(server->answerOf(2), empty);
        QCOMPARE(server->answerOf(3), expectedAnswer(password, "salt", "last"));
    }

    void oversizedMessageIsRefused()
    {
        connectClient(password);
        QString huge = hello("c", "s");
        huge.insert(1, QStringLiteral("\"pad\":\"%1\",").arg(QString(int(KXClient::maximumMessageSize), 'x')));
        server->peer->sendTextMessage(huge);
        QTRY_COMPARE(client->socket()->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(server->frames.size(), 0);
    }

    void helloWhileNotConnectedIsNotAnswered()
    {
        KXClient::setPassword(password);
        KXClient unconnected;
        KXTest::MessageLog log({QtCriticalMsg, QtWarningMsg, QtInfoMsg});
        unconnected.handleHello(QJsonDocument::fromJson(hello("c", "s").toUtf8()).object());
        QCOMPARE(log.lines(QtCriticalMsg),
                 QStringList{QStringLiteral("The WebSocket is not connected to the server!")});
        QVERIFY(!log.lines().join('\n').contains(password));
    }

    void settings_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("port");
        QTest::newRow("not set") << QVariant() << 24116;
        QTest::newRow("set") << QVariant(30001) << 30001;
        QTest::newRow("zero") << QVariant(0) << 24116;
        QTest::newRow("too large") << QVariant(70000) << 24116;
        QTest::newRow("not a number") << QVariant("http") << 24116;
    }

    void settings()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, port);
        if (stored.isValid())
            setSetting(QStringLiteral("LocalClient/Port"), stored);
        KXClient made;
        QCOMPARE(int(made.port()), port);
        QCOMPARE(made.host(), QStringLiteral("127.0.0.1"));
    }

    void passwordIsASettingKeptToItsOwner()
    {
        QCOMPARE(KXClient::getPassword(), QString());
        KXClient::setPassword(password);
        QCOMPARE(KXClient::getPassword(), password);
        const QFile::Permissions permissions = QFile::permissions(Utilities::getKexoraConfigFilePath());
        QCOMPARE(permissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    void socketEnumsCrossQueuedConnections()
    {
        KXClient made;
        QVERIFY(QMetaType::fromName("QAbstractSocket::SocketState").isValid());
        QVERIFY(QMetaType::fromName("QAbstractSocket::SocketError").isValid());
        KXTest::MessageLog log({QtWarningMsg, QtCriticalMsg});
        QVERIFY(QMetaObject::invokeMethod(&made, "onError", Qt::QueuedConnection,
                                          Q_ARG(QAbstractSocket::SocketError, QAbstractSocket::HostNotFoundError)));
        QVERIFY(QMetaObject::invokeMethod(&made, "onConnectStateChanged", Qt::QueuedConnection,
                                          Q_ARG(QAbstractSocket::SocketState, QAbstractSocket::ConnectingState)));
        QCoreApplication::processEvents();
        QCOMPARE(log.lines(), QStringList());
        QCOMPARE(QString(made.metaObject()->className()), QStringLiteral("KXClient"));
    }
};

KX_TEST(TestKXClient)
#include "tst_kxclient.moc"

#include "kxtestenv.h"

#include "deviceviewtesthelpers.h"

#include "kxlibrary/kxtcpserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

using namespace DeviceViewTest;

namespace {

const QString kPassword = QStringLiteral("n4Hq8Zr2Wm5Tx7Lc");

// A network keypad on the loopback interface: it answers the server's challenge and keeps the
// lines the application sends it.
class FakeKeypad : public QObject
{
public:
    QTcpSocket socket;
    QList<QByteArray> lines;

    FakeKeypad()
    {
        connect(&socket, &QTcpSocket::readyRead, this, [this] {
            while (socket.canReadLine())
                lines.append(socket.readLine());
        });
    }

    // Takes what has reached this end: whatever the view wrote by now (the view's end of the
    // connection has nothing left to write) is read, once the view's events have run.
    void takeWhatCame(QTcpSocket *viewEnd)
    {
        if (viewEnd)
            (void)KXTest::waitFor([viewEnd] { return viewEnd->bytesToWrite() == 0; });
        (void)KXTest::drainPostedEvents();
        socket.waitForReadyRead(0);
    }

    bool connectAndAnswer(const KXTcpServer &server, const QString &password)
    {
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), server.serverPort());
        if (!socket.waitForConnected(KXTest::waitLimitMs))
            return false;
        if (!KXTest::waitFor([this] { return !lines.isEmpty(); }))
            return false;
        const QJsonObject hello = QJsonDocument::fromJson(lines.takeFirst()).object();
        const QJsonObject auth = hello.value("payload").toObject().value("authentication").toObject();
        const QJsonObject answer{
            {"event", "hello"},
            {"payload",
             QJsonObject{{"authentication", KXTcpServer::authenticationString(password, auth.value("salt").toString(),
                                                                              auth.value("challenge").toString())}}},
            {"vid", "5548"},
            {"pid", "1001"},
            {"deviceId", "NK-0001"}};
        socket.write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
        socket.flush();
        return true;
    }
};

} // namespace

// The view's side of a keypad connected over TCP, against the real server on 127.0.0.1.
class TestNetworkKeypad : public QObject
{
    Q_OBJECT

    std::unique_ptr<KXTcpServer> server;
    std::unique_ptr<TestView> view;

private slots:
    void init()
    {
        KXTest::resetUserData();
        server = std::make_unique<KXTcpServer>();
        server->setPassword(kPassword);
        QVERIFY(server->listen(QHostAddress(QHostAddress::LocalHost), 0));
        view = std::make_unique<TestView>(QStringLiteral("Xustor338V3"), QStringLiteral("NK-0001"));
        // What the canvas does for a client it accepts.
        connect(server.get(), &KXTcpServer::sigClientConnected, view.get(),
                &KXDeviceDisplayWidget::onTcpClientConnected);
    }
    void cleanup()
    {
        view.reset();
        server.reset();
    }

    void authenticatedKeypadIsGreetedAndGetsImages()
    {
        FakeKeypad keypad;
        QVERIFY(keypad.connectAndAnswer(*server, kPassword));
        QTRY_COMPARE(keypad.lines.size(), 2);
        QCOMPARE(keypad.lines.at(0), QByteArray("{\"event\":\"passHello\"}\n"));
        QCOMPARE(keypad.lines.at(1), QByteArray("{\"event\":\"clearAllDisplay\"}\n"));
        // Cleared once only.
        keypad.takeWhatCame(view->getCurrentTcpClient());
        QCOMPARE(keypad.lines.size(), 2);
        QVERIFY(view->getCurrentTcpClient());
        QCOMPARE(view->getTcpClientVid(), QString("5548"));
        QCOMPARE(view->getTcpClientDeviceId(), QString("NK-0001"));

        view->onSetImage(QStringLiteral("ctx-7"), 7, 1, 2, "aGVsbG8=");
        view->onRefrushDisplay();
        QTRY_COMPARE(keypad.lines.size(), 4);
        // Members in key order: context before event and payload, actionLocation before image.
        QCOMPARE(
            keypad.lines.at(2),
            QByteArray(
                "{\"context\":\"ctx-7\",\"event\":\"setImage\",\"payload\":{\"actionLocation\":7,\"image\":\"aGVsbG8=\"}}\n"));
        QCOMPARE(keypad.lines.at(3), QByteArray("{\"event\":\"refreshDisplay\"}\n"));

        // Every display refresh blanks the keypad before the key images follow.
        view->refreshDisplay();
        QTRY_COMPARE(keypad.lines.size(), 5);
        QCOMPARE(keypad.lines.at(4), QByteArray("{\"event\":\"clearAllDisplay\"}\n"));
    }

    void wrongPasswordNeverReachesTheView()
    {
        FakeKeypad keypad;
        QVERIFY(keypad.connectAndAnswer(*server, QStringLiteral("guess")));
        QVERIFY(KXTest::waitFor([&] { return keypad.socket.state() == QAbstractSocket::UnconnectedState; }, 3000));
        QVERIFY(!view->getCurrentTcpClient());
        QVERIFY(keypad.lines.isEmpty());
    }

    void secondKeypadReplacesTheFirst()
    {
        FakeKeypad first;
        QVERIFY(first.connectAndAnswer(*server, kPassword));
        QTRY_COMPARE(first.lines.size(), 2);
        FakeKeypad second;
        QVERIFY(second.connectAndAnswer(*server, kPassword));
        QTRY_COMPARE(second.lines.size(), 2);
        QCOMPARE(second.lines.first(), QByteArray("{\"event\":\"passHello\"}\n"));

        view->clearAllDisplay();
        QTRY_COMPARE(second.lines.size(), 3);
        first.takeWhatCame(nullptr);
        QCOMPARE(first.lines.size(), 2);
        // The first one is forgotten, not closed.
        QCOMPARE(first.socket.state(), QAbstractSocket::ConnectedState);
    }

    void withoutKeypadNothingIsWritten()
    {
        view->clearAllDisplay();
        view->onSetImage(QStringLiteral("ctx"), 1, 0, 0, "AA==");
        QVERIFY(!view->getCurrentTcpClient());

        FakeKeypad keypad;
        QVERIFY(keypad.connectAndAnswer(*server, kPassword));
        QTRY_COMPARE(keypad.lines.size(), 2); // greeted and cleared
        view->onTcpClientDisconnected();
        QVERIFY(!view->getCurrentTcpClient());
        QVERIFY(view->getTcpClientVid().isEmpty());
        const int before = int(keypad.lines.size());
        view->onSetImage(QStringLiteral("ctx"), 1, 0, 0, "AA==");
        keypad.takeWhatCame(nullptr);
        QCOMPARE(int(keypad.lines.size()), before);
    }

    void keypadThatLeavesIsForgotten()
    {
        FakeKeypad keypad;
        QVERIFY(keypad.connectAndAnswer(*server, kPassword));
        QTRY_VERIFY(view->getCurrentTcpClient());
        // The server deletes the socket of a keypad that went; the view must not keep it.
        keypad.socket.disconnectFromHost();
        QTRY_VERIFY(!view->getCurrentTcpClient());
        view->onSetImage(QStringLiteral("ctx"), 1, 0, 0, "AA==");
    }
};

KX_TEST(TestNetworkKeypad)
#include "tst_networkkeypad.moc"

#pragma once

#include "obsstandin.h"
#include "streaming/obspropertyinspector.h"
#include "streaming/obswebsocketclient.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebSocket>
#include <QTest>

namespace ObsTest {

// Waits until the client has been accepted by the stand-in (sigHelloFinished).
inline bool connectAndIdentify(OBSWebSocketClient &client, OBSStandIn &standIn, const QString &password = QString())
{
    client.setWebSocketServerHost(QStringLiteral("127.0.0.1"));
    client.setWebSocketServerPort(standIn.port());
    client.setWebSocketServerPassword(password);
    QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);
    QSignalSpy state(&client, &OBSWebSocketClient::sigConnectStateChanged);
    client.connectToOBSStudioWebSocketServer();
    const auto lost = [&state] {
        for (const QList<QVariant> &change : state) {
            if (!change.at(0).toBool())
                return true;
        }
        return false;
    };
    (void)KXTest::waitFor([&] { return !hello.isEmpty() || lost(); });
    return !hello.isEmpty();
}

// Returns once the stand-in has received everything the client sent so far, and what the
// answers to it made the client send in turn: a request sent after it is answered (the answers
// come in order, and the client sends what an answer calls for as it reads it), and a second
// one sent then reaches the stand-in. The two requests are left out of requests().
inline bool requestsSettled(OBSWebSocketClient &client, OBSStandIn &standIn)
{
    static int markers = 0;
    const QString first = QStringLiteral("kxtest-settled-%1").arg(++markers);
    QSignalSpy versions(&client, &OBSWebSocketClient::sigGetVersion);
    client.getVersion(first);
    if (!KXTest::waitFor([&] {
            for (const QList<QVariant> &answer : versions) {
                if (answer.at(0).toString() == first)
                    return true;
            }
            return false;
        }))
        return false;
    const QString second = QStringLiteral("kxtest-settled-%1").arg(++markers);
    client.getVersion(second);
    return KXTest::waitFor([&] {
        for (const QJsonObject &request : standIn.requests()) {
            if (request.value(QStringLiteral("requestId")).toString() == second)
                return true;
        }
        return false;
    });
}

// The requests of the stand-in, those of requestsSettled left out.
inline QList<QJsonObject> requestsOfTheTest(const OBSStandIn &standIn)
{
    QList<QJsonObject> list;
    for (const QJsonObject &request : standIn.requests()) {
        if (!request.value(QStringLiteral("requestId")).toString().startsWith(QLatin1String("kxtest-settled-")))
            list << request;
    }
    return list;
}

// No connection of the client is being made or held: its socket is not connecting.
inline bool notConnecting(const OBSWebSocketClient &client)
{
    for (QWebSocket *socket : client.findChildren<QWebSocket *>()) {
        if (socket->state() != QAbstractSocket::UnconnectedState)
            return false;
    }
    return true;
}

// After the client's 5 s before it connects again: no new attempt is under way.
inline bool noAttemptAfterTheRetryDelay(OBSWebSocketClient &client)
{
    return KXTest::passDelay(5600) && notConnecting(client);
}

// The requests the stand-in has received, once it has at least `count` (or the time is up).
inline QList<QJsonObject> requestsWhenAtLeast(OBSStandIn &standIn, int count, int timeoutMs = KXTest::waitLimitMs)
{
    if (!KXTest::waitFor([&] { return standIn.requests().size() >= count; }, timeoutMs))
        qWarning() << "the stand-in received" << standIn.requests().size() << "requests, not" << count;
    return standIn.requests();
}

// Connects the OBS panel to the stand-in through its connection window and waits until the
// panel knows OBS Studio's scenes, including the members of groups; false once the stand-in
// has ended the session instead.
inline bool connectPanel(OBSPropertyInspector &panel, OBSStandIn &standIn, const QString &password = QString())
{
    const int closedBefore = int(standIn.closeCodes().size());
    QWidget *window = panel.connectionWindow();
    window->findChild<QLineEdit *>(QStringLiteral("host"))->setText(QStringLiteral("127.0.0.1"));
    window->findChild<QLineEdit *>(QStringLiteral("port"))->setText(QString::number(standIn.port()));
    window->findChild<QLineEdit *>(QStringLiteral("password"))->setText(password);
    window->findChild<QPushButton *>(QStringLiteral("connect"))->click();
    const auto known = [&] {
        return panel.sceneModel().sceneItem(QStringLiteral("Scene"), QStringLiteral("Webcam")).groupName()
               == QLatin1String("Cameras");
    };
    (void)KXTest::waitFor([&] { return known() || standIn.closeCodes().size() > closedBefore; });
    return known();
}

} // namespace ObsTest

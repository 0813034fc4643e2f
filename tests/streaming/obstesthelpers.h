#pragma once

#include "obsstandin.h"
#include "streaming/obswebsocketclient.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

namespace ObsTest {

// Waits until the client has been accepted by the stand-in (sigHelloFinished).
inline bool connectAndIdentify(OBSWebSocketClient &client, OBSStandIn &standIn, const QString &password = QString())
{
    client.setWebSocketServerHost(QStringLiteral("127.0.0.1"));
    client.setWebSocketServerPort(standIn.port());
    client.setWebSocketServerPassword(password);
    QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);
    QEventLoop loop;
    QObject::connect(&client, &OBSWebSocketClient::sigHelloFinished, &loop, &QEventLoop::quit);
    QObject::connect(&client, &OBSWebSocketClient::sigConnectStateChanged, &loop, [&loop](bool up) {
        if (!up)
            loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    client.connectToOBSStudioWebSocketServer();
    if (hello.isEmpty())
        loop.exec();
    return !hello.isEmpty();
}

// The requests the stand-in has received so far, once it has received at least `count`.
inline QList<QJsonObject> requestsWhenAtLeast(OBSStandIn &standIn, int count, int timeoutMs = 5000)
{
    QTRY_VERIFY_WITH_TIMEOUT(standIn.requests().size() >= count, timeoutMs);
    return standIn.requests();
}

} // namespace ObsTest

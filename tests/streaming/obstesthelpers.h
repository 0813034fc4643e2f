#pragma once

#include "obsstandin.h"
#include "streaming/obspropertyinspector.h"
#include "streaming/obswebsocketclient.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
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

// The requests the stand-in has received, once it has at least `count` (or the time is up).
inline QList<QJsonObject> requestsWhenAtLeast(OBSStandIn &standIn, int count, int timeoutMs = 5000)
{
    if (!QTest::qWaitFor([&] { return standIn.requests().size() >= count; }, timeoutMs))
        qWarning() << "the stand-in received" << standIn.requests().size() << "requests, not" << count;
    return standIn.requests();
}

// Connects the OBS panel to the stand-in through its connection window and waits until the
// panel knows OBS Studio's scenes, including the members of groups.
inline bool connectPanel(OBSPropertyInspector &panel, OBSStandIn &standIn, const QString &password = QString())
{
    QWidget *window = panel.connectionWindow();
    window->findChild<QLineEdit *>(QStringLiteral("host"))->setText(QStringLiteral("127.0.0.1"));
    window->findChild<QLineEdit *>(QStringLiteral("port"))->setText(QString::number(standIn.port()));
    window->findChild<QLineEdit *>(QStringLiteral("password"))->setText(password);
    window->findChild<QPushButton *>(QStringLiteral("connect"))->click();
    return QTest::qWaitFor([&] {
        return panel.sceneModel().sceneItem(QStringLiteral("Scene"), QStringLiteral("Webcam")).groupName()
            == QLatin1String("Cameras");
    }, 5000);
}

} // namespace ObsTest

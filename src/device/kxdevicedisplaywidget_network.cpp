#include "device/kxdevicedisplaywidget.h"

#include "device/networkkeypadmessage.h"

#include <QDebug>
#include <QTcpSocket>

void KXDeviceDisplayWidget::onTcpClientConnected(QTcpSocket *client, QString vid, QString pid, QString deviceId)
{
    if (tcpClient && tcpClient != client)
        disconnect(tcpClient, &QObject::destroyed, this, nullptr);
    // A former client is only forgotten: its socket belongs to the server.
    tcpClient = client;
    tcpClientVid = vid;
    tcpClientPid = pid;
    tcpClientDeviceId = deviceId;
    if (client) {
        // The server deletes a socket once it is gone; the view must not keep writing to it.
        connect(client, &QObject::destroyed, this, [this, client] {
            if (tcpClient == client)
                onTcpClientDisconnected();
        });
    }

    sendDataToTcpClient(NetworkKeypadMessage::event(QStringLiteral("passHello")));
    // The refresh blanks the keypad, then sends what the keys show.
    refreshDisplay();
}

void KXDeviceDisplayWidget::onTcpClientDisconnected()
{
    if (tcpClient)
        disconnect(tcpClient, &QObject::destroyed, this, nullptr);
    tcpClient = nullptr;
    tcpClientVid.clear();
    tcpClientPid.clear();
    tcpClientDeviceId.clear();
}

QTcpSocket *KXDeviceDisplayWidget::getCurrentTcpClient() const
{
    return tcpClient;
}

void KXDeviceDisplayWidget::sendDataToTcpClient(const QByteArray &message)
{
    if (!tcpClient)
        return;
    tcpClient->write(NetworkKeypadMessage::line(message));
    tcpClient->flush();
}

void KXDeviceDisplayWidget::clearAllDisplay()
{
    sendDataToTcpClient(NetworkKeypadMessage::event(QStringLiteral("clearAllDisplay")));
}

void KXDeviceDisplayWidget::onSetImage(const QString &actionID, int actionLocation, int column, int row,
                                       const QByteArray &base64ImageData)
{
    Q_UNUSED(column)
    Q_UNUSED(row)
    sendDataToTcpClient(NetworkKeypadMessage::setImage(actionID, actionLocation, base64ImageData));
}

void KXDeviceDisplayWidget::onRefrushDisplay()
{
    sendDataToTcpClient(NetworkKeypadMessage::event(QStringLiteral("refreshDisplay")));
}

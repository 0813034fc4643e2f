#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxservices.h"

#include "canvas/testdevicelist.h"
#include "cell/cellinputoperations.h"
#include "common/languageutilities.h"
#include "common/networkclient.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxtcpserver.h"
#include "plugin/pluginserverservices.h"

#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>

// Devices without a device view of their own making: light-strip controllers, which the canvas
// only opens and announces to the plugins, and network test devices, which borrow the view of
// their model once the test server has authenticated them and the maker's list names them.

namespace {

bool isSameLamp(const KXDevice *lamp, int vendorId, int productId, const QString &serialNumber)
{
    return lamp->getVendorId() == vendorId && lamp->getProductId() == productId && lamp->serialNumber() == serialNumber;
}

// Only a socket that a test server has authenticated may act as a device: the server's
// challenge and password are the one thing that keeps other programs from pressing keys.
bool isAuthenticatedClient(QTcpSocket *socket)
{
    for (QObject *owner = socket ? socket->parent() : nullptr; owner; owner = owner->parent()) {
        if (auto *server = qobject_cast<KXTcpServer *>(owner))
            return server->clients().contains(socket);
    }
    return false;
}

} // namespace

QPointer<KXDevice> KXActionCanvasWidget::onLampDeviceConnected(int vendorId, int productId, const QString &serialNumber)
{
    for (KXDevice *lamp : lampDeviceList) {
        if (isSameLamp(lamp, vendorId, productId, serialNumber))
            return lamp;
    }

    auto *lamp = new KXDevice(LanguageUtilities::instance(), this);
    lamp->setSoftwareUUID(KXCoreConfiguration::getSoftwareUUID());
    lamp->setCurrentDeviceUUID(QString());
    lamp->setSupportAdjustBrightness(false);
    lamp->setSupportDisplayLogoAfterUpload(false, 3000);
    lamp->setSupportGetDeviceVersion(false);
    lamp->setIsLampControlDevice(true);
    if (!lamp->openBySerialNumber(vendorId, productId, serialNumber)) {
        lamp->deleteLater();
        return nullptr;
    }
    lampDeviceList.append(lamp);
    KXServices::get<PluginLampServices>().deviceDidConnect(vendorId, productId, serialNumber);
    return lamp;
}

bool KXActionCanvasWidget::onLampDeviceDisconnected(int vendorId, int productId, const QString &serialNumber)
{
    for (int i = 0; i < lampDeviceList.size(); ++i) {
        KXDevice *lamp = lampDeviceList.at(i);
        if (!isSameLamp(lamp, vendorId, productId, serialNumber))
            continue;
        lamp->closeHidDevice();
        lampDeviceList.removeAt(i);
        lamp->deleteLater();
        KXServices::get<PluginLampServices>().deviceDidDisconnect(vendorId, productId, serialNumber);
        return true;
    }
    return false;
}

void KXActionCanvasWidget::onTcpClientConnected(QTcpSocket *tmpTcpClient, QString vid, QString pid, QString deviceId)
{
    if (!tmpTcpClient)
        return;
    if (!isAuthenticatedClient(tmpTcpClient)) {
        qWarning().noquote() << "network test device refused: not authenticated by the test server";
        tmpTcpClient->close();
        return;
    }
    const QUrl url = TestDeviceList::listUrl();
    if (!url.isValid()) {
        qWarning().noquote() << "network test device refused: the test-device list has no usable address";
        tmpTcpClient->close();
        return;
    }

    // The list comes while the event loop goes on; the client waits for the answer.
    QNetworkRequest request = KXNetworkClient::request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = KXNetworkClient::get(request, this);
    const QPointer<QTcpSocket> client(tmpTcpClient);
    connect(reply, &QNetworkReply::finished, this, [this, reply, client, vid, pid, deviceId] {
        reply->deleteLater();
        const QByteArray list = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        // A client that left meanwhile is gone; one the server no longer holds is not admitted.
        if (!client)
            return;
        admitTestClient(client.data(), vid, pid, deviceId, list);
    });
}

void KXActionCanvasWidget::admitTestClient(QTcpSocket *tmpTcpClient, const QString &vid, const QString &pid,
                                           const QString &deviceId, const QByteArray &list)
{
    if (!isAuthenticatedClient(tmpTcpClient) || !TestDeviceList::lists(list, vid, pid, deviceId)) {
        qInfo().noquote() << "network test device refused:" << vid << pid << deviceId;
        tmpTcpClient->close();
        return;
    }

    const QString modelKey = KXCoreConfiguration::getDeviceByVidPid(TestDeviceList::parseHexId(vid),
                                                                    TestDeviceList::parseHexId(pid));
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        if (view->getCurrentDeviceUUID() == modelKey) {
            view->onTcpClientConnected(tmpTcpClient, vid, pid, deviceId);
            return;
        }
    }
    if (modelKey.isEmpty() || modelKey == QLatin1String("UnknownDevice")) {
        qInfo().noquote() << "network test device refused: no model for" << vid << pid;
        tmpTcpClient->close();
        return;
    }
    KXDeviceDisplayWidget *view = createDeviceWidget(modelKey, QString());
    if (!view) {
        tmpTcpClient->close();
        return;
    }
    view->onTcpClientConnected(tmpTcpClient, vid, pid, deviceId);
    if (Utilities::getCurrentDevice() != deviceId)
        view->hide();
}

void KXActionCanvasWidget::onTcpClientDisconnected(QTcpSocket *tmpTcpClient)
{
    if (KXDeviceDisplayWidget *view = testClientView(tmpTcpClient))
        view->onTcpClientDisconnected();
}

KXDeviceDisplayWidget *KXActionCanvasWidget::testClientView(QTcpSocket *tmpTcpClient) const
{
    if (!tmpTcpClient)
        return nullptr;
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        if (view->getCurrentTcpClient() == tmpTcpClient)
            return view;
    }
    return nullptr;
}

KXActionCanvasLabel *KXActionCanvasWidget::testClientCell(QTcpSocket *tmpTcpClient, int actionLocation) const
{
    KXDeviceDisplayWidget *view = testClientView(tmpTcpClient);
    if (!view)
        return nullptr;
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (cell->record().getLocation() == actionLocation)
            return cell;
    }
    return nullptr;
}

void KXActionCanvasWidget::handleTcpClientKeyEvents(QTcpSocket *tmpTcpClient, int actionLocation, int keyEvent)
{
    // As with a keypad on USB: nothing runs behind a locked screen.
    if (inputScreenLocked())
        return;
    KXActionCanvasLabel *cell = testClientCell(tmpTcpClient, actionLocation);
    if (!cell)
        return;
    CellInputOperations &calls = KXServices::get<CellInputOperations>();
    if (keyEvent == 1 || keyEvent == 0) {
        const bool down = keyEvent == 1;
        calls.onKeyDown(cell, down);
        cell->sendThisPixmap();
        if (down)
            calls.performActionKeyDown(cell);
        else
            calls.performActionKeyUp(cell);
        return;
    }
    emit cell->runner().sigExecPerformAction(true, true, 50, QString(), -1);
}

void KXActionCanvasWidget::handleTcpClientDialEvents(QTcpSocket *tmpTcpClient, int actionLocation,
                                                     KXActionCanvasWidget::KnobActionType type, bool pressed)
{
    if (inputScreenLocked())
        return;
    KXActionCanvasLabel *cell = testClientCell(tmpTcpClient, actionLocation);
    if (cell)
        KXServices::get<CellInputOperations>().performActionKnob(cell, type, pressed, QString());
}

#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "device/viewservices.h"
#include "common/kxservices.h"

#include "canvas/canvaswindowservices.h"
#include "cell/cellpluginoperations.h"

#include "canvas/kxactioncanvaswidget_plugin_p.h"
#include "canvas/plugincommandrules.h"
#include "common/utilities_json.h"
#include "device/devicepacket.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_devicedescription.h"

#include <QDebug>
#include <QImage>
#include <QTimer>

// Commands that act on a device's whole screen or connection: the full-screen action image,
// plugin backgrounds behind the keys, and the raw commands and report prefixes of a keyboard's
// web settings page.

using namespace CanvasPluginCommands;

namespace {

// The longest raw command a web page may send: one keyboard packet.
constexpr int kMaxWebCommandBytes = 1024;

KXActionCanvasLabel *firstCellWithContext(const QList<KXActionCanvasLabel *> &cells, const QString &context)
{
    for (KXActionCanvasLabel *cell : cells) {
        if (cell->record().getContext() == context)
            return cell;
    }
    return nullptr;
}

} // namespace

bool KXActionCanvasWidget::isFullScreenActive(const QString &deviceUUID, const QString &serialNumber) const
{
    return fullScreenContexts.contains(deviceKey(deviceUUID, serialNumber));
}

QString KXActionCanvasWidget::getFullScreenContext(const QString &deviceUUID, const QString &serialNumber) const
{
    return fullScreenContexts.value(deviceKey(deviceUUID, serialNumber));
}

void KXActionCanvasWidget::onShowAcTop(const PluginCommand &command, const QString &image)
{
    const QString &context = command.context;
    if (!hasSender(command, "setAcImgTop"))
        return;
    KXActionCanvasLabel *cell = firstCellWithContext(getAllActionCanvasLabel(), context);
    // Without a cell no device is named, so nothing goes full screen.
    if (!cell || !mayActOn(command, cell, "setAcImgTop"))
        return;
    QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(QPointer<KXDevice>(cell->record().getCurrentDevice()));
    if (!view)
        return;
    const QString model = view->getCurrentDeviceUUID();
    const QString serial = view->getCurrentDeviceSerialNumber();
    if (!isFullScreenActive(model, serial)) {
        for (KXActionCanvasLabel *deviceCell : getDeviceActionCanvasLabel(model, serial))
            deviceCell->picture().setSendImageState(KXCellPicture::SendImageOff);
        fullScreenContexts.insert(deviceKey(model, serial), context);
    }
    KXServices::get<CellPluginOperations>().setActionFullScreen(cell, image);
}

void KXActionCanvasWidget::onExitAcTop(const PluginCommand &command)
{
    const QString &context = command.context;
    if (!hasSender(command, "exitFullScreen"))
        return;
    QStringList devices;
    KXActionCanvasLabel *cell = firstCellWithContext(getAllActionCanvasLabel(), context);
    if (cell) {
        if (!mayActOn(command, cell, "exitFullScreen"))
            return;
        QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(QPointer<KXDevice>(cell->record().getCurrentDevice()));
        if (!view)
            return;
        KXServices::get<CellPluginOperations>().clearAllPixmap(cell);
        devices.append(deviceKey(view->getCurrentDeviceUUID(), view->getCurrentDeviceSerialNumber()));
    } else {
        // The action is gone: the devices it put in full screen come back.
        for (auto it = fullScreenContexts.cbegin(); it != fullScreenContexts.cend(); ++it) {
            if (it.value() == context)
                devices.append(it.key());
        }
    }
    for (const QString &key : std::as_const(devices)) {
        fullScreenContexts.remove(key);
        const QString model = key.section(QLatin1Char('\n'), 0, 0);
        const QString serial = key.section(QLatin1Char('\n'), 1);
        for (KXActionCanvasLabel *deviceCell : getDeviceActionCanvasLabel(model, serial)) {
            deviceCell->picture().setSendImageState(KXCellPicture::SendImageOn);
            deviceCell->sendThisPixmap();
            emit deviceCell->sigTryToStartMotionGraphMovie();
        }
    }
}

void KXActionCanvasWidget::onSetBackGround(const PluginCommand &command, const QString &device, const QString &image,
                                           bool clearIcon)
{
    if (!hasSender(command, "setBackground"))
        return;
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(QPointer<KXDevice>(cell->record().getCurrentDevice()));
        if (!view)
            return;
        const QString model = view->getCurrentDeviceUUID();
        const QString serial = view->getCurrentDeviceSerialNumber();
        if (!PluginCommandRules::isScreenBehindKeysModel(model) || Utilities::deviceId(model, serial) != device)
            continue;
        if (clearIcon) {
            enterScreenSaverMode(model, serial);
            view->setDisabledFunction(true);
        }
        if ((image.isEmpty() || PluginCommandRules::isDataImage(image)) && clearIcon == view->isDisabledFunction()) {
            QImage picture;
            if (picture.loadFromData(Utilities::getImageFromDataURIScheme(image))) {
                view->StopVideoDecoderThreadAndDelete(true);
                view->StopVideoDecoderThreadAndDelete(false);
                view->StopVideoDecoderThreadAndDeleteFull();
                emit view->sigSendData2Dev_Vedio(picture, 0, 0, view->getCurrentDevice().data());
                view->setPluginBackGroundDisplayWidget(picture);
            }
        }
        return;
    }
}

void KXActionCanvasWidget::onStopBackGround(const PluginCommand &command, const QString &device, bool clearIcon,
                                            bool needActivatedInteractiveBackground)
{
    if (!hasSender(command, "stopBackground"))
        return;
    QPointer<KXDeviceDisplayWidget> view;
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        QPointer<KXDeviceDisplayWidget> candidate = getDeviceWidget(
            QPointer<KXDevice>(cell->record().getCurrentDevice()));
        if (candidate
            && Utilities::deviceId(candidate->getCurrentDeviceUUID(), candidate->getCurrentDeviceSerialNumber())
                   == device) {
            view = candidate;
            break;
        }
    }
    if (!view)
        return;
    QTimer::singleShot(50, view.data(), [this, view, clearIcon, needActivatedInteractiveBackground] {
        if (!view)
            return;
        KXServices::get<CanvasWindowServices>().restartBackgroundVideo(view.data());
        KXServices::get<ScreenMediaUpload>().reapplyBackground(view.data());
        view->cleanPluginBackGroundDisplayWidget();
        if (clearIcon) {
            closeScreenSaverMode(view->getCurrentDeviceUUID(), view->getCurrentDeviceSerialNumber());
            view->setDisabledFunction(false);
        }
        if (needActivatedInteractiveBackground) {
            KXActionCanvasLabel *background = view->getInteractiveBackgroundLabel();
            if (hasAction(background))
                view->performActionInteractiveBackgroundLabel();
        }
    });
}

void KXActionCanvasWidget::setKeyboardWebDevice(KXDevice *device)
{
    if (keyboardWebDevice.data() != device)
        webRequiredCommands.clear();
    keyboardWebDevice = device;
}

QPointer<KXDevice> KXActionCanvasWidget::getKeyboardWebDevice() const
{
    return keyboardWebDevice;
}

void KXActionCanvasWidget::clearWebRequiredCommands(const QString &connectionId)
{
    webRequiredCommands.removeIf(
        [&connectionId](const QPair<QString, QByteArray> &entry) { return entry.first == connectionId; });
}

void KXActionCanvasWidget::onConnectionClosed(const QString &connectionId)
{
    clearWebRequiredCommands(connectionId);
}

void KXActionCanvasWidget::onWebSendToDevice(const PluginCommand &command, const QString &action,
                                             const QJsonObject &payload)
{
    Q_UNUSED(action)
    if (!hasSender(command, "webSendToDevice"))
        return;
    const QByteArray packet = QByteArray::fromBase64(payload.value(QLatin1String("command")).toString().toUtf8());
    if (packet.size() > kMaxWebCommandBytes) {
        qWarning().noquote() << "webSendToDevice refused:" << packet.size() << "bytes are more than one packet";
        return;
    }
    if (keyboardWebDevice && keyboardWebDevice->isHidDeviceOpen())
        keyboardWebDevice->sendRecordNow(DevicePacket::record(packet), false);
}

void KXActionCanvasWidget::onRegisterWebRequiredCommand(const PluginCommand &command, const QString &cmd)
{
    if (!hasSender(command, "registerWebRequiredCommand") || !keyboardWebDevice)
        return;
    const QByteArray prefix = QByteArray::fromBase64(cmd.toUtf8());
    // An empty prefix would hand every report of the keyboard to the web pages.
    if (prefix.isEmpty()) {
        qWarning().noquote() << "registerWebRequiredCommand refused: an empty prefix";
        return;
    }
    const QPair<QString, QByteArray> entry(command.sender->connectionId, prefix);
    if (!webRequiredCommands.contains(entry))
        webRequiredCommands.append(entry);
}

QList<QByteArray> KXActionCanvasWidget::getWebCommand()
{
    if (!keyboardWebDevice) {
        webRequiredCommands.clear();
        return {};
    }
    QList<QByteArray> all;
    for (const auto &entry : std::as_const(webRequiredCommands)) {
        if (!all.contains(entry.second))
            all.append(entry.second);
    }
    return all;
}

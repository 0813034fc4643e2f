/*
 * Sends light data from plugins to lamp devices, to a keypad's view or to the device a cell sits
 * on. Both handlers require a sender before they look at anything else. onSendToDevice chooses its
 * route from the payload: "Dependence" decides whether a cell is looked up, and "lampType" decides
 * between lamps, a view and a plain device. onSetRGB has a single route, from the cell found by
 * context to that cell's device.
 */
#include "canvas/kxactioncanvaswidget.h"

#include "canvas/kxactioncanvaswidget_plugin_p.h"
#include "canvas/plugincommandrules.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "device/devicepacket.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_devicedescription.h"

#include <QDebug>

// Light data from plugins: lamp devices, a keypad's light bar, and a cell's own device.

using namespace CanvasPluginCommands;

namespace {

// The "SETLB" packet of a cell's device, sent at once while the device is open; bytes beyond
// one packet are cut off.
void sendCellLampControl(KXActionCanvasLabel *cell, const QByteArray &bytes)
{
    // With no device or a closed one the bytes are dropped; they are not kept for a later opening.
    KXDevice *device = cell->record().getCurrentDevice();
    if (!device || !device->isHidDeviceOpen())
        return;
    // One mutex serves all cells, so packets from different cells go out one after another. It is
    // held until the function returns, which covers the send.
    QMutexLocker lock(&KXActionCanvasLabel::sendMutex);
    device->sendRecordNow(DevicePacket::record(DevicePacket::lampControl(PluginCommandRules::fitLampControl(bytes))));
}

// An empty id is turned away first, so that it can't match a view whose own id comes out empty.
KXDeviceDisplayWidget *viewWithDeviceId(const QList<KXDeviceDisplayWidget *> &views, const QString &id)
{
    if (id.isEmpty())
        return nullptr;
    for (KXDeviceDisplayWidget *view : views) {
        if (Utilities::deviceId(view->getCurrentDeviceUUID(), view->getCurrentDeviceSerialNumber()) == id)
            return view;
    }
    return nullptr;
}

} // namespace

void KXActionCanvasWidget::onSendToDevice(const PluginCommand &command, const QString &action,
                                          const QJsonObject &payload)
{
    const QString &context = command.context;
    if (!hasSender(command, "sendToDevice"))
        return;
    // With "device" the target is named by "deviceID", so no cell is searched for and cell stays
    // null.
    const bool byDevice = payload.value(QLatin1String("Dependence")).toString() == QLatin1String("device");
    KXActionCanvasLabel *cell = nullptr;
    if (!byDevice) {
        for (KXActionCanvasLabel *candidate : getAllActionCanvasLabel()) {
            if (hasAction(candidate) && candidate->record().getActionUUID() == action
                && candidate->record().getContext() == context) {
                cell = candidate;
                break;
            }
        }
        // A cell that was not found doesn't end the command here, because the lamp route below
        // works without one. The routes that depend on the cell test it themselves.
        if (cell && !mayActOn(command, cell, "sendToDevice"))
            return;
    }
    if (payload.value(QLatin1String("controlType")).toString() != QLatin1String("lampControl"))
        return;
    const QString lampType = payload.value(QLatin1String("lampType")).toString();
    // A light file is read by the device library: only a file of the sending plugin's folder.
    QString file = payload.value(QLatin1String("lampControlFile")).toString();
    if (!file.isEmpty()) {
        // From here on the path returned by the check is used instead of the one in the message.
        // An empty result ends the whole command, even if the message also carries a light array.
        file = PluginCommandRules::fileInsideFolder(command.sender->pluginFolder, file);
        if (file.isEmpty()) {
            qWarning().noquote() << "sendToDevice refused: the light file is no file of the plugin's folder";
            return;
        }
    }
    const QByteArray bytes = PluginCommandRules::lightBytes(payload.value(QLatin1String("lampControlArray")).toArray());
    const QString targetId = payload.value(QLatin1String("deviceID")).toString();

    // Lamp route: taken for every non-empty type except the one handled below. Lamps are chosen by
    // vendor and product id, not by cell or deviceID.
    if (!lampType.isEmpty() && lampType != QLatin1String("Zatrek77ProLampControl")) {
        emit sigPrintLog(LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("发送灯控的数据了  【】"),
                                                                            QStringLiteral("Light data sent")));
        // A missing object or id becomes 0, and both ids must then equal the lamp's.
        const QJsonObject ids = payload.value(QLatin1String("device")).toObject();
        const int vid = ids.value(QLatin1String("vid")).toInt(0);
        const int pid = ids.value(QLatin1String("pid")).toInt(0);
        // std::as_const keeps the range loop from detaching the shared list. There is no break:
        // two lamps with the same vid and pid both receive the data.
        for (KXDevice *lamp : std::as_const(lampDeviceList)) {
            if (!lamp || lamp->getVendorId() != vid || lamp->getProductId() != pid)
                continue;
            emit sigPrintLog(LanguageUtilities::instance()
                                 ->inInterfaceLanguage(QStringLiteral("找到pid vid了 %1 %2  【】"),
                                                       QStringLiteral("Found vendor id %1, product id %2"))
                                 .arg(vid)
                                 .arg(pid));
            // The file goes before the bytes; a message may carry either or both.
            if (!file.isEmpty())
                lamp->sendPluginFile(file, false);
            if (!bytes.isEmpty())
                lamp->sendPluginBytes(bytes, false);
        }
        return;
    }
    if (lampType == QLatin1String("Zatrek77ProLampControl")) {
        // A message that does not address a device must have matched a cell, although the view is
        // then found by deviceID and not through that cell.
        if (!byDevice && !cell)
            return;
        if (KXDeviceDisplayWidget *view = viewWithDeviceId(deviceWidgetList, targetId))
            view->addLampControlCommand_SETLB(PluginCommandRules::fitLampControl(bytes));
        return;
    }
    if (byDevice) {
        KXDeviceDisplayWidget *view = viewWithDeviceId(deviceWidgetList, targetId);
        // QPointer becomes null if the device object is destroyed, so the test below covers a
        // missing view, a missing device and a deleted one.
        QPointer<KXDevice> device = view ? view->getCurrentDevice() : nullptr;
        if (device && device->isHidDeviceOpen())
            device->sendPluginBytes(bytes, true);
        return;
    }
    // What remains is a message without a lampType that addresses a cell: its data goes to that
    // cell's own device, if it is open.
    if (!cell)
        return;
    KXDevice *device = cell->record().getCurrentDevice();
    if (!device || !device->isHidDeviceOpen())
        return;
    if (!file.isEmpty())
        device->sendPluginFile(file, true);
    if (!bytes.isEmpty()) {
        device->sendPluginBytes(bytes, true);
        emit sigPrintLog(LanguageUtilities::instance()
                             ->inInterfaceLanguage(QStringLiteral("发送灯控的数组 %1"),
                                                   QStringLiteral("Light data of %1 bytes sent"))
                             .arg(bytes.size()));
    }
}

void KXActionCanvasWidget::onSetRGB(const PluginCommand &command, const QString &action, const QJsonObject &payload)
{
    const QString &context = command.context;
    Q_UNUSED(action)
    if (!hasSender(command, "setRGB"))
        return;
    KXActionCanvasLabel *cell = nullptr;
    for (KXActionCanvasLabel *candidate : getAllActionCanvasLabel()) {
        // Matched by context alone; the message's action is not compared.
        if (hasAction(candidate) && candidate->record().getContext() == context) {
            cell = candidate;
            break;
        }
    }
    const QByteArray bytes = PluginCommandRules::lightBytes(payload.value(QLatin1String("RGB")).toArray());
    // mayActOn stands last, so a refusal is logged only when there is a cell and something to
    // send.
    if (!cell || bytes.isEmpty() || !mayActOn(command, cell, "setRGB"))
        return;
    sendCellLampControl(cell, bytes);
    emit sigPrintLog(
        LanguageUtilities::instance()
            ->inInterfaceLanguage(QStringLiteral("发送灯控的数组 %1"), QStringLiteral("Light data of %1 bytes sent"))
            .arg(bytes.size()));
}

#include "cell/cellrunner.h"
#include "cell/cellpluginsystem.h"
#include "cell/multiactionrunner.h"
#include "common/kxservices.h"

#include "common/utilities_language.h"
#include "devicemodel/utilities_imagesize.h"
#include "devicemodel/utilities_keylayout.h"
#include "plugin/kxpluginserver.h"

#include <QFileInfo>

// What a cell tells the plugin of its action, and what a plugin sends to the device through the
// cell. The server builds the messages and drops those of plugins that are not connected; a cell
// without a device still sends, with an empty model key.

namespace {

// The items of a container action that have a kind, of the given kinds when any are named.
QList<QJsonObject> namedItems(const QJsonArray &items, const QStringList &uuids)
{
    QList<QJsonObject> named;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        const QString uuid = item.value(QLatin1String("UUID")).toString();
        if (!uuid.isEmpty() && (uuids.isEmpty() || uuids.contains(uuid)))
            named.append(item);
    }
    return named;
}

QString itemContext(const QJsonObject &item)
{
    return item.value(QLatin1String("ActionID")).toString().remove(QLatin1Char('-'));
}

// A title font size as an item stores it: a number or a numeric text; 0 and unreadable give 8.
int itemFontSize(const QJsonObject &item)
{
    const auto it = item.constFind(QLatin1String("FontSize"));
    if (it == item.constEnd())
        return 8;
    int size = 0;
    if (it->isString()) {
        bool ok = false;
        size = it->toString().toInt(&ok);
        if (!ok)
            size = 0;
    } else {
        size = it->toInt(0);
    }
    return size == 0 ? 8 : size;
}

QString itemTitleColour(const QJsonObject &item)
{
    const QColor colour = QColor::fromString(item.value(QLatin1String("TitleColor")).toString());
    return colour.isValid() ? colour.name() : QStringLiteral("#ffffff");
}

bool isScreenModel(const QString &modelKey)
{
    return modelKey == QLatin1String("Feflev961") || modelKey == QLatin1String("Givram562E")
           || modelKey == QLatin1String("ZETOLGivram562");
}

const QSize kScreenSize(854, 480);

// The plugin server the window's plugin system runs; null while none runs.
KXPluginServer *runningServer()
{
    return KXServices::get<CellPluginSystem>().server();
}

} // namespace

void KXCellRunner::willAppear()
{
    KXPluginServer *server = runningServer();
    if (!server)
        return;
    const QString uuid = record().getActionUUID();
    const QString context = record().getContext();
    server->willAppear(uuid, context, record().getCurrentDeviceUUID(), record().getSettings(), record().getColumn(), record().getRow(), record().getController(), record().getState(),
                       !record().getMultiActionData().isEmpty(), record().getSerialNumber());
}

void KXCellRunner::titleParametersDidChange()
{
    KXPluginServer *server = runningServer();
    if (!server)
        return;
    const QString uuid = record().getActionUUID();
    const QString context = record().getContext();
    server->titleParametersDidChange(uuid, context, record().getCurrentDeviceUUID(), record().getSettings(), record().getColumn(), record().getRow(), record().getState(),
                                     record().getTitle(-1), record().getTitleFontFramily(-1), record().getTitleFontSize(-1),
                                     record().getTitleItalicState(-1), record().getTitleBoldState(-1), record().getTitleUnderlineState(-1),
                                     record().getShowTitleState(-1), record().getTitleAlignment(-1), record().getTitleColor(-1).name(),
                                     record().getController(), record().getSerialNumber());
}

void KXCellRunner::willAppearMultiActionItems(const QStringList &uuids)
{
    if (!uuids.isEmpty() && !MultiAction::tellsStepsByKind(record().getThisActionUUID()))
        return;
    KXPluginServer *server = runningServer();
    if (!server)
        return;
    const QString modelKey = record().getCurrentDeviceUUID();
    for (const QJsonObject &item : namedItems(record().getMultiActionData(), uuids)) {
        const QString uuid = item.value(QLatin1String("UUID")).toString();
        server->willAppear(uuid, itemContext(item), modelKey, item.value(QLatin1String("Settings")).toObject(),
                           record().getColumn(), record().getRow(), record().getController(), item.value(QLatin1String("State")).toInt(0), true,
                           record().getSerialNumber());
    }
}

void KXCellRunner::titleParametersDidChangeMultiActionItems(const QStringList &uuids)
{
    if (!uuids.isEmpty() && !MultiAction::tellsStepsByKind(record().getThisActionUUID()))
        return;
    KXPluginServer *server = runningServer();
    if (!server)
        return;
    const QString modelKey = record().getCurrentDeviceUUID();
    for (const QJsonObject &item : namedItems(record().getMultiActionData(), uuids)) {
        const QString uuid = item.value(QLatin1String("UUID")).toString();
        QString family = item.value(QLatin1String("FontFamily")).toString();
        if (family.isEmpty())
            family = Utilities::getSoftwareDefaultFontFamily();
        const QString style = item.value(QLatin1String("FontStyle")).toString();
        QString alignment = item.value(QLatin1String("TitleAlignment")).toString();
        if (alignment.isEmpty())
            alignment = QStringLiteral("bottom");
        server->titleParametersDidChange(
            uuid, itemContext(item), modelKey, item.value(QLatin1String("Settings")).toObject(), record().getColumn(), record().getRow(),
            item.value(QLatin1String("State")).toInt(0), item.value(QLatin1String("Title")).toString(), family,
            itemFontSize(item), style.contains(QLatin1String("Italic")), style.contains(QLatin1String("Bold")),
            item.value(QLatin1String("FontUnderline")).toBool(false), item.value(QLatin1String("ShowTitle")).toBool(true),
            alignment, itemTitleColour(item), record().getController(), record().getSerialNumber());
    }
}

void KXCellRunner::thePluginHaveBeenRemoved(bool removed, bool notify)
{
    if (notify) {
        const QString uuid = record().getActionUUID();
        const QString context = record().getContext();
        if (removed) {
            emit sigWillDisappearForPrivatePluginAction(uuid, context);
            willDisappear();
            willDisappearMultiActionItems(QStringList());
        } else {
            emit sigWillAppearForPrivatePluginAction(uuid, context, record().getSettings());
            willAppear();
            titleParametersDidChange();
            willAppearMultiActionItems(QStringList());
            titleParametersDidChangeMultiActionItems(QStringList());
        }
    }
    if (!removed && (record().getPluginFilePath().isEmpty() || !QFileInfo::exists(record().getPluginFilePath()))) {
        CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
        record().setPluginFilePath(plugins.findPluginPathByUUID(record().getThisActionUUID()));
        if (!record().getThisActionUUID().isEmpty() && !record().getPluginFilePath().isEmpty() && QFileInfo::exists(record().getPluginFilePath())) {
            const QJsonObject manifest = plugins.findActionDataFromPluginByUUID(record().getThisActionUUID());
            record().setManifestFlags(manifest.value(QLatin1String("SupportedInMultiActions")).toBool(true),
                                      manifest.value(QLatin1String("DisableCaching")).toBool(false),
                                      manifest.value(QLatin1String("VisibleInActionsList")).toBool(true),
                                      manifest.value(QLatin1String("UserTitleEnabled")).toBool(true));
        }
    }
    cell().updateThisPixmap();
    picture().tryToStartMotionGraphMovie();
    picture().sendThisPixmap();
    emit cell().tryToUpdateChoosingLabelPixmap(&cell());
}

void KXCellRunner::propertyInspectorDidDisappear()
{
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    plugins.propertyInspectorDidDisappear(record().getActionUUID(), record().getContext(), record().getCurrentDeviceUUID(),
                                              record().getSerialNumber());
}

void KXCellRunner::propertyInspectorDidAppear()
{
    if (KXPluginServer *server = runningServer()) {
        const QString uuid = record().getActionUUID();
        server->propertyInspectorDidAppear(uuid, record().getContext(), record().getCurrentDeviceUUID(), record().getSerialNumber());
    }
}

void KXCellRunner::keyDown()
{
    if (KXPluginServer *server = runningServer()) {
        const QString uuid = record().getActionUUID();
        server->keyDown(uuid, record().getContext(), record().getCurrentDeviceUUID(), record().getController(), record().getSettings(), record().getColumn(), record().getRow(),
                        record().getState(), record().isInMultiAction(), record().getSerialNumber());
    }
}

void KXCellRunner::keyUp()
{
    if (KXPluginServer *server = runningServer()) {
        const QString uuid = record().getActionUUID();
        server->keyUp(uuid, record().getContext(), record().getCurrentDeviceUUID(), record().getController(), record().getSettings(), record().getColumn(), record().getRow(), record().getState(),
                      record().isInMultiAction(), record().getSerialNumber());
    }
}

void KXCellRunner::keyDown(const QPoint &point, bool left)
{
    if (KXPluginServer *server = runningServer()) {
        const QString uuid = record().getActionUUID();
        server->keyDown(uuid, record().getContext(), record().getCurrentDeviceUUID(), record().getController(), record().getSettings(), record().getColumn(), record().getRow(),
                        record().getState(), record().isInMultiAction(), record().getSerialNumber(), point, left);
    }
}

void KXCellRunner::keyUp(const QPoint &point, bool left)
{
    if (KXPluginServer *server = runningServer()) {
        const QString uuid = record().getActionUUID();
        server->keyUp(uuid, record().getContext(), record().getCurrentDeviceUUID(), record().getController(), record().getSettings(), record().getColumn(), record().getRow(), record().getState(),
                      record().isInMultiAction(), record().getSerialNumber(), point, left);
    }
}

void KXCellRunner::sendDeviceCoordinates(const QPoint &point, bool left)
{
    if (KXPluginServer *server = runningServer()) {
        const QString uuid = record().getActionUUID();
        server->sendDeviceCoordinates(uuid, record().getContext(), record().getCurrentDeviceUUID(), record().getController(), record().getSettings(), record().getColumn(),
                                      record().getRow(), record().getState(), record().isInMultiAction(), record().getSerialNumber(), point, left);
    }
}

bool KXCellRunner::screenKeyPoint(const QString &modelKey, int location, QSize keySize, QPoint *point)
{
    if (!isScreenModel(modelKey))
        return false;
    const int i = Utilities::mapToSoftwareLocation(QStringLiteral("Feflev961"), location) - 1;
    const int keyColumn = i % 5;
    const int keyRow = i / 5;
    *point = QPoint(55 + 163 * keyColumn + keySize.width() / 2, 29 + 163 * keyRow + keySize.height() / 2);
    return true;
}

template<typename Event>
void KXCellRunner::sendCord(Event event)
{
    const QString modelKey = record().getCurrentDeviceUUID();
    QPoint point;
    if (!screenKeyPoint(modelKey, record().getLocation(), Utilities::getDeviceSize(modelKey, record().getController(), cell().size(), 0), &point))
        return;
    if (KXPluginServer *server = runningServer())
        (server->*event)(modelKey, record().getController(), record().getSettings(), point.x(), point.y(), kScreenSize,
                         record().isInMultiAction(), record().getSerialNumber());
}

void KXCellRunner::keyDownCord()
{
    sendCord(&KXPluginServer::keyDownCord);
}

void KXCellRunner::keyUpCord()
{
    sendCord(&KXPluginServer::keyUpCord);
}

void KXCellRunner::dialDown()
{
    if (KXPluginServer *server = runningServer()) {
        const QString uuid = record().getActionUUID();
        server->dialDown(uuid, record().getContext(), record().getCurrentDeviceUUID(), record().getController(), record().getSettings(), record().getColumn(), record().getRow(),
                         record().getSerialNumber());
    }
}

void KXCellRunner::dialUp()
{
    pluginDialHeld = false;
    if (KXPluginServer *server = runningServer()) {
        const QString uuid = record().getActionUUID();
        server->dialUp(uuid, record().getContext(), record().getCurrentDeviceUUID(), record().getController(), record().getSettings(), record().getColumn(), record().getRow(),
                       record().getSerialNumber());
    }
}

void KXCellRunner::dialRotate(int ticks, bool pressed)
{
    if (KXPluginServer *server = runningServer()) {
        const QString uuid = record().getActionUUID();
        server->dialRotate(uuid, record().getContext(), record().getCurrentDeviceUUID(), record().getSettings(), record().getColumn(), record().getRow(), ticks, pressed,
                           record().getSerialNumber());
    }
}

void KXCellRunner::pluginDeleteAction()
{
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    plugins.deleteAction(record().getActionUUID(), record().getContext(), record().getCurrentDeviceUUID(), record().getSettings(), record().getColumn(), record().getRow(),
                             record().getState(), record().isInMultiAction(), record().getController(), record().getSerialNumber());
}

void KXCellRunner::sendToPlugin(const QString &payload)
{
    if (KXPluginServer *server = runningServer()) {
        const QString uuid = record().getActionUUID();
        server->sendToPlugin(uuid, record().getContext(), payload);
    }
}

void KXCellRunner::sendToPropertyInspector(const QString &payload)
{
    if (KXPluginServer *server = runningServer())
        server->sendToPropertyInspector(record().getPropertyInspectorContext(), record().getContext(), payload);
}

void KXCellRunner::sendToDevice(const QString &payload)
{
    KXDevice *device = record().getCurrentDevice();
    if (device && device->isHidDeviceOpen())
        device->sendPluginFile(payload, true);
}

void KXCellRunner::sendToDevice(const QList<quint8> &payload)
{
    KXDevice *device = record().getCurrentDevice();
    if (!device || !device->isHidDeviceOpen())
        return;
    QByteArray bytes;
    bytes.reserve(payload.size());
    for (quint8 byte : payload)
        bytes.append(char(byte));
    device->sendPluginBytes(bytes, true);
}

QByteArray KXCellRunner::lampControlPacket(const QList<quint8> &payload)
{
    if (payload.size() > 118)
        return QByteArray();
    QByteArray packet(128, '\0');
    packet.replace(0, 3, "CRT");
    packet.replace(5, 5, "SETLB");
    for (int i = 0; i < payload.size(); ++i)
        packet[10 + i] = char(payload.at(i));
    return packet;
}

bool KXCellRunner::addLampControlCommand_SETLB(const QList<quint8> &payload)
{
    KXDevice *device = record().getCurrentDevice();
    if (!device || !device->isHidDeviceOpen())
        return false;
    const QByteArray packet = lampControlPacket(payload);
    if (packet.isEmpty()) {
        qWarning("A light-strip frame of %d bytes is longer than 118 and was not sent", int(payload.size()));
        return false;
    }
    QMutexLocker lock(&cell().sendMutex);
    return device->sendRecordNow(ImageStruct::command(packet), false);
}

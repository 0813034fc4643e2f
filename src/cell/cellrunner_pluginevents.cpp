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

ActionAddress KXCellRunner::actionAddress()
{
    ActionAddress address;
    address.action = record().getActionUUID();
    address.context = record().getContext();
    address.modelKey = record().getCurrentDeviceUUID();
    address.serialNumber = record().getSerialNumber();
    address.controller = record().getController();
    address.settings = record().getSettings();
    address.column = record().getColumn();
    address.row = record().getRow();
    address.state = record().getState();
    address.isInMultiAction = record().isInMultiAction();
    return address;
}

ActionAddress KXCellRunner::itemAddress(const QJsonObject &item)
{
    ActionAddress address;
    address.action = item.value(QLatin1String("UUID")).toString();
    address.context = itemContext(item);
    address.modelKey = record().getCurrentDeviceUUID();
    address.serialNumber = record().getSerialNumber();
    address.controller = record().getController();
    address.settings = item.value(QLatin1String("Settings")).toObject();
    address.column = record().getColumn();
    address.row = record().getRow();
    address.state = item.value(QLatin1String("State")).toInt(0);
    address.isInMultiAction = true;
    return address;
}

void KXCellRunner::willAppear()
{
    if (KXPluginServer *server = runningServer())
        server->willAppear(actionAddress());
}

void KXCellRunner::willDisappear()
{
    KXServices::get<CellPluginSystem>().willDisappear(actionAddress());
}

void KXCellRunner::titleParametersDidChange()
{
    KXPluginServer *server = runningServer();
    if (!server)
        return;
    const ActionAddress address = actionAddress();
    ActionTitle title;
    title.title = record().getTitle(-1);
    title.fontFamily = record().getTitleFontFramily(-1);
    title.fontSize = record().getTitleFontSize(-1);
    title.italic = record().getTitleItalicState(-1);
    title.bold = record().getTitleBoldState(-1);
    title.underline = record().getTitleUnderlineState(-1);
    title.showTitle = record().getShowTitleState(-1);
    title.alignment = record().getTitleAlignment(-1);
    title.colour = record().getTitleColor(-1).name();
    server->titleParametersDidChange(address, title);
}

void KXCellRunner::willAppearMultiActionItems(const QStringList &uuids)
{
    if (!uuids.isEmpty() && !MultiAction::tellsStepsByKind(record().getThisActionUUID()))
        return;
    KXPluginServer *server = runningServer();
    if (!server)
        return;
    for (const QJsonObject &item : namedItems(record().getMultiActionData(), uuids))
        server->willAppear(itemAddress(item));
}

void KXCellRunner::willDisappearMultiActionItems(const QStringList &uuids)
{
    if (!uuids.isEmpty() && !MultiAction::tellsStepsByKind(record().getThisActionUUID()))
        return;
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    for (const QJsonObject &item : namedItems(record().getMultiActionData(), uuids))
        plugins.willDisappear(itemAddress(item));
}

void KXCellRunner::titleParametersDidChangeMultiActionItems(const QStringList &uuids)
{
    if (!uuids.isEmpty() && !MultiAction::tellsStepsByKind(record().getThisActionUUID()))
        return;
    KXPluginServer *server = runningServer();
    if (!server)
        return;
    for (const QJsonObject &item : namedItems(record().getMultiActionData(), uuids)) {
        ActionTitle title;
        title.title = item.value(QLatin1String("Title")).toString();
        title.fontFamily = item.value(QLatin1String("FontFamily")).toString();
        if (title.fontFamily.isEmpty())
            title.fontFamily = Utilities::getSoftwareDefaultFontFamily();
        title.fontSize = itemFontSize(item);
        const QString style = item.value(QLatin1String("FontStyle")).toString();
        title.italic = style.contains(QLatin1String("Italic"));
        title.bold = style.contains(QLatin1String("Bold"));
        title.underline = item.value(QLatin1String("FontUnderline")).toBool(false);
        title.showTitle = item.value(QLatin1String("ShowTitle")).toBool(true);
        title.alignment = item.value(QLatin1String("TitleAlignment")).toString();
        if (title.alignment.isEmpty())
            title.alignment = QStringLiteral("bottom");
        title.colour = itemTitleColour(item);
        server->titleParametersDidChange(itemAddress(item), title);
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
        if (!record().getThisActionUUID().isEmpty() && !record().getPluginFilePath().isEmpty()
            && QFileInfo::exists(record().getPluginFilePath())) {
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
    KXServices::get<CellPluginSystem>().propertyInspectorDidDisappear(actionAddress());
}

void KXCellRunner::propertyInspectorDidAppear()
{
    if (KXPluginServer *server = runningServer())
        server->propertyInspectorDidAppear(actionAddress());
}

bool KXCellRunner::keyDown()
{
    KXPluginServer *server = runningServer();
    return server && server->keyDown(actionAddress());
}

void KXCellRunner::keyUp()
{
    if (KXPluginServer *server = runningServer())
        server->keyUp(actionAddress());
}

void KXCellRunner::keyDown(const QPoint &point, bool left)
{
    if (KXPluginServer *server = runningServer())
        server->keyDown(actionAddress(), point, left);
}

void KXCellRunner::keyUp(const QPoint &point, bool left)
{
    if (KXPluginServer *server = runningServer())
        server->keyUp(actionAddress(), point, left);
}

void KXCellRunner::sendDeviceCoordinates(const QPoint &point, bool left)
{
    if (KXPluginServer *server = runningServer())
        server->sendDeviceCoordinates(actionAddress(), point, left);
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

template <typename Event>
void KXCellRunner::sendCord(Event event)
{
    const QString modelKey = record().getCurrentDeviceUUID();
    QPoint point;
    if (!screenKeyPoint(modelKey, record().getLocation(),
                        Utilities::getDeviceSize(modelKey, record().getController(), cell().size(), 0), &point))
        return;
    if (KXPluginServer *server = runningServer())
        (server->*event)(modelKey, record().getSerialNumber(), point, kScreenSize);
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
    if (KXPluginServer *server = runningServer())
        server->dialDown(actionAddress());
}

void KXCellRunner::dialUp()
{
    pluginDialHeld = false;
    if (KXPluginServer *server = runningServer())
        server->dialUp(actionAddress());
}

void KXCellRunner::dialRotate(int ticks, bool pressed)
{
    if (KXPluginServer *server = runningServer())
        server->dialRotate(actionAddress(), ticks, pressed);
}

void KXCellRunner::pluginDeleteAction()
{
    KXServices::get<CellPluginSystem>().deleteAction(actionAddress());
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

#include "cell/kxactioncanvaslabel.h"

#include "common/utilities_language.h"
#include "devicemodel/utilities_imagesize.h"
#include "devicemodel/utilities_keylayout.h"
#include "plugin/kxpluginserver.h"

#include <QFileInfo>

// What a cell tells the plugin of its action, and what a plugin sends to the device through the
// cell. The server builds the messages and drops those of plugins that are not connected; a cell
// without a device still sends, with an empty model key.

namespace {

const QString kKnobOperatingGroup = QStringLiteral("com.brenwick.kexora.system.KnobOperatingGroup");
const QString kToggle = QStringLiteral("com.brenwick.kexora.multiactions.toggle");
const QString kTrigger = QStringLiteral("com.brenwick.kexora.multiactions.ActionTrigger");
const QString kWheel = QStringLiteral("com.brenwick.kexora.multiactions.ActionWheel");
const QString kRoutine = QStringLiteral("com.brenwick.kexora.multiactions.routine");
const QString kRandom = QStringLiteral("com.brenwick.kexora.multiactions.random");

bool holdsItems(const QString &uuid)
{
    return uuid == kKnobOperatingGroup || uuid == kToggle || uuid == kTrigger || uuid == kWheel
           || uuid == kRoutine || uuid == kRandom;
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

// A cell event sent on to the running plugin server, the same road as every other cell event.
template <typename... Args>
auto toServer(void (KXPluginServer::*event)(Args...))
{
    return [event](Args... args) {
        if (KXPluginServer *server = KXPluginServer::existingInstance())
            (server->*event)(args...);
    };
}

} // namespace

KXActionCanvasLabel::PluginSystem::PluginSystem()
    : willDisappear(toServer(&KXPluginServer::willDisappear))
    , deleteAction(toServer(&KXPluginServer::deleteAction))
    , propertyInspectorDidDisappear(toServer(&KXPluginServer::propertyInspectorDidDisappear))
    , isPluginActionConnected([](const QString &uuid) {
        const KXPluginServer *server = KXPluginServer::existingInstance();
        return server && server->getPluginActionUUIDIsConnected(uuid);
    })
{
}

QJsonObject KXActionCanvasLabel::getSettings() const
{
    return record().subjectSettings();
}

bool KXActionCanvasLabel::haveAction() const
{
    return !record().actionData.UUID.isEmpty();
}

bool KXActionCanvasLabel::isSupportGetWebIcon() const
{
    const QString &uuid = record().actionData.UUID;
    return !(uuid.isEmpty() || uuid == kRoutine || uuid == kRandom || uuid == kKnobOperatingGroup);
}

void KXActionCanvasLabel::setPluginFilePath(const QString &path)
{
    record().pluginFilePath = path;
}

// ---- Appearing, titles and the inspector -----------------------------------------------------------

void KXActionCanvasLabel::willAppear()
{
    KXPluginServer *server = KXPluginServer::existingInstance();
    if (!server)
        return;
    const QString uuid = record().getActionUUID();
    const QString context = getContext();
    server->willAppear(uuid, context, record().getCurrentDeviceUUID(), getSettings(), record().column, record().row, record().controller, record().getState(),
                       !record().actionData.Actions.isEmpty(), record().getSerialNumber());
}

void KXActionCanvasLabel::titleParametersDidChange()
{
    KXPluginServer *server = KXPluginServer::existingInstance();
    if (!server)
        return;
    const QString uuid = record().getActionUUID();
    const QString context = getContext();
    server->titleParametersDidChange(uuid, context, record().getCurrentDeviceUUID(), getSettings(), record().column, record().row, record().getState(),
                                     record().getTitle(-1), record().getTitleFontFramily(-1), record().getTitleFontSize(-1),
                                     record().getTitleItalicState(-1), record().getTitleBoldState(-1), record().getTitleUnderlineState(-1),
                                     record().getShowTitleState(-1), record().getTitleAlignment(-1), record().getTitleColor(-1).name(),
                                     record().controller, record().getSerialNumber());
}

void KXActionCanvasLabel::willAppearMultiActionItems(const QStringList &uuids)
{
    if (!uuids.isEmpty() && !holdsItems(record().actionData.UUID))
        return;
    KXPluginServer *server = KXPluginServer::existingInstance();
    if (!server)
        return;
    const QString modelKey = record().getCurrentDeviceUUID();
    for (const QJsonValue &value : std::as_const(record().actionData.Actions)) {
        const QJsonObject item = value.toObject();
        const QString uuid = item.value(QLatin1String("UUID")).toString();
        if (uuid.isEmpty() || (!uuids.isEmpty() && !uuids.contains(uuid)))
            continue;
        server->willAppear(uuid, itemContext(item), modelKey, item.value(QLatin1String("Settings")).toObject(),
                           record().column, record().row, record().controller, item.value(QLatin1String("State")).toInt(0), true,
                           record().getSerialNumber());
    }
}

void KXActionCanvasLabel::titleParametersDidChangeMultiActionItems(const QStringList &uuids)
{
    if (!uuids.isEmpty() && !holdsItems(record().actionData.UUID))
        return;
    KXPluginServer *server = KXPluginServer::existingInstance();
    if (!server)
        return;
    const QString modelKey = record().getCurrentDeviceUUID();
    for (const QJsonValue &value : std::as_const(record().actionData.Actions)) {
        const QJsonObject item = value.toObject();
        const QString uuid = item.value(QLatin1String("UUID")).toString();
        if (uuid.isEmpty() || (!uuids.isEmpty() && !uuids.contains(uuid)))
            continue;
        QString family = item.value(QLatin1String("FontFamily")).toString();
        if (family.isEmpty())
            family = Utilities::getSoftwareDefaultFontFamily();
        const QString style = item.value(QLatin1String("FontStyle")).toString();
        QString alignment = item.value(QLatin1String("TitleAlignment")).toString();
        if (alignment.isEmpty())
            alignment = QStringLiteral("bottom");
        server->titleParametersDidChange(
            uuid, itemContext(item), modelKey, item.value(QLatin1String("Settings")).toObject(), record().column, record().row,
            item.value(QLatin1String("State")).toInt(0), item.value(QLatin1String("Title")).toString(), family,
            itemFontSize(item), style.contains(QLatin1String("Italic")), style.contains(QLatin1String("Bold")),
            item.value(QLatin1String("FontUnderline")).toBool(false), item.value(QLatin1String("ShowTitle")).toBool(true),
            alignment, itemTitleColour(item), record().controller, record().getSerialNumber());
    }
}

void KXActionCanvasLabel::thePluginHaveBeenRemoved(bool removed, bool notify)
{
    if (notify) {
        const QString uuid = record().getActionUUID();
        const QString context = getContext();
        if (removed) {
            emit sigWillDisappearForPrivatePluginAction(uuid, context);
            willDisappear();
            willDisappearMultiActionItems(QStringList());
        } else {
            emit sigWillAppearForPrivatePluginAction(uuid, context, getSettings());
            willAppear();
            titleParametersDidChange();
            willAppearMultiActionItems(QStringList());
            titleParametersDidChangeMultiActionItems(QStringList());
        }
    }
    if (!removed && (record().pluginFilePath.isEmpty() || !QFileInfo::exists(record().pluginFilePath))) {
        const PluginSystem &plugins = pluginSystem();
        record().pluginFilePath = plugins.findPluginPathByUUID ? plugins.findPluginPathByUUID(record().actionData.UUID) : QString();
        if (!record().actionData.UUID.isEmpty() && !record().pluginFilePath.isEmpty() && QFileInfo::exists(record().pluginFilePath)) {
            const QJsonObject manifest = plugins.findActionDataFromPluginByUUID
                                             ? plugins.findActionDataFromPluginByUUID(record().actionData.UUID)
                                             : QJsonObject();
            record().actionData.SupportedInMultiActions = manifest.value(QLatin1String("SupportedInMultiActions")).toBool(true);
            record().actionData.DisableCaching = manifest.value(QLatin1String("DisableCaching")).toBool(false);
            record().actionData.VisibleInActionsList = manifest.value(QLatin1String("VisibleInActionsList")).toBool(true);
            record().actionData.UserTitleEnabled = manifest.value(QLatin1String("UserTitleEnabled")).toBool(true);
        }
    }
    updateThisPixmap();
    tryToStartMotionGraphMovie();
    sendThisPixmap();
    emit tryToUpdateChoosingLabelPixmap(this);
}

void KXActionCanvasLabel::setPropertyInspectorContext(const QString &context)
{
    if (!propertyInspectorContext.isEmpty())
        propertyInspectorDidDisappear();
    propertyInspectorContext = context;
}

QString KXActionCanvasLabel::getPropertyInspectorContext() const
{
    return propertyInspectorContext;
}

void KXActionCanvasLabel::propertyInspectorDidDisappear()
{
    const PluginSystem &plugins = pluginSystem();
    if (plugins.propertyInspectorDidDisappear)
        plugins.propertyInspectorDidDisappear(record().getActionUUID(), getContext(), record().getCurrentDeviceUUID(),
                                              record().getSerialNumber());
}

void KXActionCanvasLabel::propertyInspectorDidAppear()
{
    if (KXPluginServer *server = KXPluginServer::existingInstance()) {
        const QString uuid = record().getActionUUID();
        server->propertyInspectorDidAppear(uuid, getContext(), record().getCurrentDeviceUUID(), record().getSerialNumber());
    }
}

// ---- Input events -----------------------------------------------------------------------------------

void KXActionCanvasLabel::keyDown()
{
    if (KXPluginServer *server = KXPluginServer::existingInstance()) {
        const QString uuid = record().getActionUUID();
        server->keyDown(uuid, getContext(), record().getCurrentDeviceUUID(), record().controller, getSettings(), record().column, record().row,
                        record().getState(), record().isInMultiAction(), record().getSerialNumber());
    }
}

void KXActionCanvasLabel::keyUp()
{
    if (KXPluginServer *server = KXPluginServer::existingInstance()) {
        const QString uuid = record().getActionUUID();
        server->keyUp(uuid, getContext(), record().getCurrentDeviceUUID(), record().controller, getSettings(), record().column, record().row, record().getState(),
                      record().isInMultiAction(), record().getSerialNumber());
    }
}

void KXActionCanvasLabel::keyDown(const QPoint &point, bool left)
{
    if (KXPluginServer *server = KXPluginServer::existingInstance()) {
        const QString uuid = record().getActionUUID();
        server->keyDown(uuid, getContext(), record().getCurrentDeviceUUID(), record().controller, getSettings(), record().column, record().row,
                        record().getState(), record().isInMultiAction(), record().getSerialNumber(), point, left);
    }
}

void KXActionCanvasLabel::keyUp(const QPoint &point, bool left)
{
    if (KXPluginServer *server = KXPluginServer::existingInstance()) {
        const QString uuid = record().getActionUUID();
        server->keyUp(uuid, getContext(), record().getCurrentDeviceUUID(), record().controller, getSettings(), record().column, record().row, record().getState(),
                      record().isInMultiAction(), record().getSerialNumber(), point, left);
    }
}

void KXActionCanvasLabel::sendDeviceCoordinates(const QPoint &point, bool left)
{
    if (KXPluginServer *server = KXPluginServer::existingInstance()) {
        const QString uuid = record().getActionUUID();
        server->sendDeviceCoordinates(uuid, getContext(), record().getCurrentDeviceUUID(), record().controller, getSettings(), record().column,
                                      record().row, record().getState(), record().isInMultiAction(), record().getSerialNumber(), point, left);
    }
}

bool KXActionCanvasLabel::screenKeyPoint(const QString &modelKey, int location, QSize keySize, QPoint *point)
{
    if (!isScreenModel(modelKey))
        return false;
    const int i = Utilities::mapToSoftwareLocation(QStringLiteral("Feflev961"), location) - 1;
    const int keyColumn = i % 5;
    const int keyRow = i / 5;
    *point = QPoint(55 + 163 * keyColumn + keySize.width() / 2, 29 + 163 * keyRow + keySize.height() / 2);
    return true;
}

void KXActionCanvasLabel::keyDownCord()
{
    const QString modelKey = record().getCurrentDeviceUUID();
    QPoint point;
    if (!screenKeyPoint(modelKey, record().location, Utilities::getDeviceSize(modelKey, record().controller, size(), 0), &point))
        return;
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        server->keyDownCord(modelKey, record().controller, getSettings(), point.x(), point.y(), kScreenSize, record().isInMultiAction(),
                            record().getSerialNumber());
}

void KXActionCanvasLabel::keyUpCord()
{
    const QString modelKey = record().getCurrentDeviceUUID();
    QPoint point;
    if (!screenKeyPoint(modelKey, record().location, Utilities::getDeviceSize(modelKey, record().controller, size(), 0), &point))
        return;
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        server->keyUpCord(modelKey, record().controller, getSettings(), point.x(), point.y(), kScreenSize, record().isInMultiAction(),
                          record().getSerialNumber());
}

// ---- Dial events ------------------------------------------------------------------------------------

void KXActionCanvasLabel::dialDown()
{
    if (KXPluginServer *server = KXPluginServer::existingInstance()) {
        const QString uuid = record().getActionUUID();
        server->dialDown(uuid, getContext(), record().getCurrentDeviceUUID(), record().controller, getSettings(), record().column, record().row,
                         record().getSerialNumber());
    }
}

void KXActionCanvasLabel::dialUp()
{
    pluginDialHeld = false;
    if (KXPluginServer *server = KXPluginServer::existingInstance()) {
        const QString uuid = record().getActionUUID();
        server->dialUp(uuid, getContext(), record().getCurrentDeviceUUID(), record().controller, getSettings(), record().column, record().row,
                       record().getSerialNumber());
    }
}

void KXActionCanvasLabel::dialRotate(int ticks, bool pressed)
{
    if (KXPluginServer *server = KXPluginServer::existingInstance()) {
        const QString uuid = record().getActionUUID();
        server->dialRotate(uuid, getContext(), record().getCurrentDeviceUUID(), getSettings(), record().column, record().row, ticks, pressed,
                           record().getSerialNumber());
    }
}

void KXActionCanvasLabel::pluginDeleteAction()
{
    const PluginSystem &plugins = pluginSystem();
    if (plugins.deleteAction)
        plugins.deleteAction(record().getActionUUID(), getContext(), record().getCurrentDeviceUUID(), getSettings(), record().column, record().row,
                             record().getState(), record().isInMultiAction(), record().controller, record().getSerialNumber());
}

void KXActionCanvasLabel::sendToPlugin(const QString &payload)
{
    if (KXPluginServer *server = KXPluginServer::existingInstance()) {
        const QString uuid = record().getActionUUID();
        server->sendToPlugin(uuid, getContext(), payload);
    }
}

void KXActionCanvasLabel::sendToPropertyInspector(const QString &payload)
{
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        server->sendToPropertyInspector(propertyInspectorContext, getContext(), payload);
}

// ---- Plugin payloads to the device --------------------------------------------------------------------

void KXActionCanvasLabel::sendToDevice(const QString &payload)
{
    KXDevice *device = record().currentDevice.data();
    if (device && device->isHidDeviceOpen())
        device->sendPluginFile(payload, true);
}

void KXActionCanvasLabel::sendToDevice(const QList<quint8> &payload)
{
    KXDevice *device = record().currentDevice.data();
    if (!device || !device->isHidDeviceOpen())
        return;
    QByteArray bytes;
    bytes.reserve(payload.size());
    for (quint8 byte : payload)
        bytes.append(char(byte));
    device->sendPluginBytes(bytes, true);
}

QByteArray KXActionCanvasLabel::lampControlPacket(const QList<quint8> &payload)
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

bool KXActionCanvasLabel::addLampControlCommand_SETLB(const QList<quint8> &payload)
{
    KXDevice *device = record().currentDevice.data();
    if (!device || !device->isHidDeviceOpen())
        return false;
    const QByteArray packet = lampControlPacket(payload);
    if (packet.isEmpty()) {
        qWarning("A light-strip frame of %d bytes is longer than 118 and was not sent", int(payload.size()));
        return false;
    }
    QMutexLocker lock(&sendMutex);
    return device->sendRecordNow(ImageStruct::command(packet), false);
}

// ---- Per-kind settings ------------------------------------------------------------------------------

int KXActionCanvasLabel::getMouseEventActionEventIndex() const
{
    return record().subjectSettings().value(QLatin1String("mouseEventIndex")).toInt(-1);
}

int KXActionCanvasLabel::getMouseEventActionButtonIndex() const
{
    return record().subjectSettings().value(QLatin1String("mouseButtonIndex")).toInt(-1);
}

int KXActionCanvasLabel::getMouseRadioButtonIndex() const
{
    return record().subjectSettings().value(QLatin1String("mouseRadioButtonIndex")).toInt(-1);
}

int KXActionCanvasLabel::getMouseEventActionXCoordinate() const
{
    return record().subjectSettings().value(QLatin1String("xCoordinate")).toInt(-1);
}

int KXActionCanvasLabel::getMouseEventActionYCoordinate() const
{
    return record().subjectSettings().value(QLatin1String("yCoordinate")).toInt(-1);
}

int KXActionCanvasLabel::getMouseEventActionDestXCoordinate() const
{
    return record().subjectSettings().value(QLatin1String("xCoordinateDest")).toInt(-1);
}

int KXActionCanvasLabel::getMouseEventActionDestYCoordinate() const
{
    return record().subjectSettings().value(QLatin1String("yCoordinateDest")).toInt(-1);
}

int KXActionCanvasLabel::getMouseEventActionAmountOfWheelMovement() const
{
    return record().subjectSettings().value(QLatin1String("amountOfWheelMovement")).toInt(0);
}

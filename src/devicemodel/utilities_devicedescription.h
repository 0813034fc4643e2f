#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// The device descriptions by which plugins know the connected devices, and the start-up info a
// plugin or property inspector receives. A device's description, above all its "id", is made
// once and then kept for the whole run, so ids computed at different times can be compared.
namespace Utilities {

// {"id", "name": the model key, "size": {"columns", "rows"}, "type": 0} of one device.
// Safe to call from any thread.
QJsonObject getDeviceInfo(const QString &model, const QString &serialNumber);
// The id by which plugins and property inspectors know a keypad: the "id" of its description.
// Every message that names a keypad takes it from here, from the model key and the keypad's own
// serial number, so one keypad has one id.
QString deviceId(const QString &model, const QString &serialNumber);
// The description of a device known only by its USB ids (the lamp controller): "name" is
// "vvvv:pppp" in hexadecimal, the grid 1 x 1, and "hardwareInfo" {"vid", "pid", "serialNumber"}.
QJsonObject getDeviceInfo(int vendorId, int productId, const QString &serialNumber);

// The start-up info of a plugin: the application's facts, fixed colours, the descriptions of
// `devices` (model key and serial number, in this order) and the plugin's id and version.
// `pluginName` is the name of the plugin's folder; `manifest` its manifest.
QJsonObject prepareInfo(const QString &editionId, const QString &pluginName, const QJsonObject &manifest,
                        QList<QPair<QString, QString>> devices);
// The same for the plugin whose folder is at `pluginPath` (its manifest is read from there);
// an empty object when nothing exists at that path.
QJsonObject prepareInfo(const QString &editionId, const QString &pluginPath, QList<QPair<QString, QString>> devices);

} // namespace Utilities

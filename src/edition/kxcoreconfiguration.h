#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

// The running edition: its compiled-in configuration, the devices it supports and how device
// models are named and sized. Static operations only.
class KXCoreConfiguration
{
public:
    KXCoreConfiguration() = default;

    // ---- Edition configuration and support decision --------------------------------------
    // (edition configuration getters, support decision, hidden devices)

    static bool isSupportThisDevice(const QString &deviceName);



    // ---- Device identity: names, catalogue, displayed devices ------------------------------
    // (display names, catalogue lookups, displayed-device list)

    // Display name of a model key in the running edition; a null string for an unknown key.
    static QString getDeviceInfoName(QString deviceUUID);
    // Model key of a display name of any edition; a null string for an unknown name.
    static QString getDeviceByDeviceInfoName(const QString &deviceInfoName);

    // Catalogue record {"name", "size": {"columns", "rows"}, "type": 0}, or {} when unknown.
    static QJsonObject getDeviceInfo(QString deviceUUID);
    // Key grid (columns x rows) from a list of its own; (-1, -1) when not listed.
    static QSize getDeviceInfoSize(QString deviceUUID);
    // Model key of a connected device, "UnknownDevice" when there is none.
    static QString getDeviceByVidPid(int vid, int pid);
    // Name of the model for the firmware update tool, else its display name, else "UnKnow".
    static QString GetDevNameFromUpdateTool(QString deviceUUID);



};

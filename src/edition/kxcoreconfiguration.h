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



};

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

    // Resource path of the edition's compiled-in configuration; null when the edition key
    // is unknown.
    static QString getCoreConfigurationFilePath();
    // The edition id ("SoftwareUUID") that per-edition branches compare.
    static QString getSoftwareUUID();

    // Display names of the models this edition supports; the first is its default model.
    static QStringList getSupportDevice();
    static QString getSupportedDefaultDevice();

    // Every getter reads the configuration afresh and answers its default (empty text, true
    // for the flag) when the value cannot be read.
    static bool getSplashDrawTextEnableFlags();
    static QString getSplashImage_Windows();
    static QString getSplashImage_Mac();
    static QString getSplashCentreText();
    static QString getSoftwareIcon();
    static QString getSoftwareIcon_Windows();
    static QString getSoftwareIcon_Mac();
    static QString getSoftwareName();
    static QString getCategory();
    static QString getStoreDiscoverCustomParameter();
    static QString getSoftwareUrl();

    // Addresses of the version-check files. The configuration names them on the maker's
    // content host, whose base address is the setting "ContentDeliveryHost/BaseUrl"; without
    // it these answer an empty text (service not configured).
    static QString getUpdateInformationUrl_Windows();
    static QString getUpdateInformationUrl_Mac();
    static QString getFirmwareInformationUrl();

    // Display names accepted beside the edition's supported list.
    static QStringList getHiddenDevices();

    // Whether a device display name (optionally followed by "_" and more text) is supported.
    static bool isSupportThisDevice(const QString &deviceName);



    // ---- Device identity: names, catalogue, displayed devices ------------------------------
    // (display names, catalogue lookups, displayed-device list)



};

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

    // Addresses of the version-check files. The configuration names them by path; their host is
    // the address of the service that checks (the setting named by serviceKey) when it is set,
    // else the maker's content host ("ContentDeliveryHost/BaseUrl"); without either these answer
    // an empty text (service not configured).
    static QString getUpdateInformationUrl_Windows(const QString &serviceKey = QString());
    static QString getUpdateInformationUrl_Mac(const QString &serviceKey = QString());
    static QString getFirmwareInformationUrl(const QString &serviceKey = QString());

    // Display names accepted beside the edition's supported list.
    static QStringList getHiddenDevices();

    // Whether a device display name (optionally followed by "_" and more text) is supported.
    // A refusal leaves "KexoraSupportDevice.txt" in the settings folder for support requests,
    // unless the program leaves no such file (a tool that only asks, such as kxdevicemonitor).
    static bool isSupportThisDevice(const QString &deviceName);
    static void setSupportDiagnosticWritten(bool written);

    // ---- Device identity: names, catalogue, displayed devices ------------------------------
    // (display names, catalogue lookups, displayed-device list)

    // Display name of a model key in the running edition; a null string for an unknown key.
    static QString getDeviceInfoName(QString deviceUUID);
    // Model key of a display name of any edition; a null string for an unknown name.
    static QString getDeviceByDeviceInfoName(const QString &deviceInfoName);

    // The one name a device is shown and listed by (the device chooser, the connected-device
    // bar, the inspector's device menu, the displayed-device list): "<edition name> <model
    // name>", then "_" and the last four characters of the serial number when there is one.
    // The model name is the display name without the edition name written in front of it. Only
    // the edition's own models carry the edition name, and only in an edition that names its
    // models so; a model whose name would then meet another model's keeps its display name.
    // Null for an unknown model key.
    static QString getDeviceShownName(const QString &modelKey, const QString &serialNumber = QString());
    // What a notice names a keypad by: its shown name, or the model key itself when no model has it.
    static QString getDeviceNameToTell(const QString &modelKey, const QString &serialNumber = QString());
    // Model key of a shown name, with or without its serial ending, in the current form or as
    // earlier versions wrote it (the bare display name); a null string when no model has it.
    static QString getDeviceByShownName(const QString &shownName);
    // A shown name of either form rewritten in the current form, its serial ending kept;
    // unchanged when no model has it.
    static QString currentShownName(const QString &shownName);
    // A shown name as the lists write it: without the blanks that some display names keep at
    // their ends, also before the serial ending. The blanks only tell models apart ("Krezek7 "
    // is another model than "Krezek7"), so the shown name itself, by which a list entry leads
    // back to its model, keeps them.
    static QString readableShownName(const QString &shownName);

    // Catalogue record {"name", "size": {"columns", "rows"}, "type": 0}, or {} when unknown.
    static QJsonObject getDeviceInfo(QString deviceUUID);
    // Key grid (columns x rows) from a list of its own; (-1, -1) when not listed.
    static QSize getDeviceInfoSize(QString deviceUUID);
    // Model key of a connected device, "UnknownDevice" when there is none.
    static QString getDeviceByVidPid(int vid, int pid);
    // Name of the model for the firmware update tool, else its display name, else "UnKnow".
    static QString GetDevNameFromUpdateTool(QString deviceUUID);

    // The devices the profile panel offers, kept per edition in "DataCache.db": two lists of
    // equal length, the displayed names (getDeviceShownName) and the
    // serial numbers. Reading brings the table in line with what the edition supports and
    // rewrites names of earlier versions in the current form; writing stores the current form.
    static QList<QStringList> getDisplayDeviceList();
    // Adds a row; false when the name is empty, the pair is already listed or the insert failed.
    static bool updateDisplayDeviceList(const QString &deviceName, const QString &serialNumber);
    // Renames every row of currentName; false when a name is empty or the rename failed.
    static bool changeDisplayDevice(const QString &currentName, const QString &newName);
    // (model key, serial number) of every displayed device.
    static QList<QPair<QString, QString>> getDeviceUUIDandSerialNumber();
    // A displayed name without its "_" and four letters or digits at the end.
    static QString extractName(const QString &name);
    // Whether the database holds the edition's table.
    static bool isSoftwareRunning();
};

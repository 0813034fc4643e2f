#include "devicemodel/utilities_profileselection.h"

#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelkeytables.h"

#include <QHash>
#include <QSettings>

namespace Utilities {

namespace {

using namespace KXModelTables;

// Built once; function-local statics are safe against concurrent first calls (the device view
// reads selections on a worker thread).
const QHash<QString, QString> &groupNames()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> table;
        for (const QStringView key : profileGroupSameNames())
            table.insert(key.toString(), key.toString());
        for (const KeyAndText &row : profileGroupOwnNames())
            table.insert(row.key.toString(), row.text.toString());
        return table;
    }();
    return names;
}

bool findGroupName(const QString &model, QString &groupName)
{
    const auto it = groupNames().constFind(model);
    if (it == groupNames().constEnd())
        return false;
    groupName = it.value();
    return true;
}

// The group name and the serial number joined as every per-device key is; "/" or "\" in a
// serial number cannot split the key.
QString configKey(const QString &groupName, const QString &serial, const char *name)
{
    return perDeviceName(groupName, serial) + QLatin1String("DeviceConfig/") + QLatin1String(name);
}

const QLatin1String kSharedProfileMarker("KexoraProfileTest");

} // namespace

bool getDeviceConfig(const QString &model, QString &profileName, QString &profilePath, QString serialNumber)
{
    QString groupName;
    if (!findGroupName(model, groupName))
        return false;
    QSettings settings(getKexoraConfigFilePath(), QSettings::IniFormat);
    profileName = settings.value(configKey(groupName, serialNumber, "kxProfileName")).toString();
    profilePath = settings.value(configKey(groupName, serialNumber, "kxProfilePath")).toString();
    return true;
}

bool saveDeviceConfig(const QString &model, const QString &profileName, const QString &profilePath,
                      QString serialNumber, QString profileMarker)
{
    QString groupName;
    if (!findGroupName(model, groupName))
        return false;
    if (model == getCurrentDevice() && (serialNumber.isEmpty() || profileMarker == kSharedProfileMarker))
        serialNumber = getCurrentSerialNumber();

    QSettings settings(getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue(configKey(groupName, serialNumber, "DeviceUUID"), model);
    settings.setValue(configKey(groupName, serialNumber, "kxProfileName"), profileName);
    settings.setValue(configKey(groupName, serialNumber, "kxProfilePath"), profilePath);
    return true;
}

} // namespace Utilities

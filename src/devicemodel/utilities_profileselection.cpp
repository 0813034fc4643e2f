#include "devicemodel/utilities_profileselection.h"

#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelkeytables.h"
#include "common/kxsettings.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>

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

// Selections are stored relative to the application data, so that a home restored or moved to
// another path still finds its profiles. Paths outside the data stay as they are.
QString storedForm(const QString &profilePath)
{
    if (profilePath.isEmpty() || QDir::isRelativePath(profilePath))
        return profilePath;
    const QString root = QDir::cleanPath(getAppDataLocation());
    const QString path = QDir::cleanPath(profilePath);
    if (path.startsWith(root + QLatin1Char('/')))
        return path.mid(root.size() + 1);
    return profilePath;
}

// The folder a stored path names now. Older versions stored absolute paths; one that points into
// a profile folder elsewhere (the home's old place) names the profile of that id here.
QString currentForm(const QString &profileName, const QString &stored)
{
    if (stored.isEmpty())
        return stored;
    if (QDir::isRelativePath(stored)) {
        // Only the form written here is resolved; it never climbs out of the data.
        const QString relative = QDir::cleanPath(stored);
        if (!relative.startsWith(QLatin1String("profiles/")) || relative != stored)
            return stored;
        return QDir::toNativeSeparators(getAppDataLocation() + QLatin1Char('/') + relative);
    }
    if (!storedForm(stored).startsWith(QLatin1Char('/')) || QFileInfo::exists(stored))
        return stored;
    const QString here = QDir::toNativeSeparators(getKexoraProfilePath() + QLatin1Char('/') + profileName);
    if (!profileName.isEmpty() && QFileInfo(stored).fileName() == profileName
        && QFileInfo(stored).dir().dirName() == QLatin1String("profiles") && QFileInfo(here).isDir())
        return here;
    return stored;
}

} // namespace

int rewriteStoredProfilePaths()
{
    KXSettings &settings = KXSettings::instance();
    int rewritten = 0;
    KXSettings::Changes changes;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys) {
        if (!key.endsWith(QLatin1String("DeviceConfig/kxProfilePath")))
            continue;
        const QString stored = settings.value(key).toString();
        if (stored.isEmpty() || QDir::isRelativePath(stored))
            continue;
        const QString nameKey = key.left(key.size() - int(qstrlen("kxProfilePath"))) + QLatin1String("kxProfileName");
        const QString now = storedForm(currentForm(settings.value(nameKey).toString(), stored));
        if (now != stored) {
            changes.set(key, now);
            ++rewritten;
        }
    }
    settings.apply(changes);
    if (rewritten > 0)
        qInfo() << "Profile choices now stored relative to the application data:" << rewritten;
    return rewritten;
}

bool getDeviceConfig(const QString &model, QString &profileName, QString &profilePath, QString serialNumber)
{
    QString groupName;
    if (!findGroupName(model, groupName))
        return false;
    KXSettings &settings = KXSettings::instance();
    profileName = settings.value(configKey(groupName, serialNumber, "kxProfileName")).toString();
    profilePath = currentForm(profileName,
                              settings.value(configKey(groupName, serialNumber, "kxProfilePath")).toString());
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

    KXSettings::instance().apply(
        KXSettings::Changes()
            .set(configKey(groupName, serialNumber, "DeviceUUID"), model)
            .set(configKey(groupName, serialNumber, "kxProfileName"), profileName)
            .set(configKey(groupName, serialNumber, "kxProfilePath"), storedForm(profilePath)));
    return true;
}

} // namespace Utilities

#include "plugin/kxglobalsettingsmanager.h"

#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

void ownerOnly(const QString &path)
{
    if (QFile::exists(path))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

QString KXGlobalSettingsManager::storePath()
{
    // Each edition keeps its own file, as it keeps its own identity.
    return Utilities::getAppDataLocation() + QLatin1Char('/') + KXCoreConfiguration::getSoftwareUUID()
           + QStringLiteral(".GlobalSettings.ini");
}

QVariant KXGlobalSettingsManager::readData(const QString &key)
{
    QSettings settings(storePath(), QSettings::IniFormat);
    return settings.value(key);
}

bool KXGlobalSettingsManager::writeData(const QString &key, const QVariant &value)
{
    const QString path = storePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    bool contained = false;
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
        contained = settings.contains(key) && settings.status() == QSettings::NoError;
    }
    ownerOnly(path);
    return contained;
}

bool KXGlobalSettingsManager::removeData(const QString &key)
{
    const QString path = storePath();
    QSettings settings(path, QSettings::IniFormat);
    if (settings.contains(key)) {
        settings.remove(key);
        settings.sync();
    }
    return !settings.contains(key);
}

bool KXGlobalSettingsManager::needToReadDataFromOldVersions(const QString &key)
{
    QSettings settings(storePath(), QSettings::IniFormat);
    return !settings.contains(key);
}

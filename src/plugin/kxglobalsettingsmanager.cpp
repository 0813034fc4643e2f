#include "plugin/kxglobalsettingsmanager.h"

#include "common/utilities_paths.h"
#include "common/utilities_settingsfile.h"
#include "edition/kxcoreconfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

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
    // Plugins keep sign-in data here. The file is private before the first byte is written: the
    // settings writer replaces it through a temporary file that takes the mode of the file it
    // replaces, so neither is ever readable by others.
    const QString path = storePath();
    if (!Utilities::preparePrivateFile(path))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
    return settings.contains(key) && settings.status() == QSettings::NoError;
}

bool KXGlobalSettingsManager::removeData(const QString &key)
{
    const QString path = storePath();
    // A file of an older version, made readable by others, is narrowed before it is rewritten.
    if (QFileInfo::exists(path))
        Utilities::preparePrivateFile(path);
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

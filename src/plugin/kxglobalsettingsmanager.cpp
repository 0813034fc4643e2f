#include "plugin/kxglobalsettingsmanager.h"

#include "common/kxsettings.h"
#include "common/utilities_paths.h"
#include "common/utilities_settingsfile.h"
#include "edition/kxcoreconfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString KXGlobalSettingsManager::storePath()
{
    // Each edition keeps its own file, as it keeps its own identity.
    return Utilities::getAppDataLocation() + QLatin1Char('/') + KXCoreConfiguration::getSoftwareUUID()
           + QStringLiteral(".GlobalSettings.ini");
}

QVariant KXGlobalSettingsManager::readData(const QString &key)
{
    return KXSettings::file(storePath()).value(key);
}

bool KXGlobalSettingsManager::writeData(const QString &key, const QVariant &value)
{
    // Plugins keep sign-in data here: the file is written whole, its owner's only.
    const QString path = storePath();
    // A file of an older version, made readable by others, is narrowed before it is rewritten.
    if (QFileInfo::exists(path))
        Utilities::preparePrivateFile(path);
    return KXSettings::file(path).setValue(key, value);
}

bool KXGlobalSettingsManager::removeData(const QString &key)
{
    const QString path = storePath();
    if (QFileInfo::exists(path))
        Utilities::preparePrivateFile(path);
    KXSettings &settings = KXSettings::file(path);
    if (settings.contains(key))
        settings.remove(key);
    return !settings.contains(key);
}

bool KXGlobalSettingsManager::needToReadDataFromOldVersions(const QString &key)
{
    return !KXSettings::file(storePath()).contains(key);
}

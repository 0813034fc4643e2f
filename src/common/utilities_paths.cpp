#include "common/utilities_paths.h"

#include "kxlibrary/kxsettingslocation.h"
#include "common/kxsettings.h"
#include "common/utilities_safewrite.h"

#include <QDir>
#include <QStandardPaths>

namespace Utilities {

namespace {

QString subFolder(const QString &name)
{
    return QDir::toNativeSeparators(getAppDataLocation() + QLatin1Char('/') + name);
}

// The folders last chosen in file dialogs, kept in the settings.
QString readRecord(const char *key)
{
    KXSettings &settings = KXSettings::instance();
    return settings.value(QLatin1String(key)).toString();
}

void writeRecord(const char *key, const QString &location)
{
    if (location.isEmpty())
        return;
    KXSettings &settings = KXSettings::instance();
    settings.setValue(QLatin1String(key), location);
}

QString dialogFolder(const char *key, const QString &fallback)
{
    QString location = readRecord(key);
    if (location.isEmpty())
        location = fallback;
    return QDir::toNativeSeparators(location + QLatin1Char('/'));
}

QString desktop()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

QString getAppDataLocation()
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString getKexoraConfigPath() { return subFolder(QStringLiteral("config")); }
QString getKexoraConfigFilePath() { return getKexoraConfigPath() + QStringLiteral("/KexoraConfig.plist"); }
QString getKexoraPluginsPath() { return subFolder(QStringLiteral("plugins")); }
QString getKexoraIconsPath() { return subFolder(QStringLiteral("icons")); }
QString getKexoraProfilePath() { return subFolder(QStringLiteral("profiles")); }
QString getKexoraAudioPath() { return subFolder(QStringLiteral("audio")); }
QString getKexoraImagesPath() { return subFolder(QStringLiteral("images")); }
QString getKexoraStoreCachePath() { return subFolder(QStringLiteral("storecache")); }
QString getKexoraUpdatePath() { return subFolder(QStringLiteral("update")); }
QString getKexoraNumberkeypadPath() { return subFolder(QStringLiteral("keypad")); }
QString getKexoraMotionGraphPath() { return subFolder(QStringLiteral("motionGraphLib")); }

QString getSaveFilePath() { return dialogFolder("SaveFilePath/filePath", desktop()); }
QString getOpenFilePath() { return dialogFolder("OpenFilePath/filePath", desktop()); }
QString getSelectAudioFilePath() { return dialogFolder("SelectAudioFilePath/filePath", getKexoraAudioPath()); }

void saveSaveFilePath(const QString &location) { writeRecord("SaveFilePath/filePath", location); }
void saveOpenFilePath(const QString &location) { writeRecord("OpenFilePath/filePath", location); }
void saveSelectAudioFilePath(const QString &location) { writeRecord("SelectAudioFilePath/filePath", location); }

QString ensureFolder(const QString &folder)
{
    makeFoldersSafely(folder);
    return folder;
}

QString getCacheDatabasePath()
{
    const QString path = ensureFolder(getKexoraConfigPath()) + QStringLiteral("/DataCache.db");
    // The database library writes its journals beside the file, following links.
    for (const char *suffix : {"", "-journal", "-wal", "-shm"}) {
        if (!mayWriteAt(path + QLatin1String(suffix)))
            return QString();
    }
    return path;
}

} // namespace Utilities

namespace {
// The device library reads its settings (the network keypad server) from our settings file;
// it learns where that is before main runs.
[[maybe_unused]] const bool settingsFileHandedOver =
    (KXSettingsLocation::setConfigFileLocator(&Utilities::getKexoraConfigFilePath), true);
} // namespace

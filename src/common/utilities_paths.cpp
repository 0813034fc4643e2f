#include "common/utilities_paths.h"

#include "kxlibrary/kxsettingslocation.h"
#include "common/kxsettings.h"
#include "common/utilities_safewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QStandardPaths>

#include <cstdlib>

namespace Utilities {

namespace {

QString subFolder(const QString &name)
{
    // Asked as often as the data folder itself: each is kept beside it, made again when it moves.
    struct Kept
    {
        QString base;
        QHash<QString, QString> folders;
    };
    static thread_local Kept kept;
    const QString base = getAppDataLocation();
    if (base != kept.base) {
        kept.base = base;
        kept.folders.clear();
    }
    auto found = kept.folders.constFind(name);
    if (found == kept.folders.constEnd())
        found = kept.folders.insert(name, QDir::toNativeSeparators(base + QLatin1Char('/') + name));
    return found.value();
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
    // Asked on every settings read, key picture and key press: the answer is kept for as long
    // as what it is made of stays (the homes in the environment, the program's names, the test
    // mode), and asked again when any of it changes (a test moves the home between two cases).
    struct Kept
    {
        QByteArray dataHome, home;
        bool dataHomeSet = false, homeSet = false, testMode = false;
        QString organization, application, location;
    };
    static thread_local Kept kept;
    const char *dataHome = ::getenv("XDG_DATA_HOME");
    const char *home = ::getenv("HOME");
    const bool testMode = QStandardPaths::isTestModeEnabled();
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    const auto same = [](bool wasSet, const QByteArray &was, const char *now) {
        return now ? wasSet && was == now : !wasSet;
    };
    if (kept.location.isEmpty() || !same(kept.dataHomeSet, kept.dataHome, dataHome)
        || !same(kept.homeSet, kept.home, home) || kept.testMode != testMode || kept.organization != organization
        || kept.application != application) {
        kept.dataHomeSet = dataHome;
        kept.dataHome = dataHome ? QByteArray(dataHome) : QByteArray();
        kept.homeSet = home;
        kept.home = home ? QByteArray(home) : QByteArray();
        kept.testMode = testMode;
        kept.organization = organization;
        kept.application = application;
        kept.location = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    }
    return kept.location;
}

QString getKexoraConfigPath()
{
    return subFolder(QStringLiteral("config"));
}
QString getKexoraConfigFilePath()
{
    return getKexoraConfigPath() + QStringLiteral("/KexoraConfig.plist");
}
QString getKexoraPluginsPath()
{
    return subFolder(QStringLiteral("plugins"));
}
QString getKexoraIconsPath()
{
    return subFolder(QStringLiteral("icons"));
}
QString getKexoraProfilePath()
{
    return subFolder(QStringLiteral("profiles"));
}
QString getKexoraAudioPath()
{
    return subFolder(QStringLiteral("audio"));
}
QString getKexoraImagesPath()
{
    return subFolder(QStringLiteral("images"));
}
QString getKexoraStoreCachePath()
{
    return subFolder(QStringLiteral("storecache"));
}
QString getKexoraUpdatePath()
{
    return subFolder(QStringLiteral("update"));
}
QString getKexoraNumberkeypadPath()
{
    return subFolder(QStringLiteral("keypad"));
}
QString getKexoraMotionGraphPath()
{
    return subFolder(QStringLiteral("motionGraphLib"));
}

QString getSaveFilePath()
{
    return dialogFolder("SaveFilePath/filePath", desktop());
}
QString getOpenFilePath()
{
    return dialogFolder("OpenFilePath/filePath", desktop());
}
QString getSelectAudioFilePath()
{
    return dialogFolder("SelectAudioFilePath/filePath", getKexoraAudioPath());
}

void saveSaveFilePath(const QString &location)
{
    writeRecord("SaveFilePath/filePath", location);
}
void saveOpenFilePath(const QString &location)
{
    writeRecord("OpenFilePath/filePath", location);
}
void saveSelectAudioFilePath(const QString &location)
{
    writeRecord("SelectAudioFilePath/filePath", location);
}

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

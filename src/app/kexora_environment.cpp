#include "app/kexora.h"

#include "common/kxbundle.h"
#include "common/utilities.h"
#include "crash/qbreakpadhandler.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/qtsqlite.h"
#include "profile/kxprofilemanager.h"
#include "profile/utilities_profilelist.h"
#include "provisioning/kxdefaultprofileinstaller.h"
#include "store/kxstorecachehandler.h"
#include "common/languageutilities.h"
#include "common/kxsettings.h"
#include "common/utilities_safewrite.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

QString removalFailedText()
{
    return LanguageUtilities::instance()->inInterfaceLanguage(
        QStringLiteral("数据文件夹中存在被占用的文件，无法完全删除！"),
        QStringLiteral("Some files in the data folder are in use and could not all be deleted!"));
}

// Editions that do not take the bundled default plugins on a first start or a version change.
const char *const editionsWithoutDefaultPlugins[] = {
    "Taqued98", "DUSTUV_Test", "Kvebrid", "REVOV", "Grivrom", "Bralvi", "Kvatbim", "Jedred", "Krezi-Xonen814",
};

// Empties the application-data folder. The folder itself stays: only what lies inside it is
// ours to remove.
bool removeEverythingInside(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return true;
    bool removedAll = true;
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                    | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!Utilities::deleteFileOrFolder(entry.absoluteFilePath()))
            removedAll = false;
    }
    return removedAll;
}

bool secondDefaultSetInstalled()
{
    KXSettings &settings = KXSettings::instance();
    // The default-profile installer owns this flag.
    return settings.value(KXDefaultProfileInstaller::supplementaryFlagKey(), false).toBool();
}

} // namespace

QStringList Kexora::runtimeFolderNames()
{
    return {
        QStringLiteral("audio"),  QStringLiteral("config"),     QStringLiteral("data"),    QStringLiteral("icons"),
        QStringLiteral("images"), QStringLiteral("logs"),       QStringLiteral("plugins"), QStringLiteral("profiles"),
        QStringLiteral("plavud"), QStringLiteral("storecache"), QStringLiteral("update"),
    };
}

int Kexora::makeDataPrivate(const QString &appData)
{
    // Only the user may enter the application data; what lies inside keeps its owner's rights
    // and loses everyone else's (files of older versions were readable by all, and manifests,
    // their backups, the cache database and the store records can hold secrets).
    int narrowed = 0;
    auto narrow = [&narrowed](const QString &path) {
        struct stat info
        {};
        const QByteArray name = QFile::encodeName(path);
        if (::lstat(name.constData(), &info) != 0 || S_ISLNK(info.st_mode) || (info.st_mode & 077) == 0)
            return;
        if (::chmod(name.constData(), info.st_mode & 07700) == 0)
            ++narrowed;
    };
    narrow(appData);
    QDirIterator it(appData, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        narrow(it.next());
    if (narrowed > 0)
        qInfo() << "Made" << narrowed << "files and folders of the application data the user's alone";
    return narrowed;
}

QStringList Kexora::removeLeftovers(const QString &appData)
{
    // Names given by the unpacker, the store, the account's downloads, the icon pack installer
    // and the window's own work folder; each is made fresh by one job and never reused.
    static const QStringList workPrefixes{QStringLiteral(".kxunpack-"), QStringLiteral(".unpack-"),
                                          QStringLiteral(".store-"), QStringLiteral(".kxwork-")};
    auto isWorkName = [](const QString &name) {
        for (const QString &prefix : workPrefixes) {
            if (name.startsWith(prefix) && name.size() > prefix.size())
                return true;
        }
        return false;
    };
    QStringList removed;
    auto remove = [&removed](const QFileInfo &entry) {
        const QString path = entry.absoluteFilePath();
        const bool gone = entry.isDir() && !entry.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
        if (gone) {
            qInfo().noquote() << "Removed what an earlier run left half done:" << path;
            removed.append(path);
        }
    };
    const QDir::Filters filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

    QStringList folders{appData};
    for (const QString &name : runtimeFolderNames())
        folders.append(QDir(appData).filePath(name));
    for (const QString &folder : std::as_const(folders)) {
        for (const QFileInfo &entry : QDir(folder).entryInfoList(filter)) {
            if (entry.isDir() && !entry.isSymLink() && isWorkName(entry.fileName()))
                remove(entry);
        }
    }

    // A plugin's installation works in "plugins/tmp-XXXXXX".
    static const QRegularExpression installFolder(QStringLiteral("^tmp-[A-Za-z0-9]{6}$"));
    for (const QFileInfo &entry : QDir(QDir(appData).filePath(QStringLiteral("plugins"))).entryInfoList(filter)) {
        if (entry.isDir() && !entry.isSymLink() && installFolder.match(entry.fileName()).hasMatch())
            remove(entry);
    }

    // An import copies its package to "<new profile>.kxProfile.zip" beside the profile it makes;
    // a profile folder an import left with nothing in it is no profile.
    const QDir profiles(QDir(appData).filePath(QStringLiteral("profiles")));
    for (const QFileInfo &entry : profiles.entryInfoList(filter)) {
        const QString name = entry.fileName();
        if (entry.isFile() && name.endsWith(QLatin1String(".kxProfile.zip"))
            && KXProfileManager::isValidProfileId(name.chopped(4)))
            remove(entry);
        else if (entry.isDir() && !entry.isSymLink() && name.endsWith(QLatin1String(".kxProfile"))
                 && QDir(entry.absoluteFilePath()).isEmpty(filter))
            remove(entry);
    }
    return removed;
}

QString Kexora::profileTableName(const QString &modelKey, const QString &editionId)
{
    // The edition's own device table already carries the edition id's name.
    return modelKey == editionId ? modelKey + QStringLiteral("Device") : modelKey;
}

void Kexora::createCacheTables(const QString &databasePath, const QString &editionId, const QString &modelKey)
{
    // Names come from the configuration and the settings file: they are only ever quoted
    // identifiers, never statement text.
    QtSQLite database;
    const QByteArray path = databasePath.toUtf8();
    database.executeSqlCmdBySetup(path, (QStringLiteral("CREATE TABLE IF NOT EXISTS ")
                                         + QtSQLite::quoteIdentifier(editionId) + QStringLiteral(" (Device TEXT)"))
                                            .toUtf8());
    database.executeSqlCmdBySetup(path, (QStringLiteral("CREATE TABLE IF NOT EXISTS ")
                                         + QtSQLite::quoteIdentifier(profileTableName(modelKey, editionId))
                                         + QStringLiteral(" (Profile TEXT)"))
                                            .toUtf8());
}

bool Kexora::isDefaultPluginEdition(const QString &editionId)
{
    for (const char *excluded : editionsWithoutDefaultPlugins) {
        if (editionId == QLatin1String(excluded))
            return false;
    }
    return true;
}

bool Kexora::shouldCopyDefaultPlugins(const QString &editionId, bool defaultProfilesInstalled, bool versionChanged,
                                      bool secondSetInstalled)
{
    if (!defaultProfilesInstalled || versionChanged)
        return isDefaultPluginEdition(editionId);
    return !secondSetInstalled;
}

QString Kexora::defaultPluginSourcePath()
{
    return QDir::toNativeSeparators(KXBundle::resourcesPath() + QStringLiteral("/defaultData/"))
           + QStringLiteral("defaultPlugins");
}

void Kexora::checkRuntimeEnvironment()
{
    // Kept across a full reset.
    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    const int language = Utilities::getLanguage(editionId);
    QString model = Utilities::getCurrentDevice();
    const QString serialNumber = Utilities::getCurrentSerialNumber();
    const QString appData = Utilities::getAppDataLocation();

    const bool resetAll = Utilities::isResetData();
    if (resetAll && !removeEverythingInside(appData))
        qCritical().noquote() << removalFailedText();

    // The device's default profiles are installed again by the profile store, which also
    // clears the flag.
    if (Utilities::isResetCurrentData()) {
        const QList<QString> paths = Utilities::getResetCurrentDataPluginName();
        for (const QString &path : paths) {
            // The paths come from the settings file: only what lies in the application data
            // is removed.
            if (!Utilities::deleteStoredPath(path, appData))
                qCritical().noquote() << removalFailedText();
        }
    }

    for (const QString &name : runtimeFolderNames())
        Utilities::makeFoldersSafely(QDir::toNativeSeparators(appData + QLatin1Char('/') + name));
    // One instance runs per user: whatever work folders exist now are an earlier run's.
    removeLeftovers(appData);
    makeDataPrivate(appData);
    if (resetAll) {
        // The crash handler of this run writes its reports there.
        Utilities::makeFoldersSafely(QDir::toNativeSeparators(appData + QStringLiteral("/dumps")));
        // The settings file went with the data; it is made private again before it is written.
        Utilities::preparePrivateFile(Utilities::getKexoraConfigFilePath());
    }

    if (model.isEmpty() || model == QLatin1String("UnknownDevice")
        || !KXCoreConfiguration::isSupportThisDevice(KXCoreConfiguration::getDeviceInfoName(model))) {
        model = KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::getSupportedDefaultDevice());
        Utilities::saveCurrentDevice(model);
    }

    if (resetAll) {
        Utilities::saveLanguage(language);
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serialNumber);
        // The stage record went with the old settings file; this step is still under way.
        Utilities::updateLoadingState(1);
        Utilities::updateLoadingCrashReport(QBreakpadHandler::instance()->reportPathForThisRun());
    }

    // A damaged cache database is noticed before anything reads it, kept, and made again.
    Utilities::checkCacheDatabase(editionId);
    const QString cacheDatabase = Utilities::getCacheDatabasePath();
    if (!cacheDatabase.isEmpty()) {
        createCacheTables(cacheDatabase, editionId, model);
        // It keeps the OBS connection's password; its journals take its mode.
        QFile::setPermissions(cacheDatabase, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    const bool versionChanged = Utilities::softwareVersionDifferent(3);
    Utilities::setSoftwareVersionRecord();

    if (shouldCopyDefaultPlugins(editionId, KXDefaultProfileInstaller::firstStartDone(), versionChanged,
                                 secondDefaultSetInstalled())) {
        copyDefaultPlugins();
    }
}

void Kexora::copyDefaultPlugins()
{
    const QString source = defaultPluginSourcePath();
    if (!QFile::exists(source))
        return;
    if (Utilities::copyDirectoryFiles(source, Utilities::getKexoraPluginsPath(), true))
        qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("已设置默认插件数据！"),
                                                                                QStringLiteral(
                                                                                    "The default plugin data is set!"));
    else
        qWarning().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法设置默认插件数据！"), QStringLiteral("Could not set the default plugin data!"));
    // The store's records of those plugins come with them, so the per-model lists hold.
    KXStoreCacheHandler::mergeStoreCacheData(KXStoreCacheHandler::defaultPluginsCachePath());
}

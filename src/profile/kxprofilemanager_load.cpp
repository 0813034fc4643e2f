#include "profile/kxprofilemanager.h"

#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "devicemodel/modelgroups.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QMutexLocker>

namespace {

const QString profileSuffix = QStringLiteral(".kxProfile");

QString joined(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

// Ids that name a profile folder: the ".kxProfile" ending (exact case) on one plain folder name.
bool isProfileFolderName(const QString &id)
{
    return id.endsWith(profileSuffix) && KXProfileManager::isValidProfileId(id);
}

void logUnrecognised(const QString &what)
{
    qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
        QStringLiteral("无法识别当前配置文件"), QStringLiteral("The current profile is not recognised"))
                          << what;
}

// The built-in default scenes whose names follow the interface language, in the order tried.
struct DefaultScene
{
    const char *key;
    const char *builtInText;
};

const DefaultScene defaultScenes[] = {
    {"DefaultScene", "默认场景"},
    {"DesktopControlScene", "桌面控制"},
    {"MessageBoardScene", "信息看板"},
    {"PopularWebsiteScene", "常用网站"},
    {"WindowsControlScene", "WINDOWS 控制"},
    {"MacControlScene", "Mac控制"},
    {"TouchbarScene", "Touchbar"},
    {"MusicConsoleScene", "音乐控制台"},
    {"LiveOBSControlScene", "直播 OBS 控制"},
};

} // namespace

ProfileData KXProfileManager::loadProfile(const QString &kxProfileName)
{
    if (!isProfileFolderName(kxProfileName)) {
        logUnrecognised(kxProfileName);
        return ProfileData();
    }

    ProfileData record;
    record.kxProfileName = kxProfileName;
    record.kxProfilePath = joined(Utilities::getKexoraProfilePath(), kxProfileName);
    record.manifestPath = joined(record.kxProfilePath, QStringLiteral("manifest.json"));
    // A lost manifest is treated like a damaged one when the folder is known to be a profile:
    // its backups come back, or it is rebuilt from what is known of it. A folder with nothing
    // of a profile is left alone.
    if (!QFileInfo::exists(record.manifestPath)) {
        if (!isLostProfile(record.kxProfilePath))
            return ProfileData();
        qWarning().noquote() << QStringLiteral("The manifest of the profile is missing; it is restored or rebuilt:")
                             << record.kxProfilePath;
        restoreBackup2(record.manifestPath);
        if (!QFileInfo::exists(record.manifestPath)) {
            const QJsonObject rebuilt = rebuildManifest(record.manifestPath, QByteArray());
            // A rebuilt manifest that waits to be written (a full disk) is read from what waits.
            if (rebuilt.isEmpty()
                || (!saveProfile(record.manifestPath, rebuilt) && !isWaitingToBeSaved(record.manifestPath)))
                return ProfileData();
        }
    }

    record.manifest = readProfile(record.manifestPath);
    QJsonObject object = record.manifest.object();
    record.deviceModel = object.value(QLatin1String("DeviceModel")).toString();
    record.deviceUUID = object.value(QLatin1String("DeviceUUID")).toString();
    record.name = object.value(QLatin1String("Name")).toString();
    record.version = object.value(QLatin1String("Version")).toString();
    record.themeBackground = object.value(QLatin1String("ThemeBackground")).toString();
    record.themeBackgroundCover = object.value(QLatin1String("ThemeBackgroundCover")).toString();
    record.themeBackgroundRotateAngle = object.value(QLatin1String("ThemeBackgroundRotateAngle")).toInt(0);
    record.deviceSerialNumber = object.value(QLatin1String("DeviceSerialNumber")).toString();
    record.sceneCategory = object.value(QLatin1String("sceneCategory")).toString();

    // The page list must name the page shown last, and its first entry stands for the main
    // folder itself; a list copied from another profile (an import, a hand edit) is put right.
    QJsonObject pages = object.value(QLatin1String("Pages")).toObject();
    if (!pages.isEmpty()) {
        const QString current = pages.value(QLatin1String("Current")).toString();
        QJsonArray list = pages.value(QLatin1String("Pages")).toArray();
        if (current.isEmpty() || !list.contains(QJsonValue(current))) {
            pages.insert(QLatin1String("Current"), kxProfileName);
            if (list.isEmpty())
                list.append(kxProfileName);
            else
                list.replace(0, kxProfileName);
            pages.insert(QLatin1String("Pages"), list);
            object.insert(QLatin1String("Pages"), pages);
            record.manifest = QJsonDocument(object);
            saveProfile(record.manifestPath, record.manifest);
        }
    }

    if (needToTranslateProfileName(record)) {
        object.insert(QLatin1String("Name"), record.name);
        record.manifest = QJsonDocument(object);
        saveProfile(record.manifestPath, object);
    }

    // A marked profile is written once; later loads find the mark and leave the file alone.
    if (ModelGroups::isYiflan8ProFamily(record.deviceUUID) && record.name == QLatin1String("Keyboard")
        && object.value(QLatin1String("IsKeyBoard")) != QJsonValue(true)) {
        object.insert(QLatin1String("IsKeyBoard"), true);
        record.manifest = QJsonDocument(object);
        saveProfile(record.manifestPath, object);
    }

    addTemporaryProfileData(record);

    const QString subProfiles = joined(record.kxProfilePath, QStringLiteral("profiles"));
    if (QFileInfo(subProfiles).isDir()) {
        const QFileInfoList entries =
            QDir(subProfiles).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &entry : entries) {
            if (entry.absoluteFilePath().endsWith(profileSuffix))
                loadFolderActionProfile(kxProfileName, entry.fileName());
        }
    }
    return record;
}

bool KXProfileManager::needToTranslateProfileName(ProfileData &profileData)
{
    for (const DefaultScene &scene : defaultScenes) {
        const QString key = QLatin1String(scene.key);
        if (!Utilities::isSceneNameExist(key, profileData.name))
            continue;
        const QString current = Utilities::getCurrentLanguageSceneName(key, QString::fromUtf8(scene.builtInText));
        if (current != profileData.name) {
            profileData.name = current;
            return true;
        }
    }
    return false;
}

namespace {

// The shared end of both sub-profile loaders: read the manifest and cache the record, or give
// the empty record when the folder has no manifest. Only the first four members are filled,
// whatever the manifest holds.
ProfileData loadSubProfile(KXProfileManager *store, const QString &id, const QString &folder)
{
    ProfileData record;
    record.kxProfileName = id;
    record.kxProfilePath = folder;
    record.manifestPath = folder + QStringLiteral("/manifest.json");
    if (!QFileInfo::exists(record.manifestPath))
        return ProfileData();
    record.manifest = store->readProfile(record.manifestPath);
    store->addTemporaryProfileData(record);
    return record;
}

} // namespace

ProfileData KXProfileManager::loadFolderActionProfile(const QString &mainKXProfileName, const QString &subKXProfileName)
{
    if (!isProfileFolderName(mainKXProfileName) || !isProfileFolderName(subKXProfileName)) {
        logUnrecognised(mainKXProfileName + QLatin1Char(' ') + subKXProfileName);
        return ProfileData();
    }
    const QString folder = joined(joined(joined(Utilities::getKexoraProfilePath(), mainKXProfileName),
                                         QStringLiteral("profiles")),
                                  subKXProfileName);
    return loadSubProfile(this, subKXProfileName, folder);
}

ProfileData KXProfileManager::loadPluginFolderActionProfile(const QString &kxProfileName, const QString &kxProfilePath)
{
    if (kxProfilePath.isEmpty() || !kxProfilePath.endsWith(profileSuffix)) {
        logUnrecognised(kxProfilePath);
        return ProfileData();
    }
    return loadSubProfile(this, kxProfileName, kxProfilePath);
}

ProfileData KXProfileManager::getFolderProfileData(const QString &subKXProfileName, const QString &mainKXProfilePath)
{
    QMutexLocker locker(&profileDataMutex);
    // An empty main path would make every cached profile a candidate.
    if (!subKXProfileName.isEmpty() && !mainKXProfilePath.isEmpty()) {
        const QString mainPath = QDir::toNativeSeparators(mainKXProfilePath);
        for (const ProfileData &record : std::as_const(profileDataList)) {
            if (!QDir::toNativeSeparators(record.kxProfilePath).contains(mainPath))
                continue;
            const QList<ActionData> actions = readProfileActions(record);
            for (const ActionData &action : actions) {
                const QJsonValue opened = action.Settings.value(QLatin1String("ProfileUUID"));
                if (opened.isString() && opened.toString() == subKXProfileName)
                    return record;
            }
        }
    }
    qCritical().noquote() << QStringLiteral("Can not find profile") << subKXProfileName << mainKXProfilePath;
    return ProfileData();
}

/*
 * Adopts a profile folder that already lies in the profile directory: its manifest is adapted to
 * this machine, saved, and cached as a ProfileData record. One path handles a whole main profile
 * together with its sub-profiles. The other moves a single sub-profile to a new id and calls
 * itself for the children that profile opens, so folder names and the links to them change
 * together. Both hand the same manifest to the file and to addTemporaryProfileData, which keeps
 * disk and cache in step. A refused id or an absent manifest gives an empty ProfileData.
 */
#include "profile/kxprofilemanager.h"

#include "common/actionkindnames.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>

#include <cmath>

namespace {

const QString openChildUUID = ActionKinds::kProfileOpenChild;

QString joined(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

// Ids are joined into file paths, so every id is tested here before a path is built from it. The
// suffix comparison is case-sensitive: an id ending in ".kxprofile" is refused.
bool isAcceptedId(const QString &id)
{
    return id.endsWith(QLatin1String(".kxProfile")) && KXProfileManager::isValidProfileId(id);
}

// The sub-profile folders of a main profile folder, by name ignoring case.
QStringList subProfileNames(const QString &profilesFolder)
{
    return QDir(profilesFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// Accepts only JSON numbers without a fraction: 90 gives 90, while 90.5, the string "90" and a
// missing value all give 0.
int wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    return std::floor(number) == number ? int(number) : 0;
}

// A package carries the ids of the machine it was exported from; the same package imported
// twice must not give two keys one id, so every action of an imported manifest gets a new one.
QJsonObject withRenewedActionIDs(KXProfileManager *store, QJsonObject manifest)
{
    QJsonObject actions = manifest.value(QLatin1String("Actions")).toObject();
    // The keys are copied first because the loop writes back into the object it walks through.
    const QStringList keys = actions.keys();
    for (const QString &key : keys) {
        const QJsonValue value = actions.value(key);
        // An entry that is not an object has no ids to renew and stays in the manifest as it was.
        if (!value.isObject())
            continue;
        QJsonObject entry = value.toObject();
        store->renewActionIDs(entry);
        // The entry is a copy taken out of the JSON, so the new ids count only once it is put back
        // under its key.
        actions.insert(key, entry);
    }
    manifest.insert(QLatin1String("Actions"), actions);
    return manifest;
}

} // namespace

// Expects the folder to be in place under its new id. Unlike loadProfile, it neither restores nor
// rebuilds a lost manifest; without that file it returns an empty record. The main manifest is
// finished, saved and cached before the sub-profiles are visited.
ProfileData KXProfileManager::loadImportedProfile(const QString &kxProfileName)
{
    if (!isAcceptedId(kxProfileName)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法识别当前配置文件"), QStringLiteral("The current profile is not recognised"));
        return ProfileData();
    }
    const QString folder = joined(Utilities::getKexoraProfilePath(), kxProfileName);
    const QString manifestPath = joined(folder, QStringLiteral("manifest.json"));
    if (!QFileInfo(manifestPath).isFile())
        return ProfileData();

    ProfileData record;
    record.kxProfileName = kxProfileName;
    record.kxProfilePath = folder;
    record.manifestPath = manifestPath;
    QJsonObject manifest = readProfile(manifestPath).object();
    record.deviceModel = manifest.value(QLatin1String("DeviceModel")).toString();
    record.deviceUUID = manifest.value(QLatin1String("DeviceUUID")).toString();
    record.name = manifest.value(QLatin1String("Name")).toString();
    record.version = manifest.value(QLatin1String("Version")).toString();
    record.themeBackground = manifest.value(QLatin1String("ThemeBackground")).toString();
    record.themeBackgroundCover = manifest.value(QLatin1String("ThemeBackgroundCover")).toString();
    record.themeBackgroundRotateAngle = wholeNumber(manifest.value(QLatin1String("ThemeBackgroundRotateAngle")));

    // The page list names the profile by its old folder name: the first page that is not a
    // sub-profile folder stands for the main profile itself.
    const QString profiles = joined(folder, QStringLiteral("profiles"));
    const QStringList subNames = subProfileNames(profiles);
    QJsonObject pagesObject = manifest.value(QLatin1String("Pages")).toObject();
    QJsonArray pages = pagesObject.value(QLatin1String("Pages")).toArray();
    // A manifest with no page list is left without one.
    if (!pagesObject.isEmpty() && !pages.isEmpty()) {
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const QString page = pages.at(i).toString();
            // With sub-folder B and pages [B, Old], B is skipped and Old is replaced by the new
            // folder name, giving [B, new]. Only the first such page is replaced; the loop then
            // ends.
            if (subNames.contains(page))
                continue;
            const QString current = pagesObject.value(QLatin1String("Current")).toString();
            // Current is changed when it is empty, names the page being replaced, or names no page
            // in the list. If it names another listed page, that page remains the one shown.
            if (current.isEmpty() || current == page || !pages.contains(QJsonValue(current)))
                pagesObject.insert(QLatin1String("Current"), kxProfileName);
            pages.replace(i, kxProfileName);
            pagesObject.insert(QLatin1String("Pages"), pages);
            manifest.insert(QLatin1String("Pages"), pagesObject);
            break;
        }
    }

    // needToTranslateProfileName changes record.name itself and returns true only if it did, so
    // the manifest has to take over the new name here.
    if (needToTranslateProfileName(record))
        manifest.insert(QLatin1String("Name"), record.name);
    // The serial number belongs to the exporting device. Left empty, the profile counts as
    // unclaimed, and getDeviceSerialNumberProfileNameList assigns it to the device that next asks
    // with a serial number.
    manifest.insert(QLatin1String("DeviceSerialNumber"), QString());
    manifest = withRenewedActionIDs(this, manifest);
    record.manifest = QJsonDocument(manifest);
    saveProfile(manifestPath, manifest);
    addTemporaryProfileData(record);

    for (const QString &name : subNames) {
        if (!isAcceptedId(name))
            continue;
        const QString subManifest = joined(joined(profiles, name), QStringLiteral("manifest.json"));
        // The renewed ids must be on disk before the next call, because loadFolderActionProfile
        // reads the manifest file again and caches what it finds there.
        if (QFileInfo(subManifest).isFile())
            saveProfile(subManifest, withRenewedActionIDs(this, readProfile(subManifest).object()));
        loadFolderActionProfile(kxProfileName, name);
    }
    return record;
}

// Moves a sub-profile from its old id to the new one within the same main profile, then does the
// same for each child its actions open. Links are rewritten in this manifest first, and the child
// folders follow at the end under the ids chosen here.
ProfileData KXProfileManager::loadImportedFolderActionProfile(const QString &mainKXProfileName,
                                                              const QString &oldKXProfileName,
                                                              const QString &newKXProfileName)
{
    // Equal ids are refused because source and target would be one folder, and the deletion after
    // the copy would remove the profile itself.
    if (!isAcceptedId(mainKXProfileName) || !isAcceptedId(oldKXProfileName) || !isAcceptedId(newKXProfileName)
        || oldKXProfileName == newKXProfileName) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法识别当前配置文件"), QStringLiteral("The current profile is not recognised"));
        return ProfileData();
    }
    const QString profiles = joined(joined(Utilities::getKexoraProfilePath(), mainKXProfileName),
                                    QStringLiteral("profiles"));
    const QString oldFolder = joined(profiles, oldKXProfileName);
    const QString newFolder = joined(profiles, newKXProfileName);
    // Both paths are checked before anything is copied or deleted.
    if (!isInsideProfileRoot(oldFolder) || !isInsideProfileRoot(newFolder)) {
        qCritical().noquote() << QStringLiteral("Refused a profile folder outside the profile root:") << oldFolder;
        return ProfileData();
    }
    // The old folder goes only once everything of it has arrived.
    if (!Utilities::copyDirectoryFiles(oldFolder, newFolder, true)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("无法复制文件夹："),
                                                                                    QStringLiteral(
                                                                                        "Could not copy the folder: "))
                                     + oldFolder;
        return ProfileData();
    }
    // This must come before the links are examined: an action that opens the profile's own old id
    // then finds no folder, and its link is emptied.
    Utilities::deleteDir(oldFolder);

    const QString manifestPath = joined(newFolder, QStringLiteral("manifest.json"));
    // The folder has already moved at this point; without a manifest there is just nothing to
    // cache and no child to follow.
    if (!QFileInfo(manifestPath).isFile())
        return ProfileData();

    QJsonObject manifest = readProfile(manifestPath).object();
    QJsonObject actions = manifest.value(QLatin1String("Actions")).toObject();
    QHash<QString, QString> moved; // old child id -> new child id
    const QStringList keys = actions.keys();
    for (const QString &key : keys) {
        QJsonObject entry = actions.value(key).toObject();
        renewActionIDs(entry);
        if (entry.value(QLatin1String("UUID")).toString() == openChildUUID) {
            QJsonObject settings = entry.value(QLatin1String("Settings")).toObject();
            const QString child = settings.value(QLatin1String("ProfileUUID")).toString();
            QString newChild;
            if (isAcceptedId(child) && QFileInfo(joined(profiles, child)).isDir()) {
                // Two keys that open the same child must share one new id, so an id already chosen
                // in this manifest is used again.
                newChild = moved.value(child);
                if (newChild.isEmpty())
                    newChild = getNewKXProfileName(mainKXProfileName);
                if (!newChild.isEmpty())
                    moved.insert(child, newChild);
            }
            // If the child's id is refused, its folder is absent or no new id was obtained,
            // newChild is empty and the link is cleared, so it does not point at a folder that is
            // not there.
            settings.insert(QLatin1String("ProfileUUID"), newChild);
            entry.insert(QLatin1String("Settings"), settings);
        }
        actions.insert(key, entry);
    }
    manifest.insert(QLatin1String("Actions"), actions);

    ProfileData record;
    record.kxProfileName = newKXProfileName;
    record.kxProfilePath = newFolder;
    record.manifestPath = manifestPath;
    record.manifest = QJsonDocument(manifest);
    saveProfile(manifestPath, manifest);
    addTemporaryProfileData(record);

    // Each child is moved once; a child that leads back finds its old folder gone.
    const QStringList subNames = subProfileNames(profiles);
    // The listing holds all sub-profile folders of the main profile, but only those opened from
    // this manifest are in the map; the others keep their names.
    for (const QString &name : subNames) {
        if (moved.contains(name) && isAcceptedId(name))
            loadImportedFolderActionProfile(mainKXProfileName, name, moved.value(name));
    }
    return record;
}

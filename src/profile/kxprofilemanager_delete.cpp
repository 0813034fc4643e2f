/*
 * Removes profiles from disk and drops their records from the cache. A main profile is deleted in
 * one go, and the records of its sub-profiles follow. Page and folder sub-profiles share one
 * helper that calls itself for the folders their keys open. Ids are checked before a path is built
 * from them, and a record leaves the cache only after its folder is seen to be gone.
 */
#include "profile/kxprofilemanager.h"

#include "common/actionkindnames.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

const QString openChildUUID = ActionKinds::kProfileOpenChild;

// The whole path is converted, not just the added separator: on Windows C:/p and x give C:\p\x.
QString joined(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

bool isPresent(const QString &path)
{
    // exists() follows a link, so a link whose target is missing reports false; the second test
    // still counts it as present.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The folder an id names, or empty with a log line when the id could lead anywhere else: ids
// come from manifests, settings and packages.
QString checkedFolder(const QString &folder, const QString &id)
{
    if (!KXProfileManager::isValidProfileId(id)) {
        qCritical().noquote() << QStringLiteral("Refused profile id:") << id;
        return QString();
    }
    const QString path = joined(folder, id);
    // This looks at the joined path, so it also covers the folder argument, which the id check
    // never sees.
    if (!KXProfileManager::isInsideProfileRoot(path)) {
        qCritical().noquote() << QStringLiteral("Refused a profile folder outside the profile root:") << path;
        return QString();
    }
    return path;
}

// Deletes one page or folder sub-profile, then the folders its folder keys open. `open` holds
// the folders being deleted along the current chain, so a chain that leads back stops there.
bool deleteSubProfile(KXProfileManager *store, const QString &subId, const QString &mainId, QSet<QString> &open)
{
    if (subId.isEmpty() || mainId.isEmpty())
        return false;
    // checkedFolder tests just the last part of the path as an id, so the main profile's id, a
    // middle part, is tested here.
    if (!KXProfileManager::isValidProfileId(mainId)) {
        qCritical().noquote() << QStringLiteral("Refused profile id:") << mainId;
        return false;
    }
    const QString folder = checkedFolder(joined(joined(Utilities::getKexoraProfilePath(), mainId),
                                                QStringLiteral("profiles")),
                                         subId);
    if (folder.isEmpty() || !isPresent(folder))
        return false;

    // The cached record names the folders to follow; take it before it leaves the cache.
    const ProfileData record = store->getProfileData(subId, folder);
    Utilities::deleteFolder(folder);
    // Success is judged by looking at the disk again, not by what the delete call reports.
    const bool gone = !isPresent(folder);
    if (gone)
        store->removeTemporaryProfileData(subId, folder);
    else
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                                     QStringLiteral("无法删除文件夹："),
                                     QStringLiteral("Could not delete the folder: "))
                                     + folder;

    // With A opening B and B opening A, A is in the set while B is handled, so B's key back to A
    // is skipped.
    open.insert(subId);
    const QList<ActionData> actions = readProfileActions(record);
    for (const ActionData &action : actions) {
        if (action.UUID != openChildUUID)
            continue;
        const QString child = action.Settings.value(QLatin1String("ProfileUUID")).toString();
        if (child.isEmpty() || open.contains(child))
            continue;
        // Sub-profiles lie side by side under the main profile, so mainId stays the same at every
        // depth. The result is dropped: the caller hears about the folder it named, not about
        // nested ones.
        deleteSubProfile(store, child, mainId, open);
    }
    open.remove(subId);
    return gone;
}

} // namespace

bool KXProfileManager::deleteProfile(const QString &kxProfileName)
{
    if (kxProfileName.isEmpty())
        return false;
    const QString folder = checkedFolder(Utilities::getKexoraProfilePath(), kxProfileName);
    if (folder.isEmpty() || !isPresent(folder))
        return false;

    const QString profiles = joined(folder, QStringLiteral("profiles"));
    // The names are read before the delete, as there is nothing to list afterwards. A linked
    // profile yields none, because the listing would show the folders of the link's target.
    const QStringList subNames = QFileInfo(folder).isSymLink()
                                     ? QStringList()
                                     : QDir(profiles).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                                QDir::Name | QDir::IgnoreCase);
    Utilities::deleteFileOrFolder(folder);

    // Records leave the cache with their folders; what could not be removed stays known.
    for (const QString &name : subNames) {
        const QString subFolder = joined(profiles, name);
        // Checked one by one, since a delete that stops halfway may have removed some sub-folders
        // and left others.
        if (!isPresent(subFolder))
            removeTemporaryProfileData(name, subFolder);
    }
    if (isPresent(folder)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                                     QStringLiteral("无法删除文件夹："),
                                     QStringLiteral("Could not delete the folder: "))
                                     + folder;
        return false;
    }
    removeTemporaryProfileData(kxProfileName, folder);
    return true;
}

bool KXProfileManager::deletePageProfile(const QString &pageKXProfileName, const QString &mainKXProfileName)
{
    // Each call starts a new chain, so the set must be empty here.
    QSet<QString> open;
    return deleteSubProfile(this, pageKXProfileName, mainKXProfileName, open);
}

bool KXProfileManager::deleteFolderActionProfile(const QString &folderKXProfileName, const QString &mainKXProfileName)
{
    QSet<QString> open;
    return deleteSubProfile(this, folderKXProfileName, mainKXProfileName, open);
}

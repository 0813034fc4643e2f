#include "profile/kxprofilemanager.h"

#include "common/actionkindnames.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "devicemodel/utilities_supporteddevices.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {

const QString openChildUUID = ActionKinds::kProfileOpenChild;
const QString pageChangeUUID = ActionKinds::kPageChange;

QString joined(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

struct NewPage
{
    QString id;
    QString folder;
    QString manifestPath;
};

// Draws the id of a new page of the main profile and makes its folder.
bool makePageFolder(KXProfileManager *store, const QString &deviceUUID, const QString &mainKXProfileName, NewPage *page)
{
    if (mainKXProfileName.isEmpty() || !Utilities::isSoftwareSupportDevice(deviceUUID))
        return false;
    if (!mainKXProfileName.endsWith(QLatin1String(".kxProfile"))
        || !KXProfileManager::isValidProfileId(mainKXProfileName)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("主配置文件夹为空的！"), QStringLiteral("The main profile folder is empty!"));
        return false;
    }
    const QString profiles = joined(joined(Utilities::getKexoraProfilePath(), mainKXProfileName),
                                    QStringLiteral("profiles"));
    if (!KXProfileManager::makeProfileFolder(profiles)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                                     QStringLiteral("无法创建文件夹："),
                                     QStringLiteral("Could not create the folder: "))
                                     + profiles;
        return false;
    }
    page->id = store->getNewKXProfileName(mainKXProfileName);
    if (page->id.isEmpty())
        return false;
    page->folder = joined(profiles, page->id);
    page->manifestPath = joined(page->folder, QStringLiteral("manifest.json"));
    return true;
}

// Writes the page manifest and caches the page; a folder that cannot get its manifest goes
// again, so that no half-made page is loaded at the next start. A manifest that waits to be
// written (a full disk) makes the page all the same.
ProfileData writePage(KXProfileManager *store, const NewPage &page, const QString &deviceUUID,
                      const QJsonObject &actions)
{
    const QJsonObject object{
        {QStringLiteral("Actions"), actions},
        {QStringLiteral("DeviceModel"), QStringLiteral("Quagir16")},
        {QStringLiteral("DeviceUUID"), deviceUUID},
        {QStringLiteral("Name"), QString()},
        {QStringLiteral("Version"), QStringLiteral("1.0")},
    };
    if (!store->saveProfile(page.manifestPath, object) && !KXProfileManager::isWaitingToBeSaved(page.manifestPath)) {
        Utilities::deleteDir(page.folder);
        return ProfileData();
    }
    ProfileData record;
    record.kxProfileName = page.id;
    record.kxProfilePath = page.folder;
    record.manifestPath = page.manifestPath;
    record.manifest = QJsonDocument(object);
    store->addTemporaryProfileData(record);
    return record;
}

// The page ids of a main profile in page order; a profile without a page list is its own and
// only page.
QStringList pageIds(KXProfileManager *store, const QString &mainId, const QString &mainPath)
{
    QStringList ids;
    const QJsonArray pages = store->getProfilePages(mainId, mainPath).value(QLatin1String("Pages")).toArray();
    for (const QJsonValue &value : pages) {
        if (value.isString())
            ids.append(value.toString());
    }
    if (ids.isEmpty())
        ids.append(mainId);
    return ids;
}

// Gives the new page the page-change action of the profile's other pages, at the same place:
// the last page in page order that holds one decides.
void carryPageChangeAction(KXProfileManager *store, const QString &deviceUUID, const QString &mainId,
                           const NewPage &page)
{
    const QString mainPath = joined(Utilities::getKexoraProfilePath(), mainId);
    ActionData kept;
    const QStringList ids = pageIds(store, mainId, mainPath);
    for (const QString &id : ids) {
        const QString folder = KXProfileManager::pageFolderPath(mainId, mainPath, id);
        if (folder.isEmpty() || id == page.id)
            continue;
        const ProfileData record = store->getProfileData(id, folder);
        if (record.deviceUUID != deviceUUID)
            continue;
        const QList<ActionData> actions = readProfileActions(record);
        for (const ActionData &action : actions) {
            if (action.UUID == pageChangeUUID) {
                kept = action;
                break;
            }
        }
    }
    if (kept.coordinates != QLatin1String("-1,-1"))
        store->onInsertAction(page.id, page.folder, kept);
}

// The main profile folder that holds a folder sub-profile: the given one when the folder is
// there, else the main profile of a cached sub-profile with that id (a page copied from another
// profile). Empty when the folder is nowhere.
QString folderOwner(KXProfileManager *store, const QString &mainPath, const QString &folderId)
{
    if (QFileInfo(joined(joined(mainPath, QStringLiteral("profiles")), folderId)).isDir())
        return mainPath;
    const QList<ProfileData> cached = store->cachedProfiles();
    for (const ProfileData &record : cached) {
        if (record.kxProfileName != folderId)
            continue;
        const QFileInfo folder(QDir::cleanPath(QDir::fromNativeSeparators(record.kxProfilePath)));
        const QFileInfo profiles(folder.absolutePath());
        if (profiles.fileName() == QLatin1String("profiles") && folder.isDir())
            return QDir::toNativeSeparators(profiles.absolutePath());
    }
    return QString();
}

} // namespace

ProfileData KXProfileManager::createPageProfile(const QString &deviceUUID, const QString &mainKXProfileName,
                                                QJsonObject actions)
{
    NewPage page;
    if (!makePageFolder(this, deviceUUID, mainKXProfileName, &page))
        return ProfileData();
    const ProfileData record = writePage(this, page, deviceUUID, actions);
    if (!record.isValid())
        return record;
    carryPageChangeAction(this, deviceUUID, mainKXProfileName, page);
    return getProfileData(page.id, page.folder);
}

ProfileData KXProfileManager::copyPageProfile(const QString &deviceUUID, const QString &mainKXProfileName,
                                              QJsonObject actions)
{
    NewPage page;
    if (!makePageFolder(this, deviceUUID, mainKXProfileName, &page))
        return ProfileData();

    const QString mainPath = joined(Utilities::getKexoraProfilePath(), mainKXProfileName);
    const QString profiles = joined(mainPath, QStringLiteral("profiles"));
    QStringList copies;
    const QStringList keys = actions.keys();
    for (const QString &key : keys) {
        const QJsonValue value = actions.value(key);
        QJsonObject entry = value.toObject();
        QJsonObject settings = entry.value(QLatin1String("Settings")).toObject();
        if (entry.value(QLatin1String("UUID")).toString() == openChildUUID) {
            // Every folder key of the copy opens a folder of its own: a shared folder would go
            // with the first of the two keys that is deleted.
            const QString folderId = settings.value(QLatin1String("ProfileUUID")).toString();
            QString copy;
            if (!folderId.isEmpty()) {
                const QString owner = isValidProfileId(folderId) ? folderOwner(this, mainPath, folderId) : QString();
                if (!owner.isEmpty()) {
                    copy = getNewKXProfileName(mainKXProfileName);
                    if (!copy.isEmpty() && !pasteFolderActionKXProfile(owner, folderId, mainPath, copy)) {
                        Utilities::deleteDir(joined(profiles, copy));
                        copy.clear();
                    }
                    if (!copy.isEmpty())
                        copies.append(copy);
                }
                if (copy.isEmpty())
                    qCritical().noquote()
                        << QStringLiteral("The folder of a copied folder key could not be copied:") << folderId;
            }
            settings.insert(QLatin1String("ProfileUUID"), copy);
        }
        entry.insert(QLatin1String("Settings"), settings);
        // A pasted action is a new one: plugins tell actions apart by their ids.
        if (value.isObject())
            renewActionIDs(entry);
        actions.insert(key, entry);
    }

    const ProfileData record = writePage(this, page, deviceUUID, actions);
    if (!record.isValid()) {
        for (const QString &copy : std::as_const(copies))
            deleteFolderActionProfile(copy, mainKXProfileName);
        return record;
    }
    carryPageChangeAction(this, deviceUUID, mainKXProfileName, page);
    return getProfileData(page.id, page.folder);
}

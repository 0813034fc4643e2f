/*
 * Creates folder sub-profiles with a back key, and copies existing ones together with the folders
 * their keys open. A paste works depth first: nested copies are saved and cached before the
 * manifest that names them is written, and one PasteRun carries the state shared by the whole
 * descent. Copied actions get new ids, and folder keys are pointed at the new copies. If a step
 * fails, the nested copies are removed, while the target folder is left to the caller.
 */
#include "profile/kxprofilemanager.h"

#include "common/actionkindnames.h"
#include "common/kxbundle.h"
#include "common/utilities_files.h"
#include "common/pendingwrites.h"
#include "common/utilities_paths.h"
#include "devicemodel/folderbackkeys.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>

namespace {

const QString openChildUUID = ActionKinds::kProfileOpenChild;
const QString backToParentUUID = ActionKinds::kProfileBackToParent;

// Folder keys nest this deep at most; anything deeper is a damaged or hostile profile.
constexpr int maximumFolderDepth = 32;

QString joined(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

QString manifestOf(const QString &folder)
{
    return joined(folder, QStringLiteral("manifest.json"));
}

// One copy of a folder sub-profile and, depth first, of the folders its folder keys open.
struct PasteRun
{
    // Must be set before pasteFolder runs, which uses it without a null test.
    KXProfileManager *store = nullptr;
    QString parentKXProfileName;         // main profile that receives the nested copies
    QStringList chain;                   // source folders being copied, outermost first
    QList<QPair<QString, QString>> made; // nested copies: id and folder, for clean-up
};

// The two main arguments are folder paths, the two ids are folder names below their "profiles"
// folder. The first failure ends the whole paste, so the early returns leave run.chain as it
// stands; nothing reads it afterwards.
bool pasteFolder(PasteRun &run, const QString &sourceMain, const QString &sourceId, const QString &targetMain,
                 const QString &targetId)
{
    if (sourceMain.isEmpty() || sourceId.isEmpty() || targetMain.isEmpty() || targetId.isEmpty())
        return false;
    if (!KXProfileManager::isValidProfileId(sourceId) || !KXProfileManager::isValidProfileId(targetId)) {
        qCritical().noquote() << QStringLiteral("Refused profile id:") << sourceId << targetId;
        return false;
    }
    const QString sourceFolder = joined(joined(sourceMain, QStringLiteral("profiles")), sourceId);
    const QString targetFolder = joined(joined(targetMain, QStringLiteral("profiles")), targetId);
    if (!QFileInfo(sourceFolder).isDir() || !QFileInfo(manifestOf(sourceFolder)).isFile())
        return false;
    // The target is where files get written, so it is tested before anything below can create it.
    if (!KXProfileManager::isInsideProfileRoot(targetFolder)) {
        qCritical().noquote() << QStringLiteral("Refused a profile folder outside the profile root:") << targetFolder;
        return false;
    }
    // An absolute, cleaned path makes one folder compare equal however it was spelt; a loop could
    // otherwise go unnoticed.
    const QString sourceKey = QDir::cleanPath(QFileInfo(sourceFolder).absoluteFilePath());
    // The chain holds the folders above this one, so 32 levels are copied, counting the outermost,
    // and the 33rd is refused. A loop fails the paste, whereas a delete just skips the key that
    // leads back.
    if (run.chain.contains(sourceKey) || run.chain.size() >= maximumFolderDepth) {
        qCritical().noquote() << QStringLiteral("Folder keys lead back into their own folder:") << sourceFolder;
        return false;
    }

    ProfileData record = run.store->getProfileData(sourceId, sourceFolder);
    QJsonObject object = record.manifest.object();
    // Reached before any file is copied, so an empty or unreadable manifest leaves the target
    // untouched.
    if (object.isEmpty())
        return false;

    run.chain.append(sourceKey);
    QJsonObject actions = object.value(QLatin1String("Actions")).toObject();
    // The key list is taken beforehand, so replacing values inside the loop does not disturb the
    // iteration.
    const QStringList keys = actions.keys();
    for (const QString &key : keys) {
        // Qt's JSON objects are handed out as values. A change must be put back level by level:
        // settings into entry, entry into actions, actions into object.
        QJsonObject entry = actions.value(key).toObject();
        run.store->renewActionIDs(entry);
        if (entry.value(QLatin1String("UUID")).toString() == openChildUUID) {
            QJsonObject settings = entry.value(QLatin1String("Settings")).toObject();
            const QString child = settings.value(QLatin1String("ProfileUUID")).toString();
            // A refused id fails the paste as a whole, so no copy is finished with a key still
            // naming that id.
            if (!KXProfileManager::isValidProfileId(child)) {
                qCritical().noquote() << QStringLiteral("Refused profile id:") << child;
                return false;
            }
            const QString copy = run.store->getNewKXProfileName(run.parentKXProfileName);
            if (copy.isEmpty())
                return false;
            // Noted before the descent, so that a nested copy that fails halfway is still found by
            // the clean-up.
            run.made.append({copy, joined(joined(targetMain, QStringLiteral("profiles")), copy)});
            if (!pasteFolder(run, sourceMain, child, targetMain, copy))
                return false;
            // The copy's key now opens the copied folder; with the old id both keys would name the
            // same one.
            settings.insert(QLatin1String("ProfileUUID"), copy);
            entry.insert(QLatin1String("Settings"), settings);
        }
        actions.insert(key, entry);
    }
    // Only folders above the current one count as a loop. Two keys in A that both open B are
    // therefore allowed, and each gets its own copy of B.
    run.chain.removeLast();
    object.insert(QLatin1String("Actions"), actions);

    // Files first, so that the states' image names stay valid, then the new manifest over the
    // copied one.
    if (!Utilities::copyDirectoryFiles(sourceFolder, targetFolder, false)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("无法复制文件夹："),
                                                                                    QStringLiteral(
                                                                                        "Could not copy the folder: "))
                                     + sourceFolder;
        return false;
    }
    // The copied manifest still names the source's nested folders and action ids until this save
    // replaces it.
    if (!run.store->saveProfile(manifestOf(targetFolder), object))
        return false;
    // The source's record is reused for the copy: the fields set here are replaced and the others
    // carry over. It is cached last, once files and manifest have been saved.
    record.kxProfileName = targetId;
    record.kxProfilePath = targetFolder;
    record.manifestPath = manifestOf(targetFolder);
    record.manifest = QJsonDocument(object);
    run.store->addTemporaryProfileData(record);
    return true;
}

} // namespace

QString KXProfileManager::folderBackKey(const QString &deviceUUID)
{
    return FolderBackKeys::backKeyPlace(deviceUUID);
}

QString KXProfileManager::backButtonPicturePath()
{
    // The picture installed with the plugin is preferred; the path starting with ":/" names one
    // built into the program as a Qt resource.
    const QString installed = QDir::toNativeSeparators(
        KXBundle::resourcesPath()
        + QStringLiteral("/plugins/com.brenwick.kexora.profile.backtoparent.kxPlugin/Images/btn_back@2x.png"));
    if (QFileInfo(installed).isFile())
        return installed;
    return QStringLiteral(":/images/btn_back@2x.png");
}

// Changes the entry in place, but not the container it was read from, so the caller has to insert
// it again as pasteFolder does.
void KXProfileManager::renewActionIDs(QJsonObject &entry)
{
    entry.insert(QLatin1String("ActionID"), getTheUniqueActionID());
    // Steps are placed actions of their own: a copy that kept their ids would answer a
    // plugin's message for the original as well.
    if (!ActionData::isMultiStepKind(entry.value(QLatin1String("UUID")).toString()))
        return;
    QJsonArray steps = entry.value(QLatin1String("Actions")).toArray();
    // at() gives a value, so the changed step must be written back with replace().
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QJsonObject step = steps.at(i).toObject();
        step.insert(QLatin1String("ActionID"), getTheUniqueActionID());
        steps.replace(i, step);
    }
    entry.insert(QLatin1String("Actions"), steps);
}

// Makes the folder, its back key picture and its manifest, and caches the record last. An empty
// ProfileData is the answer on failure, so callers must test the result before using it.
ProfileData KXProfileManager::createFolderActionProfile(const QString &deviceUUID, const QString &mainKXProfileName)
{
    if (!mainKXProfileName.endsWith(QLatin1String(".kxProfile")) || !isValidProfileId(mainKXProfileName)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("配置文件夹路径为空的！"), QStringLiteral("The profile folder path is empty!"));
        return ProfileData();
    }
    const QString profiles = joined(joined(Utilities::getKexoraProfilePath(), mainKXProfileName),
                                    QStringLiteral("profiles"));
    if (!makeProfileFolder(profiles)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                                     QStringLiteral("无法创建文件夹："),
                                     QStringLiteral("Could not create the folder: "))
                                     + profiles;
        return ProfileData();
    }
    const QString id = getNewKXProfileName(mainKXProfileName);
    if (id.isEmpty())
        return ProfileData();
    const QString folder = joined(profiles, id);
    const QString manifestPath = manifestOf(folder);

    const QString imageName = getCustomImagesName(folder, QStringLiteral("png"));
    const QString images = joined(folder, QStringLiteral("Images"));
    // The result is not tested: the picture is optional, and whether the folder can be used is
    // decided by the manifest save below.
    makeProfileFolder(images);
    const QString picture = joined(images, imageName);
    // A missing picture leaves the state naming a file that is not there, as before; one that
    // cannot be written now waits with the folder.
    QFile source(backButtonPicturePath());
    if (source.open(QIODevice::ReadOnly))
        KXPendingWrites::instance().write(picture, source.readAll(),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther);

    const StatesData state(imageName, QString(), QString(), QString(), true, QString(), QString(), QString(), QString(),
                           8, false);
    // The back key names no folder, hence the empty ProfileUUID. Paste and delete follow keys of
    // the open-child kind, so they do not descend through this one.
    const QJsonObject back = prepareActionJsonObject(QStringLiteral("Open Folder"),
                                                     {SettingsData{QStringLiteral("ProfileUUID"), QString()}}, 0, state,
                                                     backToParentUUID);
    const QJsonObject object{
        {QStringLiteral("Actions"), QJsonObject{{folderBackKey(deviceUUID), back}}},
        {QStringLiteral("DeviceModel"), QStringLiteral("Quagir16")},
        {QStringLiteral("DeviceUUID"), deviceUUID},
        {QStringLiteral("Name"), QString()},
        {QStringLiteral("Version"), QStringLiteral("1.0")},
    };
    // A save that failed but is queued for later counts as success, and the folder is kept for it.
    // It is removed only when the manifest is neither saved nor waiting.
    if (!saveProfile(manifestPath, object) && !isWaitingToBeSaved(manifestPath)) {
        // A folder without manifest would be loaded as a broken sub-profile at the next start.
        Utilities::deleteDir(folder);
        return ProfileData();
    }

    ProfileData record;
    record.kxProfileName = id;
    record.kxProfilePath = folder;
    record.manifestPath = manifestPath;
    // Built from the object in memory, so the new folder can be used even while its manifest still
    // waits to be written.
    record.manifest = QJsonDocument(object);
    addTemporaryProfileData(record);
    return record;
}

// Runs one paste and cleans up after a failed one. The target's main path may end in a separator:
// it is cleaned first, so /p/A.kxProfile/ gives the name A.kxProfile and not an empty one.
bool KXProfileManager::pasteFolderActionKXProfile(const QString &sourceMainKXProfilePath,
                                                  const QString &sourceKXProfileName,
                                                  const QString &targetMainKXProfilePath,
                                                  const QString &targetKXProfileName)
{
    PasteRun run;
    run.store = this;
    // Nested copies are made where they are written: in the target main profile.
    run.parentKXProfileName = QFileInfo(QDir::cleanPath(targetMainKXProfilePath)).fileName();
    if (pasteFolder(run, sourceMainKXProfilePath, sourceKXProfileName, targetMainKXProfilePath, targetKXProfileName))
        return true;

    // The nested copies of a failed paste go again; the caller's own folder is the caller's.
    for (const auto &made : std::as_const(run.made)) {
        // Entries are noted before their folder is made, so some may name a folder that does not
        // exist yet. The root test is repeated because such an entry may not have passed the one
        // in pasteFolder.
        removeTemporaryProfileData(made.first, made.second);
        if (isInsideProfileRoot(made.second))
            Utilities::deleteDir(made.second);
    }
    return false;
}

bool KXProfileManager::pasteFolderActionKXProfile(const QString &sourceKXProfileName,
                                                  const QString &targetKXProfileName)
{
    if (sourceKXProfileName.isEmpty() || targetKXProfileName.isEmpty())
        return false;
    const QString main = getCurrentMainKXProfilePath();
    if (main.isEmpty())
        return false;
    // Source and target share the current main profile, so this copies a folder within one
    // profile.
    return pasteFolderActionKXProfile(main, sourceKXProfileName, main, targetKXProfileName);
}

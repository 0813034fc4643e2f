#include "profile/kxprofilemanager.h"

#include "common/actionkindnames.h"
#include "common/kxbundle.h"
#include "common/utilities_files.h"
#include "common/languageutilities.h"
#include "common/packagegate.h"
#include "common/pendingwrites.h"
#include "common/utilities_safewrite.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/devicefamilies.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/zipmanager.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonParseError>
#include <QPointer>

namespace {

const QString openChildUUID = ActionKinds::kProfileOpenChild;

QString joined(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

struct ImportRequest
{
    QString packagePath;
    bool removePackage = false;
    bool currentDeviceForm = false; // keeps the serial number and announces nothing
    QString id;                     // the new profile's id, its folder name
    QString folder;
};

// Every "ProfileUUID" of an action and of its steps.
void collectFolderIds(const QJsonObject &entry, QStringList *ids)
{
    const QJsonValue id = entry.value(QLatin1String("Settings")).toObject().value(QLatin1String("ProfileUUID"));
    if (id.isString())
        ids->append(id.toString());
    const QJsonArray steps = entry.value(QLatin1String("Actions")).toArray();
    for (const QJsonValue &step : steps)
        collectFolderIds(step.toObject(), ids);
}

// The ids a manifest uses to name folders; false with the reason when one could name a folder
// anywhere but one of the profile's own.
bool manifestIdsAreSafe(const QString &manifestPath, QString *reason)
{
    // Read as it came: a manifest that is no JSON object names nothing and loads empty.
    QFile file(manifestPath);
    const QJsonObject manifest = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                                                : QJsonObject();
    QStringList ids;
    const QJsonObject pages = manifest.value(QLatin1String("Pages")).toObject();
    ids.append(pages.value(QLatin1String("Current")).toString());
    for (const QJsonValue &page : pages.value(QLatin1String("Pages")).toArray())
        ids.append(page.toString());
    const QJsonObject actions = manifest.value(QLatin1String("Actions")).toObject();
    for (auto it = actions.constBegin(); it != actions.constEnd(); ++it)
        collectFolderIds(it.value().toObject(), &ids);
    for (const QString &id : std::as_const(ids)) {
        if (!id.isEmpty() && !KXProfileManager::isValidProfileId(id)) {
            *reason = QStringLiteral("the package names a folder it must not reach: %1").arg(id);
            return false;
        }
    }
    return true;
}

// A package's manifest must read whole: one cut short or garbled would become an empty profile
// that looks like the one the user meant to bring in. False with what is wrong, naming the entry.
bool manifestIsWhole(const QString &manifestPath, const QString &entry, QString *reason)
{
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = QStringLiteral("its %1 cannot be read (%2)").arg(entry, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (bytes.trimmed().isEmpty())
        *reason = QStringLiteral("its %1 is empty").arg(entry);
    else if (error.error != QJsonParseError::NoError)
        *reason = QStringLiteral("its %1 is damaged: %2 at byte %3 of %4")
                      .arg(entry, error.errorString())
                      .arg(error.offset)
                      .arg(bytes.size());
    else if (!document.isObject())
        *reason = QStringLiteral("its %1 holds no scene (no JSON object)").arg(entry);
    else if (document.object().isEmpty())
        *reason = QStringLiteral("its %1 holds no scene (an empty object)").arg(entry);
    else
        return true;
    return false;
}

bool packageIsSafe(const QString &folder, QString *reason)
{
    const QString manifest = joined(folder, QStringLiteral("manifest.json"));
    if (!QFileInfo(manifest).isFile()) {
        *reason = QStringLiteral("the package holds no scene manifest");
        return false;
    }
    if (!manifestIsWhole(manifest, QStringLiteral("manifest.json"), reason) || !manifestIdsAreSafe(manifest, reason))
        return false;
    const QString profiles = joined(folder, QStringLiteral("profiles"));
    const QStringList subNames = QDir(profiles).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : subNames) {
        const QString subManifest = joined(joined(profiles, name), QStringLiteral("manifest.json"));
        if (!QFileInfo(subManifest).isFile())
            continue;
        if (!manifestIsWhole(subManifest, QStringLiteral("profiles/%1/manifest.json").arg(name), reason)
            || !manifestIdsAreSafe(subManifest, reason))
            return false;
    }
    return true;
}

// Why a package did not become a profile, in the window, naming the package.
void sayImportFailed(const QString &packagePath, const QString &reason)
{
    PackageGate::refuse(PackageGate::sceneNotImported(packagePath, reason));
}

// A failed import leaves nothing behind: the new folder goes with whatever was cached of it.
void failImport(KXProfileManager *store, const ImportRequest &request, const QString &reason)
{
    const QList<ProfileData> cached = store->cachedProfiles();
    const QString prefix = request.folder + QDir::separator();
    for (const ProfileData &record : cached) {
        const QString path = QDir::toNativeSeparators(record.kxProfilePath);
        if (path == request.folder || path.startsWith(prefix))
            store->removeTemporaryProfileData(record);
    }
    if (KXProfileManager::isInsideProfileRoot(request.folder))
        Utilities::deleteDir(request.folder);
    sayImportFailed(request.packagePath, reason);
    emit store->sigImportProfileFailed(request.packagePath, reason);
}

// False when the package was refused (and that was said).
bool finishImport(KXProfileManager *store, const ImportRequest &request)
{
    QString reason;
    if (!packageIsSafe(request.folder, &reason)) {
        failImport(store, request, reason);
        return false;
    }
    ProfileData record = store->loadImportedProfile(request.id);
    if (!record.isValid()) {
        failImport(store, request, QStringLiteral("the package holds no scene manifest"));
        return false;
    }
    store->importOriginalProfile(record);

    // The keypad the profile will belong to: the current one when it is of the profile's model.
    const bool currentModel = Utilities::getCurrentDevice() == record.deviceUUID;
    const QString owner = request.currentDeviceForm ? record.deviceSerialNumber
                          : currentModel            ? Utilities::getCurrentSerialNumber()
                                                    : QString();
    // Both import forms name the new profile by the one rule: its own name, or the first free
    // copy name when a profile of that keypad has that name already.
    ProfileInformation entry(record.kxProfileName, record.kxProfilePath, record.deviceUUID,
                             store->getNewManifestProfileCopyName(record.deviceUUID, record.name, owner), QString(),
                             record.deviceSerialNumber);
    if (!request.currentDeviceForm)
        store->importYiflan8MultiKeyboradProfile(record, entry);
    entry.appIdentifier.clear();

    QJsonObject manifest = record.manifest.object();
    manifest.insert(QLatin1String("AppIdentifier"), QString());
    manifest.insert(QLatin1String("Name"), entry.name);
    if (!request.currentDeviceForm)
        manifest.insert(QLatin1String("DeviceSerialNumber"), QString());
    record.manifest = QJsonDocument(manifest);
    record.name = entry.name;
    store->saveProfileData(record);

    if (request.currentDeviceForm) {
        store->insertManifestProfileName(entry);
    } else {
        if (currentModel) {
            record.deviceSerialNumber = Utilities::getCurrentSerialNumber();
            entry.deviceSerialNumber = record.deviceSerialNumber;
        }
        store->insertManifestProfileName(entry);
        if (currentModel) {
            manifest.insert(QLatin1String("DeviceSerialNumber"), record.deviceSerialNumber);
            record.manifest = QJsonDocument(manifest);
            store->saveProfileData(record);
            emit store->sigImportProfile(record.deviceUUID, entry);
        }
    }
    // An imported profile has its backup from the start.
    store->writeFirstBackup(request.folder);
    // The package goes only once it has become a profile: a failed import keeps it.
    if (request.removePackage)
        Utilities::deleteFile(request.packagePath);
    emit store->sigImportProfileFinished(request.packagePath, request.folder);
    return true;
}

Utilities::WriteOutcome writeFailure(int errorNumber)
{
    Utilities::WriteOutcome failure;
    failure.errorNumber = errorNumber;
    failure.folder = QDir::toNativeSeparators(Utilities::getKexoraProfilePath());
    failure.reason = Utilities::writeFailureReason(errorNumber, failure.folder);
    return failure;
}

// The import run again when its turn comes among the changes that wait, on this thread.
// Ends done, failing to write again (it waits on), or given up with the reason said.
Utilities::WriteOutcome importNow(const QPointer<KXProfileManager> &store, ImportRequest request)
{
    Utilities::WriteOutcome outcome;
    if (!store)
        return outcome;
    if (!QFileInfo(request.packagePath).isFile()) {
        const QString reason = QStringLiteral("the package is no longer there");
        sayImportFailed(request.packagePath, reason);
        emit store->sigImportProfileFailed(request.packagePath, reason);
        return outcome;
    }
    const PackageGate::Refusal tooLarge = PackageGate::checkArchive(request.packagePath,
                                                                    Utilities::PackageKind::Profile);
    if (!PackageGate::pass(tooLarge)) {
        emit store->sigImportProfileFailed(request.packagePath, tooLarge.said);
        return outcome;
    }
    // A folder of that name may have come meanwhile.
    if (QFileInfo::exists(request.folder))
        request.id = store->drawNewKXProfileName(QString(), &request.folder);
    if (request.id.isEmpty())
        return writeFailure(EEXIST);
    QString message;
    int error = 0;
    if (!ZipManager::unpackNow(request.packagePath, request.folder, &message, &error)) {
        if (error != 0)
            return writeFailure(error);
        failImport(store, request, message);
        return outcome;
    }
    outcome.ok = finishImport(store, request);
    return outcome;
}

// An import that could not be written (no space left, a read-only disk) waits with the other
// unsaved changes and is done once there is room; the package stays where it is meanwhile.
void keepImportWaiting(KXProfileManager *store, const ImportRequest &request, int errorNumber)
{
    const QString name = LanguageUtilities::instance()
                             ->getTranslation(QStringLiteral("ImportWaiting"), QStringLiteral("导入场景包“%1”"))
                             .arg(QFileInfo(request.packagePath).fileName());
    const Utilities::WriteOutcome failure = writeFailure(errorNumber);
    qWarning().noquote() << "The import of" << request.packagePath
                         << "could not be written and waits:" << failure.reason;
    const QPointer<KXProfileManager> guard(store);
    KXPendingWrites::instance().keepWaiting(
        name, request.folder, [guard, request] { return importNow(guard, request); }, failure);
}

bool startImport(KXProfileManager *store, const QString &path, bool removePackage, bool currentDeviceForm)
{
    if (path.isEmpty()) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("需要导入的配置文件路径为空"),
            QStringLiteral("The path of the profile file to import is empty"));
        return false;
    }
    const QFileInfo package(path);
    if (!package.isFile() || !KXProfileManager::isImportableSuffix(package.suffix(), currentDeviceForm))
        return false;

    // Too large once unpacked, or unpacking to far more than it weighs: refused before
    // anything is copied or unpacked, with the sizes.
    const PackageGate::Refusal tooLarge = PackageGate::checkArchive(package.absoluteFilePath(),
                                                                    Utilities::PackageKind::Profile);
    if (!PackageGate::pass(tooLarge)) {
        emit store->sigImportProfileFailed(path, tooLarge.said);
        return false;
    }

    ImportRequest request;
    request.packagePath = path;
    request.removePackage = removePackage;
    request.currentDeviceForm = currentDeviceForm;
    // Always a new folder: an import never lands in an existing profile. The folder appears
    // only whole: the unpacker fills a folder beside it and renames that one, so an import cut
    // short leaves no empty profile behind.
    request.id = store->drawNewKXProfileName(QString(), &request.folder);
    if (request.id.isEmpty())
        return false;

    auto *zip = new ZipManager(ZipManager::UnPackLibrary, store);
    zip->setUnpackLimits(Utilities::packageSizeLimit(Utilities::PackageKind::Profile), ZipManager::DefaultMaxEntries,
                         Utilities::packageRatioLimit());
    const QPointer<ZipManager> guard(zip);
    QObject::connect(zip, &ZipManager::unPackageProgress, store, [](const QString &, const QString &) {});
    QObject::connect(zip, &ZipManager::unPackageError, store,
                     [store, guard, request](const QString &, const QString &, const QString &message, int error) {
                         if (guard)
                             guard->deleteLater();
                         if (error != 0)
                             keepImportWaiting(store, request, error);
                         else
                             failImport(store, request, message);
                     });
    QObject::connect(zip, &ZipManager::unPackageFinish, store,
                     [store, guard, request](const QString &, const QString &) {
                         if (guard)
                             guard->deleteLater();
                         finishImport(store, request);
                     });
    zip->unPackage(package.absoluteFilePath(), request.folder, QByteArrayLiteral("utf-8"), QString(), false);
    return true;
}

} // namespace

bool KXProfileManager::isImportableSuffix(const QString &suffix, bool currentDeviceForm)
{
    if (suffix == QLatin1String("kexoraProfile") || suffix == QLatin1String("skegrovdeckProfile"))
        return true;
    if (suffix.compare(QLatin1String("takivprofile"), Qt::CaseInsensitive) == 0)
        return true;
    return !currentDeviceForm && suffix.compare(QLatin1String("kxprofile"), Qt::CaseInsensitive) == 0;
}

bool KXProfileManager::importProfile(const QString &path)
{
    return startImport(this, path, false, false);
}

bool KXProfileManager::importProfile(const QString &path, bool removePackage)
{
    if (!removePackage)
        return false;
    return startImport(this, path, true, false);
}

bool KXProfileManager::onImportProfile_CurrentDev(QString profile)
{
    return startImport(this, profile, false, true);
}

void KXProfileManager::importTestProfile(QString deviceUUID)
{
    const QString testProfiles = joined(KXBundle::resourcesPath(), QStringLiteral("TestProfiles"));
    if (!QFileInfo(testProfiles).isDir())
        return;
    // The model's test profiles lie in a folder named after the model key.
    const QString modelFolderName = deviceUUID;
    if (!isValidProfileId(modelFolderName))
        return;
    const QString modelFolder = joined(testProfiles, modelFolderName);
    if (!QFileInfo(modelFolder).isDir())
        return;
    const QStringList files = QDir(modelFolder).entryList(QDir::Files, QDir::Unsorted);
    for (const QString &file : files)
        importProfile(joined(modelFolder, file));
}

void KXProfileManager::importOriginalProfile(ProfileData &profileData)
{
    const QString current = Utilities::getCurrentDevice();
    if (!profileData.isValid() || !DeviceDatasheet::isSameOriginType(profileData.deviceUUID, current))
        return;
    profileData.deviceUUID = current;
    profileData.deviceSerialNumber = Utilities::getCurrentSerialNumber();
    if (profileData.manifest.isObject()) {
        QJsonObject manifest = profileData.manifest.object();
        manifest.insert(QLatin1String("DeviceUUID"), profileData.deviceUUID);
        manifest.insert(QLatin1String("DeviceSerialNumber"), profileData.deviceSerialNumber);
        profileData.manifest = QJsonDocument(manifest);
    }
    saveProfileData(profileData);
}

void KXProfileManager::importYiflan8MultiKeyboradProfile(ProfileData &profileData,
                                                         ProfileInformation &profileInformation)
{
    if (profileData.name == profileInformation.name || !DeviceFamilies::isYiflan8(profileData.deviceUUID)
        || profileData.name != QLatin1String("Keyboard"))
        return;
    const QString name = QStringLiteral("Keyboard_");
    profileInformation.name = name;
    QJsonObject manifest = profileData.manifest.object();
    manifest.remove(QLatin1String("IsKeyBoard"));
    manifest.insert(QLatin1String("Name"), name);
    profileData.name = name;
    profileData.manifest = QJsonDocument(manifest);
    saveProfileData(profileData);
}

/*
 * Copies packed default profiles from the application's resources into the user's profile folder,
 * unpacks them and registers them with the profile store. importDefaultProfile() does this once
 * per installation and importCurrentDefaultProfile() for one device; both lead to
 * installPackage(), which waits in a nested event loop for the unpacker and has registerUnpacked()
 * take over the result. What was installed is noted twice, in the settings and in a record file
 * beside the profiles, and either note counts. Because the nested loop keeps delivering events, a
 * device request can arrive while another is running; m_running drops a repeated one.
 */
#include "provisioning/kxdefaultprofileinstaller.h"

#include "common/kxbundle.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "common/utilities_settings.h"
#include "common/utilities_startup.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/zipmanager.h"
#include "profile/kxprofilemanager.h"
#include "device/viewservices.h"
#include "provisioning/defaultprofiletables.h"
#include "common/kxsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// Generous: a large package on a slow disk must not be cut off half unpacked.
int &waitLimit()
{
    // In milliseconds, so two minutes. The function returns a reference to let
    // setWaitLimitForTesting() replace the value.
    static int limit = 120000;
    return limit;
}

QString packageFolderPath(const DefaultProfileTables::PackageFolder &folder)
{
    // The closing separator is needed: callers append the package name directly, and
    // installFolders() looks for a folder name enclosed by separators.
    return QDir::toNativeSeparators(KXDefaultProfileInstaller::defaultProfileRoot() + folder.modelFolder
                                    + QLatin1Char('/') + folder.language + QLatin1Char('/'));
}

bool readFlag(const QString &key)
{
    KXSettings &settings = KXSettings::instance();
    return settings.value(key, false).toBool();
}

void writeFlag(const QString &key)
{
    KXSettings &settings = KXSettings::instance();
    settings.setValue(key, true);
}

// The sets the record beside the profiles names: "firstStart", "supplementary".
bool recorded(const QString &set)
{
    QFile file(KXDefaultProfileInstaller::installedRecordPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Damaged JSON, a missing entry or a value that is not a boolean all read as false, that is,
    // as not installed.
    return QJsonDocument::fromJson(file.readAll()).object().value(set).toBool();
}

void record(const QString &set)
{
    if (recorded(set))
        return;
    const QString path = KXDefaultProfileInstaller::installedRecordPath();
    QFile in(path);
    // Starts from the existing content so that noting one set does not erase the other. A file
    // that cannot be opened or parsed starts an empty object.
    QJsonObject sets = in.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(in.readAll()).object() : QJsonObject();
    // Closed before the file is replaced, since some systems refuse to replace a file that is
    // still open.
    in.close();
    sets.insert(set, true);
    Utilities::makeFoldersSafely(QFileInfo(path).absolutePath());
    Utilities::writeFileAtomically(path, QJsonDocument(sets).toJson());
}

} // namespace

QString KXDefaultProfileInstaller::installedRecordPath()
{
    // Kept in the profile folder and not with the settings, so it still answers when the settings
    // are lost.
    return QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QStringLiteral("/.defaults-installed"));
}

bool KXDefaultProfileInstaller::firstStartDone()
{
    return Utilities::isCopyDefaultProfile() || recorded(QStringLiteral("firstStart"));
}

KXDefaultProfileInstaller::KXDefaultProfileInstaller(QObject *parent)
    : QObject(parent)
{
}

KXDefaultProfileInstaller *KXDefaultProfileInstaller::instance()
{
    // The application object becomes the parent and deletes the installer with itself. The first
    // call must come after that object is created, and no call may follow its destruction.
    static KXDefaultProfileInstaller *installer = new KXDefaultProfileInstaller(QCoreApplication::instance());
    return installer;
}

QString KXDefaultProfileInstaller::defaultProfileRoot()
{
    return QDir::toNativeSeparators(KXBundle::resourcesPath() + QStringLiteral("/defaultData/defaultProfiles/"));
}

void KXDefaultProfileInstaller::setWaitLimitForTesting(int milliseconds)
{
    // Zero or a negative value restores the default. Each installation reads the limit when it
    // sets up its timer, so a change affects the next one.
    waitLimit() = milliseconds > 0 ? milliseconds : 120000;
}

// Takes a new profile id, copies the package to "<id>.zip", unpacks it into the folder "<id>"
// beside it and registers the result. It returns after success, an error or the time limit, and
// true means that the profile is registered. Other events run during the wait, so callers must
// expect to be entered again.
bool KXDefaultProfileInstaller::installPackage(const QFileInfo &package, Variant variant, const QString &serialNumber,
                                               const QString &modelKey)
{
    KXProfileManager *store = KXProfileManager::instance();
    Utilities::makeFoldersSafely(Utilities::getKexoraProfilePath());
    const QString id = store->getNewKXProfileName(QString());
    // No folder could be made: there is nowhere to unpack to.
    if (id.isEmpty())
        return false;
    const QString destination = QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + id);
    const QString copy = destination + QStringLiteral(".zip");

    // Whatever does not become a profile leaves no folder that a later start would try to load.
    auto discard = [&] {
        // Also what waited to be made there.
        Utilities::deleteDir(destination);
        Utilities::deleteFile(copy);
    };
    if (!Utilities::copyFileToPath(package.absoluteFilePath(), copy, true)) {
        discard();
        return false;
    }

    // The outcome of this one sequence; a notification arriving after the sequence ended finds
    // the shared state marked finished and is dropped.
    struct Outcome
    {
        bool finished = false;
        bool registered = false;
    };
    // Shared ownership, because the connected functions hold copies and one of them may still run
    // after this function has returned.
    auto outcome = std::make_shared<Outcome>();
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(waitLimit());
    timer.setSingleShot(true);
    auto unpacker = std::make_unique<ZipManager>(ZipManager::UnPackLibrary);
    unpacker->set7zipLibraryFilePath(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/../Frameworks/7z.so")));
    // The loop lives on the stack. The guarded pointer becomes null when it is destroyed, so a
    // late call of end does not touch it.
    QPointer<QEventLoop> loopGuard(&loop);
    auto end = [outcome, loopGuard] {
        outcome->finished = true;
        if (loopGuard && loopGuard->isRunning())
            loopGuard->quit();
    };
    connect(&timer, &QTimer::timeout, this, end);
    connect(unpacker.get(), &ZipManager::unPackageError, this,
            [end](const QString &, const QString &, const QString &) { end(); });
    connect(unpacker.get(), &ZipManager::unPackageFinish, this,
            [this, outcome, end, destination, variant, serialNumber, modelKey](const QString &, const QString &) {
                // After a timeout the folder is being discarded or already gone, so a late success
                // must not register it.
                if (outcome->finished)
                    return;
                outcome->registered = registerUnpacked(destination, variant, serialNumber, modelKey);
                end();
            });
    unpacker->unPackage(copy, destination, QByteArrayLiteral("utf-8"), QString(), false);
    // An unpacker that answered at once needs no wait.
    if (!outcome->finished) {
        // quit() has no effect on a loop that is not running yet, so waiting after an immediate
        // answer would last until the timeout. The limit counts from here, not from the call that
        // started the unpacking.
        timer.start();
        loop.exec();
    }
    // Also covers a loop that ended for another reason, such as the application quitting.
    // Notifications from now on are ignored.
    outcome->finished = true;
    timer.stop();
    unpacker.reset();
    Utilities::deleteFile(copy);
    // Covers the error, the timeout and a refused registration alike, since registered is set by a
    // successful registration alone.
    if (!outcome->registered)
        discard();
    return outcome->registered;
}

bool KXDefaultProfileInstaller::registerUnpacked(const QString &destination, Variant variant,
                                                 const QString &serialNumber, const QString &modelKey)
{
    KXProfileManager *store = KXProfileManager::instance();
    const QString id = QFileInfo(destination).fileName();
    // While the new profile is being registered, a crash names it, not an innocent profile.
    // The pages of another model, even one of the same family, land on the wrong keys, and a
    // profile filed under another model is listed for no device: the device gets none.
    if (variant == Variant::PerDevice && !modelKey.isEmpty()) {
        const QJsonObject unpacked =
            store->readProfile(QDir(destination).filePath(QStringLiteral("manifest.json"))).object();
        // A manifest without this entry gives an empty text, which differs from the model key, so
        // such a package is refused too.
        const QString madeFor = unpacked.value(QLatin1String("DeviceUUID")).toString();
        if (madeFor != modelKey) {
            qInfo().noquote() << QStringLiteral("Default profile \"%1\" is made for %2, not for %3: not installed")
                                     .arg(unpacked.value(QLatin1String("Name")).toString(), madeFor, modelKey);
            return false;
        }
    }
    // From here on each way out has to clear this note again, as the failure branch and the end of
    // the function do.
    Utilities::updateLoadingErrorInfo(id);
    ProfileData record = store->loadImportedProfile(id);
    if (record.kxProfileName.isEmpty() || record.kxProfilePath.isEmpty()) {
        Utilities::updateLoadingErrorInfo(QString());
        return false;
    }

    ProfileInformation entry(record.kxProfileName, record.kxProfilePath, record.deviceUUID,
                             store->getNewManifestProfileCopyName(record.deviceUUID, record.name, QString()));
    store->importYiflan8MultiKeyboradProfile(record, entry);
    // A first start keeps the serial number that came with the package; a device install puts the
    // caller's number into both the entry and the record.
    if (variant == Variant::FirstStart) {
        entry.deviceSerialNumber = record.deviceSerialNumber;
    } else {
        entry.deviceSerialNumber = serialNumber;
        record.deviceSerialNumber = serialNumber;
    }
    const QJsonObject manifest = record.manifest.object();
    entry.appIdentifier = manifest.value(QLatin1String("AppIdentifier")).toString();
    for (int i = 0; i < 3; ++i)
        entry.appIdentifierList[i] = manifest.value(QStringLiteral("AppIdentifier%1").arg(i)).toString();

    // The store may have chosen another name for the copy. The manifest is then rewritten so that
    // the file, the record and the entry agree on it.
    if (entry.name != record.name) {
        record.name = entry.name;
        QJsonObject changed = record.manifest.object();
        changed.insert(QStringLiteral("AppIdentifier"), entry.appIdentifier);
        for (int i = 0; i < 3; ++i)
            changed.insert(QStringLiteral("AppIdentifier%1").arg(i), entry.appIdentifierList.at(i));
        changed.insert(QStringLiteral("Name"), entry.name);
        // Put back into the record because the next block starts from it; otherwise writing the
        // serial number would save the old name again.
        record.manifest = QJsonDocument(changed);
        store->saveProfile(record.manifestPath, changed);
        store->addTemporaryProfileData(record);
    }
    if (variant == Variant::PerDevice && !serialNumber.isEmpty()) {
        QJsonObject changed = record.manifest.object();
        changed.insert(QStringLiteral("DeviceSerialNumber"), serialNumber);
        record.manifest = QJsonDocument(changed);
        store->saveProfile(record.manifestPath, changed);
        store->addTemporaryProfileData(record);
    }
    // Comes after the manifest has its final name and serial number, as does the backup that
    // follows.
    store->insertManifestProfileName(entry);
    store->writeFirstBackup(record.kxProfilePath);
    Utilities::updateLoadingErrorInfo(QString());
    return true;
}

void KXDefaultProfileInstaller::installFolders(const QList<QString> &folderPaths, const QStringList &packages,
                                               bool probeKrezek7)
{
    for (const QString &folder : folderPaths) {
        // Marks the supplementary set as done because a first start already tries its folders. The
        // separators keep "Krezek7V25" from matching. The mark depends on the path, not on whether
        // a package is found.
        if (probeKrezek7 && folder.contains(QDir::toNativeSeparators(QStringLiteral("/Krezek7/")))) {
            writeFlag(supplementaryFlagKey());
            record(QStringLiteral("supplementary"));
        }
        for (const QString &name : packages) {
            const QFileInfo package(folder + name);
            // Missing packages are normal, as the same names are tried in every folder. The result
            // of an installation is not used, so one failure does not stop the rest.
            if (package.exists())
                installPackage(package, Variant::FirstStart, QString());
        }
    }
}

void KXDefaultProfileInstaller::importDefaultProfile()
{
    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    const int languageIndex = Utilities::getLanguage(editionId);
    // Once the first start is done, the supplementary set is all that can still be due.
    if (firstStartDone()) {
        // Settings that were lost (or come from before the record) learn it again from the
        // record, and the record learns it from older settings: each set is installed once.
        if (!Utilities::isCopyDefaultProfile()) {
            qWarning() << "The settings do not know that the default profiles were installed; the record beside the "
                          "profiles does, so they are not installed again";
            Utilities::alreadyCopyDefaultProfile();
        }
        record(QStringLiteral("firstStart"));
        const bool supplementaryDone = readFlag(supplementaryFlagKey()) || recorded(QStringLiteral("supplementary"));
        if (!supplementaryDone) {
            QList<QString> paths;
            for (const auto &folder : DefaultProfileTables::supplementaryFolders(editionId, languageIndex))
                paths << packageFolderPath(folder);
            installFolders(paths, DefaultProfileTables::supplementaryPackages(), false);
        }
        // Set even when the edition has no supplementary folders, so the question is settled for
        // later starts.
        writeFlag(supplementaryFlagKey());
        record(QStringLiteral("supplementary"));
        return;
    }
    // An unreadable edition configuration says nothing about which profiles to install: the
    // first start is tried again next time instead of being marked done with nothing installed.
    if (editionId.isEmpty())
        return;
    QList<QString> paths;
    for (const auto &folder :
         DefaultProfileTables::firstStartFolders(editionId, languageIndex, Utilities::getCurrentDevice()))
        paths << packageFolderPath(folder);
    installFolders(paths, DefaultProfileTables::firstStartPackages(editionId), true);
    // Noted after the whole list was tried, whether or not anything was installed. A start that is
    // cut short before this runs again next time.
    Utilities::alreadyCopyDefaultProfile();
    record(QStringLiteral("firstStart"));
}

void KXDefaultProfileInstaller::importCurrentDefaultProfile(QString modelKey, const QString &serialNumber, bool install)
{
    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    QString language = DefaultProfileTables::deviceLanguage(editionId,
                                                            LanguageUtilities::instance()->currentLanguage());
    if (modelKey.isEmpty())
        modelKey = Utilities::getCurrentDevice();
    QString modelFolder = DefaultProfileTables::DeviceNameToPreferredPathName(modelKey);
    if (modelFolder.isEmpty())
        modelFolder = DefaultProfileTables::DeviceNameToDevicePathName(modelKey, editionId);
    // Without install the function acts just when a reset of the current data was requested.
    if (!install && !Utilities::isResetCurrentData())
        return;

    // The line break keeps the two parts apart: "ab" with "c" and "a" with "bc" give different
    // keys.
    const QString runKey = modelKey + QLatin1Char('\n') + serialNumber;
    if (m_running.contains(runKey))
        return;
    // No return may be added between here and the removal at the end, or this device would be
    // refused from then on.
    m_running.insert(runKey);

    QString folder = packageFolderPath({modelFolder, language});
    if (!QFileInfo(folder).isDir()) {
        modelFolder = DefaultProfileTables::getDefaultMapDeviceName(modelKey, modelFolder);
        // The fallback knows two languages: "zh" stays and any other, "zh_HK" included, becomes
        // "en". For family 0 the model folder stays the same, so this is a second try in that
        // language.
        if (language != QLatin1String("zh"))
            language = QStringLiteral("en");
        folder = packageFolderPath({modelFolder, language});
    }
    if (!modelFolder.isEmpty()) {
        for (const QString &name : DefaultProfileTables::devicePackages(editionId)) {
            const QFileInfo package(folder + name);
            if (package.exists())
                installPackage(package, Variant::PerDevice, serialNumber, modelKey);
        }
    }
    Utilities::updateResetCurrentDataState(false);

    if (DefaultProfileTables::hasDefaultBackgroundVideo(modelFolder)) {
        // The video lies directly in the model folder and is shared by all its languages.
        const QString video = QDir::toNativeSeparators(defaultProfileRoot() + modelFolder
                                                       + QStringLiteral("/default.mp4"));
        // The device being provisioned gets the video, not whichever device is current.
        if (QFileInfo::exists(video))
            KXServices::get<DefaultBackgroundVideos>().installDefaultVideo(modelKey, serialNumber, video);
    }
    m_running.remove(runKey);
}

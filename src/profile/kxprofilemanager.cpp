/*
 * Keeps the loaded profiles in memory, saves their manifests and hands out new action ids, folder
 * names and image names. Lookups read the cached list and do not load from disk. Saving replaces
 * the cached record first and then passes the manifest to KXPendingWrites, which holds on to what
 * could not be written; the checks for profile folders therefore ask both the disk and that queue.
 * profileDataMutex guards the list and is released before a manifest is written.
 */
#include "profile/kxprofilemanager.h"

#include "common/utilities_files.h"
#include "common/utilities_json.h"
#include "profile/actiondata.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "common/pendingwrites.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>

KXProfileManager *KXProfileManager::instancePointer = nullptr;

namespace {

// A random source that keeps returning taken names must not hang the program.
constexpr int maximumDraws = 10000;

// A local static is built on first use, so the order of static initialisation does not matter. It
// starts empty, which randomText takes to mean the real generator.
KXProfileManager::RandomTextSource &randomTextSource()
{
    static KXProfileManager::RandomTextSource source;
    return source;
}

QString joined(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

} // namespace

// ---- Singleton ---------------------------------------------------------------------------------

KXProfileManager *KXProfileManager::instance()
{
    if (!instancePointer)
        instancePointer = new KXProfileManager();
    return instancePointer;
}

// May be called twice, since deleting null does nothing. Pointers from earlier instance() calls
// dangle afterwards, and the next call builds a new manager.
void KXProfileManager::release()
{
    delete instancePointer;
    instancePointer = nullptr;
}

KXProfileManager::KXProfileManager(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<ProfileInformation>("ProfileInformation");
    qRegisterMetaType<ProfileData>("ProfileData");
    connect(this, &KXProfileManager::sigImportProfile_CurrentDev, this, &KXProfileManager::onImportProfile_CurrentDev);
    KXPendingWrites &pending = KXPendingWrites::instance();
    connect(&pending, &KXPendingWrites::saveFailed, this, &KXProfileManager::sigSaveFailed);
    connect(&pending, &KXPendingWrites::allSaved, this, &KXProfileManager::sigUnsavedChangesSaved);
}

KXProfileManager::~KXProfileManager() = default;

// ---- Cache of loaded profiles ------------------------------------------------------------------

ProfileData KXProfileManager::getProfileData(const QString &kxProfileName, const QString &kxProfilePath)
{
    // Returns a copy taken under the lock, so changing it leaves the cache alone until it goes
    // back through addTemporaryProfileData or saveProfileData. A miss is logged and gives a
    // default record.
    QMutexLocker locker(&profileDataMutex);
    for (const ProfileData &record : std::as_const(profileDataList)) {
        if (record.isSameProfile(kxProfileName, kxProfilePath))
            return record;
    }
    qCritical().noquote() << QStringLiteral("Can not find profile") << kxProfileName << kxProfilePath;
    return ProfileData();
}

void KXProfileManager::addTemporaryProfileData(const ProfileData &profileData)
{
    // Keeps one record for a profile: a match is replaced where it stands, otherwise the record
    // goes to the end. Lists that cachedProfiles handed out earlier keep their old content.
    QMutexLocker locker(&profileDataMutex);
    for (ProfileData &record : profileDataList) {
        if (record.isSameProfile(profileData)) {
            record = profileData;
            return;
        }
    }
    profileDataList.append(profileData);
}

bool KXProfileManager::saveProfileData(const ProfileData &profileData)
{
    // The cache comes first, so readers see the new manifest even when the write fails. The result
    // speaks for the disk alone: false does not mean that the cache was left as it was.
    addTemporaryProfileData(profileData);
    return saveProfile(profileData.manifestPath, profileData.manifest);
}

bool KXProfileManager::removeTemporaryProfileData(const ProfileData &profileData)
{
    return removeTemporaryProfileData(profileData.kxProfileName, profileData.kxProfilePath);
}

bool KXProfileManager::removeTemporaryProfileData(const QString &kxProfileName, const QString &kxProfilePath)
{
    // Drops the cached record and leaves the files on disk. One match is enough, since
    // addTemporaryProfileData stores no second one.
    QMutexLocker locker(&profileDataMutex);
    for (qsizetype i = 0; i < profileDataList.size(); ++i) {
        if (profileDataList.at(i).isSameProfile(kxProfileName, kxProfilePath)) {
            profileDataList.removeAt(i);
            return true;
        }
    }
    return false;
}

QList<ProfileData> KXProfileManager::cachedProfiles()
{
    QMutexLocker locker(&profileDataMutex);
    return profileDataList;
}

// ---- Manifest files ----------------------------------------------------------------------------

bool KXProfileManager::writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    // Manifests and their copies may hold a password action's password: the user's alone.
    return Utilities::writeFileAtomically(QDir::toNativeSeparators(path), bytes);
}

// True only when the bytes reached the disk. False includes a manifest that is waiting in the
// queue, which isWaitingToBeSaved can tell apart.
bool KXProfileManager::saveProfile(const QString &path, const QJsonDocument &document)
{
    // A write that fails waits with every other unsaved change, and the user is told.
    return KXPendingWrites::instance().write(path, document.toJson(QJsonDocument::Indented)).kept
           == KXPendingWrites::Kept::Written;
}

bool KXProfileManager::saveProfile(const QString &path, const QJsonObject &object)
{
    return saveProfile(path, QJsonDocument(object));
}

bool KXProfileManager::isWaitingToBeSaved(const QString &path)
{
    QByteArray ignored;
    return KXPendingWrites::instance().waitingContent(path, &ignored);
}

bool KXProfileManager::existsOrWaits(const QString &path)
{
    // Waiting folders and waiting files are asked for separately; the disk alone would miss what
    // could not be written yet.
    return QFileInfo::exists(path) || KXPendingWrites::instance().isWaitingFolder(path) || isWaitingToBeSaved(path);
}

// Unlike saveProfile, this counts a folder that is still waiting as success.
bool KXProfileManager::makeProfileFolder(const QString &folder)
{
    // A folder that cannot be made now waits to be made, with what goes into it.
    return KXPendingWrites::instance().makeFolder(folder).isKept();
}

bool KXProfileManager::hasUnsavedChanges()
{
    return !KXPendingWrites::instance().isEmpty();
}

void KXProfileManager::retryUnsavedChanges()
{
    KXPendingWrites::instance().retry();
}

// ---- Names -------------------------------------------------------------------------------------

void KXProfileManager::setRandomTextSourceForTesting(RandomTextSource source)
{
    randomTextSource() = std::move(source);
}

QString KXProfileManager::randomText(quint32 length, bool upper, bool lower)
{
    const RandomTextSource &source = randomTextSource();
    return source ? source(length, upper, lower) : Utilities::getRandomString(length, upper, lower);
}

// The id is unique among the cached profiles; those not loaded are not looked at. It is not
// reserved: it counts as used once an action that carries it is in the cache. The lock is held
// from the scan to the end.
QString KXProfileManager::getTheUniqueActionID()
{
    QMutexLocker locker(&profileDataMutex);
    QSet<QString> used;
    for (const ProfileData &record : std::as_const(profileDataList)) {
        const QList<ActionData> actions = readProfileActions(record);
        for (const ActionData &action : actions) {
            // Steps carry ids of their own: those of every kind with steps count, strip items
            // and carousel steps included.
            if (ActionData::isMultiStepKind(action.UUID)) {
                for (const QJsonValue &step : action.Actions) {
                    const QString id = step.toObject().value(QLatin1String("ActionID")).toString();
                    if (!id.isEmpty())
                        used.insert(id);
                }
            }
            if (!action.ActionID.isEmpty())
                used.insert(action.ActionID);
        }
    }
    QString candidate;
    do {
        // Groups of 8, 4, 4, 4 and 12 characters and four dashes make 36. The single arg call
        // fills the places in one pass, so drawn text is not searched for place markers.
        candidate = QStringLiteral("%1-%2-%3-%4-%5")
                        .arg(randomText(8, false, true), randomText(4, false, true), randomText(4, false, true),
                             randomText(4, false, true), randomText(12, false, true));
    } while (used.contains(candidate));
    return candidate;
}

// Only chooses a name; getNewKXProfileName makes the folder. On success *folder holds the full
// path, on failure it is left untouched and the reason is already logged.
QString KXProfileManager::drawNewKXProfileName(const QString &parentKXProfileName, QString *folder)
{
    const QString root = Utilities::getKexoraProfilePath();
    QString subProfiles;
    if (!parentKXProfileName.isEmpty()) {
        // The parent name becomes part of a path, so one such as "../x" is refused before it can
        // lead out of the root.
        if (!isValidProfileId(parentKXProfileName)) {
            qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                                         QStringLiteral("无法创建配置文件夹："),
                                         QStringLiteral("Could not create the profile folder: "))
                                         + parentKXProfileName;
            return QString();
        }
        subProfiles = joined(joined(root, parentKXProfileName), QStringLiteral("profiles"));
    }
    const KXPendingWrites &pending = KXPendingWrites::instance();
    // A folder waiting to be made is not on disk yet; without asking the queue its name could be
    // given out twice.
    const auto taken = [&pending](const QString &path) {
        return QFileInfo::exists(path) || pending.isWaitingFolder(path);
    };
    for (int draw = 0; draw < maximumDraws; ++draw) {
        const QString candidate = QStringLiteral("%1-%2-%3-%4-%5.kxProfile")
                                      .arg(randomText(8, true, false), randomText(4, true, false),
                                           randomText(4, true, false), randomText(4, true, false),
                                           randomText(12, true, false));
        // A sub-profile's name is tested against the root too, so it differs from the main
        // profiles there. The validity test matters for a replaced random source, which may return
        // unusable text.
        if (!isValidProfileId(candidate) || taken(joined(root, candidate)))
            continue;
        if (!subProfiles.isEmpty() && taken(joined(subProfiles, candidate)))
            continue;
        *folder = joined(subProfiles.isEmpty() ? root : subProfiles, candidate);
        return candidate;
    }
    qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                                 QStringLiteral("无法创建配置文件夹："),
                                 QStringLiteral("Could not create the profile folder: "))
                                 + root;
    return QString();
}

QString KXProfileManager::getNewKXProfileName(const QString &parentKXProfileName)
{
    // The folder is made at once, so the next draw finds the name taken whether the folder is on
    // disk or waiting.
    QString folder;
    const QString candidate = drawNewKXProfileName(parentKXProfileName, &folder);
    if (candidate.isEmpty())
        return QString();
    // One level only: a missing parent folder is a failure, not something to make up. A
    // profile's folder is the user's alone: its manifests can hold a password.
    if (makeProfileFolder(folder))
        return candidate;
    qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                                 QStringLiteral("无法创建配置文件夹："),
                                 QStringLiteral("Could not create the profile folder: "))
                                 + folder;
    return QString();
}

QString KXProfileManager::getCustomImagesName(const QString &kxProfilePath, const QString &suffix)
{
    // Hidden and system entries are listed too, so their names count as taken. A missing Images
    // folder gives an empty list, and the first draw is then free.
    const QStringList taken = QDir(joined(kxProfilePath, QStringLiteral("Images")))
                                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (int draw = 0; draw < maximumDraws; ++draw) {
        const QString name = randomText(27, true, false);
        if (!taken.contains(name + QLatin1Char('.') + suffix))
            return name + QLatin1Char('.') + suffix;
    }
    qCritical().noquote() << QStringLiteral("getCustomImagesName: no free name in") << kxProfilePath;
    return QString();
}

// ---- Folder format -----------------------------------------------------------------------------

QJsonObject KXProfileManager::prepareActionJsonObject(const QString &name, const QList<SettingsData> &settings,
                                                      int state, const StatesData &statesData, const QString &uuid)
{
    QList<QPair<QString, QJsonValue>> pairs;
    pairs.reserve(settings.size());
    for (const SettingsData &setting : settings)
        pairs.append({setting.key, setting.value});
    return ActionData::newActionObject(name, pairs, state, statesData, uuid);
}

// Accepts what can stand as one folder name below the root. Two dots are refused anywhere, so
// "a..b" fails as well, while "A.kxProfile" passes. Whether the folder exists is not asked.
bool KXProfileManager::isValidProfileId(const QString &id)
{
    return !id.isEmpty() && id != QLatin1String(".") && !id.contains(QLatin1String(".."))
           && !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\')) && !id.contains(QChar(0));
}

QString KXProfileManager::pageFolderPath(const QString &mainKXProfileName, const QString &mainKXProfilePath,
                                         const QString &pageKXProfileName)
{
    // An empty main path would otherwise give a "/profiles" folder at the top of the file system.
    if (mainKXProfilePath.isEmpty())
        return QString();
    // The main profile counts as a page whose folder is the main folder itself; this test comes
    // before the id check, so its name is not validated. Another page B of /p/A is at
    // /p/A/profiles/B.
    if (pageKXProfileName == mainKXProfileName)
        return QDir::toNativeSeparators(mainKXProfilePath);
    if (!isValidProfileId(pageKXProfileName))
        return QString();
    return joined(joined(mainKXProfilePath, QStringLiteral("profiles")), pageKXProfileName);
}

bool KXProfileManager::isInsideProfileRoot(const QString &path)
{
    return Utilities::isPathInsideFolder(path, Utilities::getKexoraProfilePath());
}

// ---- Front-application monitor -----------------------------------------------------------------

void KXProfileManager::registerApplications(const ProfileInformation &profileInformation)
{
    // A profile bound to two applications makes two registrations, alike but for appIdentifier.
    // With nothing bound, nothing is registered.
    for (const QString &application : profileInformation.boundApplications()) {
        ProfileInformation registration = profileInformation;
        registration.appIdentifier = application;
        MonitorDisplayFrontApplicationTool::instance()->addMonitorApplication(registration);
    }
}

void KXProfileManager::unregisterApplications(const ProfileInformation &profileInformation)
{
    // Rebuilds the registrations from the given record, so pass it as it was when registered: an
    // application unbound from it in the meantime would not be removed from the monitor.
    for (const QString &application : profileInformation.boundApplications()) {
        ProfileInformation registration = profileInformation;
        registration.appIdentifier = application;
        MonitorDisplayFrontApplicationTool::instance()->removeMonitorApplication(registration);
    }
}

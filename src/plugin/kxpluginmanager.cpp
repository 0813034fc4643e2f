/*
 * Reads plugin manifests from the built-in and the installed plugin folders, keeps those that pass
 * the checks, and answers which plugin provides an action and whether it counts as removed for a
 * keypad model. Each collection is scanned at the first call of its getter; the lookups by name or
 * action start no scan and see only what is listed so far. Action lookups use an index built on
 * demand, and the removal answers have a cache of their own. Whatever changes a manifest list must
 * call forgetActionIndex afterwards, which empties both, or old answers would remain.
 */
#include "plugin/kxpluginmanager.h"

#include "common/actionkinds.h"
#include "common/filewatch.h"
#include "common/kxbundle.h"
#include "profile/plugindata.h"
#include "common/utilities_account.h"
#include "common/utilities_json.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "common/utilities_startup.h"
#include "devicemodel/modelgroups.h"
#include "plugin/pluginmanifestcheck.h"
#include "common/kxservices.h"
#include "plugin/pluginneighbours.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSysInfo>

#include <algorithm>

// The manager object, loading of the two manifest collections, lookups by action UUID and the
// version checks.

KXPluginManager *KXPluginManager::instancePointer = nullptr;
// Once set, instance() returns null instead of creating a second manager, so late callers during
// shutdown must be ready for null.
bool KXPluginManager::instancePointerRelease = false;
QRecursiveMutex KXPluginManager::releaseMutex;

namespace {

bool isBuiltInPluginFolderName(const QString &name)
{
    if (!name.endsWith(QLatin1String(".kxPlugin"), Qt::CaseSensitive))
        return false;
    // A built-in plugin folder qualifies when its name contains the folder of one of our kinds.
    static const QStringList builtIn = ActionKinds::pluginFolders();
    // The kind's folder may stand anywhere in the name, but the ending has to match exactly,
    // including case.
    for (const QString &folder : builtIn) {
        if (name.contains(folder, Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool isInstalledPluginFolderName(const QString &path)
{
    return path.endsWith(QLatin1String(".kxPlugin"), Qt::CaseSensitive)
           || path.endsWith(QLatin1String(".takivPlugin"), Qt::CaseSensitive);
}

// The minimum version of the manifest's "OS" entry for this platform; empty when none names it.
QString linuxMinimumVersion(const QJsonObject &manifest)
{
    // The first entry for "linux" decides, even if it has no minimum version. The empty string
    // returned then, or when no entry matches, counts as no requirement in
    // isSystemVersionMeetRequirements.
    for (const QJsonValue &entry : manifest.value(QLatin1String("OS")).toArray()) {
        const QJsonObject os = entry.toObject();
        if (os.value(QLatin1String("Platform")).toString() == QLatin1String("linux"))
            return os.value(QLatin1String("MinimumVersion")).toString();
    }
    return QString();
}

// Joins the two parts without a separator, so the parent must end with one, as both plugin paths
// set in the constructor do.
QString absoluteFolder(const QString &parent, const QString &name)
{
    return QDir::toNativeSeparators(QDir(parent + name).absolutePath());
}

} // namespace

// The manifest of a folder after the checks every plugin must pass; an empty object with the
// reason logged otherwise.
QJsonObject KXPluginManager::readCheckedManifest(const QString &folderPath)
{
    QString error;
    const QString manifestPath = folderPath + QStringLiteral("/manifest.json");
    const QJsonObject manifest = PluginData::readManifestObject(manifestPath, &error);
    // An empty object without a read error is not turned away here; it goes on to the manifest
    // check like any other.
    if (manifest.isEmpty() && !error.isEmpty()) {
        qWarning().noquote()
            << QStringLiteral("Plugin folder \"%1\" skipped: field \"manifest.json\": %2").arg(folderPath, error);
        return QJsonObject();
    }
    const PluginManifestCheck::Problem problem = PluginManifestCheck::checkManifest(manifest);
    if (!problem.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Plugin folder \"%1\" skipped: field \"%2\" %3")
                                    .arg(folderPath, problem.field, problem.reason);
        return QJsonObject();
    }
    return manifest;
}

// ---- Singleton -----------------------------------------------------------------------------------

// The answers isPluginRemoved gave, by model and action, with the watches that say when what they
// were read from changed: the installed plugins' folder (a plugin folder added or removed) and the
// store's records file. The lists of plugins tell of their own changes (forgetActionIndex).
struct KXPluginManager::RemovedAnswers
{
    QMutex mutex;
    QHash<QString, bool> answers;
    quint64 generation = 0; // counts the forgetting, so that an answer worked out meanwhile is not kept
    const PluginStoreRecords *store = nullptr;
    QString pluginsFolder;
    QString storeFile;
    std::unique_ptr<FileWatch> folderWatch;
    std::unique_ptr<FileWatch> storeWatch;

    // The caller must hold the mutex. Raising the generation also disqualifies answers being
    // worked out at this moment, which are not in the hash yet and so cannot be cleared.
    void forgetLocked()
    {
        answers.clear();
        ++generation;
    }
    // Forgets what a change made stale and watches again; under the lock.
    void followLocked(const PluginStoreRecords *currentStore, const QString &currentFolder, const QString &currentFile)
    {
        // A missing folder watch means this is the first call. A different store object, plugins
        // folder or records file also makes the old watches useless, so it is treated like a
        // reported change.
        const bool moved = !folderWatch || store != currentStore || pluginsFolder != currentFolder
                           || storeFile != currentFile;
        if (!moved && !folderWatch->changed() && !(storeWatch && storeWatch->changed()))
            return;
        forgetLocked();
        store = currentStore;
        pluginsFolder = currentFolder;
        storeFile = currentFile;
        // The watches go first: a change made while the answers are worked out is told by them.
        folderWatch = std::make_unique<FileWatch>(pluginsFolder, FileWatch::Scope::Folder);
        // Without a records file there is nothing to watch; removedNow then marks answers that
        // depend on the store as not to be kept.
        storeWatch = storeFile.isEmpty() ? nullptr : std::make_unique<FileWatch>(storeFile);
    }
};

// Only sets the paths and creates the empty answer cache; no folder is read until a collection is
// first asked for. Both paths end with a separator because folder names are appended to them
// directly.
KXPluginManager::KXPluginManager(LanguageUtilities *languageUtilities, QObject *parent)
    : QObject(parent)
    , languageUtilities(languageUtilities)
    , privatePluginsPath(
          QDir::toNativeSeparators(QDir(KXBundle::resourcesPath()).absolutePath() + QStringLiteral("/plugins/")))
    , thirdPartyPluginsPath(QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/plugins/")))
    , removedAnswers(new RemovedAnswers)
{
}

// The deletion stands here because RemovedAnswers is defined in this source file, and its members
// can only be destroyed where the full type is known.
void KXPluginManager::RemovedAnswersEnd::operator()(RemovedAnswers *answers) const
{
    delete answers;
}

// The arguments matter only for the call that creates the manager; later calls return the existing
// object and ignore them.
KXPluginManager *KXPluginManager::instance(LanguageUtilities *languageUtilities, QObject *parent)
{
    if (instancePointerRelease)
        return nullptr;
    if (!instancePointer)
        instancePointer = new KXPluginManager(languageUtilities, parent);
    return instancePointer;
}

void KXPluginManager::release()
{
    if (instancePointerRelease)
        return;
    // The flag is set before the deletion, so a call of instance() from a destructor gets null
    // instead of the half-destroyed object.
    instancePointerRelease = true;
    delete instancePointer;
    instancePointer = nullptr;
}

KXPluginManager *KXPluginManager::existingInstance()
{
    return instancePointer;
}

bool KXPluginManager::isInstancePointerRelease()
{
    return instancePointerRelease;
}

void KXPluginManager::allowNewInstanceForTesting()
{
    if (instancePointer) {
        // release() returns at once when the flag is set, so it is cleared first to make sure the
        // old manager is really deleted. The last line clears it again because release() sets it.
        instancePointerRelease = false;
        release();
    }
    instancePointerRelease = false;
}

void KXPluginManager::setSoftwareUUID(const QString &uuid)
{
    softwareUUID = uuid;
}

void KXPluginManager::setSoftwareCategory(const QString &category)
{
    softwareCategory = category;
}

QStringList KXPluginManager::getStoreDeviceArray(const QString &pluginName) const
{
    return KXServices::get<PluginStoreRecords>().getDeviceArrayByPluginName(pluginName);
}

QList<QPair<QString, QString>> KXPluginManager::connectedKeypads()
{
    QList<QPair<QString, QString>> listed;
    // Drops keypads with an empty first part and repeated pairs, keeping the order of first
    // appearance. Two pairs count as the same only if both parts match.
    for (const QPair<QString, QString> &keypad : KXServices::get<PluginKeypads>().connectedKeypads()) {
        if (!keypad.first.isEmpty() && !listed.contains(keypad))
            listed.append(keypad);
    }
    return listed;
}

// ---- Manifest collections -------------------------------------------------------------------------

QHash<QString, QJsonObject> KXPluginManager::getPrivatePluginsData()
{
    // The scan runs once; later calls return the kept collection, including plugins that
    // listPlugin has added since.
    if (!privatePluginsLoaded)
        loadPrivatePlugins();
    return privatePlugins;
}

QList<QPair<QString, QJsonObject>> KXPluginManager::getThirdPartyPluginsData()
{
    if (!thirdPartyPluginsLoaded)
        loadThirdPartyPlugins();
    return thirdPartyPlugins;
}

void KXPluginManager::loadPrivatePlugins()
{
    if (privatePluginsLoaded)
        return;
    const QDir folder(privatePluginsPath);
    if (folder.exists()) {
        const QFileInfoList entries = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            // Folders with other names are passed over silently, while a folder with a fitting
            // name and a bad manifest is logged by readCheckedManifest.
            if (!isBuiltInPluginFolderName(entry.fileName()))
                continue;
            const QJsonObject manifest = readCheckedManifest(entry.absoluteFilePath());
            if (!manifest.isEmpty())
                privatePlugins.insert(entry.fileName(), manifest);
        }
    }
    forgetActionIndex();
    privatePluginsLoaded = true;
}

void KXPluginManager::loadThirdPartyPlugins()
{
    if (thirdPartyPluginsLoaded)
        return;
    const QDir folder(thirdPartyPluginsPath);
    if (folder.exists()) {
        QFileInfoList entries = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        // Oldest first. Where the file system keeps no creation time the modification time
        // stands in; equal times keep the name order.
        auto created = [](const QFileInfo &info) {
            const QDateTime birth = info.birthTime();
            return birth.isValid() ? birth : info.lastModified();
        };
        // The order has consequences: when two installed plugins list the same action UUID,
        // actionPlace takes the one that comes first, so the older plugin keeps the action.
        std::stable_sort(entries.begin(), entries.end(),
                         [&created](const QFileInfo &a, const QFileInfo &b) { return created(a) < created(b); });
        for (const QFileInfo &entry : std::as_const(entries)) {
            const QString path = entry.absoluteFilePath();
            if (!isInstalledPluginFolderName(path))
                continue;
            // A start that dies while a plugin loads leaves its path for the next start.
            Utilities::updateLoadingErrorInfo(path);
            listPlugin(path);
            Utilities::updateLoadingErrorInfo(QString());
        }
    }
    thirdPartyPluginsLoaded = true;
}

// Returns true only if the plugin entered one of the two collections. The checks run in a fixed
// order and the first failure is logged and ends the work, so a plugin with several problems
// reports just one of them.
bool KXPluginManager::listPlugin(const QString &folderPath)
{
    const QFileInfo folder(folderPath);
    const QJsonObject manifest = readCheckedManifest(folder.absoluteFilePath());
    if (manifest.isEmpty())
        return false;
    const QString name = folder.fileName();
    // A plugin marked PrivateAPI joins the private collection here, before the code and version
    // checks, which therefore do not apply to it. An entry with the same folder name is replaced.
    if (manifest.value(QLatin1String("PrivateAPI")).toBool()) {
        privatePlugins.insert(name, manifest);
        forgetActionIndex();
        return true;
    }
    const PluginManifestCheck::CodeChoice code = PluginManifestCheck::chooseCode(manifest, folder.absoluteFilePath());
    if (!code.refusal.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Plugin folder \"%1\" skipped: field \"%2\" %3")
                                    .arg(folder.absoluteFilePath(), code.refusal.field, code.refusal.reason);
        return false;
    }
    const QString software =
        manifest.value(QLatin1String("Software")).toObject().value(QLatin1String("MinimumVersion")).toString();
    if (!isSoftwareVersionMeetRequirements(software)) {
        qWarning().noquote()
            << QStringLiteral("Plugin folder \"%1\" skipped: field \"Software.MinimumVersion\" asks for %2, this is %3")
                   .arg(folder.absoluteFilePath(), software, Utilities::getSoftwareVersion());
        return false;
    }
    const QString system = linuxMinimumVersion(manifest);
    if (!isSystemVersionMeetRequirements(system)) {
        qWarning().noquote() << QStringLiteral(
                                    "Plugin folder \"%1\" skipped: field \"OS\" asks for system %2, this is %3")
                                    .arg(folder.absoluteFilePath(), system, QSysInfo::productVersion());
        return false;
    }
    // Appends without looking for an earlier entry of the same name. To list a changed folder
    // again, call forgetThirdPartyPlugin first; otherwise getThirdPartyPluginData keeps finding
    // the old manifest.
    thirdPartyPlugins.append(qMakePair(name, manifest));
    forgetActionIndex();
    return true;
}

// Gives an empty object for an unknown folder name and also before the private plugins have been
// loaded.
QJsonObject KXPluginManager::getPrivatePluginData(const QString &folderName) const
{
    return privatePlugins.value(folderName);
}

void KXPluginManager::forgetThirdPartyPlugin(const QString &folderName)
{
    // Running from the end keeps the remaining indexes valid after a removal. Every entry of that
    // name goes, and the loaded flag stays set, so the folder is not scanned again.
    for (int i = thirdPartyPlugins.size() - 1; i >= 0; --i) {
        if (thirdPartyPlugins.at(i).first == folderName)
            thirdPartyPlugins.removeAt(i);
    }
    forgetActionIndex();
}

QJsonObject KXPluginManager::getThirdPartyPluginData(const QString &folderName) const
{
    for (const auto &entry : thirdPartyPlugins) {
        if (entry.first == folderName)
            return entry.second;
    }
    return QJsonObject();
}

// ---- Lookups --------------------------------------------------------------------------------------

void KXPluginManager::forgetActionIndex()
{
    {
        // The two mutexes are taken one after the other, never together, so this function imposes
        // no locking order between them.
        QMutexLocker lock(&actionIndexMutex);
        actionIndexBuilt = false;
        actionIndex.clear();
    }
    QMutexLocker lock(&removedAnswers->mutex);
    removedAnswers->forgetLocked();
}

// The caller must hold actionIndexMutex, for the call and for as long as it uses the result: the
// pointer leads into the hash and dies when the index is cleared. The public lookups therefore
// copy what they need before unlocking. Null means that no listed plugin has the action.
const KXPluginManager::ActionPlace *KXPluginManager::actionPlace(const QString &actionUUID) const
{
    if (!actionIndexBuilt) {
        // The first plugin that lists an action wins, private plugins first, as a search would.
        auto add = [this](const QString &folder, const QJsonObject &manifest) {
            for (const QJsonValue &value : manifest.value(QLatin1String("Actions")).toArray()) {
                const QJsonObject action = value.toObject();
                const QJsonValue uuid = action.value(QLatin1String("UUID"));
                // Skips actions whose UUID is missing or not a string. The test for an existing
                // key is what lets the first plugin win, since insert would replace the earlier
                // entry.
                if (uuid.isString() && !action.isEmpty() && !actionIndex.contains(uuid.toString()))
                    actionIndex.insert(uuid.toString(), ActionPlace{folder, action});
            }
        };
        // The private plugins sit in a hash, so among themselves their order is not defined; only
        // their precedence over the installed ones is.
        for (auto it = privatePlugins.constBegin(); it != privatePlugins.constEnd(); ++it)
            add(absoluteFolder(privatePluginsPath, it.key()), it.value());
        for (const auto &entry : thirdPartyPlugins)
            add(absoluteFolder(thirdPartyPluginsPath, entry.first), entry.second);
        actionIndexBuilt = true;
    }
    const auto it = actionIndex.constFind(actionUUID);
    return it == actionIndex.constEnd() ? nullptr : &it.value();
}

QString KXPluginManager::findPluginPathByUUID(const QString &actionUUID) const
{
    if (actionUUID.isEmpty())
        return QString();
    QMutexLocker lock(&actionIndexMutex);
    const ActionPlace *place = actionPlace(actionUUID);
    return place ? place->folder : QString();
}

QJsonObject KXPluginManager::findActionDataFromPluginByUUID(const QString &actionUUID) const
{
    if (actionUUID.isEmpty())
        return QJsonObject();
    QMutexLocker lock(&actionIndexMutex);
    const ActionPlace *place = actionPlace(actionUUID);
    return place ? place->action : QJsonObject();
}

QStringList KXPluginManager::getApplicationToMonitorByActionUUID(const QString &actionUUID) const
{
    return getApplicationToMonitorByPluginPath(findPluginPathByUUID(actionUUID));
}

// Goes by the manifest in the given folder, not by the loaded collections, so it also works for a
// plugin that was never listed. An empty path, as for an unknown action, gives an empty list.
QStringList KXPluginManager::getApplicationToMonitorByPluginPath(const QString &pluginPath) const
{
    if (pluginPath.isEmpty())
        return QStringList();
    return PluginManifestCheck::applicationsToMonitor(Utilities::getManifestJsonData(pluginPath));
}

// Answers from the cache where it can and otherwise asks removedNow. With the manager already
// released, every action counts as removed.
bool KXPluginManager::isPluginRemoved(const QString &modelKey, const QString &actionUUID)
{
    KXPluginManager *manager = instance();
    if (!manager)
        return true;
    const PluginStoreRecords &store = KXServices::get<PluginStoreRecords>();
    RemovedAnswers &kept = *manager->removedAnswers;
    // The line break keeps the parts apart: without it, model "a" with action "bc" and model "ab"
    // with action "c" would share one key.
    const QString key = modelKey + QLatin1Char('\n') + actionUUID;
    quint64 generation = 0;
    {
        QMutexLocker lock(&kept.mutex);
        // Has to come before the lookup, since it drops answers that a change in the folder or the
        // records has made stale.
        kept.followLocked(&store, Utilities::getKexoraPluginsPath(), store.recordsFile());
        const auto found = kept.answers.constFind(key);
        if (found != kept.answers.constEnd())
            return found.value();
        generation = kept.generation;
    }
    bool keep = true;
    // Runs without the cache lock, so other threads can use the cache meanwhile. Two threads may
    // work out the same answer, which costs time but gives one entry.
    const bool removed = manager->removedNow(modelKey, actionUUID, &keep);
    QMutexLocker lock(&kept.mutex);
    // If the generation was 5 before the work and a plugin was listed meanwhile, it is now 6: the
    // answer still goes to the caller but is not stored, because it may rest on the old list.
    if (keep && kept.generation == generation)
        kept.answers.insert(key, removed);
    return removed;
}

// The caller sets keep to true beforehand; it is changed only on the paths that consult the store.
// The earlier returns depend on the manifest lists alone, whose changes already empty the cache.
bool KXPluginManager::removedNow(const QString &modelKey, const QString &actionUUID, bool *keep) const
{
    const QString folder = findPluginPathByUUID(actionUUID);
    // An action that no listed plugin provides counts as removed, but an empty UUID does not,
    // since it names no action at all.
    if (folder.isEmpty())
        return !actionUUID.isEmpty();
    const QString name = QFileInfo(folder).fileName();
    QJsonObject manifest = getThirdPartyPluginData(name);
    if (manifest.isEmpty())
        manifest = getPrivatePluginData(name);
    // A plugin without actions in its manifest is never reported as removed.
    if (manifest.value(QLatin1String("Actions")).toArray().isEmpty())
        return false;
    const bool builtIn = manifest.value(QLatin1String("PrivateAPI")).toBool();
    // The streaming plugin is offered on these models only where the store lists it; the other
    // built-in plugins are always there.
    const bool restricted = ModelGroups::isStreamingRestrictedModel(modelKey)
                            && name == QLatin1String("com.brenwick.kexora.obsstudio.kxPlugin");
    if (builtIn && !restricted)
        return false;
    // What the store records is read from here on: kept only while its file is watched.
    *keep = !KXServices::get<PluginStoreRecords>().recordsFile().isEmpty();
    const QStringList storeModels = getStoreDeviceArray(name);
    // For a restricted built-in plugin an empty store list means removed, unlike the installed
    // plugins below, for which the folder on disk then decides.
    if (builtIn)
        return !storeModels.contains(modelKey);
    if (storeModels.isEmpty())
        return !QFileInfo::exists(Utilities::getKexoraPluginsPath() + QLatin1Char('/') + name);
    // If the store lists models A and B for the plugin, it counts as removed on model C even
    // though its folder is still there.
    return !storeModels.contains(modelKey);
}

// An unknown action passes an empty plugin path on to the helper, together with the category and
// UUID set through the two setters.
QString KXPluginManager::getActionCategory(const QString &actionUUID) const
{
    return Utilities::getActionCategory(actionUUID, findPluginPathByUUID(actionUUID), softwareCategory, softwareUUID);
}

QString KXPluginManager::getPluginCategory(const QString &pluginId, const QString &pluginsFolder) const
{
    return Utilities::getPluginCategory(pluginId, pluginsFolder, softwareCategory, softwareUUID);
}

// ---- Versions -------------------------------------------------------------------------------------

bool KXPluginManager::isSoftwareVersionMeetRequirements(const QString &minimumVersion)
{
    return Utilities::softwareVersionMeets(minimumVersion);
}

// Compares against the version of the running system; the overload below takes that version as an
// argument, so it can be asked about another one.
bool KXPluginManager::isSystemVersionMeetRequirements(const QString &minimumVersion)
{
    return isSystemVersionMeetRequirements(minimumVersion, QSysInfo::productVersion());
}

bool KXPluginManager::isSystemVersionMeetRequirements(const QString &minimumVersion, const QString &systemVersion)
{
    if (minimumVersion.isEmpty())
        return true;
    const QList<int> have = Utilities::versionParts(systemVersion);
    const QList<int> need = Utilities::versionParts(minimumVersion);
    // Only the parts both versions have are compared. With {22, 4} present and {22, 4, 1} needed,
    // n is 2 and the last 1 plays no part.
    const int n = int(std::min(have.size(), need.size()));
    // With no common part, as when one version yields no numbers, or with more than three, nothing
    // is compared and the requirement counts as met.
    if (n < 1 || n > 3)
        return true;
    return Utilities::versionAtLeast(have, need, n);
}

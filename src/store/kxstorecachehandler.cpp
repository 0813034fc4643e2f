/*
 * Keeps a JSON record of downloaded store items, one array per kind, where each record carries its
 * names, its paths and the device models it serves. Queries load the document through readCache,
 * which shares one parsed copy behind a mutex. Changes follow one path: load the document, edit
 * copies of the root object and its array, put them back, then hand the root to writeCache. Some
 * queries also check the disk, so a record alone does not prove that a plugin or scene is still
 * there. Plugin lookups can fall back on a built-in configuration, and a default cache can be
 * merged into the user's own.
 */
#include "store/kxstorecachehandler.h"

#include "common/filestamp.h"
#include "common/kxbundle.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "common/utilities_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

namespace {

// These two are the top-level keys of the cache file, so changing a value here would cut the code
// off from records already saved.
const QString Plugins = QStringLiteral("plugins");
const QString Scenes = QStringLiteral("scenes");

// Guards the entry points that take a kind from outside, so an unknown kind cannot add a new
// top-level array to the file.
bool isKind(const QString &kind)
{
    return KXStoreCacheHandler::kinds().contains(kind);
}

// A scene counts as present only while its folder still holds manifest.json as a regular file; an
// empty folder left behind does not count.
bool sceneIsThere(const QJsonObject &record)
{
    const QString folder = record.value(QStringLiteral("localFile")).toString();
    // Without the check for an empty folder name, the path would become "/manifest.json" at the
    // root of the file system.
    return !folder.isEmpty() && QFileInfo(folder + QStringLiteral("/manifest.json")).isFile();
}

// The cache as last read or written. The press road and every key picture ask it which models a
// plugin is for, so it is parsed once and again only when the file changed on disk (a write of
// ours replaces the kept copy at once).
struct KeptCache
{
    QMutex mutex;
    // Empty while nothing usable is kept. The real path always ends in a file name, so an empty
    // value never matches it and forces a read.
    QString path;
    FileStamp stamp;
    // When the kept document was read or written. It is compared with the stamp to tell whether
    // the file had settled by then.
    qint64 readNs = 0;
    QJsonDocument document;
};

KeptCache &keptCache()
{
    // Built on first use and shared by every caller in the process; its fields are touched only
    // with its mutex held.
    static KeptCache kept;
    return kept;
}

// The file's document, or failure when it cannot be opened. With `create`, a missing file is made
// empty first (the folder must exist), as the writers need it.
bool readCache(QJsonDocument &document, bool create)
{
    const QString path = KXStoreCacheHandler::storeCacheFilePath();
    KeptCache &kept = keptCache();
    {
        // Held only for this block. The mutex is not recursive and is locked again after the
        // parse, so keeping it through the whole function would deadlock.
        QMutexLocker lock(&kept.mutex);
        const FileStamp stamp = FileStamp::of(path);
        // The kept copy serves only if the file exists, the path and stamp are the same, and the
        // stamp had already settled when the copy was taken. Without the last test, a second
        // change close behind the first could leave an equal stamp and go unseen.
        if (stamp.exists && kept.path == path && kept.stamp == stamp && stamp.settledBefore(kept.readNs)) {
            // Qt shares the data behind a QJsonDocument until one side changes it, so this copy is
            // cheap and a caller's edits do not reach the kept one.
            document = kept.document;
            return true;
        }
    }
    QFile file(path);
    if (!file.exists()) {
        if (!create || !QFileInfo(QFileInfo(path).absolutePath()).isDir())
            return false;
        if (!Utilities::writeFileAtomically(path, QByteArray()))
            return false;
    }
    // The stamp and the time are taken before the read: a change while reading is read again
    // next time.
    const qint64 readNs = FileStamp::nowNs();
    const FileStamp stamp = FileStamp::of(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    document = QJsonDocument::fromJson(file.readAll());
    QMutexLocker lock(&kept.mutex);
    kept.path = path;
    kept.stamp = stamp;
    kept.readNs = readNs;
    kept.document = document;
    return true;
}

// Replaced whole through a temporary file, so a crash mid-write never loses the record.
bool writeCache(const QJsonObject &root)
{
    const QString path = KXStoreCacheHandler::storeCacheFilePath();
    const QJsonDocument document(root);
    KeptCache &kept = keptCache();
    // Held across the file write as well, so two writers cannot leave the kept document of one
    // beside the file contents of the other. Code that already holds this mutex must not call in
    // here.
    QMutexLocker lock(&kept.mutex);
    if (!Utilities::writeFileAtomically(path, document.toJson(QJsonDocument::Indented))) {
        // After a failed write the kept copy is dropped, and the next read goes to the file
        // itself.
        kept.path.clear();
        return false;
    }
    // What was just written is what the file holds, but its stamp settles only a while later; till
    // then a read parses the file again, as for a change from elsewhere.
    kept.path = path;
    kept.readNs = FileStamp::nowNs();
    kept.stamp = FileStamp::of(path);
    kept.document = document;
    return true;
}

// Either name is enough, and an empty name never matches. With title "Clock" and an empty
// fileName, only the title decides; with both empty, nothing matches.
bool matches(const QJsonObject &record, const QString &title, const QString &fileName)
{
    return (!title.isEmpty() && record.value(QStringLiteral("title")).toString() == title)
           || (!fileName.isEmpty() && record.value(QStringLiteral("fileName")).toString() == fileName);
}

// Gives the index of the first match, or -1. The comparison is exact, including upper and lower
// case.
int findRecord(const QJsonArray &records, const QString &title, const QString &fileName)
{
    for (int i = 0; i < records.size(); ++i) {
        if (matches(records.at(i).toObject(), title, fileName))
            return i;
    }
    return -1;
}

bool listsModel(const QJsonObject &record, const QString &model)
{
    const QJsonArray devices = record.value(QStringLiteral("device")).toArray();
    for (const QJsonValue &device : devices) {
        if (device.toString() == model)
            return true;
    }
    return false;
}

// Only the first record with this fileName counts. If its device list is empty the result is
// empty, even when a later duplicate lists models.
QStringList devicesOfFirst(const QJsonArray &records, const QString &fileName)
{
    QStringList result;
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        if (record.value(QStringLiteral("fileName")).toString() != fileName)
            continue;
        for (const QJsonValue &device : record.value(QStringLiteral("device")).toArray())
            result << device.toString();
        break;
    }
    return result;
}

QString nativeEntry(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

} // namespace

const QStringList &KXStoreCacheHandler::kinds()
{
    static const QStringList listed{QStringLiteral("plugins"), QStringLiteral("icons"), QStringLiteral("scenes"),
                                    QStringLiteral("music"), QStringLiteral("sounds")};
    return listed;
}

QString KXStoreCacheHandler::storeCacheFilePath()
{
    return Utilities::getKexoraStoreCachePath() + QStringLiteral("/StoreCache.json");
}

QString KXStoreCacheHandler::defaultPluginsCachePath()
{
    return QDir::toNativeSeparators(KXBundle::resourcesPath()
                                    + QStringLiteral("/defaultData/defaultPluginsCache.json"));
}

// An unknown kind, a missing file and a kind with no records all give an empty array, and nothing
// is created on disk. An empty modelKey turns the filter off, so records that list no model are
// returned too.
QJsonArray KXStoreCacheHandler::getDownloadedStoreCacheData(const QString &kind, const QString &modelKey)
{
    QJsonDocument document;
    if (!isKind(kind) || !readCache(document, false))
        return {};
    const QJsonArray records = document.object().value(kind).toArray();
    if (modelKey.isEmpty())
        return records;
    QJsonArray result;
    for (const QJsonValue &value : records) {
        if (listsModel(value.toObject(), modelKey))
            result.append(value);
    }
    return result;
}

QJsonArray KXStoreCacheHandler::getDownloadedPluginsData(const QString &modelKey)
{
    return getDownloadedStoreCacheData(QStringLiteral("plugins"), modelKey);
}

QJsonArray KXStoreCacheHandler::getDownloadedIconsData(const QString &modelKey)
{
    return getDownloadedStoreCacheData(QStringLiteral("icons"), modelKey);
}

QJsonArray KXStoreCacheHandler::getDownloadedMusicData(const QString &modelKey)
{
    return getDownloadedStoreCacheData(QStringLiteral("music"), modelKey);
}

QJsonArray KXStoreCacheHandler::getDownloadedSoundsData(const QString &modelKey)
{
    return getDownloadedStoreCacheData(QStringLiteral("sounds"), modelKey);
}

// Records an install or uninstall for the current device model. Take a plugin listed for ["A"]:
// installing on B gives ["A","B"], installing on B again changes nothing, uninstalling on B gives
// ["A"], and uninstalling on A removes the record.
void KXStoreCacheHandler::updateStoreCacheData(const QString &kind, const QString &title, const QString &fileName,
                                               const QString &localFile, const QString &serverFile,
                                               const QString &operation)
{
    QJsonDocument document;
    if (!isKind(kind) || !readCache(document, true))
        return;
    // Qt's JSON objects and arrays are values, so each edited copy must be put back into its
    // parent: devices into record, record into records, records into root.
    QJsonObject root = document.object();
    QJsonArray records = root.value(kind).toArray();
    const int position = findRecord(records, title, fileName);
    const QString model = Utilities::getCurrentDevice();

    if (operation == QLatin1String("install")) {
        if (position < 0) {
            QJsonObject record;
            record.insert(QStringLiteral("title"), title);
            record.insert(QStringLiteral("fileName"), fileName);
            record.insert(QStringLiteral("localFile"), localFile);
            record.insert(QStringLiteral("serverFile"), serverFile);
            record.insert(QStringLiteral("device"), QJsonArray{model});
            // New records go to the front, so the latest install comes first in the list.
            records.insert(0, record);
        } else {
            QJsonObject record = records.at(position).toObject();
            QJsonArray devices = record.value(QStringLiteral("device")).toArray();
            if (!listsModel(record, model)) {
                devices.append(model);
                record.insert(QStringLiteral("device"), devices);
            }
            // A record without a title can only have been found by its fileName, so the title is
            // filled in here. A title already present is kept, as are the stored paths.
            if (!title.isEmpty() && record.value(QStringLiteral("title")).toString().isEmpty())
                record.insert(QStringLiteral("title"), title);
            records.replace(position, record);
        }
    } else if (operation == QLatin1String("uninstall") && position >= 0) {
        // Other kinds lose the whole record at once, whatever models it lists; only plugins are
        // released model by model.
        if (kind != Plugins) {
            records.removeAt(position);
        } else {
            QJsonObject record = records.at(position).toObject();
            QJsonArray devices = record.value(QStringLiteral("device")).toArray();
            for (int i = 0; i < devices.size(); ++i) {
                if (devices.at(i).toString() == model) {
                    devices.removeAt(i);
                    break;
                }
            }
            // Also true when the list was empty from the start, so a plugin record that serves no
            // model does not survive an uninstall.
            if (devices.isEmpty()) {
                records.removeAt(position);
            } else {
                record.insert(QStringLiteral("device"), devices);
                records.replace(position, record);
            }
        }
    }
    root.insert(kind, records);
    writeCache(root);
}

// A query that can also write: it needs both a record and the plugin's entry on disk, and when the
// entry is gone it removes every matching record and saves the cache.
bool KXStoreCacheHandler::isPluginInstall(const QString &title, const QString &fileName)
{
    QJsonDocument document;
    if (!readCache(document, true) || document.isEmpty())
        return false;
    QJsonObject root = document.object();
    QJsonArray records = root.value(Plugins).toArray();
    const int position = findRecord(records, title, fileName);
    if (position < 0)
        return false;
    // The name comes from the record, not from the argument, because the match may have been made
    // by title alone.
    const QString folder = records.at(position).toObject().value(QStringLiteral("fileName")).toString();
    if (QFileInfo::exists(nativeEntry(Utilities::getKexoraPluginsPath(), folder)))
        return true;
    // The plugin is gone from disk: its stale records go too.
    for (int i = records.size() - 1; i >= 0; --i) {
        // Going from the end to the start keeps the indexes still to be visited valid after a
        // removal.
        if (matches(records.at(i).toObject(), title, fileName))
            records.removeAt(i);
    }
    root.insert(Plugins, records);
    writeCache(root);
    return false;
}

// Looks only at the disk; the cache is not consulted.
bool KXStoreCacheHandler::isPluginExist(const QString &fileName)
{
    return QFileInfo::exists(nativeEntry(Utilities::getKexoraPluginsPath(), fileName));
}

bool KXStoreCacheHandler::isIconExist(const QString &name)
{
    return QFileInfo::exists(nativeEntry(Utilities::getKexoraIconsPath(), name));
}

bool KXStoreCacheHandler::isSceneInstalled(const QString &title)
{
    QJsonDocument document;
    if (title.isEmpty() || !readCache(document, false))
        return false;
    for (const QJsonValue &value : document.object().value(Scenes).toArray()) {
        const QJsonObject record = value.toObject();
        // A record whose folder is gone does not end the search, since a later one with the same
        // title may still be present.
        if (record.value(QStringLiteral("title")).toString() == title && sceneIsThere(record))
            return true;
    }
    return false;
}

void KXStoreCacheHandler::forgetRemovedScenes()
{
    QJsonDocument document;
    if (!readCache(document, false))
        return;
    QJsonObject root = document.object();
    const QJsonArray records = root.value(Scenes).toArray();
    QJsonArray kept;
    for (const QJsonValue &value : records) {
        if (sceneIsThere(value.toObject()))
            kept.append(value);
    }
    // Records are only ever left out, so equal sizes mean nothing changed. Returning here avoids a
    // needless write, which would also change the stamp and cause another parse.
    if (kept.size() == records.size())
        return;
    root.insert(Scenes, kept);
    writeCache(root);
}

// Tells whether no model needs the plugin any more: there is no record, or the record found lists
// no device. It is meaningful after the uninstall was recorded: with ["A","B"], uninstalling on B
// leaves ["A"] and gives false. An unreadable cache also gives false, so the folder is not given
// up on missing knowledge.
bool KXStoreCacheHandler::isDeletePluginDir(const QString &title, const QString &fileName)
{
    QJsonDocument document;
    if (!readCache(document, true))
        return false;
    if (document.isEmpty())
        return true;
    const QJsonArray records = document.object().value(Plugins).toArray();
    const int position = findRecord(records, title, fileName);
    if (position < 0)
        return true;
    return records.at(position).toObject().value(QStringLiteral("device")).toArray().isEmpty();
}

QStringList KXStoreCacheHandler::getDeviceArrayByPluginName(const QString &fileName)
{
    QJsonDocument document;
    QStringList result;
    if (readCache(document, false))
        result = devicesOfFirst(document.object().value(Plugins).toArray(), fileName);
    // The fallback applies both when the cache has no such record and when its record lists no
    // models.
    if (result.isEmpty())
        result = getDeviceArrayByPluginName2(fileName);
    return result;
}

QStringList KXStoreCacheHandler::getDeviceArrayByPluginName2(const QString &fileName)
{
    // Built into the program: it never changes while the program runs.
    static const QJsonArray builtIn = [] {
        QFile file(QStringLiteral(":/CoreConfiguration/pluginConfig.json"));
        // The result is computed once, so a failure here leaves the list empty for the rest of the
        // run.
        if (!file.open(QIODevice::ReadOnly))
            return QJsonArray();
        return QJsonDocument::fromJson(file.readAll()).object().value(Plugins).toArray();
    }();
    return devicesOfFirst(builtIn, fileName);
}

// Goes through all the records instead of stopping at the first match, because with duplicates a
// later one may be the one that lists the current model. The disk is not checked.
bool KXStoreCacheHandler::isPluginEnabled(const QString &title, const QString &fileName)
{
    QJsonDocument document;
    if (!readCache(document, true) || document.isEmpty())
        return false;
    const QString model = Utilities::getCurrentDevice();
    for (const QJsonValue &value : document.object().value(Plugins).toArray()) {
        const QJsonObject record = value.toObject();
        if (matches(record, title, fileName) && listsModel(record, model))
            return true;
    }
    return false;
}

// Adds the plugins and models of a default cache to the user's cache without removing anything. It
// returns false when the defaults cannot be read or parsed, or when the result cannot be saved.
bool KXStoreCacheHandler::mergeStoreCacheData(const QString &defaultCachePath)
{
    QFile source(defaultCachePath);
    if (!source.exists() || !source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    source.close();
    const QJsonDocument defaults = QJsonDocument::fromJson(bytes);
    if (defaults.isEmpty())
        return false;

    const QString path = storeCacheFilePath();
    // With no cache yet, the default file is copied byte for byte, so all its kinds arrive; into
    // an existing cache only the plugins are merged.
    if (!QFileInfo::exists(path)) {
        return Utilities::writeFileAtomically(path, bytes);
    }
    QJsonDocument document;
    if (!readCache(document, false))
        return false;
    QJsonObject root = document.object();
    QJsonArray records = root.value(Plugins).toArray();
    for (const QJsonValue &value : defaults.object().value(Plugins).toArray()) {
        const QJsonObject given = value.toObject();
        // Only real names correspond: two records without a title are not the same plugin.
        const int position = findRecord(records, given.value(QStringLiteral("title")).toString(),
                                        given.value(QStringLiteral("fileName")).toString());
        if (position < 0) {
            // Appended records are searched in the following rounds, so a plugin given twice in
            // the defaults is merged into one record.
            records.append(given);
            continue;
        }
        QJsonObject record = records.at(position).toObject();
        QJsonArray devices = record.value(QStringLiteral("device")).toArray();
        for (const QJsonValue &device : given.value(QStringLiteral("device")).toArray()) {
            if (!listsModel(record, device.toString())) {
                devices.append(device.toString());
                // Updated inside the loop so that listsModel sees the models just added: merging
                // ["A","B","B"] into ["A"] gives ["A","B"].
                record.insert(QStringLiteral("device"), devices);
            }
        }
        records.replace(position, record);
    }
    root.insert(Plugins, records);
    return writeCache(root);
}

// Reads the default file anew on each call. The first record with this fileName decides, and it
// must list modelKey for the answer to be true.
bool KXStoreCacheHandler::isDefaultPlugin(const QString &modelKey, const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    // Beside the program, not beside whatever the working folder happens to be.
    QFile file(defaultPluginsCachePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (document.isEmpty())
        return false;
    for (const QJsonValue &value : document.object().value(Plugins).toArray()) {
        const QJsonObject record = value.toObject();
        if (record.value(QStringLiteral("fileName")).toString() == fileName)
            return listsModel(record, modelKey);
    }
    return false;
}

bool KXStoreCacheHandler::deletePluginCacheData(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    QJsonDocument document;
    if (!readCache(document, false) || document.isEmpty())
        return false;
    QJsonObject root = document.object();
    QJsonArray records = root.value(Plugins).toArray();
    // Here upper and lower case are treated alike, unlike in findRecord, so "Clock" also finds a
    // record named "clock".
    const QString wanted = fileName.toLower();
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i).toObject().value(QStringLiteral("fileName")).toString().toLower() == wanted) {
            // The record goes with its whole device list, not just the current model, and only the
            // first match is removed.
            records.removeAt(i);
            break;
        }
    }
    root.insert(Plugins, records);
    writeCache(root);
    return false;
}

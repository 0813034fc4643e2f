/*
 * Runs a caller's edit over the settings of the actions stored in profiles and saves the manifests
 * it changed. Cached records go first, then the manifests found on disk below the profile root; a
 * set of cleaned paths keeps one manifest from being edited twice. Within a manifest each entry is
 * edited before the steps nested in it, and change flags travel back up, so that an untouched
 * manifest is not written.
 */
#include "profile/kxprofilemanager.h"

#include "common/utilities_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>

namespace {

// The same key names the object that holds a manifest's entries and the array that holds an
// entry's steps.
const QString actionsKey = QStringLiteral("Actions");
const QString settingsKey = QStringLiteral("Settings");
const QString manifestName = QStringLiteral("manifest.json");

// Steps nest only a few levels (a trigger's slot holding a multi-action); deeper is no action.
constexpr int maxStepDepth = 4;

bool editEntry(QJsonObject &entry, const KXProfileManager::SettingsEdit &edit, int depth)
{
    bool changed = false;
    if (entry.contains(QLatin1String("UUID"))) {
        // The edit works on a copy, empty when the entry has no settings; the copy is stored only
        // when the edit returns true.
        QJsonObject settings = entry.value(settingsKey).toObject();
        if (edit(entry.value(QLatin1String("UUID")).toString(), entry.value(QLatin1String("ActionID")).toString(),
                 settings)) {
            entry.insert(settingsKey, settings);
            changed = true;
        }
    }
    const QJsonValue stepsValue = entry.value(actionsKey);
    // Top entries have depth 0, so steps down to depth 4 are edited, while the steps of a depth 4
    // step stay as they are.
    if (!stepsValue.isArray() || depth >= maxStepDepth)
        return changed;
    QJsonArray steps = stepsValue.toArray();
    bool stepsChanged = false;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (!steps.at(i).isObject())
            continue;
        // This is a copy of the element: a changed step has to be put back into the array, and the
        // array into its entry.
        QJsonObject step = steps.at(i).toObject();
        if (editEntry(step, edit, depth + 1)) {
            steps.replace(i, step);
            stepsChanged = true;
        }
    }
    if (stepsChanged)
        entry.insert(actionsKey, steps);
    return changed || stepsChanged;
}

// The whole "Actions" object of a manifest; true when any entry changed.
bool editManifest(QJsonObject &manifest, const KXProfileManager::SettingsEdit &edit)
{
    QJsonObject actions = manifest.value(actionsKey).toObject();
    bool changed = false;
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        if (!it.value().isObject())
            continue;
        QJsonObject entry = it.value().toObject();
        if (editEntry(entry, edit, 0)) {
            it.value() = entry;
            changed = true;
        }
    }
    if (changed)
        manifest.insert(actionsKey, actions);
    return changed;
}

// Every profile folder below a folder of the profile root: the folder itself when it holds a
// manifest, and the folders of its "profiles" folder, followed to a few levels.
void collectProfileFolders(const QString &folder, int depth, QStringList *found)
{
    if (QFileInfo(folder + QLatin1Char('/') + manifestName).isFile())
        found->append(folder);
    if (depth >= maxStepDepth)
        return;
    const QDir subProfiles(folder + QStringLiteral("/profiles"));
    // Links are left out, so a link to a parent folder cannot lead the search in a circle.
    const QStringList names = subProfiles.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : names)
        collectProfileFolders(subProfiles.filePath(name), depth + 1, found);
}

// Gives one spelling per path, so that a cached path matches the one built from the folder search.
QString manifestKey(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

} // namespace

QStringList KXProfileManager::editStoredActionSettings(const SettingsEdit &edit)
{
    QStringList written;
    if (!edit)
        return written;
    QSet<QString> done;

    // Cached records first: their manifests may hold what is not on disk yet.
    for (ProfileData record : cachedProfiles()) {
        // A record skipped here is not marked as done, so its manifest can still be edited from
        // disk below.
        if (record.manifestPath.isEmpty() || !record.manifest.isObject())
            continue;
        // Marked even when nothing changes or the save fails; otherwise the disk pass could edit
        // older file content over the cached state.
        done.insert(manifestKey(record.manifestPath));
        QJsonObject manifest = record.manifest.object();
        if (!editManifest(manifest, edit))
            continue;
        record.manifest = QJsonDocument(manifest);
        if (saveProfileData(record))
            written << record.manifestPath;
    }

    QStringList folders;
    const QDir root(Utilities::getKexoraProfilePath());
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : names)
        collectProfileFolders(root.filePath(name), 0, &folders);
    for (const QString &folder : std::as_const(folders)) {
        const QString path = QDir::toNativeSeparators(folder + QLatin1Char('/') + manifestName);
        if (done.contains(manifestKey(path)))
            continue;
        done.insert(manifestKey(path));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        file.close();
        // Unreadable JSON gives a null document, and the file is left untouched.
        if (!document.isObject())
            continue;
        QJsonObject manifest = document.object();
        if (editManifest(manifest, edit) && saveProfile(path, manifest))
            written << path;
    }
    return written;
}

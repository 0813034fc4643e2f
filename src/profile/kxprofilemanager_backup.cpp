#include "profile/kxprofilemanager.h"

#include "common/utilities_paths.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMutexLocker>
#include <QSet>

#include <atomic>

namespace {

// 0 until the first run of this process: every start writes ".A.bak" first.
std::atomic<int> backupToggle{0};

QString manifestOf(const QString &folder)
{
    return QDir::toNativeSeparators(folder + QStringLiteral("/manifest.json"));
}

// One manifest's copy. A manifest that cannot be read or is empty gets none, and its older
// copies stay as they were.
void backupManifest(const QString &manifestPath, const QString &suffix)
{
    QFile manifest(manifestPath);
    if (!manifest.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("无法打开文件："),
                                                                                    QStringLiteral(
                                                                                        "Could not open the file: "))
                                     + manifestPath;
        return;
    }
    const QByteArray bytes = manifest.readAll();
    manifest.close();
    if (!KXProfileManager::isUsableManifest(bytes))
        return;
    // The copy replaces the previous one whole, so a run cut short never spoils a good copy.
    KXProfileManager::writeFileAtomically(manifestPath + suffix, bytes);
}

} // namespace

void KXProfileManager::writeFirstBackup(const QString &profileFolder)
{
    if (!isInsideProfileRoot(profileFolder))
        return;
    QStringList manifests{manifestOf(profileFolder)};
    const QDir profiles(QDir(profileFolder).filePath(QStringLiteral("profiles")));
    for (const QString &sub : profiles.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        manifests.append(manifestOf(profiles.filePath(sub)));
    for (const QString &manifest : std::as_const(manifests)) {
        if (QFileInfo::exists(manifest) && !QFileInfo::exists(manifest + QStringLiteral(".A.bak"))
            && !QFileInfo::exists(manifest + QStringLiteral(".B.bak")))
            backupManifest(manifest, QStringLiteral(".A.bak"));
    }
}

QString KXProfileManager::nextBackupSuffix()
{
    return backupToggle.load() == 0 ? QStringLiteral(".A.bak") : QStringLiteral(".B.bak");
}

void KXProfileManager::backupProfile()
{
    const QString suffix = backupToggle.fetch_xor(1) == 0 ? QStringLiteral(".A.bak") : QStringLiteral(".B.bak");
    QHash<QString, QList<ProfileInformation>> lists;
    {
        QMutexLocker locker(&profileListMutex);
        lists = deviceUUIDManifestProfileNameList;
    }

    // First the pages of every listed profile, in page order; then every other cached manifest:
    // folder and key sub-profiles, and main profiles without a page list.
    QStringList manifests;
    for (auto device = lists.cbegin(); device != lists.cend(); ++device) {
        for (const ProfileInformation &entry : device.value()) {
            if (entry.kxProfilePath.isEmpty())
                continue;
            const QJsonArray pages =
                getProfilePages(entry.kxProfileName, entry.kxProfilePath).value(QLatin1String("Pages")).toArray();
            for (const QJsonValue &page : pages) {
                if (!page.isString())
                    continue;
                const QString folder = pageFolderPath(entry.kxProfileName, entry.kxProfilePath, page.toString());
                if (folder.isEmpty()) {
                    qWarning().noquote() << QStringLiteral("backupProfile: skipped the page") << page.toString()
                                         << QStringLiteral("of") << entry.kxProfilePath;
                    continue;
                }
                manifests.append(manifestOf(folder));
            }
        }
    }
    for (const ProfileData &record : cachedProfiles()) {
        if (!record.manifestPath.isEmpty())
            manifests.append(QDir::toNativeSeparators(record.manifestPath));
    }

    QSet<QString> done;
    for (const QString &manifestPath : std::as_const(manifests)) {
        if (done.contains(manifestPath))
            continue;
        done.insert(manifestPath);
        // Copies are written next to profiles only, never into plugin or other folders.
        if (!isInsideProfileRoot(manifestPath))
            continue;
        backupManifest(manifestPath, suffix);
    }
}

void KXProfileManager::restoreBackup(QString kxProfileName)
{
    if (kxProfileName.isEmpty())
        return;
    if (!isValidProfileId(kxProfileName)) {
        qCritical().noquote() << QStringLiteral("restoreBackup: not a profile id:") << kxProfileName;
        return;
    }
    const QString folder = QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/')
                                                    + kxProfileName);
    // The main manifest first: a profile whose page list is lost is repaired all the same.
    QStringList manifests{manifestOf(folder)};
    const QJsonArray pages = getProfilePages(kxProfileName, folder).value(QLatin1String("Pages")).toArray();
    for (const QJsonValue &page : pages) {
        const QString pageFolder = page.isString() ? pageFolderPath(kxProfileName, folder, page.toString()) : QString();
        if (!pageFolder.isEmpty() && !manifests.contains(manifestOf(pageFolder)))
            manifests.append(manifestOf(pageFolder));
    }
    for (const QString &manifest : std::as_const(manifests))
        restoreBackup2(manifest);
}

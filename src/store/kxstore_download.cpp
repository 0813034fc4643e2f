/*
 * Takes a store item from a queued download to an installed one and tells the page about each
 * stage. startDownload ties a Downloader's signals to the item's record in m_downloads; once the
 * file has arrived, the record leaves the list and downloadFinished picks the route: importScene
 * for a scene package, unpackPackage for an archive, or only a store record for a file that stays
 * where it lies. A record must be in m_downloads before its downloader reports, because signals of
 * an unknown downloader are dropped. In each route the store record is written only after the item
 * is in place.
 */
#include "store/kxstore.h"

#include "common/downloader.h"
#include "common/languageutilities.h"
#include "common/packagegate.h"
#include "common/utilities_account.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/zipmanager.h"
#include "profile/kxprofilemanager.h"
#include "store/kxstorecachehandler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUuid>

#include <cmath>
#include <memory>

// Downloads the page asked for, their progress, and the installation of what arrived.

QString KXStore::newDownloadFolder()
{
    // isDownloadFolder recognises the folder later by the ".store-" prefix, so the two must change
    // together. The UUID keeps two downloads of the same file name apart.
    const QString folder = QDir::toNativeSeparators(Utilities::getKexoraStoreCachePath() + QStringLiteral("/.store-")
                                                    + QUuid::createUuid().toString(QUuid::WithoutBraces));
    Utilities::makeFoldersSafely(folder);
    return folder;
}

// Guards the deletion of a whole folder: only a direct child of the store's cache folder whose
// name starts with ".store-" passes. For a shared savePath, such as the plugins folder, it gives
// false, and the callers then leave the folder itself alone.
bool KXStore::isDownloadFolder(const QString &folder)
{
    return QFileInfo(folder).fileName().startsWith(QLatin1String(".store-"))
           && QFileInfo(folder).absolutePath() == QFileInfo(Utilities::getKexoraStoreCachePath()).absoluteFilePath();
}

// Gives the position in m_downloads, or -1. Entries without a downloader are skipped, so a null
// argument matches nothing. Use the index at once: removing another record shifts the positions.
int KXStore::findByDownloader(const Downloader *downloader) const
{
    for (int i = 0; i < m_downloads.size(); ++i) {
        if (m_downloads.at(i).downloader && m_downloads.at(i).downloader.data() == downloader)
            return i;
    }
    return -1;
}

void KXStore::reportFailure(const QString &module, const QString &title, const QString &message)
{
    qWarning().noquote() << "Store install failed:" << title << message;
    tellPageFailed(module, title, message);
}

void KXStore::tellPageFailed(const QString &module, const QString &title, const QString &message)
{
    sendReply(module, QStringLiteral("installFailed"), {{QStringLiteral("message"), message}}, title);
}

void KXStore::refusePackage(const QString &module, const QString &title, PackageGate::Refusal refused)
{
    // The gate's one log line names the store's item besides the package.
    refused.logged = QStringLiteral("the store item \"%1\": %2").arg(title, refused.logged);
    PackageGate::refuse(refused);
    tellPageFailed(module, title, refused.said);
}

void KXStore::refuseDownload(const KXStoreDownloadItem &record, const QString &reason)
{
    const QString said = LanguageUtilities::instance()
                             ->getTranslation(QStringLiteral("StoreDownloadRefused"),
                                              QStringLiteral("“%1”未能下载：%2"))
                             .arg(record.title, reason);
    PackageGate::refuse(PackageGate::refusal(said, QStringLiteral("the store item \"%1\" (%2) was not downloaded: %3")
                                                       .arg(record.title, record.url, reason)));
    sendReply(record.module, QStringLiteral("downloadFailed"), {{QStringLiteral("message"), reason}}, record.title);
}

void KXStore::tellPageInstalled(const QString &module, const QString &title, const QString &said)
{
    sendReply(module, QStringLiteral("installed"),
              said.isEmpty() ? QJsonObject() : QJsonObject{{QStringLiteral("message"), said}}, title);
}

// `item` is only a copy; the live record is the one in m_downloads, which the handlers look up by
// downloader at each signal. They cannot keep an index, because records of other downloads may be
// removed in the meantime.
void KXStore::startDownload(KXStoreDownloadItem item)
{
    if (!item.downloader)
        return;
    const QPointer<Downloader> downloader = item.downloader;
    connect(downloader, &Downloader::sigUpdateDownloadProgressWithTotalSize, this,
            [this, downloader](int received, int total) {
                const int index = findByDownloader(downloader);
                if (index < 0)
                    return;
                KXStoreDownloadItem &record = m_downloads[index];
                // The first total that is not zero is kept for the record. The percentage uses the
                // total of the report itself and is cut, not rounded: 999 of 1000 gives 99.9 and
                // is sent as 99.
                if (record.totalSize == 0)
                    record.totalSize = total;
                // A report without a total says nothing about the share yet.
                const int percent = total > 0 ? int(std::trunc(double(received) / double(total) * 100.0)) : 0;
                sendReply(record.module, QStringLiteral("updateDownloadProgress"),
                          {{QStringLiteral("downloadProgress"), percent}}, record.title);
            });
    connect(downloader, &Downloader::sigDownloadCompleted, this, [this, downloader](const QString &path) {
        qInfo().noquote() << "Download finished :" << path;
        const int index = findByDownloader(downloader);
        if (index >= 0) {
            // The record is taken out first, so a later signal of this downloader finds nothing.
            // The installation waits for the next turn of the event loop, after this handler has
            // returned, and for that the lambda carries its own copy of the record.
            const KXStoreDownloadItem record = m_downloads.takeAt(index);
            sendReply(record.module, QStringLiteral("downloadCompleted"), {}, record.title);
            QTimer::singleShot(0, this, [this, record, path] {
                downloadFinished(record.module, record.title, record.url, path, record.savePath);
            });
        }
    });
    // A failed download is refused and forgotten, instead of waiting for ever.
    connect(downloader, &Downloader::sigDownloadFailed, this,
            [this, downloader](QNetworkReply::NetworkError, const QString &message) {
                const int index = findByDownloader(downloader);
                if (index >= 0) {
                    // The record leaves the list before refuseDownload tells the user, so nothing
                    // that runs in the meantime still finds it.
                    const KXStoreDownloadItem record = m_downloads.takeAt(index);
                    refuseDownload(record, message);
                    // A scene's download had a folder of its own.
                    if (isDownloadFolder(record.savePath))
                        Utilities::deleteFileOrFolder(record.savePath);
                }
            });

    const QString folder = QDir::toNativeSeparators(item.savePath + QLatin1Char('/'));
    if (!QFileInfo(folder).isDir())
        Utilities::makeFoldersSafely(folder);
    // The file name is the last part of the address, which installFlow and requestAudioDownload
    // have checked with isSafeItemName before queueing. An address ending in "/" would give an
    // empty name, and the target would be the folder itself.
    const QString target = folder + QFileInfo(item.url).fileName();
    if (!item.sha256.isEmpty())
        downloader->setExpectedSha256(item.sha256);
    // The transfer runs on a thread of its own and the downloader goes by itself afterwards.
    downloader->startInBackground(item.url, target, 4, true);
}

void KXStore::downloadFinished(const QString &module, const QString &title, const QString &url, const QString &filePath,
                               const QString &savePath)
{
    const QFileInfo file(filePath);
    // Only the last suffix is dropped: "Clock.kxPlugin.zip" becomes "Clock.kxPlugin", the folder
    // name a packed item is installed under. The base name needs its own check, because an
    // acceptable file name can still give an unusable one: "...zip" becomes ".." and ".zip"
    // becomes empty.
    const QString baseName = file.completeBaseName();
    const QString localFile = QDir::toNativeSeparators(savePath + QLatin1Char('/') + baseName);
    if (!isSafeItemName(baseName)) {
        reportFailure(module, title, QStringLiteral("invalid file name"));
        return;
    }
    // Scenes are imported like a scene file the user opens, never unpacked here.
    if (KXProfileManager::isImportableSuffix(file.suffix(), false)) {
        importScene(module, title, url, filePath, savePath);
        return;
    }
    if (module == QLatin1String("scenes")) {
        refusePackage(module, title,
                      PackageGate::sceneNotImported(filePath, QStringLiteral("it is not a scene package")));
        // The whole folder goes only when it belongs to this download alone; any other savePath
        // may hold further items, so there just the file is deleted.
        Utilities::deleteFileOrFolder(isDownloadFolder(savePath) ? savePath : filePath);
        return;
    }
    if (file.fileName().endsWith(QLatin1String(".zip"))) {
        unpackPackage(module, title, url, filePath, savePath);
        return;
    }
    // Plugins and icon packs come as archives only: any other file would be recorded as
    // installed while nothing was.
    if (module == QLatin1String("plugins") || module == QLatin1String("icons")) {
        const PackageGate::Refusal refused =
            PackageGate::damaged(filePath, Utilities::packageKindOfFolder(QFileInfo(savePath).fileName()),
                                 QStringLiteral("it is not a .zip archive"));
        Utilities::deleteFileOrFolder(filePath);
        refusePackage(module, title, refused);
        return;
    }
    // What gets this far, such as an audio file, needs no unpacking. It stays where the downloader
    // wrote it, and installing it means recording it.
    KXStoreCacheHandler::updateStoreCacheData(module, title, baseName, localFile, url, QStringLiteral("install"));
    tellPageInstalled(module, title);
}

// Reads the manifest in the scene's new folder, so the import must have finished. The placeholders
// are numbered and a translation may order them freely: the default text has the keypad (%2)
// before the scene's name (%1).
QString KXStore::sceneBecameText(const QString &folder)
{
    const QJsonObject manifest = Utilities::getManifestJsonData(folder);
    return LanguageUtilities::instance()
        ->getTranslation(QStringLiteral("StoreSceneInstalledAs"), QStringLiteral("它是%2上的场景“%1”。"))
        .arg(manifest.value(QLatin1String("Name")).toString(),
             KXCoreConfiguration::getDeviceNameToTell(manifest.value(QLatin1String("DeviceUUID")).toString(),
                                                      manifest.value(QLatin1String("DeviceSerialNumber")).toString()));
}

// The outcome arrives through one of two signals, possibly long after this method has returned, so
// the handlers capture what they need by value. The profile manager is shared with other imports;
// each handler therefore compares the reported path with the absolute path given to importProfile
// and ignores the rest.
void KXStore::importScene(const QString &module, const QString &title, const QString &url, const QString &filePath,
                          const QString &savePath)
{
    KXProfileManager *profiles = KXProfileManager::instance();
    const QString package = QFileInfo(filePath).absoluteFilePath();
    const QString fileName = QFileInfo(filePath).completeBaseName();
    // The import reads the package until it ends (later still when it waits for room on the
    // disk): the download goes when the import has ended, whatever came of it.
    const QString download = isDownloadFolder(savePath) ? savePath : package;
    // One watcher per import: it hears the outcome of this package only, and goes with it.
    auto *watcher = new QObject(this);
    // Shared with the failure handler, which may run inside importProfile, before that call
    // returns. It separates a failure already reported from one that is still to be told.
    auto failed = std::make_shared<bool>(false);
    connect(profiles, &KXProfileManager::sigImportProfileFinished, watcher,
            [this, watcher, package, download, module, title, url, fileName](const QString &packagePath,
                                                                             const QString &folder) {
                if (packagePath != package)
                    return;
                watcher->deleteLater();
                Utilities::deleteFileOrFolder(download);
                // The record names the scene this install became, not one installed before.
                const QString scenes = QStringLiteral("scenes");
                KXStoreCacheHandler::updateStoreCacheData(scenes, title, fileName, QString(), url,
                                                          QStringLiteral("uninstall"));
                KXStoreCacheHandler::updateStoreCacheData(scenes, title, fileName, folder, url,
                                                          QStringLiteral("install"));
                const QString became = sceneBecameText(folder);
                qInfo().noquote() << "The store's" << title << "became the scene in" << folder;
                tellPageInstalled(module, title, became);
                emit sigSceneInstalled(title, became);
            });
    // The import has said why in the window and the log already.
    connect(profiles, &KXProfileManager::sigImportProfileFailed, watcher,
            [this, watcher, package, download, module, title, failed](const QString &packagePath,
                                                                      const QString &reason) {
                if (packagePath != package)
                    return;
                *failed = true;
                watcher->deleteLater();
                Utilities::deleteFileOrFolder(download);
                tellPageFailed(module, title, reason);
            });
    const bool started = profiles->importProfile(package, true);
    // Three cases: a started import is left to the handlers; one that failed with a signal has
    // been cleaned up and told by its handler; one that did neither is cleaned up and refused
    // here, so the page gets its answer exactly once.
    if (started || *failed)
        return;
    watcher->deleteLater();
    Utilities::deleteFileOrFolder(download);
    refusePackage(module, title,
                  PackageGate::sceneNotImported(package,
                                                QStringLiteral("it could not be copied into the profiles folder")));
}

// The archive is unpacked into a fresh folder beside the target first; the installed item is
// replaced only when the archive held exactly that one folder and unpacked cleanly, so a bad
// package leaves the previous one in place and records nothing.
void KXStore::unpackPackage(const QString &module, const QString &title, const QString &url, const QString &filePath,
                            const QString &savePath)
{
    const QString baseName = QFileInfo(filePath).completeBaseName();
    const QString localFile = QDir::toNativeSeparators(savePath + QLatin1Char('/') + baseName);
    const QString staging = QDir::toNativeSeparators(savePath + QStringLiteral("/.store-")
                                                     + QUuid::createUuid().toString(QUuid::WithoutBraces));

    // The limits of the kind of package the folder takes, checked before anything is unpacked.
    const Utilities::PackageKind kind = Utilities::packageKindOfFolder(QFileInfo(savePath).fileName());
    const PackageGate::Refusal tooLarge = PackageGate::checkArchive(filePath, kind);
    if (!tooLarge.isEmpty()) {
        Utilities::deleteFileOrFolder(filePath);
        refusePackage(module, title, tooLarge);
        return;
    }
    // The unpacker reports by signals. The error and the finish handler each delete it and the
    // staging folder, so a new way out of either handler must do the same.
    auto *unpacker = new ZipManager(ZipManager::UnPackLibrary, this);
    unpacker->setUnpackLimits(Utilities::packageSizeLimit(kind), ZipManager::DefaultMaxEntries,
                              Utilities::packageRatioLimit());
    // A damaged archive is refused, and logged, by the gate below.
    unpacker->setFailureLoggedByCaller(true);
    unpacker->set7zipLibraryFilePath(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/../Frameworks/7z.so")));
    auto items = std::make_shared<QStringList>();
    connect(unpacker, &ZipManager::unPackageItems, this,
            [items](const QString &, const QStringList &topLevel) { *items = topLevel; });
    connect(unpacker, &ZipManager::unPackageError, this,
            [this, unpacker, staging, module, title, filePath, kind](const QString &, const QString &,
                                                                     const QString &message) {
                unpacker->deleteLater();
                Utilities::deleteFileOrFolder(staging);
                refusePackage(module, title, PackageGate::damaged(filePath, kind, message));
            });
    connect(unpacker, &ZipManager::unPackageFinish, this,
            [this, unpacker, items, staging, localFile, baseName, savePath, module, title, url, filePath, kind] {
                unpacker->deleteLater();
                const QString unpacked = QDir::toNativeSeparators(staging + QLatin1Char('/') + baseName);
                // For "Clock.kxPlugin.zip" the top level must be exactly "Clock.kxPlugin". A
                // second entry beside it, or another folder name, fails the comparison, and a
                // plain file of the right name fails isDir. Without this test the folder moved
                // into place could be missing or incomplete.
                if (*items != QStringList{baseName} || !QFileInfo(unpacked).isDir()) {
                    Utilities::deleteFileOrFolder(staging);
                    refusePackage(module, title,
                                  PackageGate::damaged(filePath, kind,
                                                       QStringLiteral("the package must hold the folder ") + baseName));
                    return;
                }
                // A plugin that needs a newer application never takes the place of a working one.
                if (kind == Utilities::PackageKind::Plugin) {
                    const PackageGate::Refusal tooNew =
                        PackageGate::checkPlugin(Utilities::getManifestJsonData(unpacked), filePath);
                    if (!tooNew.isEmpty()) {
                        Utilities::deleteFileOrFolder(staging);
                        refusePackage(module, title, tooNew);
                        return;
                    }
                }
                // A running plugin of the folder stops before the folder is replaced; a folder
                // that could not be placed is said and logged there.
                const bool moved = PackageGate::replaceFolder(unpacked, localFile, kind);
                Utilities::deleteFileOrFolder(staging);
                if (!moved) {
                    tellPageFailed(module, title, QStringLiteral("could not install into ") + savePath);
                    return;
                }
                KXStoreCacheHandler::updateStoreCacheData(module, title, baseName, localFile, url,
                                                          QStringLiteral("install"));
                unPackageFinished(savePath, baseName);
                tellPageInstalled(module, title);
            });
    unpacker->unPackage(filePath, staging, QByteArrayLiteral("utf-8"), QString(), true);
}

// `filePath` is the folder that holds the item and `dirName` the item's own folder in it; the
// signals take them the other way round. The suffix alone decides who is asked to load the item,
// and a name with none of these suffixes emits nothing.
void KXStore::unPackageFinished(const QString &filePath, const QString &dirName)
{
    if (dirName.endsWith(QLatin1String(".kxIconPack")) || dirName.toLower().endsWith(QLatin1String(".takivicon")))
        emit sigLoadIconPack(dirName, filePath);
    else if (dirName.endsWith(QLatin1String(".kxPlugin")) || dirName.endsWith(QLatin1String(".takivPlugin")))
        emit sigLoadPlugin(dirName, filePath);
}

#include "store/kxstore.h"

#include "account/downloader.h"
#include "common/packagegate.h"
#include "common/utilities_account.h"
#include "common/utilities_files.h"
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

// Downloads the page asked for, their progress, and the installation of what arrived.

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
    sendReply(module, QStringLiteral("installFailed"), {{QStringLiteral("message"), message}}, title);
}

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
            const KXStoreDownloadItem record = m_downloads.takeAt(index);
            sendReply(record.module, QStringLiteral("downloadCompleted"), {}, record.title);
            QTimer::singleShot(0, this, [this, record, path] {
                downloadFinished(record.module, record.title, record.url, path, record.savePath);
            });
        }
    });
    // A failed download is told to the page and forgotten, instead of waiting for ever.
    connect(downloader, &Downloader::sigDownloadFailed, this,
            [this, downloader](QNetworkReply::NetworkError, const QString &message) {
                const int index = findByDownloader(downloader);
                if (index >= 0) {
                    const KXStoreDownloadItem record = m_downloads.takeAt(index);
                    sendReply(record.module, QStringLiteral("downloadFailed"), {{QStringLiteral("message"), message}},
                              record.title);
                }
            });

    const QString folder = QDir::toNativeSeparators(item.savePath + QLatin1Char('/'));
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    const QString target = folder + QFileInfo(item.url).fileName();
    if (!item.sha256.isEmpty())
        downloader->setExpectedSha256(item.sha256);
    // The transfer runs on a thread of its own and the downloader goes by itself afterwards.
    downloader->startInBackground(item.url, target, 4, true);
}

void KXStore::downloadFinished(const QString &module, const QString &title, const QString &url,
                               const QString &filePath, const QString &savePath)
{
    const QFileInfo file(filePath);
    const QString baseName = file.completeBaseName();
    const QString localFile = QDir::toNativeSeparators(savePath + QLatin1Char('/') + baseName);
    if (!isSafeItemName(baseName)) {
        reportFailure(module, title, QStringLiteral("invalid file name"));
        return;
    }
    if (file.fileName().endsWith(QLatin1String(".zip"))) {
        unpackPackage(module, title, url, filePath, savePath);
        return;
    }
    // Plugins and icon packs come as archives only: any other file would be recorded as
    // installed while nothing was.
    if (module == QLatin1String("plugins") || module == QLatin1String("icons")) {
        const PackageGate::Refusal refused = PackageGate::damaged(
            filePath, Utilities::packageKindOfFolder(QFileInfo(savePath).fileName()), QStringLiteral("it is not a .zip archive"));
        Utilities::deleteFileOrFolder(filePath);
        PackageGate::refuse(refused);
        reportFailure(module, title, refused.said);
        return;
    }
    if (filePath.endsWith(QLatin1String(".kexoraProfile")) || filePath.endsWith(QLatin1String(".takivProfile"))) {
        if (!KXProfileManager::instance()->importProfile(filePath, true)) {
            reportFailure(module, title, QStringLiteral("profile not imported"));
            return;
        }
    }
    KXStoreCacheHandler::updateStoreCacheData(module, title, baseName, localFile, url, QStringLiteral("install"));
}

// The archive is unpacked into a fresh folder beside the target first; the installed item is
// replaced only when the archive held exactly that one folder and unpacked cleanly, so a bad
// package leaves the previous one in place and records nothing.
void KXStore::unpackPackage(const QString &module, const QString &title, const QString &url,
                            const QString &filePath, const QString &savePath)
{
    const QString baseName = QFileInfo(filePath).completeBaseName();
    const QString localFile = QDir::toNativeSeparators(savePath + QLatin1Char('/') + baseName);
    const QString staging = QDir::toNativeSeparators(
        savePath + QStringLiteral("/.store-") + QUuid::createUuid().toString(QUuid::WithoutBraces));

    // The limits of the kind of package the folder takes, checked before anything is unpacked.
    const Utilities::PackageKind kind = Utilities::packageKindOfFolder(QFileInfo(savePath).fileName());
    const PackageGate::Refusal tooLarge = PackageGate::checkArchive(filePath, kind);
    if (!PackageGate::pass(tooLarge)) {
        Utilities::deleteFileOrFolder(filePath);
        reportFailure(module, title, tooLarge.logged);
        return;
    }
    auto *unpacker = new ZipManager(ZipManager::UnPackLibrary, this);
    unpacker->setUnpackLimits(Utilities::packageSizeLimit(kind), ZipManager::DefaultMaxEntries, Utilities::packageRatioLimit());
    unpacker->set7zipLibraryFilePath(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                                              + QStringLiteral("/../Frameworks/7z.so")));
    auto items = std::make_shared<QStringList>();
    connect(unpacker, &ZipManager::unPackageItems, this,
            [items](const QString &, const QStringList &topLevel) { *items = topLevel; });
    connect(unpacker, &ZipManager::unPackageError, this,
            [this, unpacker, staging, module, title, filePath, kind](const QString &, const QString &,
                                                                      const QString &message) {
                unpacker->deleteLater();
                Utilities::deleteFileOrFolder(staging);
                const PackageGate::Refusal damaged = PackageGate::damaged(filePath, kind, message);
                PackageGate::refuse(damaged);
                reportFailure(module, title, damaged.logged);
            });
    connect(unpacker, &ZipManager::unPackageFinish, this,
            [this, unpacker, items, staging, localFile, baseName, savePath, module, title, url, filePath, kind] {
                unpacker->deleteLater();
                const QString unpacked = QDir::toNativeSeparators(staging + QLatin1Char('/') + baseName);
                if (*items != QStringList{baseName} || !QFileInfo(unpacked).isDir()) {
                    Utilities::deleteFileOrFolder(staging);
                    const QString why = QStringLiteral("the package must hold the folder ") + baseName;
                    PackageGate::refuse(PackageGate::damaged(filePath, kind, why));
                    reportFailure(module, title, why);
                    return;
                }
                // A plugin that needs a newer application never takes the place of a working one.
                if (kind == Utilities::PackageKind::Plugin) {
                    const PackageGate::Refusal tooNew =
                        PackageGate::checkPlugin(Utilities::getManifestJsonData(unpacked), filePath);
                    if (!PackageGate::pass(tooNew)) {
                        Utilities::deleteFileOrFolder(staging);
                        reportFailure(module, title, tooNew.logged);
                        return;
                    }
                }
                // A running plugin of the folder stops before the folder is replaced.
                const bool moved = PackageGate::replaceFolder(unpacked, localFile, kind);
                Utilities::deleteFileOrFolder(staging);
                if (!moved) {
                    reportFailure(module, title, QStringLiteral("could not install into ") + savePath);
                    return;
                }
                KXStoreCacheHandler::updateStoreCacheData(module, title, baseName, localFile, url,
                                                          QStringLiteral("install"));
                unPackageFinished(savePath, baseName);
            });
    unpacker->unPackage(filePath, staging, QByteArrayLiteral("utf-8"), QString(), true);
}

void KXStore::unPackageFinished(const QString &filePath, const QString &dirName)
{
    if (dirName.endsWith(QLatin1String(".kxIconPack")) || dirName.toLower().endsWith(QLatin1String(".takivicon")))
        emit sigLoadIconPack(dirName, filePath);
    else if (dirName.endsWith(QLatin1String(".kxPlugin")) || dirName.endsWith(QLatin1String(".takivPlugin")))
        emit sigLoadPlugin(dirName, filePath);
}

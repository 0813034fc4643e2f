/*
 * Fetches items a user has acquired and puts them among the application's own files. startDownload
 * checks tag and address, records a Running entry under the product id and lets a Downloader write
 * to a ".tmp" file. The end of the transfer comes back through onCompleted, onFailed or
 * cancelDownload, and whichever takes the entry out of m_running first settles the download; later
 * reports find nothing. Archives go on through unpack and placeUnpacked, while scenes, bundles and
 * backgrounds are moved into place as they are. Results reach the user as signals on KXUser and as
 * records in a local JSON notification list.
 */
#include "account/kxpurchasedcontent.h"

#include "common/downloader.h"
#include "account/kxuser.h"
#include "account/purchasedcontentlibraries.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/packagegate.h"
#include "common/uiprompts.h"
#include "common/utilities.h"
#include "common/utilities_safewrite.h"
#include "device/keycappack.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/providers/customsoftwareinfofetcher.h"
#include "kxlibrary/zipmanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace {

// A file that is missing, unreadable, not JSON or not a JSON object gives an empty object, so
// callers need no error path and the next write starts a new document.
QJsonObject readNotificationDocument(const QString &path)
{
    QFile existing(path);
    return existing.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(existing.readAll()).object() : QJsonObject();
}

// Written whole or not at all: a crash never leaves half a file the list cannot read, and a
// reader of the old file goes on reading all of it.
bool writeNotificationDocument(const QString &path, const QJsonObject &document)
{
    if (Utilities::writeFileAtomically(path, QJsonDocument(document).toJson(QJsonDocument::Indented)))
        return true;
    qWarning() << "Notifications: could not write" << path;
    return false;
}

// The "get" and "download" forms of a tag count as the same kind here and in the tests below. The
// comparison is exact, so a tag in other casing belongs to no kind.
bool isPluginTag(const QString &tag)
{
    return tag == QLatin1String("getKexoraPlugin") || tag == QLatin1String("downloadKexoraPlugin")
           || tag == QLatin1String("getTakivPlugin") || tag == QLatin1String("downloadTakivPlugin");
}

// The kind the notices of a download are filed under.
QString noticeType(const QString &tag)
{
    // There are two values only: number key caps, skins, scenes, backgrounds and bundles are filed
    // under "iconpack" as well.
    return isPluginTag(tag) ? QStringLiteral("plugin") : QStringLiteral("iconpack");
}

bool isIconTag(const QString &tag)
{
    return tag == QLatin1String("getKexoraIcon") || tag == QLatin1String("downloadKexoraIcon")
           || tag == QLatin1String("getTakivIcon") || tag == QLatin1String("downloadTakivIcon");
}

bool isSceneTag(const QString &tag)
{
    return tag == QLatin1String("getKexoraScene") || tag == QLatin1String("downloadKexoraScene")
           || tag == QLatin1String("getTakivScene") || tag == QLatin1String("downloadTakivScene");
}

bool isNumberKeycapTag(const QString &tag)
{
    return tag == QLatin1String("getKexoraNumberKeycap") || tag == QLatin1String("downloadKexoraNumberKeycap");
}

bool isBackgroundTag(const QString &tag)
{
    return tag == QLatin1String("getKexoraAnimatedBackground")
           || tag == QLatin1String("downloadKexoraAnimatedBackground");
}

bool isKeyboardSkinTag(const QString &tag)
{
    return tag == QLatin1String("getTakivKeycapSkin") || tag == QLatin1String("downloadTakivKeycapSkin");
}

bool isBundleTag(const QString &tag)
{
    return tag == QLatin1String("getKexoraBundle") || tag == QLatin1String("downloadKexoraBundle");
}

bool isScenePackage(const QString &name)
{
    // Unlike the archive endings, these are matched with their exact case. The file name alone
    // decides, not the tag, and the answer also governs whether a download gets a row in the
    // user's list.
    return name.endsWith(QLatin1String(".kexoraProfile")) || name.endsWith(QLatin1String(".KXProfile"))
           || name.endsWith(QLatin1String(".takivProfile"));
}

QString translated(const char *key, const QString &fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), fallback);
}

// Must hold before a name from an address or an archive is joined to a folder path: with a
// separator or ".." in it, the result could lie outside that folder. The length is counted in
// UTF-8 bytes, so 100 Chinese characters of 3 bytes each make 300 and are refused.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0))
           && name.toUtf8().size() <= 255;
}

QString completeBaseName(const QString &fileName)
{
    // Only the last ending goes: "Foo.kxPlugin" gives "Foo" and "a.b.c" gives "a.b". A dot at
    // position 0 is no ending, so ".abc" stays whole and the result is empty only for an empty
    // name.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? fileName : fileName.left(dot);
}

// Where the products of a kind folder ("plugins", "bundles", ...) lie in the application data.
QString kindFolderPath(const QString &kind)
{
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QLatin1Char('/') + kind);
}

const QLatin1String kIconPackSuffix(".kxIconPack");
const QLatin1String kCapPackSuffix(".kxCapPack");

bool endsWithAnyCase(const QString &name, QLatin1String suffix)
{
    return name.endsWith(suffix, Qt::CaseInsensitive);
}

// The kind of item an archive of a tag must hold, by the name of its one top-level item. The
// service writes the endings in either case.
bool itemFitsTag(const QString &tag, const QString &item)
{
    // Lower-casing once lets the literal endings below match in either case; the two pack suffixes
    // contain capitals and therefore go through endsWithAnyCase.
    const QString lower = item.toLower();
    if (isPluginTag(tag))
        return lower.endsWith(QLatin1String(".kxplugin")) || lower.endsWith(QLatin1String(".takivplugin"));
    if (isIconTag(tag))
        return endsWithAnyCase(item, kIconPackSuffix) || lower.endsWith(QLatin1String(".takivicon"));
    if (isNumberKeycapTag(tag))
        return endsWithAnyCase(item, kCapPackSuffix);
    if (isKeyboardSkinTag(tag))
        return lower.endsWith(QLatin1String(".keycapskin"));
    // Scene, background, bundle and unknown tags fit no item, so an archive that arrives under one
    // of them is refused in placeUnpacked.
    return false;
}

// The name an unpacked item is placed under: icon and key-cap packs with the ending their
// libraries look for.
QString placedName(const QString &item)
{
    // For example "Foo.KXICONPACK" loses its last 11 characters and becomes "Foo.kxIconPack".
    // announceUnpacked and tellInstalled compare these two suffixes with exact case and rely on
    // this step.
    for (const QLatin1String suffix : {kIconPackSuffix, kCapPackSuffix}) {
        if (endsWithAnyCase(item, suffix))
            return item.left(item.size() - suffix.size()) + suffix;
    }
    return item;
}

// `name` with a trailing `suffix` (any case) replaced by `replacement`.
QString withEnding(QString name, QLatin1String suffix, QLatin1String replacement)
{
    if (endsWithAnyCase(name, suffix))
        name = name.left(name.size() - suffix.size()) + replacement;
    return name;
}

// The archive name a downloaded file is unpacked from; empty when the file is no archive.
QString archiveNameFor(const QString &finalPath)
{
    const QFileInfo info(finalPath);
    QString name = info.fileName();
    // The ending is tested in lower case but replaced in the original name, so the rest of the
    // name keeps its casing. The branches with an empty body are needed: they accept names that
    // take ".zip" unchanged, which the last branch would turn away.
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1String(".kxplugin"))) {
        name.replace(QLatin1String("KXPlugin"), QLatin1String("kxPlugin"));
    } else if (lower.endsWith(QLatin1String(".takivplugin"))) {
    } else if (lower.endsWith(QLatin1String(".kxicon"))) {
        name.replace(QLatin1String(".KXICON"), kIconPackSuffix);
        // Catches the casings the exact replacement above misses: "Foo.kxIcon" becomes
        // "Foo.kxIconPack" here. A name already replaced no longer ends in ".kxicon" and passes
        // through unchanged.
        name = withEnding(name, QLatin1String(".kxicon"), kIconPackSuffix);
    } else if (lower.endsWith(QLatin1String(".takivicon"))) {
    } else if (lower.endsWith(QLatin1String(".kxcap"))) {
        name.replace(QLatin1String(".KXCap"), kCapPackSuffix);
        name = withEnding(name, QLatin1String(".kxcap"), kCapPackSuffix);
    } else if (lower.endsWith(QLatin1String(".keycapskin"))) {
    } else {
        return QString();
    }
    // The archive stays in the folder of the download, so "icons/Foo.kxIcon" is unpacked from
    // "icons/Foo.kxIconPack.zip". unpack derives the kind folder from this path.
    return info.dir().filePath(name + QStringLiteral(".zip"));
}

bool moveReplacing(const QString &from, const QString &to)
{
    // exists() follows links and is false for a link whose target is gone, so the link itself is
    // tested too; otherwise it would still occupy the name.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        Utilities::deleteFileOrFolder(to);
    return Utilities::renameSafely(from, to).ok;
}

} // namespace

KXPurchasedContent::KXPurchasedContent(QObject *parent)
    : QObject(parent)
{
}

// The downloaders have no parent and are not deleted along with this object, so each one still
// alive is told to stop.
KXPurchasedContent::~KXPurchasedContent()
{
    for (const Running &running : std::as_const(m_running)) {
        if (running.downloader)
            running.downloader->cancelInBackground();
    }
}

// The folder name also picks the size limits: unpack and placeUnpacked pass it to
// Utilities::packageKindOfFolder, so a renamed folder must be known there too. An unknown tag
// gives an empty string, on which startDownload refuses.
QString KXPurchasedContent::kindFolder(const QString &tag)
{
    if (isPluginTag(tag))
        return QStringLiteral("plugins");
    if (isIconTag(tag))
        return QStringLiteral("icons");
    if (isSceneTag(tag))
        return QStringLiteral("profiles");
    if (isNumberKeycapTag(tag))
        return QStringLiteral("keycap");
    if (isBackgroundTag(tag))
        return QStringLiteral("videoBackground");
    if (isKeyboardSkinTag(tag))
        return QStringLiteral("yiflan8keycap");
    if (isBundleTag(tag))
        return QStringLiteral("bundles");
    return QString();
}

QString KXPurchasedContent::bundlesFolder()
{
    return kindFolderPath(kindFolder(QStringLiteral("getKexoraBundle")));
}

QString KXPurchasedContent::targetFileName(const QString &downloadAddress)
{
    const QString name = QUrl(downloadAddress.trimmed()).fileName(QUrl::FullyDecoded);
    // Names with a leading dot are refused, which also keeps a download from taking the name of an
    // ".unpack-" staging folder.
    if (!isPlainName(name) || name.startsWith(QLatin1Char('.')))
        return QString();
    return name;
}

QString KXPurchasedContent::notificationFile()
{
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/data/application_cache.json"));
}

bool KXPurchasedContent::clearLocalNotifications()
{
    const QString path = notificationFile();
    // With no file there is nothing to clear, and none is created.
    if (!QFileInfo::exists(path))
        return true;
    QJsonObject document = readNotificationDocument(path);
    // Only the list is replaced; other values in the same document are written back as they were
    // read.
    document.insert(QStringLiteral("notifications"), QJsonArray());
    return writeNotificationDocument(path, document);
}

// Reads the whole document, puts the record in front and writes it all back. The user may be null:
// the record is still stored and only the signals are left out. The signals do not depend on the
// write having succeeded.
void KXPurchasedContent::saveLocalNotification(KXUser *user, const QString &data, const QString &message,
                                               const QString &status, qint64 timestamp, const QString &title,
                                               const QString &type)
{
    QJsonObject record;
    record.insert(QStringLiteral("data"), data);
    record.insert(QStringLiteral("message"), message);
    record.insert(QStringLiteral("status"), status);
    // JSON numbers are doubles. Milliseconds since 1970 are around 1.7e12, far below 2^53, so the
    // value is kept exactly.
    record.insert(QStringLiteral("timestamp"), double(timestamp));
    record.insert(QStringLiteral("title"), title);
    record.insert(QStringLiteral("type"), type);

    const QString path = notificationFile();
    Utilities::makeFoldersSafely(QFileInfo(path).path());
    QJsonObject document = readNotificationDocument(path);
    QJsonArray notifications = document.value(QStringLiteral("notifications")).toArray();
    notifications.prepend(record);
    // The newest record is at the front, so the oldest ones drop off the end.
    while (notifications.size() > MaxNotifications)
        notifications.removeLast();
    document.insert(QStringLiteral("notifications"), notifications);
    writeNotificationDocument(path, document);

    if (user) {
        emit user->sigUpdateNotificationButtonState(true);
        emit user->sigLoadingMessageNotification(record);
    }
}

// ---- Downloads ---------------------------------------------------------------------------------

void KXPurchasedContent::startDownload(KXUser *user, const QString &tag, const QString &productId, const QString &name,
                                       const QString &downloadAddress, bool isUpdate)
{
    // The product id is the key of m_running, so it must not be empty, and a second start of a
    // running product does nothing. None of the early returns in this method emits installFailed
    // or leaves an entry behind.
    if (productId.isEmpty() || m_running.contains(productId))
        return;
    // The query and the user info are cut off before logging, so whatever access data an address
    // carries there stays out of the log.
    qInfo().noquote() << "startDownload" << tag << productId << name
                      << QUrl(downloadAddress).toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                      << (isUpdate ? "true" : "false");
    const QString kind = kindFolder(tag);
    const QString fileName = targetFileName(downloadAddress);
    if (kind.isEmpty() || fileName.isEmpty()) {
        // A name like ".kxplugin" or "x/" would make the kind folder itself the item.
        qWarning() << "startDownload: refused, no kind or no file name for" << tag << productId;
        return;
    }
    // For these kinds the file name must already promise a fitting item: with an icon tag,
    // "Foo.kxIcon" passes, while "Foo.zip" and "Foo.kxPlugin" are refused before anything is
    // transferred.
    const bool archiveKind = isPluginTag(tag) || isIconTag(tag) || isNumberKeycapTag(tag) || isKeyboardSkinTag(tag);
    if (archiveKind && expectedItem(tag, fileName).isEmpty()) {
        // Such a file could only lie loose among the installed items.
        qWarning() << "startDownload: refused, not an archive of its kind:" << tag << productId;
        return;
    }

    // The transfer runs on a thread of its own; its outcome comes back here.
    QPointer<Downloader> downloader = new Downloader;
    // Asked before the notice, the row and the entry are made, so nothing has to be undone when
    // there is no network.
    if (!downloader->checkIsNetworkOnline()) {
        delete downloader;
        return;
    }

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString message = translated("YouCanCheckTheDownloadProgressInTheNotification",
                                       QStringLiteral("您可以通过工具栏中的下载按钮查看下载进度。"));
    // Captures by reference, which holds only because it is called within this method and never
    // stored. Plugins get a list record without a pop-up; scenes and bundles get no start notice
    // at all.
    auto startNotice = [&](const char *key, const QString &fallback, const QString &hint, bool popUp) {
        const QString title = translated(key, fallback).replace(QStringLiteral("%1"), name);
        saveLocalNotification(user, name, hint, QStringLiteral("information"), now, title, noticeType(tag));
        if (popUp && user)
            emit user->sigCreateNotification(title, hint, QPixmap(QStringLiteral(":/images/information.png")), 3000);
    };
    if (isPluginTag(tag))
        startNotice("StartDownloadingPlugin", QStringLiteral("开始下载“%1”插件。"), message, false);
    else if (isIconTag(tag))
        startNotice("StartDownloadingIconPack", QStringLiteral("开始下载“%1”图标包。"), message, true);
    else if (isNumberKeycapTag(tag) || isKeyboardSkinTag(tag))
        startNotice("StartDownloadingCapPack", QStringLiteral("开始下载“%1”数字按键包。"), message, true);
    else if (isBackgroundTag(tag))
        startNotice("StartDownloadingBackground", QStringLiteral("开始下载“%1”动态背景"),
                    translated("DynamicBackground", QStringLiteral("动态背景")), true);

    const QString folder = kindFolderPath(kind);
    Utilities::makeFoldersSafely(folder);
    // This path is the basis for the later steps: the transfer writes to it plus ".tmp",
    // onCompleted derives the name from it, and the user's row receives it.
    const QString finalPath = QDir(folder).filePath(fileName);
    if (!isScenePackage(fileName) && user)
        emit user->sigCreateDownloadItem(productId, name, finalPath);

    Running running;
    running.downloader = downloader;
    running.user = user;
    running.tag = tag;
    running.name = name;
    running.address = downloadAddress;
    running.finalPath = finalPath;
    running.isUpdate = isUpdate;
    // Entered before the signals are connected and the transfer starts, because the handlers drop
    // any report whose product id is not in the map.
    m_running.insert(productId, running);

    // Reports still queued when the download was cancelled say nothing more.
    connect(downloader, &Downloader::sigUpdateDownloadProgressWithTotalSize, this,
            [this, user = QPointer<KXUser>(user), productId, fileName, downloader](int received, int total) {
                // The id alone is not enough, since the product may have been cancelled and
                // started again; the entry must still hold this very downloader. The test for null
                // comes first because a missing entry yields a null downloader, which would
                // otherwise compare equal.
                if (user && !isScenePackage(fileName) && downloader
                    && m_running.value(productId).downloader == downloader)
                    emit user->sigUpdateDownloadProgress(productId, received, total);
            });
    connect(downloader, &Downloader::sigDownloadCompleted, this,
            [this, productId](const QString &path) { onCompleted(productId, path); });
    connect(downloader, &Downloader::sigDownloadFailed, this,
            [this, productId](QNetworkReply::NetworkError, const QString &text) { onFailed(productId, text); });

    // The transfer has ended (completed, failed or cancelled); the downloader goes by itself.
    connect(downloader, &Downloader::sigTransferEnded, this, [this, downloader] {
        // Ended without any outcome (a probe that found nothing): the row must not stay.
        const QString stale = runningIdOf(downloader);
        // After a completion, failure or cancellation the entry has already been taken out, so no
        // id is found and the download is not reported a second time.
        if (!stale.isEmpty())
            onFailed(stale, QStringLiteral("no answer"));
    });

    const QString temporary = finalPath + QStringLiteral(".tmp");
    // Clears what an interrupted earlier run may have left under the same name before the new
    // transfer writes there.
    QFile::remove(temporary);
    downloader->startInBackground(downloadAddress, temporary, m_rangeParts, true);
}

// Searches by pointer identity without touching the downloader. An empty result means its download
// has already been settled.
QString KXPurchasedContent::runningIdOf(const Downloader *downloader) const
{
    for (auto it = m_running.cbegin(); it != m_running.cend(); ++it) {
        if (it->downloader == downloader)
            return it.key();
    }
    return QString();
}

void KXPurchasedContent::onFailed(const QString &productId, const QString &reason)
{
    if (!m_running.contains(productId))
        return;
    // Taken out before any signal goes out, so a slot that answers installFailed by starting the
    // same product again is not turned away as already running.
    const Running running = m_running.take(productId);
    QFile::remove(running.finalPath + QStringLiteral(".tmp"));
    if (running.user) {
        emit running.user->sigDownloadFinished(productId);
        const QString title =
            translated("DownloadFailed", QStringLiteral("“%1”下载失败。")).replace(QStringLiteral("%1"), running.name);
        saveLocalNotification(running.user, running.name, reason, QStringLiteral("error"),
                              QDateTime::currentMSecsSinceEpoch(), title, noticeType(running.tag));
    }
    emit installFailed(productId, reason);
}

void KXPurchasedContent::onCompleted(const QString &productId, const QString &temporaryPath)
{
    if (!m_running.contains(productId))
        return;
    // From here on the download no longer counts as running: cancelDownload has no effect on the
    // unpacking, and a late failure report is ignored.
    const Running running = m_running.take(productId);
    if (running.user)
        emit running.user->sigDownloadFinished(productId);

    QString finalName = temporaryPath;
    // "Foo.kxIcon.tmp" becomes "Foo.kxIcon", the name startDownload had chosen.
    if (finalName.endsWith(QLatin1String(".tmp")))
        finalName.chop(4);
    const QString fileName = QFileInfo(finalName).fileName();

    // Done before unpacking, with the ending removed: "Foo.kxPlugin" is forgotten as "Foo".
    if (isPluginTag(running.tag))
        deletePluginCacheData(completeBaseName(fileName));

    if (isScenePackage(fileName)) {
        if (!moveReplacing(temporaryPath, finalName))
            return refuse(running, productId, QStringLiteral("could not place ") + fileName);
        KXServices::get<PurchasedContentLibraries>().importScene(finalName, running.name);
        emit installed(productId, finalName);
        return;
    }

    // The file name alone decides whether the file is unpacked; the tag is checked against the
    // content later, in placeUnpacked.
    const QString archive = archiveNameFor(finalName);
    if (!archive.isEmpty()) {
        if (!moveReplacing(temporaryPath, archive))
            return refuse(running, productId, QStringLiteral("could not place ") + archive);
        unpack(running, productId, archive);
        return;
    }

    if (!moveReplacing(temporaryPath, finalName))
        return refuse(running, productId, QStringLiteral("could not place ") + fileName);
    if (fileName.toLower().endsWith(QLatin1String(".kxbundle"))) {
        if (running.user)
            emit running.user->sigInstallBundle(finalName);
    } else if (isBackgroundTag(running.tag)) {
        KXServices::get<PurchasedContentLibraries>().backgroundInstalled(finalName);
    }
    emit installed(productId, finalName);
}

// Works asynchronously: the outcome arrives by signal, either in placeUnpacked or in refuse. The
// Running record is captured by value because its entry has already left m_running.
void KXPurchasedContent::unpack(const Running &running, const QString &productId, const QString &archivePath)
{
    // A fresh folder beside the installed items: nothing installed is touched until the archive
    // turned out whole and of the right kind.
    const QString kindPath = QFileInfo(archivePath).absolutePath();
    const QString staging = QDir(kindPath).filePath(QStringLiteral(".unpack-")
                                                    + QUuid::createUuid().toString(QUuid::Id128));
    // The limits of the kind of package the folder takes, checked before anything is unpacked.
    const Utilities::PackageKind kind = Utilities::packageKindOfFolder(QFileInfo(kindPath).fileName());
    const PackageGate::Refusal tooLarge = PackageGate::checkArchive(archivePath, kind);
    if (!tooLarge.isEmpty()) {
        qWarning().noquote() << "Package refused:" << tooLarge.logged;
        QFile::remove(archivePath);
        refuse(running, productId, tooLarge.said);
        return;
    }
    auto *zip = new ZipManager(ZipManager::UnPackLibrary, this);
    zip->setUnpackLimits(Utilities::packageSizeLimit(kind), ZipManager::DefaultMaxEntries,
                         Utilities::packageRatioLimit());
    zip->set7zipLibraryFilePath(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/../Frameworks/7z.so")));
    // The item names and the end of unpacking arrive in separate signals, so both lambdas share
    // this list. If no names were reported it stays empty, and placeUnpacked refuses the archive.
    auto items = std::make_shared<QStringList>();
    connect(zip, &ZipManager::unPackageItems, this,
            [items](const QString &, const QStringList &names) { *items = names; });
    connect(zip, &ZipManager::unPackageFinish, this,
            [this, zip, running, productId, staging, items](const QString &, const QString &) {
                // Deleted later rather than at once, because this runs inside a signal of the same
                // object.
                zip->deleteLater();
                placeUnpacked(running, productId, staging, *items);
            });
    connect(zip, &ZipManager::unPackageError, this,
            [this, zip, running, productId, staging, archivePath, kind](const QString &, const QString &,
                                                                        const QString &message) {
                zip->deleteLater();
                // A failed run may leave part of the content behind; the staging folder lies among
                // the installed items and must not stay there.
                QDir(staging).removeRecursively();
                const PackageGate::Refusal damaged = PackageGate::damaged(archivePath, kind, message);
                qWarning().noquote() << "Package refused:" << damaged.logged;
                refuse(running, productId, damaged.said);
            });
    zip->unPackage(archivePath, staging, "utf-8", QString(), true);
}

void KXPurchasedContent::placeUnpacked(const Running &running, const QString &productId, const QString &staging,
                                       const QStringList &items)
{
    const QString kindPath = QFileInfo(staging).absolutePath();
    // The order matters: the count is checked before first() is read, and the name is checked
    // before it is joined to a path. The item must be a folder, since it is put in place as one.
    if (items.size() != 1 || !isPlainName(items.first()) || !itemFitsTag(running.tag, items.first())
        || !QFileInfo(QDir(staging).filePath(items.first())).isDir()) {
        QDir(staging).removeRecursively();
        return refuse(running, productId, QStringLiteral("the archive does not hold one item of its kind"));
    }
    const QString unpacked = items.first();
    const QString item = placedName(unpacked);
    const QString destination = QDir(kindPath).filePath(item);

    // A plugin that needs a newer application never takes the place of a working one.
    if (itemFitsTag(QStringLiteral("getKexoraPlugin"), item)) {
        const PackageGate::Refusal tooNew =
            PackageGate::checkPlugin(Utilities::getManifestJsonData(QDir(staging).filePath(unpacked)), item);
        if (!tooNew.isEmpty()) {
            qWarning().noquote() << "Package refused:" << tooNew.logged;
            QDir(staging).removeRecursively();
            return refuse(running, productId, tooNew.said);
        }
    }

    // The older version goes only once the new one is in place, its plugin stopped first.
    const QFileInfo old(destination);
    // Stopped before the exchange, as the running plugin would otherwise have its folder replaced
    // beneath it. A link with a missing target counts as an old version too.
    if ((old.exists() || old.isSymLink()) && itemFitsTag(QStringLiteral("getKexoraPlugin"), item))
        KXServices::get<PurchasedContentLibraries>().stopPlugin(item, QDir::toNativeSeparators(kindPath));
    const bool moved = PackageGate::replaceFolder(QDir(staging).filePath(unpacked), destination,
                                                  Utilities::packageKindOfFolder(QFileInfo(kindPath).fileName()));
    // Removed on success and on failure alike, and before the result is reported, so listeners do
    // not meet the staging folder beside the items.
    QDir(staging).removeRecursively();
    if (!moved)
        return refuse(running, productId, QStringLiteral("could not place ") + item);
    announceUnpacked(running, item, QDir::toNativeSeparators(kindPath));
    emit installed(productId, destination);
}

// The library is told to load or update the item first, and the user hears of it afterwards.
// Without a user nothing is sent or recorded here, but placeUnpacked still emits installed.
void KXPurchasedContent::announceUnpacked(const Running &running, const QString &item, const QString &folder)
{
    KXUser *user = running.user;
    if (!user)
        return;
    const QString lower = item.toLower();
    if (item.endsWith(kIconPackSuffix) || lower.endsWith(QLatin1String(".takivicon")) || item.endsWith(kCapPackSuffix))
        running.isUpdate ? emit user->sigUpdateIconPack(item, folder) : emit user->sigLoadIconPack(item, folder);
    else if (lower.endsWith(QLatin1String(".kxplugin")) || lower.endsWith(QLatin1String(".takivplugin")))
        running.isUpdate ? emit user->sigUpdatePlugin(item, folder) : emit user->sigLoadPlugin(item, folder);
    // False means the ending is of no known kind, so the additional signals below do not apply.
    if (!tellInstalled(user, item, running.name))
        return;
    if (item.endsWith(kCapPackSuffix)) {
        emit user->sigAddKeyPadPack(KeycapPack::announcedName(item), running.name);
    } else if (lower.endsWith(QLatin1String(".keycapskin"))) {
        emit user->sigAddKeycapSkin(item, running.name);
    }
}

// Picks the texts by the ending of the item rather than by the tag. The result says whether the
// kind was known; a null user still gets the record in the list, only without the pop-up.
bool KXPurchasedContent::tellInstalled(KXUser *user, const QString &item, const QString &name)
{
    const QString lower = item.toLower();
    QString title;
    QString message;
    QString type = QStringLiteral("iconpack");
    if (item.endsWith(kIconPackSuffix) || lower.endsWith(QLatin1String(".takivicon"))) {
        title = translated("TheIconPackHasBeenInstalled", QStringLiteral("已经安装“%1”图标包。"));
        message = translated("YouCanFindThisIconPackInTheIconLibrary",
                             QStringLiteral("您可以在图标库中找到此图标包。"));
    } else if (lower.endsWith(QLatin1String(".kxplugin")) || lower.endsWith(QLatin1String(".takivplugin"))) {
        title = translated("ThePluginHasBeenInstalled", QStringLiteral("已经安装“%1”插件。"));
        message = translated("YouCanFindThisPluginInTheActionList", QStringLiteral("您可以在操作列表中找到此插件。"));
        type = QStringLiteral("plugin");
    } else if (item.endsWith(kCapPackSuffix)) {
        title = translated("CapPackHasBeenInstalled", QStringLiteral("已经安装“%1”数字键帽包。"));
        message = translated("YouCanFindThisCapPackInTheCapLibrary",
                             QStringLiteral("您可以在数字键帽库中找到此数字键帽包。"));
    } else if (lower.endsWith(QLatin1String(".keycapskin"))) {
        title = translated("CapPackHasBeenInstalled", QStringLiteral("已经安装“%1” Yiflan8 键帽包。"));
        message = translated("YouCanFindThisCapPackInTheCapLibrary",
                             QStringLiteral("您可以在 Yiflan8 键帽库中找到此 Yiflan8 键帽包。"));
        type = QStringLiteral("yiflan8cap");
    } else {
        return false;
    }
    // Filled in once for all branches; each title must carry "%1" for the product name to show.
    title.replace(QStringLiteral("%1"), name);
    saveLocalNotification(user, name, message, QStringLiteral("success"), QDateTime::currentMSecsSinceEpoch(), title,
                          type);
    if (user)
        emit user->sigCreateNotification(title, message, QPixmap(QStringLiteral(":/images/success.png")), 3000);
    return true;
}

// For failures after the transfer. It does not emit sigDownloadFinished, which onCompleted has
// already done, and it removes no files, so callers clear their staging folder first.
void KXPurchasedContent::refuse(const Running &running, const QString &productId, const QString &reason)
{
    qWarning().noquote() << "Purchased content" << productId << "not installed:" << reason;
    if (running.user) {
        const QString title =
            translated("InstallFailed", QStringLiteral("“%1”安装失败。")).replace(QStringLiteral("%1"), running.name);
        saveLocalNotification(running.user, running.name, reason, QStringLiteral("error"),
                              QDateTime::currentMSecsSinceEpoch(), title, noticeType(running.tag));
        // The user hears of it at once, not only in the notification list.
        emit running.user->sigCreateNotification(title, reason, QPixmap(QStringLiteral(":/images/error.png")), 3000);
    }
    emit installFailed(productId, reason);
}

void KXPurchasedContent::cancelDownload(KXUser *user, const QString &productId, const QString &downloadFile)
{
    // The notices go to the user recorded at the start of the download, not to the one passed in.
    Q_UNUSED(user)
    if (!m_running.contains(productId))
        return;
    // With the entry gone before the downloader is stopped, the sigTransferEnded that follows
    // finds no id and does not turn the cancellation into a "no answer" failure. installFailed is
    // not emitted for a cancelled download.
    const Running running = m_running.take(productId);
    // A cancelled download no longer counts among the running ones, and is told as cancelled:
    // its notice of the start would otherwise stay the last word on it. The tip takes the place
    // of a tip of the start still on screen.
    if (running.user) {
        emit running.user->sigDownloadFinished(productId);
        const QString title = translated("DownloadCancelled", QStringLiteral("已取消下载“%1”。"))
                                  .replace(QStringLiteral("%1"), running.name);
        saveLocalNotification(running.user, running.name, QString(), QStringLiteral("information"),
                              QDateTime::currentMSecsSinceEpoch(), title, noticeType(running.tag));
        emit running.user->sigCreateNotification(title, QString(), QPixmap(QStringLiteral(":/images/information.png")),
                                                 3000);
    }
    if (!running.downloader)
        return;
    running.downloader->cancelInBackground();
    // The caller passes the final path, as sigCreateDownloadItem handed it out, without ".tmp".
    const QString temporary = downloadFile + QStringLiteral(".tmp");
    // The transfer stops on its own thread, so the file is removed a little later, once that
    // thread has had time to let go of it.
    QTimer::singleShot(100, this, [temporary] { QFile::remove(temporary); });
}

void KXPurchasedContent::cancelAllDownloads(KXUser *user)
{
    // A copy of the keys, because take() changes the map during the loop. Unlike cancelDownload,
    // this leaves no notice and sends no signal to the user.
    Q_UNUSED(user)
    const QList<QString> ids = m_running.keys();
    for (const QString &id : ids) {
        const Running running = m_running.take(id);
        if (!running.downloader)
            continue;
        running.downloader->cancelInBackground();
        const QString temporary = running.finalPath + QStringLiteral(".tmp");
        QTimer::singleShot(30, this, [temporary] { QFile::remove(temporary); });
    }
}

// Computes a path and does not look at the disk, so a result does not mean the item is installed.
// A plugin tag with "Foo.kxPlugin" gives the "plugins/Foo.kxPlugin" folder of the application
// data; scene, background and bundle tags give an empty string.
QString KXPurchasedContent::installedFolder(const QString &tag, const QString &downloadAddress) const
{
    // One rule for every lookup: the item an archive of this name unpacks to.
    const QString kind = kindFolder(tag);
    const QString item = expectedItem(tag, targetFileName(downloadAddress));
    if (kind.isEmpty() || item.isEmpty())
        return QString(QLatin1String(""));
    return QDir::toNativeSeparators(kindFolderPath(kind) + QLatin1Char('/') + item);
}

// Predicts the item from the file name alone, by the same renaming that onCompleted applies before
// unpacking. Empty when the name is no archive or does not fit the tag.
QString KXPurchasedContent::expectedItem(const QString &tag, const QString &fileName)
{
    if (fileName.isEmpty())
        return QString();
    const QString archive = archiveNameFor(QStringLiteral("/") + fileName);
    if (archive.isEmpty())
        return QString();
    const QString replaced = QFileInfo(archive).completeBaseName();
    // Handles a doubled ending first: "Foo.kxIconPack.kxIcon" turns into
    // "Foo.kxIconPack.kxIconPack", and with one ending removed "Foo.kxIconPack" still fits. A
    // plain "Foo.kxIcon" would leave just "Foo" here, so it falls to the next test and gives
    // "Foo.kxIconPack".
    if (itemFitsTag(tag, completeBaseName(replaced)))
        return completeBaseName(replaced);
    if (itemFitsTag(tag, replaced))
        return replaced;
    return QString();
}

void KXPurchasedContent::deletePluginCacheData(const QString &pluginName)
{
    if (!pluginName.isEmpty())
        KXServices::get<PurchasedContentLibraries>().forgetPluginRecord(pluginName);
}

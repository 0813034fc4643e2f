/*
 * Packs a profile folder into a zip beside it, then copies that archive to the requested path and
 * deletes it. A true return means just that packing was requested; the outcome comes through
 * sigExportProfileFinished, which carries false when packing or copying fails.
 */
#include "profile/kxprofilemanager.h"

#include "common/utilities_files.h"
#include "kxlibrary/zipmanager.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

bool KXProfileManager::exportProfile(const QString &sourceFolder, const QString &targetPath)
{
    const QFileInfo sourceInfo(sourceFolder);
    if (!sourceInfo.isDir() || targetPath.isEmpty())
        return false;
    // Packed beside the folder (a trailing separator must not put the archive inside it).
    const QString source = QDir::toNativeSeparators(QDir::cleanPath(sourceInfo.absoluteFilePath()));
    // For example /p/A.kxProfile/ is cleaned to /p/A.kxProfile and packed as /p/A.kxProfile.zip.
    const QString archive = source + QStringLiteral(".zip");

    auto *zip = new ZipManager(ZipManager::PackLibrary, this);
    // Becomes null if the manager is destroyed first, which the handlers test before using it.
    const QPointer<ZipManager> guard(zip);
    connect(zip, &ZipManager::packageProgress, this, [](const QString &, const QString &) {});
    connect(zip, &ZipManager::packageInfo, this, [](const QString &message) { qInfo().noquote() << message; });
    connect(zip, &ZipManager::packageFinish, this, [this, guard, targetPath](const QString &archivePath) {
        const bool copied = Utilities::copyFileToPath(archivePath, targetPath, true);
        // The archive is an intermediate file and goes whether or not the copy succeeded.
        Utilities::deleteFile(archivePath);
        if (!copied)
            qCritical().noquote() << QStringLiteral("Profile export failed:") << targetPath;
        // The manager is still emitting the signal that runs this handler, so it is deleted later
        // from the event loop and not on the spot.
        if (guard)
            guard->deleteLater();
        emit sigExportProfileFinished(copied, targetPath);
    });
    connect(zip, &ZipManager::packageError, this, [this, guard, targetPath](const QString &message) {
        qCritical().noquote() << QStringLiteral("Profile export failed:") << targetPath << message;
        if (guard)
            guard->deleteLater();
        emit sigExportProfileFinished(false, targetPath);
    });

    // A stale archive of an earlier run must not be taken for this one.
    Utilities::deleteFile(archive);
    zip->package(archive, source, true, QString(), 137);
    return true;
}

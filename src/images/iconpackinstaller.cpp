#include "images/iconpackinstaller.h"

#include "images/kxiconlibrary.h"

#include "common/languageutilities.h"
#include "common/packagegate.h"
#include "common/utilities_safewrite.h"
#include "common/utilities_files.h"
#include "kxlibrary/zipmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Packs hold small pictures; anything far larger is not a pack.
constexpr qint64 kMaxPackEntries = 20000;

QString translated(const char *key, const char *defaultText)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

bool isSingleName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool readJson(const QString &path, QJsonDocument *document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    *document = QJsonDocument::fromJson(file.readAll(), &error);
    return error.error == QJsonParseError::NoError;
}

bool inside(const QString &folder, const QString &relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return false;
    return Utilities::isPathInsideFolder(QDir::cleanPath(folder + QLatin1Char('/') + relative), folder);
}

} // namespace

IconPackInstaller::IconPackInstaller(QObject *parent)
    : QObject(parent)
{
}

IconPackInstaller::~IconPackInstaller() = default;

bool IconPackInstaller::isBusy() const
{
    return !archive.isEmpty();
}

QString IconPackInstaller::checkPackFolder(const QString &folder)
{
    QJsonDocument manifest;
    if (!readJson(folder + QStringLiteral("/manifest.json"), &manifest) || !manifest.isObject())
        return QStringLiteral("manifest.json is missing or not a JSON object");
    QJsonDocument icons;
    if (!readJson(folder + QStringLiteral("/icons.json"), &icons) || !icons.isArray())
        return QStringLiteral("icons.json is missing or not a JSON array");
    const QString headerIcon = manifest.object().value(QLatin1String("Icon")).toString();
    if (!headerIcon.isEmpty() && !inside(folder, headerIcon))
        return QStringLiteral("the pack's picture lies outside the pack");
    const QString iconsFolder = folder + QStringLiteral("/icons");
    for (const QJsonValue &value : icons.array()) {
        const QString path = value.toObject().value(QLatin1String("path")).toString();
        if (!inside(iconsFolder, path))
            return QStringLiteral("an icon lies outside the pack: %1").arg(path);
    }
    return QString();
}

bool IconPackInstaller::removeInstalledPack(const QString &fileName)
{
    if (!isSingleName(fileName) || !KXIconLibrary::isIconPackName(fileName))
        return false;
    const QString root = KXIconLibrary::installedPacksFolder();
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + fileName);
    if (!Utilities::isPathInsideFolder(path, root) || !QFileInfo(path).isDir())
        return false;
    return Utilities::deleteFileOrFolder(path);
}

bool IconPackInstaller::install(const QString &archivePath, const QString &packagePath)
{
    if (isBusy())
        return false;
    archive = archivePath;
    package = packagePath.isEmpty() ? archivePath : packagePath;
    const PackageGate::Refusal tooLarge = PackageGate::checkArchive(archivePath, Utilities::PackageKind::IconPack);
    if (!tooLarge.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Package refused:") << tooLarge.logged;
        refuse(tooLarge.said);
        return true;
    }
    // Unpacked beside the installed packs, so the final move stays on one file system; never
    // through a link leading out of the data.
    const QString packs = KXIconLibrary::installedPacksFolder();
    if (!Utilities::makeFoldersSafely(packs).ok || !Utilities::mayWriteAt(packs + QStringLiteral("/.unpack"))) {
        refuse(translated("IconPackNotInstalled", "图标包无法安装。"));
        return true;
    }
    work = std::make_unique<QTemporaryDir>(packs + QStringLiteral("/.unpack-XXXXXX"));
    if (!work->isValid()) {
        refuse(translated("IconPackNotInstalled", "图标包无法安装。"));
        return true;
    }
    zip = new ZipManager(ZipManager::UnPackLibrary, this);
    zip->setUnpackLimits(Utilities::packageSizeLimit(Utilities::PackageKind::IconPack), kMaxPackEntries,
                         Utilities::packageRatioLimit());
    connect(zip, &ZipManager::unPackageError, this, [this](const QString &, const QString &, const QString &message) {
        const PackageGate::Refusal damaged = PackageGate::damaged(package, Utilities::PackageKind::IconPack, message);
        qWarning().noquote() << QStringLiteral("Icon pack refused:") << damaged.logged;
        refuse(damaged.said);
    });
    connect(zip, &ZipManager::unPackageFinish, this,
            [this](const QString &targetFolder, const QString &) { finish(targetFolder); });
    zip->unPackage(archivePath, work->path() + QStringLiteral("/unpacked"), QByteArray("utf-8"), QString(), false);
    return true;
}

void IconPackInstaller::finish(const QString &unpackedFolder)
{
    const QDir unpacked(unpackedFolder);
    QString packFolder;
    QString packName;
    const QFileInfoList top = unpacked.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (top.size() == 1 && top.first().isDir() && KXIconLibrary::isIconPackName(top.first().fileName())) {
        packFolder = top.first().absoluteFilePath();
        packName = top.first().fileName();
    } else if (QFileInfo::exists(unpacked.filePath(QStringLiteral("manifest.json")))) {
        // The pack's files at the archive's top level: the archive's name names the pack.
        packFolder = unpackedFolder;
        packName = QFileInfo(archive).completeBaseName();
        if (!KXIconLibrary::isIconPackName(packName))
            packName += QStringLiteral(".kxIconPack");
    }
    const QString reason = packFolder.isEmpty() ? QStringLiteral("no icon pack folder in the archive")
                                                : checkPackFolder(packFolder);
    if (!reason.isEmpty() || !isSingleName(packName)) {
        const PackageGate::Refusal damaged = PackageGate::damaged(package, Utilities::PackageKind::IconPack, reason);
        qWarning().noquote() << QStringLiteral("Icon pack refused:") << damaged.logged;
        refuse(damaged.said);
        return;
    }
    const QString target = KXIconLibrary::installedPacksFolder() + QLatin1Char('/') + packName;
    const bool updated = QFileInfo::exists(target);
    // The older copy moves aside first and comes back if the new one cannot take its place.
    const QString aside = work->path() + QStringLiteral("/previous");
    if (updated && !Utilities::renameSafely(target, aside).ok) {
        refuse(translated("IconPackNotInstalled", "图标包无法安装。"));
        return;
    }
    if (!Utilities::renameSafely(packFolder, target).ok) {
        if (updated)
            Utilities::renameSafely(aside, target);
        refuse(translated("IconPackNotInstalled", "图标包无法安装。"));
        return;
    }
    const QString name = packName;
    archive.clear();
    if (zip)
        zip->deleteLater();
    work.reset();
    emit installed(name, updated);
}

void IconPackInstaller::refuse(const QString &message)
{
    const QString path = archive;
    archive.clear();
    if (zip)
        zip->deleteLater();
    work.reset();
    emit refused(path, message);
}

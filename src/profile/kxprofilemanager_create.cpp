#include "profile/kxprofilemanager.h"

#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_supporteddevices.h"
#include "common/languageutilities.h"
#include "common/utilities_safewrite.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {

const QString manifestName = QStringLiteral("manifest.json");

QString joined(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

// The profile root, made when missing; empty (logged) when it cannot be made.
QString preparedProfileRoot()
{
    const QString root = QDir::toNativeSeparators(Utilities::getKexoraProfilePath());
    if (QFileInfo::exists(root))
        return root;
    Utilities::makeFoldersSafely(QFileInfo(root).absolutePath());
    if (!KXProfileManager::makeProfileFolder(root)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                                     QStringLiteral("无法创建文件夹："),
                                     QStringLiteral("Could not create the folder: "))
                                     + root;
        return QString();
    }
    return root;
}

bool ensureFolder(const QString &folder)
{
    if (KXProfileManager::makeProfileFolder(folder))
        return true;
    qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("无法创建文件夹："),
                                                                                QStringLiteral(
                                                                                    "Could not create the folder: "))
                                 + folder;
    return false;
}

// A profile folder that could not be completed is removed again: left behind, it would be
// listed as a profile at the next start although it holds nothing.
void discardHalfMadeProfile(const QString &folder)
{
    Utilities::deleteStoredPath(folder, Utilities::getKexoraProfilePath());
}

} // namespace

ProfileData KXProfileManager::createProfile(const QString &deviceUUID, const QString &deviceSerialNumber)
{
    if (!Utilities::isSoftwareSupportDevice(deviceUUID))
        return ProfileData();
    const QString root = preparedProfileRoot();
    if (root.isEmpty())
        return ProfileData();

    const QString id = getNewKXProfileName(QString());
    if (id.isEmpty())
        return ProfileData();
    const QString folder = joined(root, id);
    for (const QString &needed :
         {folder, joined(folder, QStringLiteral("profiles")), joined(folder, QStringLiteral("Images"))}) {
        if (!ensureFolder(needed)) {
            discardHalfMadeProfile(folder);
            return ProfileData();
        }
    }

    const QString manifestPath = joined(folder, manifestName);
    const QString name = getNewManifestProfileName(deviceUUID);
    QJsonObject manifest{
        {QStringLiteral("Actions"), QJsonObject()},
        {QStringLiteral("DeviceModel"), QStringLiteral("Quagir16")},
        {QStringLiteral("DeviceUUID"), deviceUUID},
        {QStringLiteral("DeviceSerialNumber"), deviceSerialNumber},
        {QStringLiteral("Name"), name},
        {QStringLiteral("Version"), QStringLiteral("1.0")},
    };
    if (isThemeDevice(deviceUUID)) {
        manifest.insert(QStringLiteral("ThemeBackground"), QString());
        manifest.insert(QStringLiteral("ThemeBackgroundCover"), QString());
        manifest.insert(QStringLiteral("ThemeBackgroundRotateAngle"), 0);
    }
    if (ModelGroups::isPageListModel(deviceUUID)) {
        manifest.insert(QStringLiteral("Pages"),
                        QJsonObject{{QStringLiteral("Current"), id}, {QStringLiteral("Pages"), QJsonArray{id}}});
    }
    const QJsonDocument document(manifest);
    // A manifest that waits to be written (a full disk) makes the profile all the same: it is
    // saved with the folder once there is room.
    if (!saveProfile(manifestPath, document) && !isWaitingToBeSaved(manifestPath)) {
        discardHalfMadeProfile(folder);
        return ProfileData();
    }

    ProfileData record(id, folder, manifestPath, document, QStringLiteral("Quagir16"), deviceUUID, deviceSerialNumber,
                       name, QStringLiteral("1.0"), QString(), QString(), 0);
    addTemporaryProfileData(record);
    // No binding slot is filled yet, so nothing is registered with the monitor.
    insertManifestProfileName(ProfileInformation(id, folder, deviceUUID, name, QString(), deviceSerialNumber));
    writeFirstBackup(folder);
    return record;
}

ProfileData KXProfileManager::createBtnProfile(const QString &deviceUUID, const QString &deviceSerialNumber)
{
    if (!Utilities::isSoftwareSupportDevice(deviceUUID))
        return ProfileData();
    const QString root = preparedProfileRoot();
    if (root.isEmpty())
        return ProfileData();

    const QString name = QStringLiteral("btn_%1").arg(deviceUUID);
    if (!isValidProfileId(name)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                                     QStringLiteral("无法创建文件夹："),
                                     QStringLiteral("Could not create the folder: "))
                                     + name;
        return ProfileData();
    }
    const QString folder = joined(root, name);
    if (!ensureFolder(folder))
        return ProfileData();

    ProfileData record;
    record.kxProfileName = name;
    record.kxProfilePath = folder;
    record.manifestPath = joined(folder, manifestName);

    if (!QFileInfo::exists(record.manifestPath) && !isWaitingToBeSaved(record.manifestPath)) {
        record.deviceModel = QStringLiteral("btn");
        record.deviceSerialNumber = deviceSerialNumber;
        record.version = QStringLiteral("1.0");
        const QJsonDocument document(QJsonObject{
            {QStringLiteral("Actions"), QJsonObject()},
            {QStringLiteral("DeviceModel"), record.deviceModel},
            {QStringLiteral("DeviceUUID"), record.deviceUUID},
        });
        if (!saveProfile(record.manifestPath, document) && !isWaitingToBeSaved(record.manifestPath))
            return ProfileData();
        record.manifest = document;
        addTemporaryProfileData(record);
        // Filed under the empty model key: the fixed buttons belong to no device's profile list.
        insertManifestProfileName(ProfileInformation(name, folder));
        return record;
    }

    qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("文件已经存在："),
                                                                                QStringLiteral("File already exists: "))
                                 + record.manifestPath;
    record.manifest = readProfile(record.manifestPath);
    if (!record.manifest.isEmpty())
        record.deviceModel = record.manifest.object().value(QLatin1String("DeviceModel")).toString();
    addTemporaryProfileData(record);
    return record;
}

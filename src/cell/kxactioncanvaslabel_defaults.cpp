#include "cell/kxactioncanvaslabel.h"

#include "common/actionkinds.h"
#include "common/languageutilities.h"
#include "common/utilities_apps.h"
#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/kxprofilemanager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {

// Whether the greyscale twins of the installed applications' icons were made in this run.
bool openAppsGreySettingsBuilt = false;

// The settings a built-in kind starts with, from its entry; false for kinds that keep the
// settings they came with (plugin actions and the kinds with a procedure of their own).
bool tableSettings(const QString &uuid, QJsonObject *settings)
{
    const ActionKinds::Kind *kind = ActionKinds::find(uuid);
    if (!kind || kind->uuid != uuid || !kind->defaults)
        return false;
    *settings = kind->defaults(KXCellRecord::emptyHotkeyEntry());
    return true;
}

// "<name>_grey<.suffix>": the greyscale twin of an icon file name.
QString greyTwinName(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return fileName + QStringLiteral("_grey");
    return fileName.left(dot) + QStringLiteral("_grey") + fileName.mid(dot);
}

} // namespace

QString KXActionCanvasLabel::appsImageFolder()
{
    return QDir::toNativeSeparators(Utilities::getKexoraImagesPath() + QStringLiteral("/appsImage"));
}

QString KXActionCanvasLabel::appsImageFileName(const QString &applicationPath)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(applicationPath.toUtf8(), QCryptographicHash::Md5).toHex())
           + QStringLiteral(".jpg");
}

void KXActionCanvasLabel::resetOpenAppsGreySettingsForTesting()
{
    openAppsGreySettingsBuilt = false;
}

void KXActionCanvasLabel::applyNewActionDefaults(ActionData &record)
{
    const QString &uuid = record.UUID;
    QJsonObject settings;
    if (tableSettings(uuid, &settings)) {
        record.Settings = settings;
    } else if (uuid == QLatin1String("com.brenwick.kexora.multiactions.ActionTrigger")) {
        record.Actions = QJsonArray{QJsonObject(), QJsonObject(), QJsonObject()};
    } else if (uuid == QLatin1String("com.brenwick.kexora.system.openApps")) {
        record.Settings = openApplicationsSettings();
    } else if (uuid == QLatin1String("com.brenwick.kexora.profile.openchild")) {
        record.Settings = openFolderSettings(record.Settings);
    }
    // The carousel keeps its record; its timer is prepared once it is placed (AddAction).
}

QJsonObject KXActionCanvasLabel::openApplicationsSettings()
{
    const QString folder = appsImageFolder();
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);

    if (Utilities::pathList().isEmpty())
        Utilities::getApps();
    // One snapshot, so that names, paths and icons of an index belong to one application.
    const Utilities::InstalledApplications apps = Utilities::installedApplications();

    emit sigPrintLog(LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("加载完成apps ，%1 "), QStringLiteral("Applications loaded: %1"))
                         .arg(apps.paths.size()));

    const bool makeGrey = !openAppsGreySettingsBuilt;
    QJsonArray applications;
    QJsonArray greyApplications;
    for (int i = 0; i < apps.names.size(); ++i) {
        const QString path = apps.paths.value(i);
        const QString fileName = appsImageFileName(path);
        const QString imagePath = folder + QLatin1Char('/') + fileName;
        const bool hasIcon = i < apps.images.size();
        if (hasIcon)
            apps.images.at(i).save(imagePath); // the format follows the ".jpg" suffix
        applications.append(QJsonObject{{"name", apps.names.at(i)},
                                        {"path", path},
                                        {"image", imagePath}});
        if (makeGrey) {
            const QString greyPath = folder + QLatin1Char('/') + greyTwinName(fileName);
            if (hasIcon)
                apps.images.at(i).convertToFormat(QImage::Format_Grayscale8)
                    .save(QDir::cleanPath(greyPath));
            greyApplications.append(QJsonObject{{"name", apps.names.at(i)},
                                                {"path", path},
                                                {"image", greyPath}});
        }
    }

    if (makeGrey) {
        openAppsGreySettings = QJsonObject{{"appId", 0}, {"applications", greyApplications}};
        KXProfileManager::instance()->openAppsGreySettings = openAppsGreySettings;
        openAppsGreySettingsBuilt = true;
    }
    return QJsonObject{{"appId", 0}, {"applications", applications}};
}

QJsonObject KXActionCanvasLabel::openFolderSettings(const QJsonObject &settingsAsGiven)
{
    if (record().currentProfilePath.isEmpty() || !QFileInfo::exists(record().currentProfilePath)) {
        qCritical().noquote() << QStringLiteral("Error, can not find current profile!");
        return settingsAsGiven;
    }
    if (record().currentMainProfileName.isEmpty() || record().currentMainProfilePath.isEmpty())
        return settingsAsGiven;

    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData page = store->getProfileData(record().currentProfileName, record().currentProfilePath);
    QString modelKey = record().getCurrentDeviceUUID();
    if (!page.deviceUUID.isEmpty()
        && KXCoreConfiguration::isSupportThisDevice(
            KXCoreConfiguration::getDeviceInfoName(page.deviceUUID)))
        modelKey = page.deviceUUID;

    const ProfileData folder = store->createFolderActionProfile(modelKey, record().currentMainProfileName);
    return QJsonObject{{"ProfileUUID", folder.kxProfileName}};
}

#include "cell/cellrecord.h"

#include "common/actionkindnames.h"
#include "common/actionkinds.h"
#include "common/languageutilities.h"
#include "common/utilities_apps.h"
#include "common/utilities_json.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "devicemodel/modelgroups.h"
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

// Older files wrote "TitleShow" as a boolean or as its text; both mean a boolean.
bool legacyShowTitle(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
    }
    if (value.isDouble())
        return value.toDouble() != 0;
    return false;
}

// A size written as text is parsed in base 10; a number counts when it is whole and fits an int.
// Anything else is 0.
int legacyFontSize(const QJsonValue &value)
{
    const QString text = value.toString();
    if (!text.isEmpty()) {
        bool ok = false;
        const int size = text.toInt(&ok, 10);
        return ok ? size : 0;
    }
    return Utilities::wholeNumberOrZero(value);
}

QJsonObject migrateState(QJsonObject state)
{
    auto rename = [&state](const char *legacy, const char *current, const QJsonValue &value) {
        state.insert(QLatin1String(current), value);
        state.remove(QLatin1String(legacy));
    };
    if (state.contains(QLatin1String("TitleShow")))
        rename("TitleShow", "ShowTitle", legacyShowTitle(state.value(QLatin1String("TitleShow"))));
    if (state.contains(QLatin1String("FFamily")))
        rename("FFamily", "FontFamily", state.value(QLatin1String("FFamily")).toString());
    if (state.contains(QLatin1String("FStyle")))
        rename("FStyle", "FontStyle", state.value(QLatin1String("FStyle")).toString());
    if (state.contains(QLatin1String("FSize")))
        rename("FSize", "FontSize", legacyFontSize(state.value(QLatin1String("FSize"))));
    if (state.contains(QLatin1String("FUnderline")))
        rename("FUnderline", "FontUnderline", state.value(QLatin1String("FUnderline")).toBool(false));
    return state;
}

} // namespace

QString KXCellRecord::appsImageFolder()
{
    return QDir::toNativeSeparators(Utilities::getKexoraImagesPath() + QStringLiteral("/appsImage"));
}

QString KXCellRecord::appsImageFileName(const QString &applicationPath)
{
    return QString::fromLatin1(QCryptographicHash::hash(applicationPath.toUtf8(), QCryptographicHash::Md5).toHex())
           + QStringLiteral(".jpg");
}

void KXCellRecord::resetOpenAppsGreySettingsForTesting()
{
    openAppsGreySettingsBuilt = false;
}

void KXCellRecord::applyNewActionDefaults(ActionData &record)
{
    const QString &uuid = record.UUID;
    QJsonObject settings;
    if (tableSettings(uuid, &settings)) {
        record.Settings = settings;
    } else if (uuid == ActionKinds::kTrigger) {
        record.Actions = QJsonArray{QJsonObject(), QJsonObject(), QJsonObject()};
    } else if (uuid == ActionKinds::kOpenApps) {
        record.Settings = openApplicationsSettings();
    } else if (uuid == ActionKinds::kProfileOpenChild) {
        record.Settings = openFolderSettings(record.Settings);
    }
    // The carousel keeps its record; its timer is prepared once it is placed (AddAction).
}

QJsonObject KXCellRecord::openApplicationsSettings()
{
    const QString folder = appsImageFolder();
    if (!QFileInfo::exists(folder))
        Utilities::makeFoldersSafely(folder);

    if (Utilities::pathList().isEmpty())
        Utilities::getApps();
    // One snapshot, so that names, paths and icons of an index belong to one application.
    const Utilities::InstalledApplications apps = Utilities::installedApplications();

    emit sigPrintLog(
        LanguageUtilities::instance()
            ->inInterfaceLanguage(QStringLiteral("加载完成apps ，%1 "), QStringLiteral("Applications loaded: %1"))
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
            Utilities::saveImageSafely(apps.images.at(i), imagePath); // the format follows the ".jpg" suffix
        applications.append(QJsonObject{{"name", apps.names.at(i)}, {"path", path}, {"image", imagePath}});
        if (makeGrey) {
            const QString greyPath = folder + QLatin1Char('/') + greyTwinName(fileName);
            if (hasIcon)
                Utilities::saveImageSafely(apps.images.at(i).convertToFormat(QImage::Format_Grayscale8),
                                           QDir::cleanPath(greyPath));
            greyApplications.append(QJsonObject{{"name", apps.names.at(i)}, {"path", path}, {"image", greyPath}});
        }
    }

    if (makeGrey) {
        openAppsGreySettings = QJsonObject{{"appId", 0}, {"applications", greyApplications}};
        KXProfileManager::instance()->openAppsGreySettings = openAppsGreySettings;
        openAppsGreySettingsBuilt = true;
    }
    return QJsonObject{{"appId", 0}, {"applications", applications}};
}

QJsonObject KXCellRecord::openFolderSettings(const QJsonObject &settingsAsGiven)
{
    if (currentProfilePath.isEmpty() || !QFileInfo::exists(currentProfilePath)) {
        qCritical().noquote() << QStringLiteral("Error, can not find current profile!");
        return settingsAsGiven;
    }
    if (currentMainProfileName.isEmpty() || currentMainProfilePath.isEmpty())
        return settingsAsGiven;

    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData page = store->getProfileData(currentProfileName, currentProfilePath);
    QString modelKey = getCurrentDeviceUUID();
    if (!page.deviceUUID.isEmpty()
        && KXCoreConfiguration::isSupportThisDevice(KXCoreConfiguration::getDeviceInfoName(page.deviceUUID)))
        modelKey = page.deviceUUID;

    const ProfileData folder = store->createFolderActionProfile(modelKey, currentMainProfileName);
    return QJsonObject{{"ProfileUUID", folder.kxProfileName}};
}

QJsonArray KXCellRecord::migrateNewActionStates(const QJsonArray &states, const QString &uuid, const QString &modelKey,
                                                const QString &controllerKind)
{
    QString knobImage;
    if (ModelGroups::isZatrek77KnobImageModel(modelKey) && controllerKind == QLatin1String("Knob")) {
        if (uuid == ActionKinds::kMicrophone)
            knobImage = QStringLiteral("Images/Zatrek77_micUnmuteDefaultAction.png");
        else if (uuid == ActionKinds::kHotkey)
            knobImage = QStringLiteral("Images/Zatrek77_btn_custom_trigger_hotkey");
    }
    QJsonArray migrated;
    for (const QJsonValue &value : states) {
        QJsonObject state = migrateState(value.toObject());
        if (!knobImage.isEmpty())
            state.insert(QStringLiteral("Image"), knobImage);
        migrated.append(state);
    }
    return migrated;
}

void KXCellRecord::prepareNewAction(ActionData &record)
{
    applyNewActionDefaults(record);
    if (!record.States.isEmpty())
        record.States = migrateNewActionStates(record.States, record.UUID, getCurrentDeviceUUID(), controller);
}

#include "profile/kxprofilemanager.h"

#include "common/pendingwrites.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"
#include "devicemodel/utilities_supporteddevices.h"
#include "edition/kxcoreconfiguration.h"
#include "common/languageutilities.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

QString manifestOf(const QString &folder)
{
    return QDir::toNativeSeparators(folder + QStringLiteral("/manifest.json"));
}

// The current device and its selected main profile, as the settings file records them.
struct Selection
{
    QString deviceUUID;
    QString serialNumber;
    QString kxProfileName;
    QString kxProfilePath;
};

Selection currentSelection()
{
    Selection selection;
    selection.deviceUUID = Utilities::getCurrentDevice();
    selection.serialNumber = Utilities::getCurrentSerialNumber();
    if (Utilities::isSoftwareSupportDevice(selection.deviceUUID)) {
        Utilities::getDeviceConfig(selection.deviceUUID, selection.kxProfileName, selection.kxProfilePath,
                                   selection.serialNumber);
    }
    return selection;
}

// A selection is followed only to a profile folder with a manifest inside the profile root:
// the settings file is outside data, and the manifest it leads to may be repaired and written.
bool isUsableSelection(const QString &kxProfileName, const QString &kxProfilePath)
{
    return KXProfileManager::isValidProfileId(kxProfileName) && !kxProfilePath.isEmpty()
           && KXProfileManager::existsOrWaits(kxProfilePath)
           && KXProfileManager::existsOrWaits(manifestOf(kxProfilePath))
           && KXProfileManager::isInsideProfileRoot(kxProfilePath);
}

} // namespace

QJsonDocument KXProfileManager::loadCurrentProfileData()
{
    QString deviceUUID = Utilities::getCurrentDevice();
    const QString serialNumber = Utilities::getCurrentSerialNumber();
    QString kxProfileName;
    QString kxProfilePath;
    if (Utilities::isSoftwareSupportDevice(deviceUUID)) {
        Utilities::getDeviceConfig(deviceUUID, kxProfileName, kxProfilePath, serialNumber);
    } else {
        deviceUUID = KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::getSupportedDefaultDevice());
        if (!deviceUUID.isEmpty())
            Utilities::saveCurrentDevice(deviceUUID);
    }
    if (deviceUUID.isEmpty())
        return QJsonDocument();

    if (!isUsableSelection(kxProfileName, kxProfilePath)) {
        // The folder of a dropped selection is kept: it may still hold the user's images and
        // sub-profiles.
        saveSelection(deviceUUID, QString(), QString(), serialNumber, QString());
        kxProfileName.clear();
        kxProfilePath.clear();
        const ProfileInformation fallback = fallbackProfile(deviceUUID, serialNumber);
        kxProfileName = fallback.kxProfileName;
        kxProfilePath = fallback.kxProfilePath;
        saveSelection(deviceUUID, kxProfileName, kxProfilePath, serialNumber, QString());
    }
    if (kxProfilePath.isEmpty())
        return QJsonDocument(QJsonObject{{QStringLiteral("Actions"), QJsonObject()}});
    return readProfile(manifestOf(kxProfilePath));
}

ProfileInformation KXProfileManager::fallbackProfile(const QString &deviceUUID, const QString &deviceSerialNumber,
                                                     const QString &excludedProfileName)
{
    // The profile the keypad showed last, as the record beside the profiles keeps it: a lost
    // settings file gives the keypad back its own profile, not a new empty one.
    // A view made before its keypad connects stands for the keypad shown last.
    QString serial = deviceSerialNumber;
    if (serial.isEmpty() && deviceUUID == Utilities::getCurrentDevice())
        serial = Utilities::getCurrentSerialNumber();
    const QString recorded = recordedSelection(deviceUUID, serial);
    if (!recorded.isEmpty() && recorded != excludedProfileName) {
        for (const ProfileInformation &entry : getManifestProfileNameList().value(deviceUUID)) {
            const bool keypads = serial.isEmpty() || entry.deviceSerialNumber.isEmpty()
                                 || entry.deviceSerialNumber == serial;
            if (entry.kxProfileName == recorded && keypads
                && isUsableSelection(entry.kxProfileName, entry.kxProfilePath))
                return entry;
        }
    }
    ProfileInformation chosen;
    for (const ProfileInformation &entry : getDeviceSerialNumberProfileNameList(deviceUUID, deviceSerialNumber)) {
        if (entry.kxProfileName == excludedProfileName || !isUsableSelection(entry.kxProfileName, entry.kxProfilePath))
            continue;
        if (entry.appIdentifierList.contains(QStringLiteral("*")))
            return entry;
        if (chosen.kxProfileName.isEmpty())
            chosen = entry;
    }
    if (!chosen.kxProfileName.isEmpty())
        return chosen;
    const ProfileData created = createProfile(deviceUUID, deviceSerialNumber);
    if (!created.isValid())
        return ProfileInformation();
    ProfileInformation entry(created.kxProfileName, created.kxProfilePath, created.deviceUUID, created.name);
    entry.deviceSerialNumber = created.deviceSerialNumber;
    return entry;
}

ProfileData KXProfileManager::loadCurrentPagesProfileData()
{
    const Selection selection = currentSelection();
    const ProfileData main = getProfileData(selection.kxProfileName, selection.kxProfilePath);
    const QString current =
        main.manifest.object().value(QLatin1String("Pages")).toObject().value(QLatin1String("Current")).toString();
    // A profile without a page list (every new profile until the page bar adds a page) is its
    // own and only page.
    if (current.isEmpty() || current == selection.kxProfileName)
        return main;
    const QString folder = pageFolderPath(selection.kxProfileName, selection.kxProfilePath, current);
    if (folder.isEmpty()) {
        qCritical().noquote() << QStringLiteral("Can not find profile") << current;
        return ProfileData();
    }
    return getProfileData(current, folder);
}

QList<QString> KXProfileManager::getAllMainKXProfileNames()
{
    const QString root = Utilities::getKexoraProfilePath();
    if (!QFileInfo(root).isDir())
        return {};
    const QFileInfoList entries = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                           QDir::Name | QDir::IgnoreCase);
    // Oldest first; folders of equal birth time keep their name order. Where the file system
    // records no birth time, those folders come last, in name order.
    QList<std::pair<qint64, QFileInfo>> dated;
    dated.reserve(entries.size());
    for (const QFileInfo &entry : entries) {
        const QDateTime born = entry.birthTime();
        dated.append({born.isValid() ? born.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max(), entry});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QString> names;
    for (const auto &entry : std::as_const(dated)) {
        if (entry.second.absoluteFilePath().endsWith(QLatin1String(".kxProfile")))
            names.append(entry.second.fileName());
    }
    return names;
}

QList<QString> KXProfileManager::getAllPageKXProfileNames()
{
    const Selection selection = currentSelection();
    const QString path = manifestOf(selection.kxProfilePath);
    if (selection.kxProfilePath.isEmpty() || !existsOrWaits(path)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("文件不存在："),
                                                                                    QStringLiteral("File not found: "))
                                     + path;
        return {};
    }
    // What waits to be written is the manifest as it is now.
    QByteArray bytes;
    if (!KXPendingWrites::instance().waitingContent(path, &bytes)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                                         QStringLiteral("无法打开文件："), QStringLiteral("Could not open the file: "))
                                         + path;
            return {};
        }
        bytes = file.readAll();
    }
    const QJsonArray pages = QJsonDocument::fromJson(bytes)
                                 .object()
                                 .value(QLatin1String("Pages"))
                                 .toObject()
                                 .value(QLatin1String("Pages"))
                                 .toArray();
    QList<QString> names;
    for (const QJsonValue &page : pages) {
        // Page ids become folder names: anything that is not one plain folder name is skipped.
        if (page.isString() && isValidProfileId(page.toString()))
            names.append(page.toString());
    }
    return names;
}

QString KXProfileManager::getCurrentMainKXProfileName()
{
    QString kxProfileName;
    QString kxProfilePath;
    Utilities::getDeviceConfig(Utilities::getCurrentDevice(), kxProfileName, kxProfilePath,
                               Utilities::getCurrentSerialNumber());
    return kxProfileName;
}

QString KXProfileManager::getCurrentMainKXProfilePath()
{
    QString kxProfileName;
    QString kxProfilePath;
    Utilities::getDeviceConfig(Utilities::getCurrentDevice(), kxProfileName, kxProfilePath,
                               Utilities::getCurrentSerialNumber());
    return kxProfilePath;
}

QList<QString> KXProfileManager::getAllPageKXProfilePaths()
{
    const Selection selection = currentSelection();
    QList<QString> paths;
    for (const QString &id : getAllPageKXProfileNames()) {
        paths.append(id == selection.kxProfileName ? selection.kxProfilePath
                                                   : selection.kxProfilePath + QStringLiteral("/profiles/") + id);
    }
    return paths;
}

#include "profile/kxprofilemanager.h"

#include "common/pendingwrites.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMutexLocker>

// The record beside the profiles: every listed profile with its name, keypad model and serial
// number, and the profile each keypad shows. The settings file holds the same choices, but it
// can be lost on its own; with this record a profile whose manifest is gone keeps its name and
// keypad, and a keypad whose settings are gone finds its profile again.

namespace {

const QLatin1String kProfiles("Profiles");
const QLatin1String kKeypads("Keypads");

QString keypadKey(const QString &deviceUUID, const QString &deviceSerialNumber)
{
    return deviceSerialNumber.isEmpty() ? deviceUUID : deviceUUID + QLatin1Char('/') + deviceSerialNumber;
}

bool isMainProfileFolder(const QString &id)
{
    if (!KXProfileManager::isValidProfileId(id) || !id.endsWith(QLatin1String(".kxProfile")))
        return false;
    const QString folder = Utilities::getKexoraProfilePath() + QLatin1Char('/') + id;
    return QFileInfo(folder).isDir() || KXPendingWrites::instance().isWaitingFolder(folder);
}

} // namespace

QString KXProfileManager::listsRecordPath()
{
    return QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QStringLiteral("/.profile-lists.json"));
}

QJsonObject KXProfileManager::readListsRecord()
{
    QByteArray waiting;
    if (KXPendingWrites::instance().waitingContent(listsRecordPath(), &waiting))
        return QJsonDocument::fromJson(waiting).object();
    QFile file(listsRecordPath());
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool KXProfileManager::recordedProfile(const QString &kxProfileName, ProfileInformation *found)
{
    const QJsonObject entry = readListsRecord().value(kProfiles).toObject().value(kxProfileName).toObject();
    if (entry.isEmpty())
        return false;
    found->kxProfileName = kxProfileName;
    found->kxProfilePath = QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/')
                                                    + kxProfileName);
    found->name = entry.value(QLatin1String("Name")).toString();
    found->deviceUUID = entry.value(QLatin1String("DeviceUUID")).toString();
    found->deviceSerialNumber = entry.value(QLatin1String("DeviceSerialNumber")).toString();
    return true;
}

QString KXProfileManager::recordedSelection(const QString &deviceUUID, const QString &deviceSerialNumber)
{
    const QJsonObject keypads = readListsRecord().value(kKeypads).toObject();
    QString id = keypads.value(keypadKey(deviceUUID, deviceSerialNumber)).toString();
    if (id.isEmpty())
        id = keypads.value(deviceUUID).toString();
    return isMainProfileFolder(id) ? id : QString();
}


void KXProfileManager::writeListsRecord(const QString &deviceUUID, const QString &deviceSerialNumber,
                                        const QString &selectedProfileName)
{
    // Imports list their profiles from a worker thread.
    static QMutex writing;
    QMutexLocker writer(&writing);
    const QJsonObject old = readListsRecord();
    // What this run did not load (a folder set aside for now, a keypad not plugged in) stays
    // known as long as its folder is there.
    QJsonObject profiles;
    const QJsonObject oldProfiles = old.value(kProfiles).toObject();
    for (auto it = oldProfiles.constBegin(); it != oldProfiles.constEnd(); ++it) {
        if (isMainProfileFolder(it.key()))
            profiles.insert(it.key(), it.value());
    }
    QHash<QString, QList<ProfileInformation>> lists;
    {
        QMutexLocker locker(&profileListMutex);
        lists = deviceUUIDManifestProfileNameList;
    }
    for (const QList<ProfileInformation> &list : std::as_const(lists)) {
        for (const ProfileInformation &entry : list) {
            if (!isMainProfileFolder(entry.kxProfileName) || entry.deviceUUID.isEmpty())
                continue;
            profiles.insert(entry.kxProfileName,
                            QJsonObject{{QStringLiteral("Name"), entry.name},
                                        {QStringLiteral("DeviceUUID"), entry.deviceUUID},
                                        {QStringLiteral("DeviceSerialNumber"), entry.deviceSerialNumber}});
        }
    }
    QJsonObject keypads;
    const QJsonObject oldKeypads = old.value(kKeypads).toObject();
    for (auto it = oldKeypads.constBegin(); it != oldKeypads.constEnd(); ++it) {
        if (isMainProfileFolder(it.value().toString()))
            keypads.insert(it.key(), it.value());
    }
    if (!deviceUUID.isEmpty() && isMainProfileFolder(selectedProfileName)) {
        keypads.insert(keypadKey(deviceUUID, deviceSerialNumber), selectedProfileName);
        // The model's last choice serves a keypad of that model the record has not met yet.
        keypads.insert(deviceUUID, selectedProfileName);
    }
    const QJsonObject record{{kProfiles, profiles}, {kKeypads, keypads}};
    if (record == old || !QFileInfo(Utilities::getKexoraProfilePath()).isDir())
        return;
    // The record is the user's data like the manifests: a write that fails waits with them.
    KXPendingWrites::instance().write(listsRecordPath(), QJsonDocument(record).toJson(QJsonDocument::Indented));
}

void KXProfileManager::saveSelection(const QString &deviceUUID, const QString &kxProfileName,
                                     const QString &kxProfilePath, const QString &deviceSerialNumber,
                                     const QString &marker)
{
    Utilities::saveDeviceConfig(deviceUUID, kxProfileName, kxProfilePath, deviceSerialNumber, marker);
    if (kxProfileName.isEmpty())
        return;
    QString serial = deviceSerialNumber;
    if (serial.isEmpty() && deviceUUID == Utilities::getCurrentDevice())
        serial = Utilities::getCurrentSerialNumber();
    writeListsRecord(deviceUUID, serial, kxProfileName);
}

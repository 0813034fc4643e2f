/*
 * Decides which profile a keypad shows and stores that choice. A requested profile is looked up in
 * the cache or loaded from the profile root, checked against the device's model and serial number,
 * and claimed when nobody owns it; if it does not fit, a new profile takes its place. The name and
 * path travel by reference through switchProfile, so callers see such a replacement. selectProfile
 * adds the fallback for an empty request and saves the choice, and adoptUnownedProfiles ends in
 * selectProfile once a serial number is known.
 */
#include "profile/kxprofilemanager.h"

#include "common/utilities_paths.h"
#include "devicemodel/utilities_profileselection.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QMutexLocker>

namespace {

// A caller's marker for "no profile of its own": such a call switches nothing.
const QString markerPath = QStringLiteral("PIN_Spec_Path");

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The profile the caller names, when it is a profile of that physical device; the empty record
// otherwise. A main profile of the profile root that is not cached yet is loaded (and listed)
// first, and an unclaimed profile of the model is claimed for the device.
static ProfileData deviceProfile(KXProfileManager *store, const QString &deviceUUID, const QString &kxProfileName,
                                 const QString &kxProfilePath, const QString &deviceSerialNumber)
{
    if (kxProfileName.isEmpty() || kxProfilePath.isEmpty() || !KXProfileManager::existsOrWaits(kxProfilePath))
        return ProfileData();

    ProfileData record;
    // The cache is asked before the disk because a cached manifest may be newer than its file.
    const QList<ProfileData> cached = store->cachedProfiles();
    for (const ProfileData &candidate : cached) {
        if (candidate.isSameProfile(kxProfileName, kxProfilePath)) {
            record = candidate;
            break;
        }
    }
    if (!record.isValid()) {
        // Only a folder directly below the profile root is loaded here. A page in a "profiles"
        // subfolder fails the path comparison and is accepted only when it is already cached.
        const QString rootFolder = nativePath(Utilities::getKexoraProfilePath() + QLatin1Char('/') + kxProfileName);
        if (KXProfileManager::isValidProfileId(kxProfileName) && nativePath(kxProfilePath) == rootFolder)
            record = store->loadProfile(kxProfileName);
        if (!record.isValid()) {
            qCritical().noquote() << QStringLiteral("Can not find profile") << kxProfileName << kxProfilePath;
            return ProfileData();
        }
        ProfileInformation entry(record.kxProfileName, record.kxProfilePath, record.deviceUUID, record.name, QString(),
                                 record.deviceSerialNumber);
        entry.sceneCategory = record.sceneCategory;
        const QJsonObject object = record.manifest.object();
        entry.appIdentifier = object.value(QLatin1String("AppIdentifier")).toString();
        // Slots map to numbered keys: slot 0 reads "AppIdentifier0", slot 1 "AppIdentifier1". A
        // missing key gives an empty text.
        for (int slot = 0; slot < entry.appIdentifierList.size(); ++slot)
            entry.appIdentifierList[slot] = object.value(QStringLiteral("AppIdentifier%1").arg(slot)).toString();
        // The profile may already be in the list although its record was not cached; a second
        // entry would show it twice.
        bool listed = false;
        for (const ProfileInformation &other : store->getManifestProfileNameList().value(record.deviceUUID))
            listed = listed || other.isSameProfile(entry);
        if (!listed)
            store->insertManifestProfileName(entry);
    }

    // Model and owner are taken from the manifest itself, not from the fields of the record.
    const QJsonObject object = record.manifest.object();
    if (object.value(QLatin1String("DeviceUUID")).toString() != deviceUUID)
        return ProfileData();
    const QString owner = object.value(QLatin1String("DeviceSerialNumber")).toString();
    if (owner == deviceSerialNumber)
        return record;
    // Test profiles serve every device of their model.
    if (object.value(QLatin1String("sceneCategory")).toString() == ProfileInformation::testProfileCategory())
        return record;
    // With owner "A1" and a request from "B2" the result is the empty record; with no owner the
    // profile is handed out, and switchProfile claims it. A request without a serial number does
    // not get an owned profile either, unless it is a test profile.
    return owner.isEmpty() ? record : ProfileData();
}

// Returns the asked profile, or a new one with kxProfileName and kxProfilePath overwritten to
// match. The marker path gives the empty record and changes nothing.
ProfileData KXProfileManager::switchProfile(const QString &deviceUUID, QString &kxProfileName, QString &kxProfilePath,
                                            const QString &deviceSerialNumber)
{
    if (kxProfilePath == markerPath)
        return ProfileData();

    ProfileData record = deviceProfile(this, deviceUUID, kxProfileName, kxProfilePath, deviceSerialNumber);
    if (record.isValid()) {
        const QString owner = record.manifest.object().value(QLatin1String("DeviceSerialNumber")).toString();
        // A test profile that already has an owner keeps it, even when another device switches to
        // it.
        if (owner.isEmpty() && !deviceSerialNumber.isEmpty()) {
            // An unclaimed profile becomes this device's, in its manifest and its list entry, as
            // the profile list does when a device first lists it.
            QJsonObject object = record.manifest.object();
            object.insert(QLatin1String("DeviceSerialNumber"), deviceSerialNumber);
            record.manifest = QJsonDocument(object);
            record.deviceSerialNumber = deviceSerialNumber;
            saveProfileData(record);
            // The list is shared between threads, so its entries are changed only under the mutex.
            QMutexLocker locker(&profileListMutex);
            auto list = deviceUUIDManifestProfileNameList.find(deviceUUID);
            if (list != deviceUUIDManifestProfileNameList.end()) {
                for (ProfileInformation &entry : *list) {
                    if (entry.kxProfileName == record.kxProfileName
                        && nativePath(entry.kxProfilePath) == nativePath(record.kxProfilePath))
                        entry.deviceSerialNumber = deviceSerialNumber;
                }
            }
            // writeListsRecord locks profileListMutex itself, and a plain QMutex cannot be locked
            // twice by the same thread, so it has to be released first.
            locker.unlock();
            writeListsRecord();
        }
        return record;
    }

    qWarning().noquote() << QStringLiteral("switchProfile: not a profile of the device") << deviceUUID
                         << deviceSerialNumber << QStringLiteral(":") << kxProfileName << kxProfilePath
                         << QStringLiteral("- a new profile replaces it");
    // The refused choice is dropped from the settings before the new profile is made. With an
    // empty name saveSelection returns before the lists record, which therefore keeps its previous
    // choice for now.
    saveSelection(deviceUUID, QString(), QString(), deviceSerialNumber, QString());
    const ProfileData created = createProfile(deviceUUID, deviceSerialNumber);
    kxProfileName = created.kxProfileName;
    kxProfilePath = created.kxProfilePath;
    saveSelection(deviceUUID, kxProfileName, kxProfilePath, deviceSerialNumber, QString());
    return created;
}

// Switches as above and then makes the given page the current one. Pages count from 1: with three
// pages, page 2 takes the element at index 1, while 0 or 4 leaves the current page alone and still
// returns the profile.
ProfileData KXProfileManager::switchProfile(const QString &deviceUUID, QString &kxProfileName, QString &kxProfilePath,
                                            const QString &deviceSerialNumber, int page)
{
    // The device is checked first: a profile of another device keeps its current page.
    ProfileData record = switchProfile(deviceUUID, kxProfileName, kxProfilePath, deviceSerialNumber);
    if (!record.isValid())
        return record;

    QJsonObject object = record.manifest.object();
    QJsonObject pages = object.value(QLatin1String("Pages")).toObject();
    const QJsonArray list = pages.value(QLatin1String("Pages")).toArray();
    if (page < 1 || page > list.size() || !list.at(page - 1).isString())
        return record;
    pages.insert(QLatin1String("Current"), list.at(page - 1).toString());
    object.insert(QLatin1String("Pages"), pages);
    record.manifest = QJsonDocument(object);
    // The cache gets the new page before the file is written, so later lookups see it whether or
    // not the write succeeds.
    addTemporaryProfileData(record);
    saveProfile(record.manifestPath, object);
    return record;
}

// An empty name or path is replaced as a pair by the fallback profile. If that is empty too,
// switchProfile finds no profile and creates one.
ProfileData KXProfileManager::selectProfile(const QString &deviceUUID, const QString &deviceSerialNumber,
                                            const QString &kxProfileName, const QString &kxProfilePath,
                                            const QString &marker, int page)
{
    QString name = kxProfileName;
    QString path = kxProfilePath;
    if (name.isEmpty() || path.isEmpty()) {
        const ProfileInformation fallback = fallbackProfile(deviceUUID, deviceSerialNumber);
        name = fallback.kxProfileName;
        path = fallback.kxProfilePath;
    }
    // switchProfile may overwrite name and path; these copies reveal whether the asked profile was
    // really the one used.
    const QString askedName = name;
    const QString askedPath = path;
    const ProfileData record = switchProfile(deviceUUID, name, path, deviceSerialNumber, page);
    // A replacement was saved as the choice by the switch itself, without a marker.
    if (record.isValid() && name == askedName && path == askedPath)
        saveSelection(deviceUUID, name, path, deviceSerialNumber, marker);
    return record;
}

ProfileData KXProfileManager::adoptUnownedProfiles(const QString &deviceUUID, const QString &deviceSerialNumber,
                                                   const QString &shownName, const QString &shownPath)
{
    // Without a serial number there is no device to claim profiles for.
    if (deviceSerialNumber.isEmpty())
        return ProfileData();
    // Listing the keypad's profiles claims every unowned one of the model for it.
    const QList<ProfileInformation> own = getDeviceSerialNumberProfileNameList(deviceUUID, deviceSerialNumber);
    // A choice already stored for this serial number wins over the profile shown so far.
    QString name;
    QString path;
    Utilities::getDeviceConfig(deviceUUID, name, path, deviceSerialNumber);
    if (name.isEmpty() || path.isEmpty()) {
        // Profile ids are unique: the id finds the entry, whatever form its path was stored in.
        name.clear();
        path.clear();
        // The path is taken from the list entry, not from shownPath, which only has to be present.
        // When no entry matches, both stay empty and selectProfile uses the fallback.
        for (const ProfileInformation &entry : own) {
            if (!shownName.isEmpty() && !shownPath.isEmpty() && entry.kxProfileName == shownName) {
                name = entry.kxProfileName;
                path = entry.kxProfilePath;
                break;
            }
        }
    }
    return selectProfile(deviceUUID, deviceSerialNumber, name, path);
}

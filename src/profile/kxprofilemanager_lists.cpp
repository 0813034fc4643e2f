/*
 * Keeps the ordered list of profiles for each device and carries changes to it over to the
 * manifests, the application registrations and the saved lists record. The lists are shared state
 * guarded by profileListMutex. Methods that change them hold the lock just long enough to copy or
 * alter a list, then release it before they touch files or registrations. Readers get copies,
 * sometimes filtered by serial number or sorted by display order. The naming methods at the end
 * pick names that the device's list does not yet use.
 */
#include "profile/kxprofilemanager.h"

#include "common/languageutilities.h"
#include "profile/utilities_profilelist.h"
#include "devicemodel/modelgroups.h"
#include "edition/kxcoreconfiguration.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>

namespace {

QString manifestOf(const QString &folder)
{
    return QDir::toNativeSeparators(folder + QStringLiteral("/manifest.json"));
}

QString translated(const char *key, const QString &builtIn)
{
    return LanguageUtilities::instance()->getTranslation(QLatin1String(key), builtIn);
}

// Duplicate names collapse into one, which is enough because callers only ask whether a name is
// taken.
QSet<QString> namesOf(const QList<ProfileInformation> &list)
{
    QSet<QString> names;
    for (const ProfileInformation &entry : list)
        names.insert(entry.name);
    return names;
}

} // namespace

bool KXProfileManager::isThemeDevice(const QString &deviceUUID)
{
    return ModelGroups::isThemeModel(deviceUUID);
}

void KXProfileManager::insertManifestProfileName(const ProfileInformation &profileInformation)
{
    {
        QMutexLocker locker(&profileListMutex);
        // The lookup creates an empty list for a device seen for the first time. Searching and
        // appending happen under one lock, so two threads cannot both add the same profile.
        QList<ProfileInformation> &list = deviceUUIDManifestProfileNameList[profileInformation.deviceUUID];
        for (const ProfileInformation &entry : std::as_const(list)) {
            if (entry.isSameProfile(profileInformation)) {
                // The lock is released before the message is built and logged; the locker's
                // destructor does not unlock a second time.
                locker.unlock();
                qCritical().noquote() << QStringLiteral("insertManifestProfileName")
                                      << LanguageUtilities::instance()->inInterfaceLanguage(
                                             QStringLiteral("已存在相同配置文件"),
                                             QStringLiteral("The same profile already exists"))
                                      << profileInformation.kxProfilePath;
                return;
            }
        }
        list.append(profileInformation);
    }
    registerApplications(profileInformation);
    writeListsRecord();
}

void KXProfileManager::removeManifestProfileName(const ProfileInformation &profileInformation)
{
    ProfileInformation removed;
    {
        QMutexLocker locker(&profileListMutex);
        // find is used rather than operator[], so asking to remove from an unknown device does not
        // create an empty list for it.
        auto list = deviceUUIDManifestProfileNameList.find(profileInformation.deviceUUID);
        if (list == deviceUUIDManifestProfileNameList.end())
            return;
        qsizetype index = -1;
        for (qsizetype i = 0; i < list->size() && index < 0; ++i) {
            if (list->at(i).isSameProfile(profileInformation))
                index = i;
        }
        if (index < 0)
            return;
        removed = list->takeAt(index);
    }
    // What was registered is what the list held, whatever the caller's copy says.
    unregisterApplications(removed);
    writeListsRecord();
}

// Only the Name key of the manifest is rewritten; the list entry is replaced as a whole.
void KXProfileManager::renameManifestProfileName(const ProfileInformation &profileInformation)
{
    replaceListedProfile(profileInformation, false);
}

// Only the application keys of the manifest are rewritten; a changed name in the argument reaches
// the list but not the file.
void KXProfileManager::saveProfileAppIdentifier(const ProfileInformation &profileInformation)
{
    replaceListedProfile(profileInformation, true);
}

// Common path of renaming and rebinding. The order is list, manifest file, cached record,
// registrations, lists record. A profile that is not listed is logged and nothing is written. The
// flag decides which manifest keys are taken from the argument.
void KXProfileManager::replaceListedProfile(const ProfileInformation &profileInformation, bool bindings)
{
    ProfileInformation old;
    {
        QMutexLocker locker(&profileListMutex);
        auto list = deviceUUIDManifestProfileNameList.find(profileInformation.deviceUUID);
        qsizetype index = -1;
        if (list != deviceUUIDManifestProfileNameList.end()) {
            for (qsizetype i = 0; i < list->size() && index < 0; ++i) {
                if (list->at(i).isSameProfile(profileInformation))
                    index = i;
            }
        }
        if (index < 0) {
            locker.unlock();
            qWarning().noquote() << (bindings ? QStringLiteral("saveProfileAppIdentifier")
                                              : QStringLiteral("renameManifestProfileName"))
                                 << QStringLiteral("profile not listed:") << profileInformation.kxProfilePath;
            return;
        }
        // The previous entry is kept because its application bindings must be withdrawn later,
        // when the list already holds the new ones.
        old = list->at(index);
        (*list)[index] = profileInformation;
    }

    const QString manifestPath = manifestOf(profileInformation.kxProfilePath);
    // The manifest is read, changed and written back whole, so keys not concerned by this call
    // survive.
    QJsonObject object = readProfile(manifestPath).object();
    if (bindings) {
        // A list [a, b] is stored as AppIdentifier0 = a and AppIdentifier1 = b, beside the single
        // AppIdentifier key.
        for (qsizetype i = 0; i < profileInformation.appIdentifierList.size(); ++i)
            object.insert(QStringLiteral("AppIdentifier%1").arg(i), profileInformation.appIdentifierList.at(i));
        object.insert(QLatin1String("AppIdentifier"), profileInformation.appIdentifier);
    } else {
        object.insert(QLatin1String("Name"), profileInformation.name);
    }
    saveProfile(manifestPath, object);

    ProfileData record = getProfileData(profileInformation.kxProfileName, profileInformation.kxProfilePath);
    // The cached record gets the same document as the file; otherwise code that works from the
    // cache, such as the serial number claim below, could save the old values again. Without a
    // valid record, only the file changes.
    if (record.isValid()) {
        record.manifest = QJsonDocument(object);
        if (!bindings)
            record.name = profileInformation.name;
        addTemporaryProfileData(record);
    }

    // Old bindings are withdrawn before the new ones are added, so an application present in both
    // ends up registered.
    unregisterApplications(old);
    registerApplications(profileInformation);
    writeListsRecord();
}

// More than a getter: asking with a serial number claims the device's unclaimed profiles for it,
// in the list and in their manifests. For serial S1 and entries with serials "", S1 and S2, the
// first two are returned and the first now carries S1. An empty serial claims nothing and selects
// the unclaimed entries. Test profiles are returned for any serial.
QList<ProfileInformation> KXProfileManager::getDeviceSerialNumberProfileNameList(QString deviceUUID,
                                                                                 QString deviceSerialNumber)
{
    QList<ProfileInformation> list;
    {
        QMutexLocker locker(&profileListMutex);
        list = deviceUUIDManifestProfileNameList.value(deviceUUID);
    }

    QList<ProfileInformation> selected;
    QList<ProfileInformation> claimed;
    // This loop works on a copy without the lock, since it reads and saves manifests. The claims
    // are collected and entered in the shared list afterwards.
    for (ProfileInformation &entry : list) {
        if (!deviceSerialNumber.isEmpty() && entry.deviceSerialNumber.isEmpty()) {
            entry.deviceSerialNumber = deviceSerialNumber;
            claimed.append(entry);

            // The claim lives in the manifest, so it survives a restart.
            ProfileData record = getProfileData(entry.kxProfileName, entry.kxProfilePath);
            const QString manifestPath = record.isValid() ? record.manifestPath : manifestOf(entry.kxProfilePath);
            QJsonObject manifest = record.manifest.object();
            // A cached record that holds no manifest is never written over the file.
            if (manifest.isEmpty() && existsOrWaits(manifestPath))
                manifest = readProfile(manifestPath).object();
            // With no manifest content to be had, nothing is saved, because a file holding just
            // the serial number would take the place of the profile. The claim then stands in the
            // list alone.
            if (!manifest.isEmpty()) {
                manifest.insert(QLatin1String("DeviceSerialNumber"), deviceSerialNumber);
                if (record.isValid()) {
                    record.deviceSerialNumber = deviceSerialNumber;
                    record.manifest = QJsonDocument(manifest);
                    addTemporaryProfileData(record);
                }
                saveProfile(manifestPath, manifest);
            }
        }
        if (entry.deviceSerialNumber == deviceSerialNumber || entry.isTestProfile())
            selected.append(entry);
    }

    {
        QMutexLocker locker(&profileListMutex);
        QList<ProfileInformation> &stored = deviceUUIDManifestProfileNameList[deviceUUID];
        // The list may have changed while the lock was free, so claims are matched by
        // isSameProfile instead of by position, and an entry that has gained a serial number
        // meanwhile keeps it.
        for (ProfileInformation &entry : stored) {
            if (!entry.deviceSerialNumber.isEmpty())
                continue;
            for (const ProfileInformation &claim : std::as_const(claimed)) {
                if (claim.isSameProfile(entry)) {
                    entry.deviceSerialNumber = deviceSerialNumber;
                    break;
                }
            }
        }
    }
    return selected;
}

// Sorts the device's profiles by the display order. With listed ids A, B, C and a display order of
// C, X, A, the missing B is appended, X matches no entry and drops out, and the result is C, A, B.
QList<ProfileInformation> KXProfileManager::getProfileInformationList(const QString &deviceUUID)
{
    QList<ProfileInformation> list;
    {
        QMutexLocker locker(&profileListMutex);
        list = deviceUUIDManifestProfileNameList.value(deviceUUID);
    }
    QList<QString> ids;
    for (const ProfileInformation &entry : std::as_const(list))
        ids.append(entry.kxProfileName);

    QList<QString> order = Utilities::getDisplayProfileList(KXCoreConfiguration::getSoftwareUUID(), deviceUUID, ids);
    for (const QString &id : std::as_const(ids)) {
        if (!order.contains(id))
            order.append(id);
    }

    QList<ProfileInformation> result;
    QSet<QString> seen;
    for (const QString &id : std::as_const(order)) {
        // An id repeated in the display order counts at its first place only.
        if (seen.contains(id))
            continue;
        seen.insert(id);
        for (const ProfileInformation &entry : std::as_const(list)) {
            if (entry.kxProfileName == id) {
                result.append(entry);
                break;
            }
        }
    }
    return result;
}

// The copy is made under the lock, so the caller can go through it while other threads change the
// lists.
QHash<QString, QList<ProfileInformation>> KXProfileManager::getManifestProfileNameList()
{
    QMutexLocker locker(&profileListMutex);
    return deviceUUIDManifestProfileNameList;
}

void KXProfileManager::updateDeviceProfileData(const QString &deviceUUID, QList<ProfileInformation> list)
{
    QList<ProfileInformation> old;
    {
        QMutexLocker locker(&profileListMutex);
        // Reading and replacing under one lock ensures that the entries unregistered below are
        // exactly those this call displaced.
        old = deviceUUIDManifestProfileNameList.value(deviceUUID);
        deviceUUIDManifestProfileNameList.insert(deviceUUID, list);
    }
    // The monitor follows the list: a profile that is no longer listed is never switched to.
    for (const ProfileInformation &entry : std::as_const(old))
        unregisterApplications(entry);
    for (const ProfileInformation &entry : std::as_const(list))
        registerApplications(entry);
    writeListsRecord();
}

// Besides sorting, this removes: a profile whose id is not in the given names leaves the list and
// loses its registrations. For a list A, B, C and the names C, A, C, the list becomes C, A and B
// is unregistered. Ids that match no entry are ignored.
void KXProfileManager::updateOrderdeviceUUIDManifestProfileNameList(const QString &deviceUUID,
                                                                    const QList<QString> &kxProfileNames)
{
    QList<ProfileInformation> old;
    QList<ProfileInformation> ordered;
    {
        QMutexLocker locker(&profileListMutex);
        old = deviceUUIDManifestProfileNameList.value(deviceUUID);
        QSet<QString> seen;
        for (const QString &id : kxProfileNames) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            // There is no break here, so entries that share an id all stay in the list, next to
            // each other.
            for (const ProfileInformation &entry : std::as_const(old)) {
                if (entry.kxProfileName == id)
                    ordered.append(entry);
            }
        }
        deviceUUIDManifestProfileNameList.insert(deviceUUID, ordered);
    }
    for (const ProfileInformation &entry : std::as_const(old)) {
        // Entries that stay are still registered from before, so only the dropped ones need work.
        const bool kept = std::any_of(ordered.cbegin(), ordered.cend(),
                                      [&entry](const ProfileInformation &other) { return other.isSameProfile(entry); });
        if (!kept)
            unregisterApplications(entry);
    }
}

bool KXProfileManager::existedProfileName(const ProfileInformation &profileInformation)
{
    // An empty name is never reported as taken.
    if (profileInformation.name.isEmpty())
        return false;
    QMutexLocker locker(&profileListMutex);
    return namesOf(deviceUUIDManifestProfileNameList.value(profileInformation.deviceUUID))
        .contains(profileInformation.name);
}

// Returns the first free name without reserving it. Theme devices try the unnumbered default
// first. With the built-in texts and "场景 1" and "场景 3" taken, another device gets "场景 2", so gaps
// are filled.
QString KXProfileManager::getNewManifestProfileName(const QString &deviceUUID)
{
    QSet<QString> taken;
    {
        QMutexLocker locker(&profileListMutex);
        taken = namesOf(deviceUUIDManifestProfileNameList.value(deviceUUID));
    }
    const bool theme = isThemeDevice(deviceUUID);
    if (theme) {
        const QString first = translated("DefaultTheme", QStringLiteral("默认主题"));
        if (!taken.contains(first))
            return first;
    }
    const QString base = theme ? translated("Theme", QStringLiteral("主题"))
                               : translated("Scene", QStringLiteral("场景"));
    for (int n = 1;; ++n) {
        // Both values go in with one arg call, so a percent sign in the translated base is not
        // mistaken for a placeholder.
        const QString candidate = QStringLiteral("%1 %2").arg(base, QString::number(n));
        if (!taken.contains(candidate))
            return candidate;
    }
}

// Gives the name itself if it is free, then the plain copy name, then numbered ones. With the
// built-in texts and "W" and "W的副本" taken, the result is "W的副本 2".
QString KXProfileManager::getNewManifestProfileCopyName(const QString &deviceUUID, const QString &name,
                                                        const QString &deviceSerialNumber)
{
    // Only names visible to this serial number count, so a profile claimed by another device does
    // not block a name. The call also claims unclaimed profiles when the serial number is not
    // empty.
    const QSet<QString> taken = namesOf(getDeviceSerialNumberProfileNameList(deviceUUID, deviceSerialNumber));
    if (!taken.contains(name))
        return name;
    // The language's suffix brings its own space where the language writes one: "W (copy)",
    // "W的副本".
    const QString first = name + translated("ACopyOf", QStringLiteral("的副本"));
    if (!taken.contains(first))
        return first;
    // The unnumbered copy is the first one, so the numbered ones go on from 2; the language
    // decides where the number stands ("W (copy 2)").
    const QString numbered = translated("ACopyOfNumbered", QStringLiteral("的副本 %1"));
    for (int n = 2;; ++n) {
        // The number is filled into the suffix before the name is put in front, so a "%1" within
        // the profile name stays as it is. The translated suffix must contain %1, as the number is
        // what makes each candidate different and lets the loop end.
        const QString candidate = name + numbered.arg(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

/*
 * Builds a known tree of profiles on disk and the cached records that match it, so that a test can
 * fill a profile store without running its loader. startFreshStore() goes first because it clears
 * the user folders, then installFixtureProfiles() copies the tree, and loadFixture() reads the
 * manifests back and hands them to the store. All paths hang on the program's own profile root, so
 * the store and the helpers look at the same files.
 */
#pragma once

#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "profile/kxprofilemanager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

// Shared set-up of the profile tests: the fixture tree of tests/fixtures/profiles and the
// records the loader would cache for it.
namespace ProfileTest {

// Each id is the folder's name, ending included, and also the name under which its record is
// cached.
inline const QString mainId = QStringLiteral("AAAA1111-BB22-CC33-DD44-EEEEEE555555.kxProfile");
inline const QString pageId = QStringLiteral("FFFF2222-GG33-HH44-II55-JJJJJJ666666.kxProfile");
inline const QString folderId = QStringLiteral("KKKK3333-LL44-MM55-NN66-OOOOOO777777.kxProfile");

inline QString profileRoot()
{
    return Utilities::getKexoraProfilePath();
}

inline QString mainFolder()
{
    return profileRoot() + QLatin1Char('/') + mainId;
}

// The page and the folder lie side by side in "profiles" under the main profile, although one is a
// page and the other a folder on the keypad.
inline QString subFolder(const QString &id)
{
    return mainFolder() + QStringLiteral("/profiles/") + id;
}

// Call it after startFreshStore(), whose reset would take the copied tree away again.
inline bool installFixtureProfiles()
{
    return Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("profiles")), profileRoot(), true);
}

inline QByteArray readFile(const QString &path)
{
    return KXTest::readFile(path);
}

// A store with nothing loaded, over empty user folders, showing English texts.
inline void startFreshStore()
{
    KXTest::resetUserData();
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    // Dropped after the folders are emptied, so the next instance() starts without records of the
    // old files.
    KXProfileManager::release();
}

// Makes the parent folders as needed. Truncation keeps no tail of a longer earlier text, and a
// short write counts as failure.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Qt sets a file time only through an open file. ReadWrite leaves the content alone but would
// create an absent file, so the caller has to know that it exists.
inline bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

inline QJsonObject readObject(const QString &path)
{
    return QJsonDocument::fromJson(readFile(path)).object();
}

// The record the loader caches for a folder: every member for a main profile, the first four
// for a sub-profile.
inline ProfileData recordFor(const QString &id, const QString &folder, bool mainProfile)
{
    const QString manifestPath = QDir::toNativeSeparators(folder + QStringLiteral("/manifest.json"));
    // A manifest that is absent or does not parse gives a null document, and the fields of a main
    // profile then come out as empty strings.
    const QJsonDocument manifest = QJsonDocument::fromJson(readFile(manifestPath));
    ProfileData record;
    record.kxProfileName = id;
    record.kxProfilePath = QDir::toNativeSeparators(folder);
    record.manifestPath = manifestPath;
    record.manifest = manifest;
    if (mainProfile) {
        const QJsonObject object = manifest.object();
        record.deviceModel = object.value(QLatin1String("DeviceModel")).toString();
        record.deviceUUID = object.value(QLatin1String("DeviceUUID")).toString();
        record.deviceSerialNumber = object.value(QLatin1String("DeviceSerialNumber")).toString();
        record.sceneCategory = object.value(QLatin1String("sceneCategory")).toString();
        record.name = object.value(QLatin1String("Name")).toString();
        record.version = object.value(QLatin1String("Version")).toString();
    }
    return record;
}

inline ProfileInformation entryFor(const ProfileData &record)
{
    ProfileInformation entry(record.kxProfileName, record.kxProfilePath, record.deviceUUID, record.name, QString(),
                             record.deviceSerialNumber);
    entry.sceneCategory = record.sceneCategory;
    const QJsonObject object = record.manifest.object();
    // The numbered keys AppIdentifier0 to AppIdentifier2 fill the list; the plain AppIdentifier is
    // a separate field.
    for (int i = 0; i < 3; ++i)
        entry.appIdentifierList[i] = object.value(QStringLiteral("AppIdentifier%1").arg(i)).toString();
    entry.appIdentifier = object.value(QLatin1String("AppIdentifier")).toString();
    return entry;
}

// Caches the fixture's main profile with its page and folder, and files the main entry.
inline ProfileData loadFixture(KXProfileManager *store)
{
    // Needs the fixture tree in place. The two sub-profiles are cached only; the list of names
    // gets the main profile alone.
    const ProfileData main = recordFor(mainId, mainFolder(), true);
    store->addTemporaryProfileData(main);
    store->addTemporaryProfileData(recordFor(pageId, subFolder(pageId), false));
    store->addTemporaryProfileData(recordFor(folderId, subFolder(folderId), false));
    store->insertManifestProfileName(entryFor(main));
    return main;
}

} // namespace ProfileTest

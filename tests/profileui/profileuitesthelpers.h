/*
 * Sets up the state that tests using this header start from: one model, one serial and three page
 * ids, plus functions that build paths from them, install the fixture and read results back.
 * installPagesProfile has to run first, because it resets the user data and releases the profile
 * manager; the listing and page helpers then work through the manager instance that it leaves with
 * the profile loaded. manifestOnDisk bypasses that manager and parses the file itself.
 */
#pragma once

#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The three-page profile of tests/fixtures/pages on the device it belongs to, loaded into a
// fresh store.
namespace ProfileUiTest {

inline const QString model = QStringLiteral("Bajem90E");
inline const QString serial = QStringLiteral("PG000001");
inline const QString mainId = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
inline const QStringList pageIds{mainId, QStringLiteral("PGPG0002-AA11-BB22-CC33-DDDDDD000002.kxProfile"),
                                 QStringLiteral("PGPG0003-AA11-BB22-CC33-DDDDDD000003.kxProfile")};

inline QString mainPath()
{
    return QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + mainId);
}

// Page folders lie inside the main profile's folder, under "profiles"; the main id is the one id
// that maps to the outer folder itself.
inline QString pagePath(const QString &id)
{
    return id == mainId ? mainPath() : QDir::toNativeSeparators(mainPath() + QStringLiteral("/profiles/") + id);
}

inline bool installPagesProfile()
{
    KXTest::resetUserData();
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    // Released before the copy, so the load at the end does not go through an instance that
    // predates the files.
    KXProfileManager::release();
    if (!Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("pages")), Utilities::getKexoraProfilePath(),
                                       true))
        return false;
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
    if (!Utilities::saveDeviceConfig(model, mainId, mainPath(), serial, QString()))
        return false;
    return KXProfileManager::instance()->loadProfile(mainId).isValid();
}

// Lists the profile in the store's per-model lists, as the window does at start.
inline void listPagesProfile()
{
    ProfileInformation entry(mainId, mainPath(), model, QStringLiteral("Pages"));
    entry.deviceSerialNumber = serial;
    KXProfileManager::instance()->insertManifestProfileName(entry);
}

inline QJsonObject storedPages()
{
    return KXProfileManager::instance()->getProfilePages(mainId, mainPath());
}

// Keeps the order of the "Pages" array; a missing key gives an empty list.
inline QStringList storedPageList()
{
    QStringList ids;
    for (const QJsonValue &value : storedPages().value(QLatin1String("Pages")).toArray())
        ids.append(value.toString());
    return ids;
}

// The manifest on disk, as the next start reads it.
inline QJsonObject manifestOnDisk(const QString &folder)
{
    // Text that does not parse as a JSON object yields an empty object, not an error.
    return QJsonDocument::fromJson(KXTest::readFile(folder + QStringLiteral("/manifest.json"))).object();
}

} // namespace ProfileUiTest

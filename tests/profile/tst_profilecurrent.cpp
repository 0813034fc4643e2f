/*
 * Checks how the profile manager settles on a current profile for the current device and how it
 * reads that profile's page list. A test records a device and a selection in the settings, calls
 * the manager, then compares what it returns with the settings and the folders on disk. The
 * settings and the manager instance outlive a single test, so init() resets both and installs the
 * fixture folders again before each test or data row. Settings and files have to be in place
 * before the manager call that reads them.
 */
#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"

#include <QJsonArray>
#include <QTest>
#include <QThread>

using namespace ProfileTest;

namespace {

// Model and serial number together address the stored selection: select() writes under this pair
// and selection() reads it back by default, so init() has to make the same pair current.
const QString model = QStringLiteral("Xustor338V3");
const QString serial = QStringLiteral("ABC123");
// The fixtures hold no folder of this name. unusableSelectionIsReplaced() writes one where a row
// needs it, and pageLists() relies on its absence.
const QString listedId = QStringLiteral("LIST1111-BB22-CC33-DD44-EEEEEE555555.kxProfile");

void makeCurrent(const QString &device, const QString &serialNumber)
{
    Utilities::saveCurrentDevice(device);
    Utilities::saveCurrentSerialNumber(serialNumber);
}

// Stores id and path as given, so a test can record a folder that is missing or lies outside the
// root. The pair written to is fixed and does not follow a later makeCurrent().
void select(const QString &id, const QString &path)
{
    Utilities::saveDeviceConfig(model, id, path, serial, QString());
}

// Returns the id first and the path second. A device other than the fixed one has to be passed in,
// as the test of the default model does.
QPair<QString, QString> selection(const QString &device = model, const QString &serialNumber = serial)
{
    QString id;
    QString path;
    Utilities::getDeviceConfig(device, id, path, serialNumber);
    return {id, path};
}

// Joins strings without touching the disk, so the result may name a folder that does not exist.
QString folderOf(const QString &id)
{
    return profileRoot() + "/" + id;
}

} // namespace

// Qt Test runs each private slot as a test, feeds it the rows of the slot with the same name plus
// "_data", and calls init() and cleanup() around every row.
class TestProfileCurrent : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first init(), so the language holds for the whole class and is not set
    // again per test.
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(QStringLiteral("DUSTUV"));
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }

    void init()
    {
        KXTest::resetUserData();
        KXProfileManager::release();
        QVERIFY(installFixtureProfiles());
        makeCurrent(model, serial);
    }

    void cleanup() { KXProfileManager::release(); }

    // The younger folder's name sorts before mainId, so order by age and order by name give
    // opposite lists and a sort by name cannot pass where birth times exist.
    void mainProfilesOldestFirst()
    {
        const QString younger = QStringLiteral("0000AAAA-BB22-CC33-DD44-EEEEEE555555.kxProfile");
        // Made again until the system's clock gives it a later birth than the older one.
        const QDateTime older = QFileInfo(folderOf(mainId)).birthTime();
        QVERIFY(KXTest::waitFor([&] {
            if (!QDir().mkpath(folderOf(younger)))
                return false;
            const QDateTime born = QFileInfo(folderOf(younger)).birthTime();
            // Ends the retries when the new folder is strictly later, or when either time is
            // invalid, since retrying could not help then. Two equal times count as a failed try.
            if (!born.isValid() || !older.isValid() || born > older)
                return true;
            // mkpath() succeeds on a folder that already exists and leaves its birth time alone,
            // so the folder has to go before the next try.
            QDir().rmdir(folderOf(younger));
            return false;
        }));
        // Differs from a profile folder in the lower-case p of its suffix as well as in the form
        // of its id, and must be missing from the list.
        QVERIFY(QDir().mkpath(folderOf("Z-not-a-profile.kxprofile")));
        QStringList expected{mainId, younger};
        if (!QFileInfo(folderOf(younger)).birthTime().isValid())
            expected = QStringList{younger, mainId}; // no birth times here: name order
        QCOMPARE(KXProfileManager::instance()->getAllMainKXProfileNames(), expected);
    }

    void usableSelectionIsKept()
    {
        KXProfileManager *store = KXProfileManager::instance();
        select(mainId, QDir::toNativeSeparators(mainFolder()));
        const QJsonDocument manifest = store->loadCurrentProfileData();
        QCOMPARE(manifest.object().value("Name").toString(), QString("Scene 1"));
        QCOMPARE(selection().first, mainId);
        QCOMPARE(store->getCurrentMainKXProfileName(), mainId);
        QCOMPARE(store->getCurrentMainKXProfilePath(), QDir::toNativeSeparators(mainFolder()));
        // Loading a usable selection does not enter it in the list; the replacement cases below do
        // end with a listed profile.
        QVERIFY(store->getManifestProfileNameList().isEmpty());
    }

    // "listed" decides whether a usable profile is on offer. With true the manager must choose
    // that one, with false it must create a new one.
    void unusableSelectionIsReplaced_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("listed");
        const QString gone = QStringLiteral("GONE1111-BB22-CC33-DD44-EEEEEE555555.kxProfile");
        QTest::newRow("deleted folder, listed profile") << gone << folderOf(gone) << true;
        QTest::newRow("deleted folder, empty list") << gone << folderOf(gone) << false;
        QTest::newRow("folder without manifest") << "leftover-folder" << folderOf("leftover-folder") << true;
        QTest::newRow("outside the profile root") << mainId << KXTest::homeDir() + "/elsewhere/" + mainId << true;
        QTest::newRow("nothing recorded") << QString() << QString() << false;
    }

    void unusableSelectionIsReplaced()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        QFETCH(bool, listed);
        // The copy gives the folder a complete manifest, so its place outside the root is the one
        // thing left that can rule it out.
        if (path.contains("elsewhere"))
            QVERIFY(Utilities::copyDirectoryFiles(mainFolder(), path, true));
        KXProfileManager *store = KXProfileManager::instance();
        if (listed) {
            QVERIFY(writeFile(folderOf(listedId) + "/manifest.json",
                              QJsonDocument(QJsonObject{{"Actions", QJsonObject()},
                                                        {"DeviceSerialNumber", serial},
                                                        {"DeviceUUID", model},
                                                        {"Name", "Listed"}})
                                  .toJson()));
            // An entry whose folder is gone is passed over.
            store->insertManifestProfileName(
                ProfileInformation("DEAD.kxProfile", folderOf("DEAD.kxProfile"), model, "Dead", QString(), serial));
            store->insertManifestProfileName(
                ProfileInformation(listedId, folderOf(listedId), model, "Listed", QString(), serial));
        }
        select(id, path);
        // Read before the load so that the comparison at the end shows a change. For the folder
        // without a manifest it also shows a manifest written there by the load.
        const QByteArray outside = readFile(path + "/manifest.json");

        const QJsonDocument manifest = store->loadCurrentProfileData();
        const auto chosen = selection();
        // In the row with nothing recorded, id is empty, so the check that the chosen id differs
        // from it asks for a non-empty id.
        if (listed) {
            QCOMPARE(chosen.first, listedId);
            QCOMPARE(chosen.second, folderOf(listedId));
            QCOMPARE(manifest.object().value("Name").toString(), QString("Listed"));
        } else {
            // A new profile of the device, selected and listed.
            QVERIFY(chosen.first != id);
            QVERIFY(QFileInfo(chosen.second + "/manifest.json").isFile());
            QCOMPARE(manifest.object().value("DeviceUUID").toString(), model);
            QCOMPARE(manifest.object().value("DeviceSerialNumber").toString(), serial);
            QCOMPARE(store->getManifestProfileNameList().value(model).size(), 1);
        }
        // The dropped folder keeps what it holds.
        if (!path.isEmpty() && QFileInfo::exists(path))
            QCOMPARE(readFile(path + "/manifest.json"), outside);
        // Holds for every row, whether or not this folder was the one selected.
        QVERIFY(QFileInfo::exists(folderOf("leftover-folder") + "/notes.txt"));
    }

    // Here the device itself is unusable, so loadCurrentProfileData() has to rewrite the current
    // device as well as select a profile for it.
    void unsupportedCurrentModelIsReplacedByTheDefault()
    {
        makeCurrent("NoSuchModel", QString());
        const QString fallback = KXCoreConfiguration::getDeviceByDeviceInfoName(
            KXCoreConfiguration::getSupportedDefaultDevice());
        // An empty name would let the comparisons below pass without a device having been chosen.
        QVERIFY(!fallback.isEmpty());
        const QJsonDocument manifest = KXProfileManager::instance()->loadCurrentProfileData();
        QCOMPARE(Utilities::getCurrentDevice(), fallback);
        QCOMPARE(manifest.object().value("DeviceUUID").toString(), fallback);
        QVERIFY(!selection(fallback, QString()).first.isEmpty());
    }

    // An undefined value stands for a manifest without "Pages". An empty expected name stands for
    // a record without a profile, the result when the current page cannot be used.
    void currentPage_data()
    {
        QTest::addColumn<QJsonValue>("pages");
        QTest::addColumn<QString>("expected");
        QTest::newRow("main profile current")
            << QJsonValue(QJsonObject{{"Current", mainId}, {"Pages", QJsonArray{mainId, pageId}}}) << mainId;
        QTest::newRow("page current") << QJsonValue(
            QJsonObject{{"Current", pageId}, {"Pages", QJsonArray{mainId, pageId}}})
                                      << pageId;
        QTest::newRow("no page list") << QJsonValue(QJsonValue::Undefined) << mainId;
        QTest::newRow("current page not cached")
            << QJsonValue(QJsonObject{{"Current", "MISSING.kxProfile"}, {"Pages", QJsonArray{mainId}}}) << QString();
        QTest::newRow("current page outside")
            << QJsonValue(QJsonObject{{"Current", "../" + mainId}, {"Pages", QJsonArray{mainId}}}) << QString();
    }

    // The page list is changed in the record handed to addTemporaryProfileData() and not on disk,
    // so the rows can pass only if the manager works from that record.
    void currentPage()
    {
        QFETCH(QJsonValue, pages);
        QFETCH(QString, expected);
        KXProfileManager *store = KXProfileManager::instance();
        ProfileData main = loadFixture(store);
        QJsonObject object = main.manifest.object();
        if (pages.isUndefined())
            object.remove("Pages");
        else
            object.insert("Pages", pages);
        main.manifest = QJsonDocument(object);
        store->addTemporaryProfileData(main);
        select(mainId, main.kxProfilePath);

        const ProfileData page = store->loadCurrentPagesProfileData();
        QCOMPARE(page.kxProfileName, expected);
        if (expected == pageId)
            QCOMPARE(page.kxProfilePath, QDir::toNativeSeparators(subFolder(pageId)));
    }

    // Of the five list entries, the number, the boolean and the path that climbs out are dropped,
    // which leaves mainId and pageId. The main id then maps to the main folder itself and the page
    // id to a folder under "profiles".
    void pageLists()
    {
        QJsonObject manifest = readObject(mainFolder() + "/manifest.json");
        manifest.insert("Pages", QJsonObject{{"Current", mainId},
                                             {"Pages", QJsonArray{mainId, 5, pageId, "../../escape", true}}});
        QVERIFY(writeFile(mainFolder() + "/manifest.json", QJsonDocument(manifest).toJson()));
        select(mainId, mainFolder());
        KXProfileManager *store = KXProfileManager::instance();
        QCOMPARE(store->getAllPageKXProfileNames(), QList<QString>({mainId, pageId}));
        QCOMPARE(store->getAllPageKXProfilePaths(),
                 QList<QString>({mainFolder(), mainFolder() + "/profiles/" + pageId}));

        // The list getters do not replace a selection whose folder is missing, unlike
        // loadCurrentProfileData(). They log a critical message and return empty lists.
        select(listedId, folderOf(listedId));
        KXTest::MessageLog log({QtCriticalMsg});
        QVERIFY(store->getAllPageKXProfileNames().isEmpty());
        QVERIFY(log.has(QtCriticalMsg, QStringLiteral("File not found: ")));
        QVERIFY(store->getAllPageKXProfilePaths().isEmpty());
    }
};

KX_TEST(TestProfileCurrent)
#include "tst_profilecurrent.moc"

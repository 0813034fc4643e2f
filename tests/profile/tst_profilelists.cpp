#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include "common/languageutilities.h"
#include "profile/utilities_profilelist.h"
#include "common/utilities_settings.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QString model = QStringLiteral("Xustor338V3");

ProfileInformation entry(const QString &id, const QString &name, const QStringList &apps = {"", "", ""},
                         const QString &serial = QString(), const QString &deviceUUID = model)
{
    ProfileInformation information(id, ProfileTest::profileRoot() + "/" + id, deviceUUID, name, QString(), serial);
    information.appIdentifierList = apps;
    return information;
}

// A main profile folder with a manifest, optionally cached.
ProfileInformation makeProfile(KXProfileManager *store, const QString &id, const QString &serial, bool cached,
                               const QString &category = QString())
{
    const QString folder = ProfileTest::profileRoot() + "/" + id;
    QJsonObject manifest{{"Actions", QJsonObject()},
                         {"DeviceModel", "Quagir16"},
                         {"DeviceSerialNumber", serial},
                         {"DeviceUUID", model},
                         {"Name", id},
                         {"Version", "1.0"}};
    if (!category.isEmpty())
        manifest.insert("sceneCategory", category);
    ProfileTest::writeFile(folder + "/manifest.json", QJsonDocument(manifest).toJson());
    const ProfileData record = ProfileTest::recordFor(id, folder, true);
    if (cached)
        store->addTemporaryProfileData(record);
    return ProfileTest::entryFor(record);
}

MonitorDisplayFrontApplicationTool *monitor()
{
    return MonitorDisplayFrontApplicationTool::instance();
}

QStringList idsOf(const QList<ProfileInformation> &list)
{
    QStringList ids;
    for (const ProfileInformation &information : list)
        ids << information.kxProfileName;
    return ids;
}

} // namespace

class TestProfileLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LanguageUtilities::instance()->initLanguage(QStringLiteral("DUSTUV")); }

    void init()
    {
        ProfileTest::startFreshStore();
        MonitorDisplayFrontApplicationTool::release();
    }

    void cleanup()
    {
        KXProfileManager::release();
        MonitorDisplayFrontApplicationTool::release();
    }

    void filingTwiceKeepsOneEntry()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileInformation first = entry("A", "One", {"*", "a.desktop", "b.desktop"});
        store->insertManifestProfileName(first);
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression("^insertManifestProfileName The same profile already exists"));
        store->insertManifestProfileName(first);
        QCOMPARE(store->getManifestProfileNameList().value(model).size(), 1);
        QCOMPARE(monitor()->registrationCount("A", "a.desktop"), 1);
        QCOMPARE(monitor()->registrationCount("A", "b.desktop"), 1);
        QCOMPARE(monitor()->addCallCount(), 2);
    }

    void oneRegistrationPerBoundApplication_data()
    {
        QTest::addColumn<QStringList>("slotList");
        QTest::addColumn<QStringList>("registered");
        QTest::newRow("default mark only") << QStringList{"*", "", ""} << QStringList{};
        QTest::newRow("default mark and two") << QStringList{"*", "a", "b"} << QStringList{"a", "b"};
        QTest::newRow("same application twice") << QStringList{"a", "", "a"} << QStringList{"a", "a"};
    }

    void oneRegistrationPerBoundApplication()
    {
        QFETCH(QStringList, slotList);
        QFETCH(QStringList, registered);
        const ProfileInformation information = entry("A", "One", slotList);
        KXProfileManager::instance()->insertManifestProfileName(information);
        const QList<ProfileInformation> held = monitor()->monitoredApplications();
        QStringList applications;
        for (const ProfileInformation &registration : held) {
            applications << registration.appIdentifier;
            // A copy of the entry with the one application set.
            QVERIFY(registration.isSameProfile(information));
            QCOMPARE(registration.appIdentifierList, slotList);
            QCOMPARE(registration.deviceUUID, model);
        }
        QCOMPARE(applications, registered);
    }

    void removingUnregistersWhatWasFiled()
    {
        KXProfileManager *store = KXProfileManager::instance();
        ProfileInformation filed = entry("A", "One", {"a", "b", ""});
        filed.appIdentifier = "*";
        store->insertManifestProfileName(filed);
        ProfileInformation staleCopy = entry("A", "One");
        store->removeManifestProfileName(staleCopy);
        QVERIFY(store->getManifestProfileNameList().value(model).isEmpty());
        QVERIFY(monitor()->monitoredApplications().isEmpty());

        store->removeManifestProfileName(staleCopy); // not listed: nothing happens
        QCOMPARE(monitor()->removeCallCount(), 2);
    }

    void renamingWritesManifestCacheAndList()
    {
        QVERIFY(ProfileTest::installFixtureProfiles());
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData main = ProfileTest::loadFixture(store);
        // The profile's own model is used, whatever device is current.
        Utilities::saveCurrentDevice("Kvasal-Vralo88");

        ProfileInformation renamed = ProfileTest::entryFor(main);
        renamed.name = "Renamed";
        store->renameManifestProfileName(renamed);

        const QJsonObject manifest = ProfileTest::readObject(main.manifestPath);
        QCOMPARE(manifest.value("Name").toString(), QString("Renamed"));
        QCOMPARE(manifest.value("Actions").toObject().size(), 3);
        const ProfileData cached = store->getProfileData(main.kxProfileName, main.kxProfilePath);
        QCOMPARE(cached.manifest.object().value("Name").toString(), QString("Renamed"));
        QCOMPARE(cached.name, QString("Renamed"));
        QCOMPARE(store->getManifestProfileNameList().value(model).first().name, QString("Renamed"));
    }

    void bindingsMoveTheRegistrations()
    {
        QVERIFY(ProfileTest::installFixtureProfiles());
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData main = ProfileTest::loadFixture(store);
        QVERIFY(monitor()->monitoredApplications().isEmpty()); // fixture slots: "*", "", ""

        ProfileInformation bound = ProfileTest::entryFor(main);
        bound.appIdentifierList = {"*", "a.desktop", "b.desktop"};
        bound.appIdentifier = "b.desktop";
        store->saveProfileAppIdentifier(bound);
        QJsonObject manifest = ProfileTest::readObject(main.manifestPath);
        QCOMPARE(manifest.value("AppIdentifier0").toString(), QString("*"));
        QCOMPARE(manifest.value("AppIdentifier1").toString(), QString("a.desktop"));
        QCOMPARE(manifest.value("AppIdentifier2").toString(), QString("b.desktop"));
        QCOMPARE(manifest.value("AppIdentifier").toString(), QString("b.desktop"));
        QCOMPARE(store->getProfileData(main.kxProfileName, main.kxProfilePath)
                     .manifest.object()
                     .value("AppIdentifier1")
                     .toString(),
                 QString("a.desktop"));
        QCOMPARE(monitor()->registrationCount(main.kxProfileName, "a.desktop"), 1);
        QCOMPARE(monitor()->registrationCount(main.kxProfileName, "b.desktop"), 1);

        bound.appIdentifierList = {"c.desktop", "", ""};
        bound.appIdentifier = "c.desktop";
        store->saveProfileAppIdentifier(bound);
        QCOMPARE(monitor()->registrationCount(main.kxProfileName, "a.desktop"), 0);
        QCOMPARE(monitor()->registrationCount(main.kxProfileName, "b.desktop"), 0);
        QCOMPARE(monitor()->registrationCount(main.kxProfileName, "c.desktop"), 1);
        QCOMPARE(monitor()->monitoredApplications().size(), 1);
    }

    void unlistedProfileIsNotWritten()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileInformation unlisted = makeProfile(store, "U.kxProfile", "", true);
        const QByteArray before = ProfileTest::readFile(unlisted.kxProfilePath + "/manifest.json");
        ProfileInformation renamed = unlisted;
        renamed.name = "New";
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^renameManifestProfileName profile not listed"));
        store->renameManifestProfileName(renamed);
        QCOMPARE(ProfileTest::readFile(unlisted.kxProfilePath + "/manifest.json"), before);
    }

    void uncachedProfileIsStillRenamedOnDisk()
    {
        KXProfileManager *store = KXProfileManager::instance();
        ProfileInformation information = makeProfile(store, "N.kxProfile", "S", false);
        store->insertManifestProfileName(information);
        information.name = "On disk";
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Can not find profile"));
        store->renameManifestProfileName(information);
        QCOMPARE(ProfileTest::readObject(information.kxProfilePath + "/manifest.json").value("Name").toString(),
                 QString("On disk"));
    }

    void reorderingDropsAndUnregisters()
    {
        KXProfileManager *store = KXProfileManager::instance();
        store->insertManifestProfileName(entry("1", "One", {"x", "", ""}));
        store->insertManifestProfileName(entry("2", "Two", {"y", "", ""}));
        store->insertManifestProfileName(entry("3", "Three", {"z", "", ""}));
        store->updateOrderdeviceUUIDManifestProfileNameList(model, {"3", "1"});
        QCOMPARE(idsOf(store->getManifestProfileNameList().value(model)), QStringList({"3", "1"}));
        QCOMPARE(monitor()->registrationCount("2", "y"), 0);
        QCOMPARE(monitor()->registrationCount("1", "x"), 1);
        QCOMPARE(monitor()->registrationCount("3", "z"), 1);

        // Replacing the list leaves the monitor with exactly the new list's applications.
        store->updateDeviceProfileData(model, {entry("1", "One", {"w", "", ""})});
        QCOMPARE(monitor()->monitoredApplications().size(), 1);
        QCOMPARE(monitor()->registrationCount("1", "w"), 1);
    }

    void newProfileNames_data()
    {
        QTest::addColumn<QString>("deviceUUID");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next number") << model << QStringList{"Scene 1", "Scene 2"} << "Scene 3";
        QTest::newRow("first gap") << model << QStringList{"Scene 2"} << "Scene 1";
        QTest::newRow("empty list") << model << QStringList{} << "Scene 1";
        QTest::newRow("first theme") << "Kexora[Jubun170]" << QStringList{} << "Default Theme";
        QTest::newRow("next theme") << "KR-OQUA_HOME" << QStringList{"Default Theme"} << "Theme 1";
    }

    void newProfileNames()
    {
        QFETCH(QString, deviceUUID);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        KXProfileManager *store = KXProfileManager::instance();
        for (int i = 0; i < taken.size(); ++i)
            store->insertManifestProfileName(entry(QString::number(i), taken.at(i), {"", "", ""}, "S", deviceUUID));
        QCOMPARE(store->getNewManifestProfileName(deviceUUID), expected);
    }

    void copyNames_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{"V"} << "W";
        QTest::newRow("taken") << QStringList{"W"} << "W (copy)";
        QTest::newRow("copy taken") << QStringList{"W", "W (copy)"} << "W (copy 2)";
        QTest::newRow("numbered copies taken") << QStringList{"W", "W (copy)", "W (copy 2)"} << "W (copy 3)";
        QTest::newRow("gap is filled") << QStringList{"W", "W (copy)", "W (copy 3)"} << "W (copy 2)";
    }

    void copyNames()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        KXProfileManager *store = KXProfileManager::instance();
        for (int i = 0; i < taken.size(); ++i)
            store->insertManifestProfileName(entry(QString::number(i), taken.at(i), {"", "", ""}, "S"));
        // A profile of another device does not take the name.
        store->insertManifestProfileName(entry("other", "W (copy 2)", {"", "", ""}, "T"));
        QCOMPARE(store->getNewManifestProfileCopyName(model, "W", "S"), expected);
    }

    void listingASerialClaimsUnclaimedProfiles()
    {
        QVERIFY(ProfileTest::installFixtureProfiles());
        KXProfileManager *store = KXProfileManager::instance();
        ProfileTest::loadFixture(store); // serial ABC123
        const ProfileInformation cachedFree = makeProfile(store, "U.kxProfile", "", true);
        const ProfileInformation diskFree = makeProfile(store, "V.kxProfile", "", false);
        const ProfileInformation test = makeProfile(store, "T.kxProfile", "OTHER", true, "KexoraProfileTest");
        const ProfileInformation other = makeProfile(store, "O.kxProfile", "OTHER", true);
        for (const ProfileInformation &information : {cachedFree, diskFree, test, other})
            store->insertManifestProfileName(information);

        // Unclaimed: nothing changes, the free ones and the test profile come back.
        QCOMPARE(idsOf(store->getDeviceSerialNumberProfileNameList(model, "")),
                 QStringList({"U.kxProfile", "V.kxProfile", "T.kxProfile"}));
        QVERIFY(ProfileTest::readObject(cachedFree.kxProfilePath + "/manifest.json")
                    .value("DeviceSerialNumber")
                    .toString()
                    .isEmpty());

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Can not find profile.*V\\.kxProfile"));
        QCOMPARE(idsOf(store->getDeviceSerialNumberProfileNameList(model, "S9")),
                 QStringList({"U.kxProfile", "V.kxProfile", "T.kxProfile"}));
        for (const ProfileInformation &claimed : {cachedFree, diskFree}) {
            const QJsonObject manifest = ProfileTest::readObject(claimed.kxProfilePath + "/manifest.json");
            QCOMPARE(manifest.value("DeviceSerialNumber").toString(), QString("S9"));
            QCOMPARE(manifest.value("Name").toString(), claimed.kxProfileName); // the rest is kept
        }
        const ProfileData cached = store->getProfileData(cachedFree.kxProfileName, cachedFree.kxProfilePath);
        QCOMPARE(cached.deviceSerialNumber, QString("S9"));
        QCOMPARE(cached.manifest.object().value("DeviceSerialNumber").toString(), QString("S9"));
        QCOMPARE(ProfileTest::readObject(other.kxProfilePath + "/manifest.json").value("DeviceSerialNumber").toString(),
                 QString("OTHER"));

        // The claims are in the list now: listing again claims nothing more.
        QCOMPARE(idsOf(store->getDeviceSerialNumberProfileNameList(model, "S9")),
                 QStringList({"U.kxProfile", "V.kxProfile", "T.kxProfile"}));
        QCOMPARE(idsOf(store->getDeviceSerialNumberProfileNameList(model, "ABC123")),
                 QStringList({ProfileTest::mainId, "T.kxProfile"}));
    }

    void displayOrderLivesInTheDatabase()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QStringList ids{"1", "2", "3"};
        for (const QString &id : ids)
            store->insertManifestProfileName(entry(id, "Name " + id));
        QCOMPARE(idsOf(store->getProfileInformationList(model)), QStringList({"1", "2", "3"}));
        // The first listing stored the list order.
        QCOMPARE(Utilities::getDisplayProfileList(model, {"x"}), QList<QString>({"1", "2", "3"}));

        QVERIFY(Utilities::updateDisplayProfileList(model, {"3", "gone", "1"}));
        QCOMPARE(idsOf(store->getProfileInformationList(model)), QStringList({"3", "1", "2"}));
    }

    void nameTaken()
    {
        KXProfileManager *store = KXProfileManager::instance();
        store->insertManifestProfileName(entry("1", "Scene 1"));
        QVERIFY(store->existedProfileName(entry("9", "Scene 1")));
        QVERIFY(!store->existedProfileName(entry("9", "Scene 2")));
        QVERIFY(!store->existedProfileName(entry("9", "Scene 1", {"", "", ""}, QString(), "Kvasal-Vralo88")));
        QVERIFY(!store->existedProfileName(entry("9", "")));
    }
};

KX_TEST(TestProfileLists)
#include "tst_profilelists.moc"

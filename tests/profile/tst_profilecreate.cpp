/*
 * Checks what creating a profile leaves behind in three places: the folder on disk, the store's
 * cache and the list of profiles per device. A main profile is new on each call and is filed under
 * its model, while a key sub-profile is made once per model and read from its folder after that.
 * The cases compare whole documents and key lists, so an extra or missing key fails as well.
 */
#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include "common/languageutilities.h"

#include <QJsonArray>
#include <QTest>

class TestProfileCreate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LanguageUtilities::instance()->initLanguage(QStringLiteral("DUSTUV")); }

    // The cases count on a store with nothing in it: one expects exactly one listed profile after
    // the first creation, another that not even the profile root exists.
    void init() { ProfileTest::startFreshStore(); }

    void cleanup() { KXProfileManager::release(); }

    // The flags say which optional keys the manifest gets in addition to the six common ones. No
    // row sets both.
    void createsAMainProfile_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("pages");
        QTest::addColumn<bool>("theme");
        QTest::newRow("keypad") << "Xustor338V3" << false << false;
        QTest::newRow("model with a page list") << "Kexora-Yapra758" << true << false;
        QTest::newRow("theme model") << "Kexora[Jubun170]" << false << true;
        QTest::newRow("other theme model") << "KR-OQUA_HOME" << false << true;
    }

    void createsAMainProfile()
    {
        QFETCH(QString, model);
        QFETCH(bool, pages);
        QFETCH(bool, theme);
        KXProfileManager *store = KXProfileManager::instance();

        const ProfileData record = store->createProfile(model, "SER1");
        QVERIFY(record.isValid());
        QVERIFY(record.kxProfileName.endsWith(".kxProfile"));
        // The record holds its path with native separators, so the expected path is converted
        // before comparing.
        QCOMPARE(record.kxProfilePath,
                 QDir::toNativeSeparators(ProfileTest::profileRoot() + "/" + record.kxProfileName));
        QVERIFY(QFileInfo(record.kxProfilePath + "/profiles").isDir());
        QVERIFY(QFileInfo(record.kxProfilePath + "/Images").isDir());

        const QJsonObject manifest = ProfileTest::readObject(record.manifestPath);
        QStringList keys{"Actions", "DeviceModel", "DeviceSerialNumber", "DeviceUUID", "Name", "Version"};
        if (pages)
            keys << "Pages";
        if (theme)
            keys << "ThemeBackground"
                 << "ThemeBackgroundCover"
                 << "ThemeBackgroundRotateAngle";
        // QJsonObject::keys() is sorted, while the optional keys were appended at the end. For the
        // model with a page list, "Pages" has to move between "Name" and "Version".
        keys.sort();
        QCOMPARE(manifest.keys(), keys);
        QCOMPARE(manifest.value("Actions").toObject(), QJsonObject());
        // DeviceModel is the same in every row; the model that was asked for is stored as
        // DeviceUUID.
        QCOMPARE(manifest.value("DeviceModel").toString(), QString("Quagir16"));
        QCOMPARE(manifest.value("DeviceUUID").toString(), model);
        QCOMPARE(manifest.value("DeviceSerialNumber").toString(), QString("SER1"));
        QCOMPARE(manifest.value("Version").toString(), QString("1.0"));
        QCOMPARE(manifest.value("Name").toString(), record.name);
        QVERIFY(!record.name.isEmpty());
        if (pages) {
            // A new profile starts as its own current and sole page.
            const QJsonObject expected{{"Current", record.kxProfileName}, {"Pages", QJsonArray{record.kxProfileName}}};
            QCOMPARE(manifest.value("Pages").toObject(), expected);
        }
        if (theme) {
            // Compares the raw values, since a missing key gives an undefined QJsonValue, which
            // differs from "" and 0. Converting first with toString() or toInt() would hide the
            // difference.
            QCOMPARE(manifest.value("ThemeBackground"), QJsonValue(""));
            QCOMPARE(manifest.value("ThemeBackgroundCover"), QJsonValue(""));
            QCOMPARE(manifest.value("ThemeBackgroundRotateAngle"), QJsonValue(0));
        }

        // Cached with the written document, and filed with three free binding slots.
        const ProfileData cached = store->getProfileData(record.kxProfileName, record.kxProfilePath);
        QCOMPARE(cached.manifest.object(), manifest);
        QCOMPARE(cached.deviceUUID, model);
        QCOMPARE(cached.deviceSerialNumber, QString("SER1"));
        const QList<ProfileInformation> list = store->getManifestProfileNameList().value(model);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().kxProfileName, record.kxProfileName);
        QCOMPARE(list.first().appIdentifier, QString());
        QCOMPARE(list.first().appIdentifierList, QStringList({"", "", ""}));
        QCOMPARE(list.first().deviceSerialNumber, QString("SER1"));

        // A second profile of the model gets the next free name.
        const ProfileData second = store->createProfile(model, "SER1");
        QVERIFY(second.isValid());
        QVERIFY(second.name != record.name);
    }

    // Both creating calls must refuse before touching anything: no folder, no cached record and no
    // list entry may be left.
    void unsupportedModelCreatesNothing()
    {
        KXProfileManager *store = KXProfileManager::instance();
        QVERIFY(!store->createProfile("NoSuchModel", "SER1").isValid());
        QVERIFY(!store->createBtnProfile("NoSuchModel", "SER1").isValid());
        QVERIFY(!QFileInfo::exists(ProfileTest::profileRoot()));
        QVERIFY(store->cachedProfiles().isEmpty());
        QVERIFY(store->getManifestProfileNameList().isEmpty());
    }

    // The first call writes the folder; the second, after the store is replaced, has to take
    // everything from it. The two calls use different serial numbers to show which values come
    // from the file.
    void keySubProfileIsMadeOnceAndReadAfterwards()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString model = "Kvasal-Vralo88";

        const ProfileData first = store->createBtnProfile(model, "SER1");
        QCOMPARE(first.kxProfileName, QString("btn_Kvasal-Vralo88"));
        QCOMPARE(first.kxProfilePath, QDir::toNativeSeparators(ProfileTest::profileRoot() + "/btn_Kvasal-Vralo88"));
        QCOMPARE(first.deviceModel, QString("btn"));
        QCOMPARE(first.deviceSerialNumber, QString("SER1"));
        QCOMPARE(first.version, QString("1.0"));
        // The serial number is in the returned record but not in the file, and DeviceUUID is
        // empty. This is why the later call, which reads the file, gives an empty serial number.
        const QJsonObject expected{{"Actions", QJsonObject()}, {"DeviceModel", "btn"}, {"DeviceUUID", ""}};
        QCOMPARE(ProfileTest::readObject(first.manifestPath), expected);
        QVERIFY(!QFileInfo::exists(first.kxProfilePath + "/profiles"));
        // Filed under the empty model key, never in a device's list.
        QCOMPARE(store->getManifestProfileNameList().value(QString()).size(), 1);
        QVERIFY(store->getManifestProfileNameList().value(model).isEmpty());

        // Later calls read the folder: the serial number is not used, nothing more is filed.
        const QByteArray bytes = ProfileTest::readFile(first.manifestPath);
        // Dropping the store empties cache and list, so the next call cannot answer from memory.
        KXProfileManager::release();
        store = KXProfileManager::instance();
        KXTest::MessageLog log({QtCriticalMsg});
        const ProfileData again = store->createBtnProfile(model, "SER2");
        // An existing folder is reported as critical, yet the call goes on and returns a usable
        // record, so the message alone does not mean failure.
        QVERIFY(log.has(QtCriticalMsg, QStringLiteral("File already exists: ") + first.manifestPath));
        QCOMPARE(again.kxProfileName, first.kxProfileName);
        QCOMPARE(again.deviceModel, QString("btn"));
        QCOMPARE(again.deviceSerialNumber, QString());
        QCOMPARE(again.manifest.object(), expected);
        QCOMPARE(ProfileTest::readFile(first.manifestPath), bytes);
        QVERIFY(store->getManifestProfileNameList().isEmpty());
        // The record that was read is cached even though it was not added to the list.
        QVERIFY(store->getProfileData(again.kxProfileName, again.kxProfilePath).isValid());

        // Not a main profile.
        QVERIFY(!store->getAllMainKXProfileNames().contains(first.kxProfileName));
    }
};

KX_TEST(TestProfileCreate)
#include "tst_profilecreate.moc"

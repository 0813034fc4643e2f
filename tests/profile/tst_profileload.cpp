#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include "common/languageutilities.h"

#include <QJsonArray>
#include <QTest>

using namespace ProfileTest;

namespace {

const QString otherMainId = QStringLiteral("BBBB1111-BB22-CC33-DD44-EEEEEE555555.kxProfile");
const QString pageA = QStringLiteral("PAGA1111-BB22-CC33-DD44-EEEEEE555555.kxProfile");
const QString pageB = QStringLiteral("PAGB1111-BB22-CC33-DD44-EEEEEE555555.kxProfile");

QString mainFolderOf(const QString &id)
{
    return profileRoot() + "/" + id;
}

QJsonObject mainManifest(const QString &model, const QString &name)
{
    return QJsonObject{{"Actions", QJsonObject()},
                       {"DeviceModel", "Quagir16"},
                       {"DeviceSerialNumber", "S1"},
                       {"DeviceUUID", model},
                       {"Name", name},
                       {"Version", "1.0"}};
}

void writeManifest(const QString &folder, const QJsonObject &manifest)
{
    QVERIFY(ProfileTest::writeFile(folder + "/manifest.json", QJsonDocument(manifest).toJson()));
}

QJsonObject folderKey(const QString &folderId)
{
    return QJsonObject{{"ActionID", "a1b2c3d4-e5f6-a7b8-c9d0-e1f2a3b4c5d6"},
                       {"Settings", QJsonObject{{"ProfileUUID", folderId}}},
                       {"State", 0},
                       {"States", QJsonArray{QJsonObject{{"Image", ""}}}},
                       {"UUID", "com.brenwick.kexora.profile.openchild"}};
}

QJsonObject subManifest(const QJsonObject &actions = QJsonObject())
{
    return QJsonObject{{"Actions", actions},
                       {"DeviceModel", "Quagir16"},
                       {"DeviceUUID", "Xustor338V3"},
                       {"Name", "Named anyway"},
                       {"Version", "1.0"}};
}

} // namespace

class TestProfileLoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LanguageUtilities::instance()->initLanguage(QStringLiteral("DUSTUV")); }

    void init() { ProfileTest::startFreshStore(); }

    void cleanup() { KXProfileManager::release(); }

    void loadsTheFixtureTree()
    {
        QVERIFY(installFixtureProfiles());
        KXProfileManager *store = KXProfileManager::instance();
        // Key sub-profiles and leftovers are not main profiles.
        QCOMPARE(store->getAllMainKXProfileNames(), QList<QString>{mainId});

        const QByteArray before = readFile(mainFolder() + "/manifest.json");
        const ProfileData main = store->loadProfile(mainId);
        QCOMPARE(main.kxProfileName, mainId);
        QCOMPARE(main.kxProfilePath, QDir::toNativeSeparators(mainFolder()));
        QCOMPARE(main.manifestPath, QDir::toNativeSeparators(mainFolder() + "/manifest.json"));
        QCOMPARE(main.deviceModel, QString("Quagir16"));
        QCOMPARE(main.deviceUUID, QString("Xustor338V3"));
        QCOMPARE(main.deviceSerialNumber, QString("ABC123"));
        QCOMPARE(main.name, QString("Scene 1"));
        QCOMPARE(main.version, QString("1.0"));
        QCOMPARE(main.themeBackgroundRotateAngle, 0);
        // A manifest that needs no repair is not rewritten.
        QCOMPARE(readFile(mainFolder() + "/manifest.json"), before);

        const QList<ProfileData> cached = store->cachedProfiles();
        QCOMPARE(cached.size(), 3);
        QCOMPARE(cached.at(0).kxProfileName, mainId);
        QCOMPARE(cached.at(1).kxProfileName, pageId);
        QCOMPARE(cached.at(2).kxProfileName, folderId);
        // Sub-profile records carry only the folder and the manifest.
        const ProfileData page = cached.at(1);
        QCOMPARE(page.kxProfilePath, QDir::toNativeSeparators(subFolder(pageId)));
        QCOMPARE(page.manifest.object().value("DeviceUUID").toString(), QString("Xustor338V3"));
        QCOMPARE(page.deviceUUID, QString());
        QCOMPARE(page.deviceModel, QString());

        // Loading again replaces the cached entries in place.
        store->loadProfile(mainId);
        QCOMPARE(store->cachedProfiles().size(), 3);
    }

    void onlyProfileFoldersAreLoadedAsSubProfiles()
    {
        writeManifest(mainFolderOf(otherMainId), mainManifest("Xustor338V3", "P"));
        writeManifest(mainFolderOf(otherMainId) + "/profiles/" + pageA, subManifest());
        writeManifest(mainFolderOf(otherMainId) + "/profiles/notes", subManifest());
        writeManifest(mainFolderOf(otherMainId) + "/profiles/" + pageB.toUpper(), subManifest());
        QVERIFY(QDir().mkpath(mainFolderOf(otherMainId) + "/profiles/" + pageB)); // no manifest
        KXProfileManager *store = KXProfileManager::instance();
        QVERIFY(store->loadProfile(otherMainId).isValid());
        QStringList ids;
        for (const ProfileData &record : store->cachedProfiles())
            ids << record.kxProfileName;
        QCOMPARE(ids, QStringList({otherMainId, pageA}));
    }

    void pagesRepair_data()
    {
        QTest::addColumn<QJsonValue>("pages");
        QTest::addColumn<QJsonValue>("expected");
        const QJsonValue own(otherMainId);
        QTest::newRow("current listed")
            << QJsonValue(QJsonObject{{"Current", pageB}, {"Pages", QJsonArray{pageA, pageB}}})
            << QJsonValue(QJsonObject{{"Current", pageB}, {"Pages", QJsonArray{pageA, pageB}}});
        QTest::newRow("current not listed")
            << QJsonValue(QJsonObject{{"Current", "CCCC.kxProfile"}, {"Pages", QJsonArray{pageA, pageB}}})
            << QJsonValue(QJsonObject{{"Current", own}, {"Pages", QJsonArray{own, pageB}}});
        QTest::newRow("empty current and list")
            << QJsonValue(QJsonObject{{"Current", ""}, {"Pages", QJsonArray()}})
            << QJsonValue(QJsonObject{{"Current", own}, {"Pages", QJsonArray{own}}});
        QTest::newRow("no page list") << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty page list") << QJsonValue(QJsonObject()) << QJsonValue(QJsonObject());
    }

    void pagesRepair()
    {
        QFETCH(QJsonValue, pages);
        QFETCH(QJsonValue, expected);
        QJsonObject manifest = mainManifest("Xustor338V3", "P");
        if (!pages.isUndefined())
            manifest.insert("Pages", pages);
        writeManifest(mainFolderOf(otherMainId), manifest);

        const ProfileData record = KXProfileManager::instance()->loadProfile(otherMainId);
        QCOMPARE(record.manifest.object().value("Pages"), expected);
        QCOMPARE(readObject(mainFolderOf(otherMainId) + "/manifest.json").value("Pages"), expected);
    }

    void defaultSceneNamesFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("english name in german") << "de"
                                                << "Default Scene"
                                                << "Standardszene";
        QTest::newRow("built-in name in english") << "en"
                                                  << "默认场景"
                                                  << "Default Scene";
        QTest::newRow("already german") << "de"
                                        << "Standardszene"
                                        << "Standardszene";
        QTest::newRow("current text of a later row") << "en"
                                                     << "Touchbar"
                                                     << "Touchbar";
        QTest::newRow("chinese in english") << "en"
                                            << "音乐控制台"
                                            << "Music Console";
        QTest::newRow("own name") << "de"
                                  << "My Scene"
                                  << "My Scene";
    }

    void defaultSceneNamesFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        LanguageUtilities::instance()->setLanguageString(language);
        writeManifest(mainFolderOf(otherMainId), mainManifest("Xustor338V3", name));
        const QByteArray before = readFile(mainFolderOf(otherMainId) + "/manifest.json");

        const ProfileData record = KXProfileManager::instance()->loadProfile(otherMainId);
        QCOMPARE(record.name, expected);
        QCOMPARE(record.manifest.object().value("Name").toString(), expected);
        QCOMPARE(readObject(mainFolderOf(otherMainId) + "/manifest.json").value("Name").toString(), expected);
        if (expected == name)
            QCOMPARE(readFile(mainFolderOf(otherMainId) + "/manifest.json"), before);
    }

    void keyboardMark_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("marked");
        QTest::newRow("keyboard model") << "Yiflan8Pro"
                                        << "Keyboard" << true;
        QTest::newRow("other keyboard model") << "ZETOLYiflan8Pro"
                                              << "Keyboard" << true;
        QTest::newRow("name that only begins so") << "Yiflan8Pro"
                                                  << "Keyboard 2" << false;
        QTest::newRow("keypad model") << "Xustor338V3"
                                      << "Keyboard" << false;
    }

    void keyboardMark()
    {
        QFETCH(QString, model);
        QFETCH(QString, name);
        QFETCH(bool, marked);
        writeManifest(mainFolderOf(otherMainId), mainManifest(model, name));
        const ProfileData record = KXProfileManager::instance()->loadProfile(otherMainId);
        const QJsonValue mark = marked ? QJsonValue(true) : QJsonValue(QJsonValue::Undefined);
        QCOMPARE(record.manifest.object().value("IsKeyBoard"), mark);
        QCOMPARE(readObject(mainFolderOf(otherMainId) + "/manifest.json").value("IsKeyBoard"), mark);
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("capital suffix") << "AAAA1111-BB22-CC33-DD44-EEEEEE555555.KXPROFILE";
        QTest::newRow("leaves the root") << "../outside.kxProfile";
    }

    void refusedNames()
    {
        QFETCH(QString, name);
        QVERIFY(QDir().mkpath(profileRoot()));
        QVERIFY(writeFile(profileRoot() + "/" + name + "/manifest.json", "{\"Actions\": {}}"));
        KXProfileManager *store = KXProfileManager::instance();
        KXTest::MessageLog log({QtCriticalMsg});
        QVERIFY(!store->loadProfile(name).isValid());
        QVERIFY(log.has(QtCriticalMsg, QStringLiteral("The current profile is not recognised")));
        QVERIFY(!store->loadFolderActionProfile(mainId, name).isValid());
        QVERIFY(!store->loadFolderActionProfile(name, pageId).isValid());
        QVERIFY(store->cachedProfiles().isEmpty());
    }

    // A main folder that lost its manifest is a profile when something says so (a backup of the
    // manifest, a page that is still whole); a folder with nothing of a profile loads nothing.
    void folderWithoutManifest_data()
    {
        QTest::addColumn<QString>("holds");
        QTest::addColumn<bool>("loads");
        QTest::newRow("nothing of a profile") << "notes" << false;
        QTest::newRow("a page") << "page" << true;
        QTest::newRow("a backup") << "backup" << true;
    }
    void folderWithoutManifest()
    {
        QFETCH(QString, holds);
        QFETCH(bool, loads);
        const QString folder = mainFolderOf(otherMainId);
        if (holds == QLatin1String("notes"))
            QVERIFY(writeFile(folder + "/notes.txt", "mine"));
        if (holds == QLatin1String("page"))
            writeManifest(folder + "/profiles/" + pageA, subManifest());
        if (holds == QLatin1String("backup"))
            QVERIFY(
                writeFile(folder + "/manifest.json.A.bak",
                          QJsonDocument(QJsonObject{{"Actions", QJsonObject{{"0,0", QJsonObject{{"Name", "Kept"}}}}},
                                                    {"DeviceUUID", "Xustor338V3"},
                                                    {"Name", "Backed up"}})
                              .toJson()));
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData record = store->loadProfile(otherMainId);
        QCOMPARE(record.isValid(), loads);
        QCOMPARE(QFileInfo::exists(folder + "/manifest.json"), loads);
        QVERIFY(!store->loadFolderActionProfile(otherMainId, pageB).isValid());
        if (holds == QLatin1String("page")) {
            // Rebuilt for the page's keypad, with the page linked again.
            QCOMPARE(record.deviceUUID, QStringLiteral("Xustor338V3"));
            QCOMPARE(record.manifest.object().value("Pages").toObject().value("Pages").toArray(),
                     (QJsonArray{otherMainId, pageA}));
        }
        if (holds == QLatin1String("backup")) {
            QCOMPARE(record.name, QStringLiteral("Backed up"));
            QCOMPARE(record.manifest.object().value("Actions").toObject().keys(), QStringList{QStringLiteral("0,0")});
        }
    }

    void subProfileRecordsIgnoreTheirManifestKeys()
    {
        writeManifest(mainFolderOf(otherMainId) + "/profiles/" + pageA, subManifest());
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData record = store->loadFolderActionProfile(otherMainId, pageA);
        QVERIFY(record.isValid());
        QCOMPARE(record.kxProfilePath, QDir::toNativeSeparators(mainFolderOf(otherMainId) + "/profiles/" + pageA));
        QCOMPARE(record.manifest.object().value("Name").toString(), QString("Named anyway"));
        QCOMPARE(record.name, QString());
        QCOMPARE(record.deviceModel, QString());
        store->loadFolderActionProfile(otherMainId, pageA);
        QCOMPARE(store->cachedProfiles().size(), 1);
    }

    void pluginProfileFolders()
    {
        const QString folder = KXTest::homeDir() + "/plugin.kxPlugin/folder.kxProfile";
        writeManifest(folder, subManifest());
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData record = store->loadPluginFolderActionProfile("any id", folder);
        QCOMPARE(record.kxProfileName, QString("any id"));
        QCOMPARE(record.kxProfilePath, folder);
        QCOMPARE(record.manifest.object().value("Actions").toObject(), QJsonObject());
        QVERIFY(store->getProfileData("any id", folder).isValid());

        KXTest::MessageLog log({QtCriticalMsg});
        QVERIFY(!store->loadPluginFolderActionProfile("any id", folder + "/").isValid());
        QVERIFY(log.has(QtCriticalMsg, QStringLiteral("The current profile is not recognised")));
    }

    void parentOfAFolder()
    {
        // Two pages open the same folder; the main profile opens none.
        const QString folderId = QStringLiteral("FOLD1111-BB22-CC33-DD44-EEEEEE555555.kxProfile");
        QJsonObject main = mainManifest("Xustor338V3", "P");
        main.insert("Pages", QJsonObject{{"Current", otherMainId}, {"Pages", QJsonArray{otherMainId, pageB, pageA}}});
        writeManifest(mainFolderOf(otherMainId), main);
        writeManifest(mainFolderOf(otherMainId) + "/profiles/" + pageB, subManifest({{"1,0", folderKey(folderId)}}));
        writeManifest(mainFolderOf(otherMainId) + "/profiles/" + pageA, subManifest({{"2,0", folderKey(folderId)}}));
        writeManifest(mainFolderOf(otherMainId) + "/profiles/" + folderId, subManifest());
        // Another main profile names a folder of its own.
        writeManifest(mainFolderOf(mainId), mainManifest("Xustor338V3", "Q"));
        writeManifest(mainFolderOf(mainId) + "/profiles/" + pageId,
                      subManifest({{"0,0", folderKey(ProfileTest::folderId)}}));

        KXProfileManager *store = KXProfileManager::instance();
        store->loadProfile(mainId);
        store->loadProfile(otherMainId);

        // Sub-profiles are cached in name order, so page A comes first.
        const ProfileData parent = store->getFolderProfileData(folderId, mainFolderOf(otherMainId));
        QCOMPARE(parent.kxProfileName, pageA);

        KXTest::MessageLog log({QtCriticalMsg});
        QVERIFY(!store->getFolderProfileData(ProfileTest::folderId, mainFolderOf(otherMainId)).isValid());
        QVERIFY(log.has(QtCriticalMsg, QStringLiteral("Can not find profile")));
        QCOMPARE(store->getFolderProfileData(ProfileTest::folderId, mainFolderOf(mainId)).kxProfileName, pageId);
        QVERIFY(!store->getFolderProfileData(QString(), mainFolderOf(mainId)).isValid());
        QVERIFY(!store->getFolderProfileData(ProfileTest::folderId, QString()).isValid());
    }
};

KX_TEST(TestProfileLoad)
#include "tst_profileload.moc"

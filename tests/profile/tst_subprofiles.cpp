#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include "common/kxbundle.h"
#include "common/utilities_settings.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

using namespace ProfileTest;

const QString openChild = QStringLiteral("com.brenwick.kexora.profile.openchild");
const QString routine = QStringLiteral("com.brenwick.kexora.multiactions.routine");
const QString carousel = QStringLiteral("com.brenwick.kexora.multiactions.LunBo");

const QString trapMain = QStringLiteral("TRAV0000-AAAA-BBBB-CCCC-DDDDDDDDDDDD.kxProfile");
const QString trapF1 = QStringLiteral("TRAV1111-AAAA-BBBB-CCCC-DDDDDDDDDDDD.kxProfile");
const QString trapF2 = QStringLiteral("TRAV2222-AAAA-BBBB-CCCC-DDDDDDDDDDDD.kxProfile");

QJsonObject step(const QString &id)
{
    return QJsonObject{{"ActionID", id}, {"Settings", QJsonObject()}, {"UUID", "com.brenwick.kexora.system.website"}};
}

QJsonObject action(const QString &id, const QString &uuid, const QJsonObject &settings = QJsonObject(),
                   const QJsonArray &steps = QJsonArray())
{
    QJsonObject entry{{"ActionID", id}, {"Controller", "Keypad"},
                      {"Name", "A"},    {"Settings", settings},
                      {"State", 0},     {"States", QJsonArray{QJsonObject{{"Image", ""}}}},
                      {"UUID", uuid}};
    if (!steps.isEmpty())
        entry.insert("Actions", steps);
    return entry;
}

QJsonObject folderKey(const QString &id, const QString &folder)
{
    return action(id, openChild, QJsonObject{{"ProfileUUID", folder}});
}

// Writes a sub-profile of the fixture's main profile and caches it as the loader would.
ProfileData addSubProfile(KXProfileManager *store, const QString &id, const QJsonObject &actions)
{
    const QJsonObject manifest{{"Actions", actions},
                               {"DeviceModel", "Quagir16"},
                               {"DeviceUUID", "Xustor338V3"},
                               {"Name", ""},
                               {"Version", "1.0"}};
    writeFile(subFolder(id) + "/manifest.json", QJsonDocument(manifest).toJson());
    const ProfileData record = recordFor(id, subFolder(id), false);
    store->addTemporaryProfileData(record);
    return record;
}

QString newId(QChar letter)
{
    return QStringLiteral("%1-%2-%3-%4-%5.kxProfile")
        .arg(QString(8, letter), QString(4, letter), QString(4, letter), QString(4, letter), QString(12, letter));
}

// Every "ActionID" of a manifest's actions and their steps.
QStringList actionIds(const QJsonObject &manifest)
{
    QStringList ids;
    const QJsonObject actions = manifest.value("Actions").toObject();
    for (const QString &key : actions.keys()) {
        const QJsonObject entry = actions.value(key).toObject();
        ids << entry.value("ActionID").toString();
        for (const QJsonValue &s : entry.value("Actions").toArray())
            ids << s.toObject().value("ActionID").toString();
    }
    return ids;
}

bool isCached(KXProfileManager *store, const QString &id)
{
    for (const ProfileData &record : store->cachedProfiles()) {
        if (record.kxProfileName == id)
            return true;
    }
    return false;
}

QStringList subProfileFolders()
{
    return QDir(mainFolder() + "/profiles").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Installs the traversal fixture: a main profile whose folder names "../../../victim" beside a
// victim folder in the application data, outside the profile root.
QString installTraversalFixture(KXProfileManager *store)
{
    Utilities::copyDirectoryFiles(KXTest::fixture("traversal/profiles"), profileRoot(), true);
    const QString victim = QFileInfo(profileRoot()).absolutePath() + "/victim";
    Utilities::copyDirectoryFiles(KXTest::fixture("traversal/victim"), victim, true);
    const QString main = profileRoot() + "/" + trapMain;
    store->addTemporaryProfileData(recordFor(trapMain, main, true));
    for (const QString &id : {trapF1, trapF2})
        store->addTemporaryProfileData(recordFor(id, main + "/profiles/" + id, false));
    return victim + "/keep.txt";
}

} // namespace

class TestSubProfiles : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        KXProfileManager::release();
        KXBundle::setResourcesPathForTesting(KXTest::fixture("appresources"));
        QVERIFY(installFixtureProfiles());
    }

    void cleanup()
    {
        KXBundle::setResourcesPathForTesting(QString());
        KXProfileManager::release();
    }

    // ---- Page sub-profiles -------------------------------------------------------------------

    void newPageCarriesThePageChangeAction()
    {
        KXProfileManager *store = KXProfileManager::instance();
        ProfileData main = loadFixture(store);
        QJsonObject manifest = main.manifest.object();
        QJsonObject actions = manifest.value("Actions").toObject();
        const QString pageChange = "com.brenwick.kexora.page.change";
        actions.insert("1,0", action("00000000-0000-0000-0000-0000000000a1", pageChange));
        actions.insert("0,2", action("00000000-0000-0000-0000-0000000000a2", pageChange));
        manifest.insert("Actions", actions);
        main.manifest = QJsonDocument(manifest);
        QVERIFY(store->saveProfileData(main));
        const QByteArray mainBytes = readFile(main.manifestPath);

        const QJsonObject given{{"3,0", action("00000000-0000-0000-0000-0000000000b1", "x.y")}};
        const ProfileData page = store->createPageProfile("Xustor338V3", mainId, given);
        QVERIFY(page.isValid());
        QCOMPARE(page.kxProfilePath, QDir::toNativeSeparators(subFolder(page.kxProfileName)));

        // "0,2" sorts first, so it is the one carried over, with its id.
        const QJsonObject written = readObject(page.manifestPath);
        QCOMPARE(written.value("Actions").toObject().keys(), QStringList({"0,2", "3,0"}));
        QCOMPARE(written["Actions"].toObject()["0,2"].toObject()["ActionID"].toString(),
                 QString("00000000-0000-0000-0000-0000000000a2"));
        QCOMPARE(written.value("DeviceUUID").toString(), QString("Xustor338V3"));
        QCOMPARE(written.value("Name").toString(), QString());
        // The returned record, the cache and the file agree.
        QCOMPARE(page.manifest.object(), written);
        QCOMPARE(store->getProfileData(page.kxProfileName, page.kxProfilePath).manifest.object(), written);
        // The caller lists the page; the main profile is untouched.
        QCOMPARE(readFile(main.manifestPath), mainBytes);
    }

    void newPageWithoutPageChangeHoldsTheGivenActions()
    {
        KXProfileManager *store = KXProfileManager::instance();
        loadFixture(store);
        const QJsonObject given{{"3,0", action("00000000-0000-0000-0000-0000000000b1", "x.y")}};
        const ProfileData page = store->createPageProfile("Xustor338V3", mainId, given);
        QCOMPARE(readObject(page.manifestPath).value("Actions").toObject(), given);
        QVERIFY(!QFileInfo::exists(page.kxProfilePath + "/Images"));
    }

    void newPageRefusals_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("log");
        QTest::newRow("unsupported model") << "NoSuchModel" << mainId << "";
        QTest::newRow("empty main id") << "Xustor338V3"
                                       << ""
                                       << "";
        QTest::newRow("main id without suffix") << "Xustor338V3"
                                                << "AAAA1111-BB22-CC33-DD44-EEEEEE555555"
                                                << "The main profile folder is empty!";
        QTest::newRow("main id leaving the root") << "Xustor338V3"
                                                  << "../" + mainId << "The main profile folder is empty!";
    }

    void newPageRefusals()
    {
        QFETCH(QString, model);
        QFETCH(QString, main);
        QFETCH(QString, log);
        const QStringList before = subProfileFolders();
        KXTest::MessageLog messages({QtCriticalMsg, QtWarningMsg});
        KXProfileManager *store = KXProfileManager::instance();
        QVERIFY(!store->createPageProfile(model, main, QJsonObject()).isValid());
        QVERIFY(!store->copyPageProfile(model, main, QJsonObject()).isValid());
        QCOMPARE(messages.lines(), log.isEmpty() ? QStringList() : QStringList({log, log}));
        QCOMPARE(subProfileFolders(), before);
    }

    void pastedPageGetsNewIdsAndItsOwnFolders()
    {
        KXProfileManager *store = KXProfileManager::instance();
        loadFixture(store);
        installTraversalFixture(store);
        const QJsonObject copied{
            {"0,0", action("00000000-0000-0000-0000-000000000001", routine, {},
                           {step("00000000-0000-0000-0000-000000000002")})},
            {"1,0", folderKey("00000000-0000-0000-0000-000000000003", folderId)},
            {"2,0", folderKey("00000000-0000-0000-0000-000000000004", trapF2)},     // a folder of another profile
            {"3,0", folderKey("00000000-0000-0000-0000-000000000005", newId('X'))}, // no such folder
            {"4,0", QJsonObject{{"UUID", "x.y"}}},
            {"5,0", 7},
        };
        const QByteArray folderBytes = readFile(subFolder(folderId) + "/manifest.json");

        const ProfileData page = store->copyPageProfile("Xustor338V3", mainId, copied);
        QVERIFY(page.isValid());
        const QJsonObject actions = readObject(page.manifestPath).value("Actions").toObject();
        QCOMPARE(actions.keys(), copied.keys());

        // Every action and step has a new id.
        const QStringList ids = actionIds(QJsonObject{{"Actions", actions}});
        const QStringList oldIds = actionIds(QJsonObject{{"Actions", copied}});
        for (const QString &id : ids)
            QVERIFY2(id.isEmpty() || !oldIds.contains(id), qPrintable(id));
        QVERIFY(!actions["0,0"].toObject()["Actions"].toArray().at(0).toObject()["ActionID"].toString().isEmpty());

        // Each folder key opens a copy of its folder, in this profile.
        for (const QString &key : {QStringLiteral("1,0"), QStringLiteral("2,0")}) {
            const QString copy = actions[key].toObject()["Settings"].toObject()["ProfileUUID"].toString();
            QVERIFY2(copy != folderId && copy != trapF2 && !copy.isEmpty(), qPrintable(key));
            QVERIFY(QFileInfo(subFolder(copy) + "/manifest.json").isFile());
            QVERIFY(isCached(store, copy));
        }
        const QString folderCopy = actions["1,0"].toObject()["Settings"].toObject()["ProfileUUID"].toString();
        QCOMPARE(readFile(subFolder(folderCopy) + "/Images/ZXCVBNMASDFGHJKLQWERTYUIOP2.png"),
                 readFile(subFolder(folderId) + "/Images/ZXCVBNMASDFGHJKLQWERTYUIOP2.png"));
        QCOMPARE(readFile(subFolder(folderId) + "/manifest.json"), folderBytes);
        // A key whose folder is nowhere opens none rather than someone else's.
        QCOMPARE(actions["3,0"].toObject()["Settings"].toObject()["ProfileUUID"].toString(), QString());

        // Entries without settings get an empty object; a value that is no object becomes one.
        QCOMPARE(actions["4,0"].toObject()["Settings"].toObject(), QJsonObject());
        QCOMPARE(actions["5,0"].toObject(), QJsonObject({{"Settings", QJsonObject()}}));
    }

    // ---- Folder sub-profiles -----------------------------------------------------------------

    void backKeyPerModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("key");
        QTest::newRow("first row") << "Xustor338V3"
                                   << "0,2";
        QTest::newRow("only in the first row") << "Feflev961"
                                               << "0,2";
        QTest::newRow("second row") << "Kexora[Xustor338S]"
                                    << "2,2";
        QTest::newRow("single model row") << "Vavral471-1"
                                          << "2,0";
        QTest::newRow("keyboards") << "Yiflan8Pro"
                                   << "1,1";
        QTest::newRow("with trailing blank") << "Kvasal-Krezek7 "
                                             << "0,0";
        QTest::newRow("family 10, unlisted") << "ZETOLBajem90"
                                             << "0,0";
        QTest::newRow("fixed buttons model") << "Kvasal-Vralo88"
                                             << "2,0";
        QTest::newRow("last row") << "Jalsu64"
                                  << "2,4";
        QTest::newRow("unknown model") << "NoSuchModel"
                                       << "0,0";
        QTest::newRow("case differs") << "xustor338v3"
                                      << "0,0";
    }

    void backKeyPerModel()
    {
        QFETCH(QString, model);
        QFETCH(QString, key);
        QCOMPARE(KXProfileManager::folderBackKey(model), key);
    }

    void newFolderHoldsItsBackKeyAndPicture()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData record = store->createFolderActionProfile("Kexora[Xustor338S]", mainId);
        QVERIFY(record.isValid());
        QCOMPARE(record.kxProfilePath, QDir::toNativeSeparators(subFolder(record.kxProfileName)));
        QVERIFY(isCached(store, record.kxProfileName));

        const QJsonObject manifest = readObject(record.manifestPath);
        QCOMPARE(manifest, record.manifest.object());
        QCOMPARE(manifest.keys(), QStringList({"Actions", "DeviceModel", "DeviceUUID", "Name", "Version"}));
        QCOMPARE(manifest.value("DeviceUUID").toString(), QString("Kexora[Xustor338S]"));
        const QJsonObject actions = manifest.value("Actions").toObject();
        QCOMPARE(actions.keys(), QStringList{"2,2"});
        const QJsonObject back = actions.value("2,2").toObject();
        QVERIFY(!back.contains("ActionID"));
        QVERIFY(!back.contains("Controller"));
        QCOMPARE(back.value("UUID").toString(), QString("com.brenwick.kexora.profile.backtoparent"));
        QCOMPARE(back.value("Settings").toObject(), QJsonObject({{"ProfileUUID", ""}}));
        const QJsonObject state = back.value("States").toArray().at(0).toObject();
        QCOMPARE(state.value("FontSize").toString(), QString("8"));
        QVERIFY(state.value("ShowTitle").toBool());

        // The picture comes from the built-in plugin in the resource folder.
        const QString image = state.value("Image").toString();
        QVERIFY(QRegularExpression("^[A-Z0-9]{27}\\.png$").match(image).hasMatch());
        QCOMPARE(readFile(record.kxProfilePath + "/Images/" + image),
                 readFile(KXTest::fixture("appresources/plugins/com.brenwick.kexora.profile.backtoparent.kxPlugin"
                                          "/Images/btn_back@2x.png")));
    }

    void pictureFallsBackToTheCompiledInCopy()
    {
        KXBundle::setResourcesPathForTesting(KXTest::homeDir() + "/no-resources");
        const ProfileData record = KXProfileManager::instance()->createFolderActionProfile("Xustor338V3", mainId);
        const QString image = record.manifest.object()["Actions"]
                                  .toObject()["0,2"]
                                  .toObject()["States"]
                                  .toArray()
                                  .at(0)
                                  .toObject()["Image"]
                                  .toString();
        const QByteArray bytes = readFile(record.kxProfilePath + "/Images/" + image);
        QVERIFY(bytes.startsWith("\x89PNG"));
        QCOMPARE(bytes, readFile(":/images/btn_back@2x.png"));
        // The copy is the profile's own file: it can be replaced and removed.
        QVERIFY(QFileInfo(record.kxProfilePath + "/Images/" + image).isWritable());
    }

    void newFolderRefusesAnUnusableMainId_data()
    {
        QTest::addColumn<QString>("main");
        QTest::newRow("empty") << "";
        QTest::newRow("no suffix") << "AAAA1111-BB22-CC33-DD44-EEEEEE555555";
        QTest::newRow("leaves the root") << "../AAAA1111-BB22-CC33-DD44-EEEEEE555555.kxProfile";
    }

    void newFolderRefusesAnUnusableMainId()
    {
        QFETCH(QString, main);
        const QStringList before = subProfileFolders();
        QTest::ignoreMessage(QtCriticalMsg, "The profile folder path is empty!");
        QVERIFY(!KXProfileManager::instance()->createFolderActionProfile("Xustor338V3", main).isValid());
        QCOMPARE(subProfileFolders(), before);
    }

    void pasteCopiesNestedFoldersWithNewIds()
    {
        KXProfileManager *store = KXProfileManager::instance();
        loadFixture(store);
        const QString inner = newId('P');
        const QString outer = newId('Q');
        QVERIFY(QDir().mkpath(subFolder(inner)));
        writeFile(subFolder(outer) + "/Images/ABC.png", "png bytes");
        addSubProfile(store, inner, {{"0,0", action("00000000-0000-0000-0000-000000000010", "x.y")}});
        const QJsonObject source{
            {"0,0",
             action("00000000-0000-0000-0000-000000000001", routine, {},
                    {step("00000000-0000-0000-0000-000000000002"), step("00000000-0000-0000-0000-000000000003")})},
            {"1,0", action("00000000-0000-0000-0000-000000000004", carousel, {},
                           {step("00000000-0000-0000-0000-000000000005")})},
            {"2,0", folderKey("00000000-0000-0000-0000-000000000006", inner)},
        };
        addSubProfile(store, outer, source);
        const QByteArray sourceBytes = readFile(subFolder(outer) + "/manifest.json");

        const QString target = store->getNewKXProfileName(mainId);
        QVERIFY(store->pasteFolderActionKXProfile(mainFolder(), outer, mainFolder(), target));

        const QJsonObject copy = readObject(subFolder(target) + "/manifest.json");
        const QJsonObject actions = copy.value("Actions").toObject();
        QCOMPARE(actions.keys(), source.keys());
        const QStringList oldIds = actionIds(QJsonObject{{"Actions", source}});
        const QStringList ids = actionIds(copy);
        QCOMPARE(ids.size(), oldIds.size());
        for (const QString &id : ids) {
            QVERIFY2(!oldIds.contains(id), qPrintable(id));
            QVERIFY(QRegularExpression("^[a-z0-9]{8}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{12}$")
                        .match(id)
                        .hasMatch());
        }
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        QCOMPARE(readFile(subFolder(target) + "/Images/ABC.png"), QByteArray("png bytes"));
        QCOMPARE(store->getProfileData(target, subFolder(target)).manifest.object(), copy);

        // The folder key opens a copy of the inner folder, not the inner folder itself.
        const QString nested = actions.value("2,0").toObject()["Settings"].toObject()["ProfileUUID"].toString();
        QVERIFY(nested != inner);
        QVERIFY(QFileInfo(subFolder(nested) + "/manifest.json").isFile());
        const QString nestedId = readObject(subFolder(nested) + "/manifest.json")["Actions"]
                                     .toObject()["0,0"]
                                     .toObject()["ActionID"]
                                     .toString();
        QVERIFY(nestedId != "00000000-0000-0000-0000-000000000010");

        // The source is untouched.
        QCOMPARE(readFile(subFolder(outer) + "/manifest.json"), sourceBytes);
    }

    void pasteRefusesWhatItCannotCopySafely_data()
    {
        QTest::addColumn<QString>("childId");
        QTest::addColumn<bool>("cycle");
        QTest::newRow("cycle through two folders") << "" << true;
        QTest::newRow("empty folder id") << "" << false;
        QTest::newRow("folder id leaving the profile") << "../../../victim" << false;
    }

    void pasteRefusesWhatItCannotCopySafely()
    {
        QFETCH(QString, childId);
        QFETCH(bool, cycle);
        KXProfileManager *store = KXProfileManager::instance();
        loadFixture(store);
        const QString a = newId('P');
        const QString b = newId('Q');
        addSubProfile(store, a,
                      {{"0,0", folderKey("00000000-0000-0000-0000-000000000001", cycle ? b : childId)},
                       {"1,0", action("00000000-0000-0000-0000-000000000002", "x.y")}});
        addSubProfile(store, b, {{"0,0", folderKey("00000000-0000-0000-0000-000000000003", a)}});
        const QString victim = QFileInfo(profileRoot()).absolutePath() + "/victim";
        KXTest::writeFile(victim + "/keep.txt", "keep");

        const QString target = store->getNewKXProfileName(mainId);
        const QStringList before = subProfileFolders();
        QVERIFY(!store->pasteFolderActionKXProfile(mainFolder(), a, mainFolder(), target));

        // Nothing of the copy is left but the caller's own, empty folder.
        QCOMPARE(subProfileFolders(), before);
        QVERIFY(QDir(subFolder(target)).isEmpty());
        QCOMPARE(KXTest::readFile(victim + "/keep.txt"), QByteArray("keep"));
        QVERIFY(!isCached(store, target));
    }

    void pasteOfAnUncachedFolderFails()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString target = store->getNewKXProfileName(mainId);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Can not find profile"));
        QVERIFY(!store->pasteFolderActionKXProfile(mainFolder(), folderId, mainFolder(), target));
        QVERIFY(QDir(subFolder(target)).isEmpty());
    }

    // ---- Deleting ----------------------------------------------------------------------------

    void deletingAMainProfileEmptiesTheCache()
    {
        KXProfileManager *store = KXProfileManager::instance();
        loadFixture(store);
        addSubProfile(store, newId('P'), {});
        QVERIFY(store->deleteProfile(mainId));
        QVERIFY(!QFileInfo::exists(mainFolder()));
        QVERIFY(store->cachedProfiles().isEmpty());
        // The other folders of the profile root stay.
        QVERIFY(QFileInfo::exists(profileRoot() + "/btn_Kvasal-Vralo88"));
        QVERIFY(!store->deleteProfile(mainId));
    }

    void deletingAnUnloadedProfileWorks()
    {
        QVERIFY(KXProfileManager::instance()->deleteProfile(mainId));
        QVERIFY(!QFileInfo::exists(mainFolder()));
    }

    void deletingFollowsFolderKeysAndStopsOnACycle()
    {
        KXProfileManager *store = KXProfileManager::instance();
        loadFixture(store);
        const QString a = newId('P');
        const QString b = newId('Q');
        const QString c = newId('R');
        addSubProfile(store, a, {{"0,0", folderKey("00000000-0000-0000-0000-000000000001", b)}});
        addSubProfile(store, b, {{"0,0", folderKey("00000000-0000-0000-0000-000000000002", c)}});
        addSubProfile(store, c, {{"0,0", folderKey("00000000-0000-0000-0000-000000000003", a)}});

        QVERIFY(store->deleteFolderActionProfile(a, mainId));
        for (const QString &id : {a, b, c}) {
            QVERIFY2(!QFileInfo::exists(subFolder(id)), qPrintable(id));
            QVERIFY(!isCached(store, id));
        }
        // The page, the fixture's own folder and the main profile stay.
        QVERIFY(QFileInfo::exists(subFolder(pageId)));
        QVERIFY(QFileInfo::exists(subFolder(folderId)));
        QVERIFY(isCached(store, mainId));
        QVERIFY(!store->deletePageProfile(a, mainId));
    }

    void deletingRefusesEmptyAndForeignIds_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("main");
        QTest::newRow("empty page") << "" << mainId;
        QTest::newRow("empty main") << pageId << "";
        QTest::newRow("page leaves the profile") << "../../../victim" << mainId;
        QTest::newRow("main leaves the root") << "victim"
                                              << "..";
    }

    void deletingRefusesEmptyAndForeignIds()
    {
        QFETCH(QString, page);
        QFETCH(QString, main);
        const QString victim = QFileInfo(profileRoot()).absolutePath() + "/victim";
        KXTest::writeFile(victim + "/keep.txt", "keep");
        KXProfileManager *store = KXProfileManager::instance();
        QVERIFY(!store->deletePageProfile(page, main));
        QVERIFY(!store->deleteProfile("../victim"));
        QCOMPARE(KXTest::readFile(victim + "/keep.txt"), QByteArray("keep"));
        QVERIFY(QFileInfo::exists(subFolder(pageId)));
    }

    void traversalFixtureKeepsTheVictim()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString victim = installTraversalFixture(store);
        const QString trapFolder = profileRoot() + "/" + trapMain;
        QVERIFY(QFileInfo(victim).isFile());

        // Copying the folder refuses the foreign id and copies nothing from outside.
        const QString target = store->getNewKXProfileName(trapMain);
        QVERIFY(!store->pasteFolderActionKXProfile(trapFolder, trapF1, trapFolder, target));
        QVERIFY(QDir(trapFolder + "/profiles/" + target).isEmpty());

        KXTest::MessageLog log({QtCriticalMsg});
        QVERIFY(store->deleteFolderActionProfile(trapF1, trapMain));
        QVERIFY(log.has(QtCriticalMsg, "Refused profile id: ../../../victim"));
        QVERIFY(!QFileInfo::exists(trapFolder + "/profiles/" + trapF1));
        // The valid key of the same folder is still followed.
        QVERIFY(!QFileInfo::exists(trapFolder + "/profiles/" + trapF2));
        QCOMPARE(KXTest::readFile(victim), QByteArray("keep me\n"));
    }

    void deletingRemovesLinksWithoutFollowingThem()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString outside = KXTest::homeDir() + "/outside";
        KXTest::writeFile(outside + "/keep.txt", "keep");
        const QString link = newId('L');
        QVERIFY(QFile::link(outside, subFolder(link)));
        QVERIFY(store->deleteFolderActionProfile(link, mainId));
        QVERIFY(!QFileInfo(subFolder(link)).isSymLink());
        QCOMPARE(KXTest::readFile(outside + "/keep.txt"), QByteArray("keep"));

        // A main profile whose "profiles" folder leads elsewhere: nothing there is touched.
        QVERIFY(Utilities::deleteFileOrFolder(mainFolder() + "/profiles"));
        QVERIFY(QFile::link(outside, mainFolder() + "/profiles"));
        KXTest::writeFile(outside + "/" + pageId + "/manifest.json", "{}");
        QVERIFY(!store->deletePageProfile(pageId, mainId));
        QVERIFY(QFileInfo::exists(outside + "/" + pageId + "/manifest.json"));
        QVERIFY(store->deleteProfile(mainId));
        QCOMPARE(KXTest::readFile(outside + "/keep.txt"), QByteArray("keep"));
    }
};

KX_TEST(TestSubProfiles)
#include "tst_subprofiles.moc"

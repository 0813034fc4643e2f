/*
 * Drives the static functions of KXStoreCacheHandler against a cache file on disk and reads that
 * file back to see what they did. Small helpers build records, wrap them in a root object by kind,
 * write the text and parse it again. The saved current device is a hidden input: install and
 * uninstall act for that model, so tests switch it between calls. The init slot gives every test
 * fresh folders and ModelA as the current device.
 */
#include "kxtestenv.h"

#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "store/kxstorecachehandler.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QString cachePath()
{
    return KXStoreCacheHandler::storeCacheFilePath();
}

// Parses the file anew on each call, so it shows what was really written. Malformed text gives an
// empty object, so a check that something is absent should be paired with one that something is
// present.
QJsonObject cacheRoot()
{
    return QJsonDocument::fromJson(KXTest::readFile(cachePath())).object();
}

void writeCache(const QByteArray &content)
{
    KXTest::writeFile(cachePath(), content);
}

// Builds a record with the keys the handler itself uses. An empty device list is allowed and means
// that no model has the item installed.
QJsonObject record(const QString &title, const QString &fileName, const QStringList &devices)
{
    return QJsonObject{{"title", title},
                       {"fileName", fileName},
                       {"localFile", ""},
                       {"serverFile", ""},
                       {"device", QJsonArray::fromStringList(devices)}};
}

QByteArray document(const QString &kind, const QJsonArray &records)
{
    return QJsonDocument(QJsonObject{{kind, records}}).toJson();
}

// Keeps the stored order, which the tests rely on to see where a model was added. A missing record
// or device key gives an empty list, because QJsonValue converts to an empty object or array.
QStringList devicesOf(const QJsonValue &value)
{
    QStringList result;
    for (const QJsonValue &device : value.toObject().value("device").toArray())
        result << device.toString();
    return result;
}

} // namespace

class TestStoreCache : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function. The cache folder has to exist, since the handler writes no
    // file without it, as missingFolderGivesNeutralResults shows.
    void init()
    {
        KXTest::resetUserData();
        QDir().mkpath(Utilities::getKexoraStoreCachePath());
        QDir().mkpath(Utilities::getKexoraPluginsPath());
        QDir().mkpath(Utilities::getKexoraIconsPath());
        Utilities::saveCurrentDevice("ModelA");
    }

    void installPutsNewRecordsFirstAndNeverListsAModelTwice()
    {
        KXStoreCacheHandler::updateStoreCacheData("plugins", "First", "one.kxPlugin", "/p/one.kxPlugin",
                                                  "http://s/one.kxPlugin.zip", "install");
        KXStoreCacheHandler::updateStoreCacheData("plugins", "Second", "two.kxPlugin", "/p/two.kxPlugin",
                                                  "http://s/two.kxPlugin.zip", "install");
        // The title matches the older record although the file name differs, so no third record
        // appears, and ModelA is already listed.
        KXStoreCacheHandler::updateStoreCacheData("plugins", "First", "other-name", "/elsewhere", "http://other",
                                                  "install");
        Utilities::saveCurrentDevice("ModelB");
        // With an empty title the match goes by file name. The record at the back gains ModelB
        // behind ModelA and does not move to the front.
        KXStoreCacheHandler::updateStoreCacheData("plugins", "", "one.kxPlugin", "", "", "install");

        // An empty model name asks for the records of every model; a given name filters by the
        // device list, so ModelB finds one of the two.
        const QJsonArray all = KXStoreCacheHandler::getDownloadedPluginsData(QString());
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0).toObject().value("title").toString(), QString("Second"));
        const QJsonObject first = all.at(1).toObject();
        // A match by title keeps the record's own names and addresses.
        QCOMPARE(first.value("fileName").toString(), QString("one.kxPlugin"));
        QCOMPARE(first.value("localFile").toString(), QString("/p/one.kxPlugin"));
        QCOMPARE(first.value("serverFile").toString(), QString("http://s/one.kxPlugin.zip"));
        QCOMPARE(devicesOf(first), (QStringList{"ModelA", "ModelB"}));
        QCOMPARE(KXStoreCacheHandler::getDownloadedPluginsData("ModelB").size(), 1);
        QCOMPARE(KXStoreCacheHandler::getDownloadedPluginsData("ModelC").size(), 0);
    }

    void writtenIndentedWithSortedKeys()
    {
        KXStoreCacheHandler::updateStoreCacheData("icons", "Pack", "pack.kxIconPack", "/i/pack.kxIconPack", "u",
                                                  "install");
        const QByteArray text = KXTest::readFile(cachePath());
        QVERIFY(text.contains("\n    \"icons\": [\n"));
        const int device = text.indexOf("\"device\"");
        const int fileName = text.indexOf("\"fileName\"");
        const int title = text.indexOf("\"title\"");
        // indexOf gives -1 for a missing key; the first comparison catches that for device, and
        // the chain then rules it out for the other two.
        QVERIFY(device > 0 && device < fileName && fileName < title);
    }

    // The record without a title is found by its file name and takes over both the title and the
    // current model. The second record is found the same way but keeps Named.
    void titleFilledOnlyWhenEmpty()
    {
        writeCache(
            document("plugins", {record("", "hand.kxPlugin", {}), record("Named", "named.kxPlugin", {"ModelA"})}));
        KXStoreCacheHandler::updateStoreCacheData("plugins", "Store Title", "hand.kxPlugin", "", "", "install");
        KXStoreCacheHandler::updateStoreCacheData("plugins", "New Title", "named.kxPlugin", "", "", "install");
        const QJsonArray plugins = cacheRoot().value("plugins").toArray();
        QCOMPARE(plugins.at(0).toObject().value("title").toString(), QString("Store Title"));
        QCOMPARE(devicesOf(plugins.at(0)), QStringList{"ModelA"});
        QCOMPARE(plugins.at(1).toObject().value("title").toString(), QString("Named"));
    }

    void uninstallRulesPerKind()
    {
        writeCache(QJsonDocument(QJsonObject{{"plugins", QJsonArray{record("P", "p.kxPlugin", {"ModelA", "ModelB"})}},
                                             {"icons", QJsonArray{record("I", "i.kxIconPack", {"ModelA", "ModelB"})}},
                                             {"keep", "other root keys survive"}})
                       .toJson());
        // Uninstalling a plugin removes just the current model: ModelA and ModelB become ModelB.
        // The record stays, so isDeletePluginDir must say no while another model still needs the
        // folder.
        KXStoreCacheHandler::updateStoreCacheData("plugins", "P", "", "", "", "uninstall");
        QCOMPARE(devicesOf(cacheRoot().value("plugins").toArray().at(0)), QStringList{"ModelB"});
        QVERIFY(!KXStoreCacheHandler::isDeletePluginDir("P", ""));

        Utilities::saveCurrentDevice("ModelB");
        KXStoreCacheHandler::updateStoreCacheData("plugins", "", "p.kxPlugin", "", "", "uninstall");
        QVERIFY(cacheRoot().value("plugins").toArray().isEmpty());
        // The answer rests on what is left in the cache, so it is asked after the uninstall: the
        // last model took the record with it, and the folder may go.
        QVERIFY(KXStoreCacheHandler::isDeletePluginDir("P", "p.kxPlugin"));

        // Any other kind loses its record at once, whatever models it lists.
        KXStoreCacheHandler::updateStoreCacheData("icons", "I", "", "", "", "uninstall");
        QVERIFY(cacheRoot().value("icons").toArray().isEmpty());
        QCOMPARE(cacheRoot().value("keep").toString(), QString("other root keys survive"));

        // Both names empty match nothing; an unknown kind changes nothing.
        writeCache(document("plugins", {record("", "", {"ModelB"})}));
        // The stored names are empty too, so a plain comparison would match and remove the record,
        // which lists the current model.
        KXStoreCacheHandler::updateStoreCacheData("plugins", "", "", "", "", "uninstall");
        KXStoreCacheHandler::updateStoreCacheData("widgets", "W", "w", "", "", "install");
        QCOMPARE(cacheRoot().value("plugins").toArray().size(), 1);
        QVERIFY(!cacheRoot().contains("widgets"));
    }

    // Asking whether a plugin is installed can rewrite the cache: a record whose folder is gone
    // from the plugins path is dropped, and the answer is no. Only here.kxPlugin gets a folder, so
    // Gone disappears from the file.
    void pluginPresenceDropsStaleRecords()
    {
        writeCache(document("plugins", {record("Gone", "gone.kxPlugin", {"ModelA"}),
                                        record("Here", "here.kxPlugin", {"ModelA"})}));
        QDir().mkpath(Utilities::getKexoraPluginsPath() + "/here.kxPlugin");
        QVERIFY(KXStoreCacheHandler::isPluginInstall("Here", ""));
        QVERIFY(!KXStoreCacheHandler::isPluginInstall("Gone", "gone.kxPlugin"));
        const QJsonArray plugins = cacheRoot().value("plugins").toArray();
        QCOMPARE(plugins.size(), 1);
        QCOMPARE(plugins.at(0).toObject().value("fileName").toString(), QString("here.kxPlugin"));
        QVERIFY(KXStoreCacheHandler::isPluginExist("here.kxPlugin"));
        // The same name is not found among icons, so the two kinds are looked up apart.
        QVERIFY(!KXStoreCacheHandler::isIconExist("here.kxPlugin"));
    }

    // The cached device list wins when it has entries. Without a record, or with an empty list,
    // the built-in list answers; a name known to neither gives an empty result.
    void deviceListFallsBackToBuiltInList()
    {
        const QString builtIn = "com.velmora.kexora.vipel107time.kxPlugin";
        QCOMPARE(KXStoreCacheHandler::getDeviceArrayByPluginName(builtIn), QStringList{"Vipel107Pro"});
        writeCache(document("plugins", {record("", builtIn, {"ModelX", "ModelY"})}));
        QCOMPARE(KXStoreCacheHandler::getDeviceArrayByPluginName(builtIn), (QStringList{"ModelX", "ModelY"}));
        writeCache(document("plugins", {record("", builtIn, {})}));
        QCOMPARE(KXStoreCacheHandler::getDeviceArrayByPluginName(builtIn), QStringList{"Vipel107Pro"});
        QVERIFY(KXStoreCacheHandler::getDeviceArrayByPluginName("nowhere.kxPlugin").isEmpty());
    }

    void obsSwitchFollowsTheCurrentModel()
    {
        const QString obs = "com.brenwick.kexora.obsstudio.kxPlugin";
        QVERIFY(!KXStoreCacheHandler::isPluginEnabled("OBS Studio", obs));
        KXStoreCacheHandler::updateStoreCacheData("plugins", "OBS Studio", obs, "", "", "install");
        QVERIFY(KXStoreCacheHandler::isPluginEnabled("OBS Studio", obs));
        // The cache is not touched here. Changing the current device alone turns the answer to no,
        // because the record lists just ModelA.
        Utilities::saveCurrentDevice("ModelB");
        QVERIFY(!KXStoreCacheHandler::isPluginEnabled("OBS Studio", obs));
    }

    void mergeOfDefaultRecords()
    {
        const QString defaults = KXTest::homeDir() + "/defaultPluginsCache.json";
        const QByteArray defaultBytes = document("plugins", {record("Clock", "clock.kxPlugin", {"ModelA", "ModelB"}),
                                                             record("", "untitled.kxPlugin", {"ModelA"})});
        KXTest::writeFile(defaults, defaultBytes);

        // No cache yet: an exact copy.
        QVERIFY(KXStoreCacheHandler::mergeStoreCacheData(defaults));
        QCOMPARE(KXTest::readFile(cachePath()), defaultBytes);
        // A second merge changes nothing.
        QVERIFY(KXStoreCacheHandler::mergeStoreCacheData(defaults));
        // Compares parsed objects and not bytes, so the test allows a second merge to write the
        // file again in another layout.
        QCOMPARE(cacheRoot(), QJsonDocument::fromJson(defaultBytes).object());

        // An uninstalled model comes back; a removed record is appended again.
        KXStoreCacheHandler::updateStoreCacheData("plugins", "Clock", "", "", "", "uninstall");
        // This record listed ModelA alone, so it vanishes entirely, while Clock stays with ModelB.
        // The merge therefore has to repair one list and add one record.
        KXStoreCacheHandler::updateStoreCacheData("plugins", "", "untitled.kxPlugin", "", "", "uninstall");
        QVERIFY(KXStoreCacheHandler::mergeStoreCacheData(defaults));
        const QJsonArray merged = cacheRoot().value("plugins").toArray();
        QCOMPARE(merged.size(), 2);
        // ModelA comes back at the end of the list, which shows that the merge adds to the
        // existing record and does not copy the default one over it.
        QCOMPARE(devicesOf(merged.at(0)), (QStringList{"ModelB", "ModelA"}));
        QCOMPARE(merged.at(1).toObject().value("fileName").toString(), QString("untitled.kxPlugin"));
        QCOMPARE(devicesOf(merged.at(1)), QStringList{"ModelA"});

        // Two records without a title are different plugins.
        writeCache(document("plugins", {record("", "hand-imported.kxPlugin", {"ModelC"})}));
        // The untitled default must not merge into the untitled hand-imported record. That leaves
        // the one existing record plus two defaults, and ModelC stays alone in its list.
        QVERIFY(KXStoreCacheHandler::mergeStoreCacheData(defaults));
        const QJsonArray plugins = cacheRoot().value("plugins").toArray();
        QCOMPARE(plugins.size(), 3);
        QCOMPARE(devicesOf(plugins.at(0)), QStringList{"ModelC"});

        QVERIFY(!KXStoreCacheHandler::mergeStoreCacheData(KXTest::homeDir() + "/missing.json"));
    }

    // Readers treat unreadable text as an empty cache, so no record holds a folder back and
    // isDeletePluginDir says yes. The next install starts from an empty root, and nothing of the
    // old text survives.
    void malformedCacheIsReplacedByTheNextWrite()
    {
        writeCache("{ not json");
        QVERIFY(KXStoreCacheHandler::getDownloadedPluginsData(QString()).isEmpty());
        QVERIFY(KXStoreCacheHandler::isDeletePluginDir("x", "x"));
        KXStoreCacheHandler::updateStoreCacheData("icons", "I", "i.kxIconPack", "", "", "install");
        QCOMPARE(cacheRoot().keys(), QStringList{"icons"});
    }

    void deleteIgnoresLetterCase()
    {
        writeCache(
            document("plugins", {record("A", "Mixed.KxPlugin", {"ModelA"}), record("B", "b.kxPlugin", {"ModelA"})}));
        // The result is false although the record is removed, so success has to be read from the
        // cache and not from the return value.
        QVERIFY(!KXStoreCacheHandler::deletePluginCacheData("mixed.kxplugin"));
        const QJsonArray plugins = cacheRoot().value("plugins").toArray();
        QCOMPARE(plugins.size(), 1);
        QCOMPARE(plugins.at(0).toObject().value("title").toString(), QString("B"));
    }

    // The install must neither create the folder nor leave a file, and the queries answer false.
    void missingFolderGivesNeutralResults()
    {
        QDir(Utilities::getKexoraStoreCachePath()).removeRecursively();
        KXStoreCacheHandler::updateStoreCacheData("plugins", "P", "p", "", "", "install");
        QVERIFY(!QFileInfo::exists(cachePath()));
        QVERIFY(!KXStoreCacheHandler::isPluginEnabled("P", "p"));
        QVERIFY(!KXStoreCacheHandler::isDefaultPlugin("ModelA", QString()));
    }
};

KX_TEST(TestStoreCache)
#include "tst_storecache.moc"

/*
 * Tests how the plugin manager lists plugin folders, resolves actions to them, judges versions and
 * manifests, and keeps the registry of plugin UUIDs. The init() function points the resources path
 * at the built-in fixtures, starts the shared Stage and copies the installed fixtures into the
 * user's plugins folder; cleanup() stops the stage and resets the path. Tests of listed plugins
 * read folders through stage.manager, and the lookup tests ask for both plugin lists before they
 * resolve a UUID. The version and manifest tests are tables fed to static checks that need no
 * folder. The removal tests also put a StoreRecords object in place of the store service.
 */
#include "kxtestenv.h"
#include "kxwindowservicesquiet.h"

#include "pluginprotocoltesthelpers.h"

#include "plugin/pluginmanifestcheck.h"
#include "plugin/pluginneighbours.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace PluginProtocolTest;

namespace {

// The store's records as a test sets them.
class StoreRecords : public PluginStoreRecords
{
public:
    // Keyed by plugin folder name, such as com.example.alpha.kxPlugin; the value is the list of
    // device models recorded for that plugin.
    QMap<QString, QStringList> devices;
    QString file; // where the records are said to be kept; empty: in no file
    QStringList getDeviceArrayByPluginName(const QString &pluginName) const override
    {
        // A name without a record gives an empty list, the same as a record without models. For
        // the installed alpha plugin the tests expect both to mean no restriction.
        return devices.value(pluginName);
    }
    QString recordsFile() const override { return file; }
};

// Keeps the manager's own order, which installedPluginsLoadOldestFirst() compares; sorting here
// would defeat that test.
QStringList installedNames(KXPluginManager *manager)
{
    QStringList names;
    for (const auto &entry : manager->getThirdPartyPluginsData())
        names.append(entry.first);
    return names;
}

} // namespace

class TestPluginManager : public QObject
{
    Q_OBJECT

    Stage stage;

private slots:
    // QtTest runs init() and cleanup() around every row of a data-driven test, so a row that
    // deletes a folder does not affect the next one.
    void init()
    {
        // Set before the stage starts, so that nothing started there looks for built-in plugins in
        // another place.
        KXBundle::setResourcesPathForTesting(fixtures() + QStringLiteral("/builtin"));
        stage.start();
        // When a check fails in init(), QtTest skips the test function, so no test runs on a
        // half-filled plugins folder.
        QVERIFY(copyFixtures());
    }
    void cleanup()
    {
        // The stage stops first, while the fixture path it was started with is still set.
        stage.stop();
        KXBundle::setResourcesPathForTesting(QString());
    }

    // ---- Loading -----------------------------------------------------------------------------

    void fixtureFoldersLoadAsTheirManifestsAllow_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("logged"); // the field the skip line names; empty: no line
        QTest::newRow("script plugin") << "com.example.alpha.kxPlugin" << true << "";
        QTest::newRow("web page plugin") << "com.example.beta.kxPlugin" << true << "";
        QTest::newRow("program for this platform") << "com.example.gamma.kxPlugin" << true << "";
        QTest::newRow("not JSON") << "com.example.brokenjson.kxPlugin" << false << "manifest.json";
        QTest::newRow("no manifest") << "com.example.nomanifest.kxPlugin" << false << "manifest.json";
        QTest::newRow("action without UUID") << "com.example.nouuid.kxPlugin" << false << "Actions[1].UUID";
        QTest::newRow("code path not a text") << "com.example.wrongtype.kxPlugin" << false << "CodePath";
        QTest::newRow("macOS bundle") << "com.example.macbundle.kxPlugin" << false << "CodePath";
        QTest::newRow("Windows program") << "com.example.windowsonly.kxPlugin" << false << "CodePath";
        QTest::newRow("program for another platform") << "com.example.nativeonly.kxPlugin" << false << "CodePathLin";
        QTest::newRow("needs a newer application")
            << "com.example.newer.kxPlugin" << false << "Software.MinimumVersion";
        // A folder without the .kxPlugin suffix is passed over in silence, unlike a plugin folder
        // with a bad manifest, which gets a warning.
        QTest::newRow("no plugin suffix") << "notes" << false << "";
    }
    void fixtureFoldersLoadAsTheirManifestsAllow()
    {
        QFETCH(QString, folder);
        QFETCH(bool, listed);
        QFETCH(QString, logged);
        // The log must exist before the names are asked for, because the skip lines are written
        // while the manager reads the folders in that call.
        KXTest::MessageLog log({QtWarningMsg});
        const QStringList names = installedNames(stage.manager);
        QCOMPARE(names.contains(folder), listed);
        // The slash before and the quote after the name pick out a quoted path that ends in this
        // folder. For "notes" the text looked for is /notes", so a line that has the word
        // elsewhere does not count.
        const QStringList lines = log.lines(QtWarningMsg).filter(QLatin1Char('/') + folder + QLatin1Char('"'));
        if (logged.isEmpty()) {
            QCOMPARE(lines, QStringList());
        } else {
            // Checked before first(), which must not be called on an empty list. It also makes
            // sure that a refused folder is reported once and not repeated.
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().contains(QStringLiteral("field \"%1\"").arg(logged)), qPrintable(lines.first()));
        }
        // The rest load all the same.
        QVERIFY(names.contains(QStringLiteral("com.example.alpha.kxPlugin")));
        // A refused folder shows up in the log alone; the loading error text stays empty.
        QCOMPARE(Utilities::getLoadingErrorInfo(), QString());
    }

    void builtInFoldersNeedABuiltInName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("listed");
        QTest::newRow("built-in name") << "com.brenwick.kexora.page.kxPlugin" << true;
        // The built-in name is accepted inside a longer folder name, so the leading "vendor." does
        // not keep this folder out.
        QTest::newRow("built-in name inside a longer one") << "vendor.com.brenwick.kexora.soundboard.kxPlugin" << true;
        QTest::newRow("other name") << "com.brenwick.kexora.unlisted.kxPlugin" << false;
        QTest::newRow("broken action list") << "com.brenwick.kexora.browser.kxPlugin" << false;
    }
    void builtInFoldersNeedABuiltInName()
    {
        QFETCH(QString, folder);
        QFETCH(bool, listed);
        QCOMPARE(stage.manager->getPrivatePluginsData().contains(folder), listed);
    }

    void theShippedBuiltInPluginsAllLoad()
    {
        // Replaces the fixture path from init() with the real resources; cleanup() resets it
        // afterwards.
        KXBundle::setResourcesPathForTesting(QStringLiteral(KX_SOURCE_DIR "/resources/bundle"));
        // Lets instance() hand out a new manager, asked for after the path has changed. The test
        // then works with that one and not with stage.manager.
        KXPluginManager::allowNewInstanceForTesting();
        KXPluginManager *manager = KXPluginManager::instance();
        KXTest::MessageLog log({QtWarningMsg});
        const QHash<QString, QJsonObject> builtIn = manager->getPrivatePluginsData();
        // A refused folder writes a warning, so an empty log means that none was skipped for its
        // manifest.
        QCOMPARE(log.lines(QtWarningMsg), QStringList());
        const QStringList shipped = QDir(QStringLiteral(KX_SOURCE_DIR "/resources/bundle/plugins"))
                                        .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // The fixed number catches a folder that is lost from the resources: the comparison below
        // would not, since both sides would shrink together. Adding or removing a built-in plugin
        // means changing it.
        QCOMPARE(shipped.size(), 29);
        QCOMPARE(builtIn.size(), shipped.size());
        QCOMPARE(manager->findPluginPathByUUID(QStringLiteral("com.brenwick.kexora.page.next")),
                 QStringLiteral(KX_SOURCE_DIR "/resources/bundle/plugins/com.brenwick.kexora.page.kxPlugin"));
    }

    void installedPluginsLoadOldestFirst()
    {
        // Removes the fixtures that init() copied, so that the two folders made below are the
        // whole list.
        KXTest::resetUserData();
        const QString root = Utilities::getKexoraPluginsPath();
        // Writes a minimal manifest that passes the checks, with a script path and one action
        // whose UUID contains the folder name, and returns the time the folder was created.
        auto makePlugin = [&root](const QString &name) {
            KXTest::writeFile(root + QLatin1Char('/') + name + QStringLiteral("/manifest.json"),
                              QByteArrayLiteral("{\"CodePath\":\"p.js\",\"Actions\":[{\"UUID\":\"u.") + name.toUtf8()
                                  + "\"}]}");
            const QFileInfo info(root + QLatin1Char('/') + name);
            // Some file systems keep no creation time; the time of the last change stands in for
            // it there.
            return info.birthTime().isValid() ? info.birthTime() : info.lastModified();
        };
        // The folder that sorts last by name is created first. Listing by name would give a, z, so
        // the expected z, a can come from age but not from the alphabet.
        const QDateTime zCreated = makePlugin(QStringLiteral("z.kxPlugin"));
        // The next folder must be younger: wait for the clock to move on.
        QTRY_VERIFY(QDateTime::currentDateTime() > zCreated.addMSecs(20));
        makePlugin(QStringLiteral("a.kxPlugin"));
        QCOMPARE(installedNames(stage.manager),
                 (QStringList{QStringLiteral("z.kxPlugin"), QStringLiteral("a.kxPlugin")}));
    }

    // ---- Lookups -----------------------------------------------------------------------------

    void actionsResolveToTheirPluginBuiltInFirst()
    {
        KXPluginManager *manager = stage.manager;
        // The results of these two calls are dropped; they are made so that both lists have been
        // read before the lookups start.
        manager->getPrivatePluginsData();
        manager->getThirdPartyPluginsData();
        const QString alpha =
            QDir(Utilities::getKexoraPluginsPath()).absoluteFilePath(QStringLiteral("com.example.alpha.kxPlugin"));
        QCOMPARE(manager->findPluginPathByUUID(QStringLiteral("com.example.alpha.count")), alpha);
        // A missing key would give an undefined QJsonValue, which differs from false, so this also
        // proves that the action was found and has the field.
        QCOMPARE(manager->findActionDataFromPluginByUUID(QStringLiteral("com.example.alpha.solo"))
                     .value(QLatin1String("SupportedInMultiActions")),
                 QJsonValue(false));
        // Declared by a built-in and by an installed plugin: the built-in one wins.
        QCOMPARE(manager->findPluginPathByUUID(QStringLiteral("com.brenwick.kexora.page.next")),
                 fixtures() + QStringLiteral("/builtin/plugins/com.brenwick.kexora.page.kxPlugin"));
        // An unknown and an empty UUID both give an empty path, not an error.
        // removedPluginsByModel() relies on this when it derives a folder name from the path.
        QCOMPARE(manager->findPluginPathByUUID(QStringLiteral("com.example.unknown")), QString());
        QCOMPARE(manager->findPluginPathByUUID(QString()), QString());
        // The list can hold empty strings, here in second place, so callers have to expect them.
        QCOMPARE(manager->getApplicationToMonitorByActionUUID(QStringLiteral("com.example.alpha.count")),
                 (QStringList{QStringLiteral("com.example.editor"), QString()}));
    }

    void removedPluginsByModel_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("storeModels"); // what the store records for the folder
        QTest::addColumn<bool>("deleteFolder");
        QTest::addColumn<bool>("removed");
        const QString alpha = QStringLiteral("com.example.alpha.count");
        const QString streaming = QStringLiteral("com.brenwick.kexora.obsstudio.scene");
        // An empty action does not count as removed while the manager exists; releaseIsFinal()
        // shows the opposite answer after the release.
        QTest::newRow("no action") << QString() << "Xustor338V3" << QStringList() << false << false;
        QTest::newRow("unknown action") << "com.example.unknown"
                                        << "Xustor338V3" << QStringList() << false << true;
        QTest::newRow("installed, folder present") << alpha << "Xustor338V3" << QStringList() << false << false;
        QTest::newRow("installed, folder deleted") << alpha << "Xustor338V3" << QStringList() << true << true;
        // A non-empty store record works as a list of allowed models: Xustor338V3 is in this one,
        // so the plugin stays. In the next row the list holds just Vipel107V3, and the plugin
        // counts as removed although its folder is present.
        QTest::newRow("store lists the model")
            << alpha << "Xustor338V3" << QStringList{"Xustor338V3"} << false << false;
        QTest::newRow("store lists other models")
            << alpha << "Xustor338V3" << QStringList{"Vipel107V3"} << false << true;
        QTest::newRow("built-in") << "com.brenwick.kexora.page.next"
                                  << "Vipel107V3" << QStringList() << false << false;
        // This action is withheld on Vipel107V3 unless the store lists that model, whereas the
        // built-in page action above is available on it without a record. On Xustor338V3 it needs
        // no record either.
        QTest::newRow("streaming, restricted model") << streaming << "Vipel107V3" << QStringList() << false << true;
        QTest::newRow("streaming, restricted model in store")
            << streaming << "Vipel107V3" << QStringList{"Vipel107V3"} << false << false;
        QTest::newRow("streaming, other model") << streaming << "Xustor338V3" << QStringList() << false << false;
    }
    void removedPluginsByModel()
    {
        QFETCH(QString, action);
        QFETCH(QString, model);
        QFETCH(QStringList, storeModels);
        QFETCH(bool, deleteFolder);
        QFETCH(bool, removed);
        StoreRecords store;
        stage.manager->getPrivatePluginsData();
        stage.manager->getThirdPartyPluginsData();
        // For the empty and the unknown action the path is empty and so is the name; the record
        // then sits under an empty key and matches no plugin.
        const QString name = QFileInfo(stage.manager->findPluginPathByUUID(action)).fileName();
        store.devices.insert(name, storeModels);
        // The service is given the address of a local object, so the last line of the test puts
        // the quiet service back before store is destroyed.
        KXServices::provide<PluginStoreRecords>(&store);
        // Deleted after the lists were read, so the action still resolves to a listed plugin and
        // the missing folder alone decides the answer.
        if (deleteFolder)
            QVERIFY(QDir(Utilities::getKexoraPluginsPath() + QLatin1Char('/') + name).removeRecursively());
        QCOMPARE(KXPluginManager::isPluginRemoved(model, action), removed);
        KXWindowServicesQuiet::provideInstead<PluginStoreRecords>();
    }

    // The answer is worked out once and kept, every key picture asks it; it follows what it was read
    // from: the store's records file, the installed plugins' folder, the lists of plugins.
    void removedAnswersFollowWhatTheyWereReadFrom()
    {
        const QString alpha = QStringLiteral("com.example.alpha.count");
        const QString model = QStringLiteral("Xustor338V3");
        StoreRecords store;
        store.file = KXTest::homeDir() + QStringLiteral("/store-records.json");
        // StoreRecords does not read this file; its answers come from devices. The contents just
        // have to change later, as the signal that the records are new.
        KXTest::writeFile(store.file, "{}");
        KXServices::provide<PluginStoreRecords>(&store);
        stage.manager->getPrivatePluginsData();
        stage.manager->getThirdPartyPluginsData();
        // This first question works out the answer that is then kept for this model and action.
        QVERIFY(!KXPluginManager::isPluginRemoved(model, alpha));

        // The records change in memory only: the answer kept stands.
        store.devices.insert(QStringLiteral("com.example.alpha.kxPlugin"), {QStringLiteral("Vipel107V3")});
        QVERIFY(!KXPluginManager::isPluginRemoved(model, alpha));
        // Their file changes: the answer is worked out again.
        KXTest::writeFile(store.file, "{\"Plugins\": []}");
        // The change of the file is noticed with some delay, so the question is repeated for up to
        // ten seconds. The record now lists just Vipel107V3, which makes the plugin count as
        // removed for Xustor338V3.
        QTRY_VERIFY_WITH_TIMEOUT(KXPluginManager::isPluginRemoved(model, alpha), 10000);

        // The records change before the file does, as above. In the other order an answer worked
        // out from the file change could still read the old records and be kept.
        store.devices.clear();
        KXTest::writeFile(store.file, "{}");
        QTRY_VERIFY_WITH_TIMEOUT(!KXPluginManager::isPluginRemoved(model, alpha), 10000);
        // The plugin's folder goes from the disk.
        QVERIFY(QDir(Utilities::getKexoraPluginsPath() + QStringLiteral("/com.example.alpha.kxPlugin"))
                    .removeRecursively());
        QTRY_VERIFY_WITH_TIMEOUT(KXPluginManager::isPluginRemoved(model, alpha), 10000);

        // The lists change: at once.
        QVERIFY(copyFixtures());
        // The folder is back on disk, and listing it again must renew the kept answer. The checks
        // from here on do not wait, because a change of the lists has to take effect at once.
        stage.manager->listPlugin(Utilities::getKexoraPluginsPath() + QStringLiteral("/com.example.alpha.kxPlugin"));
        QVERIFY(!KXPluginManager::isPluginRemoved(model, alpha));
        stage.manager->forgetThirdPartyPlugin(QStringLiteral("com.example.alpha.kxPlugin"));
        // The folder still exists here; being taken off the list is enough to count as removed.
        QVERIFY(KXPluginManager::isPluginRemoved(model, alpha));
        KXWindowServicesQuiet::provideInstead<PluginStoreRecords>();
    }

    // The rows fit an application at version 3.10.200: 3.10 is met, 3.11 and 3.10.201 are not.
    // They are tied to that version and need another look when it changes.
    void softwareVersionRequirements_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<bool>("met");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("3.10") << "3.10" << true;
        QTest::newRow("3.11") << "3.11" << false;
        QTest::newRow("3.10.201") << "3.10.201" << false;
        // The first part that differs decides. Here -1 is below 10, so the 999 after it has no
        // say; in the next row the 4 alone refuses.
        QTest::newRow("3.-1.999") << "3.-1.999" << true;
        QTest::newRow("4.-1") << "4.-1" << false;
        // The fourth part is not compared: 9999 would otherwise ask for more than the application
        // has.
        QTest::newRow("3.10.200.9999") << "3.10.200.9999" << true;
        QTest::newRow("2") << "2" << true;
        // Parts compare as numbers: 9 is below 10, although as text "3.9" sorts after "3.10".
        QTest::newRow("3.9.999") << "3.9.999" << true;
    }
    void softwareVersionRequirements()
    {
        QFETCH(QString, minimum);
        QFETCH(bool, met);
        QCOMPARE(KXPluginManager::isSoftwareVersionMeetRequirements(minimum), met);
    }

    void systemVersionRequirements_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("system");
        QTest::addColumn<bool>("met");
        // The major number decides first: 10 is below 14, so it does not matter that 15 is above
        // 5.
        QTest::newRow("older needed") << "10.15"
                                      << "14.5" << true;
        // A part that the system version lacks is not held against it: 14 and 5 match, and the
        // extra 1 is left out.
        QTest::newRow("more parts than the system") << "14.5.1"
                                                    << "14.5" << true;
        QTest::newRow("newer major") << "15"
                                     << "14.5" << false;
        QTest::newRow("newer minor") << "14.6"
                                     << "14.5" << false;
        QTest::newRow("major only system") << "11"
                                           << "12" << true;
    }
    void systemVersionRequirements()
    {
        QFETCH(QString, minimum);
        QFETCH(QString, system);
        QFETCH(bool, met);
        QCOMPARE(KXPluginManager::isSystemVersionMeetRequirements(minimum, system), met);
    }

    void manifestRulesNameTheField_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("field");
        QTest::newRow("fine") << QByteArray(R"({"Actions":[{"UUID":"a"}],"Name":"n","PrivateAPI":false})") << "";
        // A manifest may leave out its action list; if the key is there, it must be an array, as
        // the "actions an object" row shows.
        QTest::newRow("no actions at all") << QByteArray(R"({"Name":"n"})") << "";
        // An empty object is blamed on the file as a whole. Text that is not JSON ends here too,
        // because QJsonDocument::fromJson() then gives a null document whose object() is empty.
        QTest::newRow("empty") << QByteArray("{}") << "manifest.json";
        QTest::newRow("actions an object") << QByteArray(R"({"Actions":{}})") << "Actions";
        // The field name carries the zero-based position of the entry, so Actions[0] is the first
        // action.
        QTest::newRow("action a text") << QByteArray(R"({"Actions":["a"]})") << "Actions[0]";
        // A UUID made of spaces counts as empty.
        QTest::newRow("empty UUID") << QByteArray(R"({"Actions":[{"UUID":" "}]})") << "Actions[0].UUID";
        QTest::newRow("UUID a number") << QByteArray(R"({"Actions":[{"UUID":7}]})") << "Actions[0].UUID";
        QTest::newRow("name a number") << QByteArray(R"({"Name":1})") << "Name";
        QTest::newRow("private flag a text") << QByteArray(R"({"PrivateAPI":"yes"})") << "PrivateAPI";
        QTest::newRow("OS an object") << QByteArray(R"({"OS":{}})") << "OS";
        QTest::newRow("OS entry a text") << QByteArray(R"({"OS":["linux"]})") << "OS[0]";
        QTest::newRow("Software a text") << QByteArray(R"({"Software":"3.10"})") << "Software";
        QTest::newRow("SDK version a text") << QByteArray(R"({"SDKVersion":"2"})") << "SDKVersion";
    }
    void manifestRulesNameTheField()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, field);
        QCOMPARE(PluginManifestCheck::checkManifest(QJsonDocument::fromJson(manifest).object()).field, field);
    }

    void codeForThisPlatform_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("code"); // empty: refused
        QTest::addColumn<QString>("refusal");
        QTest::newRow("script") << QByteArray(R"({"CodePath":"bin/plugin.js"})") << "bin/plugin.js"
                                << "";
        QTest::newRow("module script") << QByteArray(R"({"CodePath":"main.mjs"})") << "main.mjs"
                                       << "";
        // The suffix is matched without regard to case, and the path is handed on as it was
        // written.
        QTest::newRow("web page") << QByteArray(R"({"CodePath":"index.HTML"})") << "index.HTML"
                                  << "";
        // CodePathLin takes precedence, so the .exe on the common path does no harm here; without
        // it the same value is refused, as the "Windows program" row shows.
        QTest::newRow("own program") << QByteArray(R"({"CodePath":"tool.exe","CodePathLin":"bin/tool"})") << "bin/tool"
                                     << "";
        QTest::newRow("bundle on the common path") << QByteArray(R"({"CodePath":"Tool.app"})") << ""
                                                   << "CodePath";
        // The refusal names the field the path was taken from, and a trailing slash does not hide
        // the .app suffix.
        QTest::newRow("bundle on this platform's path") << QByteArray(R"({"CodePathLin":"Tool.app/"})") << ""
                                                        << "CodePathLin";
        QTest::newRow("Windows program") << QByteArray(R"({"CodePath":"tool.exe"})") << ""
                                         << "CodePath";
        // A path without a known script or page suffix is taken for a native program. The common
        // path does not say for which platform, so the refusal names the missing CodePathLin.
        QTest::newRow("program of another platform") << QByteArray(R"({"CodePath":"bin/tool"})") << ""
                                                     << "CodePathLin";
        // CodePathMac is not considered, so a script named there leaves the manifest without code,
        // and the refusal falls on CodePath.
        QTest::newRow("mac path only") << QByteArray(R"({"CodePathMac":"bin/tool.js"})") << ""
                                       << "CodePath";
    }
    void codeForThisPlatform()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        const auto choice = PluginManifestCheck::chooseCode(QJsonDocument::fromJson(manifest).object());
        // Both results are compared in each row: a refusal must leave the path empty, and an
        // accepted path must leave the refusal empty.
        QCOMPARE(choice.relativePath, code);
        QCOMPARE(choice.refusal.field, refusal);
    }

    // ---- Registry ------------------------------------------------------------------------------

    void folderLookupNeedsTheWholeFolderName()
    {
        KXPluginManager *manager = stage.manager;
        const QString root = Utilities::getKexoraPluginsPath();
        // The name a.kxPlugin is the beginning of a.kxPlugin2. The longer one is registered first
        // and alone, so a lookup that compares just the beginning would return it for the shorter
        // name.
        PluginCode longer;
        longer.uuid = QStringLiteral("LONGER");
        longer.codePath = root + QStringLiteral("/a.kxPlugin2/plugin.js");
        QVERIFY(manager->setPluginCode(longer.uuid, longer));
        QCOMPARE(manager->getPluginCode(QStringLiteral("a.kxPlugin"), QString()).uuid, QString());
        PluginCode exact;
        exact.uuid = QStringLiteral("EXACT");
        exact.codePath = root + QStringLiteral("/a.kxPlugin/plugin.js");
        QVERIFY(manager->setPluginCode(exact.uuid, exact));
        QCOMPARE(manager->getPluginCode(QStringLiteral("a.kxPlugin"), QString()).uuid, QStringLiteral("EXACT"));
        QCOMPARE(manager->getPluginCode(QString(), root + QStringLiteral("/a.kxPlugin2")).uuid,
                 QStringLiteral("LONGER"));
        // A lookup without a match returns an entry with an empty UUID, which is how callers tell
        // that nothing was found.
        QCOMPARE(manager->getPluginCode(QString(), QString()).uuid, QString());
        QCOMPARE(manager->getPluginCode(-1).uuid, QString());
        // An empty UUID is refused: an entry stored under it would look the same as a failed
        // lookup.
        QVERIFY(!manager->setPluginCode(QString(), exact));
        QVERIFY(!manager->setPluginWebSocket(QString(), nullptr));
        // Uninstalling a folder whose plugin does not run changes nothing.
        manager->onUninstallPlugin(QStringLiteral("b.kxPlugin"), root);
        QCOMPARE(manager->getAllRegisterUUID().size(), 2);
        // Takes out the entry whose code lies in this folder; LONGER, from the folder with the
        // longer name, must survive.
        manager->onUninstallPlugin(QStringLiteral("a.kxPlugin"), root);
        QCOMPARE(manager->getAllRegisterUUID(), QStringList{QStringLiteral("LONGER")});
    }

    void handedOutUUIDsAreFreshAndBoundToTheirKind()
    {
        KXPluginManager *manager = stage.manager;
        const QString alpha = install(QStringLiteral("installed/com.example.alpha.kxPlugin"));
        // Two UUIDs for the same folder, one per kind. The plugin's UUID is entered in the
        // registry as it is issued, before a connection exists.
        const QString plugin = manager->issuePluginUUID(alpha);
        const QString inspector = manager->issuePropertyInspectorUUID(alpha);
        QCOMPARE(plugin.size(), 32);
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z0-9]{32}$")).match(plugin).hasMatch());
        QVERIFY(plugin != inspector);
        // The plugin is in the registry with the code that runs here.
        const PluginCode code = manager->getPluginCode(plugin);
        QCOMPARE(code.folderName, QStringLiteral("com.example.alpha.kxPlugin"));
        QCOMPARE(code.codePath, QDir(alpha).absoluteFilePath(QStringLiteral("plugin.js")));
        QCOMPARE(manager->getPluginCode(QString(), alpha).uuid, plugin);

        using Check = KXPluginManager::RegistrationCheck;
        // The second argument tells whether the caller registers as a property inspector. Each
        // UUID is accepted for the kind it was issued for, and the plugin's is refused for the
        // other one.
        QCOMPARE(manager->checkRegistration(plugin, false, nullptr), Check::Accepted);
        QCOMPARE(manager->checkRegistration(plugin, true, nullptr), Check::WrongKind);
        QCOMPARE(manager->checkRegistration(inspector, true, nullptr), Check::Accepted);
        // It has the right length and characters but was not handed out, so the form alone does
        // not admit a connection.
        QCOMPARE(manager->checkRegistration(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), false, nullptr),
                 Check::NotIssued);
        QCOMPARE(manager->checkRegistration(QString(), false, nullptr), Check::NotIssued);
        {
            QWebSocket holder;
            QVERIFY(manager->setPluginWebSocket(plugin, &holder));
            // While a socket holds the UUID, another caller is turned away. The same socket asking
            // again is accepted, so a repeated registration over one connection does no harm.
            QCOMPARE(manager->checkRegistration(plugin, false, nullptr), Check::InUse);
            QCOMPARE(manager->checkRegistration(plugin, false, &holder), Check::Accepted);
            // The registry lets go of the socket before holder is destroyed at the end of the
            // block. This also frees the UUID, so the refusal below comes from being spent and not
            // from being in use.
            QVERIFY(manager->setPluginWebSocket(plugin, nullptr));
        }
        manager->markRegistrationSpent(plugin);
        QCOMPARE(manager->checkRegistration(plugin, false, nullptr), Check::Spent);
    }

    void releaseIsFinal()
    {
        // Makes sure that there is an instance to release, so the checks below are about the
        // release and not about a manager that was not there.
        QVERIFY(KXPluginManager::instance());
        KXPluginManager::release();
        QVERIFY(KXPluginManager::isInstancePointerRelease());
        QCOMPARE(KXPluginManager::instance(), nullptr);
        // A second release must change nothing: instance() still gives null instead of making a
        // new manager.
        KXPluginManager::release();
        QCOMPARE(KXPluginManager::instance(), nullptr);
        // Once released, every action counts as gone.
        QVERIFY(KXPluginManager::isPluginRemoved(QStringLiteral("Xustor338V3"), QString()));
    }

private:
    // Also called in the middle of a test to bring back a deleted folder. It returns a bool
    // because QVERIFY leaves just the function it stands in; here it would not stop the calling
    // test.
    static bool copyFixtures()
    {
        const QDir installed(fixtures() + QStringLiteral("/installed"));
        for (const QString &name : installed.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            install(QStringLiteral("installed/") + name);
        // The manifest of alpha stands for the whole copy, as most lookup and removal tests depend
        // on that plugin.
        return QFileInfo::exists(Utilities::getKexoraPluginsPath()
                                 + QStringLiteral("/com.example.alpha.kxPlugin/manifest.json"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc code has to be included after it;
// without that the test would not link.
KX_TEST(TestPluginManager)
#include "tst_pluginmanager.moc"

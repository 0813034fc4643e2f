#include "kxtestenv.h"

#include "obstesthelpers.h"

#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "profile/kxprofilemanager.h"
#include "streaming/obspropertyinspector.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

// The ids serve as folder names on disk, and the expected lines refer to the pages by number: 1 is
// mainId, 2 is secondId and 3 is thirdId.
const QString mainId = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
const QString secondId = QStringLiteral("PGPG0002-AA11-BB22-CC33-DDDDDD000002.kxProfile");
const QString thirdId = QStringLiteral("PGPG0003-AA11-BB22-CC33-DDDDDD000003.kxProfile");

QString mainPath()
{
    return QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + mainId);
}

// The main page is the profile folder itself, and the other pages lie in its "profiles" folder.
// The manager is asked with the same paths, so files and cached data are compared for the same
// page.
QString pagePath(const QString &pageId)
{
    return pageId == mainId ? mainPath() : QDir::toNativeSeparators(mainPath() + "/profiles/" + pageId);
}

// A kind without a dot, such as "scene", gets the prefix of the OBS actions. A kind with a dot is
// taken as a complete UUID, which lets the same helper build an action that is not for OBS.
QJsonObject entry(const QString &kind, const QJsonObject &settings)
{
    return QJsonObject{{"ActionID", "obs-" + kind},
                       {"Name", kind},
                       {"Settings", settings},
                       {"State", 0},
                       {"States", QJsonArray{QJsonObject{{"Title", ""}}}},
                       {"UUID", kind.contains('.') ? kind : "com.brenwick.kexora.obsstudio." + kind}};
}

// Merges actions into a page's manifest on disk. The keys are coordinates such as "0,0"; an action
// already at one of them is replaced and the rest stay.
void addActions(const QString &pageId, const QJsonObject &added)
{
    const QString path = pagePath(pageId) + "/manifest.json";
    QJsonObject manifest = QJsonDocument::fromJson(KXTest::readFile(path)).object();
    QJsonObject actions = manifest.value("Actions").toObject();
    for (auto it = added.begin(); it != added.end(); ++it)
        actions.insert(it.key(), it.value());
    // QJsonObject hands out copies, so the extended object has to be put back or the additions
    // would be lost.
    manifest.insert("Actions", actions);
    KXTest::writeFile(path, QJsonDocument(manifest).toJson());
}

// A setting of a stored action: "<page>|<coordinates>[|<step>]|<key>".
QString settingIn(const QJsonObject &manifest, const QStringList &where)
{
    // Four parts mean that a step is given: "3|0,1|1|scene" reads "scene" from step 1 of the
    // action at 0,1. A missing action, step or key ends as an empty text, because Qt's JSON
    // lookups return undefined values, and so shows up as a mismatch.
    QJsonObject action = manifest.value("Actions").toObject().value(where.at(1)).toObject();
    if (where.size() == 4)
        action = action.value("Actions").toArray().at(where.at(2).toInt()).toObject();
    return action.value("Settings").toObject().value(where.last()).toString();
}

// Parses the file anew on each call, so the result does not depend on what the manager holds in
// memory.
QJsonObject diskManifest(const QString &pageId)
{
    return QJsonDocument::fromJson(KXTest::readFile(pagePath(pageId) + "/manifest.json")).object();
}

} // namespace

// OBS Studio's renames reach every OBS action stored in the profiles, on pages that are not
// shown and in the steps of multi-actions, and stay there when the profile is loaded again.
// Other actions, and OBS actions made for another scene collection, keep settings of the same
// names.
class TestObsRenameStored : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        KXTest::resetUserData();
        // The manager is released and the actions are written to the files before the test loads
        // the profile. Planted later, they would not be part of what loadProfile() reads.
        KXProfileManager::release();
        QVERIFY(Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("pages")),
                                              Utilities::getKexoraProfilePath(), true));
        addActions(secondId,
                   QJsonObject{
                       {"0,0", entry("scene", {{"scene", "Scene"}})},
                       {"1,0", entry("source", {{"scene", "Interview"}, {"sourceId", "Mic/Aux"}})},
                       {"2,0", entry("mixeraudio", {{"mixerSourceId", "Mic/Aux"}})},
                       {"3,0",
                        entry("com.brenwick.kexora.system.website", {{"scene", "Scene"}, {"sourceId", "Mic/Aux"}})},
                       // Made for OBS Studio's current scene collection, and for another one with the same names.
                       {"4,0", entry("scene", {{"scene", "Scene"}, {"sceneCollection", "Untitled"}})},
                       {"4,1", entry("scene", {{"scene", "Scene"}, {"sceneCollection", "Show"}})},
                       {"4,2", entry("source",
                                     {{"scene", "Interview"}, {"sourceId", "Mic/Aux"}, {"sceneCollection", "Show"}})},
                       {"4,3", entry("mixeraudio", {{"mixerSourceId", "Mic/Aux"}, {"sceneCollection", "Show"}})},
                   });
        // Steps live in the action's own "Actions" array. The record step takes index 0, so the
        // source step is the "1" in expected lines such as "3|0,1|1|scene=Main".
        QJsonObject routine = entry("com.brenwick.kexora.multiactions.routine", {});
        routine.insert("Actions",
                       QJsonArray{entry("record", {}), entry("source", {{"scene", "Scene"}, {"sourceId", "Cameras"}})});
        addActions(thirdId, QJsonObject{{"0,1", routine}});
    }

    void cleanup() { KXProfileManager::release(); }

    void renamesReachStoredActions_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QStringList>("expected"); // "<page>|<place>[|<step>]|<key>=<value>"
        // Appended to each row: the action that is not for OBS and those of collection "Show" must
        // read the same after any of the events.
        const QStringList untouched{"2|3,0|scene=Scene", "2|3,0|sourceId=Mic/Aux", "2|4,1|scene=Scene",
                                    "2|4,2|sourceId=Mic/Aux", "2|4,3|mixerSourceId=Mic/Aux"};
        QTest::newRow("scene") << "SceneNameChanged" << QJsonObject{{"oldSceneName", "Scene"}, {"sceneName", "Main"}}
                               << QStringList{"2|0,0|scene=Main", "2|1,0|scene=Interview", "3|0,1|1|scene=Main",
                                              "3|0,1|1|sourceId=Cameras", "2|4,0|scene=Main"}
                                      + untouched;
        // A group's rename also arrives as SceneNameChanged, but here the old name is stored as a
        // source. The step's sourceId turns into Cams while its scene remains Scene.
        QTest::newRow("group") << "SceneNameChanged" << QJsonObject{{"oldSceneName", "Cameras"}, {"sceneName", "Cams"}}
                               << QStringList{"2|0,0|scene=Scene", "3|0,1|1|scene=Scene", "3|0,1|1|sourceId=Cams"}
                                      + untouched;
        // An input's name is stored under two keys, sourceId in source actions and mixerSourceId
        // in mixer actions, and both have to change.
        QTest::newRow("input") << "InputNameChanged"
                               << QJsonObject{{"oldInputName", "Mic/Aux"}, {"inputName", "Microphone"}}
                               << QStringList{"2|1,0|sourceId=Microphone", "2|2,0|mixerSourceId=Microphone",
                                              "3|0,1|1|sourceId=Cameras"}
                                      + untouched;
    }
    void renamesReachStoredActions()
    {
        QFETCH(QString, event);
        QFETCH(QJsonObject, data);
        QFETCH(QStringList, expected);
        KXProfileManager *store = KXProfileManager::instance();
        QVERIFY(store->loadProfile(mainId).isValid());
        // No action is planted in the main page, so its file must be byte for byte the same at the
        // end.
        const QByteArray untouchedPage = KXTest::readFile(pagePath(mainId) + "/manifest.json");

        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        OBSPropertyInspector panel;
        QVERIFY(ObsTest::connectPanel(panel, standIn));
        // The event may be sent only once the panel knows the current collection, because the
        // collection name is all that separates the actions at 4,0 and 4,1.
        QTRY_COMPARE(panel.findChild<QLabel *>(QStringLiteral("sceneCollection"))->text(), QStringLiteral("Untitled"));
        // Both pages are watched as one text, since the page that changes depends on the row: the
        // group rename concerns a planted action on the third page alone.
        auto pages = [] {
            return KXTest::readFile(pagePath(secondId) + "/manifest.json")
                   + KXTest::readFile(pagePath(thirdId) + "/manifest.json");
        };
        const QByteArray before = pages();
        standIn.emitEvent(event, data);
        QTRY_VERIFY(pages() != before);

        const QStringList pageIds{mainId, secondId, thirdId};
        // Takes a function that returns a page's manifest, so that one list of expectations serves
        // files, cache and reload. In "2|0,0|scene=Main" the part before "=" gives the place; page
        // number 2 becomes index 1, secondId.
        auto check = [&](const std::function<QJsonObject(const QString &)> &manifestOf, const char *where) {
            for (const QString &line : expected) {
                const QStringList parts = line.section('=', 0, 0).split('|');
                const QString pageId = pageIds.at(parts.first().toInt() - 1);
                QVERIFY2(settingIn(manifestOf(pageId), parts) == line.section('=', 1),
                         qPrintable(QStringLiteral("%1 in %2: %3")
                                        .arg(line, QLatin1String(where), settingIn(manifestOf(pageId), parts))));
            }
        };
        check(diskManifest, "the file");
        // QVERIFY2 inside the lambda returns from the lambda alone, so the test has to stop itself
        // here.
        if (QTest::currentTestFailed())
            return;
        check([store](const QString &id) { return store->getProfileData(id, pagePath(id)).manifest.object(); },
              "the cache");
        QCOMPARE(KXTest::readFile(pagePath(mainId) + "/manifest.json"), untouchedPage);

        // Loaded again from disk, the profile keeps the new names.
        KXProfileManager::release();
        // The instance is fetched again after the release, and the lambda below captures this new
        // pointer by value.
        store = KXProfileManager::instance();
        QVERIFY(store->loadProfile(mainId).isValid());
        check([store](const QString &id) { return store->getProfileData(id, pagePath(id)).manifest.object(); },
              "the reload");
    }
};

KX_TEST(TestObsRenameStored)
#include "tst_obsrenamestored.moc"

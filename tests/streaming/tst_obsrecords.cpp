/*
 * Checks the value classes that wrap OBS Studio's JSON, and the scene-item index kept by
 * OBSScenes. The parsing tests feed message text, mostly built by response(), into a record and
 * read it back through getters, which must give defaults where a member is absent or of the wrong
 * type. The index tests fill an OBSScenes with items from item(), rename or remove entries, and
 * compare the flattened result of describe(). Each test builds its own records, so nothing carries
 * over from one to the next.
 */
#include "kxtestenv.h"

#include "streaming/obsrecords.h"

#include <QJsonDocument>
#include <QTest>

// The OBS value records: defaults for missing or mistyped members, and the scene-item index
// that follows OBS's renames and removals.
class TestObsRecords : public QObject
{
    Q_OBJECT

    static QString response(const QJsonObject &responseData)
    {
        // The members under test sit two levels down, under "d" and then "responseData", so the
        // callers pass just the innermost object and the records have to walk the path themselves.
        return QString::fromUtf8(QJsonDocument(QJsonObject{{"op", 7},
                                                           {"d", QJsonObject{{"requestType", "GetRecordStatus"},
                                                                             {"requestId", "r"},
                                                                             {"responseData", responseData}}}})
                                     .toJson(QJsonDocument::Compact));
    }

    // No scene name is set here. Expected texts such as "Scene/Title" therefore depend on
    // insertSceneItem() giving the item the name of the scene it is put in.
    static OBSSceneItem item(const QString &source, int id, const QString &group = QString())
    {
        OBSSceneItem entry(QJsonObject{{"sourceName", source}, {"sceneItemId", id}});
        // Without a group the setter is not called, so the item's JSON holds just the two members
        // above.
        if (!group.isEmpty())
            entry.setGroupName(group);
        return entry;
    }

    // Flattens each item to "scene/source", plus "@group" when it has one, so a single comparison
    // covers names, membership and order. A Webcam in group Cameras of scene Other becomes
    // "Other/Webcam@Cameras".
    static QStringList describe(const QList<OBSSceneItem> &items)
    {
        QStringList out;
        for (const OBSSceneItem &entry : items)
            out << entry.sceneName() + "/" + entry.sourceName()
                       + (entry.groupName().isEmpty() ? "" : "@" + entry.groupName());
        return out;
    }

private slots:
    void malformedMessagesGiveEmptyRecords_data()
    {
        // Each row breaks the message one level deeper: no text, no JSON, no object at the top, no
        // responseData, and a responseData of the wrong type.
        QTest::addColumn<QString>("message");
        QTest::newRow("empty text") << QString();
        QTest::newRow("not json") << QStringLiteral("{op: 7");
        // The element inside the array would be a valid status with outputActive true, so a parser
        // that looked into the array would fail the check for false.
        QTest::newRow("top level array") << QStringLiteral("[{\"d\":{\"responseData\":{\"outputActive\":true}}}]");
        QTest::newRow("no responseData") << QStringLiteral("{\"op\":7,\"d\":{\"requestType\":\"GetRecordStatus\"}}");
        QTest::newRow("responseData not an object") << QStringLiteral("{\"op\":7,\"d\":{\"responseData\":[1]}}");
    }
    void malformedMessagesGiveEmptyRecords()
    {
        QFETCH(QString, message);
        // The same text goes through three record classes, since each must cope with a broken
        // message by itself.
        const OBSOutputStatus status(message);
        QCOMPARE(status.outputActive(), false);
        QCOMPARE(status.outputPath(), QString());
        QCOMPARE(status.outputDuration(), 0);
        QCOMPARE(status.outputCongestion(), 0.0);
        const OBSVersion version(message);
        QCOMPARE(version.rpcVersion(), 0.0);
        QVERIFY(version.availableRequests().isEmpty());
        QVERIFY(OBSScenes(message).scenes().isEmpty());
    }

    // Each getter reads its own JSON type only; numbers must be whole and within 32 bits.
    void gettersKeepToTheirTypes()
    {
        const OBSOutputStatus status(response({{"outputActive", 1},
                                               {"outputPaused", true},
                                               {"outputBytes", 2147483648.0},
                                               {"outputSkippedFrames", 1.5},
                                               {"outputTotalFrames", -2147483648.0},
                                               {"outputDuration", "12"},
                                               {"outputCongestion", 0.25},
                                               {"outputTimecode", 5},
                                               {"outputPath", "/rec/a.mkv"}}));
        QCOMPARE(status.outputActive(), false); // a number in a boolean member
        QCOMPARE(status.outputPaused(), true);
        QCOMPARE(status.outputBytes(), 0);         // beyond int32
        QCOMPARE(status.outputSkippedFrames(), 0); // not whole
        // The lowest int32 value has to come through, while 2147483648 above is one past the
        // highest, 2147483647, and reads as 0. The LL suffix gives the literal a 64-bit type
        // before the minus sign and the cast apply.
        QCOMPARE(status.outputTotalFrames(), int(-2147483648LL));
        QCOMPARE(status.outputDuration(), 0); // text in an integer member
        QCOMPARE(status.outputCongestion(), 0.25);
        QCOMPARE(status.outputTimecode(), QString()); // number in a text member
        QCOMPARE(status.outputPath(), QStringLiteral("/rec/a.mkv"));
    }

    void listsKeepPositionsAndNamedKeys()
    {
        // A list element of the wrong type keeps its place as an empty text instead of being
        // dropped, so positions match the JSON: "GetVersion", 7, "GetStats" must give three
        // entries with "" at index 1.
        const OBSVersion version(response({{"rpcVersion", 1},
                                           {"obsWebSocketVersion", "5.1.0"},
                                           {"obsVersion", "29.0.2"},
                                           {"availableRequests", QJsonArray{"GetVersion", 7, "GetStats"}}}));
        QCOMPARE(version.rpcVersion(), 1.0);
        // pluginVersion() reads the member "obsWebSocketVersion". The different "obsVersion" value
        // in the message would show a mix-up of the two.
        QCOMPARE(version.pluginVersion(), QStringLiteral("5.1.0"));
        QCOMPARE(version.availableRequests(), (QList<QString>{"GetVersion", "", "GetStats"}));
        const OBSProfile profile(response({{"profiles", QJsonArray{"A", 3, "B"}}, {"currentProfileName", "A"}}));
        QCOMPARE(profile.profiles(), (QList<QString>{"A", "", "B"}));
        const OBSTransition transition(response(
            {{"transitions", QJsonArray{QJsonObject{{"transitionName", "Fade"}, {"transitionDuration", 300}}, 4}}}));
        // The bare 4 in the array still counts as a transition, one whose name reads as empty.
        QCOMPARE(transition.transitions().size(), 2);
        QCOMPARE(transition.transitions().at(0).transitionDuration(), 300);
        QCOMPARE(transition.transitions().at(1).transitionName(), QString());
        const OBSVolumeInfo volume(response({{"inputVolumeMul", 0.5}, {"inputVolumeDb", -6.0}}));
        QCOMPARE(volume.inputVolumeMul(), 0.5);
        QCOMPARE(volume.inputVolumeDb(), -6.0);
    }

    void settersChangeOnlyTheirMember()
    {
        // "extra" stands for a member the record has no setter call for here. It must survive the
        // setters below, which shows that they change the object they hold and do not build a new
        // one.
        OBSSceneItem entry(QJsonObject{{"sourceName", "Cam"}, {"extra", 1}});
        entry.setSceneItemTransform(OBSSceneItemTransformInfo(QJsonObject{{"scaleX", 2}}));
        entry.setSceneItemEnabled(true);
        QCOMPARE(entry.getSceneItemData().value("extra").toInt(), 1);
        QCOMPARE(entry.sceneItemTransform().getSceneItemTransformData().value("scaleX").toInt(), 2);
        QVERIFY(entry.sceneItemEnabled());
        QCOMPARE(entry.sourceName(), QStringLiteral("Cam"));
    }

    void insertReplacesInPlaceWithinOneScene()
    {
        OBSScenes scenes;
        scenes.insertSceneItem("Scene", item("Title", 1));
        scenes.insertSceneItem("Scene", item("Cam", 2));
        scenes.insertSceneItem("Other", item("Title", 1));
        // Scene and source name together identify an item. Inserting Title again replaces id 1 by
        // 9 in its old position ahead of Cam, and the Title of scene Other keeps id 1.
        OBSSceneItem replaced = item("Title", 9);
        scenes.insertSceneItem("Scene", replaced);
        QCOMPARE(describe(scenes.sceneItemList("Scene")), (QStringList{"Scene/Title", "Scene/Cam"}));
        QCOMPARE(scenes.sceneItem("Scene", QStringLiteral("Title")).sceneItemId(), 9);
        QCOMPARE(scenes.sceneItem("Other", QStringLiteral("Title")).sceneItemId(), 1);
        // Names differ by letter case: different names.
        QCOMPARE(scenes.sceneItem("scene", QStringLiteral("Title")).sourceName(), QString());
        // The second argument selects the lookup: a text searches by source name, an integer by
        // scene item id.
        QCOMPARE(scenes.sceneItem("Scene", 2).sourceName(), QStringLiteral("Cam"));
        // A lookup without a match returns a default item, so callers see id 0 and an empty source
        // name.
        QCOMPARE(scenes.sceneItem("Scene", 42).sceneItemId(), 0);
    }

    void removalsByGroupAndScene()
    {
        OBSScenes scenes;
        scenes.insertSceneItem("Scene", item("Cameras", 2));
        scenes.insertSceneItem("Scene", item("Webcam", 1, "Cameras"));
        scenes.insertSceneItem("Scene", item("Title", 3));
        scenes.insertSceneItem("Other", item("Webcam", 1, "Cameras"));
        // The two Webcam items count as members, one from each scene. The item named Cameras is
        // the group itself and carries no group name, so it is not in the list.
        QCOMPARE(scenes.groupSceneItemList("Cameras").size(), 2);
        QCOMPARE(scenes.groupSceneItemList("Cameras", 1).size(), 2);
        scenes.removeSceneItem("Scene", "Cameras"); // the group and its members, in this scene only
        QCOMPARE(describe(scenes.sceneItemList("Scene")), (QStringList{"Scene/Title"}));
        QCOMPARE(describe(scenes.sceneItemList("Other")), (QStringList{"Other/Webcam@Cameras"}));
        // Scene gets a second item again, so that removing the scene has more than one entry to
        // clear, while the group member in Other has to stay.
        scenes.insertSceneItem("Scene", item("Logo", 4));
        scenes.removeSceneName("Scene");
        QCOMPARE(describe(scenes.groupSceneItemList("Cameras")), (QStringList{"Other/Webcam@Cameras"}));
        QVERIFY(scenes.sceneItemList("Scene").isEmpty());
    }

    // A renamed scene may be a scene of its own, a source inside another scene, or a group.
    void sceneRenameReachesEveryRole()
    {
        // Intro is set up in all three roles: as a scene holding Title, as a source in Main, and
        // as the group that Webcam belongs to. The single updateSceneName() call below must change
        // each of them.
        OBSScenes scenes;
        scenes.insertSceneItem("Intro", item("Title", 1));
        scenes.insertSceneItem("Main", item("Intro", 2));
        scenes.insertSceneItem("Main", item("Webcam", 3, "Intro"));
        scenes.updateSceneName("Intro", "Opening");
        QCOMPARE(describe(scenes.sceneItemList("Opening")), (QStringList{"Opening/Title"}));
        QCOMPARE(describe(scenes.sceneItemList("Main")), (QStringList{"Main/Opening", "Main/Webcam@Opening"}));
        QVERIFY(scenes.sceneItemList("Intro").isEmpty());
        // An input rename changes the source name only. Webcam becomes Camera and keeps its scene
        // Main and its group Opening.
        scenes.updateInputName("Webcam", "Camera");
        QCOMPARE(describe(scenes.sceneItemList("Main")), (QStringList{"Main/Opening", "Main/Camera@Opening"}));
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it to
// supply its meta-object.
KX_TEST(TestObsRecords)
#include "tst_obsrecords.moc"

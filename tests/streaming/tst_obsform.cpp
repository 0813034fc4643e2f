#include "kxtestenv.h"

#include "obstesthelpers.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "streaming/obsdropdownselectbutton.h"
#include "streaming/obspropertyinspector.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

// The OBS actions' settings form against the OBS stand-in: the scene, source and mixer lists
// built from OBS Studio's answers, the choices stored in the action, and OBS Studio's renames
// reaching the keys on screen.
class TestObsForm : public QObject
{
    Q_OBJECT

    static QString uuid(const char *kind) { return QStringLiteral("com.brenwick.kexora.obsstudio.") + kind; }

    // Finds hidden drop-downs too, so tests can ask whether one is hidden. An unknown name ends
    // the run, which spares callers a null check.
    static OBSDropDownSelectButton *select(OBSPropertyInspector &panel, const char *name)
    {
        auto *button = panel.findChild<OBSDropDownSelectButton *>(QString::fromLatin1(name));
        if (!button)
            qFatal("no %s", name);
        return button;
    }

    static QStringList operations(OBSDropDownSelectButton *button) { return QStringList(button->operations()); }

    // The user opens the drop-down and picks an entry.
    static void pick(OBSDropDownSelectButton *button, const QString &entry)
    {
        // The script must be in place before the click, which takes the answer from it. The button
        // gets a definite size since the form may never have been shown and laid out, and the
        // click lands at its centre.
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::choose(entry));
        button->resize(120, 24);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private slots:
    void init() { KXTest::resetUserData(); }

    void withoutObsOnlyTheStatusShows()
    {
        OBSPropertyInspector panel;
        // The action names a scene and a source, yet neither may turn up as an offered entry while
        // there is no connection to confirm them.
        panel.updatePropertyInspectorDisplay(uuid("source"), "ctx",
                                             QJsonObject{{"scene", "Scene"}, {"sourceId", "Title"}});
        QVERIFY(panel.findChild<QWidget *>("obsLists")->isHidden());
        QCOMPARE(panel.findChild<QLabel *>("status")->text(),
                 LanguageUtilities::instance()->getTranslation("NotConnectWithOBS", "未与 OBS Studio 建立连接",
                                                               QString()));
        QVERIFY(operations(select(panel, "sourceSelect")).isEmpty());
    }

    void listsOfferWhatObsHas()
    {
        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        OBSPropertyInspector panel;
        QVERIFY(ObsTest::connectPanel(panel, standIn));
        QVERIFY(!panel.findChild<QWidget *>("obsLists")->isHidden());
        // The collection name comes in an answer after the handshake, so it may not be there yet
        // when connectPanel returns.
        QTRY_COMPARE(panel.findChild<QLabel *>("sceneCollection")->text(), QStringLiteral("Untitled"));

        panel.updatePropertyInspectorDisplay(uuid("source"), "ctx",
                                             QJsonObject{{"scene", "Scene"}, {"sourceId", "Title"}});
        QCOMPARE(select(panel, "sceneSelect")->text(), QStringLiteral("Scene"));
        QCOMPARE(select(panel, "sourceSelect")->text(), QStringLiteral("Title"));
        QStringList scenes = operations(select(panel, "sceneSelect"));
        // Sorted because the order of the scenes is not part of this check, unlike the order of
        // the sources below.
        scenes.sort();
        QCOMPARE(scenes, (QStringList{"Interview", "Scene"}));
        // A group and then its members, at the group's place.
        QCOMPARE(operations(select(panel, "sourceSelect")), (QStringList{"Title", "Cameras", "Webcam", "Mic/Aux"}));
        QVERIFY(select(panel, "mixerSelect")->isHidden());

        // Audio inputs only, those of Linux included; every input is still known.
        panel.updatePropertyInspectorDisplay(uuid("mixeraudio"), "mix", QJsonObject{{"mixerSourceId", "Mic/Aux"}});
        QVERIFY(select(panel, "sceneSelect")->isHidden());
        QCOMPARE(select(panel, "mixerSelect")->text(), QStringLiteral("Mic/Aux"));
        QCOMPARE(operations(select(panel, "mixerSelect")), (QStringList{"Mic/Aux", "Desktop Audio"}));

        // Toggle actions have no lists.
        panel.updatePropertyInspectorDisplay(uuid("record"), "rec", QJsonObject());
        for (const char *name : {"sceneSelect", "sourceSelect", "mixerSelect"})
            QVERIFY(select(panel, name)->isHidden());
    }

    void choicesAreStoredInTheAction()
    {
        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        OBSPropertyInspector panel;
        QVERIFY(ObsTest::connectPanel(panel, standIn));
        QTRY_COMPARE(panel.findChild<QLabel *>("sceneCollection")->text(), QStringLiteral("Untitled"));
        // The key "other" means nothing to the form. It is there to show that a choice changes its
        // own entries and keeps the rest.
        const QJsonObject stored{{"scene", "Scene"}, {"sourceId", "Title"}, {"other", 7}};
        panel.willAppear(uuid("source"), "ctx", stored);
        panel.updatePropertyInspectorDisplay(uuid("source"), "ctx", stored);
        // Made after the setup, so the counts below cover the picks alone.
        QSignalSpy settings(&panel, &OBSPropertyInspector::sigSetSettings);

        // A scene: the source empties, the scene's sources are offered, the old source stays stored.
        pick(select(panel, "sceneSelect"), "Interview");
        QCOMPARE(settings.size(), 1);
        // The expected object is the stored one with the scene replaced and the collection's name
        // added. "Title" remains although the source drop-down is emptied, so the two differ until
        // a new source is picked.
        const QJsonObject afterScene{{"scene", "Interview"},
                                     {"sourceId", "Title"},
                                     {"other", 7},
                                     {"sceneCollection", "Untitled"}};
        QCOMPARE(settings.first().at(0).toString(), QStringLiteral("ctx"));
        QCOMPARE(settings.first().at(1).toJsonObject(), afterScene);
        QCOMPARE(select(panel, "sourceSelect")->text(), QString());
        QCOMPARE(operations(select(panel, "sourceSelect")), QStringList{"Webcam"});
        // The panel's own record of the key must match what was emitted, because the next pick
        // builds on it: the source choice below still carries the scene "Interview".
        QCOMPARE(panel.visibleKeys().first().settings, afterScene);

        pick(select(panel, "sourceSelect"), "Webcam");
        QCOMPARE(settings.size(), 2);
        QCOMPARE(settings.last().at(1).toJsonObject().value("sourceId").toString(), QStringLiteral("Webcam"));
        QCOMPARE(panel.visibleKeys().first().settings.value("sourceId").toString(), QStringLiteral("Webcam"));
        QCOMPARE(settings.last().at(1).toJsonObject().value("scene").toString(), QStringLiteral("Interview"));
        // The entry already shown: nothing is emitted.
        pick(select(panel, "sourceSelect"), "Webcam");
        QCOMPARE(settings.size(), 2);

        // Hiding the form forgets the displayed action: a late choice changes no key.
        panel.show();
        panel.hide();
        QVERIFY(panel.displayedActionUUID().isEmpty());
    }

    void renamesInObsReachTheKeysOnScreen()
    {
        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        OBSPropertyInspector panel;
        QVERIFY(ObsTest::connectPanel(panel, standIn));
        // Of these four keys two name the scene "Scene" and two name the input "Mic/Aux", with
        // "src" in both pairs. Each rename should therefore bring exactly two signals, and
        // "scene-b" should get none.
        panel.willAppear(uuid("scene"), "scene-a", QJsonObject{{"scene", "Scene"}});
        panel.willAppear(uuid("scene"), "scene-b", QJsonObject{{"scene", "Interview"}});
        panel.willAppear(uuid("mixeraudio"), "mix", QJsonObject{{"mixerSourceId", "Mic/Aux"}});
        panel.willAppear(uuid("source"), "src", QJsonObject{{"scene", "Scene"}, {"sourceId", "Mic/Aux"}});
        panel.updatePropertyInspectorDisplay(uuid("mixeraudio"), "mix", QJsonObject{{"mixerSourceId", "Mic/Aux"}});
        QSignalSpy settings(&panel, &OBSPropertyInspector::sigSetSettings);

        standIn.emitEvent("SceneNameChanged", QJsonObject{{"oldSceneName", "Scene"}, {"sceneName", "Main"}});
        QTRY_COMPARE(settings.size(), 2);
        // The signals come in the order in which the keys appeared: "scene-a" before "src", and
        // "mix" before "src" for the input.
        QCOMPARE(settings.at(0).at(0).toString(), QStringLiteral("scene-a"));
        QCOMPARE(settings.at(0).at(1).toJsonObject().value("scene").toString(), QStringLiteral("Main"));
        QCOMPARE(settings.at(1).at(0).toString(), QStringLiteral("src"));
        QVERIFY(operations(select(panel, "sceneSelect")).contains("Main"));
        QVERIFY(!operations(select(panel, "sceneSelect")).contains("Scene"));
        // The items moved with their scene: a source key still finds its item.
        QCOMPARE(panel.sceneModel().sceneItem("Main", "Title").sourceName(), QStringLiteral("Title"));

        // Emptied so that the count and the indexes start again for the second rename.
        settings.clear();
        standIn.emitEvent("InputNameChanged", QJsonObject{{"oldInputName", "Mic/Aux"}, {"inputName", "Microphone"}});
        QTRY_COMPARE(settings.size(), 2);
        QCOMPARE(settings.at(0).at(0).toString(), QStringLiteral("mix"));
        QCOMPARE(settings.at(0).at(1).toJsonObject().value("mixerSourceId").toString(), QStringLiteral("Microphone"));
        // An input can be stored under two names, mixerSourceId in a mixer key and sourceId in a
        // source key, and the rename has to reach both.
        QCOMPARE(settings.at(1).at(1).toJsonObject().value("sourceId").toString(), QStringLiteral("Microphone"));
        // The mixer action is the one on display, so its drop-down and the form's copy of the
        // settings must change along with the key. A stale copy would write the old name back at
        // the next pick.
        QCOMPARE(select(panel, "mixerSelect")->text(), QStringLiteral("Microphone"));
        QCOMPARE(panel.displayedSettings().value("mixerSourceId").toString(), QStringLiteral("Microphone"));
    }

    void newItemsAndCollectionsRefreshTheLists()
    {
        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        OBSPropertyInspector panel;
        QVERIFY(ObsTest::connectPanel(panel, standIn));
        panel.updatePropertyInspectorDisplay(uuid("source"), "ctx", QJsonObject{{"scene", "Interview"}});
        QCOMPARE(operations(select(panel, "sourceSelect")), QStringList{"Webcam"});

        QJsonArray items = standIn.model().sceneItems.value("Interview");
        QJsonObject slide = items.first().toObject();
        slide.insert("sceneItemId", 2);
        slide.insert("sourceName", "Slides");
        items.append(slide);
        // The model is changed before the event goes out, so that a list request caused by the
        // event is answered with both items.
        standIn.model().sceneItems.insert("Interview", items);
        standIn.emitEvent("SceneItemCreated", QJsonObject{{"sceneName", "Interview"},
                                                          {"sourceName", "Slides"},
                                                          {"sceneItemId", 2},
                                                          {"sceneItemIndex", 1}});
        QTRY_COMPARE(operations(select(panel, "sourceSelect")), (QStringList{"Webcam", "Slides"}));

        // Another collection has other scenes: they are asked for again.
        standIn.clearReceived();
        // Requests from the first connection were dropped just before, so those collected below
        // were caused by the change of collection.
        standIn.emitEvent("CurrentSceneCollectionChanged", QJsonObject{{"sceneCollectionName", "Show"}});
        QTRY_COMPARE(panel.findChild<QLabel *>("sceneCollection")->text(), QStringLiteral("Show"));
        const QList<QJsonObject> asked = ObsTest::requestsWhenAtLeast(standIn, 2);
        QStringList types;
        for (const QJsonObject &request : asked)
            types << request.value("requestType").toString();
        // Checks that both lists are among the requests without fixing their order or number; on
        // failure the message names the types that did arrive.
        QVERIFY2(types.contains("GetSceneList") && types.contains("GetInputList"), qPrintable(types.join(',')));
    }
};

KX_TEST(TestObsForm)
#include "tst_obsform.moc"

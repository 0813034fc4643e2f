#include "kxtestenv.h"

#include "obstesthelpers.h"

#include "streaming/obspropertyinspector.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// The OBS keys against the OBS stand-in: what each key press sends on the wire, and the states
// the toggle keys show as OBS Studio answers, reports changes and goes away.
class TestObsActions : public QObject
{
    Q_OBJECT

    static QString uuid(const char *kind) { return QStringLiteral("com.brenwick.kexora.obsstudio.") + kind; }

    // The state last sent for a context, or -1.
    static int lastState(const QSignalSpy &states, const QString &context)
    {
        // Reads backwards so that the newest entry for the context wins: with (rec, 1), (live, 1),
        // (rec, 0) recorded, rec gives 0 and live gives 1.
        for (int i = states.size() - 1; i >= 0; --i) {
            if (states.at(i).at(0).toString() == context)
                return states.at(i).at(1).toInt();
        }
        return -1;
    }

    // What the panel sent, once the stand-in has all of it.
    static QList<QJsonObject> requestsAfter(OBSPropertyInspector &panel, OBSStandIn &standIn)
    {
        // Only a warning, because QVERIFY leaves by a plain return and cannot stand in a function
        // that returns a value; the comparisons in the caller then judge the list as it is.
        if (!ObsTest::requestsSettled(*panel.client(), standIn))
            qWarning("the stand-in did not hear the panel out");
        return ObsTest::requestsOfTheTest(standIn);
    }

private slots:
    void init() { KXTest::resetUserData(); }

    void keyPressesSendTheirRequests_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<QString>("requestType"); // empty: nothing is sent
        QTest::addColumn<QJsonObject>("requestData");

        QTest::newRow("record") << uuid("record") << QJsonObject() << "ToggleRecord" << QJsonObject();
        QTest::newRow("stream") << uuid("stream") << QJsonObject() << "ToggleStream" << QJsonObject();
        QTest::newRow("virtual camera") << uuid("virtualcamera") << QJsonObject() << "ToggleVirtualCam"
                                        << QJsonObject();
        // Record and stream send a plain toggle, but this request carries the wanted value, so the
        // panel has to pick true or false itself.
        QTest::newRow("studio mode before any answer switches it on")
            << uuid("studiomode") << QJsonObject() << "SetStudioModeEnabled"
            << QJsonObject{{"studioModeEnabled", true}};
        QTest::newRow("transition") << uuid("transition") << QJsonObject() << "TriggerStudioModeTransition"
                                    << QJsonObject();
        QTest::newRow("scene") << uuid("scene") << QJsonObject{{"scene", "Interview"}} << "SetCurrentProgramScene"
                               << QJsonObject{{"sceneName", "Interview"}};
        // The settings name the item by its source; the request needs the numeric id, and false
        // because the item starts out enabled.
        QTest::newRow("source flips the item")
            << uuid("source") << QJsonObject{{"scene", "Scene"}, {"sourceId", "Title"}} << "SetSceneItemEnabled"
            << QJsonObject{{"sceneName", "Scene"}, {"sceneItemId", 1}, {"sceneItemEnabled", false}};
        // Item ids count per container: the settings say Scene, yet the request must name Cameras,
        // since id 1 in Scene is a different item, Title.
        QTest::newRow("source inside a group names the group")
            << uuid("source") << QJsonObject{{"scene", "Scene"}, {"sourceId", "Webcam"}} << "SetSceneItemEnabled"
            << QJsonObject{{"sceneName", "Cameras"}, {"sceneItemId", 1}, {"sceneItemEnabled", false}};
        QTest::newRow("source OBS does not have sends nothing")
            << uuid("source") << QJsonObject{{"scene", "Scene"}, {"sourceId", "Gone"}} << QString() << QJsonObject();
        QTest::newRow("mixer") << uuid("mixeraudio") << QJsonObject{{"mixerSourceId", "Mic/Aux"}} << "ToggleInputMute"
                               << QJsonObject{{"inputName", "Mic/Aux"}};
        QTest::newRow("shortcut up") << uuid("shortcutup") << QJsonObject() << QString() << QJsonObject();
        QTest::newRow("shortcut down") << uuid("shortcutdn") << QJsonObject() << QString() << QJsonObject();
        QTest::newRow("not an OBS action")
            << QStringLiteral("com.brenwick.kexora.system.text") << QJsonObject() << QString() << QJsonObject();
    }

    void keyPressesSendTheirRequests()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, settings);
        QFETCH(QString, requestType);
        QFETCH(QJsonObject, requestData);

        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        OBSPropertyInspector panel;
        QVERIFY(ObsTest::connectPanel(panel, standIn));
        // The panel queries OBS on its own after the handshake. Clearing before those requests are
        // in would let them land among the key's and break the count of one.
        QVERIFY(ObsTest::requestsSettled(*panel.client(), standIn));
        standIn.clearReceived();

        panel.keyDown(action, settings, true);
        panel.keyUp(action, settings, false);
        const QList<QJsonObject> sent = requestsAfter(panel, standIn);
        if (requestType.isEmpty()) {
            QVERIFY2(sent.isEmpty(), qPrintable(sent.value(0).value("requestType").toString()));
            return;
        }
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("requestType").toString(), requestType);
        QCOMPARE(sent.first().value("requestData").toObject(), requestData);
    }

    void screenshotGoesToTheRecordFolder()
    {
        OBSStandIn standIn;
        standIn.model().programScene = QStringLiteral("Interview");
        QVERIFY(standIn.listen());
        OBSPropertyInspector panel;
        QVERIFY(ObsTest::connectPanel(panel, standIn));
        // The file path is built from this answer, so a press before it has arrived would not test
        // the OBS folder.
        QTRY_COMPARE(panel.recordDirectory(), QStringLiteral("/home/obs/Videos"));
        standIn.clearReceived();

        panel.keyDown(uuid("screenshot"), QJsonObject(), false);
        const QList<QJsonObject> sent = ObsTest::requestsWhenAtLeast(standIn, 1);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("requestType").toString(), QStringLiteral("SaveSourceScreenshot"));
        const QJsonObject data = sent.first().value("requestData").toObject();
        QCOMPARE(data.value("sourceName").toString(), QStringLiteral("Interview"));
        QCOMPARE(data.value("imageFormat").toString(), QStringLiteral("png"));
        const QString path = data.value("imageFilePath").toString();
        QVERIFY2(QRegularExpression(
                     "^/home/obs/Videos/Screenshot \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d-\\d{3}\\.png$")
                     .match(path)
                     .hasMatch(),
                 qPrintable(path));
        // Size and quality were not chosen, so the keys must be absent; a placeholder such as -1
        // would be a value on the wire.
        QVERIFY(!data.contains("imageWidth"));
        QVERIFY(!data.contains("imageHeight"));
        QVERIFY(!data.contains("imageCompressionQuality"));
    }

    void screenshotWithoutRecordFolderUsesThePicturesFolderOnlyForLocalObs()
    {
        OBSStandIn standIn;
        standIn.model().recordDirectory.clear();
        QVERIFY(standIn.listen());
        OBSPropertyInspector panel;
        QVERIFY(ObsTest::connectPanel(panel, standIn));
        // With an empty folder there is no value to wait for as in the test above, so the wait is
        // for the queries to have passed.
        QVERIFY(ObsTest::requestsSettled(*panel.client(), standIn));
        standIn.clearReceived();
        panel.keyDown(uuid("screenshot"), QJsonObject(), false);
        const QList<QJsonObject> sent = ObsTest::requestsWhenAtLeast(standIn, 1);
        QCOMPARE(sent.size(), 1);
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QVERIFY(sent.first()
                    .value("requestData")
                    .toObject()
                    .value("imageFilePath")
                    .toString()
                    .startsWith(pictures + "/Screenshot "));
        // The fallback shows in the panel's own folder too, not just in the request's path.
        QCOMPARE(panel.recordDirectory(), pictures);
    }

    void toggleKeysFollowObsState()
    {
        OBSStandIn standIn;
        standIn.model().recording = true;
        QVERIFY(standIn.listen());
        OBSPropertyInspector panel;
        // Set up ahead of the first willAppear, since the starting state is emitted inside that
        // call and checked below without a wait.
        QSignalSpy states(&panel, &OBSPropertyInspector::sigSetState);

        // Before OBS is reached every toggle key shows off.
        panel.willAppear(uuid("record"), "rec", QJsonObject());
        panel.willAppear(uuid("stream"), "live", QJsonObject());
        panel.willAppear(uuid("studiomode"), "studio", QJsonObject());
        panel.willAppear(uuid("scene"), "scene-key", QJsonObject{{"scene", "Scene"}});
        panel.willAppear(uuid("shortcutup"), "up", QJsonObject());
        QCOMPARE(lastState(states, "rec"), 1);
        QCOMPARE(lastState(states, "live"), 1);
        QCOMPARE(lastState(states, "studio"), 1);
        // Scene and shortcut keys are on screen but get no state, although they count among the
        // visible keys.
        QCOMPARE(lastState(states, "scene-key"), -1);
        QCOMPARE(lastState(states, "up"), -1);
        QCOMPARE(panel.visibleKeys().size(), 5);

        // The answers after the handshake: recording, not streaming.
        QVERIFY(ObsTest::connectPanel(panel, standIn));
        // rec is the one that has to change, from 1 to 0, so it is the one waited for; live would
        // read 1 even before the answers.
        QTRY_COMPARE(lastState(states, "rec"), 0);
        QCOMPARE(lastState(states, "live"), 1);
        QCOMPARE(lastState(states, "up"), -1);

        // Pressing the stream key: OBS reports the output starting, the key follows.
        panel.keyDown(uuid("stream"), QJsonObject(), false);
        QTRY_COMPARE(lastState(states, "live"), 0);
        QCOMPARE(lastState(states, "rec"), 0);

        // Studio mode switched on in OBS Studio itself.
        standIn.emitEvent("StudioModeStateChanged", QJsonObject{{"studioModeEnabled", true}});
        QTRY_COMPARE(lastState(states, "studio"), 0);

        // A key coming on screen again takes the known state, one entry per key.
        panel.willAppear(uuid("record"), "rec", QJsonObject{{"new", true}});
        QCOMPARE(lastState(states, "rec"), 0);
        QCOMPARE(panel.visibleKeys().size(), 5);
        // The entry keeps its first place and takes the new settings. The extra parentheses hide
        // the comma inside the braces from the macro.
        QCOMPARE(panel.visibleKeys().first().settings, (QJsonObject{{"new", true}}));

        // A key that left gets nothing more.
        panel.willDisappear(uuid("stream"), "live");
        panel.willDisappear(uuid("stream"), "not-there");
        // The unknown context was passed over: five keys became four, not three.
        QCOMPARE(panel.visibleKeys().size(), 4);
        // Counted rather than read with lastState, as a repeated send of the same state would not
        // show there.
        const int sentForLive = int(
            std::count_if(states.begin(), states.end(), [](const QList<QVariant> &s) { return s.at(0) == "live"; }));
        panel.keyDown(uuid("stream"), QJsonObject(), false);
        QTRY_VERIFY(!standIn.model().streaming);
        // Every event OBS Studio sent about it has been heard.
        QVERIFY(ObsTest::requestsSettled(*panel.client(), standIn));
        QCOMPARE(int(std::count_if(states.begin(), states.end(),
                                   [](const QList<QVariant> &s) { return s.at(0) == "live"; })),
                 sentForLive);
    }

    void lostConnectionShowsOnTheKeysAndComesBack()
    {
        OBSStandIn standIn;
        standIn.model().recording = true;
        QVERIFY(standIn.listen());
        OBSPropertyInspector panel;
        QSignalSpy states(&panel, &OBSPropertyInspector::sigSetState);
        panel.willAppear(uuid("record"), "rec", QJsonObject());
        QVERIFY(ObsTest::connectPanel(panel, standIn));
        QTRY_COMPARE(lastState(states, "rec"), 0);

        // OBS goes away: the key shows off, and a key appearing meanwhile too.
        const quint16 port = standIn.port();
        standIn.stop();
        QTRY_COMPARE(lastState(states, "rec"), 1);
        QVERIFY(!panel.isConnectedToOBS());
        panel.willAppear(uuid("record"), "rec-2", QJsonObject());
        QCOMPARE(lastState(states, "rec-2"), 1);

        // OBS comes back on the same port: the panel reconnects by itself and the keys follow.
        QVERIFY(standIn.listen(port));
        // Longer than the five seconds QTRY_VERIFY allows by default, because the panel sits out
        // its retry delay before it tries again.
        QTRY_VERIFY_WITH_TIMEOUT(panel.isConnectedToOBS(), 12000);
        QTRY_COMPARE(lastState(states, "rec"), 0);
        // No wait here: both keys have the same action, so rec-2 must be on by the time rec is.
        QCOMPARE(lastState(states, "rec-2"), 0);
    }

    void wrongPasswordStopsAfterOneAttempt()
    {
        OBSStandIn standIn;
        standIn.setPassword(QStringLiteral("s3cret"));
        QVERIFY(standIn.listen());
        OBSPropertyInspector panel;
        QSignalSpy states(&panel, &OBSPropertyInspector::sigSetState);
        panel.willAppear(uuid("record"), "rec", QJsonObject());
        QVERIFY(!ObsTest::connectPanel(panel, standIn, QStringLiteral("guess")));
        // 4009 is the close code of obs-websocket for failed authentication, and the list has one
        // entry because one session was tried.
        QCOMPARE(standIn.closeCodes(), QList<int>{4009});
        // No retry storm: the reconnection delay passes without a second attempt.
        QVERIFY(ObsTest::noAttemptAfterTheRetryDelay(*panel.client()));
        QCOMPARE(standIn.connectionCount(), 1);
        QCOMPARE(lastState(states, "rec"), 1);
        // isVisibleTo asks whether the label would show if the window did, so the window need not
        // be open. The label is found by its object name, which must stay message.
        QVERIFY(panel.connectionWindow()->findChild<QLabel *>("message")->isVisibleTo(panel.connectionWindow()));
    }
};

// A Q_OBJECT class declared in a .cpp file needs its moc output included after it, hence the line
// below.
KX_TEST(TestObsActions)
#include "tst_obsactions.moc"

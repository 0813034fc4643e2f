#include "kxtestenv.h"

#include "obstesthelpers.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QWebSocket>
#include <functional>

// The OBS client against the local obs-websocket 5 stand-in: handshake, every request on the
// wire, answers and events turned into signals, refusals, losing and regaining the connection.
class TestObsClient : public QObject
{
    Q_OBJECT

    struct Wire
    {
        // Makes one request on the client with the given message id and hands back what the method
        // returned, so the loop can check the id for every row alike.
        std::function<QString(OBSWebSocketClient &, const QString &)> call;
        QString type;
        // The whole expected requestData, not a part of it: a key too many fails the comparison as
        // much as a missing one.
        QJsonObject data;
    };

    // Builds base64(sha256(base64(sha256(password + salt)) + challenge)). Being a second
    // computation, it keeps a mistake in the client's authenticationString from hiding by being
    // compared with itself.
    static QString rawAuthentication(const QString &password, const QString &salt, const QString &challenge)
    {
        // Written from the protocol text, apart from the client's own code.
        QCryptographicHash first(QCryptographicHash::Sha256);
        // Adding the parts one after another hashes their concatenation. The password counts as
        // UTF-8 bytes, which matters for rows with ü in them: it is two bytes there, one in
        // Latin-1.
        first.addData(password.toUtf8());
        first.addData(salt.toUtf8());
        QCryptographicHash second(QCryptographicHash::Sha256);
        // The second round takes the base64 text of the first digest, not its 32 raw bytes, which
        // would give another answer.
        second.addData(first.result().toBase64());
        second.addData(challenge.toUtf8());
        return QString::fromLatin1(second.result().toBase64());
    }

private slots:
    void init() { KXTest::resetUserData(); }

    void handshake_data()
    {
        // One row per pairing of what the server asks for and what the client offers. closeCode is
        // read for the refused rows alone; the 0 of the others is a filler.
        QTest::addColumn<QString>("serverPassword");
        QTest::addColumn<QString>("clientPassword");
        QTest::addColumn<bool>("identified");
        QTest::addColumn<int>("closeCode");
        QTest::newRow("no password") << QString() << QString() << true << 0;
        // The surplus password must neither raise an error nor keep the client from identifying.
        QTest::newRow("client has a password the server does not ask for") << QString() << "spare" << true << 0;
        // A quote, a space and a letter outside ASCII, so both the hashing and any text handling
        // on the way have to keep the password intact.
        QTest::newRow("right password") << "s3cr\"et ü"
                                        << "s3cr\"et ü" << true << 0;
        QTest::newRow("wrong password") << "s3cret"
                                        << "guess" << false << 4009;
        // No password and a wrong one end alike: the same close code, one error, no retry.
        QTest::newRow("missing password") << "s3cret" << QString() << false << 4009;
    }
    void handshake()
    {
        QFETCH(QString, serverPassword);
        QFETCH(QString, clientPassword);
        QFETCH(bool, identified);
        QFETCH(int, closeCode);
        OBSStandIn standIn;
        standIn.setPassword(serverPassword);
        QVERIFY(standIn.listen());
        OBSWebSocketClient client;
        // Switched on so that the refused rows can prove something: the client itself has to turn
        // it off again after the refusal.
        client.enableReconnect(true);
        // Both spies must exist before the connection is tried, or the first error or state change
        // would be missed.
        QSignalSpy errors(&client, &OBSWebSocketClient::sigError);
        QSignalSpy states(&client, &OBSWebSocketClient::sigConnectStateChanged);
        QCOMPARE(ObsTest::connectAndIdentify(client, standIn, clientPassword), identified);
        QCOMPARE(client.isIdentified(), identified);
        if (identified) {
            QCOMPARE(standIn.identifiedCount(), 1);
            QVERIFY(errors.isEmpty());
            QCOMPARE(states.count(), 1);
            QCOMPARE(states.first().first().toBool(), true);
            // Identify carries the version and the authentication, nothing else.
            const QJsonObject identify = standIn.received().first();
            // Op code 1 is Identify in obs-websocket 5; Hello is 0 and comes from the server.
            QCOMPARE(identify.value("op").toInt(), 1);
            // keys() lists a QJsonObject's keys sorted, so the order here is alphabetical.
            // authentication is expected in the row without a password as well, so the client
            // includes the field whether or not it was asked for.
            QCOMPARE(identify.value("d").toObject().keys(), (QStringList{"authentication", "rpcVersion"}));
            QCOMPARE(identify.value("d").toObject().value("rpcVersion").toInt(), 1);
            return;
        }
        QTRY_COMPARE(standIn.closeCodes(), QList<int>{closeCode});
        QTRY_COMPARE(errors.count(), 1);
        QVERIFY(errors.first().first().toString().contains("OBS Studio"));
        // Trying again with the same password could only fail again; a refusal therefore ends the
        // retries that a mere drop would start.
        QVERIFY(!client.isReconnectEnabled());
        // No retry storm: nothing comes back after the retry delay.
        QVERIFY(ObsTest::noAttemptAfterTheRetryDelay(client));
        QCOMPARE(standIn.connectionCount(), 1);
        // Read a second time after the delay, since the QTRY_COMPARE above stops at the first
        // error and would not see a later one.
        QCOMPARE(errors.count(), 1);
    }

    // The answer of the protocol's formula, salted and challenged, matches one computed apart.
    void authenticationFollowsTheFormula_data()
    {
        // The rows serve twice: the formula is compared directly, and rows with a salt then go
        // through a real handshake.
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("challenge");
        QTest::newRow("plain") << "supersecretpassword"
                               << "lM1GncleQOaCu9lT1yeUZhFYnqhsLLP1G5lAGo3ixaI="
                               << "+IxH4CnCiqpX1rM9scsNynZzbOe4KhDeYcTNS3PDaeY=";
        QTest::newRow("all empty") << QString() << QString() << QString();
        // Characters of two and three bytes in UTF-8, and a quote, which JSON has to escape;
        // hashing the password in another encoding would change the digest.
        QTest::newRow("unicode") << "密码ü\""
                                 << "salt"
                                 << "challenge";
    }
    void authenticationFollowsTheFormula()
    {
        QFETCH(QString, password);
        QFETCH(QString, salt);
        QFETCH(QString, challenge);
        QCOMPARE(OBSWebSocketClient::authenticationString(password, salt, challenge),
                 rawAuthentication(password, salt, challenge));
        if (salt.isEmpty())
            return;
        OBSStandIn standIn;
        standIn.setPassword(password);
        standIn.setSaltAndChallenge(salt, challenge);
        QVERIFY(standIn.listen());
        OBSWebSocketClient client;
        QVERIFY(ObsTest::connectAndIdentify(client, standIn, password));
        QCOMPARE(standIn.received().first().value("d").toObject().value("authentication").toString(),
                 rawAuthentication(password, salt, challenge));
    }

    void requestBeforeIdentifyIsNotSent()
    {
        OBSStandIn standIn;
        standIn.setPassword("pw");
        QVERIFY(standIn.listen());
        // What the server does with an early request: it ends the session.
        QWebSocket raw;
        QSignalSpy rawClosed(&raw, &QWebSocket::disconnected);
        raw.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(standIn.port())));
        // The socket must be open before the text goes out, but the obs-websocket session is not
        // yet identified. That gap is what is tried here.
        QTRY_COMPARE(raw.state(), QAbstractSocket::ConnectedState);
        // Op 6 is a Request. It is sent in the place where the server expects Identify.
        raw.sendTextMessage(R"({"op":6,"d":{"requestType":"GetVersion","requestId":"raw"}})");
        // wait() looks for a signal raised from now on. The close cannot have slipped in before,
        // as no event loop has run since the send.
        QVERIFY(rawClosed.wait(KXTest::waitLimitMs));
        // OBS's own close codes lie outside the enumeration: compared as numbers.
        QCOMPARE(int(raw.closeCode()), 4007);

        // Our client holds a request back until the server has accepted it.
        OBSWebSocketClient client;
        // Set up by hand instead of through connectAndIdentify, because the handler below has to
        // be in place before the connection is opened.
        client.setWebSocketServerHost("127.0.0.1");
        client.setWebSocketServerPort(standIn.port());
        client.setWebSocketServerPassword("pw");
        // A marker that tells two outcomes apart: it stays if the handler never ran, and becomes
        // empty if toggleRecord was called and held back.
        QString early = "not tried";
        connect(&client, &OBSWebSocketClient::sigConnectStateChanged, this, [&](bool up) {
            // The state signal reports the open connection, which comes before the server has
            // accepted the client, so a request made from this handler is still too early.
            if (up)
                early = client.toggleRecord("early");
        });
        QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);
        client.connectToOBSStudioWebSocketServer();
        QVERIFY(hello.wait(KXTest::waitLimitMs));
        QCOMPARE(early, QString());
        QCOMPARE(standIn.closeCodes(), QList<int>{4007}); // only the raw session's
        QCOMPARE(standIn.requests().size(), 1);           // the raw session's
        // The same call that returned nothing a moment ago now returns its id: being identified
        // made the difference.
        QCOMPARE(client.toggleRecord("later"), QStringLiteral("later"));
        // Two, because the list still holds the raw session's request; the client's own is the
        // last.
        const QList<QJsonObject> sent = ObsTest::requestsWhenAtLeast(standIn, 2);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().value("requestId").toString(), QStringLiteral("later"));
        QCOMPARE(sent.last().value("requestType").toString(), QStringLiteral("ToggleRecord"));
    }

    void connectRefusals()
    {
        OBSWebSocketClient client;
        KXTest::MessageLog log({QtCriticalMsg});
        // The port has never been set here, and the refusal calls it below zero, so an unset port
        // is negative rather than 0.
        client.setWebSocketServerHost("127.0.0.1");
        client.connectToOBSStudioWebSocketServer();
        QVERIFY(log.has(QtCriticalMsg, "The OBS Studio WebSocket server port must not be below zero!"));
        client.setWebSocketServerHost(QString());
        client.setWebSocketServerPort(4455);
        client.connectToOBSStudioWebSocketServer();
        QVERIFY(log.has(QtCriticalMsg, "The OBS Studio WebSocket server address must not be empty!"));
        // A request without a connection is refused the same way, by a critical message, and gives
        // back no id.
        QCOMPARE(client.getVersion("x"), QString());
        QVERIFY(log.has(QtCriticalMsg, "The WebSocket is not connected to the server!"));

        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        // The same object that was refused twice connects normally: a refusal leaves nothing
        // behind that would block a later attempt.
        QVERIFY(ObsTest::connectAndIdentify(client, standIn));
        // Empties the log so that the message found next comes from the following call and not
        // from an earlier one.
        log.clear();
        client.connectToOBSStudioWebSocketServer();
        QVERIFY(log.has(QtCriticalMsg, "Already connected to the OBS Studio WebSocket server: not connecting again!"));
        // The second call must not open a socket either; the log alone would not show that.
        QCOMPARE(standIn.connectionCount(), 1);
    }

    // Every request method puts its type and data on the wire as the protocol names them.
    void everyRequestOnTheWire()
    {
        // A settings object with content of its own. Rows that pass it expect it nested unchanged
        // under the key the protocol gives it, next to the plain arguments.
        const QJsonObject obj{{"k", 1}};
        using C = OBSWebSocketClient;
        // The order of the rows matters: row n is sent with the id req-n and is expected at index
        // n on the wire. Optional arguments are tested at their edges. In getSourceScreenshot a
        // width of -1 and a quality of -5 are left out while a height of 0 is sent; in
        // saveSourceScreenshot a width of -2 is sent and a height of -1 left out, so for sizes -1,
        // not any negative number, means not given. An empty input kind drops inputKind, but an
        // empty transition name is still sent, as empty text.
        const QList<Wire> table{
            {[](C &c, const QString &i) { return c.getVersion(i); }, "GetVersion", {}},
            {[](C &c, const QString &i) { return c.getStats(i); }, "GetStats", {}},
            {[&](C &c, const QString &i) { return c.broadcastCustomEvent(obj, i); },
             "BroadcastCustomEvent",
             {{"eventData", obj}}},
            {[&](C &c, const QString &i) { return c.callVendorRequest("v", "t", obj, i); },
             "CallVendorRequest",
             {{"vendorName", "v"}, {"requestType", "t"}, {"requestData", obj}}},
            {[](C &c, const QString &i) { return c.getHotkeyList(i); }, "GetHotkeyList", {}},
            {[](C &c, const QString &i) { return c.triggerHotkeyByName("h", i); },
             "TriggerHotkeyByName",
             {{"hotkeyName", "h"}}},
            {[](C &c, const QString &i) { return c.sleep(5, 0, i); },
             "Sleep",
             {{"sleepMillis", 5}, {"sleepFrames", 0}}},
            {[](C &c, const QString &i) { return c.getPersistentData("r", "s", i); },
             "GetPersistentData",
             {{"realm", "r"}, {"slotName", "s"}}},
            {[&](C &c, const QString &i) { return c.setPersistentData("r", "s", obj, i); },
             "SetPersistentData",
             {{"realm", "r"}, {"slotName", "s"}, {"slotValue", obj}}},
            {[](C &c, const QString &i) { return c.getCurrentSceneCollection(i); }, "GetSceneCollectionList", {}},
            {[](C &c, const QString &i) { return c.getSceneCollectionList(i); }, "GetSceneCollectionList", {}},
            {[](C &c, const QString &i) { return c.setCurrentSceneCollection("c", i); },
             "SetCurrentSceneCollection",
             {{"sceneCollectionName", "c"}}},
            {[](C &c, const QString &i) { return c.createSceneCollection("c", i); },
             "CreateSceneCollection",
             {{"sceneCollectionName", "c"}}},
            {[](C &c, const QString &i) { return c.getProfileList(i); }, "GetProfileList", {}},
            {[](C &c, const QString &i) { return c.setCurrentProfile("p", i); },
             "SetCurrentProfile",
             {{"profileName", "p"}}},
            {[](C &c, const QString &i) { return c.createProfile("p", i); }, "CreateProfile", {{"profileName", "p"}}},
            {[](C &c, const QString &i) { return c.removeProfile("p", i); }, "RemoveProfile", {{"profileName", "p"}}},
            {[](C &c, const QString &i) { return c.getProfileParameter("a", "b", i); },
             "GetProfileParameter",
             {{"parameterCategory", "a"}, {"parameterName", "b"}}},
            {[](C &c, const QString &i) { return c.setProfileParameter("a", "b", "v", i); },
             "SetProfileParameter",
             {{"parameterCategory", "a"}, {"parameterName", "b"}, {"parameterValue", "v"}}},
            {[](C &c, const QString &i) { return c.getVideoSettings(i); }, "GetVideoSettings", {}},
            {[](C &c, const QString &i) {
                 // The settings are passed through as they come: just the given key arrives, with
                 // no defaults filled in. The row after this one passes none and still expects the
                 // request, with an empty requestData.
                 return c.setVideoSettings({{"fpsNumerator", 60}}, i);
             },
             "SetVideoSettings",
             {{"fpsNumerator", 60}}},
            {[](C &c, const QString &i) { return c.setVideoSettings({}, i); }, "SetVideoSettings", {}},
            {[](C &c, const QString &i) { return c.getStreamServiceSettings(i); }, "GetStreamServiceSettings", {}},
            {[&](C &c, const QString &i) { return c.setStreamServiceSettings("rtmp_custom", obj, i); },
             "SetStreamServiceSettings",
             {{"streamServiceType", "rtmp_custom"}, {"streamServiceSettings", obj}}},
            {[](C &c, const QString &i) { return c.getRecordDirectory(i); }, "GetRecordDirectory", {}},
            {[](C &c, const QString &i) { return c.setRecordDirectory("/r", i); },
             "SetRecordDirectory",
             {{"recordDirectory", "/r"}}},
            {[](C &c, const QString &i) { return c.getSourceActive("s", i); },
             "GetSourceActive",
             {{"sourceName", "s"}}},
            {[](C &c, const QString &i) { return c.getSourceScreenshot("s", "png", -1, 0, -5, i); },
             "GetSourceScreenshot",
             {{"sourceName", "s"}, {"imageFormat", "png"}, {"imageHeight", 0}}},
            {[](C &c, const QString &i) { return c.saveSourceScreenshot("s", "png", "/p.png", -2, -1, 50, i); },
             "SaveSourceScreenshot",
             {{"sourceName", "s"},
              {"imageFormat", "png"},
              {"imageFilePath", "/p.png"},
              {"imageWidth", -2},
              {"imageCompressionQuality", 50}}},
            {[](C &c, const QString &i) { return c.getSceneList(i); }, "GetSceneList", {}},
            {[](C &c, const QString &i) { return c.getGroupList(i); }, "GetGroupList", {}},
            {[](C &c, const QString &i) { return c.getCurrentProgramScene(i); }, "GetCurrentProgramScene", {}},
            {[](C &c, const QString &i) { return c.setCurrentProgramScene("S", i); },
             "SetCurrentProgramScene",
             {{"sceneName", "S"}}},
            {[](C &c, const QString &i) { return c.getCurrentPreviewScene(i); }, "GetCurrentPreviewScene", {}},
            {[](C &c, const QString &i) { return c.setCurrentPreviewScene("S", i); },
             "SetCurrentPreviewScene",
             {{"sceneName", "S"}}},
            {[](C &c, const QString &i) { return c.createScene("S", i); }, "CreateScene", {{"sceneName", "S"}}},
            {[](C &c, const QString &i) { return c.removeScene("S", i); }, "RemoveScene", {{"sceneName", "S"}}},
            {[](C &c, const QString &i) { return c.setSceneName("S", "T", i); },
             "SetSceneName",
             {{"sceneName", "S"}, {"newSceneName", "T"}}},
            {[](C &c, const QString &i) { return c.getSceneSceneTransitionOverride("S", i); },
             "GetSceneSceneTransitionOverride",
             {{"sceneName", "S"}}},
            {[](C &c, const QString &i) { return c.setSceneSceneTransitionOverride("S", QString(), -1, i); },
             "SetSceneSceneTransitionOverride",
             {{"sceneName", "S"}, {"transitionName", ""}}},
            {[](C &c, const QString &i) { return c.setSceneSceneTransitionOverride("S", "Fade", 0, i); },
             "SetSceneSceneTransitionOverride",
             {{"sceneName", "S"}, {"transitionName", "Fade"}, {"transitionDuration", 0}}},
            {[](C &c, const QString &i) { return c.getInputList(QString(), i); }, "GetInputList", {}},
            {[](C &c, const QString &i) { return c.getInputList("k", i); }, "GetInputList", {{"inputKind", "k"}}},
            {[](C &c, const QString &i) { return c.getInputKindList(false, i); }, "GetInputKindList", {}},
            {[](C &c, const QString &i) { return c.getInputKindList(true, i); },
             "GetInputKindList",
             {{"unversioned", true}}},
            {[](C &c, const QString &i) { return c.getSpecialInputs(i); }, "GetSpecialInputs", {}},
            {[](C &c, const QString &i) { return c.createInput("S", "I", "k", {}, false, i); },
             "CreateInput",
             {{"sceneName", "S"}, {"inputName", "I"}, {"inputKind", "k"}, {"sceneItemEnabled", false}}},
            {[&](C &c, const QString &i) { return c.createInput("S", "I", "k", obj, true, i); },
             "CreateInput",
             {{"sceneName", "S"},
              {"inputName", "I"},
              {"inputKind", "k"},
              {"inputSettings", obj},
              {"sceneItemEnabled", true}}},
            {[](C &c, const QString &i) { return c.removeInput("I", i); }, "RemoveInput", {{"inputName", "I"}}},
            {[](C &c, const QString &i) { return c.setInputName("I", "J", i); },
             "SetInputName",
             {{"inputName", "I"}, {"newInputName", "J"}}},
            {[](C &c, const QString &i) { return c.getInputDefaultSettings("k", i); },
             "GetInputDefaultSettings",
             {{"inputKind", "k"}}},
            {[](C &c, const QString &i) { return c.getInputSettings("I", i); },
             "GetInputSettings",
             {{"inputName", "I"}}},
            {[&](C &c, const QString &i) { return c.setInputSettings("I", obj, true, i); },
             "SetInputSettings",
             {{"inputName", "I"}, {"inputSettings", obj}, {"overlay", true}}},
            {[](C &c, const QString &i) { return c.getInputMute("I", i); }, "GetInputMute", {{"inputName", "I"}}},
            {[](C &c, const QString &i) { return c.setInputMute("I", true, i); },
             "SetInputMute",
             {{"inputName", "I"}, {"inputMuted", true}}},
            {[](C &c, const QString &i) { return c.toggleInputMute("I", i); }, "ToggleInputMute", {{"inputName", "I"}}},
            {[](C &c, const QString &i) { return c.getInputVolume("I", i); }, "GetInputVolume", {{"inputName", "I"}}},
            {[](C &c, const QString &i) { return c.setInputVolume("I", -6.0f, true, i); },
             "SetInputVolume",
             {{"inputName", "I"}, {"inputVolumeDb", -6}}},
            {[](C &c, const QString &i) { return c.setInputVolume("I", 0.5f, false, i); },
             "SetInputVolume",
             {{"inputName", "I"}, {"inputVolumeMul", 0.5}}},
            {[](C &c, const QString &i) { return c.getInputAudioBalance("I", i); },
             "GetInputAudioBalance",
             {{"inputName", "I"}}},
            {[](C &c, const QString &i) { return c.setInputAudioBalance("I", 0.25, i); },
             "SetInputAudioBalance",
             {{"inputName", "I"}, {"inputAudioBalance", 0.25}}},
            {[](C &c, const QString &i) { return c.getInputAudioSyncOffset("I", i); },
             "GetInputAudioSyncOffset",
             {{"inputName", "I"}}},
            {[](C &c, const QString &i) { return c.setInputAudioSyncOffset("I", -20, i); },
             "SetInputAudioSyncOffset",
             {{"inputName", "I"}, {"inputAudioSyncOffset", -20}}},
            {[](C &c, const QString &i) { return c.getInputAudioMonitorType("I", i); },
             "GetInputAudioMonitorType",
             {{"inputName", "I"}}},
            {[](C &c, const QString &i) { return c.setInputAudioMonitorType("I", "m", i); },
             "SetInputAudioMonitorType",
             {{"inputName", "I"}, {"monitorType", "m"}}},
            {[](C &c, const QString &i) { return c.getInputAudioTracks("I", i); },
             "GetInputAudioTracks",
             {{"inputName", "I"}}},
            {[&](C &c, const QString &i) { return c.setInputAudioTracks("I", obj, i); },
             "SetInputAudioTracks",
             {{"inputName", "I"}, {"inputAudioTracks", obj}}},
            {[](C &c, const QString &i) { return c.getInputPropertiesListPropertyItems("I", "p", i); },
             "GetInputPropertiesListPropertyItems",
             {{"inputName", "I"}, {"propertyName", "p"}}},
            {[](C &c, const QString &i) { return c.pressInputPropertiesButton("I", "p", i); },
             "PressInputPropertiesButton",
             {{"inputName", "I"}, {"propertyName", "p"}}},
            {[](C &c, const QString &i) { return c.getTransitionKindList(i); }, "GetTransitionKindList", {}},
            {[](C &c, const QString &i) { return c.getSceneTransitionList(i); }, "GetSceneTransitionList", {}},
            {[](C &c, const QString &i) { return c.getCurrentSceneTransition(i); }, "GetCurrentSceneTransition", {}},
            {[](C &c, const QString &i) { return c.setCurrentSceneTransition("t", i); },
             "SetCurrentSceneTransition",
             {{"transitionName", "t"}}},
            {[](C &c, const QString &i) { return c.setCurrentSceneTransitionDuration(300, i); },
             "SetCurrentSceneTransitionDuration",
             {{"transitionDuration", 300}}},
            {[&](C &c, const QString &i) { return c.setCurrentSceneTransitionSettings(obj, false, i); },
             "SetCurrentSceneTransitionSettings",
             {{"transitionSettings", obj}, {"overlay", false}}},
            {[](C &c, const QString &i) { return c.getCurrentSceneTransitionCursor(i); },
             "GetCurrentSceneTransitionCursor",
             {}},
            {[](C &c, const QString &i) { return c.triggerStudioModeTransition(i); },
             "TriggerStudioModeTransition",
             {}},
            {[](C &c, const QString &i) { return c.setTBarPosition(1.0, true, i); },
             "SetTBarPosition",
             {{"position", 1.0}, {"release", true}}},
            {[](C &c, const QString &i) { return c.getSourceFilterList("s", i); },
             "GetSourceFilterList",
             {{"sourceName", "s"}}},
            {[](C &c, const QString &i) { return c.getSourceFilterDefaultSettings("f", i); },
             "GetSourceFilterDefaultSettings",
             {{"filterKind", "f"}}},
            {[&](C &c, const QString &i) { return c.createSourceFilter("s", "n", "k", obj, i); },
             "CreateSourceFilter",
             {{"sourceName", "s"}, {"filterName", "n"}, {"filterKind", "k"}, {"filterSettings", obj}}},
            {[](C &c, const QString &i) { return c.removeSourceFilter("s", "n", i); },
             "RemoveSourceFilter",
             {{"sourceName", "s"}, {"filterName", "n"}}},
            {[](C &c, const QString &i) { return c.setSourceFilterName("s", "n", "m", i); },
             "SetSourceFilterName",
             {{"sourceName", "s"}, {"filterName", "n"}, {"newFilterName", "m"}}},
            {[](C &c, const QString &i) { return c.getSourceFilter("s", "n", i); },
             "GetSourceFilter",
             {{"sourceName", "s"}, {"filterName", "n"}}},
            {[](C &c, const QString &i) { return c.setSourceFilterIndex("s", "n", 2, i); },
             "SetSourceFilterIndex",
             {{"sourceName", "s"}, {"filterName", "n"}, {"filterIndex", 2}}},
            {[&](C &c, const QString &i) { return c.setSourceFilterSettings("s", "n", obj, true, i); },
             "SetSourceFilterSettings",
             {{"sourceName", "s"}, {"filterName", "n"}, {"filterSettings", obj}, {"overlay", true}}},
            {[](C &c, const QString &i) { return c.setSourceFilterEnabled("s", "n", false, i); },
             "SetSourceFilterEnabled",
             {{"sourceName", "s"}, {"filterName", "n"}, {"filterEnabled", false}}},
            {[](C &c, const QString &i) { return c.getSceneItemList("S", i); },
             "GetSceneItemList",
             {{"sceneName", "S"}}},
            {[](C &c, const QString &i) { return c.getGroupSceneItemList("G", i); },
             "GetGroupSceneItemList",
             {{"sceneName", "G"}}},
            {[](C &c, const QString &i) { return c.getSceneItemId("S", "s", 0, i); },
             "GetSceneItemId",
             {{"sceneName", "S"}, {"sourceName", "s"}, {"searchOffset", 0}}},
            {[](C &c, const QString &i) { return c.createSceneItem("S", "s", true, i); },
             "CreateSceneItem",
             {{"sceneName", "S"}, {"sourceName", "s"}, {"sceneItemEnabled", true}}},
            {[](C &c, const QString &i) { return c.removeSceneItem("S", 3, i); },
             "RemoveSceneItem",
             {{"sceneName", "S"}, {"sceneItemId", 3}}},
            {[](C &c, const QString &i) { return c.duplicateSceneItem("S", 3, "T", i); },
             "DuplicateSceneItem",
             {{"sceneName", "S"}, {"sceneItemId", 3}, {"destinationSceneName", "T"}}},
            {[](C &c, const QString &i) { return c.getSceneItemTransform("S", 3, i); },
             "GetSceneItemTransform",
             {{"sceneName", "S"}, {"sceneItemId", 3}}},
            {[&](C &c, const QString &i) { return c.setSceneItemTransform("S", 3, obj, i); },
             "SetSceneItemTransform",
             {{"sceneName", "S"}, {"sceneItemId", 3}, {"sceneItemTransform", obj}}},
            {[](C &c, const QString &i) { return c.getSceneItemEnabled("S", 3, i); },
             "GetSceneItemEnabled",
             {{"sceneName", "S"}, {"sceneItemId", 3}}},
            {[](C &c, const QString &i) { return c.setSceneItemEnabled("S", 0, true, i); },
             "SetSceneItemEnabled",
             {{"sceneName", "S"}, {"sceneItemId", 0}, {"sceneItemEnabled", true}}},
            {[](C &c, const QString &i) { return c.getSceneItemLocked("S", 3, i); },
             "GetSceneItemLocked",
             {{"sceneName", "S"}, {"sceneItemId", 3}}},
            {[](C &c, const QString &i) { return c.setSceneItemLocked("S", 3, true, i); },
             "SetSceneItemLocked",
             {{"sceneName", "S"}, {"sceneItemId", 3}, {"sceneItemLocked", true}}},
            {[](C &c, const QString &i) { return c.getSceneItemIndex("S", 3, i); },
             "GetSceneItemIndex",
             {{"sceneName", "S"}, {"sceneItemId", 3}}},
            {[](C &c, const QString &i) { return c.setSceneItemIndex("S", 3, 1, i); },
             "SetSceneItemIndex",
             {{"sceneName", "S"}, {"sceneItemId", 3}, {"sceneItemIndex", 1}}},
            {[](C &c, const QString &i) { return c.getSceneItemBlendMode("S", 3, i); },
             "GetSceneItemBlendMode",
             {{"sceneName", "S"}, {"sceneItemId", 3}}},
            {[](C &c, const QString &i) { return c.setSceneItemBlendMode("S", 3, "OBS_BLEND_ADDITIVE", i); },
             "SetSceneItemBlendMode",
             {{"sceneName", "S"}, {"sceneItemId", 3}, {"sceneItemBlendMode", "OBS_BLEND_ADDITIVE"}}},
            {[](C &c, const QString &i) { return c.getVirtualCamStatus(i); }, "GetVirtualCamStatus", {}},
            {[](C &c, const QString &i) { return c.toggleVirtualCam(i); }, "ToggleVirtualCam", {}},
            {[](C &c, const QString &i) { return c.startVirtualCam(i); }, "StartVirtualCam", {}},
            {[](C &c, const QString &i) { return c.stopVirtualCam(i); }, "StopVirtualCam", {}},
            {[](C &c, const QString &i) { return c.getReplayBufferStatus(i); }, "GetReplayBufferStatus", {}},
            {[](C &c, const QString &i) { return c.toggleReplayBuffer(i); }, "ToggleReplayBuffer", {}},
            {[](C &c, const QString &i) { return c.startReplayBuffer(i); }, "StartReplayBuffer", {}},
            {[](C &c, const QString &i) { return c.stopReplayBuffer(i); }, "StopReplayBuffer", {}},
            {[](C &c, const QString &i) { return c.saveReplayBuffer(i); }, "SaveReplayBuffer", {}},
            {[](C &c, const QString &i) { return c.getLastReplayBufferReplay(i); }, "GetLastReplayBufferReplay", {}},
            {[](C &c, const QString &i) { return c.getOutputList(i); }, "GetOutputList", {}},
            {[](C &c, const QString &i) { return c.getOutputStatus("o", i); },
             "GetOutputStatus",
             {{"outputName", "o"}}},
            {[](C &c, const QString &i) { return c.toggleOutput("o", i); }, "ToggleOutput", {{"outputName", "o"}}},
            {[](C &c, const QString &i) { return c.startOutput("o", i); }, "StartOutput", {{"outputName", "o"}}},
            {[](C &c, const QString &i) { return c.stopOutput("o", i); }, "StopOutput", {{"outputName", "o"}}},
            {[](C &c, const QString &i) { return c.getOutputSettings("o", i); },
             "GetOutputSettings",
             {{"outputName", "o"}}},
            {[&](C &c, const QString &i) { return c.setOutputSettings("o", obj, i); },
             "SetOutputSettings",
             {{"outputName", "o"}, {"outputSettings", obj}}},
            {[](C &c, const QString &i) { return c.getStreamStatus(i); }, "GetStreamStatus", {}},
            {[](C &c, const QString &i) { return c.toggleStream(i); }, "ToggleStream", {}},
            {[](C &c, const QString &i) { return c.startStream(i); }, "StartStream", {}},
            {[](C &c, const QString &i) { return c.stopStream(i); }, "StopStream", {}},
            {[](C &c, const QString &i) { return c.sendStreamCaption("Hello", i); },
             "SendStreamCaption",
             {{"captionText", "Hello"}}},
            {[](C &c, const QString &i) { return c.getRecordStatus(i); }, "GetRecordStatus", {}},
            {[](C &c, const QString &i) { return c.toggleRecord(i); }, "ToggleRecord", {}},
            {[](C &c, const QString &i) { return c.startRecord(i); }, "StartRecord", {}},
            {[](C &c, const QString &i) { return c.stopRecord(i); }, "StopRecord", {}},
            {[](C &c, const QString &i) { return c.toggleRecordPause(i); }, "ToggleRecordPause", {}},
            {[](C &c, const QString &i) { return c.pauseRecord(i); }, "PauseRecord", {}},
            {[](C &c, const QString &i) { return c.resumeRecord(i); }, "ResumeRecord", {}},
            {[](C &c, const QString &i) { return c.getMediaInputStatus("m", i); },
             "GetMediaInputStatus",
             {{"inputName", "m"}}},
            {[](C &c, const QString &i) { return c.setMediaInputCursor("m", 1000, i); },
             "SetMediaInputCursor",
             {{"inputName", "m"}, {"mediaCursor", 1000}}},
            {[](C &c, const QString &i) { return c.offsetMediaInputCursor("m", -500, i); },
             "OffsetMediaInputCursor",
             {{"inputName", "m"}, {"mediaCursorOffset", -500}}},
            {[](C &c, const QString &i) { return c.triggerMediaInputAction("m", "a", i); },
             "TriggerMediaInputAction",
             {{"inputName", "m"}, {"mediaAction", "a"}}},
            {[](C &c, const QString &i) { return c.getStudioModeEnabled(i); }, "GetStudioModeEnabled", {}},
            {[](C &c, const QString &i) { return c.setStudioModeEnabled(true, i); },
             "SetStudioModeEnabled",
             {{"studioModeEnabled", true}}},
            {[](C &c, const QString &i) { return c.openInputPropertiesDialog("I", i); },
             "OpenInputPropertiesDialog",
             {{"inputName", "I"}}},
            {[](C &c, const QString &i) { return c.openInputFiltersDialog("I", i); },
             "OpenInputFiltersDialog",
             {{"inputName", "I"}}},
            {[](C &c, const QString &i) { return c.openInputInteractDialog("I", i); },
             "OpenInputInteractDialog",
             {{"inputName", "I"}}},
            {[](C &c, const QString &i) { return c.getMonitorList(i); }, "GetMonitorList", {}},
            {[](C &c, const QString &i) {
                 // The monitor index is sent whatever its sign: the openSourceProjector row below
                 // expects -1 on the wire, whereas an image size of -1 is dropped further up. The
                 // two must not be given a common rule for negative numbers.
                 return c.openVideoMixProjector("OBS_WEBSOCKET_VIDEO_MIX_TYPE_PROGRAM", "g", 1, i);
             },
             "OpenVideoMixProjector",
             {{"videoMixType", "OBS_WEBSOCKET_VIDEO_MIX_TYPE_PROGRAM"},
              {"projectorGeometry", "g"},
              {"monitorIndex", 1}}},
            {[](C &c, const QString &i) { return c.openSourceProjector("s", "g", -1, i); },
             "OpenSourceProjector",
             {{"sourceName", "s"}, {"projectorGeometry", "g"}, {"monitorIndex", -1}}},
        };

        OBSWebSocketClient client;
        // Disconnected: nothing leaves, and the id does not come back.
        QCOMPARE(client.getVersion("id"), QString());

        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        QVERIFY(ObsTest::connectAndIdentify(client, standIn));
        // A set, because requests such as GetSceneCollectionList, GetInputList and
        // SetSceneSceneTransitionOverride occur in more than one row; the number checked at the
        // end is of types, not of rows.
        QSet<QString> types;
        for (int i = 0; i < table.size(); ++i) {
            const QString id = QStringLiteral("req-%1").arg(i);
            // Getting the id back says that the client took the request; what it looked like on
            // the wire is checked in the second loop.
            QCOMPARE(table.at(i).call(client, id), id);
            types.insert(table.at(i).type);
        }
        // Positions outside 0..1 send nothing.
        QCOMPARE(client.setTBarPosition(1.5, true, "out"), QString());
        // Both ends are tried just outside; the row with 1.0 in the table shows that the upper
        // limit itself is accepted.
        QCOMPARE(client.setTBarPosition(-0.01, true, "out"), QString());

        const QList<QJsonObject> sent = ObsTest::requestsWhenAtLeast(standIn, int(table.size()));
        QCOMPARE(sent.size(), table.size());
        for (int i = 0; i < table.size(); ++i) {
            const QJsonObject &d = sent.at(i);
            // Matching by index asserts the order as well: the client sends requests in the order
            // of the calls, without overtaking.
            QCOMPARE(d.value("requestId").toString(), QStringLiteral("req-%1").arg(i));
            QCOMPARE(d.value("requestType").toString(), table.at(i).type);
            // Needed beside the next comparison: toObject() turns a missing requestData into an
            // empty object, which would pass for every row that expects no data.
            QVERIFY2(d.value("requestData").isObject(), qPrintable(table.at(i).type));
            // QJsonObject equality ignores key order and compares numbers by value, so -6 in the
            // table matches the -6.0f passed to setInputVolume. That value and 0.5f are exact in
            // binary; a float such as 0.1f would differ from 0.1 once widened.
            QCOMPARE(d.value("requestData").toObject(), table.at(i).data);
        }
        QCOMPARE(types.size(), 137); // every request type of the catalogue went out
        // The wire form is compact JSON text.
        QVERIFY(standIn.closeCodes().isEmpty());
    }

    // The answers to the start-up queries, from the stand-in's scene model.
    void answersBecomeSignals()
    {
        OBSStandIn standIn;
        // Recording and studio mode are both set to true, because a client that read nothing from
        // the answer would report false and could pass otherwise.
        standIn.model().recording = true;
        standIn.model().studioMode = true;
        QVERIFY(standIn.listen());
        OBSWebSocketClient client;
        QVERIFY(ObsTest::connectAndIdentify(client, standIn));

        // The spies are attached after the handshake, so they see the answers to the calls below
        // and nothing from the set-up.
        QSignalSpy version(&client, &OBSWebSocketClient::sigGetVersion);
        QSignalSpy record(&client, &OBSWebSocketClient::sigGetRecordStatus);
        QSignalSpy studio(&client, &OBSWebSocketClient::sigGetStudioModeEnabled);
        QSignalSpy collections(&client, &OBSWebSocketClient::sigGetSceneCollectionList);
        QSignalSpy sceneList(&client, &OBSWebSocketClient::sigGetSceneList);
        QSignalSpy items(&client, &OBSWebSocketClient::sigGetSceneItemList);
        QSignalSpy groupItems(&client, &OBSWebSocketClient::sigGetGroupSceneItemList);
        QSignalSpy inputs(&client, &OBSWebSocketClient::sigGetInputList);
        QSignalSpy mute(&client, &OBSWebSocketClient::sigGetInputMute);
        QSignalSpy transitions(&client, &OBSWebSocketClient::sigGetSceneTransitionList);
        QSignalSpy current(&client, &OBSWebSocketClient::sigGetCurrentSceneTransition);
        QSignalSpy directory(&client, &OBSWebSocketClient::sigGetRecordDirectory);

        client.getVersion("v");
        client.getRecordStatus("r");
        client.getStudioModeEnabled("s");
        client.getSceneCollectionList("c");
        client.getSceneList("l");
        // Items inside a group need a request of their own, by the group's name, besides the one
        // for the scene.
        client.getSceneItemList("Scene", "i");
        client.getGroupSceneItemList("Cameras", "g");
        client.getInputList(QString(), "in");
        client.getInputMute("Nowhere", "m"); // refused by OBS: no signal
        client.getSceneTransitionList("t");
        client.getCurrentSceneTransition("ct");
        client.getRecordDirectory("d");

        // The last query is the one to wait for. Answers arrive in the order of the requests, so
        // by now the earlier ones are in and the refused one has been dealt with, which gives the
        // empty mute spy at the end its meaning.
        QTRY_COMPARE(directory.count(), 1);
        QCOMPARE(version.first().at(0).toString(), QStringLiteral("v"));
        // The signal carries the value type itself, wrapped in a QVariant by the spy; value<>
        // gives a default-built object if the type does not match, and the comparison then fails.
        QCOMPARE(version.first().at(1).value<OBSVersion>().pluginVersion(), QStringLiteral("5.1.0"));
        QCOMPARE(record.first().at(1).value<OBSOutputStatus>().outputActive(), true);
        QCOMPARE(studio.first().at(1).toBool(), true);
        // Argument 1 is the collection in use, argument 2 the names of them all.
        QCOMPARE(collections.first().at(1).toString(), QStringLiteral("Untitled"));
        QCOMPARE(collections.first().at(2).toStringList(), (QStringList{"Untitled", "Show"}));
        const OBSScenes scenes = sceneList.first().at(1).value<OBSScenes>();
        QCOMPARE(scenes.currentProgramSceneName(), QStringLiteral("Scene"));
        QCOMPARE(scenes.scenes().size(), 2);
        const auto sceneItems = items.first().at(1).value<QList<OBSSceneItem>>();
        QCOMPARE(sceneItems.size(), 3);
        QVERIFY(sceneItems.at(1).isGroup());
        QCOMPARE(groupItems.first().at(1).value<QList<OBSSceneItem>>().first().sourceName(), QStringLiteral("Webcam"));
        QCOMPARE(inputs.first().at(1).value<QList<OBSInput>>().first().inputKind(),
                 QStringLiteral("pulse_input_capture"));
        QCOMPARE(transitions.first().at(1).value<OBSTransition>().transitions().size(), 2);
        QCOMPARE(current.first().at(1).value<OBSTransitionSettings>().transitionDuration(), 300);
        QCOMPARE(directory.first().at(1).toString(), QStringLiteral("/home/obs/Videos"));
        // No signal at all for a refused request, not one with a default value, so a listener
        // cannot take the refusal for unmuted.
        QVERIFY(mute.isEmpty());
    }

    // Answers of odd shape, sent as they stand.
    void answerShapes()
    {
        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        OBSWebSocketClient client;
        QVERIFY(ObsTest::connectAndIdentify(client, standIn));
        QSignalSpy groups(&client, &OBSWebSocketClient::sigGetGroupList);
        QSignalSpy items(&client, &OBSWebSocketClient::sigGetSceneItemList);
        QSignalSpy mute(&client, &OBSWebSocketClient::sigGetInputMute);
        QSignalSpy version(&client, &OBSWebSocketClient::sigGetVersion);
        // Attached after the handshake has completed, which is why this spy has to stay at zero to
        // the end.
        QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);
        // Op 7 is the response to a request. None was made here, so the client goes by the type
        // and id in the message and does not reject an id it never sent.
        standIn.sendRaw(
            R"({"op":7,"d":{"requestType":"GetGroupList","requestId":"g","requestStatus":{"result":true,"code":100},"responseData":{"groups":["A",5,"B"]}}})");
        // An empty list and an empty id are still an answer: the signal has to come, so a listener
        // can clear what it showed before.
        standIn.sendRaw(
            R"({"op":7,"d":{"requestType":"GetSceneItemList","requestId":"","requestStatus":{"result":true,"code":100},"responseData":{"sceneItems":[]}}})");
        // The type in lower case: it must not be taken for GetVersion.
        standIn.sendRaw(
            R"({"op":7,"d":{"requestType":"getversion","requestId":"x","requestStatus":{"result":true,"code":100}}})");
        // A successful answer without responseData. The messages that follow must still be
        // handled.
        standIn.sendRaw(
            R"({"op":7,"d":{"requestType":"GetStats","requestId":"x","requestStatus":{"result":true,"code":100}}})");
        // The result field decides, not the presence of an answer: false raises no signal.
        standIn.sendRaw(
            R"({"op":7,"d":{"requestType":"GetInputMute","requestId":"m","requestStatus":{"result":false,"code":600}}})");
        standIn.sendRaw(R"(not json)");
        standIn.sendRaw(R"({"d":{"rpcVersion":1}})"); // no op code: not a Hello
        // Goes last to mark the end: once its signal is in, the messages before it have been
        // handled, and those that should raise nothing can be checked.
        standIn.sendRaw(
            R"({"op":7,"d":{"requestType":"GetGroupList","requestId":"g2","requestStatus":{"result":true,"code":100},"responseData":{"groups":[]}}})");
        QTRY_COMPARE(groups.count(), 2);
        // The 5 becomes an empty string rather than disappearing, so B keeps position 2 as in the
        // sent array.
        QCOMPARE(groups.first().at(1).toStringList(), (QStringList{"A", "", "B"}));
        QCOMPARE(items.count(), 1);
        QCOMPARE(items.first().at(0).toString(), QString());
        QVERIFY(items.first().at(1).value<QList<OBSSceneItem>>().isEmpty());
        QVERIFY(version.isEmpty());
        QVERIFY(mute.isEmpty());
        // Nothing was answered with a second Identify, and the session stands.
        int identifies = 0;
        for (const QJsonObject &message : standIn.received())
            identifies += message.value("op").toInt() == 1 ? 1 : 0;
        QCOMPARE(identifies, 1);
        QVERIFY(standIn.closeCodes().isEmpty());
        QVERIFY(hello.isEmpty());
    }

    // OBS's own state changes, caused by requests, reach the client as signals.
    void eventsFollowOBSState()
    {
        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        OBSWebSocketClient client;
        QVERIFY(ObsTest::connectAndIdentify(client, standIn));
        QSignalSpy record(&client, &OBSWebSocketClient::sigOBSRecordStateChanged);
        QSignalSpy pause(&client, &OBSWebSocketClient::sigOBSPauseStateChanged);
        QSignalSpy stream(&client, &OBSWebSocketClient::sigOBSStreamStateChanged);
        QSignalSpy camera(&client, &OBSWebSocketClient::sigOBSVirtualcamStateChanged);
        QSignalSpy studio(&client, &OBSWebSocketClient::sigOBSStudioModeStateChanged);
        QSignalSpy program(&client, &OBSWebSocketClient::sigCurrentProgramSceneChanged);
        QSignalSpy muted(&client, &OBSWebSocketClient::sigInputMuteStateChanged);
        QSignalSpy enabled(&client, &OBSWebSocketClient::sigSceneItemEnableStateChanged);

        // An empty id is accepted; the test follows the events, so it has no answer to match.
        client.toggleRecord(QString());
        QTRY_COMPARE(record.count(), 1); // STARTING raises nothing, STARTED raises true
        QCOMPARE(record.first().first().toBool(), true);
        // Starting a recording says nothing about pause; the one pause signal must come from the
        // stop below.
        QVERIFY(pause.isEmpty());
        client.toggleRecord(QString());
        QTRY_COMPARE(record.count(), 2);
        QCOMPARE(record.last().first().toBool(), false);
        QCOMPARE(pause.count(), 1); // a stopped recording is no longer paused
        QCOMPARE(pause.first().first().toBool(), false);

        // These go out without waiting for each other. The item change is the last one and its
        // event is the one waited for, so the events of the others are in by then and can be read
        // directly.
        client.toggleStream(QString());
        client.toggleVirtualCam(QString());
        client.setStudioModeEnabled(true, QString());
        client.setCurrentProgramScene("Interview", QString());
        client.toggleInputMute("Mic/Aux", QString());
        client.setSceneItemEnabled("Scene", 3, false, QString());
        QTRY_COMPARE(enabled.count(), 1);
        QCOMPARE(stream.count(), 1);
        QCOMPARE(stream.first().first().toBool(), true);
        QCOMPARE(camera.first().first().toBool(), true);
        QCOMPARE(studio.first().first().toBool(), true);
        QCOMPARE(program.first().first().toString(), QStringLiteral("Interview"));
        // The new value comes first in this signal and the next, followed by what it belongs to:
        // (true, Mic/Aux), then (false, 3, Scene).
        QCOMPARE(muted.first(), (QVariantList{true, QStringLiteral("Mic/Aux")}));
        QCOMPARE(enabled.first(), (QVariantList{false, 3, QStringLiteral("Scene")}));
        QCOMPARE(standIn.model().programScene, QStringLiteral("Interview"));
    }

    // Events of odd shape and order, as the table of event types reads them.
    void eventShapes()
    {
        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        OBSWebSocketClient client;
        QVERIFY(ObsTest::connectAndIdentify(client, standIn));
        // The events are written out by hand and pushed without a request, so the fields the
        // client gets to read are under the test's control.
        QSignalSpy stream(&client, &OBSWebSocketClient::sigOBSStreamStateChanged);
        QSignalSpy record(&client, &OBSWebSocketClient::sigOBSRecordStateChanged);
        QSignalSpy pause(&client, &OBSWebSocketClient::sigOBSPauseStateChanged);
        QSignalSpy inputName(&client, &OBSWebSocketClient::sigInputNameChanged);
        QSignalSpy sceneName(&client, &OBSWebSocketClient::sigSceneNameChanged);
        QSignalSpy created(&client, &OBSWebSocketClient::sigSceneCreated);
        QSignalSpy reindexed(&client, &OBSWebSocketClient::sigSceneItemListReindexed);
        QSignalSpy input(&client, &OBSWebSocketClient::sigInputCreated);
        QSignalSpy exit(&client, &OBSWebSocketClient::sigExitStarted);
        QSignalSpy preview(&client, &OBSWebSocketClient::sigCurrenePreviewSceneChanged);
        QSignalSpy volume(&client, &OBSWebSocketClient::sigInputVolumeChanged);

        // An ongoing reconnection raises nothing and a finished one raises true, hence a count of
        // one below for two events.
        standIn.emitEvent("StreamStateChanged", {{"outputState", "OBS_WEBSOCKET_OUTPUT_RECONNECTING"}});
        standIn.emitEvent("StreamStateChanged", {{"outputState", "OBS_WEBSOCKET_OUTPUT_RECONNECTED"}});
        // Pause and resume travel as record events, yet they must come out as pause signals, true
        // then false, and leave the record signal silent.
        standIn.emitEvent("RecordStateChanged", {{"outputState", "OBS_WEBSOCKET_OUTPUT_PAUSED"}});
        standIn.emitEvent("RecordStateChanged", {{"outputState", "OBS_WEBSOCKET_OUTPUT_RESUMED"}});
        standIn.emitEvent("InputNameChanged", {{"inputName", "B"}, {"oldInputName", "A"}});
        standIn.emitEvent("SceneNameChanged", {{"oldSceneName", "A"}, {"sceneName", "B"}});
        standIn.emitEvent("SceneCreated", {{"sceneName", "New"}});
        standIn.emitEvent("SceneItemListReindexed", {{"sceneName", "Scene"}, {"sceneItems", QJsonArray()}});
        standIn.emitEvent("InputCreated", {{"inputName", "Cam"}, {"inputKind", "v4l2_input"}});
        standIn.emitEvent("CurrentPreviewSceneChanged", {{"sceneName", "Interview"}});
        // Volume arrives in two forms, decibels and a multiplier (-6 dB is about 0.5), and both
        // are passed on in that order.
        standIn.emitEvent("InputVolumeChanged",
                          {{"inputName", "Mic"}, {"inputVolumeDb", -6.0}, {"inputVolumeMul", 0.5}});
        standIn.emitEvent("InputVolumeMeters", {{"inputs", QJsonArray()}}); // high volume: not subscribed
        // No spy listens for this one; the event after it must still come through.
        standIn.emitEvent("SceneTransitionStarted", {{"transitionName", "Fade"}});
        // No data at all, and last in the row: its signal tells that the events before it have
        // been handled.
        standIn.emitEvent("ExitStarted", {});
        QTRY_COMPARE(exit.count(), 1);
        QCOMPARE(stream.count(), 1);
        QCOMPARE(stream.first().first().toBool(), true);
        // Empty although two record events were sent, because neither of them started or stopped
        // the recording.
        QVERIFY(record.isEmpty());
        QCOMPARE(pause.count(), 2);
        QCOMPARE(pause.at(0).first().toBool(), true);
        QCOMPARE(pause.at(1).first().toBool(), false);
        // The two rename signals take their arguments in opposite order. This one gives the new
        // name first (B, then A), the scene one the old name first (A, then B), so a slot written
        // for one cannot be reused for the other.
        QCOMPARE(inputName.first(), (QVariantList{"B", "A"}));
        QCOMPARE(sceneName.first(), (QVariantList{"A", "B"}));
        // The event has no field but the name, so the false in front is what the client puts in
        // for a missing one.
        QCOMPARE(created.first(), (QVariantList{false, "New"}));
        // Items first, scene name second. An empty array gives an empty list and still raises the
        // signal.
        QCOMPARE(reindexed.first().at(1).toString(), QStringLiteral("Scene"));
        QVERIFY(reindexed.first().at(0).value<QList<OBSSceneItem>>().isEmpty());
        QCOMPARE(input.first().first().value<OBSInput>().inputKind(), QStringLiteral("v4l2_input"));
        QCOMPARE(preview.first().first().toString(), QStringLiteral("Interview"));
        QCOMPARE(volume.first(), (QVariantList{"Mic", -6.0, 0.5}));
    }

    // OBS going away after a completed handshake: the client comes back by itself, silently.
    void reconnectsAfterTheServerDrops()
    {
        OBSStandIn standIn;
        standIn.setPassword("pw");
        QVERIFY(standIn.listen());
        OBSWebSocketClient client;
        client.enableReconnect(true);
        QVERIFY(ObsTest::connectAndIdentify(client, standIn, "pw"));
        // Attached after the first handshake, so the counts start at zero and what they show
        // belongs to the drop and the return.
        QSignalSpy errors(&client, &OBSWebSocketClient::sigError);
        QSignalSpy states(&client, &OBSWebSocketClient::sigConnectStateChanged);
        QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);

        standIn.stop();
        // Waiting here lets the client notice the loss before the server is back; otherwise the
        // port could open again with the old state still in place.
        QTRY_COMPARE(states.count(), 1);
        QCOMPARE(states.first().first().toBool(), false);
        QVERIFY(!client.isConnected());
        QVERIFY(standIn.listen()); // OBS starts again on the same port
        // The client is not asked to connect again: this signal comes from its own retry, whose
        // delay has to fit into the wait limit.
        QVERIFY(hello.wait(KXTest::waitLimitMs));
        QVERIFY(client.isIdentified());
        // One, although this is the second handshake: the number does not add up over sessions,
        // while connectionCount, checked at the end, reaches 2.
        QCOMPARE(standIn.identifiedCount(), 1);
        QVERIFY(errors.isEmpty()); // it was identified before: no error text
        // An id returned shows that requests are accepted again, not merely that the socket is up.
        QCOMPARE(client.getVersion("after"), QStringLiteral("after"));

        // Once reconnection is off, a drop stays a drop.
        client.enableReconnect(false);
        // Reconnection was switched off ahead of the drop; were it still on, the loss would start
        // a retry.
        standIn.dropSessions();
        QTRY_VERIFY(!client.isConnected());
        QVERIFY(ObsTest::noAttemptAfterTheRetryDelay(client));
        QVERIFY(!client.isConnected());
        // The first connection and the one automatic return; a further attempt after the last drop
        // would make it 3.
        QCOMPARE(standIn.connectionCount(), 2);
    }

    void nothingListeningReportsAndRetries()
    {
        // Listening for a moment and stopping again yields a port number that was free just now
        // and has nothing behind it.
        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        const quint16 port = standIn.port();
        standIn.stop();
        OBSWebSocketClient client;
        client.setWebSocketServerHost("127.0.0.1");
        client.setWebSocketServerPort(port);
        client.enableReconnect(true);
        QSignalSpy errors(&client, &OBSWebSocketClient::sigError);
        client.connectToOBSStudioWebSocketServer();
        // A client that has not been identified yet reports the failure, unlike the return after a
        // drop, which is silent. The report does not end the retries either, in contrast to a
        // refused password.
        QVERIFY(errors.wait(KXTest::waitLimitMs));
        QVERIFY(errors.first().first().toString().contains("OBS Studio"));
        // The same port, because the client keeps trying the address it was given.
        QVERIFY(standIn.listen(port));
        // Attached after the port has opened but still in time: no event loop runs in between, so
        // no handshake can finish unseen.
        QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);
        // The connect method was called once, while nothing listened, so this handshake can only
        // come from a retry.
        QVERIFY(hello.wait(KXTest::waitLimitMs));
    }

    void messageIdsAreDistinctAndShaped()
    {
        // Two ids made directly after one another, the case in which a generator seeded by the
        // clock could repeat itself.
        const QString a = OBSWebSocketClient::createMessageUUID();
        const QString b = OBSWebSocketClient::createMessageUUID();
        QVERIFY(a != b);
        // Groups of 8-4-4-4-12 characters as in a UUID, 36 with the hyphens, but with letters of
        // the whole alphabet in both cases allowed, so a strict UUID parser may reject such an id.
        static const QRegularExpression shape(
            "^[A-Za-z0-9]{8}-[A-Za-z0-9]{4}-[A-Za-z0-9]{4}-[A-Za-z0-9]{4}-[A-Za-z0-9]{12}$");
        QVERIFY2(shape.match(a).hasMatch(), qPrintable(a));
    }
};

KX_TEST(TestObsClient)
#include "tst_obsclient.moc"

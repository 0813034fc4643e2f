/*
 * Serves the JSON protocol over WebSocket and answers from an in-memory model. A new connection
 * gets a Session and a Hello; onText then decodes the texts arriving on that socket, closes the
 * session with a protocol code when a rule is broken, and passes Requests to runRequest. That
 * method reads or changes m_model and returns a Result, which onText turns into a RequestResponse
 * before handing the Result's events to emitEvent. Sessions are looked up by socket pointer, as
 * their positions in m_sessions shift when one ends. Password, salt and challenge have to be set
 * before a client connects, since they go into its Hello.
 */
#include "obsstandin.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// Gives 44 characters of text: 32 bytes fill eleven base64 groups of four, the last one padded
// with "=".
QString randomBase64()
{
    QByteArray bytes(32, '\0');
    // The upper bound of bounded() is exclusive, so 256 gives the full byte range 0 to 255.
    for (char &c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(bytes.toBase64());
}

// The published obs-websocket 5 answer: base64(sha256(base64(sha256(password + salt)) + challenge)).
QString expectedAuthentication(const QString &password, const QString &salt, const QString &challenge)
{
    // The digest is turned into base64 text here, and that text, not the 32 raw bytes, goes into
    // the second hash. Salt and challenge are likewise used as the text sent in the Hello, without
    // decoding, so a test may fix them to strings that are not valid base64.
    const QByteArray secret =
        QCryptographicHash::hash((password + salt).toUtf8(), QCryptographicHash::Sha256).toBase64();
    return QString::fromLatin1(
        QCryptographicHash::hash(secret + challenge.toUtf8(), QCryptographicHash::Sha256).toBase64());
}

// Builds one entry of a scene's or group's item list, enabled and unlocked at first. The id has to
// be unique only within its own list, because SetSceneItemEnabled looks it up under a scene or
// group name.
QJsonObject item(int id, int index, const QString &source, const QString &type, const QString &kind, bool isGroup)
{
    // A group has no input kind: the key stays present with a JSON null, and the kind argument is
    // ignored.
    return QJsonObject{{"sceneItemId", id},
                       {"sceneItemIndex", index},
                       {"sourceName", source},
                       {"sourceType", type},
                       {"inputKind", isGroup ? QJsonValue() : QJsonValue(kind)},
                       {"isGroup", isGroup},
                       {"sceneItemEnabled", true},
                       {"sceneItemLocked", false},
                       {"sceneItemBlendMode", "OBS_BLEND_NORMAL"},
                       {"sceneItemTransform", QJsonObject{{"positionX", 0}}}};
}

// The set is built on the first call and then shared by reference, so begin() and end() taken from
// two calls belong to the same container. It both gates runRequest, where a type not listed here
// fails with 204, and fills availableRequests in GetVersion. A new handler in runRequest is
// therefore reached only once its type is listed here too.
const QSet<QString> &requestTypes()
{
    // Every request type of the protocol's version 5.0/5.1 that the client can send.
    static const QSet<QString> types{"GetVersion",
                                     "GetStats",
                                     "BroadcastCustomEvent",
                                     "CallVendorRequest",
                                     "GetHotkeyList",
                                     "TriggerHotkeyByName",
                                     "TriggerHotkeyByKeySequence",
                                     "Sleep",
                                     "GetPersistentData",
                                     "SetPersistentData",
                                     "GetSceneCollectionList",
                                     "SetCurrentSceneCollection",
                                     "CreateSceneCollection",
                                     "GetProfileList",
                                     "SetCurrentProfile",
                                     "CreateProfile",
                                     "RemoveProfile",
                                     "GetProfileParameter",
                                     "SetProfileParameter",
                                     "GetVideoSettings",
                                     "SetVideoSettings",
                                     "GetStreamServiceSettings",
                                     "SetStreamServiceSettings",
                                     "GetRecordDirectory",
                                     "SetRecordDirectory",
                                     "GetSourceActive",
                                     "GetSourceScreenshot",
                                     "SaveSourceScreenshot",
                                     "GetSceneList",
                                     "GetGroupList",
                                     "GetCurrentProgramScene",
                                     "SetCurrentProgramScene",
                                     "GetCurrentPreviewScene",
                                     "SetCurrentPreviewScene",
                                     "CreateScene",
                                     "RemoveScene",
                                     "SetSceneName",
                                     "GetSceneSceneTransitionOverride",
                                     "SetSceneSceneTransitionOverride",
                                     "GetInputList",
                                     "GetInputKindList",
                                     "GetSpecialInputs",
                                     "CreateInput",
                                     "RemoveInput",
                                     "SetInputName",
                                     "GetInputDefaultSettings",
                                     "GetInputSettings",
                                     "SetInputSettings",
                                     "GetInputMute",
                                     "SetInputMute",
                                     "ToggleInputMute",
                                     "GetInputVolume",
                                     "SetInputVolume",
                                     "GetInputAudioBalance",
                                     "SetInputAudioBalance",
                                     "GetInputAudioSyncOffset",
                                     "SetInputAudioSyncOffset",
                                     "GetInputAudioMonitorType",
                                     "SetInputAudioMonitorType",
                                     "GetInputAudioTracks",
                                     "SetInputAudioTracks",
                                     "GetInputPropertiesListPropertyItems",
                                     "PressInputPropertiesButton",
                                     "GetTransitionKindList",
                                     "GetSceneTransitionList",
                                     "GetCurrentSceneTransition",
                                     "SetCurrentSceneTransition",
                                     "SetCurrentSceneTransitionDuration",
                                     "SetCurrentSceneTransitionSettings",
                                     "GetCurrentSceneTransitionCursor",
                                     "TriggerStudioModeTransition",
                                     "SetTBarPosition",
                                     "GetSourceFilterList",
                                     "GetSourceFilterDefaultSettings",
                                     "CreateSourceFilter",
                                     "RemoveSourceFilter",
                                     "SetSourceFilterName",
                                     "GetSourceFilter",
                                     "SetSourceFilterIndex",
                                     "SetSourceFilterSettings",
                                     "SetSourceFilterEnabled",
                                     "GetSceneItemList",
                                     "GetGroupSceneItemList",
                                     "GetSceneItemId",
                                     "CreateSceneItem",
                                     "RemoveSceneItem",
                                     "DuplicateSceneItem",
                                     "GetSceneItemTransform",
                                     "SetSceneItemTransform",
                                     "GetSceneItemEnabled",
                                     "SetSceneItemEnabled",
                                     "GetSceneItemLocked",
                                     "SetSceneItemLocked",
                                     "GetSceneItemIndex",
                                     "SetSceneItemIndex",
                                     "GetSceneItemBlendMode",
                                     "SetSceneItemBlendMode",
                                     "GetVirtualCamStatus",
                                     "ToggleVirtualCam",
                                     "StartVirtualCam",
                                     "StopVirtualCam",
                                     "GetReplayBufferStatus",
                                     "ToggleReplayBuffer",
                                     "StartReplayBuffer",
                                     "StopReplayBuffer",
                                     "SaveReplayBuffer",
                                     "GetLastReplayBufferReplay",
                                     "GetOutputList",
                                     "GetOutputStatus",
                                     "ToggleOutput",
                                     "StartOutput",
                                     "StopOutput",
                                     "GetOutputSettings",
                                     "SetOutputSettings",
                                     "GetStreamStatus",
                                     "ToggleStream",
                                     "StartStream",
                                     "StopStream",
                                     "SendStreamCaption",
                                     "GetRecordStatus",
                                     "ToggleRecord",
                                     "StartRecord",
                                     "StopRecord",
                                     "ToggleRecordPause",
                                     "PauseRecord",
                                     "ResumeRecord",
                                     "GetMediaInputStatus",
                                     "SetMediaInputCursor",
                                     "OffsetMediaInputCursor",
                                     "TriggerMediaInputAction",
                                     "GetStudioModeEnabled",
                                     "SetStudioModeEnabled",
                                     "OpenInputPropertiesDialog",
                                     "OpenInputFiltersDialog",
                                     "OpenInputInteractDialog",
                                     "GetMonitorList",
                                     "OpenVideoMixProjector",
                                     "OpenSourceProjector"};
    return types;
}

} // namespace

// Fills the containers the member defaults leave empty. The names have to agree across them: keys
// of sceneItems match entries of scenes or groups, and the sources that are not groups match an
// input.
OBSStandIn::Model::Model()
{
    // Title is the one input whose two kinds differ, which makes the versioned and unversioned
    // answers of GetInputKindList distinguishable.
    inputs = {
        QJsonObject{{"inputName", "Mic/Aux"},
                    {"inputKind", "pulse_input_capture"},
                    {"unversionedInputKind", "pulse_input_capture"}},
        QJsonObject{{"inputName", "Desktop Audio"},
                    {"inputKind", "pulse_output_capture"},
                    {"unversionedInputKind", "pulse_output_capture"}},
        QJsonObject{{"inputName", "Webcam"}, {"inputKind", "v4l2_input"}, {"unversionedInputKind", "v4l2_input"}},
        QJsonObject{{"inputName", "Title"},
                    {"inputKind", "text_ft2_source_v2"},
                    {"unversionedInputKind", "text_ft2_source"}},
    };
    // Item 2 is the group Cameras, whose members are kept under their own key below. A client sees
    // Webcam as part of Scene only after it has also asked for the group's items; connectPanel
    // waits for just that.
    sceneItems.insert("Scene",
                      QJsonArray{item(1, 0, "Title", "OBS_SOURCE_TYPE_INPUT", "text_ft2_source_v2", false),
                                 item(2, 1, "Cameras", "OBS_SOURCE_TYPE_SCENE", QString(), true),
                                 item(3, 2, "Mic/Aux", "OBS_SOURCE_TYPE_INPUT", "pulse_input_capture", false)});
    // Webcam has id 1 here and in Cameras, and Title has id 1 in Scene, so an id means nothing
    // without the scene or group name.
    sceneItems.insert("Interview", QJsonArray{item(1, 0, "Webcam", "OBS_SOURCE_TYPE_INPUT", "v4l2_input", false)});
    sceneItems.insert("Cameras", QJsonArray{item(1, 0, "Webcam", "OBS_SOURCE_TYPE_INPUT", "v4l2_input", false)});
}

// Prepares the server without opening a port; clients can connect only after listen().
OBSStandIn::OBSStandIn(QObject *parent)
    : QObject(parent)
{
    m_server = new QWebSocketServer(QStringLiteral("obs-standin"), QWebSocketServer::NonSecureMode, this);
    // Real clients ask for the JSON flavour of the protocol by subprotocol.
    m_server->setSupportedSubprotocols({QStringLiteral("obswebsocket.json")});
    connect(m_server, &QWebSocketServer::newConnection, this, &OBSStandIn::onNewConnection);
}

// Ends the sessions while m_sessions still exists. QObject's destructor deletes the child server
// later, when the members of this class are already gone.
OBSStandIn::~OBSStandIn()
{
    stop();
}

bool OBSStandIn::listen(quint16 port)
{
    // A port given by the caller wins, then the one remembered from an earlier listen(). On the
    // very first call with 0 both are 0 and the system picks a free port. On failure m_port keeps
    // its former value.
    if (!m_server->listen(QHostAddress::LocalHost, port ? port : m_port))
        return false;
    // serverPort() gives the port really bound, which is what port() must report after a request
    // for port 0. Suppose the system chose 40000: after stop(), listen() asks for 40000 again, so
    // a client can reconnect to the address it knows.
    m_port = m_server->serverPort();
    return true;
}

void OBSStandIn::stop()
{
    // The listening socket closes first, so that no new client gets in while the existing sessions
    // are dropped. m_port is left alone for the next listen().
    m_server->close();
    dropSessions();
}

void OBSStandIn::dropSessions()
{
    // The list is copied and emptied before a socket is touched, so the loop does not walk a list
    // that changes under it and sessionCount() is already 0 during the aborts.
    const QList<Session> sessions = m_sessions;
    m_sessions.clear();
    for (const Session &session : sessions) {
        // Cuts the connections to this object first. Otherwise abort() could run the disconnected
        // handler of onNewConnection, which does its own removal and deleteLater().
        session.socket->disconnect(this);
        session.socket->abort();
        // Deletion waits for the event loop, because this may be called from a slot that one of
        // the socket's own signals has triggered.
        session.socket->deleteLater();
    }
}

void OBSStandIn::setSaltAndChallenge(const QString &salt, const QString &challenge)
{
    // Each value is replaced by a random one on its own if empty. Sessions already open keep the
    // pair sent in their Hello.
    m_fixedSalt = salt;
    m_fixedChallenge = challenge;
}

// Derived from m_received at each call, so clearReceived() empties this list too. Requests that
// were refused count as well, for example one sent before Identify, because onText records a
// message before it checks the op.
QList<QJsonObject> OBSStandIn::requests() const
{
    QList<QJsonObject> list;
    for (const QJsonObject &message : m_received) {
        // A missing or non-numeric op reads as -1 and is skipped. If "d" is not an object, the
        // list gets an empty object in its place.
        if (message.value("op").toInt(-1) == 6)
            list.append(message.value("d").toObject());
    }
    return list;
}

int OBSStandIn::identifiedCount() const
{
    int count = 0;
    for (const Session &session : m_sessions)
        count += session.identified ? 1 : 0;
    return count;
}

// Wraps the payload in the protocol's envelope of "op" and "d" and sends it as one compact text
// message. The ops used here are 0 Hello, 2 Identified, 5 Event and 7 RequestResponse.
void OBSStandIn::send(QWebSocket *socket, int op, const QJsonObject &d)
{
    socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(QJsonObject{{"op", op}, {"d", d}}).toJson(QJsonDocument::Compact)));
}

void OBSStandIn::onNewConnection()
{
    // One newConnection signal may stand for several waiting clients, so the queue is drained
    // until it returns null.
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        ++m_connectionCount;
        Session session;
        session.socket = socket;
        // The lambda holds the socket, not the Session or its index: entries of m_sessions move
        // when an earlier one is removed.
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &text) { onText(socket, text); });
        // Runs when the client leaves and after closeSession(), and is what takes the entry out of
        // m_sessions. Sessions ended by dropSessions() do not come here, as their connections are
        // cut first.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            for (int i = 0; i < m_sessions.size(); ++i) {
                if (m_sessions.at(i).socket == socket) {
                    m_sessions.removeAt(i);
                    break;
                }
            }
            socket->deleteLater();
        });
        QJsonObject hello{{"obsWebSocketVersion", "5.1.0"}, {"rpcVersion", 1}};
        // The pair is kept in the session because the answer in Identify must be checked against
        // what this very client was sent. The password itself is read again at that time, so
        // changing it between Hello and Identify changes the expected answer.
        if (!m_password.isEmpty()) {
            session.salt = m_fixedSalt.isEmpty() ? randomBase64() : m_fixedSalt;
            session.challenge = m_fixedChallenge.isEmpty() ? randomBase64() : m_fixedChallenge;
            hello.insert("authentication", QJsonObject{{"challenge", session.challenge}, {"salt", session.salt}});
        }
        // The list stores a copy, so salt and challenge have to be filled in before this point.
        m_sessions.append(session);
        send(socket, 0, hello);
    }
}

// The code is recorded before the signal goes out, so a slot already finds it in closeCodes().
// Unlike dropSessions(), this sends a close frame with code and reason. The entry leaves
// m_sessions through the disconnected handler, after which the reference is invalid; callers
// therefore return right after this call.
void OBSStandIn::closeSession(Session &session, int code, const QString &reason)
{
    m_closeCodes.append(code);
    emit sessionClosedByServer(code);
    session.socket->close(QWebSocketProtocol::CloseCode(code), reason);
}

// Handles one message in a fixed order: decode, record, check the envelope, Identify, the gate for
// sessions not identified, Reidentify, Request. The order decides which close code a message with
// several faults gets.
void OBSStandIn::onText(QWebSocket *socket, const QString &text)
{
    int index = -1;
    for (int i = 0; i < m_sessions.size(); ++i) {
        if (m_sessions.at(i).socket == socket)
            index = i;
    }
    if (index < 0)
        return;
    // A reference into m_sessions, valid only as long as no session is added or removed. It must
    // not be a copy, since identified and subscriptions are written through it.
    Session &session = m_sessions[index];

    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Invalid JSON gives a null document and a top-level array is no object, so both end with
    // 4002. Such texts do not appear in received().
    if (!document.isObject()) {
        closeSession(session, 4002, QStringLiteral("Unable to decode the message."));
        return;
    }
    const QJsonObject message = document.object();
    // Recorded before the checks below, so tests can also inspect the messages that got a session
    // closed.
    m_received.append(message);
    emit messageReceived(message);
    // JSON numbers are doubles in Qt, hence isDouble() for op. A string such as "6" is refused
    // with 4003, not converted.
    if (!message.value("op").isDouble() || !message.value("d").isObject()) {
        closeSession(session, 4003, QStringLiteral("Your request is missing an `op` or `d`."));
        return;
    }
    const int op = message.value("op").toInt();
    const QJsonObject d = message.value("d").toObject();

    // Identify. The version is checked before the password: a client sending rpcVersion 2 and a
    // wrong answer is closed with 4010, not 4009.
    if (op == 1) {
        if (session.identified) {
            closeSession(session, 4008, QStringLiteral("You are already Identified with the obs-websocket server."));
            return;
        }
        if (!d.value("rpcVersion").isDouble()) {
            closeSession(session, 4003, QStringLiteral("Your payload's data is missing an `rpcVersion`."));
            return;
        }
        if (d.value("rpcVersion").toInt() != 1) {
            closeSession(session, 4010, QStringLiteral("Your requested RPC version is not supported by this server."));
            return;
        }
        // Without a password, an authentication field sent by the client is ignored.
        if (!m_password.isEmpty()) {
            const QString answer = d.value("authentication").toString();
            // The type is tested as well as the text, so a missing or non-string field fails by
            // itself and does not depend on how the empty string compares.
            if (!d.value("authentication").isString()
                || answer != expectedAuthentication(m_password, session.salt, session.challenge)) {
                closeSession(session, 4009, QStringLiteral("Authentication failed."));
                return;
            }
        }
        // Without the field the session keeps AllLowVolume, which is 2047 (bits 0 to 10).
        // InputVolumeMeters is 65536, outside that mask, so a client has to ask for it. A mask of
        // 0 turns all events off.
        if (d.contains("eventSubscriptions"))
            session.subscriptions = d.value("eventSubscriptions").toInt();
        session.identified = true;
        send(socket, 2, QJsonObject{{"negotiatedRpcVersion", 1}});
        return;
    }
    // Has to stand after the Identify branch, or no client could get in, and before the others. An
    // unknown op sent too early thus ends with 4007, not 4006.
    if (!session.identified) {
        closeSession(session, 4007,
                     QStringLiteral("You attempted to send a non-Identify message while not identified."));
        return;
    }
    // Reidentify changes the event mask of a running session without a new password check. If the
    // field is missing, the current mask stays. The answer is the same Identified message as after
    // Identify.
    if (op == 3) {
        if (d.contains("eventSubscriptions"))
            session.subscriptions = d.value("eventSubscriptions").toInt();
        send(socket, 2, QJsonObject{{"negotiatedRpcVersion", 1}});
        return;
    }
    // Request is the one op left at this point; op 8, for instance, closes the session with 4006.
    if (op != 6) {
        closeSession(session, 4006, QStringLiteral("Your request's op code is unknown."));
        return;
    }
    // Both fields are needed for an answer the client can match, so their absence ends the
    // session. Faults inside a request are milder: they come back as a failed status and the
    // session goes on.
    if (!d.value("requestType").isString() || !d.value("requestId").isString()) {
        closeSession(session, 4003, QStringLiteral("Your request is missing a `requestType` or `requestId`."));
        return;
    }
    const QString type = d.value("requestType").toString();
    // A missing requestData becomes an empty object, and the handler then reports the fields it
    // needs with code 300.
    const Result result = runRequest(type, d.value("requestData").toObject());
    // Code 100 is the success value a Result starts with; any other code makes "result" false.
    QJsonObject status{{"result", result.code == 100}, {"code", result.code}};
    if (!result.comment.isEmpty())
        status.insert("comment", result.comment);
    // The requestId is echoed unchanged, as clients pair answers with requests by it.
    QJsonObject response{{"requestType", type}, {"requestId", d.value("requestId")}, {"requestStatus", status}};
    if (result.hasData)
        response.insert("responseData", result.data);
    // The response goes out before the events, though the model has already changed. The events
    // reach all subscribed sessions, including the one that made the request.
    send(socket, 7, response);
    for (const auto &event : result.events)
        emitEvent(event.first, event.second);
}

// Maps an event name to its subscription bit by the first test that matches, so narrow prefixes
// must come before wide ones. SceneItem and SceneCollectionListChanged would otherwise be caught
// by "Scene", and InputVolumeMeters by "Input".
int OBSStandIn::categoryOf(const QString &eventType)
{
    // The suffix alone is not enough: InputMuteStateChanged has it too, but lacks an output prefix
    // and goes on to Inputs, as StudioModeStateChanged goes on to Ui.
    if (eventType.endsWith("StateChanged")
        && (eventType.startsWith("Record") || eventType.startsWith("Stream") || eventType.startsWith("Virtualcam")
            || eventType.startsWith("ReplayBuffer")))
        return Outputs;
    if (eventType.startsWith("SceneItem"))
        return SceneItems;
    if (eventType.startsWith("CurrentSceneCollection") || eventType == "SceneCollectionListChanged"
        || eventType.startsWith("CurrentProfile") || eventType == "ProfileListChanged")
        return Config;
    if (eventType.startsWith("Scene") || eventType.startsWith("CurrentProgramScene")
        || eventType.startsWith("CurrentPreviewScene"))
        return Scenes;
    if (eventType == "InputVolumeMeters")
        return InputVolumeMeters;
    if (eventType.startsWith("Input"))
        return Inputs;
    if (eventType.startsWith("MediaInput"))
        return MediaInputs;
    if (eventType == "StudioModeStateChanged" || eventType == "ScreenshotSaved")
        return Ui;
    // Names that match nothing above count as General, so a made-up event still reaches clients
    // with the default mask.
    return General;
}

void OBSStandIn::emitEvent(const QString &eventType, const QJsonObject &eventData)
{
    const int category = categoryOf(eventType);
    const QJsonObject d{{"eventType", eventType}, {"eventIntent", category}, {"eventData", eventData}};
    for (const Session &session : qAsConst(m_sessions)) {
        // The category is a single bit tested against the mask. A client subscribed with 64
        // (Outputs) gets RecordStateChanged, but not InputMuteStateChanged, whose category is 8.
        if (session.identified && (session.subscriptions & category))
            send(session.socket, 5, d);
    }
}

// Adds no envelope and ignores the event masks, so the text need not even be JSON.
void OBSStandIn::sendRaw(const QString &text)
{
    for (const Session &session : qAsConst(m_sessions)) {
        if (session.identified)
            session.socket->sendTextMessage(text);
    }
}

QJsonArray OBSStandIn::sceneList() const
{
    // OBS lists scenes bottom first, each with its index.
    QJsonArray list;
    // The model keeps scenes top first, so the loop runs backwards while the index stays the
    // position in the model. The default scenes give Interview with index 1, then Scene with index
    // 0.
    for (int i = m_model.scenes.size() - 1; i >= 0; --i)
        list.append(QJsonObject{{"sceneIndex", i}, {"sceneName", m_model.scenes.at(i)}});
    return list;
}

// The pointer refers to the element inside m_model.inputs and holds only until that list changes.
// It is null for an unknown name; runRequest uses it just as a test of existence.
QJsonObject *OBSStandIn::findInput(const QString &name)
{
    for (QJsonObject &input : m_model.inputs) {
        if (input.value("inputName").toString() == name)
            return &input;
    }
    return nullptr;
}

// Runs one request against the model. The lambdas share the one Result r, and ok and fail return a
// copy of it, so a handler has to set r.events before it calls ok(). Failures return before the
// model is changed.
OBSStandIn::Result OBSStandIn::runRequest(const QString &type, const QJsonObject &data)
{
    Result r;
    // An empty response clears hasData, so onText leaves "responseData" out altogether instead of
    // sending an empty object.
    auto ok = [&r](const QJsonObject &response = QJsonObject(), bool hasData = true) {
        r.data = response;
        r.hasData = hasData && !response.isEmpty();
        return r;
    };
    auto fail = [&r](int code, const QString &comment) {
        r.code = code;
        r.comment = comment;
        return r;
    };
    // False for a missing field and for one that is not a string, with out left unchanged. An
    // empty string passes and is then turned down by the name lookup as unknown.
    auto requireText = [&](const char *key, QString &out) {
        if (!data.value(key).isString())
            return false;
        out = data.value(key).toString();
        return true;
    };
    // Flips the model's flag in place, then describes both steps from the new value. With
    // recording false, active becomes true: the first event carries outputActive false and
    // STARTING, the second true and STARTED, and the response says true. The next toggle gives
    // true with STOPPING, then false with STOPPED.
    auto outputToggle = [&](bool &active, const QString &event, bool withPath) {
        active = !active;
        const QString base = QStringLiteral("OBS_WEBSOCKET_OUTPUT_");
        QJsonObject starting{{"outputActive", !active}, {"outputState", base + (active ? "STARTING" : "STOPPING")}};
        QJsonObject done{{"outputActive", active}, {"outputState", base + (active ? "STARTED" : "STOPPED")}};
        // The path is null in the intermediate state and known in the final one. The file name is
        // fixed, so a test can predict the path from recordDirectory.
        if (withPath) {
            starting.insert("outputPath", QJsonValue());
            done.insert("outputPath", m_model.recordDirectory + "/2026-01-01 10-00-00.mkv");
        }
        r.events = {{event, starting}, {event, done}};
        return ok(QJsonObject{{"outputActive", active}});
    };

    // Comes first, so that an unlisted type gets 204, while a listed type without a branch below
    // reaches the plain success at the end.
    if (!requestTypes().contains(type))
        return fail(204, QStringLiteral("Your request type is not valid."));

    QString name;
    // availableRequests comes out of a QSet, so its order is not defined and tests should not
    // compare it as a sequence.
    if (type == "GetVersion")
        return ok({{"obsVersion", "29.0.2"},
                   {"obsWebSocketVersion", "5.1.0"},
                   {"rpcVersion", 1},
                   {"availableRequests",
                    QJsonArray::fromStringList(QStringList(requestTypes().begin(), requestTypes().end()))},
                   {"supportedImageFormats", QJsonArray{"png", "jpg"}},
                   {"platform", "linux"},
                   {"platformDescription", "Debian GNU/Linux 12"}});
    if (type == "GetRecordDirectory")
        return ok({{"recordDirectory", m_model.recordDirectory}});
    if (type == "GetStreamStatus")
        return ok({{"outputActive", m_model.streaming},
                   {"outputReconnecting", false},
                   {"outputTimecode", "00:00:00.000"},
                   {"outputDuration", 0},
                   {"outputCongestion", 0},
                   {"outputBytes", 0},
                   {"outputSkippedFrames", 0},
                   {"outputTotalFrames", 0}});
    if (type == "GetRecordStatus")
        return ok({{"outputActive", m_model.recording},
                   {"outputPaused", m_model.recordPaused},
                   {"outputTimecode", "00:00:00.000"},
                   {"outputDuration", 0},
                   {"outputBytes", 0}});
    if (type == "GetReplayBufferStatus")
        return ok({{"outputActive", m_model.replayBuffer}});
    if (type == "GetVirtualCamStatus")
        return ok({{"outputActive", m_model.virtualCam}});
    if (type == "GetStudioModeEnabled")
        return ok({{"studioModeEnabled", m_model.studioMode}});
    if (type == "GetSceneCollectionList")
        return ok({{"currentSceneCollectionName", m_model.sceneCollection},
                   {"sceneCollections", QJsonArray::fromStringList(m_model.sceneCollections)}});
    // Outside studio mode the preview scene is sent as null, although the model still holds a name
    // for it.
    if (type == "GetSceneList")
        return ok({{"currentProgramSceneName", m_model.programScene},
                   {"currentPreviewSceneName", m_model.studioMode ? QJsonValue(m_model.previewScene) : QJsonValue()},
                   {"scenes", sceneList()}});
    if (type == "GetGroupList")
        return ok({{"groups", QJsonArray::fromStringList(m_model.groups)}});
    if (type == "GetInputList") {
        QJsonArray inputs;
        for (const QJsonObject &input : qAsConst(m_model.inputs)) {
            // The filter compares the versioned kind exactly: "text_ft2_source_v2" finds Title,
            // "text_ft2_source" finds nothing. Without the field the whole list is returned.
            if (!data.contains("inputKind") || input.value("inputKind") == data.value("inputKind"))
                inputs.append(input);
        }
        return ok({{"inputs", inputs}});
    }
    if (type == "GetInputKindList") {
        const bool unversioned = data.value("unversioned").toBool();
        QJsonArray kinds;
        for (const QJsonObject &input : qAsConst(m_model.inputs))
            kinds.append(input.value(unversioned ? "unversionedInputKind" : "inputKind"));
        return ok({{"inputKinds", kinds}});
    }
    if (type == "GetTransitionKindList")
        return ok({{"transitionKinds", QJsonArray{"cut_transition", "fade_transition", "swipe_transition"}}});
    if (type == "GetSceneTransitionList")
        return ok({{"currentSceneTransitionName", "Fade"},
                   {"currentSceneTransitionKind", "fade_transition"},
                   {"transitions", QJsonArray{QJsonObject{{"transitionName", "Cut"},
                                                          {"transitionKind", "cut_transition"},
                                                          {"transitionFixed", true},
                                                          {"transitionConfigurable", false}},
                                              QJsonObject{{"transitionName", "Fade"},
                                                          {"transitionKind", "fade_transition"},
                                                          {"transitionFixed", false},
                                                          {"transitionConfigurable", true}}}}});
    if (type == "GetCurrentSceneTransition")
        return ok({{"transitionName", "Fade"},
                   {"transitionKind", "fade_transition"},
                   {"transitionFixed", false},
                   {"transitionDuration", 300},
                   {"transitionConfigurable", true},
                   {"transitionSettings", QJsonObject()}});
    // The two requests are not interchangeable. GetSceneItemList for the group Cameras fails with
    // 600, and so does GetGroupSceneItemList for Scene, even though both names have items in the
    // model.
    if (type == "GetSceneItemList" || type == "GetGroupSceneItemList") {
        if (!requireText("sceneName", name))
            return fail(300, QStringLiteral("Your request is missing the `sceneName` field."));
        const bool group = m_model.groups.contains(name);
        if (!m_model.sceneItems.contains(name) || (type == "GetGroupSceneItemList") != group)
            return fail(600, QStringLiteral("No source was found by the name of `%1`.").arg(name));
        return ok({{"sceneItems", m_model.sceneItems.value(name)}});
    }
    if (type == "GetInputMute" || type == "ToggleInputMute") {
        if (!requireText("inputName", name))
            return fail(300, QStringLiteral("Your request is missing the `inputName` field."));
        if (!findInput(name))
            return fail(600, QStringLiteral("No source was found by the name of `%1`.").arg(name));
        if (type == "ToggleInputMute") {
            // An input that is not in the hash counts as unmuted, so the first toggle stores true.
            // The event and the response below read the hash afterwards and thus carry the new
            // state.
            m_model.muted[name] = !m_model.muted.value(name);
            r.events = {
                {"InputMuteStateChanged", QJsonObject{{"inputName", name}, {"inputMuted", m_model.muted.value(name)}}}};
        }
        return ok({{"inputMuted", m_model.muted.value(name)}});
    }
    if (type == "ToggleRecord")
        return outputToggle(m_model.recording, "RecordStateChanged", true);
    if (type == "ToggleStream")
        return outputToggle(m_model.streaming, "StreamStateChanged", false);
    if (type == "ToggleVirtualCam")
        return outputToggle(m_model.virtualCam, "VirtualcamStateChanged", false);
    if (type == "SetStudioModeEnabled") {
        if (!data.value("studioModeEnabled").isBool())
            return fail(300, QStringLiteral("Your request is missing the `studioModeEnabled` field."));
        const bool enabled = data.value("studioModeEnabled").toBool();
        // Setting the value it already has succeeds without an event, so a test waiting for
        // StudioModeStateChanged must really change the mode.
        if (enabled != m_model.studioMode) {
            m_model.studioMode = enabled;
            r.events = {{"StudioModeStateChanged", QJsonObject{{"studioModeEnabled", enabled}}}};
        }
        return ok();
    }
    if (type == "TriggerStudioModeTransition") {
        if (!m_model.studioMode)
            return fail(506, QStringLiteral("Studio mode is not active."));
        // The preview scene itself stays as it was. The event is sent even when both scenes were
        // already the same.
        m_model.programScene = m_model.previewScene;
        r.events = {{"CurrentProgramSceneChanged", QJsonObject{{"sceneName", m_model.programScene}}}};
        return ok();
    }
    if (type == "SetCurrentProgramScene") {
        if (!requireText("sceneName", name))
            return fail(300, QStringLiteral("Your request is missing the `sceneName` field."));
        // Groups are not in scenes, so Cameras is refused here with 600 like an unknown name.
        if (!m_model.scenes.contains(name))
            return fail(600, QStringLiteral("No source was found by the name of `%1`.").arg(name));
        m_model.programScene = name;
        r.events = {{"CurrentProgramSceneChanged", QJsonObject{{"sceneName", name}}}};
        return ok();
    }
    if (type == "SetSceneItemEnabled") {
        if (!requireText("sceneName", name) || !data.value("sceneItemId").isDouble()
            || !data.value("sceneItemEnabled").isBool())
            return fail(300, QStringLiteral("Your request is missing a field."));
        // An unknown name yields an empty array, so the loop is skipped and the 600 below answers
        // for it. Group names work too, since sceneItems holds both kinds.
        QJsonArray items = m_model.sceneItems.value(name);
        for (int i = 0; i < items.size(); ++i) {
            QJsonObject entry = items.at(i).toObject();
            if (entry.value("sceneItemId").toInt() == data.value("sceneItemId").toInt()) {
                entry.insert("sceneItemEnabled", data.value("sceneItemEnabled"));
                // Both entry and items are copies, so the change has to be written back twice: the
                // entry into the array, then the array into the map. Without either step the model
                // would keep the old state while the event reported the new one.
                items.replace(i, entry);
                m_model.sceneItems.insert(name, items);
                r.events = {
                    {"SceneItemEnableStateChanged", QJsonObject{{"sceneName", name},
                                                                {"sceneItemId", entry.value("sceneItemId")},
                                                                {"sceneItemEnabled", data.value("sceneItemEnabled")}}}};
                return ok();
            }
        }
        return fail(600, QStringLiteral("No scene items were found in the specified scene by that ID."));
    }
    // Only the refusal is special here. In studio mode the request falls through to the general
    // success below, and the position is not stored.
    if (type == "SetTBarPosition" && !m_model.studioMode)
        return fail(506, QStringLiteral("Studio mode is not active."));
    // The rest of the protocol is accepted without effect on the model.
    return ok();
}

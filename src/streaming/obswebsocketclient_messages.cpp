/*
 * Turns JSON received from obs-websocket into Qt signals. handleEvents takes an event object that
 * is already unpacked, while handleRequestResponse takes the raw message and unpacks it itself.
 * Both pick a case by comparing a type string, read the fields through the OBSJson helpers and
 * emit what they found, and a type with no case ends without a signal. Neither method writes to a
 * member, so whatever state the application keeps lives with the listeners.
 */
#include "streaming/obswebsocketclient.h"

#include <QHash>
#include <QJsonDocument>
#include <functional>

using namespace OBSJson;

namespace {

// Output states are matched by exact text. A state outside these five, such as an output that is
// still starting, matches nothing and emits nothing, so listeners keep the last value they were
// given.
const QString kStarted = QStringLiteral("OBS_WEBSOCKET_OUTPUT_STARTED");
const QString kReconnected = QStringLiteral("OBS_WEBSOCKET_OUTPUT_RECONNECTED");
const QString kStopped = QStringLiteral("OBS_WEBSOCKET_OUTPUT_STOPPED");
const QString kPaused = QStringLiteral("OBS_WEBSOCKET_OUTPUT_PAUSED");
const QString kResumed = QStringLiteral("OBS_WEBSOCKET_OUTPUT_RESUMED");

QStringList textList(const QJsonObject &o, const QString &key)
{
    return texts(o, key);
}

// The result has as many items as the array, in the same order. A missing or non-array
// "sceneItems" gives an empty list, and an element that is not an object still adds an item, built
// from an empty object.
QList<OBSSceneItem> sceneItems(const QJsonObject &o)
{
    QList<OBSSceneItem> items;
    const QJsonArray array = o.value(QStringLiteral("sceneItems")).toArray();
    for (const QJsonValue &element : array)
        items.append(OBSSceneItem(element.toObject()));
    return items;
}

// Events we know and deliberately leave alone: nothing in the application follows them.
const QSet<QString> &droppedEvents()
{
    // Built on the first call and kept for the life of the program, which makes returning a
    // reference valid. handleEvents looks here first, so a name listed here stays silent even if a
    // handler is added for it; following such an event means removing it from this set too.
    static const QSet<QString> events{
        QStringLiteral("CurrentProfileChanging"),
        QStringLiteral("CurrentProfileChanged"),
        QStringLiteral("ProfileListChanged"),
        QStringLiteral("InputActiveStateChanged"),
        QStringLiteral("InputShowStateChanged"),
        QStringLiteral("InputAudioBalanceChanged"),
        QStringLiteral("InputVolumeMeters"),
        QStringLiteral("CurrentSceneTransitionChanged"),
        QStringLiteral("CurrentSceneTransitionDurationChanged"),
        QStringLiteral("SceneTransitionStarted"),
        QStringLiteral("SceneTransitionEnded"),
        QStringLiteral("SceneTransitionVideoEnded"),
        QStringLiteral("SourceFilterListReindexed"),
        QStringLiteral("SourceFilterCreated"),
        QStringLiteral("SourceFilterRemoved"),
        QStringLiteral("SourceFilterNameChanged"),
        QStringLiteral("SourceFilterEnableStateChanged"),
        QStringLiteral("ReplayBufferSaved"),
        QStringLiteral("SceneItemTransformChanged"),
    };
    return events;
}

} // namespace

void OBSWebSocketClient::handleEvents(const QJsonObject &d)
{
    const QString type = text(d, QStringLiteral("eventType"));
    const QJsonObject ed = object(d, QStringLiteral("eventData"));
    // This test comes before the handler table because the table is rebuilt on each call. Dropped
    // events, which can arrive in great numbers (InputVolumeMeters), cost one hash lookup.
    if (type.isEmpty() || droppedEvents().contains(type))
        return;
    // The three readers hold a reference to ed and are valid only within this call.
    auto s = [&ed](const char *key) { return text(ed, QString::fromLatin1(key)); };
    auto b = [&ed](const char *key) { return boolean(ed, QString::fromLatin1(key)); };
    auto i = [&ed](const char *key) { return integer(ed, QString::fromLatin1(key)); };

    using Handler = std::function<void()>;
    // The handlers capture this call's locals by reference, so the table cannot be made static: a
    // later call would read variables that no longer exist. Argument order differs between signals
    // and the compiler does not catch a swap of two strings. SceneNameChanged passes the old name
    // and then the new one, while InputNameChanged passes the new name first.
    const QHash<QString, Handler> handlers{
        {"ExitStarted", [&] { emit sigExitStarted(); }},
        {"CurrentSceneCollectionChanging", [&] { emit sigCurrentSceneCollectionChanging(s("sceneCollectionName")); }},
        {"CurrentSceneCollectionChanged", [&] { emit sigCurrentSceneCollectionChanged(s("sceneCollectionName")); }},
        {"SceneCollectionListChanged", [&] { emit sigSceneCollectionListChanged(textList(ed, "sceneCollections")); }},
        {"SceneCreated", [&] { emit sigSceneCreated(b("isGroup"), s("sceneName")); }},
        {"SceneRemoved", [&] { emit sigSceneRemoved(b("isGroup"), s("sceneName")); }},
        {"SceneNameChanged", [&] { emit sigSceneNameChanged(s("oldSceneName"), s("sceneName")); }},
        {"CurrentProgramSceneChanged", [&] { emit sigCurrentProgramSceneChanged(s("sceneName")); }},
        {"CurrentPreviewSceneChanged", [&] { emit sigCurrenePreviewSceneChanged(s("sceneName")); }},
        {"SceneListChanged", [&] { emit sigSceneListChanged(array(ed, "scenes")); }},
        {"InputCreated", [&] { emit sigInputCreated(OBSInput(ed)); }},
        {"InputRemoved", [&] { emit sigInputRemoved(s("inputName")); }},
        {"InputNameChanged", [&] { emit sigInputNameChanged(s("inputName"), s("oldInputName")); }},
        {"InputMuteStateChanged", [&] { emit sigInputMuteStateChanged(b("inputMuted"), s("inputName")); }},
        {"InputVolumeChanged",
         [&] {
             // The same volume in two units: about -6 dB corresponds to a multiplier of 0.5.
             emit sigInputVolumeChanged(s("inputName"), number(ed, "inputVolumeDb"), number(ed, "inputVolumeMul"));
         }},
        {"InputAudioSyncOffsetChanged",
         [&] { emit sigInputAudioSyncOffsetChanged(i("inputAudioSyncOffset"), s("inputName")); }},
        {"InputAudioTracksChanged",
         [&] { emit sigInputAudioTracksChanged(object(ed, "inputAudioTracks"), s("inputName")); }},
        {"InputAudioMonitorTypeChanged",
         [&] { emit sigInputAudioMonitorTypeChanged(s("inputName"), s("monitorType")); }},
        {"StreamStateChanged",
         [&] {
             // A reconnect counts as streaming again. Started, reconnected, stopped gives true,
             // true, false, so a listener may see true twice in a row.
             const QString state = s("outputState");
             if (state == kStarted || state == kReconnected)
                 emit sigOBSStreamStateChanged(true);
             else if (state == kStopped)
                 emit sigOBSStreamStateChanged(false);
         }},
        {"RecordStateChanged",
         [&] {
             // Recording and pause are two separate flags, driven by one event.
             const QString state = s("outputState");
             if (state == kStarted) {
                 emit sigOBSRecordStateChanged(true);
             } else if (state == kStopped) {
                 emit sigOBSRecordStateChanged(false);
                 // A recording can be stopped while paused, and no resumed state need come first.
                 // Without this line, started, paused, stopped would leave listeners with a pause
                 // that never ends.
                 emit sigOBSPauseStateChanged(false);
             } else if (state == kPaused) {
                 // The record flag is left alone, since a paused recording is still an active one.
                 emit sigOBSPauseStateChanged(true);
             } else if (state == kResumed) {
                 emit sigOBSPauseStateChanged(false);
             }
         }},
        {"ReplayBufferStateChanged",
         [&] {
             const QString state = s("outputState");
             if (state == kStarted)
                 emit sigOBSReplayBufferStateChanged(true);
             else if (state == kStopped)
                 emit sigOBSReplayBufferStateChanged(false);
         }},
        {"VirtualcamStateChanged",
         [&] {
             const QString state = s("outputState");
             if (state == kStarted)
                 emit sigOBSVirtualcamStateChanged(true);
             else if (state == kStopped)
                 emit sigOBSVirtualcamStateChanged(false);
         }},
        {"SceneItemCreated",
         [&] { emit sigSceneItemCreated(i("sceneItemId"), i("sceneItemIndex"), s("sceneName"), s("sourceName")); }},
        {"SceneItemRemoved", [&] { emit sigSceneItemRemoved(i("sceneItemId"), s("sceneName"), s("sourceName")); }},
        {"SceneItemListReindexed", [&] { emit sigSceneItemListReindexed(sceneItems(ed), s("sceneName")); }},
        {"SceneItemEnableStateChanged",
         [&] { emit sigSceneItemEnableStateChanged(b("sceneItemEnabled"), i("sceneItemId"), s("sceneName")); }},
        {"SceneItemLockStateChanged",
         [&] { emit sigSceneItemLockStateChanged(i("sceneItemId"), b("sceneItemLocked"), s("sceneName")); }},
        {"SceneItemSelected", [&] { emit sigSceneItemSelected(i("sceneItemId"), s("sceneName")); }},
        {"MediaInputPlaybackStarted", [&] { emit sigMediaInputPlaybackStarted(s("inputName")); }},
        {"MediaInputPlaybackEnded", [&] { emit sigMediaInputPlaybackEnded(s("inputName")); }},
        {"MediaInputActionTriggered", [&] { emit sigMediaInputActionTriggered(s("inputName"), s("mediaAction")); }},
        {"StudioModeStateChanged", [&] { emit sigOBSStudioModeStateChanged(b("studioModeEnabled")); }},
        {"ScreenshotSaved", [&] { emit sigScreenshotSaved(s("savedScreenshotPath")); }},
    };
    // constFind tells an unknown type from a known one. Reading through operator[] would give an
    // empty std::function for an unknown type, and calling that throws.
    const auto handler = handlers.constFind(type);
    if (handler != handlers.constEnd())
        (*handler)();
}

// Needs the whole message, not just its data, because OBSVersion, OBSOutputStatus, OBSScenes and
// OBSTransition are built from the full text. The request id goes first in each signal so that a
// caller can match the answer to its request. Answers to requests that only change something, such
// as SetInputMute, have no branch here; their effect shows up through handleEvents.
void OBSWebSocketClient::handleRequestResponse(const QString &message)
{
    const QJsonObject d = getMessageData(message);
    const QString requestId = text(d, QStringLiteral("requestId"));
    const QString type = text(d, QStringLiteral("requestType"));
    const QJsonObject rd = object(d, QStringLiteral("responseData"));
    // Only a "result" that is present and false counts as a refusal. An answer without that field
    // is handled as a success.
    const QJsonObject status = object(d, QStringLiteral("requestStatus"));
    // A failed request carries no data; passing it on as an empty answer would overwrite what
    // the listeners know (an active recording would read as stopped).
    if (status.contains(QStringLiteral("result")) && !boolean(status, QStringLiteral("result"))) {
        qWarning().noquote() << "OBS Studio refused the request" << type << "code"
                             << integer(status, QStringLiteral("code")) << text(status, QStringLiteral("comment"));
        // A caller waiting for its request id gets no signal from here after a refusal; the
        // warning is the only trace.
        return;
    }

    // At most one branch runs. GetSceneCollectionList serves both getCurrentSceneCollection and
    // getSceneCollectionList, so its signal carries the current name as well as the list.
    if (type == QLatin1String("GetVersion"))
        emit sigGetVersion(requestId, OBSVersion(message));
    else if (type == QLatin1String("GetRecordDirectory"))
        emit sigGetRecordDirectory(requestId, text(rd, "recordDirectory"));
    else if (type == QLatin1String("GetStreamStatus"))
        emit sigGetStreamStatus(requestId, OBSOutputStatus(message));
    else if (type == QLatin1String("GetRecordStatus"))
        emit sigGetRecordStatus(requestId, OBSOutputStatus(message));
    else if (type == QLatin1String("GetReplayBufferStatus"))
        emit sigGetReplayBufferStatus(requestId, boolean(rd, "outputActive"));
    else if (type == QLatin1String("GetVirtualCamStatus"))
        emit sigGetVirtualCamStatus(requestId, boolean(rd, "outputActive"));
    else if (type == QLatin1String("GetStudioModeEnabled"))
        emit sigGetStudioModeEnabled(requestId, boolean(rd, "studioModeEnabled"));
    else if (type == QLatin1String("GetSceneCollectionList"))
        emit sigGetSceneCollectionList(requestId, text(rd, "currentSceneCollectionName"),
                                       textList(rd, "sceneCollections"));
    else if (type == QLatin1String("GetSceneList"))
        emit sigGetSceneList(requestId, OBSScenes(message));
    else if (type == QLatin1String("GetSceneItemList"))
        emit sigGetSceneItemList(requestId, sceneItems(rd));
    else if (type == QLatin1String("GetGroupSceneItemList"))
        emit sigGetGroupSceneItemList(requestId, sceneItems(rd));
    else if (type == QLatin1String("GetInputList")) {
        QList<OBSInput> inputs;
        // This local hides the array() helper that handleEvents uses, so the helper cannot be
        // called by its plain name inside this branch.
        const QJsonArray array = rd.value(QStringLiteral("inputs")).toArray();
        for (const QJsonValue &element : array)
            inputs.append(OBSInput(element.toObject()));
        // Emitted for an empty list too, so listeners can clear what they showed before.
        emit sigGetInputList(requestId, inputs);
    } else if (type == QLatin1String("GetInputMute"))
        emit sigGetInputMute(requestId, boolean(rd, "inputMuted"));
    else if (type == QLatin1String("GetGroupList"))
        emit sigGetGroupList(requestId, textList(rd, "groups"));
    else if (type == QLatin1String("GetInputKindList"))
        emit sigGetInputKindList(requestId, textList(rd, "inputKinds"));
    else if (type == QLatin1String("GetTransitionKindList"))
        emit sigGetTransitionKindList(requestId, textList(rd, "transitionKinds"));
    else if (type == QLatin1String("GetSceneTransitionList"))
        emit sigGetSceneTransitionList(requestId, OBSTransition(message));
    else if (type == QLatin1String("GetCurrentSceneTransition"))
        emit sigGetCurrentSceneTransition(requestId, OBSTransitionSettings(rd));
}

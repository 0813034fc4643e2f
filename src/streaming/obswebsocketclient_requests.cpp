/*
 * Packs arguments into JSON objects under the protocol's field names and hands them to
 * sendRequest, whose string is returned unchanged. The answer is not the return value:
 * handleRequestResponse turns the answers it knows into signals carrying the request id, and
 * changes made in OBS come back as events through handleEvents. Arguments are mostly passed on
 * unchecked, so a bad name or value is left for OBS to refuse. A few methods leave a field out
 * when its argument means "not given", and setTBarPosition can return without sending. No method
 * keeps state between calls.
 */
#include "streaming/obswebsocketclient.h"

// One method per obs-websocket 5 request type. Each builds the request data from its arguments
// and sends it with the caller's request id, which comes back with the answer.

using Data = QJsonObject;

// General
QString OBSWebSocketClient::getVersion(QString id)
{
    // An empty object stands for a request without data. The type string must match the one
    // handleRequestResponse compares with, or the answer raises no signal.
    return sendRequest("GetVersion", {}, id);
}
QString OBSWebSocketClient::getStats(QString id)
{
    return sendRequest("GetStats", {}, id);
}
// The caller's object is nested one level down: {"a": 1} is sent as {"eventData": {"a": 1}}.
QString OBSWebSocketClient::broadcastCustomEvent(QJsonObject eventData, QString id)
{
    return sendRequest("BroadcastCustomEvent", Data{{"eventData", eventData}}, id);
}
// The requestType argument is the vendor's own request name and travels inside the data. The outer
// type stays CallVendorRequest, and that is the type the answer carries as well.
QString OBSWebSocketClient::callVendorRequest(QString vendorName, QString requestType, QJsonObject requestData,
                                              QString id)
{
    return sendRequest("CallVendorRequest",
                       Data{{"vendorName", vendorName}, {"requestType", requestType}, {"requestData", requestData}},
                       id);
}
QString OBSWebSocketClient::getHotkeyList(QString id)
{
    return sendRequest("GetHotkeyList", {}, id);
}
// The name is OBS's internal hotkey name, as listed by getHotkeyList, not a key combination.
QString OBSWebSocketClient::triggerHotkeyByName(QString hotkeyName, QString id)
{
    return sendRequest("TriggerHotkeyByName", Data{{"hotkeyName", hotkeyName}}, id);
}
// Both fields are sent each time, zero included. The pause takes place in OBS's handling of
// requests, not in the calling code.
QString OBSWebSocketClient::sleep(int sleepMillis, int sleepFrames, QString id)
{
    return sendRequest("Sleep", Data{{"sleepMillis", sleepMillis}, {"sleepFrames", sleepFrames}}, id);
}

// Configuration
QString OBSWebSocketClient::getPersistentData(QString realm, QString slotName, QString id)
{
    return sendRequest("GetPersistentData", Data{{"realm", realm}, {"slotName", slotName}}, id);
}
// The value has to be a JSON object, so a plain number or text needs wrapping, for example as
// {"value": 5}. Realm and slot name together identify the entry, and getPersistentData needs the
// same pair to find it.
QString OBSWebSocketClient::setPersistentData(QString realm, QString slotName, QJsonObject slotValue, QString id)
{
    return sendRequest("SetPersistentData", Data{{"realm", realm}, {"slotName", slotName}, {"slotValue", slotValue}},
                       id);
}
// The current collection's name comes with the list.
QString OBSWebSocketClient::getCurrentSceneCollection(QString id)
{
    // Sends the same request as getSceneCollectionList, so both are answered by
    // sigGetSceneCollectionList, and only the request id tells the two apart.
    return sendRequest("GetSceneCollectionList", {}, id);
}
QString OBSWebSocketClient::getSceneCollectionList(QString id)
{
    return sendRequest("GetSceneCollectionList", {}, id);
}
// The switch is announced by sigCurrentSceneCollectionChanging and then
// sigCurrentSceneCollectionChanged. Scenes, inputs and item ids known from the old collection no
// longer apply after it.
QString OBSWebSocketClient::setCurrentSceneCollection(QString sceneCollectionName, QString id)
{
    return sendRequest("SetCurrentSceneCollection", Data{{"sceneCollectionName", sceneCollectionName}}, id);
}
// OBS also switches to the collection it creates, so the signals for a changed collection follow
// here too.
QString OBSWebSocketClient::createSceneCollection(QString sceneCollectionName, QString id)
{
    return sendRequest("CreateSceneCollection", Data{{"sceneCollectionName", sceneCollectionName}}, id);
}
QString OBSWebSocketClient::getProfileList(QString id)
{
    return sendRequest("GetProfileList", {}, id);
}
// Profile events are among droppedEvents(), so a successful switch raises no signal. The same
// holds for creating and removing a profile.
QString OBSWebSocketClient::setCurrentProfile(QString profileName, QString id)
{
    return sendRequest("SetCurrentProfile", Data{{"profileName", profileName}}, id);
}
QString OBSWebSocketClient::createProfile(QString profileName, QString id)
{
    return sendRequest("CreateProfile", Data{{"profileName", profileName}}, id);
}
QString OBSWebSocketClient::removeProfile(QString profileName, QString id)
{
    return sendRequest("RemoveProfile", Data{{"profileName", profileName}}, id);
}
QString OBSWebSocketClient::getProfileParameter(QString parameterCategory, QString parameterName, QString id)
{
    return sendRequest("GetProfileParameter",
                       Data{{"parameterCategory", parameterCategory}, {"parameterName", parameterName}}, id);
}
// The value always travels as text, so a number is passed as "30" rather than 30. An empty QString
// becomes an empty JSON string, not a JSON null.
QString OBSWebSocketClient::setProfileParameter(QString parameterCategory, QString parameterName,
                                                QString parameterValue, QString id)
{
    return sendRequest("SetProfileParameter",
                       Data{{"parameterCategory", parameterCategory},
                            {"parameterName", parameterName},
                            {"parameterValue", parameterValue}},
                       id);
}
QString OBSWebSocketClient::getVideoSettings(QString id)
{
    return sendRequest("GetVideoSettings", {}, id);
}
// Unlike the other setters that take an object, this one sends it as the whole request data
// without a wrapping key. The caller's keys must therefore be the request's own fields, for
// example {"baseWidth": 1920, "baseHeight": 1080}.
QString OBSWebSocketClient::setVideoSettings(QJsonObject videoSettings, QString id)
{
    return sendRequest("SetVideoSettings", videoSettings, id);
}
QString OBSWebSocketClient::getStreamServiceSettings(QString id)
{
    return sendRequest("GetStreamServiceSettings", {}, id);
}
// Which keys belong in the settings depends on the service type, so the two are sent together.
QString OBSWebSocketClient::setStreamServiceSettings(QString streamServiceType, QJsonObject streamServiceSettings,
                                                     QString id)
{
    return sendRequest("SetStreamServiceSettings",
                       Data{{"streamServiceType", streamServiceType}, {"streamServiceSettings", streamServiceSettings}},
                       id);
}
QString OBSWebSocketClient::getRecordDirectory(QString id)
{
    return sendRequest("GetRecordDirectory", {}, id);
}
// The path is used on the machine where OBS runs, which need not be this one. It is sent as given,
// with no conversion of separators.
QString OBSWebSocketClient::setRecordDirectory(QString recordDirectory, QString id)
{
    return sendRequest("SetRecordDirectory", Data{{"recordDirectory", recordDirectory}}, id);
}

// Sources
QString OBSWebSocketClient::getSourceActive(QString sourceName, QString id)
{
    return sendRequest("GetSourceActive", Data{{"sourceName", sourceName}}, id);
}
// Each optional number is tested on its own. With 640, -1 and -1 the data holds the source name,
// the format and imageWidth only. Zero counts as a given value and is sent.
QString OBSWebSocketClient::getSourceScreenshot(QString sourceName, QString imageFormat, int imageWidth,
                                                int imageHeight, int imageCompressionQuality, QString id)
{
    Data data{{"sourceName", sourceName}, {"imageFormat", imageFormat}};
    // Negative numbers mean "OBS's own choice".
    if (imageWidth >= 0)
        data.insert("imageWidth", imageWidth);
    if (imageHeight >= 0)
        data.insert("imageHeight", imageHeight);
    if (imageCompressionQuality >= 0)
        data.insert("imageCompressionQuality", imageCompressionQuality);
    return sendRequest("GetSourceScreenshot", data, id);
}
// OBS writes the file itself, so the path must make sense on its machine. The image does not pass
// through this client.
QString OBSWebSocketClient::saveSourceScreenshot(QString sourceName, QString imageFormat, QString imageFilePath,
                                                 int imageWidth, int imageHeight, int imageCompressionQuality,
                                                 QString id)
{
    Data data{{"sourceName", sourceName}, {"imageFormat", imageFormat}, {"imageFilePath", imageFilePath}};
    // -1 means "OBS's own choice".
    if (imageWidth != -1)
        data.insert("imageWidth", imageWidth);
    // Width and height are independent: 1280 with -1 sends just the width and leaves the height to
    // OBS.
    if (imageHeight != -1)
        data.insert("imageHeight", imageHeight);
    if (imageCompressionQuality != -1)
        data.insert("imageCompressionQuality", imageCompressionQuality);
    return sendRequest("SaveSourceScreenshot", data, id);
}

// Scenes
QString OBSWebSocketClient::getSceneList(QString id)
{
    return sendRequest("GetSceneList", {}, id);
}
// Lists the names that getGroupSceneItemList accepts.
QString OBSWebSocketClient::getGroupList(QString id)
{
    return sendRequest("GetGroupList", {}, id);
}
QString OBSWebSocketClient::getCurrentProgramScene(QString id)
{
    return sendRequest("GetCurrentProgramScene", {}, id);
}
// The change is reported by sigCurrentProgramSceneChanged, which also fires when somebody switches
// scenes in OBS itself.
QString OBSWebSocketClient::setCurrentProgramScene(QString sceneName, QString id)
{
    return sendRequest("SetCurrentProgramScene", Data{{"sceneName", sceneName}}, id);
}
QString OBSWebSocketClient::getCurrentPreviewScene(QString id)
{
    return sendRequest("GetCurrentPreviewScene", {}, id);
}
// A preview scene exists only in studio mode. Outside it OBS refuses the request, and
// handleRequestResponse logs the refusal.
QString OBSWebSocketClient::setCurrentPreviewScene(QString sceneName, QString id)
{
    return sendRequest("SetCurrentPreviewScene", Data{{"sceneName", sceneName}}, id);
}
QString OBSWebSocketClient::createScene(QString sceneName, QString id)
{
    return sendRequest("CreateScene", Data{{"sceneName", sceneName}}, id);
}
QString OBSWebSocketClient::removeScene(QString sceneName, QString id)
{
    return sendRequest("RemoveScene", Data{{"sceneName", sceneName}}, id);
}
// Requests address scenes by name, so once OBS has renamed the scene, later requests must use the
// new name. sigSceneNameChanged reports the old name first, then the new one.
QString OBSWebSocketClient::setSceneName(QString sceneName, QString newSceneName, QString id)
{
    return sendRequest("SetSceneName", Data{{"sceneName", sceneName}, {"newSceneName", newSceneName}}, id);
}
QString OBSWebSocketClient::getSceneSceneTransitionOverride(QString sceneName, QString id)
{
    return sendRequest("GetSceneSceneTransitionOverride", Data{{"sceneName", sceneName}}, id);
}
QString OBSWebSocketClient::setSceneSceneTransitionOverride(QString sceneName, QString transitionName,
                                                            int transitionDuration, QString id)
{
    Data data{{"sceneName", sceneName}, {"transitionName", transitionName}};
    // A negative duration leaves the field out, while 0 is sent as a real duration. The transition
    // name is sent in both cases.
    if (transitionDuration >= 0)
        data.insert("transitionDuration", transitionDuration);
    return sendRequest("SetSceneSceneTransitionOverride", data, id);
}

// Inputs
QString OBSWebSocketClient::getInputList(QString inputKind, QString id)
{
    Data data;
    // Leaving the field out asks for inputs of all kinds, whereas an empty string would be sent as
    // a kind to filter by.
    if (!inputKind.isEmpty())
        data.insert("inputKind", inputKind);
    return sendRequest("GetInputList", data, id);
}
QString OBSWebSocketClient::getInputKindList(bool unversioned, QString id)
{
    Data data;
    // The field is sent only to ask for names without version suffixes; false is OBS's default and
    // needs no field.
    if (unversioned)
        data.insert("unversioned", true);
    return sendRequest("GetInputKindList", data, id);
}
QString OBSWebSocketClient::getSpecialInputs(QString id)
{
    return sendRequest("GetSpecialInputs", {}, id);
}
// Creates the input and places it in the given scene in one request, so both sigInputCreated and
// sigSceneItemCreated can follow.
QString OBSWebSocketClient::createInput(QString sceneName, QString inputName, QString inputKind,
                                        QJsonObject inputSettings, bool sceneItemEnabled, QString id)
{
    Data data{{"sceneName", sceneName}, {"inputName", inputName}, {"inputKind", inputKind}};
    // Without settings the field is left out and the input starts with the defaults of its kind.
    if (!inputSettings.isEmpty())
        data.insert("inputSettings", inputSettings);
    // Sent even when true, so the item's visibility follows the argument and not OBS's default.
    data.insert("sceneItemEnabled", sceneItemEnabled);
    return sendRequest("CreateInput", data, id);
}
// Removes the input itself, along with its items in every scene. To take it out of a single scene,
// use removeSceneItem.
QString OBSWebSocketClient::removeInput(QString inputName, QString id)
{
    return sendRequest("RemoveInput", Data{{"inputName", inputName}}, id);
}
// As with scenes, the name is the key for later requests. Mind the order in sigInputNameChanged:
// new name first, then the old one.
QString OBSWebSocketClient::setInputName(QString inputName, QString newInputName, QString id)
{
    return sendRequest("SetInputName", Data{{"inputName", inputName}, {"newInputName", newInputName}}, id);
}
QString OBSWebSocketClient::getInputDefaultSettings(QString inputKind, QString id)
{
    return sendRequest("GetInputDefaultSettings", Data{{"inputKind", inputKind}}, id);
}
QString OBSWebSocketClient::getInputSettings(QString inputName, QString id)
{
    return sendRequest("GetInputSettings", Data{{"inputName", inputName}}, id);
}
// With overlay true the given keys are laid over the current settings; with false OBS starts again
// from the defaults. If a is 1 and b is 2, sending {"b": 3} gives a 1 and b 3 with overlay, but
// resets a to its default without it.
QString OBSWebSocketClient::setInputSettings(QString inputName, QJsonObject inputSettings, bool overlay, QString id)
{
    return sendRequest("SetInputSettings",
                       Data{{"inputName", inputName}, {"inputSettings", inputSettings}, {"overlay", overlay}}, id);
}
// sigGetInputMute carries the request id and the flag but not the input's name. When several
// inputs are asked about, the caller needs distinct ids to know which answer belongs to which
// input.
QString OBSWebSocketClient::getInputMute(QString inputName, QString id)
{
    return sendRequest("GetInputMute", Data{{"inputName", inputName}}, id);
}
QString OBSWebSocketClient::setInputMute(QString inputName, bool inputMuted, QString id)
{
    return sendRequest("SetInputMute", Data{{"inputName", inputName}, {"inputMuted", inputMuted}}, id);
}
// The outcome depends on the state in OBS at that moment. The new value arrives with
// sigInputMuteStateChanged; use setInputMute when a definite state is wanted.
QString OBSWebSocketClient::toggleInputMute(QString inputName, QString id)
{
    return sendRequest("ToggleInputMute", Data{{"inputName", inputName}}, id);
}
QString OBSWebSocketClient::getInputVolume(QString inputName, QString id)
{
    return sendRequest("GetInputVolume", Data{{"inputName", inputName}}, id);
}
QString OBSWebSocketClient::setInputVolume(QString inputName, float volume, bool inDecibel, QString id)
{
    // Exactly one volume key is sent, chosen by the flag: -6 with inDecibel true goes out as
    // inputVolumeDb -6, and 0.5 with false as inputVolumeMul 0.5. The flag must fit the number,
    // since 0 means full level in decibels but silence as a multiplier.
    return sendRequest("SetInputVolume",
                       Data{{"inputName", inputName}, {inDecibel ? "inputVolumeDb" : "inputVolumeMul", double(volume)}},
                       id);
}
QString OBSWebSocketClient::getInputAudioBalance(QString inputName, QString id)
{
    return sendRequest("GetInputAudioBalance", Data{{"inputName", inputName}}, id);
}
// The balance runs from 0.0 for left to 1.0 for right, with 0.5 in the centre.
// InputAudioBalanceChanged is a dropped event, so no signal confirms the change.
QString OBSWebSocketClient::setInputAudioBalance(QString inputName, double inputAudioBalance, QString id)
{
    return sendRequest("SetInputAudioBalance", Data{{"inputName", inputName}, {"inputAudioBalance", inputAudioBalance}},
                       id);
}
QString OBSWebSocketClient::getInputAudioSyncOffset(QString inputName, QString id)
{
    return sendRequest("GetInputAudioSyncOffset", Data{{"inputName", inputName}}, id);
}
// The offset is in milliseconds and may be negative. Here a negative number is a real value and is
// sent, unlike the optional sizes of a screenshot.
QString OBSWebSocketClient::setInputAudioSyncOffset(QString inputName, int inputAudioSyncOffset, QString id)
{
    return sendRequest("SetInputAudioSyncOffset",
                       Data{{"inputName", inputName}, {"inputAudioSyncOffset", inputAudioSyncOffset}}, id);
}
QString OBSWebSocketClient::getInputAudioMonitorType(QString inputName, QString id)
{
    return sendRequest("GetInputAudioMonitorType", Data{{"inputName", inputName}}, id);
}
// Expects one of the protocol's constant names, such as OBS_MONITORING_TYPE_NONE, not a label from
// the OBS interface.
QString OBSWebSocketClient::setInputAudioMonitorType(QString inputName, QString monitorType, QString id)
{
    return sendRequest("SetInputAudioMonitorType", Data{{"inputName", inputName}, {"monitorType", monitorType}}, id);
}
QString OBSWebSocketClient::getInputAudioTracks(QString inputName, QString id)
{
    return sendRequest("GetInputAudioTracks", Data{{"inputName", inputName}}, id);
}
// Keys are track numbers written as text and values are booleans, for example {"1": true, "2":
// false}. sigInputAudioTracksChanged hands over an object of the same form.
QString OBSWebSocketClient::setInputAudioTracks(QString inputName, QJsonObject inputAudioTracks, QString id)
{
    return sendRequest("SetInputAudioTracks", Data{{"inputName", inputName}, {"inputAudioTracks", inputAudioTracks}},
                       id);
}
QString OBSWebSocketClient::getInputPropertiesListPropertyItems(QString inputName, QString propertyName, QString id)
{
    return sendRequest("GetInputPropertiesListPropertyItems",
                       Data{{"inputName", inputName}, {"propertyName", propertyName}}, id);
}
QString OBSWebSocketClient::pressInputPropertiesButton(QString inputName, QString propertyName, QString id)
{
    return sendRequest("PressInputPropertiesButton", Data{{"inputName", inputName}, {"propertyName", propertyName}},
                       id);
}

// Transitions
QString OBSWebSocketClient::getTransitionKindList(QString id)
{
    return sendRequest("GetTransitionKindList", {}, id);
}
QString OBSWebSocketClient::getSceneTransitionList(QString id)
{
    return sendRequest("GetSceneTransitionList", {}, id);
}
QString OBSWebSocketClient::getCurrentSceneTransition(QString id)
{
    return sendRequest("GetCurrentSceneTransition", {}, id);
}
// Transition events are dropped in handleEvents. To learn which transition is in use after the
// change, ask again with getCurrentSceneTransition.
QString OBSWebSocketClient::setCurrentSceneTransition(QString transitionName, QString id)
{
    return sendRequest("SetCurrentSceneTransition", Data{{"transitionName", transitionName}}, id);
}
// The duration is in milliseconds and applies to the current transition, not to a scene's own
// override.
QString OBSWebSocketClient::setCurrentSceneTransitionDuration(int transitionDuration, QString id)
{
    return sendRequest("SetCurrentSceneTransitionDuration", Data{{"transitionDuration", transitionDuration}}, id);
}
// Applies to whichever transition is current when OBS handles the request, so to configure another
// one call setCurrentSceneTransition first. The overlay flag merges or replaces as in
// setInputSettings.
QString OBSWebSocketClient::setCurrentSceneTransitionSettings(QJsonObject transitionSettings, bool overlay, QString id)
{
    return sendRequest("SetCurrentSceneTransitionSettings",
                       Data{{"transitionSettings", transitionSettings}, {"overlay", overlay}}, id);
}
QString OBSWebSocketClient::getCurrentSceneTransitionCursor(QString id)
{
    return sendRequest("GetCurrentSceneTransitionCursor", {}, id);
}
// Moves the preview scene to program, and so needs studio mode to be on.
QString OBSWebSocketClient::triggerStudioModeTransition(QString id)
{
    return sendRequest("TriggerStudioModeTransition", {}, id);
}
QString OBSWebSocketClient::setTBarPosition(double position, bool release, QString id)
{
    // Written as a negated range test so that NaN is turned away as well: every comparison with
    // NaN is false, so testing for below 0 or above 1 would let it through. The ends 0.0 and 1.0
    // are accepted, 1.2 is not. On rejection nothing is sent and the caller gets a null string.
    if (!(position >= 0.0 && position <= 1.0))
        return QString();
    // For a drag made of several steps, release stays false until the last one; true lets go of
    // the bar.
    return sendRequest("SetTBarPosition", Data{{"position", position}, {"release", release}}, id);
}

// Filters
QString OBSWebSocketClient::getSourceFilterList(QString sourceName, QString id)
{
    // The filter events listed in droppedEvents() raise no signal, so filters created, removed,
    // renamed, reordered or switched on and off go unannounced by this client.
    return sendRequest("GetSourceFilterList", Data{{"sourceName", sourceName}}, id);
}
QString OBSWebSocketClient::getSourceFilterDefaultSettings(QString filterKind, QString id)
{
    return sendRequest("GetSourceFilterDefaultSettings", Data{{"filterKind", filterKind}}, id);
}
// The settings are sent even when empty, unlike in createInput, which leaves an empty object out.
QString OBSWebSocketClient::createSourceFilter(QString sourceName, QString filterName, QString filterKind,
                                               QJsonObject filterSettings, QString id)
{
    return sendRequest("CreateSourceFilter",
                       Data{{"sourceName", sourceName},
                            {"filterName", filterName},
                            {"filterKind", filterKind},
                            {"filterSettings", filterSettings}},
                       id);
}
QString OBSWebSocketClient::removeSourceFilter(QString sourceName, QString filterName, QString id)
{
    return sendRequest("RemoveSourceFilter", Data{{"sourceName", sourceName}, {"filterName", filterName}}, id);
}
// A filter is identified by source and filter name together, so the new name has to be used with
// this source from then on.
QString OBSWebSocketClient::setSourceFilterName(QString sourceName, QString filterName, QString newFilterName,
                                                QString id)
{
    return sendRequest("SetSourceFilterName",
                       Data{{"sourceName", sourceName}, {"filterName", filterName}, {"newFilterName", newFilterName}},
                       id);
}
QString OBSWebSocketClient::getSourceFilter(QString sourceName, QString filterName, QString id)
{
    return sendRequest("GetSourceFilter", Data{{"sourceName", sourceName}, {"filterName", filterName}}, id);
}
// The index is the filter's position in the source's chain, counted from 0. Moving one filter can
// shift the positions of others, so indexes remembered from before may be out of date.
QString OBSWebSocketClient::setSourceFilterIndex(QString sourceName, QString filterName, int filterIndex, QString id)
{
    return sendRequest("SetSourceFilterIndex",
                       Data{{"sourceName", sourceName}, {"filterName", filterName}, {"filterIndex", filterIndex}}, id);
}
// The overlay flag has the same meaning as in setInputSettings: true keeps the settings that are
// not mentioned, false resets them.
QString OBSWebSocketClient::setSourceFilterSettings(QString sourceName, QString filterName, QJsonObject filterSettings,
                                                    bool overlay, QString id)
{
    return sendRequest("SetSourceFilterSettings",
                       Data{{"sourceName", sourceName},
                            {"filterName", filterName},
                            {"filterSettings", filterSettings},
                            {"overlay", overlay}},
                       id);
}
QString OBSWebSocketClient::setSourceFilterEnabled(QString sourceName, QString filterName, bool filterEnabled,
                                                   QString id)
{
    return sendRequest("SetSourceFilterEnabled",
                       Data{{"sourceName", sourceName}, {"filterName", filterName}, {"filterEnabled", filterEnabled}},
                       id);
}

// Scene items
QString OBSWebSocketClient::getSceneItemList(QString sceneName, QString id)
{
    // sigGetSceneItemList brings the items and the request id, but no scene name. When several
    // scenes are queried, the id is what links a list to its scene.
    return sendRequest("GetSceneItemList", Data{{"sceneName", sceneName}}, id);
}
// The field is called sceneName, but its value is the name of a group. The answer has a signal of
// its own, sigGetGroupSceneItemList.
QString OBSWebSocketClient::getGroupSceneItemList(QString sceneName, QString id)
{
    return sendRequest("GetGroupSceneItemList", Data{{"sceneName", sceneName}}, id);
}
// The same source can appear in a scene more than once, and searchOffset says how many matches to
// skip: 0 takes the first, 1 the second. The id found this way is what the item methods below
// expect.
QString OBSWebSocketClient::getSceneItemId(QString sceneName, QString sourceName, int searchOffset, QString id)
{
    return sendRequest("GetSceneItemId",
                       Data{{"sceneName", sceneName}, {"sourceName", sourceName}, {"searchOffset", searchOffset}}, id);
}
// Adds an existing source to a scene, where createInput makes a new one. The new item's id arrives
// with sigSceneItemCreated.
QString OBSWebSocketClient::createSceneItem(QString sceneName, QString sourceName, bool sceneItemEnabled, QString id)
{
    return sendRequest(
        "CreateSceneItem",
        Data{{"sceneName", sceneName}, {"sourceName", sourceName}, {"sceneItemEnabled", sceneItemEnabled}}, id);
}
// Item ids are unique only within their scene, so scene name and id always go together, here and
// in the methods below.
QString OBSWebSocketClient::removeSceneItem(QString sceneName, int sceneItemId, QString id)
{
    return sendRequest("RemoveSceneItem", Data{{"sceneName", sceneName}, {"sceneItemId", sceneItemId}}, id);
}
// The destination is sent even when empty, so to copy within one scene pass that scene's name
// twice. The copy gets an id of its own.
QString OBSWebSocketClient::duplicateSceneItem(QString sceneName, int sceneItemId, QString destinationSceneName,
                                               QString id)
{
    return sendRequest("DuplicateSceneItem",
                       Data{{"sceneName", sceneName},
                            {"sceneItemId", sceneItemId},
                            {"destinationSceneName", destinationSceneName}},
                       id);
}
QString OBSWebSocketClient::getSceneItemTransform(QString sceneName, int sceneItemId, QString id)
{
    return sendRequest("GetSceneItemTransform", Data{{"sceneName", sceneName}, {"sceneItemId", sceneItemId}}, id);
}
// SceneItemTransformChanged is a dropped event, so neither this change nor a drag in OBS raises a
// signal. Ask with getSceneItemTransform for the current values.
QString OBSWebSocketClient::setSceneItemTransform(QString sceneName, int sceneItemId, QJsonObject sceneItemTransform,
                                                  QString id)
{
    return sendRequest(
        "SetSceneItemTransform",
        Data{{"sceneName", sceneName}, {"sceneItemId", sceneItemId}, {"sceneItemTransform", sceneItemTransform}}, id);
}
QString OBSWebSocketClient::getSceneItemEnabled(QString sceneName, int sceneItemId, QString id)
{
    return sendRequest("GetSceneItemEnabled", Data{{"sceneName", sceneName}, {"sceneItemId", sceneItemId}}, id);
}
// Shows or hides this one item; other items using the same source are not affected.
QString OBSWebSocketClient::setSceneItemEnabled(QString sceneName, int sceneItemId, bool sceneItemEnabled, QString id)
{
    return sendRequest(
        "SetSceneItemEnabled",
        Data{{"sceneName", sceneName}, {"sceneItemId", sceneItemId}, {"sceneItemEnabled", sceneItemEnabled}}, id);
}
QString OBSWebSocketClient::getSceneItemLocked(QString sceneName, int sceneItemId, QString id)
{
    return sendRequest("GetSceneItemLocked", Data{{"sceneName", sceneName}, {"sceneItemId", sceneItemId}}, id);
}
// sigSceneItemLockStateChanged passes the id and then the flag, while
// sigSceneItemEnableStateChanged passes the flag first. Integers and booleans convert to each
// other silently, so check the order when connecting.
QString OBSWebSocketClient::setSceneItemLocked(QString sceneName, int sceneItemId, bool sceneItemLocked, QString id)
{
    return sendRequest(
        "SetSceneItemLocked",
        Data{{"sceneName", sceneName}, {"sceneItemId", sceneItemId}, {"sceneItemLocked", sceneItemLocked}}, id);
}
QString OBSWebSocketClient::getSceneItemIndex(QString sceneName, int sceneItemId, QString id)
{
    return sendRequest("GetSceneItemIndex", Data{{"sceneName", sceneName}, {"sceneItemId", sceneItemId}}, id);
}
// Index 0 is the bottom of the stack. The id stays with an item while its index changes as others
// move, so store ids rather than indexes. The new order arrives with sigSceneItemListReindexed.
QString OBSWebSocketClient::setSceneItemIndex(QString sceneName, int sceneItemId, int sceneItemIndex, QString id)
{
    return sendRequest("SetSceneItemIndex",
                       Data{{"sceneName", sceneName}, {"sceneItemId", sceneItemId}, {"sceneItemIndex", sceneItemIndex}},
                       id);
}
QString OBSWebSocketClient::getSceneItemBlendMode(QString sceneName, int sceneItemId, QString id)
{
    return sendRequest("GetSceneItemBlendMode", Data{{"sceneName", sceneName}, {"sceneItemId", sceneItemId}}, id);
}
// Expects a protocol constant such as OBS_BLEND_NORMAL, sent as text without a check.
QString OBSWebSocketClient::setSceneItemBlendMode(QString sceneName, int sceneItemId, QString sceneItemBlendMode,
                                                  QString id)
{
    return sendRequest(
        "SetSceneItemBlendMode",
        Data{{"sceneName", sceneName}, {"sceneItemId", sceneItemId}, {"sceneItemBlendMode", sceneItemBlendMode}}, id);
}

// Outputs
QString OBSWebSocketClient::getVirtualCamStatus(QString id)
{
    // Of the answer only outputActive is passed on, through sigGetVirtualCamStatus.
    return sendRequest("GetVirtualCamStatus", {}, id);
}
QString OBSWebSocketClient::toggleVirtualCam(QString id)
{
    return sendRequest("ToggleVirtualCam", {}, id);
}
// Success shows as sigOBSVirtualcamStateChanged once the camera has really started, not when the
// request is answered.
QString OBSWebSocketClient::startVirtualCam(QString id)
{
    return sendRequest("StartVirtualCam", {}, id);
}
QString OBSWebSocketClient::stopVirtualCam(QString id)
{
    return sendRequest("StopVirtualCam", {}, id);
}
QString OBSWebSocketClient::getReplayBufferStatus(QString id)
{
    return sendRequest("GetReplayBufferStatus", {}, id);
}
QString OBSWebSocketClient::toggleReplayBuffer(QString id)
{
    return sendRequest("ToggleReplayBuffer", {}, id);
}
QString OBSWebSocketClient::startReplayBuffer(QString id)
{
    return sendRequest("StartReplayBuffer", {}, id);
}
QString OBSWebSocketClient::stopReplayBuffer(QString id)
{
    return sendRequest("StopReplayBuffer", {}, id);
}
// Works only while the replay buffer is running; otherwise OBS refuses and a warning is logged.
// ReplayBufferSaved is a dropped event, so no signal says when the file is ready.
QString OBSWebSocketClient::saveReplayBuffer(QString id)
{
    return sendRequest("SaveReplayBuffer", {}, id);
}
QString OBSWebSocketClient::getLastReplayBufferReplay(QString id)
{
    return sendRequest("GetLastReplayBufferReplay", {}, id);
}
QString OBSWebSocketClient::getOutputList(QString id)
{
    return sendRequest("GetOutputList", {}, id);
}
// Outputs are addressed by the names found with getOutputList, here and in the methods below.
QString OBSWebSocketClient::getOutputStatus(QString outputName, QString id)
{
    return sendRequest("GetOutputStatus", Data{{"outputName", outputName}}, id);
}
QString OBSWebSocketClient::toggleOutput(QString outputName, QString id)
{
    return sendRequest("ToggleOutput", Data{{"outputName", outputName}}, id);
}
QString OBSWebSocketClient::startOutput(QString outputName, QString id)
{
    return sendRequest("StartOutput", Data{{"outputName", outputName}}, id);
}
QString OBSWebSocketClient::stopOutput(QString outputName, QString id)
{
    return sendRequest("StopOutput", Data{{"outputName", outputName}}, id);
}
QString OBSWebSocketClient::getOutputSettings(QString outputName, QString id)
{
    return sendRequest("GetOutputSettings", Data{{"outputName", outputName}}, id);
}
QString OBSWebSocketClient::setOutputSettings(QString outputName, QJsonObject outputSettings, QString id)
{
    return sendRequest("SetOutputSettings", Data{{"outputName", outputName}, {"outputSettings", outputSettings}}, id);
}

// Stream
QString OBSWebSocketClient::getStreamStatus(QString id)
{
    // Events report changes only, so this is how to learn whether a stream was already running
    // when the client connected. The answer is parsed as OBSOutputStatus, the same type that
    // serves recording.
    return sendRequest("GetStreamStatus", {}, id);
}
// Flips whatever state OBS is in, so two quick calls can cancel each other out. startStream and
// stopStream ask for a definite state, and OBS refuses them if it is already there.
QString OBSWebSocketClient::toggleStream(QString id)
{
    return sendRequest("ToggleStream", {}, id);
}
QString OBSWebSocketClient::startStream(QString id)
{
    return sendRequest("StartStream", {}, id);
}
QString OBSWebSocketClient::stopStream(QString id)
{
    return sendRequest("StopStream", {}, id);
}
QString OBSWebSocketClient::sendStreamCaption(QString captionText, QString id)
{
    return sendRequest("SendStreamCaption", Data{{"captionText", captionText}}, id);
}

// Record
QString OBSWebSocketClient::getRecordStatus(QString id)
{
    // Gives the state of a recording that began before the client was listening, which no later
    // event would repeat.
    return sendRequest("GetRecordStatus", {}, id);
}
QString OBSWebSocketClient::toggleRecord(QString id)
{
    return sendRequest("ToggleRecord", {}, id);
}
QString OBSWebSocketClient::startRecord(QString id)
{
    return sendRequest("StartRecord", {}, id);
}
// When the recording stops, handleEvents reports both recording false and pause false, even if it
// was never paused.
QString OBSWebSocketClient::stopRecord(QString id)
{
    return sendRequest("StopRecord", {}, id);
}
QString OBSWebSocketClient::toggleRecordPause(QString id)
{
    return sendRequest("ToggleRecordPause", {}, id);
}
// The recording stays active while paused: sigOBSPauseStateChanged turns true and no record signal
// is raised.
QString OBSWebSocketClient::pauseRecord(QString id)
{
    return sendRequest("PauseRecord", {}, id);
}
QString OBSWebSocketClient::resumeRecord(QString id)
{
    return sendRequest("ResumeRecord", {}, id);
}

// Media inputs
QString OBSWebSocketClient::getMediaInputStatus(QString inputName, QString id)
{
    return sendRequest("GetMediaInputStatus", Data{{"inputName", inputName}}, id);
}
// An absolute position in milliseconds from the start of the media.
QString OBSWebSocketClient::setMediaInputCursor(QString inputName, int mediaCursor, QString id)
{
    return sendRequest("SetMediaInputCursor", Data{{"inputName", inputName}, {"mediaCursor", mediaCursor}}, id);
}
// A signed distance from the current position in milliseconds: -5000 goes back five seconds. Only
// the difference is sent, so the caller need not know the position first.
QString OBSWebSocketClient::offsetMediaInputCursor(QString inputName, int mediaCursorOffset, QString id)
{
    return sendRequest("OffsetMediaInputCursor",
                       Data{{"inputName", inputName}, {"mediaCursorOffset", mediaCursorOffset}}, id);
}
// Expects one of the protocol's action constants, such as OBS_WEBSOCKET_MEDIA_INPUT_ACTION_PAUSE.
// OBS reports triggered actions back through sigMediaInputActionTriggered.
QString OBSWebSocketClient::triggerMediaInputAction(QString inputName, QString mediaAction, QString id)
{
    return sendRequest("TriggerMediaInputAction", Data{{"inputName", inputName}, {"mediaAction", mediaAction}}, id);
}

// User interface
QString OBSWebSocketClient::getStudioModeEnabled(QString id)
{
    return sendRequest("GetStudioModeEnabled", {}, id);
}
// The preview scene requests depend on this mode. Wait for sigOBSStudioModeStateChanged with true
// before using them.
QString OBSWebSocketClient::setStudioModeEnabled(bool studioModeEnabled, QString id)
{
    return sendRequest("SetStudioModeEnabled", Data{{"studioModeEnabled", studioModeEnabled}}, id);
}
// The dialog opens in OBS on its own machine, not in this application. The same goes for the
// filter and interaction dialogs.
QString OBSWebSocketClient::openInputPropertiesDialog(QString inputName, QString id)
{
    return sendRequest("OpenInputPropertiesDialog", Data{{"inputName", inputName}}, id);
}
QString OBSWebSocketClient::openInputFiltersDialog(QString inputName, QString id)
{
    return sendRequest("OpenInputFiltersDialog", Data{{"inputName", inputName}}, id);
}
QString OBSWebSocketClient::openInputInteractDialog(QString inputName, QString id)
{
    return sendRequest("OpenInputInteractDialog", Data{{"inputName", inputName}}, id);
}
// Supplies the monitor indexes that the two projector methods take.
QString OBSWebSocketClient::getMonitorList(QString id)
{
    return sendRequest("GetMonitorList", {}, id);
}
// Shows a whole mix, such as the preview or program picture, chosen by a protocol constant. A
// monitorIndex of -1 asks for a window instead of a full screen projector.
QString OBSWebSocketClient::openVideoMixProjector(QString videoMixType, QString projectorGeometry, int monitorIndex,
                                                  QString id)
{
    return sendRequest("OpenVideoMixProjector",
                       Data{{"videoMixType", videoMixType},
                            {"projectorGeometry", projectorGeometry},
                            {"monitorIndex", monitorIndex}},
                       id);
}
// Like openVideoMixProjector, but for a single source chosen by name.
QString OBSWebSocketClient::openSourceProjector(QString sourceName, QString projectorGeometry, int monitorIndex,
                                                QString id)
{
    return sendRequest(
        "OpenSourceProjector",
        Data{{"sourceName", sourceName}, {"projectorGeometry", projectorGeometry}, {"monitorIndex", monitorIndex}}, id);
}

#pragma once

#include "streaming/obsrecords.h"

#include <QAbstractSocket>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

class QWebSocket;

namespace OBSWebSocketOpCode {
enum OBSWebSocketOpCode : quint8 {
    Hello = 0,
    Identify = 1,
    Identified = 2,
    Reidentify = 3,
    Event = 5,
    Request = 6,
    RequestResponse = 7,
    RequestBatch = 8,
    RequestBatchResponse = 9,
};
}

// The client of OBS Studio's WebSocket server (obs-websocket protocol 5): one connection, the
// Hello/Identify/Identified handshake, requests, and a typed signal for every answer and event
// it knows. It keeps no table of requests: answers carry the caller's request id back.
class OBSWebSocketClient : public QObject
{
    Q_OBJECT
public:
    explicit OBSWebSocketClient(QObject *parent = nullptr);
    ~OBSWebSocketClient() override;

    // Settings take effect at the next connect.
    void setWebSocketServerHost(const QString &host);
    QString getWebSocketServerHost() const { return webSocketServerHost; }
    void setWebSocketServerPort(unsigned short port);
    unsigned short getWebSocketServerPort() const { return webSocketServerPort; }
    void setWebSocketServerPassword(const QString &password);
    QString getWebSocketServerPassword() const { return webSocketServerPassword; }

    void connectToOBSStudioWebSocketServer();
    void disconnectFromOBSStudioWebSocketServer();
    void enableReconnect(bool enabled) { reconnectEnabled = enabled; }
    bool isReconnectEnabled() const { return reconnectEnabled; }
    bool isConnected() const;
    // Connected and accepted by the server (Identified received on this connection).
    bool isIdentified() const { return identified; }
    static QString createMessageUUID();

    QString sendRequest(OBSWebSocketOpCode::OBSWebSocketOpCode op, QString requestType, QJsonObject requestData,
                        QString requestId);
    QString sendRequest(QString requestType, QJsonObject requestData, QString requestId);

    // The obs-websocket 5 authentication string for a password and the Hello's salt and challenge.
    static QString authenticationString(const QString &password, const QString &salt, const QString &challenge);

    // General
    QString getVersion(QString requestId);
    QString getStats(QString requestId);
    QString broadcastCustomEvent(QJsonObject eventData, QString requestId);
    QString callVendorRequest(QString vendorName, QString requestType, QJsonObject requestData, QString requestId);
    QString getHotkeyList(QString requestId);
    QString triggerHotkeyByName(QString hotkeyName, QString requestId);
    QString sleep(int sleepMillis, int sleepFrames, QString requestId);
    // Configuration
    QString getPersistentData(QString realm, QString slotName, QString requestId);
    QString setPersistentData(QString realm, QString slotName, QJsonObject slotValue, QString requestId);
    QString getCurrentSceneCollection(QString requestId);
    QString getSceneCollectionList(QString requestId);
    QString setCurrentSceneCollection(QString sceneCollectionName, QString requestId);
    QString createSceneCollection(QString sceneCollectionName, QString requestId);
    QString getProfileList(QString requestId);
    QString setCurrentProfile(QString profileName, QString requestId);
    QString createProfile(QString profileName, QString requestId);
    QString removeProfile(QString profileName, QString requestId);
    QString getProfileParameter(QString parameterCategory, QString parameterName, QString requestId);
    QString setProfileParameter(QString parameterCategory, QString parameterName, QString parameterValue,
                                QString requestId);
    QString getVideoSettings(QString requestId);
    QString setVideoSettings(QJsonObject videoSettings, QString requestId);
    QString getStreamServiceSettings(QString requestId);
    QString setStreamServiceSettings(QString streamServiceType, QJsonObject streamServiceSettings, QString requestId);
    QString getRecordDirectory(QString requestId);
    QString setRecordDirectory(QString recordDirectory, QString requestId);
    // Sources
    QString getSourceActive(QString sourceName, QString requestId);
    QString getSourceScreenshot(QString sourceName, QString imageFormat, int imageWidth, int imageHeight,
                                int imageCompressionQuality, QString requestId);
    QString saveSourceScreenshot(QString sourceName, QString imageFormat, QString imageFilePath, int imageWidth,
                                 int imageHeight, int imageCompressionQuality, QString requestId);
    // Scenes
    QString getSceneList(QString requestId);
    QString getGroupList(QString requestId);
    QString getCurrentProgramScene(QString requestId);
    QString setCurrentProgramScene(QString sceneName, QString requestId);
    QString getCurrentPreviewScene(QString requestId);
    QString setCurrentPreviewScene(QString sceneName, QString requestId);
    QString createScene(QString sceneName, QString requestId);
    QString removeScene(QString sceneName, QString requestId);
    QString setSceneName(QString sceneName, QString newSceneName, QString requestId);
    QString getSceneSceneTransitionOverride(QString sceneName, QString requestId);
    QString setSceneSceneTransitionOverride(QString sceneName, QString transitionName, int transitionDuration,
                                            QString requestId);
    // Inputs
    QString getInputList(QString inputKind, QString requestId);
    QString getInputKindList(bool unversioned, QString requestId);
    QString getSpecialInputs(QString requestId);
    QString createInput(QString sceneName, QString inputName, QString inputKind, QJsonObject inputSettings,
                        bool sceneItemEnabled, QString requestId);
    QString removeInput(QString inputName, QString requestId);
    QString setInputName(QString inputName, QString newInputName, QString requestId);
    QString getInputDefaultSettings(QString inputKind, QString requestId);
    QString getInputSettings(QString inputName, QString requestId);
    QString setInputSettings(QString inputName, QJsonObject inputSettings, bool overlay, QString requestId);
    QString getInputMute(QString inputName, QString requestId);
    QString setInputMute(QString inputName, bool inputMuted, QString requestId);
    QString toggleInputMute(QString inputName, QString requestId);
    QString getInputVolume(QString inputName, QString requestId);
    QString setInputVolume(QString inputName, float volume, bool inDecibel, QString requestId);
    QString getInputAudioBalance(QString inputName, QString requestId);
    QString setInputAudioBalance(QString inputName, double inputAudioBalance, QString requestId);
    QString getInputAudioSyncOffset(QString inputName, QString requestId);
    QString setInputAudioSyncOffset(QString inputName, int inputAudioSyncOffset, QString requestId);
    QString getInputAudioMonitorType(QString inputName, QString requestId);
    QString setInputAudioMonitorType(QString inputName, QString monitorType, QString requestId);
    QString getInputAudioTracks(QString inputName, QString requestId);
    QString setInputAudioTracks(QString inputName, QJsonObject inputAudioTracks, QString requestId);
    QString getInputPropertiesListPropertyItems(QString inputName, QString propertyName, QString requestId);
    QString pressInputPropertiesButton(QString inputName, QString propertyName, QString requestId);
    // Transitions
    QString getTransitionKindList(QString requestId);
    QString getSceneTransitionList(QString requestId);
    QString getCurrentSceneTransition(QString requestId);
    QString setCurrentSceneTransition(QString transitionName, QString requestId);
    QString setCurrentSceneTransitionDuration(int transitionDuration, QString requestId);
    QString setCurrentSceneTransitionSettings(QJsonObject transitionSettings, bool overlay, QString requestId);
    QString getCurrentSceneTransitionCursor(QString requestId);
    QString triggerStudioModeTransition(QString requestId);
    QString setTBarPosition(double position, bool release, QString requestId);
    // Filters
    QString getSourceFilterList(QString sourceName, QString requestId);
    QString getSourceFilterDefaultSettings(QString filterKind, QString requestId);
    QString createSourceFilter(QString sourceName, QString filterName, QString filterKind, QJsonObject filterSettings,
                               QString requestId);
    QString removeSourceFilter(QString sourceName, QString filterName, QString requestId);
    QString setSourceFilterName(QString sourceName, QString filterName, QString newFilterName, QString requestId);
    QString getSourceFilter(QString sourceName, QString filterName, QString requestId);
    QString setSourceFilterIndex(QString sourceName, QString filterName, int filterIndex, QString requestId);
    QString setSourceFilterSettings(QString sourceName, QString filterName, QJsonObject filterSettings, bool overlay,
                                    QString requestId);
    QString setSourceFilterEnabled(QString sourceName, QString filterName, bool filterEnabled, QString requestId);
    // Scene items
    QString getSceneItemList(QString sceneName, QString requestId);
    QString getGroupSceneItemList(QString sceneName, QString requestId);
    QString getSceneItemId(QString sceneName, QString sourceName, int searchOffset, QString requestId);
    QString createSceneItem(QString sceneName, QString sourceName, bool sceneItemEnabled, QString requestId);
    QString removeSceneItem(QString sceneName, int sceneItemId, QString requestId);
    QString duplicateSceneItem(QString sceneName, int sceneItemId, QString destinationSceneName, QString requestId);
    QString getSceneItemTransform(QString sceneName, int sceneItemId, QString requestId);
    QString setSceneItemTransform(QString sceneName, int sceneItemId, QJsonObject sceneItemTransform,
                                  QString requestId);
    QString getSceneItemEnabled(QString sceneName, int sceneItemId, QString requestId);
    QString setSceneItemEnabled(QString sceneName, int sceneItemId, bool sceneItemEnabled, QString requestId);
    QString getSceneItemLocked(QString sceneName, int sceneItemId, QString requestId);
    QString setSceneItemLocked(QString sceneName, int sceneItemId, bool sceneItemLocked, QString requestId);
    QString getSceneItemIndex(QString sceneName, int sceneItemId, QString requestId);
    QString setSceneItemIndex(QString sceneName, int sceneItemId, int sceneItemIndex, QString requestId);
    QString getSceneItemBlendMode(QString sceneName, int sceneItemId, QString requestId);
    QString setSceneItemBlendMode(QString sceneName, int sceneItemId, QString sceneItemBlendMode, QString requestId);
    // Outputs
    QString getVirtualCamStatus(QString requestId);
    QString toggleVirtualCam(QString requestId);
    QString startVirtualCam(QString requestId);
    QString stopVirtualCam(QString requestId);
    QString getReplayBufferStatus(QString requestId);
    QString toggleReplayBuffer(QString requestId);
    QString startReplayBuffer(QString requestId);
    QString stopReplayBuffer(QString requestId);
    QString saveReplayBuffer(QString requestId);
    QString getLastReplayBufferReplay(QString requestId);
    QString getOutputList(QString requestId);
    QString getOutputStatus(QString outputName, QString requestId);
    QString toggleOutput(QString outputName, QString requestId);
    QString startOutput(QString outputName, QString requestId);
    QString stopOutput(QString outputName, QString requestId);
    QString getOutputSettings(QString outputName, QString requestId);
    QString setOutputSettings(QString outputName, QJsonObject outputSettings, QString requestId);
    // Stream
    QString getStreamStatus(QString requestId);
    QString toggleStream(QString requestId);
    QString startStream(QString requestId);
    QString stopStream(QString requestId);
    QString sendStreamCaption(QString captionText, QString requestId);
    // Record
    QString getRecordStatus(QString requestId);
    QString toggleRecord(QString requestId);
    QString startRecord(QString requestId);
    QString stopRecord(QString requestId);
    QString toggleRecordPause(QString requestId);
    QString pauseRecord(QString requestId);
    QString resumeRecord(QString requestId);
    // Media inputs
    QString getMediaInputStatus(QString inputName, QString requestId);
    QString setMediaInputCursor(QString inputName, int mediaCursor, QString requestId);
    QString offsetMediaInputCursor(QString inputName, int mediaCursorOffset, QString requestId);
    QString triggerMediaInputAction(QString inputName, QString mediaAction, QString requestId);
    // User interface
    QString getStudioModeEnabled(QString requestId);
    QString setStudioModeEnabled(bool studioModeEnabled, QString requestId);
    QString openInputPropertiesDialog(QString inputName, QString requestId);
    QString openInputFiltersDialog(QString inputName, QString requestId);
    QString openInputInteractDialog(QString inputName, QString requestId);
    QString getMonitorList(QString requestId);
    QString openVideoMixProjector(QString videoMixType, QString projectorGeometry, int monitorIndex, QString requestId);
    QString openSourceProjector(QString sourceName, QString projectorGeometry, int monitorIndex, QString requestId);

signals:
    void sigConnectStateChanged(bool isConnected);
    void sigError(const QString &errorString);
    void sigHelloFinished();

    void sigGetVersion(const QString &requestId, OBSVersion obsVersion);
    void sigGetRecordDirectory(const QString &requestId, const QString &recordDirectory);
    void sigGetStreamStatus(const QString &requestId, OBSOutputStatus obsOutputStatus);
    void sigGetRecordStatus(const QString &requestId, OBSOutputStatus obsOutputStatus);
    void sigGetReplayBufferStatus(const QString &requestId, bool outputActive);
    void sigGetVirtualCamStatus(const QString &requestId, bool outputActive);
    void sigGetStudioModeEnabled(const QString &requestId, bool studioModeEnabled);
    void sigGetSceneCollectionList(const QString &requestId, const QString &currentSceneCollectionName,
                                   QStringList sceneCollections);
    void sigGetSceneList(const QString &requestId, OBSScenes obsScene);
    void sigGetSceneItemList(const QString &requestId, QList<OBSSceneItem> sceneItemList);
    void sigGetGroupSceneItemList(const QString &requestId, QList<OBSSceneItem> groupSceneItemList);
    void sigGetInputList(const QString &requestId, QList<OBSInput> inputList);
    void sigGetInputMute(const QString &requestId, bool inputMuted);
    void sigGetGroupList(const QString &requestId, QStringList groupList);
    void sigGetInputKindList(const QString &requestId, QStringList inputKindList);
    void sigGetTransitionKindList(const QString &requestId, QStringList transitionKindList);
    void sigGetSceneTransitionList(const QString &requestId, OBSTransition obsTransition);
    void sigGetCurrentSceneTransition(const QString &requestId, OBSTransitionSettings obsTransitionSettings);

    void sigExitStarted();
    void sigCurrentSceneCollectionChanging(const QString &sceneCollection);
    void sigCurrentSceneCollectionChanged(const QString &sceneCollection);
    void sigSceneCollectionListChanged(QStringList sceneCollections);
    void sigSceneCreated(bool isGroup, const QString &sceneName);
    void sigSceneRemoved(bool isGroup, const QString &sceneName);
    void sigSceneNameChanged(const QString &oldSceneName, const QString &sceneName);
    void sigCurrentProgramSceneChanged(const QString &sceneName);
    void sigCurrenePreviewSceneChanged(const QString &sceneName);
    void sigSceneListChanged(QJsonArray scenes);
    void sigInputCreated(OBSInput input);
    void sigInputRemoved(const QString &inputName);
    void sigInputNameChanged(const QString &inputName, const QString &oldInputName);
    void sigInputMuteStateChanged(bool inputMuted, const QString &inputName);
    void sigInputVolumeChanged(const QString &inputName, double inputVolumeDb, double inputVolumeMul);
    void sigInputAudioSyncOffsetChanged(int inputAudioSyncOffset, const QString &inputName);
    void sigInputAudioTracksChanged(QJsonObject inputAudioTracks, const QString &inputName);
    void sigInputAudioMonitorTypeChanged(const QString &inputName, const QString &monitorType);
    void sigOBSStreamStateChanged(bool isStreaming);
    void sigOBSRecordStateChanged(bool isRecording);
    void sigOBSPauseStateChanged(bool isPaused);
    void sigOBSReplayBufferStateChanged(bool isReplaying);
    void sigOBSVirtualcamStateChanged(bool isVirtualcamStarted);
    void sigSceneItemCreated(int sceneItemId, int sceneItemIndex, const QString &sceneName, const QString &sourceName);
    void sigSceneItemRemoved(int sceneItemId, const QString &sceneName, const QString &sourceName);
    void sigSceneItemListReindexed(QList<OBSSceneItem> sceneItemList, const QString &sceneName);
    void sigSceneItemEnableStateChanged(bool sceneItemEnabled, int sceneItemId, const QString &sceneName);
    void sigSceneItemLockStateChanged(int sceneItemId, bool sceneItemLocked, const QString &sceneName);
    void sigSceneItemSelected(int sceneItemId, const QString &sceneName);
    void sigMediaInputPlaybackStarted(const QString &inputName);
    void sigMediaInputPlaybackEnded(const QString &inputName);
    void sigMediaInputActionTriggered(const QString &inputName, const QString &mediaAction);
    void sigOBSStudioModeStateChanged(bool isStudioMode);
    void sigScreenshotSaved(const QString &savedScreenshotPath);

private slots:
    void onConnectStateChanged(QAbstractSocket::SocketState state);
    void onConnected();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    void onTextMessage(const QString &message);
    void onBinaryMessage(const QByteArray &message);

private:
    void handleHello(const QJsonObject &d);
    void handleEvents(const QJsonObject &d);
    void handleRequestResponse(const QString &message);

    QWebSocket *webSocket = nullptr;
    QString webSocketServerHost;
    quint16 webSocketServerPort = 0;
    QString webSocketServerPassword;
    qint32 negotiatedRpcVersion = -1;
    bool reconnectEnabled = false;
    bool isDestroying = false;
    bool identified = false;
    // The session was up: its end is a loss worth a log line, a failed retry is not.
    bool sessionUp = false;
};

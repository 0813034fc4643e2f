#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

// Value records of the OBS client: each wraps one JSON object as OBS sent it and reads or
// writes single members on every call, with a fixed default for a missing member or one of
// another JSON type. Nothing is validated or cached.

// The "d" object of an obs-websocket message text (empty when there is none).
QJsonObject getMessageData(const QString &message);
// The "responseData" object inside that "d" object.
QJsonObject getResponseData(const QString &message);

namespace OBSJson {
QString text(const QJsonObject &o, const QString &key);
int integer(const QJsonObject &o, const QString &key); // 0 unless a whole number in int32
double number(const QJsonObject &o, const QString &key);
bool boolean(const QJsonObject &o, const QString &key); // only a JSON boolean counts
QJsonObject object(const QJsonObject &o, const QString &key);
QJsonArray array(const QJsonObject &o, const QString &key);
QList<QString> texts(const QJsonObject &o, const QString &key); // a non-string element gives ""
} // namespace OBSJson

class OBSInput
{
public:
    OBSInput(const QJsonObject &data = QJsonObject())
        : m_data(data)
    {
    }
    QJsonObject getInputData() const { return m_data; }
    void setInputData(const QJsonObject &data) { m_data = data; }
    QString inputName() const;
    void setInputName(const QString &value);
    QString inputKind() const;
    void setInputKind(const QString &value);
    QString unversionedInputKind() const;
    void setUnversionedInputKind(const QString &value);
    QJsonObject inputSettings() const;
    void setInputSettings(const QJsonObject &value);
    QJsonObject defaultInputSettings() const;
    void setDefaultInputSettings(const QJsonObject &value);
    bool inputMuted() const;
    void setInputMuted(bool value);

private:
    QJsonObject m_data;
};

class OBSSceneItemTransformInfo
{
public:
    OBSSceneItemTransformInfo(const QJsonObject &data = QJsonObject())
        : m_data(data)
    {
    }
    QJsonObject getSceneItemTransformData() const { return m_data; }
    void setSceneItemTransformData(const QJsonObject &data) { m_data = data; }

private:
    QJsonObject m_data;
};

// One scene item. "sceneName" and "groupName" are our own members: the scene the item is kept
// under, and the group it sits in.
class OBSSceneItem
{
public:
    OBSSceneItem(const QJsonObject &data = QJsonObject())
        : m_data(data)
    {
    }
    QJsonObject getSceneItemData() const { return m_data; }
    void setSceneItemData(const QJsonObject &data) { m_data = data; }
    int sceneItemId() const;
    void setSceneItemId(int value);
    int sceneItemIndex() const;
    void setSceneItemIndex(int value);
    QString sourceName() const;
    void setSourceName(const QString &value);
    QString sourceType() const;
    void setSourceType(const QString &value);
    QString inputKind() const;
    void setInputKind(const QString &value);
    bool isGroup() const;
    void setIsGroup(bool value);
    QString groupName() const;
    void setGroupName(const QString &value);
    QString sceneName() const;
    void setSceneName(const QString &value);
    bool sceneItemEnabled() const;
    void setSceneItemEnabled(bool value);
    bool sceneItemLocked() const;
    void setSceneItemLocked(bool value);
    QString sceneItemBlendMode() const;
    void setSceneItemBlendMode(const QString &value);
    OBSSceneItemTransformInfo sceneItemTransform() const;
    void setSceneItemTransform(OBSSceneItemTransformInfo value);

private:
    QJsonObject m_data;
};

class OBSTransitionSettings
{
public:
    OBSTransitionSettings(const QJsonObject &data = QJsonObject())
        : m_data(data)
    {
    }
    QString transitionName() const;
    QString transitionKind() const;
    int transitionDuration() const;
    bool transitionFixed() const;
    bool transitionConfigurable() const;
    QJsonObject transitionSettings() const;

private:
    QJsonObject m_data;
};

// Stream or record status.
class OBSOutputStatus
{
public:
    OBSOutputStatus(const QString &message = QString())
        : m_data(getResponseData(message))
    {
    }
    void setOutputStatus(const QJsonObject &data) { m_data = data; }
    bool outputActive() const;
    void setOutputActive(bool value);
    bool outputPaused() const;
    void setOutputPaused(bool value);
    bool outputReconnecting() const;
    void setOutputReconnecting(bool value);
    QString outputPath() const;
    void setOutputPath(const QString &value);
    QString outputTimecode() const;
    void setOutputTimecode(const QString &value);
    int outputDuration() const;
    void setOutputDuration(int value);
    double outputCongestion() const;
    void setOutputCongestion(double value);
    int outputBytes() const;
    void setOutputBytes(int value);
    int outputSkippedFrames() const;
    void setOutputSkippedFrames(int value);
    int outputTotalFrames() const;
    void setOutputTotalFrames(int value);

private:
    QJsonObject m_data;
};

// The scene list, and our own index of scene items: (scene name, item) pairs in the order they
// were added.
class OBSScenes
{
public:
    OBSScenes(const QString &message = QString())
        : m_data(getResponseData(message))
    {
    }
    QJsonObject getScenesData() const { return m_data; }
    void setScenesData(const QJsonObject &data) { m_data = data; }
    QString currentProgramSceneName() const;
    void setCurrentProgramSceneName(const QString &value);
    QString currentPreviewSceneName() const;
    void setCurrentPreviewSceneName(const QString &value);
    QJsonArray scenes() const;
    void setScenes(const QJsonArray &value);

    void removeSceneName(const QString &sceneName);
    void updateSceneName(const QString &oldName, const QString &newName);
    void updateInputName(const QString &oldName, const QString &newName);
    void insertSceneItem(const QString &sceneName, OBSSceneItem item);
    void removeSceneItem(const QString &sceneName, const QString &name);
    OBSSceneItem sceneItem(const QString &sceneName, const QString &sourceName) const;
    OBSSceneItem sceneItem(const QString &sceneName, int sceneItemId) const;
    QList<OBSSceneItem> sceneItemList(const QString &sceneName) const;
    QList<OBSSceneItem> groupSceneItemList(const QString &groupName) const;
    QList<OBSSceneItem> groupSceneItemList(const QString &groupName, int sceneItemId) const;

private:
    QJsonObject m_data;
    QList<QPair<QString, OBSSceneItem>> m_items;
};

class OBSStats
{
public:
    OBSStats(const QString &message = QString())
        : m_data(getResponseData(message))
    {
    }
    double cpuUsage() const;
    double memoryUsage() const;
    double availableDiskSpace() const;
    double activeFps() const;
    double averageFrameRenderTime() const;
    int renderSkippedFrames() const;
    int renderTotalFrames() const;
    int outputSkippedFrames() const;
    int outputTotalFrames() const;
    int webSocketSessionIncomingMessages() const;
    int webSocketSessionOutgoingMessages() const;

private:
    QJsonObject m_data;
};

class OBSTransition
{
public:
    OBSTransition(const QString &message = QString())
        : m_data(getResponseData(message))
    {
    }
    QString currentSceneTransitionName() const;
    QString currentSceneTransitionKind() const;
    QList<OBSTransitionSettings> transitions() const;

private:
    QJsonObject m_data;
};

class OBSVersion
{
public:
    OBSVersion(const QString &message = QString())
        : m_data(getResponseData(message))
    {
    }
    QString obsVersion() const;
    QString pluginVersion() const; // the obs-websocket version
    double rpcVersion() const;
    QList<QString> availableRequests() const;
    QList<QString> supportedImageFormats() const;
    QString platform() const;
    QString platformDescription() const;

private:
    QJsonObject m_data;
};

class OBSProfile
{
public:
    OBSProfile(const QString &message = QString())
        : m_data(getResponseData(message))
    {
    }
    QString currentProfileName() const;
    QList<QString> profiles() const;

private:
    QJsonObject m_data;
};

class OBSOutputStateChanged
{
public:
    OBSOutputStateChanged(const QString &message = QString())
        : m_data(getResponseData(message))
    {
    }
    bool outputActive() const;
    QString outputState() const;
    QString outputPath() const;

private:
    QJsonObject m_data;
};

class OBSVolumeInfo
{
public:
    OBSVolumeInfo(const QString &message = QString())
        : m_data(getResponseData(message))
    {
    }
    double inputVolumeMul() const;
    double inputVolumeDb() const;

private:
    QJsonObject m_data;
};

Q_DECLARE_METATYPE(OBSInput)
Q_DECLARE_METATYPE(OBSSceneItem)
Q_DECLARE_METATYPE(OBSTransitionSettings)
Q_DECLARE_METATYPE(OBSOutputStatus)
Q_DECLARE_METATYPE(OBSScenes)
Q_DECLARE_METATYPE(OBSTransition)
Q_DECLARE_METATYPE(OBSVersion)

// Registers the records carried by the client's signals (also in lists), so that queued
// connections and signal spies can hold them.
void registerOBSMetaTypes();

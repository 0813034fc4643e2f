#include "streaming/obsrecords.h"

#include "common/utilities_json.h"

#include <QJsonDocument>
#include <QJsonValue>

QJsonObject getMessageData(const QString &message)
{
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    return document.object().value(QStringLiteral("d")).toObject();
}

QJsonObject getResponseData(const QString &message)
{
    return getMessageData(message).value(QStringLiteral("responseData")).toObject();
}

namespace OBSJson {

QString text(const QJsonObject &o, const QString &key)
{
    const QJsonValue value = o.value(key);
    return value.isString() ? value.toString() : QString();
}

int integer(const QJsonObject &o, const QString &key)
{
    const QJsonValue value = o.value(key);
    return Utilities::wholeNumberOrZero(value);
}

double number(const QJsonObject &o, const QString &key)
{
    const QJsonValue value = o.value(key);
    return value.isDouble() ? value.toDouble() : 0.0;
}

bool boolean(const QJsonObject &o, const QString &key)
{
    const QJsonValue value = o.value(key);
    return value.isBool() && value.toBool();
}

QJsonObject object(const QJsonObject &o, const QString &key)
{
    return o.value(key).toObject();
}

QJsonArray array(const QJsonObject &o, const QString &key)
{
    return o.value(key).toArray();
}

QList<QString> texts(const QJsonObject &o, const QString &key)
{
    QList<QString> list;
    const QJsonArray elements = o.value(key).toArray();
    for (const QJsonValue &element : elements)
        list.append(element.isString() ? element.toString() : QString());
    return list;
}

} // namespace OBSJson

using namespace OBSJson;

#define KX_TEXT(Class, getter, setter, key) \
    QString Class::getter() const \
    { \
        return text(m_data, QStringLiteral(key)); \
    } \
    void Class::setter(const QString &value) \
    { \
        m_data.insert(QStringLiteral(key), value); \
    }
#define KX_INT(Class, getter, setter, key) \
    int Class::getter() const \
    { \
        return integer(m_data, QStringLiteral(key)); \
    } \
    void Class::setter(int value) \
    { \
        m_data.insert(QStringLiteral(key), value); \
    }
#define KX_BOOL(Class, getter, setter, key) \
    bool Class::getter() const \
    { \
        return boolean(m_data, QStringLiteral(key)); \
    } \
    void Class::setter(bool value) \
    { \
        m_data.insert(QStringLiteral(key), value); \
    }
#define KX_OBJECT(Class, getter, setter, key) \
    QJsonObject Class::getter() const \
    { \
        return object(m_data, QStringLiteral(key)); \
    } \
    void Class::setter(const QJsonObject &value) \
    { \
        m_data.insert(QStringLiteral(key), value); \
    }

KX_TEXT(OBSInput, inputName, setInputName, "inputName")
KX_TEXT(OBSInput, inputKind, setInputKind, "inputKind")
KX_TEXT(OBSInput, unversionedInputKind, setUnversionedInputKind, "unversionedInputKind")
KX_OBJECT(OBSInput, inputSettings, setInputSettings, "inputSettings")
KX_OBJECT(OBSInput, defaultInputSettings, setDefaultInputSettings, "defaultInputSettings")
KX_BOOL(OBSInput, inputMuted, setInputMuted, "inputMuted")

KX_INT(OBSSceneItem, sceneItemId, setSceneItemId, "sceneItemId")
KX_INT(OBSSceneItem, sceneItemIndex, setSceneItemIndex, "sceneItemIndex")
KX_TEXT(OBSSceneItem, sourceName, setSourceName, "sourceName")
KX_TEXT(OBSSceneItem, sourceType, setSourceType, "sourceType")
KX_TEXT(OBSSceneItem, inputKind, setInputKind, "inputKind")
KX_BOOL(OBSSceneItem, isGroup, setIsGroup, "isGroup")
KX_TEXT(OBSSceneItem, groupName, setGroupName, "groupName")
KX_TEXT(OBSSceneItem, sceneName, setSceneName, "sceneName")
KX_BOOL(OBSSceneItem, sceneItemEnabled, setSceneItemEnabled, "sceneItemEnabled")
KX_BOOL(OBSSceneItem, sceneItemLocked, setSceneItemLocked, "sceneItemLocked")
KX_TEXT(OBSSceneItem, sceneItemBlendMode, setSceneItemBlendMode, "sceneItemBlendMode")

OBSSceneItemTransformInfo OBSSceneItem::sceneItemTransform() const
{
    return OBSSceneItemTransformInfo(object(m_data, QStringLiteral("sceneItemTransform")));
}

void OBSSceneItem::setSceneItemTransform(OBSSceneItemTransformInfo value)
{
    m_data.insert(QStringLiteral("sceneItemTransform"), value.getSceneItemTransformData());
}

QString OBSTransitionSettings::transitionName() const
{
    return text(m_data, QStringLiteral("transitionName"));
}
QString OBSTransitionSettings::transitionKind() const
{
    return text(m_data, QStringLiteral("transitionKind"));
}
int OBSTransitionSettings::transitionDuration() const
{
    return integer(m_data, QStringLiteral("transitionDuration"));
}
bool OBSTransitionSettings::transitionFixed() const
{
    return boolean(m_data, QStringLiteral("transitionFixed"));
}
bool OBSTransitionSettings::transitionConfigurable() const
{
    return boolean(m_data, QStringLiteral("transitionConfigurable"));
}
QJsonObject OBSTransitionSettings::transitionSettings() const
{
    return object(m_data, QStringLiteral("transitionSettings"));
}

KX_BOOL(OBSOutputStatus, outputActive, setOutputActive, "outputActive")
KX_BOOL(OBSOutputStatus, outputPaused, setOutputPaused, "outputPaused")
KX_BOOL(OBSOutputStatus, outputReconnecting, setOutputReconnecting, "outputReconnecting")
KX_TEXT(OBSOutputStatus, outputPath, setOutputPath, "outputPath")
KX_TEXT(OBSOutputStatus, outputTimecode, setOutputTimecode, "outputTimecode")
KX_INT(OBSOutputStatus, outputDuration, setOutputDuration, "outputDuration")
KX_INT(OBSOutputStatus, outputBytes, setOutputBytes, "outputBytes")
KX_INT(OBSOutputStatus, outputSkippedFrames, setOutputSkippedFrames, "outputSkippedFrames")
KX_INT(OBSOutputStatus, outputTotalFrames, setOutputTotalFrames, "outputTotalFrames")
double OBSOutputStatus::outputCongestion() const
{
    return number(m_data, QStringLiteral("outputCongestion"));
}
void OBSOutputStatus::setOutputCongestion(double value)
{
    m_data.insert(QStringLiteral("outputCongestion"), value);
}

KX_TEXT(OBSScenes, currentProgramSceneName, setCurrentProgramSceneName, "currentProgramSceneName")
KX_TEXT(OBSScenes, currentPreviewSceneName, setCurrentPreviewSceneName, "currentPreviewSceneName")
QJsonArray OBSScenes::scenes() const
{
    return array(m_data, QStringLiteral("scenes"));
}
void OBSScenes::setScenes(const QJsonArray &value)
{
    m_data.insert(QStringLiteral("scenes"), value);
}

void OBSScenes::removeSceneName(const QString &sceneName)
{
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [&](const QPair<QString, OBSSceneItem> &entry) { return entry.first == sceneName; }),
                  m_items.end());
}

void OBSScenes::updateSceneName(const QString &oldName, const QString &newName)
{
    for (auto &entry : m_items) {
        if (entry.first == oldName) {
            entry.first = newName;
            entry.second.setSceneName(newName);
        } else if (entry.second.sourceName() == oldName) {
            // The renamed scene is used as a source in another scene.
            entry.second.setSourceName(newName);
        } else if (entry.second.groupName() == oldName) {
            entry.second.setGroupName(newName);
        }
    }
}

void OBSScenes::updateInputName(const QString &oldName, const QString &newName)
{
    for (auto &entry : m_items) {
        if (entry.second.sourceName() == oldName)
            entry.second.setSourceName(newName);
    }
}

void OBSScenes::insertSceneItem(const QString &sceneName, OBSSceneItem item)
{
    item.setSceneName(sceneName);
    const QString source = item.sourceName();
    for (auto &entry : m_items) {
        if (entry.first == sceneName && entry.second.sourceName() == source) {
            entry = qMakePair(sceneName, item);
            return;
        }
    }
    m_items.append(qMakePair(sceneName, item));
}

void OBSScenes::removeSceneItem(const QString &sceneName, const QString &name)
{
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [&](const QPair<QString, OBSSceneItem> &entry) {
                                     return entry.first == sceneName
                                            && (entry.second.sourceName() == name || entry.second.groupName() == name);
                                 }),
                  m_items.end());
}

OBSSceneItem OBSScenes::sceneItem(const QString &sceneName, const QString &sourceName) const
{
    for (const auto &entry : m_items) {
        if (entry.first == sceneName && entry.second.sourceName() == sourceName)
            return entry.second;
    }
    return OBSSceneItem();
}

OBSSceneItem OBSScenes::sceneItem(const QString &sceneName, int sceneItemId) const
{
    for (const auto &entry : m_items) {
        if (entry.first == sceneName && entry.second.sceneItemId() == sceneItemId)
            return entry.second;
    }
    return OBSSceneItem();
}

QList<OBSSceneItem> OBSScenes::sceneItemList(const QString &sceneName) const
{
    QList<OBSSceneItem> list;
    for (const auto &entry : m_items) {
        if (entry.first == sceneName)
            list.append(entry.second);
    }
    return list;
}

QList<OBSSceneItem> OBSScenes::groupSceneItemList(const QString &groupName) const
{
    QList<OBSSceneItem> list;
    for (const auto &entry : m_items) {
        if (entry.second.groupName() == groupName)
            list.append(entry.second);
    }
    return list;
}

QList<OBSSceneItem> OBSScenes::groupSceneItemList(const QString &groupName, int sceneItemId) const
{
    QList<OBSSceneItem> list;
    for (const auto &entry : m_items) {
        if (entry.second.groupName() == groupName && entry.second.sceneItemId() == sceneItemId)
            list.append(entry.second);
    }
    return list;
}

double OBSStats::cpuUsage() const
{
    return number(m_data, QStringLiteral("cpuUsage"));
}
double OBSStats::memoryUsage() const
{
    return number(m_data, QStringLiteral("memoryUsage"));
}
double OBSStats::availableDiskSpace() const
{
    return number(m_data, QStringLiteral("availableDiskSpace"));
}
double OBSStats::activeFps() const
{
    return number(m_data, QStringLiteral("activeFps"));
}
double OBSStats::averageFrameRenderTime() const
{
    return number(m_data, QStringLiteral("averageFrameRenderTime"));
}
int OBSStats::renderSkippedFrames() const
{
    return integer(m_data, QStringLiteral("renderSkippedFrames"));
}
int OBSStats::renderTotalFrames() const
{
    return integer(m_data, QStringLiteral("renderTotalFrames"));
}
int OBSStats::outputSkippedFrames() const
{
    return integer(m_data, QStringLiteral("outputSkippedFrames"));
}
int OBSStats::outputTotalFrames() const
{
    return integer(m_data, QStringLiteral("outputTotalFrames"));
}
int OBSStats::webSocketSessionIncomingMessages() const
{
    return integer(m_data, QStringLiteral("webSocketSessionIncomingMessages"));
}
int OBSStats::webSocketSessionOutgoingMessages() const
{
    return integer(m_data, QStringLiteral("webSocketSessionOutgoingMessages"));
}

QString OBSTransition::currentSceneTransitionName() const
{
    return text(m_data, QStringLiteral("currentSceneTransitionName"));
}
QString OBSTransition::currentSceneTransitionKind() const
{
    return text(m_data, QStringLiteral("currentSceneTransitionKind"));
}

QList<OBSTransitionSettings> OBSTransition::transitions() const
{
    QList<OBSTransitionSettings> list;
    const QJsonArray elements = array(m_data, QStringLiteral("transitions"));
    for (const QJsonValue &element : elements)
        list.append(OBSTransitionSettings(element.toObject()));
    return list;
}

QString OBSVersion::obsVersion() const
{
    return text(m_data, QStringLiteral("obsVersion"));
}
QString OBSVersion::pluginVersion() const
{
    return text(m_data, QStringLiteral("obsWebSocketVersion"));
}
double OBSVersion::rpcVersion() const
{
    return number(m_data, QStringLiteral("rpcVersion"));
}
QList<QString> OBSVersion::availableRequests() const
{
    return texts(m_data, QStringLiteral("availableRequests"));
}
QList<QString> OBSVersion::supportedImageFormats() const
{
    return texts(m_data, QStringLiteral("supportedImageFormats"));
}
QString OBSVersion::platform() const
{
    return text(m_data, QStringLiteral("platform"));
}
QString OBSVersion::platformDescription() const
{
    return text(m_data, QStringLiteral("platformDescription"));
}

QString OBSProfile::currentProfileName() const
{
    return text(m_data, QStringLiteral("currentProfileName"));
}
QList<QString> OBSProfile::profiles() const
{
    return texts(m_data, QStringLiteral("profiles"));
}

bool OBSOutputStateChanged::outputActive() const
{
    return boolean(m_data, QStringLiteral("outputActive"));
}
QString OBSOutputStateChanged::outputState() const
{
    return text(m_data, QStringLiteral("outputState"));
}
QString OBSOutputStateChanged::outputPath() const
{
    return text(m_data, QStringLiteral("outputPath"));
}

double OBSVolumeInfo::inputVolumeMul() const
{
    return number(m_data, QStringLiteral("inputVolumeMul"));
}
double OBSVolumeInfo::inputVolumeDb() const
{
    return number(m_data, QStringLiteral("inputVolumeDb"));
}

void registerOBSMetaTypes()
{
    qRegisterMetaType<OBSInput>();
    qRegisterMetaType<OBSSceneItem>();
    qRegisterMetaType<OBSTransitionSettings>();
    qRegisterMetaType<OBSOutputStatus>();
    qRegisterMetaType<OBSScenes>();
    qRegisterMetaType<OBSTransition>();
    qRegisterMetaType<OBSVersion>();
    qRegisterMetaType<QList<OBSSceneItem>>();
    qRegisterMetaType<QList<OBSInput>>();
}

/*
 * Turns key presses into requests to OBS Studio and OBS Studio's reports into key states. keyDown
 * maps the action's UUID to a kind and sends at most one request; the key's look changes later,
 * when an answer or event reaches the handlers made in connectStateSignals, which store the new
 * state and run statePass over the keys on screen. willAppear and willDisappear keep that list,
 * and a toggle key that appears later reads the stored state. m_keysLock guards the list and is
 * released before a signal goes out. connectStateSignals needs m_client to exist already.
 */
#include "streaming/obspropertyinspector.h"

#include "streaming/obswebsocketclient.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QHideEvent>
#include <QHostAddress>
#include <QMutexLocker>
#include <QStandardPaths>

// The built-in OBS actions: what a key press sends, which OBS keys are on screen, and the states
// the toggle keys show (0 while the output or studio mode is on, 1 while it is off).

namespace {

const QString kPrefix = QStringLiteral("com.brenwick.kexora.obsstudio.");

// The kinds that have an on and an off state. A kind added here also needs its own case in
// willAppear, where the default branch stands for studio mode.
bool isToggle(OBSPropertyInspector::Kind kind)
{
    return kind == OBSPropertyInspector::Record || kind == OBSPropertyInspector::Stream
           || kind == OBSPropertyInspector::VirtualCamera || kind == OBSPropertyInspector::StudioMode;
}

int stateFor(bool active)
{
    return active ? 0 : 1;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses numeric addresses only, so a host name gives a null address; that is why
    // "localhost" is compared as text first.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

OBSPropertyInspector::Kind OBSPropertyInspector::kindOf(const QString &actionUUID)
{
    // Built once, on the first call. The lookup is exact and case-sensitive, so the prefix with
    // "shortcutdn" gives ShortcutDown, while a spelling with "shortcutdown" would give Unknown.
    static const QHash<QString, Kind> kinds{
        {kPrefix + QStringLiteral("record"), Record},
        {kPrefix + QStringLiteral("stream"), Stream},
        {kPrefix + QStringLiteral("virtualcamera"), VirtualCamera},
        {kPrefix + QStringLiteral("studiomode"), StudioMode},
        {kPrefix + QStringLiteral("screenshot"), Screenshot},
        {kPrefix + QStringLiteral("transition"), Transition},
        {kPrefix + QStringLiteral("scene"), Scene},
        {kPrefix + QStringLiteral("source"), Source},
        {kPrefix + QStringLiteral("mixeraudio"), MixerAudio},
        {kPrefix + QStringLiteral("shortcutup"), ShortcutUp},
        {kPrefix + QStringLiteral("shortcutdn"), ShortcutDown},
    };
    return kinds.value(actionUUID, Unknown);
}

QList<OBSPropertyInspector::VisibleKey> OBSPropertyInspector::visibleKeys() const
{
    // The caller gets its own copy of the list and can walk it without the lock while keys appear
    // and disappear.
    QMutexLocker lock(&m_keysLock);
    return m_visibleKeys;
}

// A state arrives in two ways: as the answer to a status request, whose request id is ignored
// here, and as an event when OBS Studio changes it. Both store the value before the pass, so a key
// that appears afterwards starts from the same state.
void OBSPropertyInspector::connectStateSignals()
{
    using C = OBSWebSocketClient;
    connect(m_client, &C::sigGetStreamStatus, this, [this](const QString &, OBSOutputStatus status) {
        m_streamStatus = status;
        statePass(Stream, status.outputActive());
    });
    connect(m_client, &C::sigGetRecordStatus, this, [this](const QString &, OBSOutputStatus status) {
        m_recordStatus = status;
        statePass(Record, status.outputActive());
    });
    connect(m_client, &C::sigOBSStreamStateChanged, this, [this](bool streaming) {
        // The event tells no more than on or off, so just that flag of the last full status is
        // replaced.
        m_streamStatus.setOutputActive(streaming);
        statePass(Stream, streaming);
    });
    connect(m_client, &C::sigOBSRecordStateChanged, this, [this](bool recording) {
        m_recordStatus.setOutputActive(recording);
        statePass(Record, recording);
    });
    connect(m_client, &C::sigGetVirtualCamStatus, this, [this](const QString &, bool active) {
        m_virtualCamActive = active;
        statePass(VirtualCamera, active);
    });
    connect(m_client, &C::sigOBSVirtualcamStateChanged, this, [this](bool active) {
        m_virtualCamActive = active;
        statePass(VirtualCamera, active);
    });
    connect(m_client, &C::sigGetStudioModeEnabled, this, [this](const QString &, bool enabled) {
        m_studioModeEnabled = enabled;
        statePass(StudioMode, enabled);
    });
    connect(m_client, &C::sigOBSStudioModeStateChanged, this, [this](bool enabled) {
        m_studioModeEnabled = enabled;
        statePass(StudioMode, enabled);
    });
    connect(m_client, &C::sigGetRecordDirectory, this,
            [this](const QString &, const QString &directory) { m_recordDirectory = directory; });
}

// Sends the state to the keys of one kind. Several keys may carry the same action, so the search
// does not stop at the first match.
void OBSPropertyInspector::statePass(Kind kind, bool active)
{
    // The states are collected under the lock and sent after it: a receiver may call back.
    QStringList contexts;
    {
        QMutexLocker lock(&m_keysLock);
        for (const VisibleKey &key : qAsConst(m_visibleKeys)) {
            if (kindOf(key.actionUUID) == kind)
                contexts.append(key.context);
        }
    }
    for (const QString &context : qAsConst(contexts))
        emit sigSetState(context, stateFor(active));
}

// Shows the toggle keys as off when the connection is gone. The stored states stay as they were;
// willAppear does not read them until the client is identified again.
void OBSPropertyInspector::disconnectionPass()
{
    QStringList contexts;
    {
        QMutexLocker lock(&m_keysLock);
        for (const VisibleKey &key : qAsConst(m_visibleKeys)) {
            if (isToggle(kindOf(key.actionUUID)))
                contexts.append(key.context);
        }
    }
    for (const QString &context : qAsConst(contexts))
        emit sigSetState(context, 1);
}

// Record, stream and virtual camera are sent as toggles, so OBS Studio decides the new state.
// Studio mode is sent as a value, the opposite of the last reported one.
void OBSPropertyInspector::keyDown(const QString &actionUUID, const QJsonObject &settings, bool)
{
    const QString none;
    switch (kindOf(actionUUID)) {
    case Record: m_client->toggleRecord(none); break;
    case Stream: m_client->toggleStream(none); break;
    case VirtualCamera: m_client->toggleVirtualCam(none); break;
    case StudioMode:
        // The flag changes only when OBS reports it.
        m_client->setStudioModeEnabled(!m_studioModeEnabled, none);
        break;
    case Screenshot: {
        const QString path = screenshotPath();
        // An empty path means that no usable folder is known; screenshotPath has logged why, and
        // nothing is sent.
        if (!path.isEmpty())
            m_client->saveSourceScreenshot(m_scenes.currentProgramSceneName(), QStringLiteral("png"), path, -1, -1, -1,
                                           none);
        break;
    }
    case Transition: m_client->triggerStudioModeTransition(none); break;
    case Scene: m_client->setCurrentProgramScene(settings.value(QStringLiteral("scene")).toString(), none); break;
    case Source: toggleSource(settings); break;
    case MixerAudio: m_client->toggleInputMute(settings.value(QStringLiteral("mixerSourceId")).toString(), none); break;
    case ShortcutUp:
    case ShortcutDown:
    case Unknown: break;
    }
}

// The actions are carried out on the press, so the release has nothing left to do.
void OBSPropertyInspector::keyUp(const QString &, const QJsonObject &, bool) {}

QString OBSPropertyInspector::screenshotPath()
{
    if (m_recordDirectory.isEmpty()) {
        // The path names a file on OBS Studio's machine: this machine's pictures folder only
        // means something when OBS runs here.
        if (!isLoopbackHost(m_client->getWebSocketServerHost())) {
            qWarning() << "OBS screenshot skipped: OBS Studio runs on another machine and reported no record folder";
            return QString();
        }
        // Kept for later screenshots, until OBS Studio reports a record folder and replaces it.
        m_recordDirectory = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    }
    // Milliseconds keep the names of quick presses apart, and the time is written with dashes
    // because Windows allows no colons in file names.
    const QString name = QStringLiteral("Screenshot ")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss-zzz"));
    return QDir::toNativeSeparators(m_recordDirectory + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Switches to the opposite of the visibility held in m_scenes. That copy is not changed here but
// in onSceneItemEnableStateChanged, so the next press depends on OBS Studio's event.
void OBSPropertyInspector::toggleSource(const QJsonObject &settings)
{
    const QString scene = settings.value(QStringLiteral("scene")).toString();
    const QString source = settings.value(QStringLiteral("sourceId")).toString();
    const OBSSceneItem item = m_scenes.sceneItem(scene, source);
    if (item.sourceName().isEmpty()) {
        // Without the item there is no id to send; a guessed id would switch another source.
        qWarning() << "OBS source key: no source" << source << "in scene" << scene;
        return;
    }
    // Inside a group the item id belongs to the group, so the group takes the scene's place. For
    // "Cam" with id 3 in group "G" of scene "Main", the request names "G" and 3; outside a group
    // it names "Main".
    const QString target = item.groupName().isEmpty() ? scene : item.groupName();
    m_client->setSceneItemEnabled(target, item.sceneItemId(), !item.sceneItemEnabled(), QString());
}

void OBSPropertyInspector::willAppear(const QString &actionUUID, const QString &context, const QJsonObject &settings)
{
    const Kind kind = kindOf(actionUUID);
    if (kind == Unknown)
        return;
    {
        QMutexLocker lock(&m_keysLock);
        bool found = false;
        // UUID and context together identify a key. One that appears again gets its settings
        // replaced instead of a second entry, which would send it each state twice.
        for (VisibleKey &key : m_visibleKeys) {
            if (key.actionUUID == actionUUID && key.context == context) {
                key.settings = settings;
                found = true;
                break;
            }
        }
        if (!found)
            m_visibleKeys.append({actionUUID, context, settings});
    }
    if (!isToggle(kind))
        return;
    // While OBS is not reached the last known state may be long gone: the key shows off.
    bool active = false;
    if (m_client->isIdentified()) {
        switch (kind) {
        case Record: active = m_recordStatus.outputActive(); break;
        case Stream: active = m_streamStatus.outputActive(); break;
        case VirtualCamera: active = m_virtualCamActive; break;
        // Studio mode is the one kind left, since isToggle has turned the others away above.
        default: active = m_studioModeEnabled; break;
        }
    }
    emit sigSetState(context, stateFor(active));
}

void OBSPropertyInspector::willDisappear(const QString &actionUUID, const QString &context)
{
    QMutexLocker lock(&m_keysLock);
    for (int i = 0; i < m_visibleKeys.size(); ++i) {
        // willAppear lists a pair once, so the first match is the sole one. A pair that is not
        // listed changes nothing.
        if (m_visibleKeys.at(i).actionUUID == actionUUID && m_visibleKeys.at(i).context == context) {
            m_visibleKeys.removeAt(i);
            return;
        }
    }
}

void OBSPropertyInspector::hideEvent(QHideEvent *event)
{
    // With the UUID cleared the hidden form shows no OBS action, so a rename that comes in
    // meanwhile finds nothing to change in the displayed settings.
    m_displayedUUID.clear();
    m_displayedContext.clear();
    m_displayedSettings = QJsonObject();
    QWidget::hideEvent(event);
}

/*
 * Builds the settings form, fills its drop-downs from OBS Studio's lists and carries choices and
 * renames into the actions' settings. A scene list answer leads to one item request per scene, and
 * each group found in an answer to another; the items gather in m_scenes, from which the
 * drop-downs are refilled. A choice goes into m_displayedSettings, out through sigSetSettings and
 * into the matching key on screen. Renames update the lists first, then pass through applyRename.
 * buildForm has to run before the handlers of connectListSignals are reached, because they write
 * to its widgets.
 */
#include "streaming/obspropertyinspector.h"

#include "common/languageutilities.h"
#include "profile/kxprofilemanager.h"
#include "streaming/obsdropdownselectbutton.h"
#include "streaming/obswebsocketclient.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QSet>
#include <QPushButton>
#include <QVBoxLayout>

// The OBS action's settings form: the scene, source or audio input a key acts on, chosen from
// what OBS Studio has now. The lists follow OBS Studio's answers and events, and renames reach
// the settings of the keys on screen and of every OBS action stored in the profiles.

namespace {

// The key is plain ASCII, but the fallback is Chinese text in UTF-8; read as Latin-1 it would come
// out garbled.
QString tr_(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(fallback),
                                                         QString());
}

// The fixed width lines the captions up in one column, so a long translation wraps instead of
// pushing the field to its right.
QLabel *caption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setFixedSize(80, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

OBSDropDownSelectButton *dropDown(QWidget *parent, const char *name)
{
    auto *button = new OBSDropDownSelectButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedHeight(24);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// The layout has no parent yet. The caller must add it to another layout, which then owns it.
QHBoxLayout *row()
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

// The comparison is exact. An input of another kind, such as "image_source", is left out of the
// mixer drop-down but stays in m_inputs.
bool OBSPropertyInspector::isAudioInputKind(const QString &inputKind)
{
    // OBS Studio's audio sources on Windows and macOS, and those of Linux (PulseAudio, ALSA,
    // JACK), without which the mixer would offer nothing here.
    static const QStringList kinds{
        QStringLiteral("browser_source"),
        QStringLiteral("ffmpeg_source"),
        QStringLiteral("dshow_input"),
        QStringLiteral("wasapi_output_capture"),
        QStringLiteral("wasapi_input_capture"),
        QStringLiteral("wasapi_process_output_capture"),
        QStringLiteral("coreaudio_input_capture"),
        QStringLiteral("pulse_input_capture"),
        QStringLiteral("pulse_output_capture"),
        QStringLiteral("alsa_input_capture"),
        QStringLiteral("jack_output_client"),
    };
    return kinds.contains(inputKind);
}

// Stacks the status row, the lists area and the status line. It is meant to run once per object,
// since a widget takes a single layout and a second call would create the widgets again.
void OBSPropertyInspector::buildForm()
{
    auto *statusRow = row();
    statusRow->addWidget(caption(this, tr_("Status_", "状态：")));
    m_viewConnectInfoButton = new QPushButton(tr_("ViewConnectInfo", "查看连接信息"), this);
    m_viewConnectInfoButton->setObjectName(QStringLiteral("viewConnectInfo"));
    m_viewConnectInfoButton->setToolTip(tr_("ViewConnectInfoToolTips", "查看与 OBS Studio 连接的相关信息"));
    m_viewConnectInfoButton->setFixedHeight(24);
    m_viewConnectInfoButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_viewConnectInfoButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(61, 61, 61); border: 1px solid rgb(122, 122, 122); color: rgb(230, 230, "
        "230); }QPushButton:hover { background-color: rgb(71, 71, 71); }"));
    connect(m_viewConnectInfoButton, &QPushButton::clicked, this, &OBSPropertyInspector::showConnectInformation);
    statusRow->addWidget(m_viewConnectInfoButton);

    m_listsArea = new QWidget(this);
    m_listsArea->setObjectName(QStringLiteral("obsLists"));
    m_listsArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Hiding the area covers the rows inside it, whatever visibility
    // updatePropertyInspectorDisplay gives them one by one.
    m_listsArea->hide();
    auto *lists = new QVBoxLayout(m_listsArea);
    lists->setContentsMargins(0, 0, 0, 0);

    auto *collectionRow = row();
    m_collectionCaption = caption(m_listsArea, tr_("SceneCollection_", "场景集合："));
    m_collectionName = new QLabel(m_listsArea);
    m_collectionName->setObjectName(QStringLiteral("sceneCollection"));
    m_collectionName->setFixedHeight(24);
    m_collectionName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_collectionName->setWordWrap(true);
    collectionRow->addWidget(m_collectionCaption);
    // The stretch gives the name the width that the fixed caption leaves.
    collectionRow->addWidget(m_collectionName, 1);

    auto *sceneRow = row();
    m_sceneCaption = caption(m_listsArea, tr_("Scene_", "场景："));
    m_sceneSelect = dropDown(m_listsArea, "sceneSelect");
    sceneRow->addWidget(m_sceneCaption);
    sceneRow->addWidget(m_sceneSelect);

    auto *sourceRow = row();
    m_sourceCaption = caption(m_listsArea, tr_("Source_", "来源："));
    m_sourceSelect = dropDown(m_listsArea, "sourceSelect");
    // Shares the row and its caption with the source drop-down. An action uses one of the two at
    // most, so they are not shown together.
    m_mixerSelect = dropDown(m_listsArea, "mixerSelect");
    sourceRow->addWidget(m_sourceCaption);
    sourceRow->addWidget(m_sourceSelect);
    sourceRow->addWidget(m_mixerSelect);

    lists->addLayout(collectionRow);
    lists->addLayout(sceneRow);
    lists->addLayout(sourceRow);

    m_statusLine = new QLabel(tr_("NotConnectWithOBS", "未与 OBS Studio 建立连接"), this);
    m_statusLine->setObjectName(QStringLiteral("status"));
    m_statusLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusLine->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    layout->addLayout(statusRow);
    layout->addWidget(m_listsArea);
    layout->addWidget(m_statusLine);

    // The rows wait for updatePropertyInspectorDisplay, which shows those that the action needs.
    // The casts give the list one element type; mixed pointer types would not compile in a
    // range-for.
    for (QWidget *widget : {static_cast<QWidget *>(m_collectionCaption), static_cast<QWidget *>(m_collectionName),
                            static_cast<QWidget *>(m_sceneCaption), static_cast<QWidget *>(m_sourceCaption),
                            static_cast<QWidget *>(m_sceneSelect), static_cast<QWidget *>(m_sourceSelect),
                            static_cast<QWidget *>(m_mixerSelect)})
        widget->hide();

    connect(m_sceneSelect, &OBSDropDownSelectButton::selectChange, this, &OBSPropertyInspector::onSelectOBSScene);
    connect(m_sourceSelect, &OBSDropDownSelectButton::selectChange, this, &OBSPropertyInspector::onSelectOBSSceneItem);
    connect(m_mixerSelect, &OBSDropDownSelectButton::selectChange, this, &OBSPropertyInspector::onSelectOBSMixerSource);
}

// Wires answers and events to the handlers. Answers bring whole lists, while events bring single
// changes that are either applied to m_scenes and m_inputs or answered with a new request.
void OBSPropertyInspector::connectListSignals()
{
    using C = OBSWebSocketClient;
    connect(m_client, &C::sigGetSceneCollectionList, this,
            [this](const QString &, const QString &current, const QStringList &) { setCollectionName(current, true); });
    // Takes over the reported scenes and asks for the items of each: three scenes mean three
    // requests with three ids. The scene drop-down is refilled when those answers come in, through
    // onGetSceneItemList.
    connect(m_client, &C::sigGetSceneList, this, [this](const QString &, OBSScenes scenes) {
        m_scenes = scenes;
        const QJsonArray list = m_scenes.scenes();
        for (const QJsonValue &scene : list)
            requestItemList(QJsonObject{{QStringLiteral("sceneName"),
                                         scene.toObject().value(QStringLiteral("sceneName"))}},
                            false);
    });
    connect(m_client, &C::sigGetSceneItemList, this, &OBSPropertyInspector::onGetSceneItemList);
    connect(m_client, &C::sigGetGroupSceneItemList, this, &OBSPropertyInspector::onGetGroupSceneItemList);
    connect(m_client, &C::sigGetInputList, this,
            [this](const QString &, QList<OBSInput> inputs) { updateInputList(inputs); });
    // While the change is under way the name is stored but the label stays as it is; the event
    // below updates both.
    connect(m_client, &C::sigCurrentSceneCollectionChanging, this,
            [this](const QString &name) { setCollectionName(name, false); });
    connect(m_client, &C::sigCurrentSceneCollectionChanged, this, [this](const QString &name) {
        setCollectionName(name, true);
        // Another collection has other scenes and inputs: the lists would go stale.
        const QString none;
        m_client->getSceneList(none);
        m_client->getInputList(QString(), none);
    });
    connect(m_client, &C::sigSceneCreated, this, &OBSPropertyInspector::onSceneCreated);
    connect(m_client, &C::sigSceneRemoved, this, &OBSPropertyInspector::onSceneRemoved);
    connect(m_client, &C::sigSceneNameChanged, this, &OBSPropertyInspector::onSceneNameChanged);
    // Screenshots are taken of this scene, and onSceneCreated and onSceneRemoved look for groups
    // in it.
    connect(m_client, &C::sigCurrentProgramSceneChanged, this,
            [this](const QString &name) { m_scenes.setCurrentProgramSceneName(name); });
    // The event brings ids and names but not whether the item is a group or enabled, so the
    // scene's list is requested again.
    connect(m_client, &C::sigSceneItemCreated, this, [this](int, int, const QString &sceneName, const QString &) {
        requestItemList(QJsonObject{{QStringLiteral("sceneName"), sceneName}}, false);
    });
    // The items that come with the event are left aside and the scene's full list is requested.
    connect(m_client, &C::sigSceneItemListReindexed, this,
            [this](const QList<OBSSceneItem> &, const QString &sceneName) {
                requestItemList(QJsonObject{{QStringLiteral("sceneName"), sceneName}}, false);
            });
    connect(m_client, &C::sigSceneItemRemoved, this, [this](int, const QString &sceneName, const QString &sourceName) {
        onSceneItemRemoved(sceneName, sourceName);
    });
    connect(m_client, &C::sigSceneItemEnableStateChanged, this, &OBSPropertyInspector::onSceneItemEnableStateChanged);
    connect(m_client, &C::sigInputCreated, this, [this](OBSInput input) {
        m_inputs.append(input);
        updateInputList(m_inputs);
    });
    connect(m_client, &C::sigInputRemoved, this, &OBSPropertyInspector::onInputRemoved);
    connect(m_client, &C::sigInputNameChanged, this, &OBSPropertyInspector::onInputNameChanged);
}

// The stored name is written into the settings of later choices, and applyRename compares it with
// the collection a key was made for.
void OBSPropertyInspector::setCollectionName(const QString &name, bool show)
{
    m_sceneCollection = name;
    if (show)
        m_collectionName->setText(name);
}

// Sends a list request and remembers under its id what it was for. A group's entry holds both
// names, for example sceneName "Main" and groupName "G": the request asks for "G", and the answer
// is filed under "Main".
void OBSPropertyInspector::requestItemList(const QJsonObject &entry, bool group)
{
    QString id;
    // A repeated id would overwrite a request still waiting, so another is drawn until it is
    // unused.
    do {
        id = OBSWebSocketClient::createMessageUUID();
    } while (m_pendingLists.contains(id));
    // Stored before sending, because the answer handlers drop an id they do not find here.
    m_pendingLists.insert(id, entry);
    if (group)
        m_client->getGroupSceneItemList(entry.value(QStringLiteral("groupName")).toString(), id);
    else
        m_client->getSceneItemList(entry.value(QStringLiteral("sceneName")).toString(), id);
}

// Makes an action the displayed one and shows the rows for its kind. Later choices are added to
// the settings stored here, so values that the form does not edit are kept.
void OBSPropertyInspector::updatePropertyInspectorDisplay(const QString &actionUUID, const QString &context,
                                                          const QJsonObject &settings)
{
    m_displayedUUID = actionUUID;
    m_displayedContext = context;
    m_displayedSettings = settings;
    // The rows of the previous action are hidden first. For kinds without a target, such as Record
    // or Transition, they all stay hidden.
    for (QWidget *widget : {static_cast<QWidget *>(m_collectionCaption), static_cast<QWidget *>(m_collectionName),
                            static_cast<QWidget *>(m_sceneCaption), static_cast<QWidget *>(m_sourceCaption),
                            static_cast<QWidget *>(m_sceneSelect), static_cast<QWidget *>(m_sourceSelect),
                            static_cast<QWidget *>(m_mixerSelect)})
        widget->hide();
    const Kind kind = kindOf(actionUUID);
    if (kind == Scene || kind == Source) {
        m_collectionCaption->show();
        m_collectionName->show();
        m_sceneCaption->show();
        // The stored name is shown as it is, whether or not OBS Studio has such a scene now. It
        // must be set before the source list is filled, which reads the scene from this text.
        m_sceneSelect->setText(settings.value(QStringLiteral("scene")).toString());
        m_sceneSelect->show();
        if (kind == Source) {
            m_sourceCaption->show();
            m_sourceSelect->setText(settings.value(QStringLiteral("sourceId")).toString());
            m_sourceSelect->show();
            if (m_connected)
                updateSourceList(m_sceneSelect->text());
        }
    } else if (kind == MixerAudio) {
        m_collectionCaption->show();
        m_collectionName->show();
        m_sourceCaption->show();
        m_mixerSelect->setText(settings.value(QStringLiteral("mixerSourceId")).toString());
        m_mixerSelect->show();
    }
    // The number of visible rows may have changed, so the form takes its new preferred size.
    adjustSize();
}

// Refills the scene drop-down in the order of the given list. Callers here pass m_scenes itself
// after changing it, so the assignment at the end matters just for a list from elsewhere.
void OBSPropertyInspector::updateSceneList(const OBSScenes &scenes)
{
    m_sceneSelect->clearOBSOperation();
    const QJsonArray list = scenes.scenes();
    for (const QJsonValue &scene : list)
        m_sceneSelect->insertOBSOperation(scene.toObject().value(QStringLiteral("sceneName")).toString());
    m_scenes = scenes;
}

// Offers a scene's sources with group members right after their group. If the flat list holds
// "Mic" (in group "G"), "Cam" and the group "G", the entries become "Cam", "G", "Mic". An empty
// scene name leaves the drop-down empty.
void OBSPropertyInspector::updateSourceList(const QString &sceneName)
{
    m_sourceSelect->clearOBSOperation();
    if (sceneName.isEmpty())
        return;
    const QList<OBSSceneItem> items = m_scenes.sceneItemList(sceneName);
    for (const OBSSceneItem &item : items) {
        if (item.isGroup()) {
            m_sourceSelect->insertOBSOperation(item.sourceName());
            for (const OBSSceneItem &member : items) {
                if (member.groupName() == item.sourceName())
                    m_sourceSelect->insertOBSOperation(member.sourceName());
            }
        } else if (item.groupName().isEmpty()) {
            m_sourceSelect->insertOBSOperation(item.sourceName());
        }
    }
}

// The drop-down gets the audio inputs, while m_inputs keeps the whole list. The assignment comes
// last, after the loop, as callers may pass m_inputs itself.
void OBSPropertyInspector::updateInputList(const QList<OBSInput> &inputs)
{
    m_mixerSelect->clearOBSOperation();
    for (const OBSInput &input : inputs) {
        if (isAudioInputKind(input.inputKind()))
            m_mixerSelect->insertOBSOperation(input.inputName());
    }
    m_inputs = inputs;
}

void OBSPropertyInspector::emitSettingsOfKey(int index)
{
    const VisibleKey key = m_visibleKeys.at(index);
    emit sigSetSettings(key.context, key.settings);
}

// Takes the scene chosen in the form. The source list is refilled for it, since sources are
// offered per scene.
void OBSPropertyInspector::onSelectOBSScene(const QString &sceneName)
{
    m_sourceSelect->setText(QString());
    updateSourceList(sceneName);
    // The collection is stored with the name, because the same scene name can exist in several
    // collections; applyRename relies on it.
    m_displayedSettings.insert(QStringLiteral("sceneCollection"), m_sceneCollection);
    m_displayedSettings.insert(QStringLiteral("scene"), sceneName);
    // Sent before the lock is taken: QMutex is not recursive, so a directly connected receiver
    // that calls visibleKeys() would block forever if it were held.
    emit sigSetSettings(m_displayedContext, m_displayedSettings);
    QMutexLocker lock(&m_keysLock);
    // The key on screen gets the same settings. Otherwise the next rename would work on its old
    // copy and send that out, undoing the choice.
    for (VisibleKey &key : m_visibleKeys) {
        const Kind kind = kindOf(key.actionUUID);
        if ((kind == Scene || kind == Source) && key.context == m_displayedContext) {
            key.settings = m_displayedSettings;
            break;
        }
    }
}

void OBSPropertyInspector::onSelectOBSSceneItem(const QString &sourceName)
{
    m_displayedSettings.insert(QStringLiteral("sceneCollection"), m_sceneCollection);
    // The scene is stored again from the drop-down, so that the settings hold the very scene whose
    // list offered this source.
    m_displayedSettings.insert(QStringLiteral("scene"), m_sceneSelect->text());
    m_displayedSettings.insert(QStringLiteral("sourceId"), sourceName);
    emit sigSetSettings(m_displayedContext, m_displayedSettings);
    QMutexLocker lock(&m_keysLock);
    for (VisibleKey &key : m_visibleKeys) {
        // The kind alone would not do, because several source keys can be on screen; the context
        // picks the one being edited.
        if (kindOf(key.actionUUID) == Source && key.context == m_displayedContext) {
            key.settings = m_displayedSettings;
            break;
        }
    }
}

// An input is stored without a scene, since inputs belong to the whole collection; toggling its
// mute needs just the name.
void OBSPropertyInspector::onSelectOBSMixerSource(const QString &inputName)
{
    m_displayedSettings.insert(QStringLiteral("sceneCollection"), m_sceneCollection);
    m_displayedSettings.insert(QStringLiteral("mixerSourceId"), inputName);
    emit sigSetSettings(m_displayedContext, m_displayedSettings);
    QMutexLocker lock(&m_keysLock);
    for (VisibleKey &key : m_visibleKeys) {
        if (kindOf(key.actionUUID) == MixerAudio && key.context == m_displayedContext) {
            key.settings = m_displayedSettings;
            break;
        }
    }
}

void OBSPropertyInspector::onGetSceneItemList(const QString &requestId, const QList<OBSSceneItem> &items)
{
    // Ignores answers to requests that were not made through requestItemList. take() below removes
    // the entry, so a second answer with the same id is ignored too.
    if (!m_pendingLists.contains(requestId))
        return;
    QJsonObject entry = m_pendingLists.take(requestId);
    const QString sceneName = entry.value(QStringLiteral("sceneName")).toString();
    for (const OBSSceneItem &item : items) {
        m_scenes.insertSceneItem(sceneName, item);
        if (item.isGroup()) {
            // The entry is reused for each group, which works because requestItemList stores a
            // copy. Groups "G1" and "G2" in "Main" leave two waiting entries, one per group, both
            // naming "Main".
            entry.insert(QStringLiteral("groupName"), item.sourceName());
            requestItemList(entry, true);
        }
    }
    updateSceneList(m_scenes);
    // Other scenes' answers arrive as well; the source list is refilled just for the scene that
    // the form shows.
    if (m_sceneSelect->text() == sceneName)
        updateSourceList(sceneName);
}

// Files a group's members under the scene that contains the group, so that a scene's sources can
// be found in one list.
void OBSPropertyInspector::onGetGroupSceneItemList(const QString &requestId, const QList<OBSSceneItem> &items)
{
    if (!m_pendingLists.contains(requestId))
        return;
    const QJsonObject entry = m_pendingLists.take(requestId);
    const QString sceneName = entry.value(QStringLiteral("sceneName")).toString();
    const QString groupName = entry.value(QStringLiteral("groupName")).toString();
    for (OBSSceneItem item : items) {
        // Set before the item is inserted, because toggleSource and updateSourceList tell members
        // from the scene's direct items by this name.
        item.setGroupName(groupName);
        m_scenes.insertSceneItem(sceneName, item);
    }
    if (m_sceneSelect->text() == sceneName)
        updateSourceList(sceneName);
}

// OBS Studio reports new groups through the scene event as well. The event names just the group,
// so the current program scene is taken as its place.
void OBSPropertyInspector::onSceneCreated(bool isGroup, const QString &name)
{
    if (isGroup) {
        OBSSceneItem group;
        group.setSourceName(name);
        group.setIsGroup(true);
        m_scenes.insertSceneItem(m_scenes.currentProgramSceneName(), group);
    } else {
        QJsonArray scenes = m_scenes.scenes();
        // The index is the size before appending: with three scenes at 0 to 2, the new one gets 3.
        scenes.append(QJsonObject{{QStringLiteral("sceneIndex"), scenes.size()}, {QStringLiteral("sceneName"), name}});
        m_scenes.setScenes(scenes);
    }
    updateSceneList(m_scenes);
}

void OBSPropertyInspector::onSceneRemoved(bool isGroup, const QString &name)
{
    if (isGroup) {
        // Looks in the current program scene, the same place where onSceneCreated put the group.
        m_scenes.removeSceneItem(m_scenes.currentProgramSceneName(), name);
        updateSceneList(m_scenes);
        updateSourceList(m_sceneSelect->text());
        return;
    }
    QJsonArray scenes = m_scenes.scenes();
    for (int i = 0; i < scenes.size(); ++i) {
        if (scenes.at(i).toObject().value(QStringLiteral("sceneName")).toString() == name) {
            scenes.removeAt(i);
            break;
        }
    }
    // The loop worked on a local copy of the array, so the result has to be put back.
    m_scenes.setScenes(scenes);
    m_scenes.removeSceneName(name);
    updateSceneList(m_scenes);
}

// Updates the scene list and the item lists first, then the stored settings, then the form. A name
// that is not among the scenes is taken as a group's.
void OBSPropertyInspector::onSceneNameChanged(const QString &oldName, const QString &newName)
{
    QJsonArray scenes = m_scenes.scenes();
    bool isScene = false;
    for (int i = 0; i < scenes.size(); ++i) {
        QJsonObject scene = scenes.at(i).toObject();
        if (scene.value(QStringLiteral("sceneName")).toString() == oldName) {
            scene.insert(QStringLiteral("sceneName"), newName);
            // toObject() returns a copy, so the changed scene has to be written back into the
            // array.
            scenes.replace(i, scene);
            isScene = true;
            break;
        }
    }
    m_scenes.setScenes(scenes);
    m_scenes.updateSceneName(oldName, newName);

    const QString sceneKey = QStringLiteral("scene");
    const QString sourceKey = QStringLiteral("sourceId");
    // A group is renamed like a scene in OBS; inside a source key it may be the scene or the source.
    auto rename = [&](QJsonObject &settings, Kind kind) {
        // With "Main" renamed to "Live", a source key with scene "Main" and source "Cam" becomes
        // "Live" and "Cam". Returning false for keys that name another scene keeps them from being
        // stored and sent for nothing.
        if (isScene) {
            if ((kind == Scene || kind == Source) && settings.value(sceneKey).toString() == oldName) {
                settings.insert(sceneKey, newName);
                return true;
            }
            return false;
        }
        if (kind != Source)
            return false;
        if (settings.value(sceneKey).toString() == oldName) {
            settings.insert(sceneKey, newName);
            return true;
        }
        if (settings.value(sourceKey).toString() == oldName) {
            settings.insert(sourceKey, newName);
            return true;
        }
        return false;
    };
    applyRename(rename);

    if (isScene) {
        updateSceneList(m_scenes);
        if (m_sceneSelect->text() == oldName)
            m_sceneSelect->setText(newName);
        updateSourceList(newName);
    } else {
        // The text changes just when it shows the renamed group; another chosen source stays as it
        // is.
        if (m_sourceSelect->text() == oldName)
            m_sourceSelect->setText(newName);
        updateSourceList(m_sceneSelect->text());
    }
}

void OBSPropertyInspector::applyRename(const std::function<bool(QJsonObject &, Kind)> &renameAny)
{
    // OBS Studio renames within its current scene collection: a key made for another collection
    // keeps its names, even where they are the same. Keys that name no collection are taken as
    // made for the current one.
    const auto rename = [this, &renameAny](QJsonObject &settings, Kind kind) {
        const QString collection = settings.value(QStringLiteral("sceneCollection")).toString();
        // The order counts: renameAny edits the settings in place, so the collection has to be
        // checked first. With "Show A" current, a key made for "Show B" is left alone, and one
        // without a collection is renamed.
        return (collection.isEmpty() || collection == m_sceneCollection) && renameAny(settings, kind);
    };
    // Brings the form's copy in line, so that a later choice does not write the old name back. The
    // result is not needed, as keys are handled below.
    rename(m_displayedSettings, kindOf(m_displayedUUID));
    QList<VisibleKey> changed;
    QSet<QString> onScreen;
    {
        QMutexLocker lock(&m_keysLock);
        for (VisibleKey &key : m_visibleKeys) {
            // Each key on screen is recorded, changed or not, since the pass over the stored
            // actions has to leave them all out.
            onScreen.insert(key.context);
            if (rename(key.settings, kindOf(key.actionUUID)))
                changed.append(key);
        }
    }
    // Every other stored action, on every page and in every profile, so that keys which are not
    // on screen do not keep a name OBS Studio no longer knows. Keys on screen store their own
    // settings when they hear of the change.
    const QStringList written = KXProfileManager::instance()->editStoredActionSettings(
        [&rename, &onScreen](const QString &actionUUID, const QString &actionID, QJsonObject &settings) {
            // The rename stands last because it changes the settings: actions of other kinds and
            // keys on screen are ruled out before it runs. An ActionID "1a2b-3c4d" is looked up as
            // "1a2b3c4d".
            const Kind kind = kindOf(actionUUID);
            // A key's context is its ActionID without dashes.
            return kind != Unknown && !onScreen.contains(QString(actionID).remove(QLatin1Char('-')))
                   && rename(settings, kind);
        });
    // An empty list means that no manifest changed, so there is nothing to announce.
    if (!written.isEmpty()) {
        qInfo().noquote() << "OBS rename stored in" << written.size() << "profile manifests";
        emit sigStoredActionsChanged(written);
    }
    for (const VisibleKey &key : qAsConst(changed))
        emit sigSetSettings(key.context, key.settings);
}

// The scene it was removed from need not be the one in the form, so the source list is refilled
// for the shown scene.
void OBSPropertyInspector::onSceneItemRemoved(const QString &sceneName, const QString &sourceName)
{
    m_scenes.removeSceneItem(sceneName, sourceName);
    updateSceneList(m_scenes);
    updateSourceList(m_sceneSelect->text());
}

// Keeps the visibility in m_scenes current. toggleSource sends the opposite of it, so a missed
// change would make the next press ask for the state the source already has.
void OBSPropertyInspector::onSceneItemEnableStateChanged(bool enabled, int sceneItemId, const QString &sceneName)
{
    OBSSceneItem item = m_scenes.sceneItem(sceneName, sceneItemId);
    // An empty source name means that the lookup found no item, the same test as in toggleSource.
    if (!item.sourceName().isEmpty()) {
        item.setSceneItemEnabled(enabled);
        m_scenes.insertSceneItem(sceneName, item);
        return;
    }
    // The item lies in a group: OBS names the group as its scene.
    const QJsonArray scenes = m_scenes.scenes();
    for (const QJsonValue &scene : scenes) {
        const QString name = scene.toObject().value(QStringLiteral("sceneName")).toString();
        // For "Cam" with id 3 in group "G" of "Main", the event names "G" and 3, and the member is
        // found in the list of "Main". The search goes on after a match, so the other scenes that
        // contain the group are updated too.
        for (OBSSceneItem member : m_scenes.sceneItemList(name)) {
            if (member.groupName() == sceneName && member.sceneItemId() == sceneItemId) {
                member.setSceneItemEnabled(enabled);
                m_scenes.insertSceneItem(name, member);
            }
        }
    }
}

// Takes the input out of m_inputs and the mixer drop-down. The items of the scenes are not touched
// here; they leave through onSceneItemRemoved.
void OBSPropertyInspector::onInputRemoved(const QString &name)
{
    for (int i = 0; i < m_inputs.size(); ++i) {
        if (m_inputs.at(i).inputName() == name) {
            m_inputs.removeAt(i);
            break;
        }
    }
    updateInputList(m_inputs);
    updateSourceList(m_sceneSelect->text());
}

// The new name comes first here, the reverse of onSceneNameChanged and of updateInputName. An
// input can be a mixer choice and a source in scenes, so both lists and both kinds of key are
// updated.
void OBSPropertyInspector::onInputNameChanged(const QString &newName, const QString &oldName)
{
    for (OBSInput &input : m_inputs) {
        if (input.inputName() == oldName) {
            input.setInputName(newName);
            break;
        }
    }
    m_scenes.updateInputName(oldName, newName);

    // The kind decides which setting holds the name. With "Mic" renamed to "Mic 2", a mixer key
    // changes its mixerSourceId and a source key its sourceId; the other kinds have no such
    // setting and return false.
    auto rename = [&](QJsonObject &settings, Kind kind) {
        const QString key = kind == MixerAudio ? QStringLiteral("mixerSourceId")
                            : kind == Source   ? QStringLiteral("sourceId")
                                               : QString();
        if (key.isEmpty() || settings.value(key).toString() != oldName)
            return false;
        settings.insert(key, newName);
        return true;
    };
    applyRename(rename);

    // The lists are refilled after m_inputs and m_scenes hold the new name. The shown texts are
    // separate from the entries and change just where they still show the old name.
    updateInputList(m_inputs);
    if (m_mixerSelect->text() == oldName)
        m_mixerSelect->setText(newName);
    if (m_sourceSelect->text() == oldName)
        m_sourceSelect->setText(newName);
    updateSourceList(m_sceneSelect->text());
}

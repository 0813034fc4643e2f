#pragma once

#include "streaming/obsrecords.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class OBSDropDownSelectButton;
class OBSWebSocketClient;
class QLabel;
class QLineEdit;
class QPushButton;

// Keeper of the one connection to OBS Studio: the server settings (stored in the table
// OBSServerInfo of "DataCache.db", password encrypted), the connection window where the user
// enters them, connects and resets, the automatic connection at start, and what follows the
// connection coming up, completing its handshake or going down.
//
// It also runs the built-in OBS actions: key presses become requests, the keys of the toggle
// actions (record, stream, virtual camera, studio mode) follow OBS Studio's state, and as the
// settings form of an OBS action it offers the scenes, sources and audio inputs that OBS has now.
class OBSPropertyInspector : public QWidget
{
    Q_OBJECT
public:
    // One OBS key on screen.
    struct VisibleKey
    {
        QString actionUUID;
        QString context;
        QJsonObject settings;
    };

    // The action kinds; Unknown for any other UUID.
    enum Kind {
        Unknown,
        Record,
        Stream,
        VirtualCamera,
        StudioMode,
        Screenshot,
        Transition,
        Scene,
        Source,
        MixerAudio,
        ShortcutUp,
        ShortcutDown
    };
    static Kind kindOf(const QString &actionUUID);
    // The inputs whose audio the mixer drop-down offers.
    static bool isAudioInputKind(const QString &inputKind);

    explicit OBSPropertyInspector(QWidget *parent = nullptr);
    ~OBSPropertyInspector() override;

    // The newest stored settings; an empty object when none were ever stored.
    static QJsonObject getGlobalSettingsSQL();
    static bool setGlobalSettingsSQL(const QJsonObject &settings);

    bool alreadySetServerInfo() const;
    bool isConnectedToOBS() const { return m_connected; }
    OBSWebSocketClient *client() const { return m_client; }
    QWidget *connectionWindow() const { return m_window; }

    QList<VisibleKey> visibleKeys() const;
    OBSScenes sceneModel() const { return m_scenes; }
    QString displayedActionUUID() const { return m_displayedUUID; }
    QJsonObject displayedSettings() const { return m_displayedSettings; }
    QString recordDirectory() const { return m_recordDirectory; }

public slots:
    void showConnectInformation();
    // For an OBS key while no server is set up: the connection window opens the first time
    // only; afterwards the form's status line says why nothing is connected.
    void offerConnectionWindow();

    void keyDown(const QString &actionUUID, const QJsonObject &settings, bool isInMultiactions);
    void keyUp(const QString &actionUUID, const QJsonObject &settings, bool isInMultiactions);
    void willAppear(const QString &actionUUID, const QString &context, const QJsonObject &settings);
    void willDisappear(const QString &actionUUID, const QString &context);

    void updatePropertyInspectorDisplay(const QString &actionUUID, const QString &context, const QJsonObject &settings);
    void updateSceneList(const OBSScenes &scenes);
    void updateSourceList(const QString &sceneName);
    void updateInputList(const QList<OBSInput> &inputs);
    void onSelectOBSScene(const QString &sceneName);
    void onSelectOBSSceneItem(const QString &sourceName);
    void onSelectOBSMixerSource(const QString &inputName);

signals:
    void sigConnectionStateChanges(bool isConnected);
    // A key of this context is to show this state (0 active, 1 off).
    void sigSetState(const QString &context, int state);
    // The action of this context has new settings.
    void sigSetSettings(const QString &context, const QJsonObject &settings);
    // A rename changed stored actions in these manifests, maybe steps of keys on screen too.
    void sigStoredActionsChanged(const QStringList &manifestPaths);

protected:
    void hideEvent(QHideEvent *event) override;

private slots:
    void onConnectStateChanged(bool isConnected);
    void onError(const QString &errorString);
    void onHelloFinished();

private:
    // Key states (obspropertyinspector_actions.cpp).
    void connectStateSignals();
    void statePass(Kind kind, bool active);
    void disconnectionPass();
    QString screenshotPath();
    void toggleSource(const QJsonObject &settings);

    // The form and OBS Studio's lists (obspropertyinspector_form.cpp).
    void buildForm();
    void connectListSignals();
    void requestItemList(const QJsonObject &entry, bool group);
    void emitSettingsOfKey(int index);
    void onGetSceneItemList(const QString &requestId, const QList<OBSSceneItem> &items);
    void onGetGroupSceneItemList(const QString &requestId, const QList<OBSSceneItem> &items);
    void onSceneCreated(bool isGroup, const QString &name);
    void onSceneRemoved(bool isGroup, const QString &name);
    void onSceneNameChanged(const QString &oldName, const QString &newName);
    void onSceneItemRemoved(const QString &sceneName, const QString &sourceName);
    void onSceneItemEnableStateChanged(bool enabled, int sceneItemId, const QString &sceneName);
    void onInputRemoved(const QString &name);
    void onInputNameChanged(const QString &newName, const QString &oldName);
    // A rename, told whether it changed one action's settings, applied to the displayed action,
    // every stored action and the keys on screen (which hear of it through sigSetSettings).
    void applyRename(const std::function<bool(QJsonObject &, Kind)> &rename);
    void setCollectionName(const QString &name, bool show);

    void buildConnectionWindow();
    void onConnectClicked();
    void onResetClicked();
    void showMessage(const QString &text);
    void hideMessage();

    OBSWebSocketClient *m_client = nullptr;
    QJsonObject m_serverSettings;
    bool m_connected = false;
    bool m_connectionWindowOffered = false;
    QString m_lastError; // why the last connection attempt failed, until one succeeds
    void updateStatusLine();

    QWidget *m_window = nullptr; // top-level, owned
    QLineEdit *m_hostEdit = nullptr;
    QLineEdit *m_portEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QPushButton *m_connectButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QLabel *m_messageLine = nullptr;

    QLabel *m_statusLine = nullptr;
    QPushButton *m_viewConnectInfoButton = nullptr;

    // Key states.
    mutable QMutex m_keysLock;
    QList<VisibleKey> m_visibleKeys;
    OBSOutputStatus m_streamStatus;
    OBSOutputStatus m_recordStatus;
    bool m_virtualCamActive = false;
    bool m_studioModeEnabled = false;
    QString m_recordDirectory;

    // The form.
    QString m_displayedUUID;
    QString m_displayedContext;
    QJsonObject m_displayedSettings;
    QHash<QString, QJsonObject> m_pendingLists;
    OBSScenes m_scenes;
    QList<OBSInput> m_inputs;
    QString m_sceneCollection;
    QWidget *m_listsArea = nullptr;
    QLabel *m_collectionCaption = nullptr;
    QLabel *m_collectionName = nullptr;
    QLabel *m_sceneCaption = nullptr;
    QLabel *m_sourceCaption = nullptr;
    OBSDropDownSelectButton *m_sceneSelect = nullptr;
    OBSDropDownSelectButton *m_sourceSelect = nullptr;
    OBSDropDownSelectButton *m_mixerSelect = nullptr;
};

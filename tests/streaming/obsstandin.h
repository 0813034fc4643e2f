#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QWebSocket;
class QWebSocketServer;

// A local stand-in of OBS Studio's WebSocket server, written from the published obs-websocket 5
// protocol: Hello with an authentication challenge when a password is set, Identify checked with
// the salted SHA-256 answer, the protocol's close codes (4007 request before Identify, 4008
// identified twice, 4009 wrong authentication, 4010 unsupported RPC version, ...), RequestResponse
// with a request status, and events filtered by the session's event subscriptions. Requests run
// on a small scene model; output toggles go through their intermediate states as OBS does.
// It listens on 127.0.0.1 and lives on the test's thread.
class OBSStandIn : public QObject
{
    Q_OBJECT
public:
    // Event subscription categories of the protocol.
    enum Category {
        General = 1 << 0,
        Config = 1 << 1,
        Scenes = 1 << 2,
        Inputs = 1 << 3,
        Transitions = 1 << 4,
        Filters = 1 << 5,
        Outputs = 1 << 6,
        SceneItems = 1 << 7,
        MediaInputs = 1 << 8,
        Vendors = 1 << 9,
        Ui = 1 << 10,
        AllLowVolume = (1 << 11) - 1,
        InputVolumeMeters = 1 << 16,
    };

    struct Model
    {
        QString recordDirectory = QStringLiteral("/home/obs/Videos");
        bool recording = false;
        bool recordPaused = false;
        bool streaming = false;
        bool virtualCam = false;
        bool replayBuffer = false;
        bool studioMode = false;
        QString sceneCollection = QStringLiteral("Untitled");
        QStringList sceneCollections{QStringLiteral("Untitled"), QStringLiteral("Show")};
        QString programScene = QStringLiteral("Scene");
        QString previewScene = QStringLiteral("Scene");
        QStringList scenes{QStringLiteral("Scene"), QStringLiteral("Interview")}; // top first
        QStringList groups{QStringLiteral("Cameras")};
        QMap<QString, QJsonArray> sceneItems; // by scene or group name
        QList<QJsonObject> inputs;            // {inputName, inputKind, unversionedInputKind}
        QHash<QString, bool> muted;           // by input name
        Model();
    };

    explicit OBSStandIn(QObject *parent = nullptr);
    ~OBSStandIn() override;

    // Listens on 127.0.0.1 (port 0: a free one). Listening again after stop() reuses the port.
    bool listen(quint16 port = 0);
    // Closes the server and drops every session without a closing handshake.
    void stop();
    // Drops every session, as a crashing OBS would, and keeps listening.
    void dropSessions();
    quint16 port() const { return m_port; }

    // An empty password: no authentication asked.
    void setPassword(const QString &password) { m_password = password; }
    // The Hello's salt and challenge (fixed for tests, random otherwise).
    void setSaltAndChallenge(const QString &salt, const QString &challenge);

    // Sends an event to every identified session subscribed to its category.
    void emitEvent(const QString &eventType, const QJsonObject &eventData);

    // Sends a text as it stands to every identified session (messages of any shape).
    void sendRaw(const QString &text);

    Model &model() { return m_model; }
    // Sessions opened since construction.
    int connectionCount() const { return m_connectionCount; }

    // Every message received, whole, in order; the "d" of every Request.
    QList<QJsonObject> received() const { return m_received; }
    QList<QJsonObject> requests() const;
    void clearReceived() { m_received.clear(); }
    // The close codes the stand-in ended sessions with.
    QList<int> closeCodes() const { return m_closeCodes; }
    int sessionCount() const { return m_sessions.size(); }
    int identifiedCount() const;

signals:
    void messageReceived(const QJsonObject &message);
    void sessionClosedByServer(int code);

private:
    struct Session
    {
        QWebSocket *socket = nullptr;
        bool identified = false;
        int subscriptions = AllLowVolume;
        QString challenge;
        QString salt;
    };
    struct Result
    {
        int code = 100;
        QString comment;
        QJsonObject data;
        bool hasData = false;
        QList<QPair<QString, QJsonObject>> events; // sent after the response
    };

    void onNewConnection();
    void onText(QWebSocket *socket, const QString &text);
    void closeSession(Session &session, int code, const QString &reason);
    void send(QWebSocket *socket, int op, const QJsonObject &d);
    Result runRequest(const QString &type, const QJsonObject &data);
    static int categoryOf(const QString &eventType);
    QJsonArray sceneList() const;
    QJsonObject *findInput(const QString &name);

    QWebSocketServer *m_server = nullptr;
    quint16 m_port = 0;
    QString m_password;
    QString m_fixedSalt;
    QString m_fixedChallenge;
    QList<Session> m_sessions;
    QList<QJsonObject> m_received;
    QList<int> m_closeCodes;
    Model m_model;
    int m_connectionCount = 0;
};

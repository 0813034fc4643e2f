#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWebSocket>


#include "plugin/actionaddress.h"
#include "plugin/kxplugincommandhandler.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/pluginserverservices.h"

class QWebSocketServer;
class QWebSocketCorsAuthenticator;
class ScreenCapturer;
class SimpleSpectrumAnalyzer;
struct PluginCode;

// The plugin whose screen-saver events a device's screen is registered for.
struct ScreenSaverEntry
{
    QPointer<QWebSocket> socket;
    QString action;
    QString context;
};

// The one WebSocket server through which the application talks to its plugins and their
// property inspectors. It listens on 127.0.0.1 only. A connection may register only with a UUID
// the application handed out (KXPluginManager::issuePluginUUID and issuePropertyInspectorUUID),
// and only from the process the UUID was handed out for (the plugin's process or one below it,
// or the application's own web views), which the kernel's socket tables tell; one that does not
// register soon is closed. Connections from web sites (an http or https Origin) are refused at
// the handshake. Commands
// of registered connections go to the command handler as PluginCommand values naming their
// sender, so that the handler lets a plugin act only on its own actions and an inspector only
// on its own cell. Everything runs on the main thread.
//
// It is also what the canvas, its device views and its cells call when they tell the plugins
// something or ask about them (the three service interfaces); the lookups among those go on to
// the plugin manager and the global settings store.
class KXPluginServer : public QObject,
                       public PluginCommandServices,
                       public PluginConnectionServices,
                       public PluginLampServices
{
    Q_OBJECT
public:
    static constexpr quint16 defaultPort = 18618;
    // The largest message and frame taken in; a frame header announcing more closes the
    // connection before the bytes arrive, so no peer makes the application hold more.
    static constexpr qint64 maximumMessageBytes = 16 * 1024 * 1024;
    // At most this many messages per connection and second; the rest of a flood is dropped.
    static constexpr int floodMessagesPerWindow = 2000;
    static constexpr int floodWindowMs = 1000;
    // A connection that has not registered this long after it was accepted is closed.
    static constexpr int registrationTimeoutMs = 5000;
    // Connections at once (plugins, their inspectors and the application's pages); more are refused.
    static constexpr int maximumConnections = 256;

    static KXPluginServer *instance();
    // The server when it exists; never creates it.
    static KXPluginServer *existingInstance();
    static void release();

    // Test seams, not for the product: the port the next server tries first, and the flood
    // limit of new connections.
    static void setPreferredPortForTesting(quint16 port);
    static void setFloodLimitForTesting(int messages, int windowMs);

    // Listens on 127.0.0.1 at the port; when that fails, at once on a port the system picks, and
    // only when that fails too again every 500 ms.
    bool startListen(quint16 port);
    quint16 getServerPort() const { return serverPort; }
    bool isListening() const;
    void setIsSleeping(bool sleeping);
    bool getIsSleeping() const { return isSleeping; }
    void removeWebsocketDisconnection(QWebSocket *socket);

    // Where the commands of the connections go; null drops them. Set once where the window
    // joins the server and its canvas, cleared before either goes.
    void setCommandHandler(KXPluginCommandHandler *handler) { commandHandler = handler; }
    KXPluginCommandHandler *getCommandHandler() const { return commandHandler; }

    // ---- Input and settings events -----------------------------------------------------------
    // False when the action's plugin has no connection to take it.
    bool keyDown(const ActionAddress &address);
    void keyUp(const ActionAddress &address);
    // The same from the mouse on the window's replica: where and with which button.
    void keyDown(const ActionAddress &address, const QPoint &point, bool left);
    void keyUp(const ActionAddress &address, const QPoint &point, bool left);
    void sendDeviceCoordinates(const ActionAddress &address, const QPoint &point, bool left);
    // keyDown or keyUp of one step of a multi-action, at the step's address, marked as inside a
    // multi-action and without a controller.
    void multiActionStepEvent(const QString &event, const ActionAddress &step);
    void dialDown(const ActionAddress &address);
    void dialUp(const ActionAddress &address);
    void dialRotate(const ActionAddress &address, int ticks, bool pressed);
    // An empty registration UUID addresses the action's plugin.
    void didReceiveSettings(const QString &registrationUUID, const ActionAddress &address) override;
    void didReceiveGlobalSettings(const QString &registrationUUID, const QJsonObject &settings) override;
    // A point of a keypad's screen of `size` pressed or released, to the plugins drawing its
    // background.
    void keyDownCord(const QString &modelKey, const QString &serialNumber, const QPoint &point, const QSize &size);
    void keyUpCord(const QString &modelKey, const QString &serialNumber, const QPoint &point, const QSize &size);
    void sendGlobalEvent(const QString &event, const QString &device, const QString &deviceInfo);

    // ---- Backgrounds and screen savers --------------------------------------------------------
    bool getPluginActionUUIDIsConnected(QString action) const;
    bool appendBackgroundDeviceSocket(QString action, const QString &modelKey, const QString &serialNumber);
    void stopBackGround(const QString &modelKey, const QString &serialNumber, const QString &source);
    void stopBackGroundScreenSaver(const QString &modelKey, const QString &serialNumber, const QString &source);
    void stopWebSocketBackGround(const QString &device, QWebSocket *socket);

    // ---- Action lifecycle and inspector events ------------------------------------------------
    void willAppear(const ActionAddress &address);
    void willDisappear(const ActionAddress &address);
    void deleteAction(const ActionAddress &address);
    void titleParametersDidChange(const ActionAddress &address, const ActionTitle &title);
    // Nothing is sent for an address without an action or a context.
    void propertyInspectorDidAppear(const ActionAddress &address);
    void propertyInspectorDidDisappear(const ActionAddress &address);
    void sendToPlugin(const QString &action, const QString &context, const QString &message);
    void sendToPropertyInspector(const QString &inspectorUUID, const QString &context, const QString &message);

    // ---- Device, application and system events ------------------------------------------------
    void deviceDidConnect(const QString &modelKey, const QString &name, const QString &serialNumber) override;
    void deviceDidConnect(int vendorId, int productId, const QString &serialNumber) override;
    void deviceDidConnect(const QString &registrationUUID, const QString &modelKey, const QString &name,
                          const QString &serialNumber) override;
    void deviceDidConnect(const QString &registrationUUID, int vendorId, int productId, const QString &serialNumber);
    void deviceDidDisconnect(const QString &modelKey, const QString &serialNumber) override;
    void deviceDidDisconnect(int vendorId, int productId, const QString &serialNumber) override;
    void applicationDidLaunch(const QString &application);
    void applicationDidLaunch(const QString &registrationUUID, const QString &application) override;
    void applicationDidTerminate(const QString &application);
    void applicationDidTerminate(const QString &registrationUUID, const QString &application);
    void systemDidWakeUp();
    void systemDidWakeUp(const QString &registrationUUID);
    void onDeviceSendToWeb(const QByteArray &bytes);
    // -1 keeps the id known so far.
    void onKeyBoardDeviceConnect(int productId, int vendorId) override;
    void onKeyBoardDeviceLanguage(const QString &language);
    // Answers one requester of a screenshot (Base64 data URI of the image) or of a level pair.
    void onGetScreenCapture(QPointer<QWebSocket> requester, const QByteArray &image);
    void onGetScreenCapture(QPointer<QWebSocket> requester, const QString &message);
    void onGetSystemAudioVolume(QPointer<QWebSocket> requester, double left, double right);
    void onGetSystemAudioVolume(QPointer<QWebSocket> requester, const QString &message);

    // ---- User info and screen lock --------------------------------------------------------------
    // Sends a user object to one connection; the access token goes only to the application's own
    // plugins ("PrivateAPI"), never to others.
    void sendUserInfo(QWebSocket *socket, const QString &accessToken, int expiresIn);
    // Every running plugin (not the inspectors) learns the user, with one access token asked of
    // the user-info service for all of them.
    void sendUserInfo();
    // A plugin asked for the user ("getUserInfo"): it gets the user object once the service
    // answered, or nothing while no sign-in token is stored.
    void sendUserInfo(QWebSocket *requester);
    // The service's answer to a token login: its "access_token" and "expires_in" (empty and 0
    // when the body is no such object).
    static void readTokenReply(const QByteArray &body, QString *accessToken, int *expiresIn);
    void lockScreen(const QString &modelKey, const QString &serialNumber) override;
    void unLockScreen(const QString &modelKey, const QString &serialNumber) override;
    void unRegistrationScreenSaverEvent(const QString &device);
    void unRegistrationScreenSaverEvent(const QString &modelKey, const QString &serialNumber);

    // The signed-in user as plugins may learn it; unset: nobody is signed in.
    struct UserInfo
    {
        bool signedIn = false;
        QString imageUrl;
        QString name;
        QString id;
    };
    void setUserInfo(const UserInfo &info) { userInfo = info; }

    // ---- System audio and screenshots (kxpluginserver_capture.cpp) -----------------------------
    // The system-audio analyser; made in the one edition that offers it, else null.
    SimpleSpectrumAnalyzer *getSpectrumAnalyzer() const { return spectrumAnalyzer; }
    bool isAudioCaptureStarted() const { return audioCaptureStarted; }
    // Test seam: gives the server an analyser whatever the edition. Not for the product.
    void installSpectrumAnalyzerForTesting();
    // The level pair (each 0 to 9) that band levels of the two channels give at an output
    // volume (0.0 to 1.0), against the reference levels, which follow a rising left level.
    // False when no pair is delivered (the reference moved).
    static bool levelPair(const QList<float> &left, const QList<float> &right, float volume, float &lastLeft,
                          float &lastRight, double &leftLevel, double &rightLevel);
    // Largest file "downUrlFile" fetches.
    static constexpr qint64 maximumDownloadBytes = qint64(1) << 30;
    // Where "downUrlFile" saves a name in a folder: the name's last component, with a number
    // added when a file of that name exists already. Empty for a name that cannot be a file.
    static QString downloadTarget(const QString &folder, const QString &name);

public slots:
    void onSpectrumDataUpdated(const QList<float> &leftSpectrum, const QList<float> &rightSpectrum, float sampleRate,
                               int fftSize);

public:

    // ---- What the canvas asks that is not an event (kxpluginserver_services.cpp) ---------------
    // Answered by the plugin manager, its application monitor and store records, and the global
    // settings store; with no manager (not started yet, or released) lookups find nothing.
    void lampDeviceDidConnect(const QString &registrationUUID, int vendorId, int productId,
                              const QString &serialNumber) override;
    RunningPlugin getPluginCode(const QString &pluginUUID, const QString &folderName,
                                const QString &folderPath) override;
    QStringList applicationsToMonitor(const QString &actionUUID) override;
    bool applicationIsLaunched(const QString &application) override;
    QJsonObject thirdPartyPluginData(const QString &pluginName) override;
    QJsonObject privatePluginData(const QString &pluginName) override;
    QStringList storeDeviceArray(const QString &pluginName) override;
    QVariant globalSetting(const QString &folderName) override;
    void setGlobalSetting(const QString &folderName, const QVariant &value) override;

signals:
    // A plugin or an inspector has registered (after the handler heard it).
    void sigRegisterPlugin(const QString &context);
    void sigRegisterPropertyInspector(const QString &context);
    // A plugin's log line; and a plugin asks for the detected sensors.
    void sigPrintLog(const QString &message);
    void sigGetDetectedSensorsData(const QString &message);
    // A registered connection closed; its id is the UUID it registered with.
    void sigConnectionClosed(const QString &connectionId);

private slots:
    void handleNewConnection();
    void onSocketDisconnected(QPointer<QWebSocket> socket);
    void onBinaryMessageReceived(QPointer<QWebSocket> socket, const QByteArray &message);
    void onTextMessageReceived(QPointer<QWebSocket> socket, const QString &message);

private:
    KXPluginServer();
    ~KXPluginServer() override;

    // What the server knows of one accepted connection.
    struct Connection
    {
        QString uuid; // registration UUID; empty until it registers
        bool propertyInspector = false;
        QString pluginFolder;   // the folder of the plugin it belongs to
        QSet<QString> reported; // kinds of bad input already logged
        QElapsedTimer window;
        int windowCount = 0;
    };

    void checkOrigin(QWebSocketCorsAuthenticator *authenticator);
    // Logs a kind of bad input once per connection; returns false so callers can drop.
    bool reject(QWebSocket *socket, const QString &kind, const QString &detail = QString());
    bool withinFloodLimit(QWebSocket *socket);
    void handleMessage(QWebSocket *socket, const QString &text, qint64 bytes);
    void registerConnection(QWebSocket *socket, const QString &uuid, bool propertyInspector);
    // Why the process at the other end may not register under the rule; empty when it may.
    QString peerRefusal(const QWebSocket *socket, const KXPluginManager::PeerRule &rule) const;
    void dispatch(QWebSocket *socket, const QString &text, const QJsonObject &message);
    void handleBackgroundCommand(QWebSocket *socket, const PluginCommand &sent, const QString &event,
                                 const QString &device, const QString &action, const QJsonObject &payload);
    void handleCaptureCommand(QWebSocket *socket, const QString &event);
    void handleFileCommand(QWebSocket *socket, const QString &event, const QJsonObject &message);
    void createCaptureHelpers();
    void releaseCaptureHelpers();
    void deliverLevelPair(double left, double right);
    void downloadFile(const QUrl &url, const QString &target);

    bool usable(const QWebSocket *socket) const;
    QPointer<QWebSocket> pluginSocketOf(const QString &action) const;
    // The connection of an action's plugin when the manager lives and the connection is open;
    // null otherwise.
    QPointer<QWebSocket> usableSocketOf(const QString &action) const;
    QPointer<QWebSocket> registrationSocket(const QString &registrationUUID) const;
    void send(QWebSocket *socket, const QJsonObject &message);
    void sendText(QWebSocket *socket, const QByteArray &text);
    // A key's press or release, the one event sent on every press: written without building
    // its document (keyEventText).
    bool sendKeyEvent(const QString &event, const ActionAddress &address);
    int userDesiredState(const QString &action) const;
    void sendToAction(const QString &event, const ActionAddress &address, const QJsonObject &payload,
                      const QJsonObject &extra = QJsonObject());
    void sendToAllPlugins(const QJsonObject &message, bool includeInspectors);
    void walkBackgroundSockets(const QJsonObject &message);
    void sendScreenPoint(const QString &event, const QString &device, const QPoint &point, const QSize &size);
    QJsonObject inputPayload(const ActionAddress &address) const;

    quint16 serverPort = defaultPort;
    KXPluginCommandHandler *commandHandler = nullptr;
    QWebSocketServer *webSocketServer = nullptr;
    bool isReleased = false;
    bool isSleeping = false;
    QList<QWebSocket *> disconnectedSockets;
    mutable QRecursiveMutex mutex;
    QWebSocket *keyboardPageSocket = nullptr;
    int keyboardPid = -1;
    int keyboardVid = -1;
    QList<QPointer<QWebSocket>> backgroundSockets;
    QWebSocket *heldOffSocket = nullptr;
    QList<QPointer<QWebSocket>> stoppedBackgroundSockets;
    QMap<QString, QPointer<QWebSocket>> backgroundDeviceSockets;
    QMap<QString, ScreenSaverEntry> screenSaverSockets;
    QHash<QWebSocket *, Connection> connections;
    UserInfo userInfo;
    ScreenCapturer *screenCapturer = nullptr;
    QList<QPointer<QWebSocket>> screenshotRequesters;
    SimpleSpectrumAnalyzer *spectrumAnalyzer = nullptr;
    bool audioCaptureStarted = false;
    QList<QPointer<QWebSocket>> audioVolumeRequesters;
    float lastLeft = -120.0f;
    float lastRight = -120.0f;
    int floodMessages = floodMessagesPerWindow;
    bool toldConnectionLimit = false;
    int floodMs = floodWindowMs;

    static KXPluginServer *instancePointer;
    static bool backgroundTakeoverPending;
};

#include "streaming/obswebsocketclient.h"

#include "common/languageutilities.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRandomGenerator64>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketProtocol>

namespace {

QString noSocketText()
{
    return LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("Websocket 没有初始化！"),
                                                              QStringLiteral("The WebSocket is not set up!"));
}

QString notConnectedText()
{
    return LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("Websocket 没有连接到服务器！"),
                                                              QStringLiteral(
                                                                  "The WebSocket is not connected to the server!"));
}

// obs-websocket closes the session with this code when the Identify's authentication is wrong.
constexpr quint16 kAuthenticationFailed = 4009;
constexpr int kReconnectDelayMs = 5000;

} // namespace

OBSWebSocketClient::OBSWebSocketClient(QObject *parent)
    : QObject(parent)
{
    registerOBSMetaTypes();
    webSocket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, nullptr);
    connect(webSocket, &QWebSocket::stateChanged, this, &OBSWebSocketClient::onConnectStateChanged);
    connect(webSocket, &QWebSocket::connected, this, &OBSWebSocketClient::onConnected);
    connect(webSocket, &QWebSocket::disconnected, this, &OBSWebSocketClient::onDisconnected);
    connect(webSocket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &OBSWebSocketClient::onError);
    connect(webSocket, &QWebSocket::textMessageReceived, this, &OBSWebSocketClient::onTextMessage);
    connect(webSocket, &QWebSocket::binaryMessageReceived, this, &OBSWebSocketClient::onBinaryMessage);
}

OBSWebSocketClient::~OBSWebSocketClient()
{
    // Set first, so that a reconnection armed by the last disconnection does nothing.
    isDestroying = true;
    if (webSocket) {
        webSocket->disconnect(this);
        webSocket->abort();
        delete webSocket;
        webSocket = nullptr;
    }
}

void OBSWebSocketClient::setWebSocketServerHost(const QString &host)
{
    webSocketServerHost = host;
}
void OBSWebSocketClient::setWebSocketServerPort(unsigned short port)
{
    webSocketServerPort = port;
}
void OBSWebSocketClient::setWebSocketServerPassword(const QString &password)
{
    webSocketServerPassword = password;
}

void OBSWebSocketClient::connectToOBSStudioWebSocketServer()
{
    if (!webSocket) {
        qCritical().noquote() << noSocketText();
        return;
    }
    const QAbstractSocket::SocketState state = webSocket->state();
    if (state == QAbstractSocket::ConnectingState || state == QAbstractSocket::ConnectedState
        || state == QAbstractSocket::HostLookupState) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("已连接到 OBS Studio WebSocket 服务器，请勿重复连接！"),
            QStringLiteral("Already connected to the OBS Studio WebSocket server: not connecting again!"));
        return;
    }
    if (webSocketServerHost.isEmpty()) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("OBS Studio WebSocket 服务器地址不能为空！"),
            QStringLiteral("The OBS Studio WebSocket server address must not be empty!"));
        return;
    }
    if (webSocketServerPort == 0) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("OBS Studio WebSocket 服务器端口不能小于零！"),
            QStringLiteral("The OBS Studio WebSocket server port must not be below zero!"));
        return;
    }
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(webSocketServerHost);
    url.setPort(webSocketServerPort);
    identified = false;
    webSocket->open(url);
}

void OBSWebSocketClient::disconnectFromOBSStudioWebSocketServer()
{
    if (webSocket)
        webSocket->abort();
}

bool OBSWebSocketClient::isConnected() const
{
    return webSocket && webSocket->state() == QAbstractSocket::ConnectedState;
}

QString OBSWebSocketClient::createMessageUUID()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    id.reserve(36);
    for (int group : {8, 4, 4, 4, 12}) {
        if (!id.isEmpty())
            id.append(QLatin1Char('-'));
        for (int i = 0; i < group; ++i) {
            const quint32 r = quint32(QRandomGenerator64::global()->generate());
            id.append(QLatin1Char(alphabet[(quint64(r) * 62) >> 32]));
        }
    }
    return id;
}

QString OBSWebSocketClient::authenticationString(const QString &password, const QString &salt, const QString &challenge)
{
    const QByteArray secret =
        QCryptographicHash::hash((password + salt).toUtf8(), QCryptographicHash::Sha256).toBase64();
    return QString::fromLatin1(
        QCryptographicHash::hash(secret + challenge.toUtf8(), QCryptographicHash::Sha256).toBase64());
}

QString OBSWebSocketClient::sendRequest(OBSWebSocketOpCode::OBSWebSocketOpCode op, QString requestType,
                                        QJsonObject requestData, QString requestId)
{
    if (!webSocket) {
        qCritical().noquote() << noSocketText();
        return QString();
    }
    if (!isConnected()) {
        qCritical().noquote() << notConnectedText();
        return QString();
    }
    // obs-websocket ends the session when a request comes before the handshake is done, and
    // that would start a reconnection loop; such a request is dropped instead.
    if (op != OBSWebSocketOpCode::Identify && !identified) {
        qWarning().noquote() << "OBS Studio has not accepted the connection yet; request dropped:" << requestType;
        return QString();
    }
    QJsonObject d;
    if (op == OBSWebSocketOpCode::Request) {
        d.insert(QStringLiteral("requestType"), requestType);
        d.insert(QStringLiteral("requestId"), requestId);
        d.insert(QStringLiteral("requestData"), requestData);
    } else {
        if (op == OBSWebSocketOpCode::RequestBatch)
            d.insert(QStringLiteral("requestId"), requestId);
        for (auto it = requestData.constBegin(); it != requestData.constEnd(); ++it)
            d.insert(it.key(), it.value());
    }
    const QJsonObject envelope{{QStringLiteral("op"), int(op)}, {QStringLiteral("d"), d}};
    webSocket->sendTextMessage(QString::fromUtf8(QJsonDocument(envelope).toJson(QJsonDocument::Compact)));
    return requestId;
}

QString OBSWebSocketClient::sendRequest(QString requestType, QJsonObject requestData, QString requestId)
{
    return sendRequest(OBSWebSocketOpCode::Request, std::move(requestType), std::move(requestData),
                       std::move(requestId));
}

void OBSWebSocketClient::onConnectStateChanged(QAbstractSocket::SocketState) {}

void OBSWebSocketClient::onConnected()
{
    identified = false;
    sessionUp = true;
    qInfo().noquote() << LanguageUtilities::instance()
                             ->inInterfaceLanguage(QStringLiteral("已连接到 OBS Studio：%1:%2"),
                                                   QStringLiteral("Connected to OBS Studio at %1:%2"))
                             .arg(getWebSocketServerHost())
                             .arg(getWebSocketServerPort());
    emit sigConnectStateChanged(true);
}

void OBSWebSocketClient::onDisconnected()
{
    identified = false;
    if (sessionUp) {
        qWarning().noquote() << LanguageUtilities::instance()
                                    ->inInterfaceLanguage(QStringLiteral("与 OBS Studio 的连接已断开：%1:%2"),
                                                          QStringLiteral("Lost the connection to OBS Studio at %1:%2"))
                                    .arg(getWebSocketServerHost())
                                    .arg(getWebSocketServerPort());
    }
    sessionUp = false;
    const bool wrongPassword = webSocket && webSocket->closeCode() == kAuthenticationFailed;
    emit sigConnectStateChanged(false);
    if (wrongPassword) {
        // Retrying cannot help until the password changes: no retry until the user connects again.
        reconnectEnabled = false;
        qWarning().noquote() << "OBS Studio refused the password";
        emit sigError(LanguageUtilities::instance()->getTranslation(
            QStringLiteral("OBSWrongPassword"), QStringLiteral("OBS Studio 拒绝了服务器密码，请检查密码后重新连接"),
            QString()));
        return;
    }
    if (negotiatedRpcVersion < 0) {
        emit sigError(LanguageUtilities::instance()->getTranslation(
            QStringLiteral("FaildToConnectOBS"), QStringLiteral("无法连接到 OBS Studio，请输入正确的服务器信息"),
            QString()));
    }
    QTimer::singleShot(kReconnectDelayMs, Qt::CoarseTimer, this, [this] {
        if (!isDestroying && reconnectEnabled && !isConnected())
            connectToOBSStudioWebSocketServer();
    });
}

void OBSWebSocketClient::onError(QAbstractSocket::SocketError) {}

void OBSWebSocketClient::onBinaryMessage(const QByteArray &) {}

void OBSWebSocketClient::onTextMessage(const QString &message)
{
    if (message.isEmpty())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    // Only objects with a numeric op code are obs-websocket messages; anything else would be
    // taken for a Hello.
    const QJsonValue opValue = document.object().value(QStringLiteral("op"));
    if (!document.isObject() || !opValue.isDouble())
        return;
    const QJsonObject d = document.object().value(QStringLiteral("d")).toObject();
    switch (opValue.toInt(-1)) {
    case OBSWebSocketOpCode::Hello: handleHello(d); break;
    case OBSWebSocketOpCode::Identified:
        identified = true;
        negotiatedRpcVersion = d.value(QStringLiteral("negotiatedRpcVersion")).toInt(0);
        QTimer::singleShot(0, this, [this] { emit sigHelloFinished(); });
        break;
    case OBSWebSocketOpCode::Event: handleEvents(d); break;
    case OBSWebSocketOpCode::Request:
    case OBSWebSocketOpCode::RequestResponse: handleRequestResponse(message); break;
    default: break;
    }
}

void OBSWebSocketClient::handleHello(const QJsonObject &d)
{
    if (!webSocket) {
        qCritical().noquote() << noSocketText();
        return;
    }
    if (!isConnected()) {
        qCritical().noquote() << notConnectedText();
        return;
    }
    const QJsonObject authentication = d.value(QStringLiteral("authentication")).toObject();
    const QString challenge = authentication.value(QStringLiteral("challenge")).toString();
    const QString salt = authentication.value(QStringLiteral("salt")).toString();
    const QJsonObject identify{
        {QStringLiteral("rpcVersion"), d.value(QStringLiteral("rpcVersion")).toInt(0)},
        {QStringLiteral("authentication"), authenticationString(webSocketServerPassword, salt, challenge)},
    };
    sendRequest(OBSWebSocketOpCode::Identify, QString(), identify, QString());
}

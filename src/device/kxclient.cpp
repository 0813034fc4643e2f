#include "device/kxclient.h"

#include "common/utilities_json.h"
#include "common/utilities_paths.h"
#include "common/languageutilities.h"
#include "common/kxsettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QMetaType>
#include <QUrl>
#include <QWebSocket>

namespace {

const char portKey[] = "LocalClient/Port";
const char passwordKey[] = "LocalClient/Password";

} // namespace

KXClient::KXClient(QObject *parent)
    : QObject(parent)
    , m_host(QStringLiteral("127.0.0.1"))
    , m_port(getPort())
    , m_password(getPassword())
{
    // So that the slots can also be reached through queued connections.
    qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");

    m_webSocket = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    m_webSocket->setMaxAllowedIncomingMessageSize(maximumMessageSize);
    connect(m_webSocket, &QWebSocket::stateChanged, this, &KXClient::onConnectStateChanged);
    connect(m_webSocket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &KXClient::onError);
    connect(m_webSocket, &QWebSocket::textMessageReceived, this, &KXClient::onTextMessage);
    connect(m_webSocket, &QWebSocket::binaryMessageReceived, this, &KXClient::onBinaryMessage);
}

KXClient::~KXClient() = default;

void KXClient::connectToServer()
{
    m_webSocket->open(QUrl(QStringLiteral("ws://%1:%2").arg(m_host).arg(m_port)));
}

void KXClient::onTextMessage(const QString &message)
{
    if (message.isEmpty())
        return;
    const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
    const QString event = object.value(QLatin1String("event")).toString();
    if (event == QLatin1String("hello"))
        handleHello(object);
    // "passHello" admits the client; nothing follows from it. Other events are not ours.
}

void KXClient::handleHello(const QJsonObject &message)
{
    if (!m_webSocket) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("Websocket 没有初始化！"), QStringLiteral("The WebSocket is not set up!"));
        return;
    }
    if (m_webSocket->state() != QAbstractSocket::ConnectedState) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("Websocket 没有连接到服务器！"),
            QStringLiteral("The WebSocket is not connected to the server!"));
        return;
    }
    const QJsonObject authentication =
        message.value(QLatin1String("payload")).toObject().value(QLatin1String("authentication")).toObject();
    const QString challenge = authentication.value(QLatin1String("challenge")).toString();
    const QString salt = authentication.value(QLatin1String("salt")).toString();

    const QJsonObject payload{{QStringLiteral("authentication"), authenticationString(m_password, salt, challenge)}};
    const QJsonObject answer{{QStringLiteral("event"), QStringLiteral("hello")}, {QStringLiteral("payload"), payload}};
    m_webSocket->sendTextMessage(QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
}

void KXClient::onConnectStateChanged(QAbstractSocket::SocketState) {}

void KXClient::onError(QAbstractSocket::SocketError) {}

void KXClient::onBinaryMessage(const QByteArray &) {}

QString KXClient::authenticationString(const QString &password, const QString &salt, const QString &challenge)
{
    return Utilities::generateSecret(Utilities::generateSecret(password, salt), challenge);
}

quint16 KXClient::getPort()
{
    const KXSettings &settings = KXSettings::instance();
    bool ok = false;
    const uint port = settings.value(QLatin1String(portKey), defaultPort).toUInt(&ok);
    return ok && port >= 1 && port <= 65535 ? quint16(port) : defaultPort;
}

void KXClient::setPort(quint16 port)
{
    KXSettings &settings = KXSettings::instance();
    settings.setValue(QLatin1String(portKey), port);
}

QString KXClient::getPassword()
{
    const KXSettings &settings = KXSettings::instance();
    return settings.value(QLatin1String(passwordKey)).toString();
}

void KXClient::setPassword(const QString &password)
{
    // The settings file is written its owner's only.
    KXSettings::instance().setValue(QLatin1String(passwordKey), password);
}

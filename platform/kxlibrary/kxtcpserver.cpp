#include "kxlibrary/kxtcpserver.h"

#include "kxlibrary/kxauthdigest.h"
#include "kxlibrary/kxsettingslocation.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QVariantMap>

#include <cmath>
#include <limits>

namespace {

QMutex instanceMutex;
KXTcpServer *sharedInstance = nullptr;

// A JSON number that is a whole int; anything else is not a usable value.
bool readInt(const QJsonObject &object, const QString &key, int *out)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (std::floor(number) != number || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return false;
    *out = int(number);
    return true;
}

QByteArray compactLine(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

KXTcpServer *KXTcpServer::instance()
{
    QMutexLocker locker(&instanceMutex);
    if (!sharedInstance) {
        sharedInstance = new KXTcpServer;
        // Without a settings file the defaults hold: loopback, the default port, no password.
        const QString settingsFile = KXSettingsLocation::configFile();
        QVariantMap values;
        if (!settingsFile.isEmpty()) {
            const QSettings settings(settingsFile, QSettings::IniFormat);
            for (const char *key : {"NetworkKeypad/Address", "NetworkKeypad/Port", "NetworkKeypad/Password"}) {
                if (settings.contains(QLatin1String(key)))
                    values.insert(QLatin1String(key), settings.value(QLatin1String(key)));
            }
        }
        const QString addressText =
            values.value(QStringLiteral("NetworkKeypad/Address"), QStringLiteral("127.0.0.1")).toString();
        bool portOk = false;
        const uint port = values.value(QStringLiteral("NetworkKeypad/Port"), defaultPort).toUInt(&portOk);
        sharedInstance->setPassword(values.value(QStringLiteral("NetworkKeypad/Password")).toString());

        QHostAddress address(addressText);
        if (address.isNull()) {
            qWarning() << "Network keypad server: address" << addressText << "is not valid, using 127.0.0.1";
            address = QHostAddress(QHostAddress::LocalHost);
        }
        if (!address.isLoopback())
            qWarning() << "Network keypad server: listening on" << address.toString()
                       << "makes it reachable from other computers";
        sharedInstance->listen(address, portOk && port <= 65535 ? quint16(port) : defaultPort);
    }
    return sharedInstance;
}

void KXTcpServer::release()
{
    QMutexLocker locker(&instanceMutex);
    delete sharedInstance;
    sharedInstance = nullptr;
}

KXTcpServer::KXTcpServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    // Receivers may sit on another thread (queued connections) or record the signals.
    qRegisterMetaType<QTcpSocket *>("QTcpSocket*");
    connect(m_server, &QTcpServer::newConnection, this, &KXTcpServer::onNewConnection);
}

KXTcpServer::~KXTcpServer()
{
    // No signals from here on: receivers may be half torn down already.
    const QList<QTcpSocket *> sockets = m_clients.keys();
    m_clients.clear();
    m_admitted.clear();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

bool KXTcpServer::listen(const QHostAddress &address, quint16 port)
{
    if (m_server->isListening())
        m_server->close();
    if (!m_server->listen(address, port)) {
        const QString text = QStringLiteral("Network keypad server cannot listen on %1:%2: %3")
                                 .arg(address.toString(), QString::number(port), m_server->errorString());
        qWarning().noquote() << text;
        emit sigPrintLog(text);
        return false;
    }
    log(QStringLiteral("Network keypad server listening on %1:%2")
            .arg(m_server->serverAddress().toString(), QString::number(m_server->serverPort())));
    return true;
}

void KXTcpServer::close()
{
    m_server->close();
    const QList<QTcpSocket *> sockets = m_clients.keys();
    for (QTcpSocket *socket : sockets) {
        socket->abort();
        if (m_clients.contains(socket))
            onDisconnected(socket);
    }
}

bool KXTcpServer::isListening() const
{
    return m_server->isListening();
}

QHostAddress KXTcpServer::serverAddress() const
{
    return m_server->serverAddress();
}

quint16 KXTcpServer::serverPort() const
{
    return m_server->serverPort();
}

void KXTcpServer::setPassword(const QString &password)
{
    m_password = password;
}

void KXTcpServer::setHandshakeTimeout(int milliseconds)
{
    m_handshakeTimeoutMs = milliseconds;
}

QList<QTcpSocket *> KXTcpServer::clients() const
{
    return m_admitted;
}

QString KXTcpServer::authenticationString(const QString &password, const QString &salt, const QString &challenge)
{
    const QString secret = KXAuthDigest::base64Sha256(password, salt);
    return KXAuthDigest::base64Sha256(secret, challenge);
}

void KXTcpServer::onNewConnection()
{
    while (m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        const int pending = int(m_clients.size()) - int(m_admitted.size());
        if (m_password.isEmpty() || pending >= maxPendingClients) {
            log(QStringLiteral("Network keypad %1 refused: %2")
                    .arg(peerText(socket), m_password.isEmpty() ? QStringLiteral("no password is configured")
                                                                : QStringLiteral("too many clients in the handshake")));
            socket->abort();
            socket->deleteLater();
            continue;
        }

        Client client;
        client.peer = peerText(socket);
        client.challenge = KXAuthDigest::randomText(32, true, true);
        client.salt = KXAuthDigest::randomText(32, true, true);
        client.password = m_password;
        client.handshakeTimer = new QTimer(socket);
        client.handshakeTimer->setSingleShot(true);
        connect(client.handshakeTimer, &QTimer::timeout, this,
                [this, socket] { refuse(socket, QStringLiteral("no answer to the challenge")); });
        m_clients.insert(socket, client);

        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });

        QJsonObject authentication;
        authentication.insert(QStringLiteral("challenge"), client.challenge);
        authentication.insert(QStringLiteral("salt"), client.salt);
        QJsonObject payload;
        payload.insert(QStringLiteral("authentication"), authentication);
        QJsonObject hello;
        hello.insert(QStringLiteral("event"), QStringLiteral("hello"));
        hello.insert(QStringLiteral("payload"), payload);
        socket->write(compactLine(hello));
        socket->flush();
        client.handshakeTimer->start(m_handshakeTimeoutMs);

        // Data may have arrived with the connection itself.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void KXTcpServer::onReadyRead(QTcpSocket *socket)
{
    // Every step may end the connection (a refusal, or a receiver that closes the socket), so
    // the client is looked up again after each line.
    while (m_clients.contains(socket) && socket->canReadLine()) {
        const QByteArray line = socket->readLine(maxLineLength + 1);
        if (!line.endsWith('\n')) {
            refuse(socket, QStringLiteral("line too long"));
            return;
        }
        handleLine(socket, m_clients[socket], line);
    }
    if (m_clients.contains(socket) && socket->bytesAvailable() > maxLineLength)
        refuse(socket, QStringLiteral("line too long"));
}

void KXTcpServer::onDisconnected(QTcpSocket *socket)
{
    const auto it = m_clients.constFind(socket);
    if (it == m_clients.constEnd())
        return;
    const bool admitted = it->admitted;
    const QString peer = it->peer;
    m_clients.erase(it);
    socket->disconnect(this);
    if (admitted) {
        m_admitted.removeAll(socket);
        log(QStringLiteral("Network keypad %1 disconnected").arg(peer));
        emit sigClientDisconnected(socket);
    }
    socket->deleteLater();
}

void KXTcpServer::handleLine(QTcpSocket *socket, Client &client, const QByteArray &line)
{
    const QByteArray text = line.trimmed();
    if (text.isEmpty())
        return;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        if (!client.admitted)
            refuse(socket, QStringLiteral("the answer is not a JSON object"));
        else
            log(QStringLiteral("Network keypad %1: dropped a line that is not a JSON object").arg(peerText(socket)));
        return;
    }

    const QJsonObject message = document.object();
    if (!client.admitted) {
        if (message.value(QStringLiteral("event")).toString() != QLatin1String("hello")) {
            refuse(socket, QStringLiteral("a message came before the answer to the challenge"));
            return;
        }
        handleHello(socket, client, message);
        return;
    }
    handleEvent(socket, message);
}

void KXTcpServer::handleHello(QTcpSocket *socket, Client &client, const QJsonObject &message)
{
    const QString answer =
        message.value(QStringLiteral("payload")).toObject().value(QStringLiteral("authentication")).toString();
    const QString secret = KXAuthDigest::base64Sha256(client.password, client.salt);
    if (answer.isEmpty() || !KXAuthDigest::matches(secret, client.challenge, answer)) {
        refuse(socket, QStringLiteral("wrong answer to the challenge"));
        return;
    }

    client.admitted = true;
    client.handshakeTimer->stop();
    // The secrets of this handshake are no longer needed.
    client.password.clear();
    client.challenge.clear();
    client.salt.clear();
    m_admitted.append(socket);

    const QString vid = message.value(QStringLiteral("vid")).toString();
    const QString pid = message.value(QStringLiteral("pid")).toString();
    const QString deviceId = message.value(QStringLiteral("deviceId")).toString();
    log(QStringLiteral("Network keypad %1 admitted (vid %2, pid %3, device %4)")
            .arg(peerText(socket), vid, pid, deviceId));
    emit sigClientConnected(socket, vid, pid, deviceId);
}

void KXTcpServer::handleEvent(QTcpSocket *socket, const QJsonObject &message)
{
    const QString event = message.value(QStringLiteral("event")).toString();
    int location = 0;
    if (event == QLatin1String("hello")) {
        log(QStringLiteral("Network keypad %1: repeated hello ignored").arg(peerText(socket)));
        return;
    }
    const bool known = event == QLatin1String("keyDown") || event == QLatin1String("keyUp")
                       || event == QLatin1String("dialPressed") || event == QLatin1String("dialRotate");
    if (!known) {
        log(QStringLiteral("Network keypad %1: unknown event \"%2\" dropped").arg(peerText(socket), event.left(64)));
        return;
    }
    if (!readInt(message, QStringLiteral("location"), &location)) {
        log(QStringLiteral("Network keypad %1: \"%2\" without a usable location dropped").arg(peerText(socket), event));
        return;
    }

    if (event == QLatin1String("keyDown") || event == QLatin1String("keyUp")) {
        const bool down = event == QLatin1String("keyDown");
        int keyEvent = down ? 1 : 0;
        if (message.contains(QStringLiteral("keyEvent")) && !readInt(message, QStringLiteral("keyEvent"), &keyEvent)) {
            log(QStringLiteral("Network keypad %1: \"%2\" with an unusable keyEvent dropped")
                    .arg(peerText(socket), event));
            return;
        }
        if (down)
            emit sigClientKeyDown(socket, location, keyEvent);
        else
            emit sigClientKeyUp(socket, location, keyEvent);
    } else if (event == QLatin1String("dialPressed")) {
        emit sigClientDialPressed(socket, location, 0);
    } else {
        int direction = 0;
        if (!readInt(message, QStringLiteral("direction"), &direction)) {
            log(QStringLiteral("Network keypad %1: \"dialRotate\" without a usable direction dropped")
                    .arg(peerText(socket)));
            return;
        }
        emit sigClientDialRotate(socket, location, direction, message.value(QStringLiteral("pressed")).toBool(false));
    }
}

void KXTcpServer::refuse(QTcpSocket *socket, const QString &reason)
{
    if (!m_clients.contains(socket))
        return;
    log(QStringLiteral("Network keypad %1 refused: %2").arg(peerText(socket), reason));
    socket->abort();
    // abort() reports the disconnection only when the socket was still connected.
    if (m_clients.contains(socket))
        onDisconnected(socket);
}

void KXTcpServer::log(const QString &text)
{
    qInfo().noquote() << text;
    emit sigPrintLog(text);
}

QString KXTcpServer::peerText(QTcpSocket *socket) const
{
    const auto it = m_clients.constFind(socket);
    if (it != m_clients.constEnd())
        return it->peer;
    return QStringLiteral("%1:%2").arg(socket->peerAddress().toString(), QString::number(socket->peerPort()));
}

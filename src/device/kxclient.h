#pragma once

#include <QAbstractSocket>
#include <QJsonObject>
#include <QObject>
#include <QString>

class QWebSocket;

// WebSocket client for a server on this computer's loopback interface that admits its clients
// with a "hello" challenge: the server sends a challenge and a salt, the client answers with
// Base64(SHA-256(Base64(SHA-256(password salt)) challenge)) and the server confirms with
// "passHello". Neither the password nor the salt goes over the wire.
//
// The port and the shared password are settings ("LocalClient/Port", default 24116, and
// "LocalClient/Password", default empty), read when the client is made; the password is never
// logged.
class KXClient : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 defaultPort = 24116;
    // Longest message taken from the server; the handshake needs a few hundred bytes.
    static constexpr quint64 maximumMessageSize = 64 * 1024;

    explicit KXClient(QObject *parent = nullptr);
    ~KXClient() override;

    // Starts connecting to ws://127.0.0.1:<port>; returns at once.
    void connectToServer();
    // Answers one "hello" message of the server.
    void handleHello(const QJsonObject &message);

    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    QWebSocket *socket() const { return m_webSocket; }

    static quint16 getPort();
    static void setPort(quint16 port);
    static QString getPassword();
    // Also keeps the settings file to its owner, as it now holds a secret.
    static void setPassword(const QString &password);

    // The answer to a challenge: Base64(SHA-256(Base64(SHA-256(password salt)) challenge)).
    static QString authenticationString(const QString &password, const QString &salt, const QString &challenge);

private slots:
    void onConnectStateChanged(QAbstractSocket::SocketState state);
    void onError(QAbstractSocket::SocketError error);
    void onTextMessage(const QString &message);
    void onBinaryMessage(const QByteArray &message);

private:
    QWebSocket *m_webSocket = nullptr;
    QString m_host;
    quint16 m_port = defaultPort;
    QString m_password;
};

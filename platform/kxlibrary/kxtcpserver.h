#pragma once

#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QTimer;

// Server for keypads that connect over TCP instead of USB (test and network keypads).
//
// Wire form, both ways: one compact JSON object per line, ended by a line feed.
// 1. On connection the server sends
//      {"event":"hello","payload":{"authentication":{"challenge":C,"salt":S}}}
// 2. The client answers
//      {"deviceId":D,"event":"hello","payload":{"authentication":A},"pid":P,"vid":V}
//    with A = Base64(SHA-256(Base64(SHA-256(password salt)) challenge)) and the vendor and
//    product ids as hexadecimal text. A wrong answer, any other line first, or no answer within
//    the handshake time-out closes the connection. A right answer emits sigClientConnected; the
//    receiver decides whether to keep the keypad (it greets it with "passHello" or closes it).
// 3. An admitted client then sends
//      {"event":"keyDown"|"keyUp","keyEvent":n,"location":n}
//      {"event":"dialPressed","location":n}
//      {"event":"dialRotate","direction":1|-1,"location":n,"pressed":bool}
//    Lines that do not parse, or lack a usable member, are dropped with a log line.
//
// Without a password nobody is admitted: the password is the only thing that keeps another
// local program from pressing keys. The sockets belong to the server; a socket is deleted
// after sigClientDisconnected has been emitted for it.
class KXTcpServer : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 defaultPort = 24117;
    static constexpr int defaultHandshakeTimeoutMs = 10000;
    // Longest line taken from a client; a client that sends more without a line feed is cut off.
    static constexpr qint64 maxLineLength = 64 * 1024;
    // Clients still in the handshake at one time; more are turned away at once.
    static constexpr int maxPendingClients = 16;

    // The application's server, created on first use and listening with the settings
    // "NetworkKeypad/Address" (default 127.0.0.1), "NetworkKeypad/Port" (default 24117) and
    // "NetworkKeypad/Password" (default empty: nobody is admitted).
    static KXTcpServer *instance();
    static void release();

    explicit KXTcpServer(QObject *parent = nullptr);
    ~KXTcpServer() override;

    bool listen(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost), quint16 port = defaultPort);
    // Stops listening and drops every client (admitted ones with sigClientDisconnected).
    void close();
    bool isListening() const;
    QHostAddress serverAddress() const;
    quint16 serverPort() const;

    // Applies to handshakes that start afterwards.
    void setPassword(const QString &password);
    void setHandshakeTimeout(int milliseconds);

    // The admitted clients, in order of admission.
    QList<QTcpSocket *> clients() const;

    // The answer a client must give to a challenge.
    static QString authenticationString(const QString &password, const QString &salt, const QString &challenge);

signals:
    void sigClientConnected(QTcpSocket *client, QString vid, QString pid, QString deviceId);
    void sigClientDisconnected(QTcpSocket *client);
    void sigClientKeyDown(QTcpSocket *client, int location, int keyEvent);
    void sigClientKeyUp(QTcpSocket *client, int location, int keyEvent);
    void sigClientDialPressed(QTcpSocket *client, int location, int unused);
    void sigClientDialRotate(QTcpSocket *client, int location, int direction, bool pressed);
    void sigPrintLog(QString text);

private:
    struct Client
    {
        QString peer; // address and port, kept for log lines after the socket closed
        QString challenge;
        QString salt;
        QString password; // the password at the start of this handshake
        bool admitted = false;
        QTimer *handshakeTimer = nullptr;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void onDisconnected(QTcpSocket *socket);
    void handleLine(QTcpSocket *socket, Client &client, const QByteArray &line);
    void handleHello(QTcpSocket *socket, Client &client, const QJsonObject &message);
    void handleEvent(QTcpSocket *socket, const QJsonObject &message);
    void refuse(QTcpSocket *socket, const QString &reason);
    void log(const QString &text);
    QString peerText(QTcpSocket *socket) const;

    QTcpServer *m_server = nullptr;
    QString m_password;
    int m_handshakeTimeoutMs = defaultHandshakeTimeoutMs;
    QHash<QTcpSocket *, Client> m_clients;
    QList<QTcpSocket *> m_admitted;
};

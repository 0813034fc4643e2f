#include "account/kxsigninreceiver.h"

#include "common/utilities_json.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {

constexpr int headLimit = 16 * 1024;

QByteArray page(int status, const QByteArray &reason, const QByteArray &text)
{
    const QByteArray body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Kexora</title></head><body><p>"
                            + text + "</p></body></html>";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
           + "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n"
             "Content-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

KXSignInReceiver::KXSignInReceiver(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_lifetime(new QTimer(this))
{
    m_lifetime->setSingleShot(true);
    connect(m_lifetime, &QTimer::timeout, this, &KXSignInReceiver::stop);
    connect(m_server, &QTcpServer::newConnection, this, &KXSignInReceiver::onConnection);
}

KXSignInReceiver::~KXSignInReceiver() = default;

bool KXSignInReceiver::start()
{
    m_state = Utilities::getRandomString(32, true, true);
    if (!m_server->isListening() && !m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    m_lifetime->start(m_lifetimeMs);
    return true;
}

void KXSignInReceiver::stop()
{
    m_lifetime->stop();
    m_server->close();
    m_state.clear();
}

bool KXSignInReceiver::isListening() const
{
    return m_server->isListening();
}

QUrl KXSignInReceiver::redirectUrl() const
{
    if (!m_server->isListening())
        return QUrl();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/signin").arg(m_server->serverPort()));
}

void KXSignInReceiver::onConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never finishes its request is dropped.
        QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            const QByteArray buffered = socket->peek(headLimit + 1);
            const int end = buffered.indexOf("\r\n\r\n");
            if (end < 0) {
                if (buffered.size() > headLimit)
                    socket->abort();
                return;
            }
            const QByteArray head = socket->read(end + 4);
            answer(socket, head);
        });
    }
}

void KXSignInReceiver::answer(QTcpSocket *socket, const QByteArray &requestHead)
{
    const QList<QByteArray> requestLine = requestHead.left(requestHead.indexOf("\r\n")).split(' ');
    QString token;
    bool accepted = false;
    if (requestLine.size() == 3 && requestLine.at(0) == "GET") {
        const QUrl target(QString::fromLatin1(requestLine.at(1)));
        const QUrlQuery query(target.query(QUrl::FullyEncoded));
        token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
        const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        accepted = target.path() == QLatin1String("/signin") && !m_state.isEmpty() && state == m_state
                   && !token.isEmpty();
    }
    if (!accepted) {
        socket->write(page(400, "Bad Request", "This sign-in link is not valid."));
        socket->disconnectFromHost();
        return;
    }
    socket->write(page(200, "OK", "You are signed in to Kexora. You may close this window."));
    socket->disconnectFromHost();
    // One token per sign-in: the state is used up.
    stop();
    emit tokenReceived(token);
}

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;
class QTimer;

// Receives the sign-in token from the browser: the sign-in page redirects to
// http://127.0.0.1:<port>/signin?state=<state>&token=<token>. It listens on the loopback address
// only, from start() until a token with the right one-time state arrived or ten minutes passed;
// any other request is answered 400 and changes nothing.
// Not Qt NetworkAuth's QOAuthHttpServerReplyHandler, which the OAuth sign-in uses: it answers 200
// with its own page to any method on any path that merely starts with the callback path,
// whatever the state, and leaves a request elsewhere unanswered, so the browser could not be told
// that a link is not valid and a mistyped address would still hand over a token.
class KXSignInReceiver : public QObject
{
    Q_OBJECT
public:
    explicit KXSignInReceiver(QObject *parent = nullptr);
    ~KXSignInReceiver() override;

    // Starts listening (again, with a new state); false when no port could be had.
    bool start();
    void stop();
    bool isListening() const;

    // The address the sign-in page sends the browser back to, and the state it must carry.
    QUrl redirectUrl() const;
    QString state() const { return m_state; }

    void setLifetime(int ms) { m_lifetimeMs = ms; }

signals:
    void tokenReceived(QString token);

private:
    void onConnection();
    void answer(QTcpSocket *socket, const QByteArray &requestHead);

    QTcpServer *m_server;
    QTimer *m_lifetime;
    QString m_state;
    int m_lifetimeMs = 10 * 60 * 1000;
};

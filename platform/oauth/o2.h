#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class QNetworkAccessManager;
class QOAuthHttpServerReplyHandler;

// Where the authenticator keeps its tokens. Values are text; the store decides how they are
// protected at rest.
class O0AbstractStore
{
public:
    virtual ~O0AbstractStore() = default;
    virtual QString value(const QString &key, const QString &defaultValue = QString()) = 0;
    virtual void setValue(const QString &key, const QString &value) = 0;
};

// OAuth 2 authorization-code grant for a desktop application: the browser signs in, the
// authorization server redirects to a listener on 127.0.0.1, and the code is exchanged for
// tokens. Every sign-in carries a fresh "state" (checked on the redirect) and a PKCE S256
// challenge. The loopback listener is Qt NetworkAuth's.
class O2 : public QObject
{
    Q_OBJECT
public:
    enum GrantFlow { GrantFlowAuthorizationCode = 0 };

    // The requests go through the caller's manager, which must outlive the authenticator.
    explicit O2(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~O2() override;

    void setClientId(const QString &id) { m_clientId = id; }
    QString clientId() const { return m_clientId; }
    void setClientSecret(const QString &secret) { m_clientSecret = secret; }
    void setLocalPort(quint16 port) { m_localPort = port; }
    void setScope(const QString &scope) { m_scope = scope; }
    void setRequestUrl(const QUrl &url) { m_requestUrl = url; }
    void setTokenUrl(const QUrl &url) { m_tokenUrl = url; }
    void setRefreshTokenUrl(const QUrl &url) { m_refreshTokenUrl = url; }
    // Extra query items of the authorization address.
    void setExtraRequestParams(const QVariantMap &params) { m_extraRequestParams = params; }
    void setGrantFlow(GrantFlow flow) { m_grantFlow = flow; }
    // Not owned; must outlive the authenticator.
    void setStore(O0AbstractStore *store) { m_store = store; }

    bool linked();
    QString token();
    QString refreshToken();
    qint64 expires();
    QVariantMap extraTokens();
    // The redirect address of the running listener ("http://127.0.0.1:<port>/"), empty when none.
    QString redirectUri() const;

public slots:
    // Linked: linkingSucceeded at once. Otherwise clears the tokens, starts the listener and
    // asks for the browser with the authorization address.
    virtual void link();
    // Clears every token; linkingSucceeded follows with linked() false.
    virtual void unlink();
    // Renews the access token with the refresh token; without one, unlinks.
    void refresh();

signals:
    void linkedChanged();
    void linkingFailed();
    void linkingSucceeded();
    void openBrowser(const QUrl &url);
    void closeBrowser();
    // The end of a renewal: NoError, or the error that made it fail.
    void refreshFinished(QNetworkReply::NetworkError error);

private:
    void onCallback(const QVariantMap &values);
    void onTokenReply(QNetworkReply *reply, bool isRefresh);
    QString key(const char *name) const;
    QString stored(const char *name);
    void store(const char *name, const QString &value);
    void setLinked(bool linked);

    QString m_clientId;
    QString m_clientSecret;
    quint16 m_localPort = 0;
    QString m_scope;
    QUrl m_requestUrl;
    QUrl m_tokenUrl;
    QUrl m_refreshTokenUrl;
    QVariantMap m_extraRequestParams;
    GrantFlow m_grantFlow = GrantFlowAuthorizationCode;
    O0AbstractStore *m_store = nullptr;
    QVariantMap m_memory; // used when no store is set

    QNetworkAccessManager *m_network = nullptr;
    QOAuthHttpServerReplyHandler *m_listener = nullptr;
    QString m_state;
    QByteArray m_codeVerifier;
    QString m_redirectUri;
};

// The authenticator set up for Google's accounts service, whose base address is configuration.
class O2Google : public O2
{
    Q_OBJECT
public:
    explicit O2Google(QNetworkAccessManager *network, QObject *parent = nullptr);
    // Authorization at "<base>/o/oauth2/auth", tokens and renewals at "<base>/o/oauth2/token".
    void setAccountsBase(const QString &base);
};

// Sends API requests with the current access token, ends each with finished(id, error, body),
// gives up after the time-out with QNetworkReply::TimeoutError, and on HTTP 401 renews the
// token once and sends the request again 100 ms later.
class O2Requestor : public QObject
{
    Q_OBJECT
public:
    O2Requestor(QNetworkAccessManager *manager, O2 *authenticator, QObject *parent = nullptr);
    // A request still running goes with its requestor.
    ~O2Requestor() override;

    void setAccessTokenInAuthenticationHTTPHeaderFormat(const QString &format) { m_headerFormat = format; }

    // The request id: a counter shared by every requestor of the process.
    int get(const QNetworkRequest &request, int timeout = 60000);
    int post(const QNetworkRequest &request, const QByteArray &data, int timeout = 60000);

signals:
    void finished(int id, QNetworkReply::NetworkError error, QByteArray data);

private:
    int start(const QByteArray &verb, const QNetworkRequest &request, const QByteArray &data, int timeout);
    void send();
    void onReplyFinished();
    void onRefreshFinished(QNetworkReply::NetworkError error);
    void finish(QNetworkReply::NetworkError error, const QByteArray &data);

    QNetworkAccessManager *m_manager;
    QPointer<O2> m_authenticator;
    QString m_headerFormat = QStringLiteral("Bearer %1");
    int m_id = -1;
    QByteArray m_verb;
    QNetworkRequest m_request;
    QByteArray m_data;
    int m_timeout = 60000;
    bool m_retried = false;
    QPointer<QNetworkReply> m_reply;
    bool m_timedOut = false;
};

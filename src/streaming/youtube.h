#pragma once

#include "oauth/o2.h"

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QNetworkRequest;

// The network half of the YouTube actions: Google sign-in (authorization code with PKCE and a
// loopback redirect), the tokens kept encrypted between runs, and the YouTube Data API chains
// behind the keys: post a live chat message, read the live broadcast's concurrent viewers.
//
// The endpoints and the OAuth client are settings of the settings file, empty by default; until
// they are set every operation reports that YouTube is not configured.
class YouTube : public QObject
{
    Q_OBJECT
public:
    // Settings keys.
    static QString accountsUrlKey() { return QStringLiteral("YouTube/AccountsBaseUrl"); }
    static QString googleApiUrlKey() { return QStringLiteral("YouTube/GoogleApiBaseUrl"); }
    static QString youTubeApiUrlKey() { return QStringLiteral("YouTube/YouTubeApiBaseUrl"); }
    static QString clientIdKey() { return QStringLiteral("YouTube/ClientId"); }
    static QString clientSecretKey() { return QStringLiteral("YouTube/ClientSecret"); }
    static QString localPortKey() { return QStringLiteral("YouTube/LoopbackPort"); } // 20919 when unset

    explicit YouTube(QObject *parent = nullptr);
    ~YouTube() override;

    bool getLinkedStatus();
    QString getEmail() const { return m_email; }
    bool isConfigured() const;

public slots:
    void doOAuth(O2::GrantFlow grantFlow = O2::GrantFlowAuthorizationCode);
    void logoutCurrentAccount();
    void handleAuthenticationRequiredError();
    void getGoogleUserInformation();
    void sendChatMessage(const QString &message);
    void getViewersCounts();
    void getYouTubeUserInformation();
    void getUserChannelInfo();
    void getLiveBroadcasts();

signals:
    void extraTokensReady(const QVariantMap &extraTokens);
    void linkingFailed();
    void linkingSucceeded();
    void updateLoginStatus(const QString &status);
    void sigGetYouTubeInformationFinished(bool ok, QNetworkReply::NetworkError error, const QByteArray &data);
    void updateViewersCounts(const QString &counts);
    void updateGetViewersCountsRequestResult(const QString &result);
    void updateSendChatMessageRequestResult(const QString &result);

private slots:
    void onGetGoogleInformationFinished(int requestId, QNetworkReply::NetworkError error, QByteArray replyData);
    void onGetYouTubeInformationFinished(int requestId, QNetworkReply::NetworkError error, QByteArray replyData);
    void onGetChannelInfoFinished(int requestId, QNetworkReply::NetworkError error, QByteArray replyData);
    void onGetLiveBroadcastsFinished(int requestId, QNetworkReply::NetworkError error, QByteArray replyData);
    void onStartGetViewersCounts(int requestId, QNetworkReply::NetworkError error, QByteArray replyData);
    void onGetViewersCountsFinished(int requestId, QNetworkReply::NetworkError error, QByteArray replyData);
    void onStartSendChatMessage(int requestId, QNetworkReply::NetworkError error, QByteArray replyData);
    void onSendChatMessageFinished(int requestId, QNetworkReply::NetworkError error, QByteArray replyData);
    void onLinkedChanged();
    void onLinkingSucceeded();
    void onOpenBrowser(const QUrl &url);
    void onCloseBrowser();

private:
    // Each chain reads only the answer to its own latest request, so one chain never silences
    // another.
    enum Chain { UserInfo, Chat, Viewers, Single, ChainCount };
    struct Outcomes
    {
        const char *error; // %1: the network error's number
        const char *bodyPrefix;
        const char *empty;
    };

    void configure();
    // Sends a request of a chain; false (and the unlinked or unconfigured outcome) when nothing
    // could be sent.
    using ReplySlot = void (YouTube::*)(int, QNetworkReply::NetworkError, QByteArray);
    using Outcome = void (YouTube::*)(const QString &);
    bool request(Chain chain, const QString &baseKey, const QString &path, ReplySlot slot, Outcome outcome,
                 bool bearer = true, const QByteArray *postBody = nullptr);
    // The checks every reply passes; true when the body may be read.
    bool replyUsable(Chain chain, int requestId, QNetworkReply::NetworkError error, const QByteArray &replyData,
                     const Outcomes &texts, Outcome outcome, QJsonObject *body);
    static QJsonObject liveBroadcast(const QJsonObject &body);

    class TokenStore;
    TokenStore *m_store = nullptr;
    O2Google *m_authenticator = nullptr;
    int m_latest[ChainCount] = {-1, -1, -1, -1};
    QString m_email;
    QString m_chatMessage;
};

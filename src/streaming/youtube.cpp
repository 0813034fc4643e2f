#include "streaming/youtube.h"

#include "common/kxsecretstore.h"
#include "common/languageutilities.h"
#include "common/networkclient.h"
#include "common/serviceaddress.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/kxsettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>

namespace {

constexpr int kRequestTimeoutMs = 3000;
constexpr quint16 kDefaultLocalPort = 20919;
const char kNotLinked[] = "ERROR: Application is not linked!";
const char kNotConfigured[] = "ERROR: YouTube is not configured!";
const char kNoBroadcast[] = "Could not find an appropriate broadcast. Please make sure that you are live streaming.";
const QString kLiveBroadcasts = QStringLiteral(
    "/youtube/v3/liveBroadcasts?part=snippet,status&broadcastStatus=active&broadcastType=all");

QString setting(const QString &key)
{
    KXSettings &settings = KXSettings::instance();
    return settings.value(key).toString().trimmed();
}

} // namespace

// Tokens live in the encrypted secrets store, never in clear in the settings file.
class YouTube::TokenStore : public O0AbstractStore
{
public:
    QString value(const QString &key, const QString &defaultValue) override
    {
        const QString name = QStringLiteral("google/") + key;
        return KXSecretStore::isKept(name) ? KXSecretStore::readKept(name) : defaultValue;
    }
    // A sign-in the store cannot take (it waits for the keyring) lasts for the run, as the
    // account's does.
    void setValue(const QString &key, const QString &value) override
    {
        if (!KXSecretStore::keep(QStringLiteral("google/") + key, value))
            qWarning() << "The Google sign-in could not be kept; it lasts until the program ends";
    }
};

YouTube::YouTube(QObject *parent)
    : QObject(parent)
    , m_store(new TokenStore)
{
    m_authenticator = new O2Google(KXNetworkClient::manager(), this);
    configure();
    m_authenticator->setStore(m_store);
    connect(m_authenticator, &O2::linkedChanged, this, &YouTube::onLinkedChanged);
    connect(m_authenticator, &O2::linkingFailed, this, &YouTube::linkingFailed);
    connect(m_authenticator, &O2::linkingSucceeded, this, &YouTube::onLinkingSucceeded);
    connect(m_authenticator, &O2::openBrowser, this, &YouTube::onOpenBrowser);
    connect(m_authenticator, &O2::closeBrowser, this, &YouTube::onCloseBrowser);
}

YouTube::~YouTube()
{
    delete m_authenticator;
    m_authenticator = nullptr;
    delete m_store;
}

void YouTube::configure()
{
    // Read at every use, so that settings changed while the application runs take effect.
    m_authenticator->setClientId(setting(clientIdKey()));
    m_authenticator->setClientSecret(setting(clientSecretKey()));
    bool ok = false;
    const uint port = setting(localPortKey()).toUInt(&ok);
    m_authenticator->setLocalPort(ok && port <= 65535 ? quint16(port) : kDefaultLocalPort);
    m_authenticator->setAccountsBase(KXServiceAddress::baseUrl(accountsUrlKey()));
    const QString api = KXServiceAddress::baseUrl(googleApiUrlKey());
    m_authenticator->setScope(QStringLiteral("openid %1/auth/userinfo.email %1/auth/youtube").arg(api));
    m_authenticator->setExtraRequestParams({{QStringLiteral("access_type"), QStringLiteral("offline")},
                                            {QStringLiteral("prompt"), QStringLiteral("select_account")}});
}

bool YouTube::isConfigured() const
{
    return !KXServiceAddress::baseUrl(accountsUrlKey()).isEmpty()
           && !KXServiceAddress::baseUrl(googleApiUrlKey()).isEmpty()
           && !KXServiceAddress::baseUrl(youTubeApiUrlKey()).isEmpty() && !setting(clientIdKey()).isEmpty();
}

bool YouTube::getLinkedStatus()
{
    configure();
    return m_authenticator->linked();
}

void YouTube::doOAuth(O2::GrantFlow grantFlow)
{
    configure();
    if (!isConfigured()) {
        qWarning() << kNotConfigured;
        emit updateLoginStatus(QStringLiteral("Unable to get google user information! YouTube is not configured."));
        return;
    }
    m_authenticator->setGrantFlow(grantFlow);
    if (m_authenticator->linked())
        m_authenticator->refresh();
    else
        m_authenticator->link();
}

void YouTube::logoutCurrentAccount()
{
    configure();
    m_authenticator->unlink();
    m_email.clear();
}

void YouTube::handleAuthenticationRequiredError()
{
    configure();
    m_authenticator->unlink();
    m_authenticator->setGrantFlow(O2::GrantFlowAuthorizationCode);
    m_authenticator->link();
}

void YouTube::onLinkedChanged() {}
void YouTube::onCloseBrowser() {}

void YouTube::onOpenBrowser(const QUrl &url)
{
    // The one road of web addresses: a desktop that does not open the sign-in page is told,
    // and the page's query (its sign-in state) is never shown or logged.
    Utilities::openWebUrl(url.toString(QUrl::FullyEncoded));
}

void YouTube::onLinkingSucceeded()
{
    if (!m_authenticator->linked())
        return; // the signal of an unlink
    const QVariantMap extra = m_authenticator->extraTokens();
    if (!extra.isEmpty())
        emit extraTokensReady(extra);
    emit linkingSucceeded();
    getGoogleUserInformation();
}

bool YouTube::request(Chain chain, const QString &baseKey, const QString &path, ReplySlot slot, Outcome outcome,
                      bool bearer, const QByteArray *postBody)
{
    configure();
    if (!isConfigured()) {
        qWarning() << kNotConfigured;
        if (outcome)
            (this->*outcome)(QString::fromLatin1(kNotConfigured));
        return false;
    }
    if (!m_authenticator->linked()) {
        qWarning() << kNotLinked;
        emit linkingFailed();
        if (outcome)
            (this->*outcome)(QString::fromLatin1(kNotLinked));
        return false;
    }
    QNetworkRequest networkRequest = KXNetworkClient::request(QUrl(KXServiceAddress::baseUrl(baseKey) + path));
    if (postBody) {
        networkRequest.setRawHeader("Accept", "application/json");
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    }
    // The requestor goes when its answer has been read, or with this object.
    auto *requestor = new O2Requestor(KXNetworkClient::manager(), m_authenticator, this);
    requestor->setAccessTokenInAuthenticationHTTPHeaderFormat(bearer ? QStringLiteral("Bearer %1") : QString());
    connect(requestor, &O2Requestor::finished, this, slot);
    connect(requestor, &O2Requestor::finished, requestor, &QObject::deleteLater);
    m_latest[chain] = postBody ? requestor->post(networkRequest, *postBody, kRequestTimeoutMs)
                               : requestor->get(networkRequest, kRequestTimeoutMs);
    return true;
}

bool YouTube::replyUsable(Chain chain, int requestId, QNetworkReply::NetworkError error, const QByteArray &replyData,
                          const Outcomes &texts, Outcome outcome, QJsonObject *body)
{
    if (requestId != m_latest[chain])
        return false;
    if (error != QNetworkReply::NoError) {
        const QString text = QString::fromLatin1(texts.error).arg(int(error));
        qWarning().noquote() << text;
        (this->*outcome)(text);
        if (error == QNetworkReply::AuthenticationRequiredError)
            handleAuthenticationRequiredError();
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(replyData);
    // A refusal is an object with a top-level "error"; the word inside a message is no refusal.
    if (document.object().contains(QStringLiteral("error"))) {
        qWarning().noquote() << QString::fromUtf8(replyData);
        (this->*outcome)(QString::fromLatin1(texts.bodyPrefix) + QString::fromUtf8(replyData));
        return false;
    }
    if (document.object().isEmpty()) {
        qWarning().noquote() << texts.empty;
        (this->*outcome)(QString::fromLatin1(texts.empty));
        return false;
    }
    *body = document.object();
    return true;
}

QJsonObject YouTube::liveBroadcast(const QJsonObject &body)
{
    const QJsonValue first = body.value(QStringLiteral("items")).toArray().first();
    const QJsonObject broadcast = first.toObject();
    const QJsonObject snippet = broadcast.value(QStringLiteral("snippet")).toObject();
    const QJsonObject status = broadcast.value(QStringLiteral("status")).toObject();
    if (!first.isObject() || snippet.isEmpty() || status.isEmpty()
        || status.value(QStringLiteral("lifeCycleStatus")).toString() != QLatin1String("live"))
        return QJsonObject();
    return broadcast;
}

void YouTube::getGoogleUserInformation()
{
    emit updateLoginStatus(LanguageUtilities::instance()->getTranslation(QStringLiteral("LoggingInPleaseWait"),
                                                                         QStringLiteral("正在登录，请稍候..."),
                                                                         QString()));
    request(UserInfo, googleApiUrlKey(), QStringLiteral("/oauth2/v1/userinfo?"),
            &YouTube::onGetGoogleInformationFinished, nullptr);
}

void YouTube::onGetGoogleInformationFinished(int requestId, QNetworkReply::NetworkError error, QByteArray replyData)
{
    if (requestId != m_latest[UserInfo])
        return;
    if (error != QNetworkReply::NoError) {
        const QString text = QStringLiteral("Unable to get google user information! Error: %1 %2")
                                 .arg(int(error))
                                 .arg(QString::fromUtf8(replyData).left(200));
        qWarning().noquote() << text;
        emit updateLoginStatus(text);
        if (error == QNetworkReply::AuthenticationRequiredError)
            handleAuthenticationRequiredError();
        return;
    }
    static const Outcomes texts{"", "Unable to get google user information! ",
                                "Account response is undefined or null."};
    QJsonObject body;
    if (!replyUsable(UserInfo, requestId, error, replyData, texts, &YouTube::updateLoginStatus, &body))
        return;
    qInfo() << "Successfully obtained google user information!";
    m_email = body.value(QStringLiteral("email")).toString();
    emit updateLoginStatus(m_email);
}

void YouTube::sendChatMessage(const QString &message)
{
    configure();
    if (!isConfigured() || !m_authenticator->linked()) {
        request(Chat, googleApiUrlKey(), kLiveBroadcasts, &YouTube::onStartSendChatMessage,
                &YouTube::updateSendChatMessageRequestResult);
        return;
    }
    if (message.isEmpty()) {
        const QString text = LanguageUtilities::instance()->getTranslation(QStringLiteral("ChatMessageCannotBeEmpty"),
                                                                           QStringLiteral("聊天消息不能为空！"),
                                                                           QString());
        qWarning().noquote() << text;
        emit updateSendChatMessageRequestResult(text);
        return;
    }
    m_chatMessage = message;
    request(Chat, googleApiUrlKey(), kLiveBroadcasts, &YouTube::onStartSendChatMessage,
            &YouTube::updateSendChatMessageRequestResult);
}

void YouTube::onStartSendChatMessage(int requestId, QNetworkReply::NetworkError error, QByteArray replyData)
{
    static const Outcomes texts{"Unable to get live broadcasts! Error: %1", "Unable to get live broadcasts! ",
                                "Account response is undefined or null!"};
    QJsonObject body;
    if (!replyUsable(Chat, requestId, error, replyData, texts, &YouTube::updateSendChatMessageRequestResult, &body))
        return;
    const QJsonObject broadcast = liveBroadcast(body);
    if (broadcast.isEmpty()) {
        qWarning() << kNoBroadcast;
        emit updateSendChatMessageRequestResult(QString::fromLatin1(kNoBroadcast));
        return;
    }
    const QString chatId =
        broadcast.value(QStringLiteral("snippet")).toObject().value(QStringLiteral("liveChatId")).toString();
    const QJsonObject post{
        {QStringLiteral("snippet"), QJsonObject{{QStringLiteral("liveChatId"), chatId},
                                                {QStringLiteral("type"), QStringLiteral("textMessageEvent")},
                                                {QStringLiteral("textMessageDetails"),
                                                 QJsonObject{{QStringLiteral("messageText"), m_chatMessage}}}}}};
    const QByteArray postBody = QJsonDocument(post).toJson(QJsonDocument::Compact);
    request(Chat, youTubeApiUrlKey(), QStringLiteral("/youtube/v3/liveChat/messages?part=snippet"),
            &YouTube::onSendChatMessageFinished, &YouTube::updateSendChatMessageRequestResult, true, &postBody);
}

void YouTube::onSendChatMessageFinished(int requestId, QNetworkReply::NetworkError error, QByteArray replyData)
{
    static const Outcomes texts{"Unable to send chat message. Error: %1",
                                "Unable to send chat message. Please make sure that live chat is enabled. ",
                                "Account response is undefined or null!"};
    QJsonObject body;
    if (!replyUsable(Chat, requestId, error, replyData, texts, &YouTube::updateSendChatMessageRequestResult, &body))
        return;
    emit updateSendChatMessageRequestResult(QStringLiteral("Send chat message successfully!"));
}

void YouTube::getViewersCounts()
{
    request(Viewers, googleApiUrlKey(), kLiveBroadcasts, &YouTube::onStartGetViewersCounts,
            &YouTube::updateGetViewersCountsRequestResult);
}

void YouTube::onStartGetViewersCounts(int requestId, QNetworkReply::NetworkError error, QByteArray replyData)
{
    static const Outcomes texts{"Unable to get live broadcasts! Error: %1", "Unable to get live broadcasts! ",
                                "Account response is undefined or null."};
    QJsonObject body;
    if (!replyUsable(Viewers, requestId, error, replyData, texts, &YouTube::updateGetViewersCountsRequestResult, &body))
        return;
    const QJsonObject broadcast = liveBroadcast(body);
    if (broadcast.isEmpty()) {
        qWarning() << kNoBroadcast;
        emit updateGetViewersCountsRequestResult(QString::fromLatin1(kNoBroadcast));
        return;
    }
    const QString id = broadcast.value(QStringLiteral("id")).toString();
    request(Viewers, googleApiUrlKey(),
            QStringLiteral("/youtube/v3/videos?part=snippet,liveStreamingDetails&id=%1")
                .arg(QString::fromLatin1(QUrl::toPercentEncoding(id))),
            &YouTube::onGetViewersCountsFinished, &YouTube::updateGetViewersCountsRequestResult);
}

void YouTube::onGetViewersCountsFinished(int requestId, QNetworkReply::NetworkError error, QByteArray replyData)
{
    static const Outcomes texts{"Unable to get viewers counts! Error: %1", "Unable to get viewers counts! ",
                                "Account response is undefined or null."};
    QJsonObject body;
    if (!replyUsable(Viewers, requestId, error, replyData, texts, &YouTube::updateGetViewersCountsRequestResult, &body))
        return;
    const QJsonValue first = body.value(QStringLiteral("items")).toArray().first();
    const QJsonObject details = first.toObject().value(QStringLiteral("liveStreamingDetails")).toObject();
    if (!first.isObject() || details.isEmpty()) {
        qWarning() << kNoBroadcast;
        emit updateGetViewersCountsRequestResult(QString::fromLatin1(kNoBroadcast));
        return;
    }
    const QString counts = details.value(QStringLiteral("concurrentViewers")).toString();
    emit updateViewersCounts(counts);
    emit updateGetViewersCountsRequestResult(QStringLiteral("Succeeded in get viewers counts."));
    qInfo() << "Viewers counts:" << counts;
}

void YouTube::getYouTubeUserInformation()
{
    request(Single, youTubeApiUrlKey(),
            QStringLiteral("/youtube/v3/channels?part=contentDetails&part=snippet&part=statistics&mine=true"),
            &YouTube::onGetYouTubeInformationFinished, nullptr);
}

void YouTube::getUserChannelInfo()
{
    request(Single, googleApiUrlKey(), QStringLiteral("/youtube/v3/channels?part=status&mine=true"),
            &YouTube::onGetChannelInfoFinished, nullptr);
}

void YouTube::getLiveBroadcasts()
{
    request(Single, googleApiUrlKey(), kLiveBroadcasts, &YouTube::onGetLiveBroadcastsFinished, nullptr);
}

void YouTube::onGetYouTubeInformationFinished(int requestId, QNetworkReply::NetworkError error, QByteArray replyData)
{
    if (requestId != m_latest[Single])
        return;
    if (error != QNetworkReply::NoError) {
        if (error == QNetworkReply::AuthenticationRequiredError)
            handleAuthenticationRequiredError();
        return;
    }
    const QJsonObject body = QJsonDocument::fromJson(replyData).object();
    if (body.contains(QStringLiteral("error")))
        emit sigGetYouTubeInformationFinished(false, QNetworkReply::NoError, replyData);
    else if (body.isEmpty())
        qWarning() << "Account response is undefined or null.";
}

void YouTube::onGetChannelInfoFinished(int requestId, QNetworkReply::NetworkError error, QByteArray replyData)
{
    if (requestId != m_latest[Single])
        return;
    const QJsonObject body = QJsonDocument::fromJson(replyData).object();
    if (error != QNetworkReply::NoError) {
        qWarning() << "Unable to get channel info!" << error;
        if (error == QNetworkReply::AuthenticationRequiredError)
            handleAuthenticationRequiredError();
    } else if (body.contains(QStringLiteral("error"))) {
        qWarning().noquote() << "Unable to get channel info!" << QString::fromUtf8(replyData);
    } else if (body.isEmpty()) {
        qWarning() << "Account response is undefined or null.";
    }
}

void YouTube::onGetLiveBroadcastsFinished(int requestId, QNetworkReply::NetworkError error, QByteArray replyData)
{
    if (requestId != m_latest[Single])
        return;
    const QJsonObject body = QJsonDocument::fromJson(replyData).object();
    if (error != QNetworkReply::NoError) {
        qWarning() << "Unable to get live broadcasts!" << error;
        if (error == QNetworkReply::AuthenticationRequiredError)
            handleAuthenticationRequiredError();
    } else if (body.contains(QStringLiteral("error"))) {
        qWarning().noquote() << "Unable to get live broadcasts!" << QString::fromUtf8(replyData);
    } else if (body.isEmpty()) {
        qWarning() << "Account response is undefined or null.";
    } else if (body.value(QStringLiteral("items")).toArray().isEmpty()) {
        qWarning() << "Could not find broadcast. Please make sure that you are live streaming.";
    }
}

#include "oauth/o2.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QOAuthHttpServerReplyHandler>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

namespace {

QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray formBody(const QList<QPair<QString, QString>> &fields)
{
    QUrlQuery query;
    for (const auto &field : fields)
        query.addQueryItem(field.first, QString::fromLatin1(QUrl::toPercentEncoding(field.second)));
    return query.toString(QUrl::FullyEncoded).toLatin1();
}

} // namespace

O2::O2(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_network(network)
{
}

O2::~O2() = default;

QString O2::key(const char *name) const
{
    return QStringLiteral("%1.%2").arg(QString::fromLatin1(name), m_clientId);
}

QString O2::stored(const char *name)
{
    return m_store ? m_store->value(key(name)) : m_memory.value(key(name)).toString();
}

void O2::store(const char *name, const QString &value)
{
    if (m_store)
        m_store->setValue(key(name), value);
    else
        m_memory.insert(key(name), value);
}

bool O2::linked()
{
    return stored("linked") == QLatin1String("1");
}
QString O2::token()
{
    return stored("token");
}
QString O2::refreshToken()
{
    return stored("refreshtoken");
}
qint64 O2::expires()
{
    return stored("expires").toLongLong();
}

QVariantMap O2::extraTokens()
{
    return QJsonDocument::fromJson(stored("extratokens").toUtf8()).object().toVariantMap();
}

QString O2::redirectUri() const
{
    return m_redirectUri;
}

void O2::setLinked(bool isLinked)
{
    const bool was = linked();
    store("linked", isLinked ? QStringLiteral("1") : QStringLiteral("0"));
    if (was != isLinked)
        emit linkedChanged();
}

void O2::link()
{
    if (linked()) {
        emit linkingSucceeded();
        return;
    }
    store("token", QString());
    store("refreshtoken", QString());
    store("expires", QString());
    store("extratokens", QString());

    if (!m_listener || !m_listener->isListening()) {
        delete m_listener;
        // Only this machine may deliver the code.
        m_listener = new QOAuthHttpServerReplyHandler(QHostAddress::LocalHost, m_localPort, this);
        if (!m_listener->isListening()) {
            qWarning() << "O2::link: Reply server failed to start listening on port" << m_localPort;
            delete m_listener;
            m_listener = nullptr;
            emit linkingFailed();
            return;
        }
        // An empty page: the browser tab has nothing to show.
        m_listener->setCallbackText(QString());
        connect(m_listener, &QAbstractOAuthReplyHandler::callbackReceived, this, &O2::onCallback);
        m_redirectUri = QStringLiteral("http://127.0.0.1:%1/").arg(m_listener->port());
    }

    m_state = QUuid::createUuid().toString(QUuid::Id128);
    QByteArray random(32, '\0');
    for (char &c : random)
        c = char(QRandomGenerator::global()->bounded(256));
    m_codeVerifier = base64Url(random);
    const QByteArray challenge = base64Url(QCryptographicHash::hash(m_codeVerifier, QCryptographicHash::Sha256));

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(QUrl::toPercentEncoding(m_clientId)));
    query.addQueryItem(QStringLiteral("redirect_uri"), QString::fromLatin1(QUrl::toPercentEncoding(m_redirectUri)));
    query.addQueryItem(QStringLiteral("scope"), QString::fromLatin1(QUrl::toPercentEncoding(m_scope))
                                                    .replace(QLatin1String("%20"), QLatin1String("+")));
    query.addQueryItem(QStringLiteral("state"), m_state);
    query.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    for (auto it = m_extraRequestParams.constBegin(); it != m_extraRequestParams.constEnd(); ++it)
        query.addQueryItem(it.key(), QString::fromLatin1(QUrl::toPercentEncoding(it.value().toString())));
    QUrl url = m_requestUrl;
    url.setQuery(query.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    emit openBrowser(url);
}

void O2::onCallback(const QVariantMap &values)
{
    emit closeBrowser();
    if (values.contains(QStringLiteral("error"))) {
        qWarning() << "O2: the sign-in was refused:" << values.value(QStringLiteral("error")).toString();
        emit linkingFailed();
        return;
    }
    // A redirect that no sign-in of ours asked for (or an old one) must not link anything.
    if (m_state.isEmpty() || values.value(QStringLiteral("state")).toString() != m_state) {
        qWarning() << "O2: a sign-in redirect with an unknown state was refused";
        emit linkingFailed();
        return;
    }
    const QString code = QUrl::fromPercentEncoding(values.value(QStringLiteral("code")).toString().toUtf8());
    m_state.clear();
    if (code.isEmpty()) {
        emit linkingFailed();
        return;
    }
    QList<QPair<QString, QString>> fields{{QStringLiteral("code"), code}, {QStringLiteral("client_id"), m_clientId}};
    if (!m_clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), m_clientSecret});
    fields.append({QStringLiteral("redirect_uri"), m_redirectUri});
    fields.append({QStringLiteral("grant_type"), QStringLiteral("authorization_code")});
    fields.append({QStringLiteral("code_verifier"), QString::fromLatin1(m_codeVerifier)});
    QNetworkRequest request(m_tokenUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(15000);
    QNetworkReply *reply = m_network->post(request, formBody(fields));
    // The manager is shared: a token request still running goes with the authenticator.
    connect(this, &QObject::destroyed, reply, [reply] { delete reply; });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onTokenReply(reply, false); });
}

void O2::refresh()
{
    const QString refreshTokenValue = refreshToken();
    if (refreshTokenValue.isEmpty()) {
        unlink();
        emit refreshFinished(QNetworkReply::AuthenticationRequiredError);
        return;
    }
    QList<QPair<QString, QString>> fields{{QStringLiteral("client_id"), m_clientId}};
    if (!m_clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), m_clientSecret});
    fields.append({QStringLiteral("refresh_token"), refreshTokenValue});
    fields.append({QStringLiteral("grant_type"), QStringLiteral("refresh_token")});
    QNetworkRequest request(m_refreshTokenUrl.isEmpty() ? m_tokenUrl : m_refreshTokenUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(15000);
    QNetworkReply *reply = m_network->post(request, formBody(fields));
    connect(this, &QObject::destroyed, reply, [reply] { delete reply; });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onTokenReply(reply, true); });
}

void O2::onTokenReply(QNetworkReply *reply, bool isRefresh)
{
    reply->deleteLater();
    QNetworkReply::NetworkError error = reply->error();
    const QByteArray body = reply->readAll();
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    const QString accessToken = answer.value(QStringLiteral("access_token")).toString();
    if (error == QNetworkReply::NoError && accessToken.isEmpty())
        error = QNetworkReply::UnknownContentError;
    if (error != QNetworkReply::NoError) {
        qWarning() << "O2: the token request failed with error" << int(error);
        if (isRefresh) {
            unlink();
            emit refreshFinished(error);
        } else {
            emit linkingFailed();
        }
        return;
    }
    store("token", accessToken);
    const qint64 expiresIn = qint64(answer.value(QStringLiteral("expires_in")).toDouble());
    store("expires", expiresIn > 0 ? QString::number(QDateTime::currentSecsSinceEpoch() + expiresIn) : QString());
    const QString newRefreshToken = answer.value(QStringLiteral("refresh_token")).toString();
    if (!newRefreshToken.isEmpty())
        store("refreshtoken", newRefreshToken);
    if (!isRefresh)
        store("extratokens", QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
    setLinked(true);
    emit linkingSucceeded();
    if (isRefresh)
        emit refreshFinished(QNetworkReply::NoError);
}

void O2::unlink()
{
    store("token", QString());
    store("refreshtoken", QString());
    store("expires", QString());
    store("extratokens", QString());
    setLinked(false);
    emit linkingSucceeded();
}

O2Google::O2Google(QNetworkAccessManager *network, QObject *parent)
    : O2(network, parent)
{
}

void O2Google::setAccountsBase(const QString &base)
{
    setRequestUrl(QUrl(base + QStringLiteral("/o/oauth2/auth")));
    setTokenUrl(QUrl(base + QStringLiteral("/o/oauth2/token")));
    setRefreshTokenUrl(QUrl(base + QStringLiteral("/o/oauth2/token")));
}

namespace {
QAtomicInt requestCounter(0);
}

O2Requestor::O2Requestor(QNetworkAccessManager *manager, O2 *authenticator, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_authenticator(authenticator)
{
}

O2Requestor::~O2Requestor()
{
    delete m_reply;
}

int O2Requestor::get(const QNetworkRequest &request, int timeout)
{
    return start("GET", request, QByteArray(), timeout);
}

int O2Requestor::post(const QNetworkRequest &request, const QByteArray &data, int timeout)
{
    return start("POST", request, data, timeout);
}

int O2Requestor::start(const QByteArray &verb, const QNetworkRequest &request, const QByteArray &data, int timeout)
{
    m_id = requestCounter.fetchAndAddRelaxed(1);
    m_verb = verb;
    m_request = request;
    m_data = data;
    m_timeout = timeout;
    m_retried = false;
    send();
    return m_id;
}

void O2Requestor::send()
{
    QNetworkRequest request = m_request;
    // The token travels in the header only: a query item would land in server and proxy logs.
    if (!m_headerFormat.isEmpty() && m_authenticator)
        request.setRawHeader("Authorization", m_headerFormat.arg(m_authenticator->token()).toUtf8());
    m_timedOut = false;
    m_reply = m_verb == "POST" ? m_manager->post(request, m_data) : m_manager->get(request);
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::finished, this, &O2Requestor::onReplyFinished);
    QTimer::singleShot(m_timeout, reply, [this, reply] {
        if (reply->isRunning()) {
            m_timedOut = true;
            reply->abort();
        }
    });
}

void O2Requestor::onReplyFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    const QNetworkReply::NetworkError error = m_timedOut ? QNetworkReply::TimeoutError : reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    if (status == 401 && !m_retried && m_authenticator) {
        m_retried = true;
        connect(m_authenticator, &O2::refreshFinished, this, &O2Requestor::onRefreshFinished, Qt::SingleShotConnection);
        m_authenticator->refresh();
        return;
    }
    finish(error, body);
}

void O2Requestor::onRefreshFinished(QNetworkReply::NetworkError error)
{
    if (error != QNetworkReply::NoError) {
        finish(error, QByteArray());
        return;
    }
    QTimer::singleShot(100, this, &O2Requestor::send);
}

void O2Requestor::finish(QNetworkReply::NetworkError error, const QByteArray &data)
{
    emit finished(m_id, error, data);
}

#include "app/kxcrashhttptransport.h"

#include "common/serviceaddress.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int uploadTimeoutMs = 60000;
constexpr int reportTimeoutMs = 15000;

QUrl objectUrl(const QString &base, const QString &key)
{
    return QUrl(base + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(key, "/")));
}

// Waits for the reply, at most the given time; true when it finished without error.
bool waitFor(QNetworkReply *reply, int timeoutMs)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    if (!reply->isFinished()) {
        reply->abort();
        return false;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

} // namespace

bool KXCrashHttpTransport::isConfigured()
{
    return !KXServiceAddress::baseUrl(storageSettingKey()).isEmpty();
}

KXCrashHttpTransport::KXCrashHttpTransport()
    : m_storageBase(KXServiceAddress::baseUrl(storageSettingKey()))
    , m_telemetryBase(KXServiceAddress::baseUrl(telemetrySettingKey()))
    , m_network(new QNetworkAccessManager)
{
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

KXCrashHttpTransport::~KXCrashHttpTransport()
{
    delete m_network;
}

bool KXCrashHttpTransport::storeFile(const QString &key, const QString &localPath)
{
    if (m_storageBase.isEmpty())
        return false;
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    QNetworkRequest request(objectUrl(m_storageBase, key));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    QNetworkReply *reply = m_network->put(request, content);
    const bool stored = waitFor(reply, uploadTimeoutMs);
    reply->deleteLater();
    return stored;
}

QString KXCrashHttpTransport::publicAddress(const QString &key) const
{
    if (m_storageBase.isEmpty())
        return QString();
    return objectUrl(m_storageBase, key).toString(QUrl::FullyEncoded);
}

void KXCrashHttpTransport::postErrorReport(const QJsonObject &report)
{
    if (m_telemetryBase.isEmpty())
        return;
    QNetworkRequest request(QUrl(m_telemetryBase + QStringLiteral("/errorLogV2/add")));
    request.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("keep-alive"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = m_network->post(request, QJsonDocument(report).toJson(QJsonDocument::Indented));
    waitFor(reply, reportTimeoutMs);
    reply->deleteLater();
}

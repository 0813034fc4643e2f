#include "common/networkclient.h"

#include "common/serviceaddress.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

// The answer to a request for a service without an address: nothing is connected, the reply
// only reports the refusal once its caller had the chance to connect to it.
class NotConfiguredReply : public QNetworkReply
{
public:
    NotConfiguredReply(const QNetworkRequest &request, QNetworkAccessManager::Operation operation)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        setProperty("kxNotConfigured", true);
        // Like a manager's reply, it is gone with the thread's manager at the latest.
        setParent(KXNetworkClient::manager());
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QTimer::singleShot(0, this, [this] {
            setError(QNetworkReply::ProtocolUnknownError, KXNetworkClient::notConfiguredText());
            setFinished(true);
            emit errorOccurred(QNetworkReply::ProtocolUnknownError);
            emit finished();
        });
    }

    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

thread_local QPointer<QNetworkAccessManager> threadManager;

bool hasAddress(const QNetworkRequest &request)
{
    return !request.url().isEmpty();
}

// The reply stays the manager's child (it must not outlive its manager); it goes with its owner
// too, as a reply deleted while running: aborted, with no signal.
QNetworkReply *adopt(QNetworkReply *reply, QObject *owner)
{
    if (owner)
        QObject::connect(owner, &QObject::destroyed, reply, [reply] { delete reply; });
    return reply;
}

} // namespace

namespace KXNetworkClient {

QNetworkAccessManager *manager()
{
    if (threadManager)
        return threadManager;
    auto *created = new QNetworkAccessManager;
    QThread *thread = QThread::currentThread();
    QCoreApplication *application = QCoreApplication::instance();
    if (application && application->thread() == thread) {
        created->setParent(application);
    } else {
        // Finished is emitted on the ending thread itself, so the manager goes where it lives.
        QObject::connect(
            thread, &QThread::finished, created, [created] { delete created; }, Qt::DirectConnection);
    }
    threadManager = created;
    return created;
}

QNetworkRequest request(const QUrl &url, int transferTimeoutMs)
{
    QNetworkRequest made(url);
    made.setTransferTimeout(transferTimeoutMs);
    return made;
}

QUrl serviceUrl(const QString &settingKey, const QString &path)
{
    return QUrl(KXServiceAddress::resolve(settingKey, path));
}

QString notConfiguredText()
{
    return QStringLiteral("service not configured");
}

bool isNotConfigured(const QNetworkReply *reply)
{
    return reply && reply->property("kxNotConfigured").toBool();
}

QNetworkReply *get(const QNetworkRequest &request, QObject *owner)
{
    if (!hasAddress(request))
        return adopt(new NotConfiguredReply(request, QNetworkAccessManager::GetOperation), owner);
    return adopt(manager()->get(request), owner);
}

QNetworkReply *head(const QNetworkRequest &request, QObject *owner)
{
    if (!hasAddress(request))
        return adopt(new NotConfiguredReply(request, QNetworkAccessManager::HeadOperation), owner);
    return adopt(manager()->head(request), owner);
}

QNetworkReply *post(const QNetworkRequest &request, const QByteArray &body, QObject *owner)
{
    if (!hasAddress(request))
        return adopt(new NotConfiguredReply(request, QNetworkAccessManager::PostOperation), owner);
    return adopt(manager()->post(request, body), owner);
}

QNetworkReply *put(const QNetworkRequest &request, const QByteArray &body, QObject *owner)
{
    if (!hasAddress(request))
        return adopt(new NotConfiguredReply(request, QNetworkAccessManager::PutOperation), owner);
    return adopt(manager()->put(request, body), owner);
}

QNetworkReply *put(const QNetworkRequest &request, QIODevice *body, QObject *owner)
{
    if (!hasAddress(request))
        return adopt(new NotConfiguredReply(request, QNetworkAccessManager::PutOperation), owner);
    return adopt(manager()->put(request, body), owner);
}

QNetworkReply *deleteResource(const QNetworkRequest &request, QObject *owner)
{
    if (!hasAddress(request))
        return adopt(new NotConfiguredReply(request, QNetworkAccessManager::DeleteOperation), owner);
    return adopt(manager()->deleteResource(request), owner);
}

} // namespace KXNetworkClient

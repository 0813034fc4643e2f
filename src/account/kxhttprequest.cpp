/*
 * Sends the account, telemetry and storage requests of the program, and checks an address that is
 * not empty against KXServicePolicy before anything goes out. The get and post methods record what
 * the request is for, build the address and headers, and hand over to one shared start, which
 * answers through signals. The error log post, the uploads and blockingGetWithTimeout instead
 * return their result to the caller; the log post waits in a nested event loop, the blocking get
 * on a semaphore while a worker thread does the transfer.
 */
#include "account/kxhttprequest.h"

#include "common/kxservicepolicy.h"
#include "common/kxsecretstore.h"
#include "common/networkclient.h"
#include "common/serviceaddress.h"
#include "common/utilities_paths.h"
#include "common/utilities_language.h"
#include "edition/kxcoreconfiguration.h"
#include "objectstore/kxobjectstore.h"
#include "common/languageutilities.h"
#include "common/kxsettings.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkRequest>
#include <QSemaphore>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>

KXHttpRequest::KXHttpRequest(QObject *parent)
    : QObject(parent)
{
}

// Replies in flight were sent with this object as their owner and go with it; no signal follows.
KXHttpRequest::~KXHttpRequest() = default;

QString KXHttpRequest::accountBaseAddress()
{
    return KXServiceAddress::baseUrl(KXServicePolicy::accountServiceKey());
}

QString KXHttpRequest::telemetryBaseAddress()
{
    return KXServiceAddress::baseUrl(KXServicePolicy::telemetryServiceKey());
}

// Only zh_CN maps to zh-CN; other codes, such as de_DE, give en-US. For the edition compared below
// the language code does not matter: it gets en-US even with zh_CN.
QString KXHttpRequest::langHeaderValue(const QString &editionId, const QString &languageCode)
{
    static const QStringList values = {QStringLiteral("zh-CN"), QStringLiteral("en-US")};
    int index = languageCode == QLatin1String("zh_CN") ? 0 : 1;
    if (editionId == QLatin1String("Q-Vreplal"))
        index = 1;
    return values.at(index);
}

QNetworkRequest KXHttpRequest::baseRequest(const QUrl &url) const
{
    QNetworkRequest request = KXNetworkClient::request(url, m_transferTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

// The same token goes out under both names, as it is and without a scheme word such as Bearer in
// front.
void KXHttpRequest::setTokenHeaders(QNetworkRequest &request, const QString &token) const
{
    request.setRawHeader(QByteArrayLiteral("Authorization"), token.toUtf8());
    request.setRawHeader(QByteArrayLiteral("satoken"), token.toUtf8());
}

// Answers a request that is not sent in the same shape as a failed one: first the error signal,
// then the return signal with an empty body. A listener that waits for onHttpRequestReturn is
// therefore released in both cases.
void KXHttpRequest::refuse(const QString &reason)
{
    // Copied now, because another call may overwrite the members before the timer fires.
    const Recorded recorded{interfaceAddress, requestType, protuctID};
    // On the next turn, so that the caller's handling never runs inside its own call.
    QTimer::singleShot(0, this, [this, recorded, reason] {
        emit onHttpRequestReturnError(recorded.interfaceAddress, QNetworkReply::ProtocolUnknownError, reason);
        emit onHttpRequestReturn(recorded.interfaceAddress, recorded.requestType, recorded.protuctID, QString());
    });
}

// The common end of the signal-based requests. On a network failure both signals are emitted, the
// error first, since Qt follows errorOccurred with finished; a listener must not take the return
// signal alone as success.
void KXHttpRequest::start(Method method, const QString &url, QNetworkRequest &request, const QByteArray &body)
{
    // Each reply carries its own copy of the labels, so two overlapping requests are reported
    // under their own address, type and product although the members hold only the latest.
    const Recorded recorded{interfaceAddress, requestType, protuctID};
    QNetworkReply *reply = method == Method::Get ? KXNetworkClient::get(request, this)
                                                 : KXNetworkClient::post(request, body, this);
    m_pendingReply = reply;
    Q_UNUSED(url)

    connect(reply, &QNetworkReply::errorOccurred, this, [this, reply, recorded](QNetworkReply::NetworkError error) {
        emit onHttpRequestReturnError(recorded.interfaceAddress, error, reply->errorString());
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, recorded] {
        const QString body = QString::fromUtf8(reply->readAll());
        // The reply is still emitting its signal here, so it may only be deleted later.
        reply->deleteLater();
        // m_pendingReply follows the latest request only; an older reply that finishes now must
        // not clear the entry of a newer one.
        if (m_pendingReply == reply)
            m_pendingReply.clear();
        emit onHttpRequestReturn(recorded.interfaceAddress, recorded.requestType, recorded.protuctID, body);
    });
}

namespace {

// The full address of a path on a configured base; empty when the base is not set.
QString onBase(const QString &base, const QString &path)
{
    return base.isEmpty() ? QString() : base + path;
}

} // namespace

// On false the refusal is already scheduled, so the caller just returns. The callers set
// interfaceAddress, requestType and protuctID before this call, because refuse copies them for its
// signals.
bool KXHttpRequest::admit(const QString &url)
{
    // An empty address (no base configured) goes on: the network client answers it.
    if (!url.isEmpty() && !KXServicePolicy::isAllowed(QUrl(url))) {
        refuse(KXServicePolicy::refusedText());
        return false;
    }
    return true;
}

// Sets the address alone; the return signal carries requestType and protuctID as they stand at
// this moment.
void KXHttpRequest::getHttpRequest(const QString &interfaceAddress)
{
    this->interfaceAddress = interfaceAddress;
    const QString url = onBase(accountBaseAddress(), interfaceAddress);
    if (!admit(url))
        return;
    QNetworkRequest request = baseRequest(QUrl(url));
    start(Method::Get, url, request, QByteArray());
}

// The overloads differ in what comes first: with three strings it is the interface address, with
// two it is the token.
void KXHttpRequest::getHttpRequest(const QString &interfaceAddress, const QString &requestType,
                                   const QString &protuctID)
{
    this->interfaceAddress = interfaceAddress;
    this->requestType = requestType;
    this->protuctID = protuctID;
    const QString url = onBase(accountBaseAddress(), interfaceAddress);
    if (!admit(url))
        return;
    QNetworkRequest request = baseRequest(QUrl(url));
    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    // Of the GET variants here, this one alone tells the service which language to answer in.
    request.setRawHeader(QByteArrayLiteral("lang"),
                         langHeaderValue(editionId, Utilities::getLanguageString(editionId)).toUtf8());
    if (!url.isEmpty())
        qInfo().noquote() << "url == " + url;
    start(Method::Get, url, request, QByteArray());
}

void KXHttpRequest::getHttpRequest(const QString &token, const QString &interfaceAddress)
{
    this->interfaceAddress = interfaceAddress;
    const QString url = onBase(accountBaseAddress(), interfaceAddress);
    if (!admit(url))
        return;
    QNetworkRequest request = baseRequest(QUrl(url));
    setTokenHeaders(request, token);
    start(Method::Get, url, request, QByteArray());
}

// The POST has an empty body, so whatever the service needs must be in the address or the token
// headers.
void KXHttpRequest::postHttpRequest(const QString &token, const QString &interfaceAddress, const QString &requestType,
                                    const QString &protuctID)
{
    this->interfaceAddress = interfaceAddress;
    this->requestType = requestType;
    this->protuctID = protuctID;
    const QString url = onBase(accountBaseAddress(), interfaceAddress);
    if (!admit(url))
        return;
    QNetworkRequest request = baseRequest(QUrl(url));
    setTokenHeaders(request, token);
    start(Method::Post, url, request, QByteArray());
}

void KXHttpRequest::postHttpRequest2(const QString &token, const QString &interfaceAddress, const QString &requestType,
                                     const QString &protuctID, const QByteArray &byteArray, bool lang)
{
    this->interfaceAddress = interfaceAddress;
    this->requestType = requestType;
    this->protuctID = protuctID;
    const QString url = onBase(accountBaseAddress(), interfaceAddress);
    if (!admit(url))
        return;
    QNetworkRequest request = baseRequest(QUrl(url));
    setTokenHeaders(request, token);
    // Here the caller chooses the language with a flag, unlike the three-string GET, which derives
    // it from the edition and the language setting.
    request.setRawHeader(QByteArrayLiteral("Lang"), lang ? QByteArrayLiteral("zh-CN") : QByteArray(""));
    start(Method::Post, url, request, byteArray);
}

// Posts to a base given by the caller instead of the configured account service, and sends no
// token headers.
void KXHttpRequest::postHttpRequest4(const QString &baseAddress, const QString &interfaceAddress,
                                     const QByteArray &byteArray, const QString &requestType, const QString &protuctID)
{
    this->interfaceAddress = interfaceAddress;
    this->requestType = requestType;
    this->protuctID = protuctID;
    QString base = baseAddress.trimmed();
    // The base and the path are simply joined, so the path brings the slash: a base ending in
    // "/api//" becomes "/api", and "/add" then gives "/api/add".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString url = onBase(base, interfaceAddress);
    if (!admit(url))
        return;
    QNetworkRequest request = baseRequest(QUrl(url));
    start(Method::Post, url, request, byteArray);
}

// Takes a complete address rather than a path; the signals repeat that complete address as their
// interfaceAddress.
void KXHttpRequest::getHttpRequest_zdy(const QString &interfaceAddress)
{
    this->interfaceAddress = interfaceAddress;
    if (!admit(interfaceAddress))
        return;
    QNetworkRequest request = baseRequest(QUrl(interfaceAddress));
    start(Method::Get, interfaceAddress, request, QByteArray());
}

// Blocks until the record is answered, fails or times out, and returns the error code instead of
// emitting the class's signals. Without a telemetry address, or with one the policy refuses,
// nothing is sent and ProtocolUnknownError comes back. Other events of this thread are still
// handled during the wait, so callers must expect their own slots to run.
QNetworkReply::NetworkError KXHttpRequest::postAddErrorLogRequest(const QString &describe, const QString &deviceName,
                                                                  const QString &softName, const QString &errorDmp,
                                                                  const QString &errorTxt, const QString &version,
                                                                  int errorTxtCount)
{
    const QString base = telemetryBaseAddress();
    if (base.isEmpty())
        return QNetworkReply::ProtocolUnknownError;
    const QUrl url(base + QStringLiteral("/errorLogV2/add"));
    if (!KXServicePolicy::isAllowed(url))
        return QNetworkReply::ProtocolUnknownError;

    // Built without baseRequest, so m_transferTimeoutMs is not applied here; the timer below
    // bounds the wait.
    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("keep-alive"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    const QString productType = QSysInfo::productType();
    const QJsonObject body{
        {QStringLiteral("describe"), describe},
        {QStringLiteral("version"), version},
        {QStringLiteral("platform"), productType == QLatin1String("macos") ? QStringLiteral("mac") : productType},
        {QStringLiteral("deviceName"), deviceName},
        {QStringLiteral("softName"), softName},
        {QStringLiteral("errorDmp"), errorDmp},
        {QStringLiteral("errorTxt"), errorTxt},
        {QStringLiteral("errorTxtCount"), errorTxtCount},
    };

    // The reply gets no owner and is deleted below; the QPointer shows whether it vanished while
    // the loop ran.
    QPointer<QNetworkReply> reply = KXNetworkClient::post(request, QJsonDocument(body).toJson(QJsonDocument::Indented));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::errorOccurred, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(m_errorLogTimeoutMs);
    // A reply that has already finished emits nothing more, and the loop would then idle until the
    // timer ends it.
    if (!reply->isFinished())
        loop.exec();

    QNetworkReply::NetworkError result = QNetworkReply::NoError;
    if (reply) {
        // A record that got no answer in time was not delivered: that is a failure, not success.
        result = reply->isFinished() ? reply->error() : QNetworkReply::TimeoutError;
        // The loop has returned, so no signal of the reply is running and it can be deleted
        // directly; a transfer still open is closed with it.
        delete reply;
    }
    return result;
}

// Returns 1 when the object was stored and 0 for every failure, whether the file cannot be opened,
// the endpoint is refused or the put fails. The whole file is held in memory while it is sent.
int KXHttpRequest::uploadFileToALiYunOSS(const QString &AccessKeyId, const QString &AccessKeySecret,
                                         const QString &Endpoint, const QString &Region, const QString &BucketName,
                                         const QString &ObjectName, const QString &FilePath)
{
    QFile file(FilePath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    if (!KXServicePolicy::isAllowed(QUrl(Endpoint)))
        return 0;
    KXObjectStore::PutRequest request;
    request.accessKeyId = AccessKeyId;
    request.accessKeySecret = AccessKeySecret;
    request.endpoint = Endpoint;
    request.region = Region;
    request.bucket = BucketName;
    request.objectName = ObjectName;
    request.content = file.readAll();
    return KXObjectStore::putObject(request) ? 1 : 0;
}

namespace {

struct StorageSettings
{
    QString endpoint, region, bucket, accessKeyId;
};

// Read afresh on each call and trimmed, so a value made only of blanks counts as not set.
StorageSettings storageSettings()
{
    KXSettings &settings = KXSettings::instance();
    return {settings.value(QStringLiteral("ObjectStorage/Endpoint")).toString().trimmed(),
            settings.value(QStringLiteral("ObjectStorage/Region")).toString().trimmed(),
            settings.value(QStringLiteral("ObjectStorage/Bucket")).toString().trimmed(),
            settings.value(QStringLiteral("ObjectStorage/AccessKeyId")).toString().trimmed()};
}

} // namespace

// True only when all four settings are filled and a secret is stored; it neither reads the secret
// nor contacts the storage.
bool KXHttpRequest::isObjectStorageConfigured()
{
    const StorageSettings storage = storageSettings();
    return !storage.endpoint.isEmpty() && !storage.region.isEmpty() && !storage.bucket.isEmpty()
           && !storage.accessKeyId.isEmpty() && KXSecretStore::contains(objectStorageSecretName());
}

// Builds the address without any transfer, so it needs the endpoint but not the access key or the
// secret.
QString KXHttpRequest::objectStorageAddress(const QString &objectName)
{
    const StorageSettings storage = storageSettings();
    if (storage.endpoint.isEmpty())
        return QString();
    KXObjectStore::PutRequest request;
    request.endpoint = storage.endpoint;
    request.objectName = objectName;
    return QString::fromUtf8(KXObjectStore::objectUrl(request));
}

int KXHttpRequest::uploadFileToConfiguredStorage(const QString &objectName, const QString &filePath)
{
    if (!isObjectStorageConfigured())
        return 0;
    const StorageSettings storage = storageSettings();
    const QString secret = KXSecretStore::read(objectStorageSecretName());
    // The check above only asks whether a secret exists; reading it can still give nothing, and
    // then no upload is tried.
    if (secret.isEmpty())
        return 0;
    return uploadFileToALiYunOSS(storage.accessKeyId, secret, storage.endpoint, storage.region, storage.bucket,
                                 objectName, filePath);
}

// Fetches an address while the calling thread stands still, without running its event loop. An
// empty result can mean a refused address, a network error, a time-out or an answer without
// content; only the log tells them apart.
QByteArray KXHttpRequest::blockingGetWithTimeout(const QString &url, int timeout)
{
    QSemaphore done;
    QThread worker;
    QMutex mutex;
    // Marks the request as undecided. Whichever of the finished handler and the timer takes it
    // first, under the mutex, settles the outcome, so the semaphore is released once and the reply
    // is disposed of once.
    QNetworkReply *running = nullptr;
    std::atomic<bool> failed{false};
    std::atomic<bool> timedOut{false};
    QByteArray result;

    // The request runs on the worker, on the worker's own manager of the network client, which
    // goes when the worker ends.
    auto *network = new QObject;
    network->moveToThread(&worker);
    QObject::connect(&worker, &QThread::finished, network, &QObject::deleteLater);
    worker.start(QThread::currentThread()->priority() == QThread::InheritPriority
                     ? QThread::InheritPriority
                     : QThread::currentThread()->priority());

    // Queued to the worker, because network lives there. The lambdas use this function's locals by
    // reference, so the function must not return before the worker has ended.
    QMetaObject::invokeMethod(network, [&] {
        const QUrl address(url);
        if (!address.isValid() || address.host().isEmpty() || !KXServicePolicy::isAllowed(address)) {
            // The query is left out of the log, since it may carry private parameters.
            qWarning().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("无效的URL:"),
                                                                                       QStringLiteral("Invalid URL: "))
                                        + address.toString(QUrl::RemoveQuery);
            failed = true;
            // Without this release the caller would sit out the whole guard time for an address
            // that was never requested.
            done.release();
            return;
        }
        QNetworkReply *reply = KXNetworkClient::get(QNetworkRequest(address));
        {
            QMutexLocker lock(&mutex);
            running = reply;
        }
        QObject::connect(reply, &QNetworkReply::finished, network, [&, reply] {
            {
                QMutexLocker lock(&mutex);
                if (running != reply)
                    return; // the time-out took it
                running = nullptr;
            }
            if (reply->error() != QNetworkReply::NoError) {
                // Set before the release below, so the flag is in place when the caller wakes.
                failed = true;
                qWarning().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("网络错误："),
                                                                                           QStringLiteral(
                                                                                               "Network error: "))
                                            + reply->errorString();
            } else {
                result = reply->readAll();
            }
            reply->deleteLater();
            done.release();
        });
        // Runs on the worker like the finished handler. If the reply has already been settled,
        // running is null and the timer does nothing.
        QTimer::singleShot(timeout, network, [&] {
            QNetworkReply *taken = nullptr;
            {
                QMutexLocker lock(&mutex);
                taken = running;
                running = nullptr;
            }
            if (!taken)
                return;
            // abort emits finished at once, inside this call. The handler then locks the mutex
            // itself and finds running null, so the lock must be released and the pointer cleared
            // before this line; otherwise it would deadlock or count the request twice.
            taken->abort();
            taken->deleteLater();
            timedOut = true;
            qWarning().noquote() << LanguageUtilities::instance()
                                        ->inInterfaceLanguage(QStringLiteral("请求超时（%1ms）"),
                                                              QStringLiteral("Request timed out (%1 ms)"))
                                        .arg(timeout);
            done.release();
        });
    });

    // The worker's own timer ends the request and says so; this wait only guards against a
    // worker that never runs, so it is generous enough for a loaded machine.
    const bool answered = done.tryAcquire(1, timeout + 30000);
    if (!answered) {
        timedOut = true;
        qWarning().noquote() << LanguageUtilities::instance()
                                    ->inInterfaceLanguage(QStringLiteral("请求超时（%1ms）"),
                                                          QStringLiteral("Request timed out (%1 ms)"))
                                    .arg(timeout);
    }
    worker.quit();
    // Joins the worker before the locals go out of scope, and makes it safe to read result, which
    // no lock protects at this point.
    worker.wait();
    // A time-out or error discards whatever had arrived, so a caller never gets part of a body.
    if (failed || timedOut)
        return QByteArray();
    return result;
}

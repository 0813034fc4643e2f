/*
 * Uploads one object with a single blocking HTTP PUT whose headers carry an HMAC-SHA256 signature.
 * putObject checks the request, has signPut compute the headers, takes the address from objectUrl
 * and lets libcurl pull the body through a read callback. The signed resource and the address
 * encode the object name with the same helper, because the server recomputes the signature from
 * what it receives. The one-time libcurl initialisation is the only state kept between calls.
 */
#include "objectstore/kxobjectstore.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QUrl>

#include <curl/curl.h>
#include <mutex>

namespace KXObjectStore {

namespace {

const QByteArray algorithm = "OSS4-HMAC-SHA256";
const QByteArray service = "oss";
const QByteArray keyPrefix = "aliyun_v4";
const QByteArray scopeTerminator = "aliyun_v4_request";
// Stands where a hash of the body would go in the canonical request, so the signature does not
// cover the content bytes.
const QByteArray unsignedPayload = "UNSIGNED-PAYLOAD";

QByteArray hmac(const QByteArray &key, const QByteArray &message)
{
    // Qt takes the message first and the key second, the reverse of this helper's parameters; both
    // are byte arrays, so a swap would still compile.
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

QByteArray encodePath(const QString &path)
{
    return QUrl::toPercentEncoding(path, "/");
}

QByteArray hostOf(const QString &endpoint)
{
    const QUrl url(endpoint);
    QByteArray host = url.host().toUtf8();
    if (url.port() > 0)
        host += ':' + QByteArray::number(url.port());
    return host;
}

} // namespace

QByteArray objectUrl(const PutRequest &request)
{
    QString endpoint = request.endpoint;
    while (endpoint.endsWith(QLatin1Char('/')))
        endpoint.chop(1);
    return endpoint.toUtf8() + '/' + encodePath(request.objectName);
}

Headers signPut(const PutRequest &request, QByteArray *canonicalRequest, QByteArray *stringToSign)
{
    // One instant feeds both date and stamp; reading the clock twice could straddle midnight and
    // make the two disagree.
    const QDateTime time = (request.time.isValid() ? request.time : QDateTime::currentDateTimeUtc()).toUTC();
    const QByteArray date = time.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const QByteArray stamp = time.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    const QByteArray region = request.region.toUtf8();
    const QByteArray host = hostOf(request.endpoint);

    // Headers that take part in the signature, sorted by name.
    const Headers signedHeaders = {
        {"content-type", request.contentType},
        {"host", host},
        {"x-oss-content-sha256", unsignedPayload},
        {"x-oss-date", stamp},
    };
    QByteArray canonicalHeaders;
    for (const auto &header : signedHeaders)
        canonicalHeaders += header.first + ':' + header.second.trimmed() + '\n';

    // Requests to the bucket's own domain still name the bucket in the signed resource.
    const QByteArray resource = '/' + encodePath(request.bucket) + '/' + encodePath(request.objectName);
    // The empty line after the resource is the query string, which this request lacks.
    // canonicalHeaders already ends in a newline, so the one added here makes the blank line
    // before "host", the additional signed header.
    const QByteArray canonical = "PUT\n" + resource + "\n" + "\n" + canonicalHeaders + "\n" + "host\n"
                                 + unsignedPayload;
    const QByteArray scope = date + '/' + region + '/' + service + '/' + scopeTerminator;
    const QByteArray toSign = algorithm + '\n' + stamp + '\n' + scope + '\n'
                              + QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex();

    // Each result becomes the next key, in the same order as the parts of the scope. The
    // intermediate keys stay raw bytes; only the final signature is turned into hex.
    QByteArray key = hmac(keyPrefix + request.accessKeySecret.toUtf8(), date);
    key = hmac(key, region);
    key = hmac(key, service);
    key = hmac(key, scopeTerminator);
    const QByteArray signature = hmac(key, toSign).toHex();

    if (canonicalRequest)
        *canonicalRequest = canonical;
    if (stringToSign)
        *stringToSign = toSign;

    return {
        {"Host", host},
        {"Content-Type", request.contentType},
        {"x-oss-content-sha256", unsignedPayload},
        {"x-oss-date", stamp},
        {"Authorization", algorithm + " Credential=" + request.accessKeyId.toUtf8() + '/' + scope
                              + ",AdditionalHeaders=host,Signature=" + signature},
    };
}

namespace {

struct Upload
{
    const QByteArray *content;
    qsizetype offset = 0;
};

// libcurl calls this until it returns 0. With 100 bytes of content and room for 64, it hands over
// 64, then 36, then 0.
size_t readContent(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const qsizetype left = upload->content->size() - upload->offset;
    const qsizetype length = qMin<qsizetype>(left, qsizetype(size * count));
    memcpy(buffer, upload->content->constData() + upload->offset, size_t(length));
    upload->offset += length;
    return size_t(length);
}

size_t dropBody(char *, size_t size, size_t count, void *)
{
    // A smaller count than was offered would make libcurl abort the transfer.
    return size * count;
}

} // namespace

bool putObject(const PutRequest &request, QString *error)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (request.accessKeyId.isEmpty() || request.accessKeySecret.isEmpty() || request.endpoint.isEmpty()
        || request.bucket.isEmpty() || request.objectName.isEmpty())
        return fail(QStringLiteral("object storage not configured"));

    CURL *curl = curl_easy_init();
    if (!curl)
        return fail(QStringLiteral("no transfer handle"));

    struct curl_slist *list = nullptr;
    for (const auto &header : signPut(request)) {
        if (header.first == "Host")
            continue; // libcurl sends the host of the address itself
        // curl_slist_append copies the text, so the temporary may go, but the list itself must
        // live until the transfer is over.
        list = curl_slist_append(list, (header.first + ": " + header.second).constData());
    }
    // No "Expect: 100-continue" round trip.
    list = curl_slist_append(list, "Expect:");

    const QByteArray url = objectUrl(request);
    // Borrows the content instead of copying it, which holds because curl_easy_perform blocks
    // until the transfer ends.
    Upload upload{&request.content};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readContent);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.content.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    // Without a write callback libcurl would print the answer's body to standard output.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, dropBody);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);

    if (code != CURLE_OK)
        return fail(QString::fromUtf8(curl_easy_strerror(code)));
    // An HTTP error still counts as CURLE_OK, so the status decides. Redirects are not followed: a
    // 307 ends here as a failure.
    if (status < 200 || status >= 300)
        return fail(QStringLiteral("storage answered %1").arg(status));
    return true;
}

} // namespace KXObjectStore

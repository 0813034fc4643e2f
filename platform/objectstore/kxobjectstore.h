#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

// Uploads one object to the cloud object storage with a signed PUT (signature version 4,
// HMAC-SHA256), the endpoint used as the bucket's own domain. The credentials are the caller's
// (settings and the secrets store); nothing here keeps or logs them.
namespace KXObjectStore {

struct PutRequest
{
    QString accessKeyId;
    QString accessKeySecret;
    QString endpoint; // "https://files.example.com": the bucket's own domain
    QString region;   // the storage region code
    QString bucket;
    QString objectName; // key of the object, without a leading "/"
    QByteArray content;
    QByteArray contentType = "application/octet-stream";
    QDateTime time; // signing time (UTC); now when not valid
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

// The headers of the signed PUT: Host, Content-Type, the date and payload headers and
// Authorization. The canonical request and the text that is signed are given back for checks.
Headers signPut(const PutRequest &request, QByteArray *canonicalRequest = nullptr, QByteArray *stringToSign = nullptr);

// The address the object is PUT to: endpoint + "/" + the object key, percent-encoded except "/".
QByteArray objectUrl(const PutRequest &request);

// Sends the PUT (libcurl, 60 s limit); true when the storage answered 2xx. A refusal or a
// transport failure gives false with a short reason that holds no credential.
bool putObject(const PutRequest &request, QString *error = nullptr);

} // namespace KXObjectStore

#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QIODevice;
class QObject;

// The one way out to the network. It keeps one QNetworkAccessManager per thread (a manager
// serves only the thread it lives in), the time-out every request gets unless its caller asks for
// another, and the rule for services without an address: a request whose address is empty (what
// KXServiceAddress answers for a service that is not set) is never sent; its reply finishes on
// the next turn of the event loop with ProtocolUnknownError and notConfiguredText().
namespace KXNetworkClient {

// A request that sees no progress for this long is given up (QNetworkReply::OperationCanceledError).
constexpr int defaultTransferTimeoutMs = 15000;

// The manager of the calling thread, made on first use. It is deleted with the application on
// the main thread and when its thread finishes on any other.
QNetworkAccessManager *manager();

// A request for the address with the transfer time-out set: the default one, or the caller's
// when it waits longer or shorter (downloads, interactive look-ups).
QNetworkRequest request(const QUrl &url, int transferTimeoutMs = defaultTransferTimeoutMs);

// The address of the path on the service of the settings key; empty when its base is not set.
QUrl serviceUrl(const QString &settingKey, const QString &path);

// The error text of a reply refused because its service has no address.
QString notConfiguredText();
// True for a reply that was refused that way.
bool isNotConfigured(const QNetworkReply *reply);

// Sends the request on the calling thread's manager. When `owner` (of the calling thread) is
// given, a reply still there when its owner goes is deleted with it: aborted, and no signal of it
// reaches anyone.
QNetworkReply *get(const QNetworkRequest &request, QObject *owner = nullptr);
QNetworkReply *head(const QNetworkRequest &request, QObject *owner = nullptr);
QNetworkReply *post(const QNetworkRequest &request, const QByteArray &body, QObject *owner = nullptr);
QNetworkReply *put(const QNetworkRequest &request, const QByteArray &body, QObject *owner = nullptr);
QNetworkReply *put(const QNetworkRequest &request, QIODevice *body, QObject *owner = nullptr);
QNetworkReply *deleteResource(const QNetworkRequest &request, QObject *owner = nullptr);

} // namespace KXNetworkClient

#pragma once

#include "common/networkclient.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>


// The client of the maker's web services (account, telemetry, error log, object storage).
//
// Asynchronous forms answer through onHttpRequestReturnError (first, on failure) and
// onHttpRequestReturn (always, with the body). Base addresses come from the settings file; when
// one is not set, or an address is not HTTPS (plain HTTP only to the loopback host), nothing is
// sent and both signals follow at once, on the next turn of the event loop, with
// ProtocolUnknownError. Replies are not interpreted here. Tokens never reach a log line.
class KXHttpRequest : public QObject
{
    Q_OBJECT
public:
    explicit KXHttpRequest(QObject *parent = nullptr);
    ~KXHttpRequest() override;

    Q_INVOKABLE void getHttpRequest(const QString &interfaceAddress);
    Q_INVOKABLE void getHttpRequest(const QString &interfaceAddress, const QString &requestType,
                                    const QString &protuctID);
    Q_INVOKABLE void getHttpRequest(const QString &token, const QString &interfaceAddress);
    Q_INVOKABLE void postHttpRequest(const QString &token, const QString &interfaceAddress,
                                     const QString &requestType = QString(), const QString &protuctID = QString());
    Q_INVOKABLE void postHttpRequest2(const QString &token, const QString &interfaceAddress,
                                      const QString &requestType = QString(), const QString &protuctID = QString(),
                                      const QByteArray &byteArray = QByteArray(), bool lang = false);
    Q_INVOKABLE void postHttpRequest4(const QString &baseAddress, const QString &interfaceAddress,
                                      const QByteArray &byteArray = QByteArray(),
                                      const QString &requestType = QString(), const QString &protuctID = QString());
    Q_INVOKABLE QNetworkReply::NetworkError postAddErrorLogRequest(const QString &describe, const QString &deviceName,
                                                                   const QString &softName, const QString &errorDmp,
                                                                   const QString &errorTxt, const QString &version,
                                                                   int errorTxtCount);
    Q_INVOKABLE int uploadFileToALiYunOSS(const QString &AccessKeyId, const QString &AccessKeySecret,
                                          const QString &Endpoint, const QString &Region, const QString &BucketName,
                                          const QString &ObjectName, const QString &FilePath);
    Q_INVOKABLE void getHttpRequest_zdy(const QString &interfaceAddress);

    // Uploads a file with the object storage of the settings file ("ObjectStorage/Endpoint",
    // "ObjectStorage/Region", "ObjectStorage/Bucket", "ObjectStorage/AccessKeyId") and the secret
    // "objectStorage/accessKeySecret" of the secrets store; 0 when any of them is not set.
    int uploadFileToConfiguredStorage(const QString &objectName, const QString &filePath);
    static bool isObjectStorageConfigured();
    // Where an object stored under the key can be reached (the storage's own domain, then the
    // key); empty when the storage is not configured.
    static QString objectStorageAddress(const QString &objectName);
    static QString objectStorageSecretName() { return QStringLiteral("objectStorage/accessKeySecret"); }

    // GET on a worker thread; the body, or empty on an invalid or refused address, an error
    // (HTTP status 400 and above included) or when the time-out passes first.
    static QByteArray blockingGetWithTimeout(const QString &url, int timeout);

    // Base addresses from the settings file; empty when not configured.
    static QString accountBaseAddress();
    static QString telemetryBaseAddress();
    static bool isAccountServiceConfigured() { return !accountBaseAddress().isEmpty(); }
    static bool isTelemetryServiceConfigured() { return !telemetryBaseAddress().isEmpty(); }

    // The "lang" value of the product lookups for an edition and language code.
    static QString langHeaderValue(const QString &editionId, const QString &languageCode);

    // How long the error-log post waits (15000 ms unless changed).
    void setErrorLogTimeout(int ms) { m_errorLogTimeoutMs = ms; }
    // Transfer time-out of the asynchronous forms (15000 ms unless changed).
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }

signals:
    void onHttpRequestReturn(QString interfaceAddress, QString requestType, QString protuctID, QString requestData);
    void onHttpRequestReturnError(QString interfaceAddress, QNetworkReply::NetworkError error, QString errorString);

private:
    struct Recorded
    {
        QString interfaceAddress;
        QString requestType;
        QString protuctID;
    };
    enum class Method { Get, Post };

    void start(Method method, const QString &url, QNetworkRequest &request, const QByteArray &body);
    void refuse(const QString &reason);
    // False, with the refusal reported, for an empty address (no base configured) or one the
    // service policy does not allow.
    bool admit(const QString &url);
    void setTokenHeaders(QNetworkRequest &request, const QString &token) const;
    QNetworkRequest baseRequest(const QUrl &url) const;

    QPointer<QNetworkReply> m_pendingReply;
    QString interfaceAddress;
    QString requestType;
    QString protuctID;
    int m_errorLogTimeoutMs = KXNetworkClient::defaultTransferTimeoutMs;
    int m_transferTimeoutMs = KXNetworkClient::defaultTransferTimeoutMs;
};

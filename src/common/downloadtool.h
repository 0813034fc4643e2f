#pragma once

#include "common/networkclient.h"

#include <QFile>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QTimer;

// One byte range of a multi-part download, written to its own part file. A failed attempt is
// resumed from the bytes already written after a pause; after a bounded number of attempts, or
// at once when the server refuses the range (HTTP 4xx), the part gives up. Either way it ends
// with downloadFinished; isComplete() tells which.
class DownloadTool : public QObject
{
    Q_OBJECT
public:
    explicit DownloadTool(int index, QObject *parent = nullptr);
    ~DownloadTool() override;

    void startDownload(const QUrl &url, const QString &fileName, qint64 start, qint64 end, bool followRedirects);
    void pauseDownload();
    void continueDownload();
    void cancelDownload();

    int index() const { return m_index; }
    bool isComplete() const { return m_complete; }
    bool hasGivenUp() const { return m_gaveUp; }
    QNetworkReply::NetworkError lastError() const { return m_lastError; }
    QString lastErrorString() const { return m_lastErrorString; }

    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }
    void setRetryInterval(int ms) { m_retryIntervalMs = ms; }
    void setAttemptLimit(int attempts) { m_attemptLimit = attempts; }

signals:
    void updateProgress(int progress);
    void downloadFinished();
    void getDownloadErrorFromDownloadTool(QNetworkReply::NetworkError error, QString errorString);

private slots:
    void finishedSlot();
    void httpReadyRead();

private:
    void stopReply();
    void failAttempt(QNetworkReply::NetworkError error, const QString &text, bool retryable);

    int m_index;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    QUrl m_url;
    QString m_fileName;
    qint64 m_start = 0;
    qint64 m_end = -1;
    bool m_followRedirects = true;
    qint64 m_received = 0;
    bool m_downloading = false;
    bool m_complete = false;
    bool m_gaveUp = false;
    bool m_badAnswer = false; // this attempt's answer does not belong to the range
    int m_attempts = 0;
    int m_attemptLimit = 6;
    int m_retryIntervalMs = 1500;
    int m_transferTimeoutMs = KXNetworkClient::defaultTransferTimeoutMs;
    QTimer *m_retryTimer;
    QNetworkReply::NetworkError m_lastError = QNetworkReply::NoError;
    QString m_lastErrorString;
};

#pragma once

#include "common/kxservicepolicy.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>

class DownloadTool;

// Fetches files and small documents over HTTPS (plain HTTP only from the loopback host).
//
// readyToDownload probes the address (HEAD), then fetches the file in one request or in byte
// ranges side by side, and returns when the transfer has ended; a nested event loop keeps the
// application running meanwhile. The data goes to a part file beside the target; the target
// appears, whole, only after its size (and its SHA-256 when one was given) checked out, and an
// older file there stays until then. Every request gives up after a stretch without progress.
//
// Outcome of a file download, exactly one of: sigDownloadCompleted; sigDownloadFailed (after the
// sigDownloadError of the failure); a cancel, which leaves no file behind.
class Downloader : public QObject
{
    Q_OBJECT
public:
    explicit Downloader(QObject *parent = nullptr);
    ~Downloader() override;

    Q_INVOKABLE quint64 readyToDownload(const QString &url, const QString &fileName);
    Q_INVOKABLE quint64 readyToDownload(const QString &url, const QString &fileName, int threadCount);
    Q_INVOKABLE quint64 readyToDownload(const QString &url, const QString &fileName, int threadCount,
                                        bool followRedirects);

    void cancelDownload();
    bool isCancel() const { return m_cancelled; }
    bool isDownloading() const { return m_downloading; }

    // readyToDownload on a thread of its own, so that the calling thread never waits for the
    // network: the downloader (which must have no parent) moves to that thread, its signals reach
    // receivers on other threads queued, and once the transfer has ended it comes back to the
    // calling thread, emits sigTransferEnded and is deleted there right after its thread ended
    // (its owner never deletes it). Returns at once.
    void startInBackground(const QString &url, const QString &fileName, int threadCount, bool followRedirects = true);
    // Cancels from any thread: the downloader's own thread carries it out.
    void cancelInBackground();
    // Cancels every download started in the background and waits for each to end, at most
    // `waitMs` apiece (the application does this when it quits).
    static void cancelAllInBackground(int waitMs);
    bool isSingleDownload() const { return m_single; }
    bool checkIsNetworkOnline() const;

    // The SHA-256 (hex) the next file must have; cleared when that download ends.
    void setExpectedSha256(const QByteArray &hexDigest) { m_expectedSha256 = hexDigest.toLower(); }
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }
    void setRetryInterval(int ms) { m_retryIntervalMs = ms; }

    // A document fetched without waiting: `done` runs later on this thread with the body (empty
    // unless the error is NoError), unless `context` is gone by then. Returns the reply so the
    // caller may abort it (`done` then hears OperationCanceledError), or null when the address is
    // refused (`done` hears ProtocolUnknownError). A request without progress for `timeoutMs`
    // is given up.
    using DocumentHandler = std::function<void(const QByteArray &body, QNetworkReply::NetworkError error)>;
    static QNetworkReply *requestDocument(const QString &url, QObject *context, DocumentHandler done,
                                          int timeoutMs = KXServicePolicy::transferTimeoutMs);
    // One whole file fetched without waiting, in a single request: `done` runs later on this
    // thread with true once the target is there, whole (its SHA-256 in hex checked when given),
    // unless `context` is gone by then. An older file at the target stays until then.
    static void requestFile(const QString &url, const QString &target, const QString &sha256, QObject *context,
                            std::function<void(bool complete)> done);

    // Part file of part n (from 1) of a target.
    static QString partFileName(const QString &target, int part);
    // Where a download is assembled before it becomes the target.
    static QString assemblyFileName(const QString &target);

signals:
    void sigGetContentLength(qint64 length);
    // The bytes received so far after every chunk, whether the file comes in one request or in
    // ranges; the second signal adds the file's size (0 while unknown).
    void sigUpdateDownloadProgress(int value);
    void sigUpdateDownloadProgressWithTotalSize(int value, int totalSize);
    void sigDownloadCompleted(QString fileName);
    void sigDownloadError(QNetworkReply::NetworkError error, QString errorString);
    void sigQuit();
    void sigCancelSingleDownload();
    // The download was given up: nothing was written at the target.
    void sigDownloadFailed(QNetworkReply::NetworkError error, QString errorString);
    // A download started in the background has ended, whatever its outcome; the downloader is
    // back on the thread that started it.
    void sigTransferEnded();

public slots:
    void updateDownloadProgress(int progress);
    void completeOnePart();

private slots:
    void getDownloadError(QNetworkReply::NetworkError error, QString errorString);

private:
    void singleDownload(const QUrl &url, qint64 length, const QString &fileName, bool followRedirects);
    void mulitDownload(const QUrl &url, qint64 length, const QString &fileName, int count, bool followRedirects);
    void startMulitDownload(const QUrl &url, qint64 length, const QString &fileName, int count, bool followRedirects);
    bool mergeFileData(const QString &fileName, const QStringList &partFiles);
    // Checks the assembled file and moves it to the target; false (and the assembly removed)
    // when it does not check out.
    bool finish(const QString &assembly, const QString &target, qint64 expectedLength);
    void fail(QNetworkReply::NetworkError error, const QString &text);
    void removePartFiles();
    QNetworkRequest makeRequest(const QUrl &url, bool followRedirects) const;
    void finishCall();

    // Read from other threads while a background transfer runs.
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_downloading{false};
    bool m_single = false;
    bool m_failed = false;
    QUrl m_url;
    QString m_fileName;
    QStringList m_partFiles;
    qint64 m_totalSize = 0;
    int m_completedParts = 0;
    int m_partCount = 0;
    QList<QPointer<DownloadTool>> m_parts;
    qint64 m_received = 0;
    QByteArray m_expectedSha256;
    int m_transferTimeoutMs;
    int m_retryIntervalMs = 1500;
};

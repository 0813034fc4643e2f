#pragma once

#include "common/networkclient.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>

class QNetworkReply;
class QThread;

// One content list of the navigation window: fetches the list from the content service, keeps
// the answer and its pictures in a cache folder, downloads only the pictures that are missing,
// and records every picture into the subclass's result.
//
// A fetcher is made on the main thread, moved to a worker thread and started there. When its
// fetch is complete it drops its network access, goes back to the thread it was made on, emits
// finished and ends the worker thread, so the result is read where it was made and no thread is
// left behind.
class AbstractFetcher : public QObject
{
    Q_OBJECT
public:
    explicit AbstractFetcher(const QString &languageCode, QObject *parent = nullptr);
    ~AbstractFetcher() override;

    // The fetch; runs on the fetcher's thread.
    void start();
    // Gives up a fetch still running (on the fetcher's thread): no finished follows.
    void cancel();

    QString languageCode() const { return m_languageCode; }
    QString cacheRoot() const { return m_cacheRoot; }
    // The folder of this fetcher's list file and pictures.
    QString cacheFolder() const;

    static bool ensureFolderExists(const QString &folder);
    static QString buildPath(const QString &root, const QString &folder, const QString &fileName);
    static bool isJsonUnchanged(const QByteArray &answer, const QString &listFilePath);
    static void saveJsonToFile(const QByteArray &bytes, const QString &path);
    // The cache file name of a picture address: the last segment of its decoded path. Empty when
    // the address is not http or https, or the name is no plain file name of the cache folder.
    static QString pictureFileName(const QString &pictureUrl);

    // Setting key of the content service's base address (empty: not configured).
    static QString serviceSettingKey() { return QStringLiteral("Services/content"); }
    // Limits of what is taken from the service.
    static constexpr qint64 maxAnswerBytes = 4 * 1024 * 1024;
    static constexpr qint64 maxPictureBytes = 16 * 1024 * 1024;
    static constexpr int transferTimeoutMs = KXNetworkClient::defaultTransferTimeoutMs;

signals:
    void finished();
    void updated();

protected:
    virtual QString requestUrl() const = 0;
    virtual QString subDirectory() const = 0;
    virtual void recordImageInfo(const QImage &picture, const QString &link, const QJsonObject &item) = 0;

    // The service's base address read when the fetcher was made; empty when not configured.
    QString baseAddress() const { return m_baseAddress; }
    // Held by recordImageInfo while it changes the result.
    QRecursiveMutex m_resultLock;

private:
    void fetchJson(const QString &url);
    void handleJsonReply();
    void parseJsonAndRecordItems(const QJsonDocument &document);
    bool handleSingleImageItem(const QJsonValue &item);
    void handlePictureReply(QNetworkReply *reply, const QString &pictureUrl, const QString &link,
                            const QString &localPath, const QJsonObject &item);
    void pictureResult(const QImage &picture, const QString &link, const QJsonObject &item);
    QNetworkReply *get(const QString &url, qint64 limit);
    // Ends the fetch once the current signal has returned.
    void completeLater();
    void complete();
    void leaveWorkerThread();

    QString m_languageCode;
    // Started once; the replies it sent, so that the ones still running go when it leaves.
    bool m_started = false;
    QList<QPointer<QNetworkReply>> m_replies;
    QAtomicInt m_pending;
    QString m_cacheRoot;
    QString m_folderName = QStringLiteral("ZETOLPage");
    QString m_listFileName = QStringLiteral("data.json");
    QString m_baseAddress;
    QThread *m_home = nullptr;
    bool m_done = false;
};

#include "navigation/abstractfetcher.h"

#include "common/networkclient.h"
#include "common/serviceaddress.h"
#include "common/utilities_safewrite.h"
#include "navigation/imagebuildertask.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include <utility>

namespace {

QString text(const QJsonObject &item, const QString &key)
{
    const QJsonValue value = item.value(key);
    return value.isString() ? value.toString() : QString();
}

QJsonArray items(const QJsonDocument &document)
{
    const QJsonValue data = document.object().value(QStringLiteral("data"));
    return data.isArray() ? data.toArray() : QJsonArray();
}

} // namespace

AbstractFetcher::AbstractFetcher(const QString &languageCode, QObject *parent)
    : QObject(parent)
    , m_languageCode(languageCode)
    , m_home(thread())
{
    m_cacheRoot = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(m_folderName)
                  + QLatin1Char('/');
    m_baseAddress = KXServiceAddress::baseUrl(serviceSettingKey());
}

AbstractFetcher::~AbstractFetcher() = default;

QString AbstractFetcher::cacheFolder() const
{
    return buildPath(m_cacheRoot, subDirectory(), QString());
}

bool AbstractFetcher::ensureFolderExists(const QString &folder)
{
    return Utilities::makeFoldersSafely(folder).ok;
}

QString AbstractFetcher::buildPath(const QString &root, const QString &folder, const QString &fileName)
{
    QString path = QDir(root).filePath(folder);
    if (!fileName.isEmpty())
        path = QDir(path).filePath(fileName);
    return path;
}

QString AbstractFetcher::pictureFileName(const QString &pictureUrl)
{
    const QUrl url(pictureUrl, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QString();
    const QString path = url.path(QUrl::FullyDecoded);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // The name becomes a file of the cache folder: nothing that leaves it or replaces the list.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0)) || name == QLatin1String("data.json"))
        return QString();
    return name;
}

bool AbstractFetcher::isJsonUnchanged(const QByteArray &answer, const QString &listFilePath)
{
    QFile file(listFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.readAll() != answer)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QString folder = QFileInfo(listFilePath).absolutePath();
    for (const QJsonValue &value : items(document)) {
        const QString picture = text(value.toObject(), QStringLiteral("picture")).trimmed();
        if (picture.isEmpty())
            continue;
        const QString name = pictureFileName(picture);
        if (name.isEmpty())
            continue; // never cached, never shown
        if (!QFileInfo::exists(QDir(folder).filePath(name)))
            return false;
    }
    return true;
}

void AbstractFetcher::saveJsonToFile(const QByteArray &bytes, const QString &path)
{
    Utilities::writeFileAtomically(path, bytes);
}

QNetworkReply *AbstractFetcher::get(const QString &url, qint64 limit)
{
    QNetworkReply *reply = KXNetworkClient::get(KXNetworkClient::request(QUrl(url), transferTimeoutMs));
    m_replies.append(reply);
    // An answer beyond the limit is cut off and counts as a failed one.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit](qint64 received, qint64 total) {
        if (received > limit || total > limit) {
            reply->setProperty("kxTooLarge", true);
            reply->abort();
        }
    });
    return reply;
}

void AbstractFetcher::start()
{
    if (m_started || m_done)
        return;
    m_started = true;
    // The content service is reached directly. A fetcher's worker thread serves that fetcher
    // alone, so its manager may be set so; the main thread's is left as it is.
    if (thread() != QCoreApplication::instance()->thread())
        KXNetworkClient::manager()->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    const QString url = requestUrl();
    if (url.isEmpty()) {
        // No content service configured: an empty list.
        completeLater();
        return;
    }
    ensureFolderExists(m_cacheRoot);
    ensureFolderExists(m_cacheRoot + subDirectory());
    fetchJson(url);
}

void AbstractFetcher::fetchJson(const QString &url)
{
    QNetworkReply *reply = get(url, maxAnswerBytes);
    connect(reply, &QNetworkReply::finished, this, &AbstractFetcher::handleJsonReply);
}

void AbstractFetcher::handleJsonReply()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    const QByteArray bytes = reply->property("kxTooLarge").toBool() ? QByteArray() : reply->readAll();
    reply->deleteLater();
    const QString listFile = buildPath(m_cacheRoot, subDirectory(), m_listFileName);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        completeLater();
        return;
    }
    if (isJsonUnchanged(bytes, listFile)) {
        parseJsonAndRecordItems(document);
        completeLater();
        return;
    }
    saveJsonToFile(bytes, listFile);
    emit updated();
    m_pending.storeRelaxed(0);
    for (const QJsonValue &item : items(document)) {
        if (handleSingleImageItem(item))
            m_pending.ref();
    }
    if (m_pending.loadRelaxed() == 0)
        completeLater();
}

void AbstractFetcher::parseJsonAndRecordItems(const QJsonDocument &document)
{
    for (const QJsonValue &value : items(document)) {
        const QJsonObject item = value.toObject();
        const QString name = pictureFileName(text(item, QStringLiteral("picture")).trimmed());
        if (name.isEmpty())
            continue;
        const QImage picture(buildPath(m_cacheRoot, subDirectory(), name));
        if (!picture.isNull())
            recordImageInfo(picture, text(item, QStringLiteral("link")).trimmed(), item);
    }
}

bool AbstractFetcher::handleSingleImageItem(const QJsonValue &value)
{
    const QJsonObject item = value.toObject();
    const QString pictureUrl = text(item, QStringLiteral("picture")).trimmed();
    if (pictureUrl.isEmpty())
        return false;
    const QString name = pictureFileName(pictureUrl);
    if (name.isEmpty()) {
        qWarning() << "Refused picture address:" << pictureUrl;
        return false;
    }
    const QString localPath = buildPath(m_cacheRoot, subDirectory(), name);
    const QString link = text(item, QStringLiteral("link")).trimmed();
    if (QFileInfo::exists(localPath)) {
        const QImage picture(localPath);
        if (!picture.isNull())
            recordImageInfo(picture, link, item);
        return false;
    }
    QNetworkReply *reply = get(pictureUrl, maxPictureBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply, pictureUrl, link, localPath, item] {
        handlePictureReply(reply, pictureUrl, link, localPath, item);
    });
    return true;
}

void AbstractFetcher::handlePictureReply(QNetworkReply *reply, const QString &pictureUrl, const QString &link,
                                         const QString &localPath, const QJsonObject &item)
{
    const QByteArray bytes = reply->property("kxTooLarge").toBool() ? QByteArray() : reply->readAll();
    reply->deleteLater();
    auto *task = new ImageBuilderTask(pictureUrl, link, localPath, bytes);
    connect(
        task, &ImageBuilderTask::imageReady, this,
        [this, item](const ImgType &picture, const QString &pictureLink, const QString &) {
            pictureResult(picture, pictureLink, item);
        },
        Qt::QueuedConnection);
    QThreadPool::globalInstance()->start(task, 0);
}

void AbstractFetcher::pictureResult(const QImage &picture, const QString &link, const QJsonObject &item)
{
    if (m_done)
        return;
    recordImageInfo(picture, link, item);
    if (!m_pending.deref())
        completeLater();
}

void AbstractFetcher::completeLater()
{
    // Queued, so that the reply whose signal brought us here is gone before the network
    // access is dropped.
    QMetaObject::invokeMethod(this, &AbstractFetcher::complete, Qt::QueuedConnection);
}

void AbstractFetcher::complete()
{
    if (m_done)
        return;
    m_done = true;
    QThread *worker = thread();
    leaveWorkerThread();
    emit finished();
    if (worker != m_home && worker != QCoreApplication::instance()->thread())
        worker->quit();
}

void AbstractFetcher::cancel()
{
    if (m_done)
        return;
    m_done = true;
    QThread *worker = thread();
    leaveWorkerThread();
    if (worker != m_home && worker != QCoreApplication::instance()->thread())
        worker->quit();
}

void AbstractFetcher::leaveWorkerThread()
{
    // Replies still running go here, on their thread, without a signal.
    const QList<QPointer<QNetworkReply>> replies = std::exchange(m_replies, {});
    for (const QPointer<QNetworkReply> &reply : replies)
        delete reply.data();
    if (m_home && thread() != m_home)
        moveToThread(m_home);
}

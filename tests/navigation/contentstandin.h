#pragma once

#include "common/utilities_paths.h"
#include "kxservicestandin.h"
#include "navigation/abstractfetcher.h"
#include "navigation/fetchermanager.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

// The content service played by the local stand-in: the two list requests answer what the test
// sets, and every picture under "/pics/" is served from a table of its own.
class ContentStandIn
{
public:
    ContentStandIn()
    {
        configure(server.baseUrl());
        server.route("GET", QStringLiteral("/pics/*"), [this](const KXServiceStandIn::Request &request) {
            QMutexLocker locker(&m_mutex);
            const QString name = QUrl::fromPercentEncoding(request.path.mid(6).toUtf8());
            if (!m_pictures.contains(name))
                return KXServiceStandIn::Reply::with(404, QByteArray(), "text/plain");
            KXServiceStandIn::Reply reply = KXServiceStandIn::Reply::with(200, m_pictures.value(name), "image/png");
            reply.delayMs = m_pictureDelayMs;
            return reply;
        });
    }

    // Points the content service setting at a base address (empty: not configured).
    static void configure(const QString &base)
    {
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        settings.setValue(AbstractFetcher::serviceSettingKey(), base);
        settings.sync();
    }

    void setDiscoverAnswer(const QByteArray &body)
    {
        server.route("GET", QStringLiteral("/getDiscoverLinkbyLang"), KXServiceStandIn::Reply::with(200, body));
    }
    void setTutorialAnswer(const QByteArray &body)
    {
        server.route("GET", QStringLiteral("/getManualLinkbyLang"), KXServiceStandIn::Reply::with(200, body));
    }
    static QByteArray answer(const QJsonArray &items)
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("data"), items}}).toJson(QJsonDocument::Compact);
    }

    void servePicture(const QString &name, const QByteArray &bytes)
    {
        QMutexLocker locker(&m_mutex);
        m_pictures.insert(name, bytes);
    }
    // Every picture answer waits this long.
    void setPictureDelay(int ms)
    {
        QMutexLocker locker(&m_mutex);
        m_pictureDelayMs = ms;
    }
    QString pictureUrl(const QString &encodedName) const { return server.url(QStringLiteral("/pics/") + encodedName); }

    // Picture downloads asked since the last clearRequests, by decoded name.
    QStringList pictureRequests() const
    {
        QStringList names;
        for (const KXServiceStandIn::Request &request : server.requests()) {
            if (request.path.startsWith(QLatin1String("/pics/")))
                names.append(QUrl::fromPercentEncoding(request.path.mid(6).toUtf8()));
        }
        return names;
    }

    static QByteArray png(const QSize &size, const QColor &colour = Qt::darkCyan)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    static QJsonObject item(const QString &picture, const QString &link, const QString &index1 = QString(),
                            const QString &index2 = QString())
    {
        QJsonObject object{{QStringLiteral("picture"), picture}, {QStringLiteral("link"), link}};
        if (!index1.isNull())
            object.insert(QStringLiteral("index1"), index1);
        if (!index2.isNull())
            object.insert(QStringLiteral("index2"), index2);
        return object;
    }

    static QString cacheFolder(const QString &sub)
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/ZETOLPage/") + sub;
    }

    KXServiceStandIn server;

private:
    QMutex m_mutex;
    QHash<QString, QByteArray> m_pictures;
    int m_pictureDelayMs = 0;
};

// Waits for a started fetch cycle of the shared manager to end: the tutorial list announced and
// both worker threads ended. The spy must exist before the cycle can end.
inline bool waitForFetchCycle(QSignalSpy &tutorialReady)
{
    const QSharedPointer<FetcherManager> manager = FetcherManager::instance();
    if (tutorialReady.isEmpty() && !tutorialReady.wait(KXTest::waitLimitMs))
        return false;
    const bool ended = KXTest::waitFor([&] { return manager->runningWorkers() == 0; }, 5000);
    return ended && tutorialReady.count() == 1;
}

// Runs one fetch cycle of the shared manager to its end.
inline bool runFetchCycle(const QString &language, bool *discoveryAnnounced = nullptr)
{
    const QSharedPointer<FetcherManager> manager = FetcherManager::instance();
    QSignalSpy discovery(manager.data(), &FetcherManager::discoveryReady);
    QSignalSpy tutorial(manager.data(), &FetcherManager::tutorialReady);
    manager->start(language);
    const bool ended = waitForFetchCycle(tutorial);
    if (discoveryAnnounced)
        *discoveryAnnounced = discovery.count() == 1;
    return ended;
}

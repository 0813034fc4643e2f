#include "navigation/discoveryfetcher.h"

#include <QMutexLocker>

DiscoveryFetcher::DiscoveryFetcher(const QString &languageCode, QObject *parent)
    : AbstractFetcher(languageCode, parent)
{
}

QString DiscoveryFetcher::requestLanguage(const QString &languageCode)
{
    return languageCode == QLatin1String("zh_CN") ? QStringLiteral("zh") : languageCode;
}

QString DiscoveryFetcher::requestUrl() const
{
    if (baseAddress().isEmpty())
        return QString();
    return baseAddress() + QStringLiteral("/getDiscoverLinkbyLang?language=") + requestLanguage(languageCode());
}

void DiscoveryFetcher::recordImageInfo(const QImage &picture, const QString &link, const QJsonObject &)
{
    QMutexLocker locker(&m_resultLock);
    m_result.append({picture, link});
}

void DiscoveryFetcher::clearResult()
{
    QMutexLocker locker(&m_resultLock);
    m_result.clear();
}

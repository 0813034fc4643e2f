/*
 * Supplies the request address for the tutorial list and files each picture under its two
 * headings. Recording and clearing take the same lock, so they cannot overlap.
 */
#include "navigation/tutorialfetcher.h"

#include <QJsonValue>
#include <QMutexLocker>

TutorialFetcher::TutorialFetcher(const QString &languageCode, QObject *parent)
    : AbstractFetcher(languageCode, parent)
{
}

QString TutorialFetcher::requestLanguage(const QString &languageCode)
{
    // Only the bare code "zh" is changed; "en" or "zh_TW" passes through as it is.
    return languageCode == QLatin1String("zh") ? QStringLiteral("zh_CN") : languageCode;
}

QString TutorialFetcher::requestUrl() const
{
    if (baseAddress().isEmpty())
        return QString();
    return baseAddress() + QStringLiteral("/getManualLinkbyLang?language=") + requestLanguage(languageCode());
}

void TutorialFetcher::recordImageInfo(const QImage &picture, const QString &link, const QJsonObject &item)
{
    const QJsonValue first = item.value(QStringLiteral("index1"));
    const QJsonValue second = item.value(QStringLiteral("index2"));
    const QString index1 = first.isString() ? first.toString().trimmed() : QString();
    const QString index2 = second.isString() ? second.toString().trimmed() : QString();
    // An item is dropped when either heading is missing, not a string or blank.
    if (index1.isEmpty() || index2.isEmpty())
        return;
    QMutexLocker locker(&m_resultLock);
    // Missing levels are created on first use; pictures under the same pair keep their order of
    // arrival.
    m_result[index1][index2].append({picture, link});
}

void TutorialFetcher::clearResult()
{
    QMutexLocker locker(&m_resultLock);
    m_result.clear();
}

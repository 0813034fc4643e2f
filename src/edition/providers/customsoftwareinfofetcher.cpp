#include "edition/providers/customsoftwareinfofetcher.h"

#include "common/utilities_account.h"
#include "common/utilities_language.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/providers/softwareproviders_p.h"

#include <QHash>
#include <QUrl>
#include <functional>

namespace {

// Application language code to the Plavud site's language code; rebuilt on every call so that a
// language change shows in the next address.
QHash<QString, std::function<QString()>> languageMap()
{
    return {
        {QStringLiteral("en"), [] { return QStringLiteral("en"); }},
        {QStringLiteral("zh_CN"), [] { return QStringLiteral("zh"); }},
        {QStringLiteral("ko"), [] { return QStringLiteral("ko"); }},
    };
}

// Languages the site does not offer get its English pages.
QString siteLanguage(const QString &languageCode)
{
    const QHash<QString, std::function<QString()>> map = languageMap();
    const auto it = map.constFind(languageCode);
    return it == map.constEnd() ? QStringLiteral("en") : it.value()();
}

// Query values come from configuration, settings and the sign-in service: none may add or
// end a parameter.
QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

CustomSoftwareInfo CustomSoftwareInfoFetcher::getInfo(const QString &editionId)
{
    const QSharedPointer<ICustomSoftwareProvider> provider = SoftwareProviderRegistry::getProvider(editionId);
    return provider ? provider->getInfo() : KXSoftwareProviders::commonInfo();
}

QString CustomSoftwareInfoFetcher::buildPlavudHomeUrl(const QString &editionId)
{
    return buildPlavudHomeUrl(editionId, Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID()),
                              Utilities::getUserToken());
}

QString CustomSoftwareInfoFetcher::buildPlavudUrl(const QString &kind, const QString &editionId)
{
    return buildPlavudUrl(kind, editionId, Utilities::getLanguageString(editionId));
}

QString CustomSoftwareInfoFetcher::buildPlavudHomeUrl(const QString &editionId, const QString &languageCode,
                                                      const QString &token)
{
    const QString lang = siteLanguage(languageCode);
    const CustomSoftwareInfo info = getInfo(editionId);
    if (info.siteUrl.isEmpty())
        return QString();
    return info.siteUrl + QLatin1String("home?software=Kexora&client=")
           + queryValue(KXCoreConfiguration::getSoftwareUrl()) + QLatin1String("&lang=") + queryValue(lang)
           + QLatin1String("&token=") + queryValue(token);
}

QString CustomSoftwareInfoFetcher::buildPlavudUrl(const QString &kind, const QString &editionId,
                                                  const QString &languageCode)
{
    const QString lang = siteLanguage(languageCode);
    const QString client = KXCoreConfiguration::getSoftwareUrl();
    const CustomSoftwareInfo info = getInfo(editionId);
    if (info.siteUrl.isEmpty())
        return QString();
    const QString &path = kind == QLatin1String("register") ? info.registerPath : info.loginPath;
    return info.siteUrl + path + QLatin1String("?software=Kexora&client=") + queryValue(client)
           + QLatin1String("&redirect_uri=true&lang=") + queryValue(lang);
}

QSize CustomSoftwareInfoFetcher::buildMainWindowSize(const QString &editionId)
{
    return getInfo(editionId).mainWindowSize;
}

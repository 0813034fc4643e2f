#include "edition/providers/softwareproviders_p.h"

#include "common/serviceaddress.h"

namespace KXSoftwareProviders {

QString commonSiteSettingKey()
{
    return QStringLiteral("PlavudSite/BaseUrl");
}

QString siteSettingKey(const char *siteName)
{
    return QStringLiteral("PlavudSite/BaseUrl_") + QLatin1String(siteName);
}

QString siteAddress(const QString &settingKey)
{
    const QString base = KXServiceAddress::baseUrl(settingKey);
    return base.isEmpty() ? QString() : base + QLatin1Char('/');
}

CustomSoftwareInfo commonInfo()
{
    CustomSoftwareInfo info;
    info.siteUrl = siteAddress(commonSiteSettingKey());
    return info;
}

InfoBuilder &InfoBuilder::pages(const char *registerPath, const char *loginPath)
{
    m_info.registerPath = QLatin1String(registerPath);
    m_info.loginPath = QLatin1String(loginPath);
    return *this;
}

InfoBuilder &InfoBuilder::site(const char *siteName)
{
    m_siteSettingKey = siteSettingKey(siteName);
    return *this;
}

InfoBuilder &InfoBuilder::window(int width, int height)
{
    m_info.mainWindowSize = QSize(width, height);
    return *this;
}

InfoBuilder &InfoBuilder::hideButtons(int mask)
{
    m_info.iconBtnInfo.setBtnState(mask, false);
    return *this;
}

CustomSoftwareInfo InfoBuilder::info() const
{
    CustomSoftwareInfo info = m_info;
    info.siteUrl = siteAddress(m_siteSettingKey);
    return info;
}

} // namespace KXSoftwareProviders

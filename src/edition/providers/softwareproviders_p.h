#pragma once

// Definitions of the software providers: one macro row per provider in softwareprovider_table.cpp
// defines its getInfo and registers its factory before main.

#include "edition/providers/customsoftwareinfo.h"
#include "edition/providers/customsoftwareproviders.h"
#include "edition/providers/softwareproviderregistry.h"

#include <QSharedPointer>
#include <QString>

namespace KXSoftwareProviders {

// Settings key of the common Plavud site's base address.
QString commonSiteSettingKey();
// Settings key of the base address of an edition's own Plavud site.
QString siteSettingKey(const char *siteName);
// The site address stored under the settings key, ending in "/"; empty when not configured.
QString siteAddress(const QString &settingKey);

// The common record.
CustomSoftwareInfo commonInfo();

// An edition's record written as its differences from the common one.
class InfoBuilder
{
public:
    InfoBuilder &pages(const char *registerPath, const char *loginPath);
    // The edition's own site, read from the settings when the record is built.
    InfoBuilder &site(const char *siteName);
    InfoBuilder &window(int width, int height);
    InfoBuilder &hideButtons(int mask);
    CustomSoftwareInfo info() const;

private:
    CustomSoftwareInfo m_info;
    QString m_siteSettingKey = commonSiteSettingKey();
};

} // namespace KXSoftwareProviders

#define KX_SOFTWARE_PROVIDER_REGISTRATION(Class, Key) \
    bool Class::registered = [] { \
        SoftwareProviderRegistry::registerProvider(QStringLiteral(Key), \
                                                   []() -> QSharedPointer<ICustomSoftwareProvider> { \
                                                       return QSharedPointer<Class>::create(); \
                                                   }); \
        return true; \
    }();

// A provider whose edition differs from the common record as the builder steps say, written as
// (.pages("register_x", "login_x").window(1200, 800)).
#define KX_SOFTWARE_PROVIDER(Class, Key, Steps) \
    CustomSoftwareInfo Class::getInfo() const \
    { \
        return KXSoftwareProviders::InfoBuilder() Steps.info(); \
    } \
    KX_SOFTWARE_PROVIDER_REGISTRATION(Class, Key)

// A provider whose edition has exactly the common record.
#define KX_COMMON_SOFTWARE_PROVIDER(Class, Key) \
    CustomSoftwareInfo Class::getInfo() const \
    { \
        return KXSoftwareProviders::commonInfo(); \
    } \
    KX_SOFTWARE_PROVIDER_REGISTRATION(Class, Key)

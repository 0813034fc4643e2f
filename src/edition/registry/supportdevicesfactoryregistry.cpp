#include "edition/registry/supportdevicesfactoryregistry.h"

SupportDevicesFactoryRegistry &SupportDevicesFactoryRegistry::instance()
{
    // Function-local, so that registrations from any source file find it, whatever the order in
    // which static initialisers run.
    static SupportDevicesFactoryRegistry registry;
    return registry;
}

void SupportDevicesFactoryRegistry::registerFactory(const QString &supportKey,
                                                    const QSharedPointer<CustomSupportDevicesFactoryBase> &factory)
{
    m_factories.insert(supportKey, factory);
}

QSharedPointer<CustomSupportDevicesFactoryBase> SupportDevicesFactoryRegistry::getFactory(
    const QString &supportKey) const
{
    return m_factories.value(supportKey);
}

QStringList SupportDevicesFactoryRegistry::supportKeys() const
{
    return m_factories.keys();
}

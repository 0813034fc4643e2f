#include "edition/providers/softwareproviderregistry.h"

#include <utility>

void SoftwareProviderRegistry::registerProvider(const QString &key, Factory factory)
{
    getMap().insert(key, std::move(factory));
}

QHash<QString, SoftwareProviderRegistry::Factory> &SoftwareProviderRegistry::getMap()
{
    static QHash<QString, Factory> map;
    return map;
}

QSharedPointer<ICustomSoftwareProvider> SoftwareProviderRegistry::getProvider(const QString &key)
{
    const QHash<QString, Factory> &map = getMap();
    const auto it = map.constFind(key);
    if (it == map.constEnd() || !it.value())
        return QSharedPointer<ICustomSoftwareProvider>();
    return it.value()();
}

#pragma once

#include "edition/registry/customsupportdevicesbase.h"

#include <QHash>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

// Factories of the supported-device sets by support key (mostly edition keys). The process-wide
// registry is filled by static initialisers before main and only read afterwards, so it has no
// lock.
class SupportDevicesFactoryRegistry
{
public:
    // The process-wide registry, made on first use.
    static SupportDevicesFactoryRegistry &instance();

    // A factory already stored under the key is replaced.
    void registerFactory(const QString &supportKey, const QSharedPointer<CustomSupportDevicesFactoryBase> &factory);
    // Null when nothing is stored under the key.
    QSharedPointer<CustomSupportDevicesFactoryBase> getFactory(const QString &supportKey) const;
    QStringList supportKeys() const;

private:
    QHash<QString, QSharedPointer<CustomSupportDevicesFactoryBase>> m_factories;
};

#pragma once

#include "edition/providers/icustomsoftwareprovider.h"

#include <QHash>
#include <QSharedPointer>
#include <QString>
#include <functional>

// Factories of the software providers by edition id. Every provider registers itself before
// main and nothing changes the map afterwards, so reading it needs no lock.
class SoftwareProviderRegistry
{
public:
    using Factory = std::function<QSharedPointer<ICustomSoftwareProvider>()>;

    // Stores the factory under the key, replacing one stored there before.
    static void registerProvider(const QString &key, Factory factory);
    // The map, created on first use whichever static initialiser asks first.
    static QHash<QString, Factory> &getMap();
    // A new provider for the key (compared exactly, case included); null when none is registered.
    static QSharedPointer<ICustomSoftwareProvider> getProvider(const QString &key);
};

#pragma once

#include <QCache>
#include <QMutex>
#include <QMutexLocker>

// A bounded cache that several threads share (the interface thread composes, the device writer
// encodes): values are copied in and out under its lock, and each costs its size in KiB.
template <typename Key, typename T>
class LockedCache
{
public:
    explicit LockedCache(int maximumKiB)
        : cache(maximumKiB)
    {
    }

    bool find(const Key &key, T *value)
    {
        QMutexLocker lock(&mutex);
        const T *known = cache.object(key);
        if (!known)
            return false;
        *value = *known;
        return true;
    }

    void keep(const Key &key, const T &value, qsizetype bytes)
    {
        QMutexLocker lock(&mutex);
        cache.insert(key, new T(value), 1 + int(bytes / 1024));
    }

private:
    QMutex mutex;
    QCache<Key, T> cache;
};

#include "kxlibrary/kxmodelfacts.h"

#include <QMutex>
#include <QMutexLocker>

namespace KXModelFacts {
namespace {
struct Providers
{
    QMutex mutex;
    InfoProvider info;
    KeyMapProvider keyMap;
};

Providers &providers()
{
    static Providers instance;
    return instance;
}
} // namespace

void setInfoProvider(InfoProvider provider)
{
    QMutexLocker lock(&providers().mutex);
    providers().info = std::move(provider);
}

void setKeyMapProvider(KeyMapProvider provider)
{
    QMutexLocker lock(&providers().mutex);
    providers().keyMap = std::move(provider);
}

KXModelInfo info(const QString &modelKey)
{
    InfoProvider provider;
    {
        QMutexLocker lock(&providers().mutex);
        provider = providers().info;
    }
    return provider ? provider(modelKey) : KXModelInfo{};
}

int softwareLocation(const QString &modelKey, int keyCode)
{
    KeyMapProvider provider;
    {
        QMutexLocker lock(&providers().mutex);
        provider = providers().keyMap;
    }
    return provider ? provider(modelKey, keyCode) : keyCode;
}

int keyCodeForLocation(const QString &modelKey, int location)
{
    for (int code = 0; code <= 255; ++code) {
        if (softwareLocation(modelKey, code) == location)
            return code;
    }
    return -1;
}

} // namespace KXModelFacts

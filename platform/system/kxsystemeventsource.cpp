#include "system/kxsystemeventsource.h"

#include "system/kxdbussystemeventsource.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

namespace {

QMutex &factoryMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<KXSystemEventSource *(QObject *)> &testFactory()
{
    static std::function<KXSystemEventSource *(QObject *)> factory;
    return factory;
}

QPointer<KXFakeSystemEventSource> &lastFake()
{
    static QPointer<KXFakeSystemEventSource> fake;
    return fake;
}

} // namespace

KXSystemEventSource::KXSystemEventSource(QObject *parent)
    : QObject(parent)
{
}

KXSystemEventSource *KXSystemEventSource::create(QObject *parent)
{
    std::function<KXSystemEventSource *(QObject *)> factory;
    {
        QMutexLocker locker(&factoryMutex());
        factory = testFactory();
    }
    if (factory)
        return factory(parent);
    return new KXDBusSystemEventSource(parent);
}

void KXSystemEventSource::setFactoryForTesting(std::function<KXSystemEventSource *(QObject *)> factory)
{
    QMutexLocker locker(&factoryMutex());
    testFactory() = std::move(factory);
}

KXFakeSystemEventSource::KXFakeSystemEventSource(QObject *parent)
    : KXSystemEventSource(parent)
{
    lastFake() = this;
}

KXFakeSystemEventSource *KXFakeSystemEventSource::last()
{
    return lastFake().data();
}

void KXFakeSystemEventSource::start()
{
    m_started = true;
    m_events << QStringLiteral("start");
}

void KXFakeSystemEventSource::stop()
{
    m_started = false;
    m_events << QStringLiteral("stop");
}

void KXFakeSystemEventSource::allowSleep()
{
    ++m_allowSleepCount;
    m_events << QStringLiteral("allowSleep");
}

void KXFakeSystemEventSource::lock()
{
    m_events << QStringLiteral("lock");
    emit screenLocked();
}

void KXFakeSystemEventSource::unlock()
{
    m_events << QStringLiteral("unlock");
    emit screenUnlocked();
}

void KXFakeSystemEventSource::sleep()
{
    m_events << QStringLiteral("sleep");
    emit willSleep();
}

void KXFakeSystemEventSource::wake()
{
    m_events << QStringLiteral("wake");
    emit didWake();
}

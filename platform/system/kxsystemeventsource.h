#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

// The session's screen lock and the computer's sleep and wake-up, as notifications on the
// thread that owns the source.
//
// Sleep waits for its receiver: after willSleep the receiver prepares (closes its devices) and
// then calls allowSleep(), and only then may the computer go to sleep. A source that cannot
// reach its system services stays silent; nothing about it is an error for the caller.
class KXSystemEventSource : public QObject
{
    Q_OBJECT

public:
    explicit KXSystemEventSource(QObject *parent = nullptr);

    // Subscribes to whatever the system offers. Calling it again does nothing.
    virtual void start() = 0;
    // Drops every subscription and lets a pending sleep go on.
    virtual void stop() = 0;
    // The receiver of willSleep has prepared; the computer may sleep now.
    virtual void allowSleep() = 0;

    // The session's source: the D-Bus one, or what a test installed.
    static KXSystemEventSource *create(QObject *parent);

    // Test seam: while set, create() builds its sources with this function. Not for the product.
    static void setFactoryForTesting(std::function<KXSystemEventSource *(QObject *)> factory);

signals:
    void screenLocked();
    void screenUnlocked();
    void willSleep();
    void didWake();
};

// A source driven by hand, for tests: each call emits the matching notification, and every
// notification and allowSleep() are recorded in order.
class KXFakeSystemEventSource : public KXSystemEventSource
{
    Q_OBJECT

public:
    explicit KXFakeSystemEventSource(QObject *parent = nullptr);

    void start() override;
    void stop() override;
    void allowSleep() override;

    void lock();
    void unlock();
    void sleep();
    void wake();

    bool isStarted() const { return m_started; }
    int allowSleepCount() const { return m_allowSleepCount; }
    // "start", "stop", "lock", "unlock", "sleep", "wake", "allowSleep" in the order they happened.
    QStringList events() const { return m_events; }

    // The last fake that was made, so a test can drive the one a window built for itself.
    static KXFakeSystemEventSource *last();

private:
    bool m_started = false;
    int m_allowSleepCount = 0;
    QStringList m_events;
};

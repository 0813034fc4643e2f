#pragma once

#include <QMetaMethod>
#include <QTimer>

// The shared tick the cells' animations step on. It runs only while some cell listens, so a
// keypad with nothing animated leaves the event loop asleep.
class AnimationTick : public QTimer
{
public:
    explicit AnimationTick(QObject *parent = nullptr)
        : QTimer(parent)
    {
    }

protected:
    void connectNotify(const QMetaMethod &signal) override
    {
        if (signal == QMetaMethod::fromSignal(&QTimer::timeout))
            QMetaObject::invokeMethod(
                this, [this] { follow(); }, Qt::QueuedConnection);
    }
    void disconnectNotify(const QMetaMethod &signal) override
    {
        if (!signal.isValid() || signal == QMetaMethod::fromSignal(&QTimer::timeout))
            QMetaObject::invokeMethod(
                this, [this] { follow(); }, Qt::QueuedConnection);
    }
    void timerEvent(QTimerEvent *event) override
    {
        // A listener that went away with its object is seen here at the latest.
        if (!listened()) {
            stop();
            return;
        }
        QTimer::timerEvent(event);
    }

private:
    bool listened() const { return isSignalConnected(QMetaMethod::fromSignal(&QTimer::timeout)); }
    void follow()
    {
        if (listened() && !isActive())
            start();
        else if (!listened() && isActive())
            stop();
    }
};

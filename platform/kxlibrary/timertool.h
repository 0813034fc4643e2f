#pragma once

#include <QObject>
#include <functional>

// A count of elapsed time. Once started, the count grows by the interval each time a whole
// interval has passed since the count was last set; setting it starts a new interval.
class TimerTool : public QObject
{
    Q_OBJECT
public:
    explicit TimerTool(QObject *parent = nullptr);

    // Milliseconds per step of the count (at least 1).
    void setTimerInterval(int milliseconds);
    // Starts counting from the given count.
    void startTimerTool(unsigned int start);
    // The count: the value last set plus one interval per whole interval passed since; 0 before
    // the tool was started.
    unsigned int getCurrentTime() const;
    void setCurrentTime(unsigned int count);

    // Test seam: the clock (milliseconds, monotonic) every tool reads; an empty function
    // restores the steady clock.
    static void setClockForTesting(std::function<qint64()> clock);

private:
    static qint64 now();

    int m_interval = 1000;
    bool m_started = false;
    unsigned int m_base = 0;
    qint64 m_setAt = 0;
};

/*
 * Derives a count from the time passed since it was last set, with no running timer behind it,
 * reading either a shared steady clock or a test clock under a mutex.
 */
#include "kxlibrary/timertool.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <limits>

namespace {

QMutex clockMutex;
std::function<qint64()> testClock;

qint64 steadyNow()
{
    static QElapsedTimer timer;
    static QMutex mutex;
    QMutexLocker locker(&mutex);
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

TimerTool::TimerTool(QObject *parent)
    : QObject(parent)
{
}

void TimerTool::setTimerInterval(int milliseconds)
{
    m_interval = qMax(1, milliseconds);
}

void TimerTool::startTimerTool(unsigned int start)
{
    m_started = true;
    setCurrentTime(start);
}

unsigned int TimerTool::getCurrentTime() const
{
    if (!m_started)
        return 0;
    // Whole intervals only: base 5, interval 1000 and 2500 ms passed give 2 steps and a count of
    // 2005. A clock that went back counts as 0 steps, and the result stops at the largest unsigned
    // int instead of wrapping.
    const qint64 steps = (now() - m_setAt) / m_interval;
    const quint64 count = quint64(m_base) + quint64(qMax<qint64>(0, steps)) * quint64(m_interval);
    return count > std::numeric_limits<unsigned int>::max() ? std::numeric_limits<unsigned int>::max()
                                                            : static_cast<unsigned int>(count);
}

void TimerTool::setCurrentTime(unsigned int count)
{
    m_base = count;
    m_setAt = now();
}

void TimerTool::setClockForTesting(std::function<qint64()> clock)
{
    QMutexLocker locker(&clockMutex);
    testClock = std::move(clock);
}

qint64 TimerTool::now()
{
    {
        QMutexLocker locker(&clockMutex);
        // Runs with clockMutex held, so a test clock must not call setClockForTesting.
        if (testClock)
            return testClock();
    }
    return steadyNow();
}

// Include guards rather than #pragma once: the precompiled header carries this file, and the
// compiler does not match that copy with the same file included again by name.
#ifndef KXTESTWAIT_H
#define KXTESTWAIT_H

// How the tests wait. A test waits for the condition it proves, never for a fixed time; the
// time-out is only the bound past which the condition is taken to never come. On a loaded
// machine what takes milliseconds alone can take many seconds, so that bound is one generous
// value for every test, and a passing test still waits only as long as its condition takes.

#include <QAtomicInt>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include <memory>

namespace KXTest {

// The bound of every condition wait.
constexpr int waitLimitMs = 30000;

// A bound a test names itself counts only where it is longer.
constexpr int waitLimit(int askedMs)
{
    return askedMs > waitLimitMs ? askedMs : waitLimitMs;
}

// Whether the condition came true within the bound, events processed meanwhile.
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs = waitLimitMs)
{
    return QTest::qWaitFor(condition, waitLimit(timeoutMs));
}

inline bool waitForExposed(QWidget *widget)
{
    return widget && QTest::qWaitForWindowExposed(widget, waitLimitMs);
}

inline bool waitForExposed(QWindow *window)
{
    return window && QTest::qWaitForWindowExposed(window, waitLimitMs);
}

inline bool waitForActive(QWidget *widget)
{
    return widget && QTest::qWaitForWindowActive(widget, waitLimitMs);
}

// Returns once `receiver`'s thread served everything posted to it before the call (the test's
// own thread by default): a queued call posted now runs after those. For an object living on a
// thread of its own, a round trip through that thread's queue.
inline bool drainPostedEvents(QObject *receiver = qApp)
{
    auto served = std::make_shared<QAtomicInt>(0);
    QMetaObject::invokeMethod(
        receiver, [served] { served->storeRelease(1); }, Qt::QueuedConnection);
    return waitFor([served] { return served->loadAcquire() == 1; });
}

// Returns once the layouts and everything else posted so far have run: what a window shows
// after the events that led to it.
inline bool settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!drainPostedEvents())
        return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return true;
}

// A top-level widget shown at the size asked for and laid out: the window system took the size
// (the window's own geometry follows the window system) and the layouts posted on the way ran.
inline bool waitForSize(QWidget *window, const QSize &size)
{
    if (!window || !waitForExposed(window))
        return false;
    if (!waitFor(
            [&] { return window->size() == size && window->windowHandle() && window->windowHandle()->size() == size; }))
        return false;
    return settle();
}

// Lets a delay of the program's own pass, for a test that proves what that delay would bring
// did not come: returns once a timer of `ms` started now has fired. Timers of one thread fire in
// the order they fall due, so every timer of the test's thread started before the call and due
// sooner has fired by then, however late the machine serves them (where a wait for a time can
// end with those timers still unserved).
inline bool passDelay(int ms)
{
    auto fired = std::make_shared<bool>(false);
    QTimer::singleShot(ms, Qt::PreciseTimer, qApp, [fired] { *fired = true; });
    return waitFor([fired] { return *fired; }, ms + waitLimitMs);
}

// For a test that proves something stays so while a delay of the program's own passes: looks at
// the condition after every turn of the event loop until a timer of `ms` started now has fired
// (so that the program's timers due sooner have fired too). False at the first look it fails;
// `failure`, when given, then says how long into the delay that was.
template <typename Condition>
bool holdsThrough(int ms, Condition condition, qint64 *failure = nullptr)
{
    auto over = std::make_shared<bool>(false);
    QTimer::singleShot(ms, Qt::PreciseTimer, qApp, [over] { *over = true; });
    QElapsedTimer clock;
    clock.start();
    while (!*over) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!condition()) {
            if (failure)
                *failure = clock.elapsed();
            return false;
        }
    }
    return true;
}

} // namespace KXTest

// The QTRY macros take the same bound: theirs (five seconds, or the test's own number) counts
// only where it is longer. A condition that does not come fails at once at the bound, without
// Qt's second wait for a message about a longer time-out.
#ifndef QTRY_IMPL
#error "QTRY_IMPL of QtTest is expected here"
#endif
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout) \
    const int qt_test_step = 50; \
    const int qt_test_timeoutValue = KXTest::waitLimit(timeout); \
    { \
        QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step) \
    }

#endif // KXTESTWAIT_H

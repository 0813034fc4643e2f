#include "kxtestenv.h"

#include "common/kxpacketcounters.h"
#include "apptestsupport.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

// The profile backup worker and the packet rate.
class TestTimers : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        packetsNumber = 0;
        packetsPerSecond = 0;
    }

    void cleanupTestCase() { AppTest::resetSeams(); }

    // The job runs on the worker's own thread, first one interval after the start, then again
    // every interval.
    void workerRunsItsJobOnItsThread()
    {
        auto runs = std::make_shared<std::atomic<int>>(0);
        auto threads = std::make_shared<QSet<QThread *>>();
        auto mutex = std::make_shared<QMutex>();
        QElapsedTimer sinceStart;
        sinceStart.start();
        QThread *worker = Kexora::startRepeatingWorker(80, [runs, threads, mutex] {
            QMutexLocker locker(mutex.get());
            threads->insert(QThread::currentThread());
            ++*runs;
        });
        QVERIFY(KXTest::passDelay(40));
        // None at start; on a loaded machine the wait may outlast the interval, so only judge
        // while it did not.
        const int early = runs->load();
        if (sinceStart.elapsed() < 80)
            QCOMPARE(early, 0);
        QTRY_VERIFY(runs->load() >= 3);
        {
            QMutexLocker locker(mutex.get());
            QCOMPARE(threads->size(), 1);
            QVERIFY(threads->contains(worker));
            QVERIFY(!threads->contains(QThread::currentThread()));
        }
        Kexora::stopRepeatingWorker(worker);
        QCOMPARE(worker, nullptr);
        const int stopped = runs->load();
        // Past two of its intervals.
        QVERIFY(KXTest::passDelay(200));
        QCOMPARE(runs->load(), stopped);
    }

    // Stopping waits for a job that is running.
    void stopWaitsForARunningJob()
    {
        auto started = std::make_shared<std::atomic<bool>>(false);
        auto finished = std::make_shared<std::atomic<bool>>(false);
        QThread *worker = Kexora::startRepeatingWorker(10, [started, finished] {
            if (started->exchange(true))
                return;
            QThread::msleep(300);
            *finished = true;
        });
        QTRY_VERIFY(started->load());
        Kexora::stopRepeatingWorker(worker);
        QVERIFY(finished->load());
    }

    // A worker stopped before it ever ticked ends at once, even if its loop had not started.
    void stopRightAfterStart()
    {
        QElapsedTimer clock;
        clock.start();
        // Measured against the interval, a tenth of it: a slow or loaded machine needs seconds
        // to build a window, but never minutes.
        const int interval = 600000;
        QThread *worker = Kexora::startRepeatingWorker(interval, [] {});
        Kexora::stopRepeatingWorker(worker);
        QVERIFY(clock.elapsed() < interval / 10);

        // The window's own worker stops with the window, long before its first backup.
        clock.restart();
        {
            Kexora window;
        }
        QVERIFY(clock.elapsed() < Kexora::Timing().backupInterval / 10);
    }

    void packetRateTicks()
    {
        tickPacketRate();
        QCOMPARE(packetsPerSecond.load(), 0u);
        packetsNumber += 7;
        packetsNumber += 35;
        tickPacketRate();
        QCOMPARE(packetsPerSecond.load(), 42u);
        QCOMPARE(packetsNumber.load(), 0u);
        tickPacketRate(); // a second without traffic
        QCOMPARE(packetsPerSecond.load(), 0u);
    }

    // Senders on several threads lose nothing: every packet is counted in exactly one second.
    void packetCountsStayWholeAcrossThreads()
    {
        constexpr int senders = 4;
        constexpr int perSender = 20000;
        std::atomic<quint64> counted{0};
        std::atomic<bool> done{false};
        QThread *ticker = QThread::create([&] {
            while (!done.load()) {
                tickPacketRate();
                counted += packetsPerSecond.load();
            }
        });
        ticker->start();
        QList<QThread *> threads;
        for (int i = 0; i < senders; ++i) {
            threads << QThread::create([] {
                for (int n = 0; n < perSender; ++n)
                    packetsNumber.fetch_add(1, std::memory_order_relaxed);
            });
            threads.last()->start();
        }
        for (QThread *thread : threads) {
            thread->wait();
            delete thread;
        }
        done = true;
        ticker->wait();
        delete ticker;
        tickPacketRate();
        counted += packetsPerSecond.load();
        QCOMPARE(counted.load(), quint64(senders) * perSender);
    }

    void windowMovesTheCountEverySecond()
    {
        // Long enough that the poll below sees the copied count before the next tick clears it,
        // even on a loaded machine.
        Kexora::timing().packetRate = 400;
        Kexora window;
        packetsNumber += 5;
        QTRY_COMPARE(packetsPerSecond.load(), 5u);
        QCOMPARE(packetsNumber.load(), 0u);
        QTRY_COMPARE(packetsPerSecond.load(), 0u);
    }
};

KX_TEST(TestTimers)
#include "tst_timers.moc"

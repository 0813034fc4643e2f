/*
 * Tests three unrelated helpers: the colour scales worked out from a temperature, an image loader
 * that serves its callers through a thread of its own, and the probe that tells whether input can
 * be simulated. Callers of the loader block until their picture is there, so the tests cover a
 * failed load, many callers at once, and deletion while idle or busy. Pictures are made on demand
 * in a temporary folder that the tests share.
 */
#include "kxtestenv.h"

#include "common/imagecoloradjuster.h"
#include "common/macinputmonitor.h"
#include "common/singletonimageloader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestSmallTools : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;

    // The name carries the size, so a picture is drawn once and reused by later calls.
    QString imageOfSize(int width, int height)
    {
        const QString path = m_root.path() + QString("/img_%1x%2.png").arg(width).arg(height);
        if (!QFile::exists(path)) {
            QImage image(width, height, QImage::Format_ARGB32);
            image.fill(Qt::darkCyan);
            image.save(path);
        }
        return path;
    }

private slots:
    void temperatureScales_data()
    {
        QTest::addColumn<int>("kelvin");
        QTest::addColumn<double>("red");
        QTest::addColumn<double>("green");
        QTest::addColumn<double>("blue");
        QTest::newRow("2000") << 2000 << 1.0 << 0.32 << 0.0;
        // Temperatures outside the table take the scales of its nearest end: 1000 gives those of
        // 2000, and 20000 those of 12000.
        QTest::newRow("below table") << 1000 << 1.0 << 0.32 << 0.0;
        QTest::newRow("12000") << 12000 << 0.76 << 0.84 << 1.0;
        QTest::newRow("above table") << 20000 << 0.76 << 0.84 << 1.0;
        QTest::newRow("neutral") << 6500 << 1.0 << 1.0 << 1.0;
        QTest::newRow("2500") << 2500 << 1.0 << 0.44 << 0.075;
        // Halfway between the neutral 6500 and the row at 7000: green (1.0 + 0.96) / 2 = 0.98,
        // blue (1.0 + 0.92) / 2 = 0.96.
        QTest::newRow("6750") << 6750 << 1.0 << 0.98 << 0.96;
        QTest::newRow("7000 row") << 7000 << 1.0 << 0.96 << 0.92;
        QTest::newRow("8500") << 8500 << 0.91 << 0.94 << 1.0;
        QTest::newRow("11999") << 11999 << 0.76003 << 0.84002 << 1.0;
    }
    void temperatureScales()
    {
        QFETCH(int, kelvin);
        QFETCH(double, red);
        QFETCH(double, green);
        QFETCH(double, blue);
        ImageColorAdjuster adjuster;
        adjuster.calculateTempScales(kelvin);
        // The tolerance covers the rounding of doubles only; even one kelvin below 12000 moves red
        // by 0.00003.
        QVERIFY2(qAbs(adjuster.redScale - red) < 1e-9, qPrintable(QString::number(adjuster.redScale, 'g', 12)));
        QVERIFY2(qAbs(adjuster.greenScale - green) < 1e-9, qPrintable(QString::number(adjuster.greenScale, 'g', 12)));
        QVERIFY2(qAbs(adjuster.blueScale - blue) < 1e-9, qPrintable(QString::number(adjuster.blueScale, 'g', 12)));
    }

    void loaderReportsAFailureAndGoesOn()
    {
        SingletonImageLoader loader;
        const QString missing = m_root.path() + "/missing.png";
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Could not load the picture: ") + missing));
        QVERIFY(loader.loadImage(missing).isNull());
        QCOMPARE(loader.loadImage(imageOfSize(3, 2)).size(), QSize(3, 2));
    }

    void concurrentCallersEachGetTheirOwnImage()
    {
        SingletonImageLoader loader;
        QStringList paths;
        // The sizes all differ, from 1x6 to 6x1, so the size alone tells whether a caller got its
        // own picture. The files are made here, before the callers start.
        for (int i = 1; i <= 6; ++i)
            paths << imageOfSize(i, 7 - i);
        std::atomic<int> wrong{0};
        std::atomic<int> served{0};
        QThreadPool pool;
        pool.setMaxThreadCount(8);
        for (int caller = 0; caller < 8; ++caller) {
            pool.start([&, caller] {
                for (int round = 0; round < 40; ++round) {
                    // Mixes the requests: in round 0 caller 7 asks for 7 % 6 + 1 = 2, the 2x5
                    // picture, while caller 0 asks for the 1x6 one.
                    const int i = (caller + round) % 6 + 1;
                    if (loader.loadImage(paths.at(i - 1)).size() != QSize(i, 7 - i))
                        ++wrong;
                    ++served;
                }
            });
        }
        // With one slot and one condition for both directions, callers overwrite each other's
        // request or wake each other instead of the loader and hang.
        QVERIFY2(pool.waitForDone(20000), "callers did not finish in time");
        QCOMPARE(served.load(), 8 * 40);
        QCOMPARE(wrong.load(), 0);
    }

    void idleLoaderStopsPromptly()
    {
        QElapsedTimer timer;
        timer.start();
        auto *loader = new SingletonImageLoader;
        QVERIFY(loader->isRunning());
        // No request is pending, so the destructor itself has to wake the thread.
        delete loader;
        QVERIFY(timer.elapsed() < 2000);
    }

    void stoppingReleasesWaitingCallers()
    {
        // A named pipe keeps the loader busy until someone writes to it.
        const QString pipe = m_root.path() + "/busy.png";
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        auto *loader = new SingletonImageLoader;
        QFuture<QImage> busy = QtConcurrent::run([loader, pipe] { return loader->loadImage(pipe); });
        // Time for the first call to occupy the loader, so that the second has to queue behind it.
        QTest::qWait(100);
        QFuture<QImage> queued = QtConcurrent::run([loader, this] { return loader->loadImage(imageOfSize(2, 2)); });
        QTest::qWait(100);
        QVERIFY(!busy.isFinished());
        QVERIFY(!queued.isFinished());

        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Could not load the picture: ") + pipe));
        QTest::ignoreMessage(QtWarningMsg, "QFile::at: Cannot set file position 0"); // an empty pipe
        // Deleted on another thread because the destructor cannot finish while the loader's thread
        // is stuck on the pipe, which is opened only further down. Both callers must be released
        // before that.
        QFuture<void> destroyed = QtConcurrent::run([loader] { delete loader; });
        QTRY_VERIFY_WITH_TIMEOUT(busy.isFinished() && queued.isFinished(), 5000);
        QVERIFY(busy.result().isNull());
        QVERIFY(queued.result().isNull());

        // The loader's own thread is still reading the pipe; let it go.
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
        // Opening and closing without writing gives the reader an end of file, hence the messages
        // announced above.
        QVERIFY(fd >= 0);
        ::close(fd);
        QTRY_VERIFY_WITH_TIMEOUT(destroyed.isFinished(), 5000);
    }

    void inputProbe()
    {
        const QString writable = m_root.path() + "/uinput";
        KXTest::writeFile(writable, QByteArray());
        // The writable file alone is enough here; with the same display name and no such file the
        // answer is no.
        QVERIFY(MacInputMonitor::inputSimulationAvailable(":9876", writable));
        QVERIFY(!MacInputMonitor::inputSimulationAvailable(":9876", m_root.path() + "/no-uinput"));

        int marker = 7;
        QCOMPARE(MacInputMonitor::eventTapCallback(nullptr, 10, &marker, nullptr), static_cast<void *>(&marker));

        // Xvfb and desktop X servers carry the XTEST extension.
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            QVERIFY(MacInputMonitor::inputSimulationAvailable(QByteArray(), m_root.path() + "/no-uinput"));
        if (MacInputMonitor::inputSimulationAvailable())
            return; // allowed here, so there is no refusal to log
        // The test also fails if an announced message never comes, so the refusal has to be
        // logged.
        QTest::ignoreMessage(QtInfoMsg, "CGEventTapCreate returned NULL (access refused or the call failed).");
        MacInputMonitor::setupMacInputMonitor();
    }
};

KX_TEST(TestSmallTools)
#include "tst_smalltools.moc"

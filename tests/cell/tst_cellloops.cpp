#include "kxcellservicesstandin.h"
#include "kxtestenv.h"

#include "celltesthelpers.h"

#include "common/utilities_settings.h"

#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using Kind = KXCellRunner::KnobAcceleratorKind;

namespace {

// Records the keys handed to the input simulation, from any thread.
struct KeyRecorder : KXProvidedFake<SimulatedKeyPoster>
{
    struct Key
    {
        int code;
        bool downOnly;
        qint64 at;
    };
    QMutex mutex;
    QList<Key> keys;
    QElapsedTimer clock;

    KeyRecorder() { clock.start(); }
    void postKey(int code, bool downOnly) override
    {
        QMutexLocker locker(&mutex);
        keys.append({code, downOnly, clock.elapsed()});
    }

    QList<Key> snapshot()
    {
        QMutexLocker locker(&mutex);
        return keys;
    }
};

} // namespace

class TestCellLoops : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }
    void cleanup() { KXCellRunner::setVolumeHoldTimingForTesting(250, 10); }

    void animationPlaysFramesWithTheirDelays()
    {
        KXDevice device;
        const std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device);
        QVERIFY(pad);
        KXActionCanvasLabel cell(&device);
        ActionData record;
        record.UUID = QStringLiteral("com.brenwick.kexora.system.hotkey");
        record.States = QJsonArray{QJsonObject()};
        cell.setActionData(record, false);
        QList<QPair<int, qint64>> sends; // frame index, time
        QElapsedTimer clock;
        int decoded = 0;
        bool reused = true;
        QMap<int, QByteArray> encoded;
        connect(&cell, &KXActionCanvasLabel::sigSendThisPixmap, this, [&] {
            // The send has encoded the frame into the cache; a later round finds it there.
            const MotionFrameCache &cache = KXActionCanvasLabelTestAccess::cache(cell);
            const int index = KXActionCanvasLabelTestAccess::frameIndex(cell);
            const QByteArray bytes = cache.frameImages.at(index);
            if (!encoded.contains(index)) {
                encoded.insert(index, bytes);
                decoded += bytes.isEmpty() ? 0 : 1;
            } else if (encoded.value(index) != bytes) {
                reused = false;
            }
            sends.append({index, clock.elapsed()});
        });
        clock.start();
        QVERIFY(cell.picture().startMotionGraphPlayback(KXTest::readFile(":/anim3.gif")));
        QVERIFY(cell.picture().isMotionGraph());
        // The first frame comes at once: before a timer of 90 ms started now (timers of this
        // thread fire in the order they fall due, however late).
        bool firstCameAtOnce = false;
        QTimer::singleShot(90, Qt::PreciseTimer, this, [&] { firstCameAtOnce = !sends.isEmpty(); });
        QTRY_VERIFY_WITH_TIMEOUT(sends.size() >= 5, 3000);
        QCOMPARE(KXActionCanvasLabelTestAccess::cache(cell).frameDelays, QList<int>({100, 200, 400}));
        QList<int> order;
        for (const auto &send : sends)
            order << send.first;
        QCOMPARE(order.mid(0, 5), QList<int>({0, 1, 2, 0, 1}));
        QVERIFY(firstCameAtOnce);
        QVERIFY(sends.at(1).second - sends.at(0).second >= 95);
        QVERIFY(sends.at(2).second - sends.at(1).second >= 195);
        QVERIFY(sends.at(3).second - sends.at(2).second >= 395);
        QCOMPARE(decoded, 3);
        QVERIFY(reused); // the second pass takes the frames from the cache

        cell.picture().tryToStopMotionGraphMovie();
        QVERIFY(!cell.picture().isMotionGraph());
        const int count = sends.size();
        // Past the longest delay of a frame.
        QVERIFY(KXTest::passDelay(500));
        QCOMPARE(sends.size(), count);
        device.closeHidDevice();
    }

    void closedDeviceAdvancesWithoutSending()
    {
        KXActionCanvasLabel cell(nullptr);
        QSignalSpy sends(&cell, &KXActionCanvasLabel::sigSendThisPixmap);
        QVERIFY(cell.picture().startMotionGraphPlayback(KXTest::readFile(":/anim3.gif")));
        QTRY_COMPARE_WITH_TIMEOUT(KXActionCanvasLabelTestAccess::frameIndex(cell), 2, 1500);
        QVERIFY(!cell.picture().getTmpMotionGraphImage().isNull());
        QCOMPARE(sends.count(), 0);
    }

    void bytesWithoutFramesPlayNothing()
    {
        KXActionCanvasLabel cell(nullptr);
        QVERIFY(!cell.picture().startMotionGraphPlayback("not a picture"));
        QVERIFY(!cell.picture().isMotionGraph());
    }

    void autoRepeatSkipsModifiers_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("sent");
        QTest::newRow("letter after command") << QList<int>{55, 0} << 0;
        QTest::newRow("shift last") << QList<int>{0, 56} << -1;
        QTest::newRow("right control last") << QList<int>{62} << -1;
        QTest::newRow("caps lock is repeated") << QList<int>{57} << 57;
        QTest::newRow("no keys") << QList<int>{} << -1;
    }

    void autoRepeatSkipsModifiers()
    {
        QFETCH(QList<int>, codes);
        QFETCH(int, sent);
        KeyRecorder recorder;
        KXActionCanvasLabel cell(nullptr);
        cell.runner().onHotkeyAutoRepeatTick(codes);
        const QList<KeyRecorder::Key> keys = recorder.snapshot();
        QCOMPARE(keys.size(), sent == -1 ? 0 : 1);
        if (sent != -1) {
            QCOMPARE(keys.first().code, sent);
            QVERIFY(keys.first().downOnly);
        }
        QVERIFY(KXCellRunner::hotkeyTimer());
        QCOMPARE(KXCellRunner::hotkeyTimer(), KXCellRunner::hotkeyTimer());
    }

    void acceleratorsResetAfterARest()
    {
        KXCellRunner::KnobAccelerator &group = KXCellRunner::knobAccelerator(Kind::GroupVolume);
        group.repeatCount = 5;
        group.burstDirection = 1;
        KXCellRunner::touchKnobAccelerator(Kind::GroupVolume);
        QTRY_COMPARE(group.repeatCount, 1);
        QCOMPARE(group.burstDirection, -1);

        KXCellRunner::KnobAccelerator &quick = KXCellRunner::knobAccelerator(Kind::QuickHotkey);
        quick.idle = false;
        QElapsedTimer clock;
        clock.start();
        KXCellRunner::touchKnobAccelerator(Kind::QuickHotkey);
        // Played from timers of this thread, which fire in the order they fall due however late:
        // a turn at 50 ms, within the period, and a look at 100 ms.
        bool looked = false;
        bool idleAtTheLook = true;
        QTimer::singleShot(50, Qt::PreciseTimer, this,
                           [] { KXCellRunner::touchKnobAccelerator(Kind::QuickHotkey); }); // still turning
        QTimer::singleShot(100, Qt::PreciseTimer, this, [&] {
            idleAtTheLook = quick.idle;
            looked = true;
        });
        QTRY_VERIFY(looked);
        QVERIFY(!idleAtTheLook);
        QTRY_VERIFY(quick.idle);
        QVERIFY(clock.elapsed() >= 140);
        QCOMPARE(KXCellRunner::knobAcceleratorPeriod(Kind::KnobMultimedia), 30);
    }

    void volumeHoldRepeatsUntilRelease()
    {
        KXCellRunner::setVolumeHoldTimingForTesting(250, 10);
        KeyRecorder recorder;
        auto cell = std::make_unique<KXActionCanvasLabel>(nullptr);
        QSignalSpy progress(&cell->runner(), &KXCellRunner::sigUpdateActionProgressDisplay);
        cell->runner().startVolumeHoldLoop(5);
        QTRY_VERIFY(cell->runner().isKeyHeld());
        QTRY_VERIFY(recorder.snapshot().size() >= 4);
        // A second key-down while the loop runs ends at once; the first loop goes on until the
        // key is let go.
        cell->runner().startVolumeHoldLoop(6);
        QTRY_COMPARE(KXActionCanvasLabelTestAccess::runningHoldLoops(*cell), 1);
        cell->runner().setKeyHeld(false);
        QTRY_COMPARE(KXActionCanvasLabelTestAccess::runningHoldLoops(*cell), 0);
        const QList<KeyRecorder::Key> keys = recorder.snapshot();
        for (const KeyRecorder::Key &key : keys) {
            QCOMPARE(key.code, 175);
            QVERIFY(!key.downOnly);
        }
        // Nothing before the first pause ends.
        QVERIFY(keys.first().at >= 240);
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(recorder.snapshot().size(), keys.size());
        QTRY_VERIFY(progress.count() > 0);
        QVERIFY(!progress.first().first().value<KXDevice *>());
    }

    void cellWaitsForItsHoldLoop()
    {
        KXCellRunner::setVolumeHoldTimingForTesting(0, 5);
        KeyRecorder recorder;
        auto *cell = new KXActionCanvasLabel(nullptr);
        cell->runner().startVolumeHoldLoop(6);
        QTRY_VERIFY(!recorder.snapshot().isEmpty());
        const QList<QPointer<QThread>> loops = KXActionCanvasLabelTestAccess::holdLoops(*cell);
        QCOMPARE(loops.size(), 1);
        delete cell; // ends the loop and waits for it
        const int count = recorder.snapshot().size();
        for (const QPointer<QThread> &loop : loops)
            QVERIFY(!loop || loop->isFinished());
        QCOMPARE(recorder.snapshot().size(), count);
        QCOMPARE(recorder.snapshot().first().code, 174);
    }

    void tipsDialog_data()
    {
        QTest::addColumn<bool>("askNoMore");
        QTest::newRow("ask again") << false;
        QTest::newRow("ask no more") << true;
    }

    void tipsDialog()
    {
        QFETCH(bool, askNoMore);
        auto *dialog = new QDialog;
        auto *box = new QCheckBox(dialog);
        auto *ok = new QPushButton(dialog);
        box->setChecked(askNoMore);
        KXActionCanvasLabel::attachMotionGraphTipsDialog(dialog, box, ok);
        QCOMPARE(KXActionCanvasLabel::motionGraphTipsDialog(), dialog);
        QSignalSpy destroyed(dialog, &QObject::destroyed);
        dialog->show();
        ok->click();
        QTRY_COMPARE(destroyed.count(), 1);
        QVERIFY(!KXActionCanvasLabel::motionGraphTipsDialog());
        QCOMPARE(Utilities::getShowQueryMotionGraphTipsDialogFlag(), !askNoMore);
    }
};

KX_TEST(TestCellLoops)
#include "tst_cellloops.moc"

#include "kxtestenv.h"

#include "celloutputtesthelpers.h"

#include "common/utilities_settings.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace CellOutputTest;

namespace {

const QColor kRed(220, 20, 20);
const QColor kGreen(20, 200, 20);
const QColor kBlue(20, 20, 220);

QList<GifFrame> threeFrames(int delayMs)
{
    return {{kRed, delayMs}, {kGreen, delayMs}, {kBlue, delayMs}};
}

void placeAnimation(KXActionCanvasLabel &cell, const QString &image)
{
    ActionData record;
    record.UUID = QStringLiteral("com.brenwick.kexora.system.hotkey");
    QJsonObject state;
    state.insert(QStringLiteral("Image"), image);
    state.insert(QStringLiteral("ShowTitle"), false);
    record.States = QJsonArray{state};
    cell.setActionData(record, false);
}

// A device view stand-in with an open virtual keypad whose cells the test ticks by hand.
struct Rig
{
    TestCellHost host;
    std::unique_ptr<KXDevice> device;
    std::shared_ptr<KXVirtualDevice> pad;

    explicit Rig(const QString &model = QStringLiteral("Xustor338V3"))
        : device(std::make_unique<KXDevice>(nullptr, &host))
    {
        pad = CellTest::openVirtualPad(*device, model);
        host.modelKey = model;
    }
    ~Rig()
    {
        if (device)
            device->closeHidDevice();
    }
};

} // namespace

class TestCellMotion : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        KXCellPicture::minimumFrameTicks = 3;
    }
    void cleanup()
    {
        if (QDialog *dialog = KXActionCanvasLabel::motionGraphTipsDialog())
            delete dialog;
        KXVirtualDevices::clear();
    }

    void countdownRoundsHalfUp_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("ticks");
        QTest::newRow("100 ms") << 100 << 10;
        QTest::newRow("34 ms") << 34 << 3;
        QTest::newRow("35 ms rounds up") << 35 << 4;
        QTest::newRow("20 ms") << 20 << 2;
        QTest::newRow("no delay") << 0 << 0;
    }

    void countdownRoundsHalfUp()
    {
        QFETCH(int, delay);
        QFETCH(int, ticks);
        QCOMPARE(KXCellPicture::frameCountdownTicks(delay, 10), ticks);
    }

    void minimumAdaptsToTraffic_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("packets");
        QTest::addColumn<int>("after");
        QTest::newRow("3, heavy") << 3 << 2801 << 5;
        QTest::newRow("3, busy") << 3 << 2800 << 4;
        QTest::newRow("3, just busy") << 3 << 2241 << 4;
        QTest::newRow("3, calm") << 3 << 2240 << 3;
        QTest::newRow("4, busy") << 4 << 2241 << 5;
        QTest::newRow("4, calm stays 4") << 4 << 100 << 4;
        QTest::newRow("5, calm") << 5 << 1379 << 3;
        QTest::newRow("5, light") << 5 << 1380 << 4;
        QTest::newRow("5, light upper") << 5 << 1599 << 4;
        QTest::newRow("5, busy") << 5 << 1600 << 5;
    }

    void minimumAdaptsToTraffic()
    {
        QFETCH(int, before);
        QFETCH(int, packets);
        QFETCH(int, after);
        QCOMPARE(KXCellPicture::adaptMinimumFrameTicks(before, packets), after);
    }

    void animatedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("animated");
        QTest::newRow("gif") << "Images/spin.gif" << true;
        QTest::newRow("webp") << "spin.webp" << true;
        QTest::newRow("upper-case extension") << "spin.GIF" << false;
        QTest::newRow("data URI, any case") << "DATA:image/gif;base64,AA" << true;
        QTest::newRow("png") << "spin.png" << false;
    }

    void animatedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, animated);
        QCOMPARE(KXCellPicture::isAnimatedImageName(name), animated);
    }

    // Frames follow the tick at their own delay, never faster than the minimum.
    void framesArePacedByTheTick_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("ticksApart");
        QTest::newRow("100 ms frames every 110 ms") << 100 << 11;
        QTest::newRow("20 ms frames every 40 ms") << 20 << 4;
        QTest::newRow("34 ms frames every 40 ms") << 34 << 4;
        QTest::newRow("200 ms frames every 210 ms") << 200 << 21;
    }

    void framesArePacedByTheTick()
    {
        QFETCH(int, delay);
        QFETCH(int, ticksApart);
        Rig rig;
        QVERIFY(rig.pad);
        KXActionCanvasLabel cell(rig.device.get());
        rig.host.cells << &cell;
        cell.record().setLocation(1);
        placeAnimation(cell, gifDataUri(threeFrames(delay)));
        cell.picture().tryToStartMotionGraphMovie();
        QVERIFY(cell.picture().isMotionGraph());
        QCOMPARE(KXActionCanvasLabelTestAccess::frameIndex(cell), -1);

        QList<int> frameTicks;
        int last = -1;
        for (int tick = 1; tick <= 8 * ticksApart; ++tick) {
            cell.picture().pumpMotionGraphFrames(10);
            const int index = KXActionCanvasLabelTestAccess::frameIndex(cell);
            if (index != last) {
                frameTicks << tick;
                last = index;
            }
        }
        QCOMPARE(frameTicks.first(), 1); // the first frame on the first tick
        for (int i = 1; i < frameTicks.size(); ++i)
            QCOMPARE(frameTicks.at(i) - frameTicks.at(i - 1), ticksApart);
        QVERIFY(frameTicks.size() >= 7);
    }

    // Each frame is composed and encoded once; later rounds send the same bytes.
    void framesAreEncodedOnce()
    {
        Rig rig;
        QVERIFY(rig.pad);
        KXActionCanvasLabel cell(rig.device.get());
        rig.host.cells << &cell;
        cell.record().setLocation(2);
        placeAnimation(cell, gifDataUri(threeFrames(20)));
        cell.picture().tryToStartMotionGraphMovie();
        QVERIFY(settle(*rig.device, *rig.pad));
        const quint64 before = rig.pad->recordCount();
        for (int tick = 0; tick < 6 * 4; ++tick)
            cell.picture().pumpMotionGraphFrames(10);
        QVERIFY(settle(*rig.device, *rig.pad));

        QList<QByteArray> sent;
        for (const ImageStruct &record : recordsSince(*rig.pad, before))
            if (record.kind == ImageStruct::KeyImage)
                sent << record.data;
        QCOMPARE(sent.size(), 6);
        const MotionFrameCache &cache = KXActionCanvasLabelTestAccess::cache(cell);
        QCOMPARE(cache.frameDelays, QList<int>({20, 20, 20}));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!sent.at(i).isEmpty());
            QCOMPARE(sent.at(i + 3), sent.at(i));
            QCOMPARE(cache.frameImages.at(i), sent.at(i));
        }
        // The frames differ from each other and reach the keypad as the frames they are.
        QVERIFY(sent.at(0) != sent.at(1));
        QVERIFY(near(rig.pad->keyImage(2).pixelColor(rig.pad->keyImage(2).rect().center()), kBlue));
    }

    void stillPicturesDoNotAnimate_data()
    {
        QTest::addColumn<QString>("image");
        QTest::newRow("one frame") << gifDataUri({{kRed, 100}});
        QTest::newRow("truncated") << QStringLiteral("data:image/gif;base64,")
                                          + QString::fromLatin1(gifBytes(threeFrames(100)).left(30).toBase64());
        QTest::newRow("not a picture") << QStringLiteral("data:image/gif;base64,AAAAAAAA");
        QTest::newRow("png data") << pngDataUri(kRed);
        QTest::newRow("missing file") << QStringLiteral("nowhere.gif");
    }

    void stillPicturesDoNotAnimate()
    {
        QFETCH(QString, image);
        Rig rig;
        QVERIFY(rig.pad);
        KXActionCanvasLabel cell(rig.device.get());
        placeAnimation(cell, image);
        cell.picture().tryToStartMotionGraphMovie();
        QVERIFY(!cell.picture().isMotionGraph());
        cell.picture().pumpMotionGraphFrames(10);
        QCOMPARE(KXActionCanvasLabelTestAccess::frameIndex(cell), -1);
    }

    void pluginPictures_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("animates");
        QTest::newRow("gif data") << gifDataUri(threeFrames(20)) << true;
        QTest::newRow("webp prefix is taken")
            << QStringLiteral("data:image/webp;base64,") + QString::fromLatin1(gifBytes(threeFrames(20)).toBase64())
            << true;
        QTest::newRow("png data") << QStringLiteral("data:image/png;base64,")
                                         + QString::fromLatin1(gifBytes(threeFrames(20)).toBase64())
                                  << false;
    }

    // A plugin's animated picture runs on the cell's own timer; the tick leaves it alone.
    void pluginPictures()
    {
        QFETCH(QString, image);
        QFETCH(bool, animates);
        Rig rig;
        QVERIFY(rig.pad);
        KXActionCanvasLabel cell(rig.device.get());
        cell.picture().tryToStartMotionGraphMovie(image);
        QCOMPARE(cell.picture().isMotionGraph(), animates);
        if (!animates)
            return;
        cell.picture().pumpMotionGraphFrames(10);
        QCOMPARE(KXActionCanvasLabelTestAccess::countdown(cell), -2);
        QTRY_VERIFY_WITH_TIMEOUT(KXActionCanvasLabelTestAccess::frameIndex(cell) == 2, 3000);
    }

    // While a full-screen video plays on a 32-key model, ten cells animate; the eleventh stays
    // still and says why, once.
    void tenAnimationsWithAVideo_data()
    {
        QTest::addColumn<bool>("tips");
        QTest::newRow("tips on") << true;
        QTest::newRow("tips switched off") << false;
    }

    void tenAnimationsWithAVideo()
    {
        QFETCH(bool, tips);
        Utilities::setShowQueryMotionGraphTipsDialogFlag(tips);
        Rig rig(QStringLiteral("Bajem90"));
        QVERIFY(rig.pad);
        rig.host.fullScreenVideo = true;
        std::vector<std::unique_ptr<KXActionCanvasLabel>> cells;
        for (int i = 0; i < 12; ++i) {
            cells.push_back(std::make_unique<KXActionCanvasLabel>(rig.device.get()));
            rig.host.cells << cells.back().get();
            cells.back()->record().setLocation(i + 1);
            placeAnimation(*cells.back(), gifDataUri(threeFrames(20)));
            cells.back()->picture().tryToStartMotionGraphMovie();
        }
        for (int i = 0; i < 12; ++i)
            QCOMPARE(cells.at(size_t(i))->picture().isMotionGraph(), i < 10);
        QCOMPARE(KXActionCanvasLabel::motionGraphTipsDialog() != nullptr, tips);
    }

    // Cells started before the video: only the first ten in the view's order move on.
    void onlyTheFirstTenAdvance()
    {
        Rig rig(QStringLiteral("Bajem90"));
        QVERIFY(rig.pad);
        std::vector<std::unique_ptr<KXActionCanvasLabel>> cells;
        for (int i = 0; i < 11; ++i) {
            cells.push_back(std::make_unique<KXActionCanvasLabel>(rig.device.get()));
            rig.host.cells << cells.back().get();
            placeAnimation(*cells.back(), gifDataUri(threeFrames(20)));
            cells.back()->picture().tryToStartMotionGraphMovie();
            QVERIFY(cells.back()->picture().isMotionGraph());
        }
        rig.host.fullScreenVideo = true;
        for (auto &cell : cells)
            cell->picture().pumpMotionGraphFrames(10);
        for (int i = 0; i < 11; ++i)
            QCOMPARE(KXActionCanvasLabelTestAccess::frameIndex(*cells.at(size_t(i))), i < 10 ? 0 : -1);
    }

    // A cell that goes while it animates takes its pump and its timer with it.
    void cellDeletedWhileAnimating()
    {
        Rig rig;
        QVERIFY(rig.pad);
        QSignalSpy ticks(&rig.host.tick, &QTimer::timeout);
        rig.host.tick.start();

        auto *pumped = new KXActionCanvasLabel(rig.device.get());
        placeAnimation(*pumped, gifDataUri(threeFrames(20)));
        pumped->picture().tryToStartMotionGraphMovie();
        auto *timed = new KXActionCanvasLabel(rig.device.get());
        timed->picture().tryToStartMotionGraphMovie(gifDataUri(threeFrames(20)));
        QVERIFY(pumped->picture().isMotionGraph() && timed->picture().isMotionGraph());
        QTRY_VERIFY_WITH_TIMEOUT(KXActionCanvasLabelTestAccess::frameIndex(*pumped) >= 1
                                     && KXActionCanvasLabelTestAccess::frameIndex(*timed) >= 1,
                                 3000);
        delete pumped;
        delete timed;
        const int seen = int(ticks.count());
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= seen + 10, 3000);
        rig.host.tick.stop();
    }

    // Stopping leaves the pump connected but idle; a new start plays from the first frame.
    void stopAndRestart()
    {
        Rig rig;
        QVERIFY(rig.pad);
        KXActionCanvasLabel cell(rig.device.get());
        placeAnimation(cell, gifDataUri(threeFrames(20)));
        cell.picture().tryToStartMotionGraphMovie();
        for (int tick = 0; tick < 5; ++tick)
            cell.picture().pumpMotionGraphFrames(10);
        QCOMPARE(KXActionCanvasLabelTestAccess::frameIndex(cell), 1);
        cell.picture().tryToStopMotionGraphMovie();
        cell.picture().pumpMotionGraphFrames(10);
        QCOMPARE(KXActionCanvasLabelTestAccess::frameIndex(cell), -1);
        cell.picture().tryToStartMotionGraphMovie();
        cell.picture().pumpMotionGraphFrames(10);
        QCOMPARE(KXActionCanvasLabelTestAccess::frameIndex(cell), 0);
    }
};

KX_TEST(TestCellMotion)
#include "tst_cellmotion.moc"

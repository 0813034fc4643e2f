/*
 * Checks what a view draws on a simulated pad: key pictures on a refresh, background pictures,
 * video frames and the colour grading of images. Most tests open a view on a pad, wait for the
 * brightness written at the open, clear the pad's log, and then count or compare the records that
 * one action adds. Screen models send frames through a queue and a sender thread, so their tests
 * first let the sender come to rest and measure from that count. Other models send frames directly
 * and can be checked without waiting. The grading tests work on small images alone.
 */
#include "kxtestenv.h"
#include "kxtestpictures.h"
#include "kxviewservicesstandin.h"

#include "deviceviewtesthelpers.h"

#include "common/imagecoloradjuster.h"
#include "common/kxpacketcounters.h"
#include "device/devicepacket.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace DeviceViewTest;

namespace {

QByteArray png(const QColor &colour)
{
    return KXTest::solidPng(colour, QSize(8, 8));
}

// Fills the cell with a UUID and a single empty state, which is enough for a refresh to send an
// image for it.
void placeAction(KXActionCanvasLabel *cell)
{
    ActionData record;
    record.UUID = QStringLiteral("com.brenwick.kexora.system.hotkey");
    record.States = QJsonArray{QJsonObject()};
    cell->setActionData(record, false);
}

// Counts over the whole log, so callers clear it first to leave out what the open sent.
int keyImageCount(const KXVirtualDevice &pad)
{
    int count = 0;
    for (const KXVirtualLogEntry &entry : pad.log())
        count += entry.record.kind == ImageStruct::KeyImage ? 1 : 0;
    return count;
}

// The BGPIC headers the pad received, with the time each arrived.
QList<KXVirtualLogEntry> backgroundHeaders(const KXVirtualDevice &pad)
{
    QList<KXVirtualLogEntry> headers;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        // Bytes 5 to 9 hold the command name. mid() returns fewer bytes for a short packet, which
        // then simply does not match.
        if (entry.record.kind == ImageStruct::CommandPacket && entry.record.data.mid(5, 5) == "BGPIC")
            headers.append(entry);
    }
    return headers;
}

// Reads two bytes with the high one first: 0x01 0x02 gives 258. The casts to quint8 matter because
// a char of 0x80 or more may be negative and would spoil the result. The offset and the byte after
// it must lie inside the header.
int headerWord(const QByteArray &header, int offset)
{
    return (quint8(header.at(offset)) << 8) | quint8(header.at(offset + 1));
}

// The background pictures the pad has received once the view's frame sender has sent its last
// frame and waits, and what it sent has arrived; -1 when it does not come to rest.
int settledBackgroundCount(TestView &view, const KXVirtualDevice &pad)
{
    // The order counts: only when the sender waits is its last frame sent, and only then does it
    // make sense to wait for the records to arrive. Counting earlier could give a number that is
    // still growing.
    if (!KXTest::waitFor([&view] { return view.frameSenderWaiting(); })
        || !KXTest::recordsArrived(view.getCurrentDevice(), pad))
        return -1;
    return int(backgroundHeaders(pad).size());
}

} // namespace

class TestDisplayRefresh : public QObject
{
    Q_OBJECT

    KXViewServicesStandIn viewServices;

private slots:
    // The two flags are static members of the view class and outlive any single view, so they are
    // reset here for every test and row.
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        viewServices.keyImageData = png(Qt::red);
        KXDeviceDisplayWidget::usbConnected = false;
        KXDeviceDisplayWidget::isWakeup = false;
    }
    void cleanup() { KXVirtualDevices::clear(); }

    // The last three columns are the records expected from one refresh. For the six-key model nine
    // cells have an action but only 6 images are expected, since the cells beyond its keys are
    // left out.
    void refreshByModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("withAction");
        QTest::addColumn<bool>("keyboardConnected");
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("commits");
        QTest::addColumn<int>("modeCommands");

        QTest::newRow("always-commit model") << "Xustor338V3" << 15 << 2 << false << 2 << 1 << 0;
        QTest::newRow("always-commit model, empty page") << "Xustor338V3" << 15 << 0 << false << 0 << 1 << 0;
        // The device shows its cleared keys only after a commit.
        QTest::newRow("knob-strip model, empty page") << "Kvasal-Zatrek77" << 15 << 0 << false << 0 << 1 << 0;
        // This row and the next differ only in the number of actions: three images are followed by
        // a commit, while an empty page on this model gets none.
        QTest::newRow("other model") << "Sorzu9" << 9 << 3 << false << 3 << 1 << 0;
        QTest::newRow("other model, empty page") << "Sorzu9" << 9 << 0 << false << 0 << 0 << 0;
        QTest::newRow("six-key model with more cells") << "Kvasal-Krezek7" << 9 << 9 << false << 6 << 1 << 0;
        QTest::newRow("keyboard") << "Yiflan8Pro" << 6 << 1 << false << 1 << 1 << 0;
        // A connection flag set before the refresh costs one more commit, 2 in place of 1.
        QTest::newRow("keyboard just connected") << "Yiflan8Pro" << 6 << 1 << true << 1 << 2 << 0;
        QTest::newRow("three-mode model") << "Vipel107Pro" << 12 << 1 << false << 1 << 1 << 1;
    }
    void refreshByModel()
    {
        QFETCH(QString, model);
        QFETCH(int, cells);
        QFETCH(int, withAction);
        QFETCH(bool, keyboardConnected);
        QFETCH(int, images);
        QFETCH(int, commits);
        QFETCH(int, modeCommands);

        const auto pad = KXVirtualDevices::add(model, QStringLiteral("SN1"), nullptr, false);
        TestView view(model, QStringLiteral("SN1"));
        // Locations start at 1, and the first withAction cells get an action: 15 cells with 2
        // actions fill locations 1 and 2 and leave 3 to 15 empty.
        for (int location = 1; location <= cells; ++location) {
            KXActionCanvasLabel *cell = view.addCell(location);
            if (location <= withAction)
                placeAction(cell);
        }
        // A cell that sends no image is never resent.
        placeAction(view.getTransferActionLabel());
        QVERIFY(openOnPad(view, model, QStringLiteral("SN1"))->isHidDeviceOpen());
        // The brightness is written at the open and may arrive late. Waiting for it before
        // clearLog() keeps it out of the records counted for the refresh.
        QTRY_COMPARE(operationCount(*pad, KXDeviceOperation::Brightness), 1);
        // Set after the open, so that the refresh is what finds it; the refresh must also reset
        // it, as checked below.
        KXDeviceDisplayWidget::usbConnected = keyboardConnected;
        pad->clearLog();

        QSignalSpy log(&view, &KXDeviceDisplayWidget::sigPrintLog);
        view.refreshDisplay();
        QTRY_COMPARE(operationCount(*pad, KXDeviceOperation::ClearAllKeyImages), 1);
        // Waiting for the clear command alone is not enough, as images and commits follow it. An
        // expected count of 0 means something only once everything sent has arrived.
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        QCOMPARE(keyImageCount(*pad), images);
        QCOMPARE(operationCount(*pad, KXDeviceOperation::CommitDisplay), commits);
        QCOMPARE(operationCount(*pad, KXDeviceOperation::ModeChange), modeCommands);
        // The two texts frame a refresh that runs to its end. A refresh of a closed device does
        // not report the second one.
        QCOMPARE(log.first().first().toString(), QStringLiteral("beginIN"));
        QCOMPARE(log.last().first().toString(), QStringLiteral("beginOut"));
        QVERIFY(!KXDeviceDisplayWidget::usbConnected);

        // A second refresh does not switch the mode again.
        pad->clearLog();
        view.refreshDisplay();
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        QCOMPARE(operationCount(*pad, KXDeviceOperation::ModeChange), 0);
    }

    // With no other composer installed a refresh sends each cell's own composed picture: the
    // keypad then shows it at the cell's key.
    void refreshSendsTheCellsOwnPictures()
    {
        viewServices.keyImageData.clear();
        const QString model = QStringLiteral("Xustor338V3");
        const auto pad = KXVirtualDevices::add(model, QStringLiteral("SN1"), nullptr, false);
        TestView view(model, QStringLiteral("SN1"));
        KXActionCanvasLabel *cell = view.addCell(7);
        ActionData record;
        record.UUID = QStringLiteral("com.brenwick.kexora.system.hotkey");
        record.States = QJsonArray{
            QJsonObject{{QStringLiteral("Image"),
                         QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(Qt::red).toBase64())},
                        {QStringLiteral("ShowTitle"), false}}};
        cell->setActionData(record, false);
        QVERIFY(openOnPad(view, model, QStringLiteral("SN1"))->isHidDeviceOpen());
        QTRY_COMPARE(operationCount(*pad, KXDeviceOperation::Brightness), 1);

        view.refreshDisplay();
        // The commit comes after the images, so the key's picture can be read once it has arrived.
        QTRY_COMPARE(operationCount(*pad, KXDeviceOperation::CommitDisplay), 1);
        const QImage shown = pad->keyImage(7);
        QVERIFY(!shown.isNull());
        const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        // Limits are used in place of an exact colour, so small shifts from scaling or encoding do
        // not matter: (250, 5, 5) passes, (180, 0, 0) does not.
        QVERIFY2(middle.red() > 180 && middle.green() < 60 && middle.blue() < 60, qPrintable(middle.name()));
    }

    void screenModelsRedrawOnlyTheirKeys()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("Vipel107Pro"), QStringLiteral("SN1"), nullptr, false);
        TestView view(QStringLiteral("Vipel107Pro"), QStringLiteral("SN1"));
        // The mode buttons and pages used below are looked up after this call; the check on the
        // first two buttons guards the later uses of their pointers.
        view.initWidget(QStringLiteral("Vipel107Pro"), 2);
        const QList<QRadioButton *> buttons = view.modeButtons();
        QVERIFY(buttons.at(0) && buttons.at(1));
        QVERIFY(openOnPad(view, QStringLiteral("Vipel107Pro"), QStringLiteral("SN1"))->isHidDeviceOpen());
        QTRY_COMPARE(operationCount(*pad, KXDeviceOperation::Brightness), 1);

        // The device reports its screen saver: shown, not echoed; the switch leaves the echo
        // flag set for the next one.
        pad->clearLog();
        view.changeMode(49);
        QVERIFY(buttons.at(0)->isChecked());
        // Needed before the count of 0: a mode command sent back to the device could otherwise
        // arrive after the check.
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        QCOMPARE(operationCount(*pad, KXDeviceOperation::ModeChange), 0);
        QVERIFY(view.modeEchoFlag());

        // A refresh in screen-saver mode draws nothing itself: it switches to the keys, the
        // switch tells the device and redraws the keys once.
        pad->clearLog();
        view.refreshDisplay();
        QVERIFY(buttons.at(1)->isChecked());
        QVERIFY(view.modeEchoFlag());
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        QCOMPARE(operationCount(*pad, KXDeviceOperation::ModeChange), 1);
        QCOMPARE(operationCount(*pad, KXDeviceOperation::ClearAllKeyImages), 1);

        // A page shown in screen-saver mode brings the key page back.
        view.changeMode(49);
        // The pages are put in the wrong state by hand, so the checks below can only pass if
        // updateActionData() switches them itself. isHidden() is used because the view is not
        // shown.
        view.modePages().at(1)->hide();
        view.modePages().at(0)->show();
        view.updateActionData(ProfileData(), true);
        QVERIFY(buttons.at(1)->isChecked());
        QVERIFY(!view.modePages().at(1)->isHidden());
        QVERIFY(view.modePages().at(0)->isHidden());
    }

    // The pad exists but the view has not opened it, so the refresh must stop before any record is
    // sent and before it reports its end.
    void refreshOfAClosedDeviceSendsNothing()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"), nullptr, false);
        TestView view(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        placeAction(view.addCell(1));
        QSignalSpy log(&view, &KXDeviceDisplayWidget::sigPrintLog);
        view.refreshDisplay();
        QCOMPARE(pad->recordCount(), quint64(0));
        QVERIFY(!log.contains(QVariantList{QStringLiteral("beginOut")}));
    }

    // The pictures go in as 240 x 180. A quarter turn swaps the sides to 180 x 240, while a half
    // turn keeps them.
    void backgroundPictureHeader_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("png");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("screen model, turned a quarter") << "Feflev961" << false << QSize(180, 240);
        QTest::newRow("keypad, turned half") << "Xustor338V3" << false << QSize(240, 180);
        QTest::newRow("strip picture as PNG") << "Zatrek77Pro" << true << QSize(240, 180);
    }
    void backgroundPictureHeader()
    {
        QFETCH(QString, model);
        QFETCH(bool, png);
        QFETCH(QSize, decoded);
        TestView view(model, QStringLiteral("SN1"));
        QImage image(240, 180, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        // The call fills bytes with the encoded picture and returns the header that describes it,
        // so the size can be compared only afterwards.
        const QByteArray header = view.constructImageData_BackGround(image, 0, 100, bytes, 1, png);
        QVERIFY(!bytes.isEmpty());
        // The header carries the size before turning, 240 x 180, even where the encoded picture is
        // 180 x 240.
        QCOMPARE(header, DevicePacket::backgroundPicture(bytes.size(), 0, 100, 240, 180, 1, png));
        // fromData() recognises the format from the content, so one check serves for the PNG and
        // the other encoding.
        QCOMPARE(QImage::fromData(bytes).size(), decoded);
    }

    void backgroundSends()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"), nullptr, false);
        TestView view(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        KXDevice *device = openOnPad(view, QStringLiteral("Xustor338V3"), QStringLiteral("SN1")).data();
        // The brightness the library writes at every open.
        QTRY_COMPARE(operationCount(*pad, KXDeviceOperation::Brightness), 1);
        pad->clearLog();
        QImage image(64, 32, QImage::Format_RGB32);
        image.fill(Qt::green);

        // The argument is translated on the way out: 0 arrives as backgroundClear(2) and 7 as
        // backgroundClear(3).
        view.SendClear_BackGround(0, device);
        view.SendClear_BackGround(7, device);
        view.SendData2Dev_BackGround(image, 4, 5, true, device);
        // The counter is global and keeps running between tests, so only its growth is checked.
        const quint32 before = packetsNumber;
        // Frames of models without a frame queue go out at once.
        emit view.sigSendData2Dev_Vedio(image, 6, 7, device);
        // An empty image sends nothing. Without it the calls make 2 clears, 2 records for the
        // picture and 2 for the frame, which gives the 6 records expected below.
        view.onSendData2Dev_Vedio(QImage(), 0, 0, device);
        QVERIFY(packetsNumber > before);

        const QList<KXVirtualLogEntry> log = pad->log();
        QCOMPARE(log.size(), 6);
        QCOMPARE(log.at(0).record.data, DevicePacket::backgroundClear(2));
        QCOMPARE(log.at(0).record.flag, quint8(1));
        QCOMPARE(log.at(1).record.data, DevicePacket::backgroundClear(3));
        // Picture of the top area: header, then the image bytes marked as such.
        QCOMPARE(log.at(2).record.data.at(22), char(1));
        QCOMPARE(log.at(3).record.flag, quint8(1));
        // The image bytes must follow their header by at least 45 ms by the pad's clock.
        QVERIFY(log.at(3).msecs - log.at(2).msecs >= 45);
        // A video frame: area 0, both records with flag 0.
        QCOMPARE(log.at(4).record.data.at(22), char(0));
        // Bytes 14 and 15 hold the x position, here the 6 passed with the frame.
        QCOMPARE(headerWord(log.at(4).record.data, 14), 6);
        QCOMPARE(log.at(5).record.flag, quint8(0));

        // The device object outlives the closing, so it can still be passed below; the sends must
        // notice that it is closed and add no record.
        view.closeDevice();
        const quint64 records = pad->recordCount();
        view.SendClear_BackGround(1, device);
        emit view.sigSendData2Dev_Vedio(image, 0, 0, device);
        QCOMPARE(pad->recordCount(), records);
    }

    // The arguments after the image are temperature, hue, saturation and brightness, in this
    // order.
    void colourGrade()
    {
        QCOMPARE(KXDeviceDisplayWidget::adjustImageColors(QImage(), 10, 10, 10, 10), QImage());

        QImage grey(2, 1, QImage::Format_RGB32);
        grey.fill(QColor(100, 100, 100));
        const QImage same = KXDeviceDisplayWidget::adjustImageColors(grey, 0, 0, 0, 0);
        // Even a grade of zeros converts the image to ARGB32 while leaving its colours alone.
        // timeOfDayGrade() relies on no such conversion when there is no grade.
        QCOMPARE(same.format(), QImage::Format_ARGB32);
        QCOMPARE(same.pixel(0, 0), qRgb(100, 100, 100));
        // A grey pixel takes no hue, but the brightness.
        QCOMPARE(KXDeviceDisplayWidget::adjustImageColors(grey, 0, 90, 0, 20).pixel(1, 0), qRgb(120, 120, 120));

        QImage red(1, 1, QImage::Format_ARGB32);
        red.setPixel(0, 0, qRgba(200, 40, 40, 128));
        // Saturation below -50 counts as -50: no colour left; alpha untouched.
        const QRgb washed = KXDeviceDisplayWidget::adjustImageColors(red, 0, 0, -70, 0).pixel(0, 0);
        // Equal channels mean a grey pixel. The input (200, 40, 40) has strong colour, so this
        // holds only if the saturation is taken away completely.
        QCOMPARE(qRed(washed), qGreen(washed));
        QCOMPARE(qGreen(washed), qBlue(washed));
        QCOMPARE(qAlpha(washed), 128);
        // A temperature beyond 50 counts as 50 (12000 K).
        QCOMPARE(KXDeviceDisplayWidget::adjustImageColors(red, 80, 0, 0, 0),
                 KXDeviceDisplayWidget::adjustImageColors(red, 50, 0, 0, 0));
        ImageColorAdjuster warm;
        warm.calculateTempScales(12000);
        // The expected red is worked out the same way: 200 times the scale, cut to a whole number
        // and kept within 0 to 255.
        QCOMPARE(qRed(KXDeviceDisplayWidget::adjustImageColors(red, 50, 0, 0, 0).pixel(0, 0)),
                 qBound(0, int(200 * warm.redScale), 255));
    }

    // The rows sit on the borders: the last millisecond before 07:00 is still night and 07:00 has
    // no grade; the last one before 17:00 has none and 17:00 is evening. At 19:00 the night grade
    // takes over.
    void timeOfDayGrade_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QList<int>>("grade"); // empty: none
        const QList<int> evening{-10, 10, 5, -20};
        const QList<int> night{40, -10, 0, -10};
        QTest::newRow("06:59:59.999") << QTime(6, 59, 59, 999) << night;
        QTest::newRow("07:00") << QTime(7, 0) << QList<int>{};
        QTest::newRow("16:59:59.999") << QTime(16, 59, 59, 999) << QList<int>{};
        QTest::newRow("17:00") << QTime(17, 0) << evening;
        QTest::newRow("19:00") << QTime(19, 0) << night;
    }
    void timeOfDayGrade()
    {
        QFETCH(QTime, time);
        QFETCH(QList<int>, grade);
        QImage image(3, 3, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        const QImage graded = KXDeviceDisplayWidget::timeOfDayGrade(image, time);
        // Without a grade the image must come back untouched. The format tells the two cases
        // apart, since a pass through adjustImageColors() would have turned it into ARGB32.
        if (grade.isEmpty()) {
            QCOMPARE(graded, image);
            QCOMPARE(graded.format(), QImage::Format_RGB32);
        } else {
            QCOMPARE(graded, KXDeviceDisplayWidget::adjustImageColors(image, grade[0], grade[1], grade[2], grade[3]));
        }
    }

    // All counts build on one another: the number at rest is the base, three queued frames are
    // added to it, and the pictures from a key press come on top.
    void frameSenderOfTheScreenModels()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("Givram562E"), QStringLiteral("SN1"), nullptr, false);
        TestView view(QStringLiteral("Givram562E"), QStringLiteral("SN1"));
        KXDevice *device = openOnPad(view, QStringLiteral("Givram562E"), QStringLiteral("SN1")).data();
        QVERIFY(device->isHidDeviceOpen());

        // After its start the sender resends the still background a limited number of times
        // (black without a stored picture), then waits.
        const int idle = settledBackgroundCount(view, *pad);
        // The lower limit also catches the -1 of a sender that does not come to rest.
        QVERIFY2(idle >= 0 && idle <= 25, qPrintable(QString::number(idle)));
        QCOMPARE(pad->screen().backgrounds.value(0).size(), QSize(480, 854));

        // Queued frames go out once each, in order, at their own places, a pace apart.
        QImage frame(64, 48, QImage::Format_RGB32);
        frame.fill(Qt::yellow);
        // Frame i is placed at x = 10 * i, so 10, 20 and 30 in the headers show which frame is
        // which.
        for (int i = 1; i <= 3; ++i)
            emit view.sigSendData2Dev_Vedio(frame, 10 * i, i, device);
        // An exact match: the queued frames must not make the sender repeat the still background
        // in addition.
        QCOMPARE(settledBackgroundCount(view, *pad), idle + 3);
        const QList<KXVirtualLogEntry> headers = backgroundHeaders(*pad);
        // The first idle headers belong to the start. With idle at 20, the three frames are found
        // at indexes 20, 21 and 22.
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(headerWord(headers.at(idle + i - 1).record.data, 14), 10 * i);
        QVERIFY(headers.at(idle + 2).msecs - headers.at(idle + 1).msecs >= 28);

        // A key press keeps the effect animating; after the release its tail follows, then the
        // sender waits again.
        view.setKeysReleased(false);
        // Two more pictures while the key is held show that the effect is running before the
        // release is tested.
        QTRY_VERIFY(int(backgroundHeaders(*pad).size()) >= idle + 3 + 2);
        view.setKeysReleased(true);
        const int afterPress = settledBackgroundCount(view, *pad);
        // The least number is 2 pictures during the press plus 25 after the release, so 27 beyond
        // the idle + 3 counted before. More are allowed, as the sender goes on while the test
        // reacts.
        QVERIFY2(afterPress >= idle + 3 + 25 + 2, qPrintable(QString::number(afterPress - idle - 3)));
        QCOMPARE(view.queuedFrames(), 0);
    }

    // The view is created with new so that the test can delete it while frames are still waiting.
    void destroyingTheViewWithFramesQueuedStopsTheSender()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("Feflev961"), QStringLiteral("SN1"), nullptr, false);
        auto *view = new TestView(QStringLiteral("Feflev961"), QStringLiteral("SN1"));
        KXDevice *device = openOnPad(*view, QStringLiteral("Feflev961"), QStringLiteral("SN1")).data();
        QVERIFY(device->isHidDeviceOpen());
        // The sender must be at rest first; otherwise pictures left from its start would be mixed
        // with the eight frames counted below.
        const int idle = settledBackgroundCount(*view, *pad);
        QVERIFY(idle >= 0);

        // Eight frames take at least eight pacing periods (about 250 ms) to go out; the view
        // must not wait for them, nor send them after it is gone.
        QImage frame(64, 48, QImage::Format_RGB32);
        frame.fill(Qt::blue);
        for (int i = 0; i < 8; ++i)
            emit view->sigSendData2Dev_Vedio(frame, i, 0, device);
        // Taken before the delete: should the device go with the view, this pointer turns null,
        // where the plain one would dangle.
        const QPointer<KXDevice> connection = device;
        delete view;
        const int atDeletion = int(backgroundHeaders(*pad).size());
        // Fewer than eight frames have arrived, which proves that the destructor did not wait for
        // the queue to empty. With idle at 20 the count must stay below 28.
        QVERIFY(atDeletion < idle + 8);
        // Past the time the rest would have taken at the sender's pace, and all on its way in.
        QVERIFY(KXTest::passDelay(300));
        // The pause gives a sender that is still running time to send, and this wait brings in
        // what is on its way. Only then does an unchanged count show that it has stopped.
        QVERIFY(KXTest::recordsArrived(connection, *pad));
        QCOMPARE(int(backgroundHeaders(*pad).size()), atDeletion);
    }

    void framesOfOtherModelsAreNotQueued()
    {
        TestView view(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        QVERIFY(!view.backgroundThreadRunning());
        QImage frame(4, 4, QImage::Format_RGB32);
        // The pixels are left unset, as only the length of the queue is looked at.
        emit view.sigSendData2Dev_Vedio(frame, 0, 0, view.getCurrentDevice().data());
        QCOMPARE(view.queuedFrames(), 0);
        // Called directly, the slot does queue the frame, so the choice by model is made before it
        // is reached. No sender runs here to take the frame out, and it stays until the next call
        // empties the queue.
        view.onAddImageBackGroundTread(frame, 1, 2, nullptr);
        QCOMPARE(view.queuedFrames(), 1);
        view.StopVideoDecoderThreadAndDeleteFull();
        QCOMPARE(view.queuedFrames(), 0);
    }
};

// As the test class is defined in this source file, its moc output is included here too.
KX_TEST(TestDisplayRefresh)
#include "tst_displayrefresh.moc"

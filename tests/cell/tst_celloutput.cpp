/*
 * Sends key pictures to a virtual keypad and checks the records and pictures that arrive there.
 * Most device tests take one path: open a pad, build a cell on its device, place a coloured
 * action, settle, note the pad's record count, trigger a send, settle again and examine what came
 * after that count. The tests of picture rules call the CellOutput functions directly on small
 * images and need no device. The mark and carousel tests stand between the two: they decode the
 * bytes of the cell's image record, with a device that only has a model name.
 */
#include "kxtestenv.h"

#include "celloutputtesthelpers.h"

#include "cell/celloutputrules.h"
#include "common/kxpacketcounters.h"
#include "devicemodel/utilities_imageencoding.h"
#include "devicemodel/utilities_imagesize.h"

#include <QTest>

using namespace CellOutputTest;

namespace {

// Each colour has one strong channel, at 200 or more, and two at 20. A mixed-up picture therefore
// shows as a large difference, and none of the three passes dark(), which wants all channels below
// 60.
const QColor kRed(220, 20, 20);
const QColor kBlue(20, 20, 220);
const QColor kGreen(20, 200, 20);

QColor centre(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Leaves some room above pure black. The limit is strict, so 59 passes and 60 does not, and alpha
// is ignored: a transparent black pixel counts as dark too.
bool dark(const QColor &colour)
{
    return colour.red() < 60 && colour.green() < 60 && colour.blue() < 60;
}

// The pixels at a fraction of the side in from each of the four edges, on the middle lines: the
// same set whatever way the device turns or mirrors its pictures.
QList<QColor> ring(const QImage &image, double fraction)
{
    const int w = image.width();
    const int h = image.height();
    // int() cuts off the fraction. On a side of 100, a fraction of 0.15 gives the columns 15 and
    // 84, which lie equally far from their edges because of the -1 in the mirrored term.
    const int dx = int(w * fraction);
    const int dy = int(h * fraction);
    return {image.pixelColor(dx, h / 2), image.pixelColor(w - 1 - dx, h / 2), image.pixelColor(w / 2, dy),
            image.pixelColor(w / 2, h - 1 - dy)};
}

} // namespace

class TestCellOutput : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each data row, not only around each function, so rows
    // do not inherit user data or devices from one another.
    void init() { KXTest::resetUserData(); }
    // A failed check returns from the test at once and skips the closeHidDevice() at its end.
    // cleanup still runs then, so the virtual devices go away in that case too.
    void cleanup() { KXVirtualDevices::clear(); }

    // A refresh of one cell: the records the keypad receives, their order, address and picture.
    void sendQueuesPictureAndTail_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("controller");
        // The exact sequence of record kinds expected, so an extra, missing or swapped record
        // fails the row.
        QTest::addColumn<QList<int>>("kinds");
        // Whether the key record should carry the cell's background rectangle.
        QTest::addColumn<bool>("area");
        const QList<int> keyAndTail{ImageStruct::KeyImage, ImageStruct::LibraryOperation};
        QTest::newRow("key") << "Xustor338V3"
                             << "Keypad" << keyAndTail << false;
        QTest::newRow("knob") << "Xustor338V3"
                              << "Knob" << keyAndTail << false;
        QTest::newRow("secondary screen: no tail") << "Xustor338V3"
                                                   << "SecondaryScreen" << QList<int>{ImageStruct::KeyImage} << false;
        QTest::newRow("secondary screen with an area")
            << "Sorzu9"
            << "SecondaryScreen" << QList<int>{ImageStruct::AreaKeyImage} << true;
    }

    void sendQueuesPictureAndTail()
    {
        QFETCH(QString, model);
        QFETCH(QString, controller);
        QFETCH(QList<int>, kinds);
        QFETCH(bool, area);

        KXDevice device;
        const std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device, model);
        // QVERIFY leaves the function on failure, so the pad is not dereferenced below when it
        // could not be opened.
        QVERIFY(pad);
        // The cell is given the device's address, so it is declared after the device and therefore
        // destroyed before it.
        KXActionCanvasLabel cell(&device);
        cell.record().setController(controller);
        cell.record().setLocation(3);
        // Set in every row, also where no area is expected: those rows then prove that the
        // rectangle is left out of the record, not that there was none to send.
        cell.record().setTmpBackgroundImageRect(QRect(10, 20, 30, 40));
        placeColouredAction(cell, kRed);

        QVERIFY(settle(device, *pad));
        // Taken after settling, so that records caused by opening the pad and placing the action
        // stay out of the comparison.
        const quint64 before = pad->recordCount();
        const quint32 packets = packetsNumber;
        cell.sendThisPixmap();
        QVERIFY(settle(device, *pad));
        // The counter rises by three in each row, whether one record or two arrive, so it cannot
        // be used as a count of records.
        QCOMPARE(packetsNumber.load(), packets + 3);

        const QList<ImageStruct> records = recordsSince(*pad, before);
        QList<int> received;
        for (const ImageStruct &record : records)
            received << record.kind;
        // Also guards the code below: the expected lists are not empty, so records.first() is
        // valid once this has passed.
        QCOMPARE(received, kinds);
        if (records.size() > 1)
            QVERIFY(KXDeviceOperation::isOperation(records.at(1), KXDeviceOperation::CommitDisplay));

        const ImageStruct &key = records.first();
        // The cell's location is used as the record's index unchanged: 3 goes in and 3 comes out.
        QCOMPARE(key.index, 3);
        QCOMPARE(key.rect, area ? QRect(10, 20, 30, 40) : QRect());
        // Exactly the composed picture, encoded for the model and this device.
        QCOMPARE(key.data,
                 Utilities::getImageByteArrayData(model, pad->serialNumber(), cell.picture().getThisImage(true), 9000));
        const QImage shown = pad->keyImage(3);
        const QSize size = Utilities::getDeviceSize(model, controller, cell.size(), 0);
        // The pad may hold the picture turned by a quarter, so width and height are accepted in
        // either order.
        QVERIFY2(shown.size() == size || shown.size() == size.transposed(),
                 qPrintable(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())));
        QVERIFY(near(centre(shown), kRed));
        device.closeHidDevice();
    }

    // A held cell leaves the device alone, whatever form of send is used.
    void heldCellQueuesNothing()
    {
        KXDevice device;
        const std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device);
        QVERIFY(pad);
        KXActionCanvasLabel cell(&device);
        cell.record().setLocation(2);
        placeColouredAction(cell, kRed);
        // The hold is set before settling and counting. Anything that placing the action had
        // already queued is then not mistaken for a send by the held cell.
        cell.picture().setSendImageState(KXCellPicture::SendImageOff);
        QVERIFY(settle(device, *pad));
        const quint64 before = pad->recordCount();
        const quint32 packets = packetsNumber;

        cell.sendThisPixmap();
        QImage frame(72, 72, QImage::Format_ARGB32);
        // Blue, where the cell's own picture is red, so the pad's picture tells which of the two
        // forms of send produced it.
        frame.fill(kBlue);
        cell.picture().sendThisPixmap(frame);
        QVERIFY(settle(device, *pad));
        QVERIFY(recordsSince(*pad, before).isEmpty());
        // The packet counter has to stand still as well, so a held send leaves no trace even where
        // no record would show it.
        QCOMPARE(packetsNumber.load(), packets);

        // Sending again once the cell is released.
        cell.picture().setSendImageState(KXCellPicture::SendImageOn);
        // The same frame that was refused above now gets through, which shows that the hold state
        // alone stopped it. Blue at the centre rules out the cell's red picture.
        cell.picture().sendThisPixmap(frame);
        QVERIFY(settle(device, *pad));
        QVERIFY(near(centre(pad->keyImage(2)), kBlue));
        device.closeHidDevice();
    }

    // An empty cell, a closed device or no device: nothing is queued and nothing breaks.
    void nothingToSendQueuesNothing()
    {
        KXDevice device;
        const std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device);
        QVERIFY(pad);
        // This cell has a device and a location but no action, so the lack of a picture is the
        // only reason to send nothing.
        KXActionCanvasLabel empty(&device);
        empty.record().setLocation(1);
        QVERIFY(settle(device, *pad));
        const quint64 before = pad->recordCount();
        empty.sendThisPixmap();
        QVERIFY(settle(device, *pad));
        QVERIFY(recordsSince(*pad, before).isEmpty());
        device.closeHidDevice();

        // The reverse case: there is a picture but no device. The send must return without one,
        // and the image record must come out with empty data.
        KXActionCanvasLabel orphan(nullptr);
        placeColouredAction(orphan, kRed);
        orphan.sendThisPixmap();
        QVERIFY(orphan.picture().getThisImageDataStruct().data.isEmpty());
    }

    void pressedKeyPicture_data()
    {
        QTest::addColumn<bool>("screenBehindKeys");
        QTest::addColumn<double>("outside"); // fraction from the edge that stays transparent
        QTest::addColumn<double>("inside");  // fraction from the edge that shows the picture
        // A picture shrunk to 80 % of a side of 100 leaves 10 pixels free at each edge. The
        // samples at 5 and 15 fall on either side of that border.
        QTest::newRow("80 % elsewhere") << false << 0.05 << 0.15;
        // At 60 % the free margin is 20 pixels, with the samples at 15 and 25.
        QTest::newRow("60 % behind the keys") << true << 0.15 << 0.25;
    }

    void pressedKeyPicture()
    {
        QFETCH(bool, screenBehindKeys);
        QFETCH(double, outside);
        QFETCH(double, inside);
        QImage picture(100, 100, QImage::Format_ARGB32);
        picture.fill(kRed);
        const QImage pressed = CellOutput::pressedKeyImage(picture, screenBehindKeys);
        // The pressed look keeps the full canvas and shrinks only its content, so it can stand in
        // for the picture without a change of size.
        QCOMPARE(pressed.size(), picture.size());
        for (const QColor &colour : ring(pressed, outside))
            QCOMPARE(colour.alpha(), 0);
        // Compared exactly, without near(), since the image has not been through an encoder here.
        for (const QColor &colour : ring(pressed, inside))
            QCOMPARE(colour, kRed);
    }

    // The pressed look is made once per picture: a picture painted over after a press gives
    // the look of what it shows now, and the first picture still gives its own.
    void pressedLookFollowsThePicture()
    {
        QImage picture(100, 100, QImage::Format_ARGB32);
        picture.fill(kRed);
        // The copy shares its pixels with picture until fill() detaches the latter. From then on
        // the two are different images, and red still holds what was pressed first.
        const QImage red = picture;
        QCOMPARE(CellOutput::pressedKeyImage(picture, false).pixelColor(50, 50), kRed);
        picture.fill(Qt::blue);
        // A look remembered from the first call and handed out again would still be red here.
        QCOMPARE(CellOutput::pressedKeyImage(picture, false).pixelColor(50, 50), QColor(Qt::blue));
        QCOMPARE(CellOutput::pressedKeyImage(red, false).pixelColor(50, 50), kRed);
    }

    // The held key goes to the keypad shrunk; the key around it is blank.
    void heldKeyReachesTheKeypadShrunk()
    {
        KXDevice device;
        const std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device);
        QVERIFY(pad);
        KXActionCanvasLabel cell(&device);
        cell.record().setLocation(4);
        placeColouredAction(cell, kRed);
        // The key has to be down before the send, because the held state is read when the picture
        // is made.
        cell.runner().onKeyDown(true);
        cell.sendThisPixmap();
        QVERIFY(settle(device, *pad));
        const QImage shown = pad->keyImage(4);
        QVERIFY(!shown.isNull());
        // The margin of a held key is a tenth of the side. Samples at 0.03 and 0.2 keep well away
        // from that border, where encoding may blend the two colours. The margin is tested for
        // darkness here, not for alpha, since this is the picture the pad received.
        for (const QColor &colour : ring(shown, 0.03))
            QVERIFY(dark(colour));
        for (const QColor &colour : ring(shown, 0.2))
            QVERIFY(near(colour, kRed));
        device.closeHidDevice();
    }

    // The knob-light family's keys reach the keypad with rounded corners, at rest and pressed,
    // each time they are sent; other keypads' keys keep their corners.
    void keysKeepTheirCornersAtEachSend_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("rounded");
        QTest::newRow("knob-light family") << QStringLiteral("Golval80EPro") << true;
        QTest::newRow("square keys") << QStringLiteral("Xustor338V3") << false;
    }

    void keysKeepTheirCornersAtEachSend()
    {
        QFETCH(QString, model);
        QFETCH(bool, rounded);
        KXDevice device;
        const std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device, model);
        QVERIFY(pad);
        KXActionCanvasLabel cell(&device);
        cell.record().setLocation(4);
        placeColouredAction(cell, kRed);
        // At rest first, then pressed, with two sends in each state: a second send that took a
        // picture kept from before the rounding would show square corners.
        for (const bool pressed : {false, true}) {
            cell.runner().onKeyDown(pressed);
            for (int send = 0; send < 2; ++send) {
                cell.sendThisPixmap();
                QVERIFY(settle(device, *pad));
                const QImage shown = pad->keyImage(4);
                QVERIFY(!shown.isNull());
                // A pressed key is drawn smaller, a tenth of the side in from each edge.
                const int x = pressed ? shown.width() / 10 + 1 : 1;
                const int y = pressed ? shown.height() / 10 + 1 : 1;
                // In a picture 100 pixels wide the sampled columns are 1 and 98 at rest, 11 and 88
                // when pressed. Each point lies just inside its corner, where rounding removes the
                // colour.
                const QList<QColor> corners{shown.pixelColor(x, y), shown.pixelColor(shown.width() - 1 - x, y),
                                            shown.pixelColor(x, shown.height() - 1 - y),
                                            shown.pixelColor(shown.width() - 1 - x, shown.height() - 1 - y)};
                // The comparison works in both directions: rounded corners must be dark, and
                // square ones must not be, as the red of 220 is far above the limit.
                for (const QColor &corner : corners)
                    QVERIFY2(dark(corner) == rounded, qPrintable(QStringLiteral("pressed %1, send %2: %3")
                                                                     .arg(pressed)
                                                                     .arg(send)
                                                                     .arg(corner.name(QColor::HexArgb))));
                // The centre is checked as well, since an entirely black picture would pass the
                // corner test for the rounded family.
                QVERIFY(near(centre(shown), kRed));
            }
        }
        device.closeHidDevice();
    }

    void alertAndOkMarks_data()
    {
        QTest::addColumn<bool>("scaled");
        QTest::newRow("full size") << false;
        QTest::newRow("held: 80 %") << true;
    }

    void alertAndOkMarks()
    {
        QFETCH(bool, scaled);
        QImage picture(100, 100, QImage::Format_ARGB32);
        picture.fill(kRed);
        QImage mark(100, 100, QImage::Format_ARGB32);
        mark.fill(Qt::transparent);
        // A green square over the pixels 40 to 59 on a transparent ground. It covers the centre
        // both at full size and at 80 %, where it spans about 42 to 58.
        for (int x = 40; x < 60; ++x)
            for (int y = 40; y < 60; ++y)
                mark.setPixelColor(x, y, kGreen);
        const QImage marked = CellOutput::markedImage(picture, mark, scaled);
        QCOMPARE(marked.size(), picture.size());
        QCOMPARE(centre(marked), kGreen);
        // The mark is stretched with the picture: full size covers to the edge, held leaves the
        // same margin as the pressed look.
        QCOMPARE(marked.pixelColor(2, 50).alpha(), scaled ? 0 : 255);
        // At 20 the point is inside the picture in both rows, as the held margin ends at 10, and
        // outside the green square. Red here means that the transparent part of the mark lets the
        // picture through.
        QVERIFY(near(marked.pixelColor(20, 50), kRed, 8));
    }

    // Alert and OK records carry the mark over the cell's picture.
    void overlayRecords()
    {
        KXDevice device;
        // Only the model name is set and no pad is opened: the record's bytes are read directly
        // and nothing is sent.
        device.setCurrentDeviceUUID(QStringLiteral("Xustor338V3"));
        KXActionCanvasLabel cell(&device);
        placeColouredAction(cell, kRed);
        const QImage plain = QImage::fromData(cell.picture().getThisImageDataStruct().data);
        cell.picture().showWarnMark = true;
        const QImage warned = QImage::fromData(cell.picture().getThisImageDataStruct().data);
        // Switched off before the other mark goes on, so each picture carries one mark at most.
        cell.picture().showWarnMark = false;
        cell.picture().showOkMark = true;
        const QImage okayed = QImage::fromData(cell.picture().getThisImageDataStruct().data);
        // Has to come before the comparisons: a picture that failed to decode also differs from a
        // good one and would let them pass.
        QVERIFY(!plain.isNull() && !warned.isNull() && !okayed.isNull());
        QVERIFY(warned != plain);
        QVERIFY(okayed != plain);
        QVERIFY(okayed != warned);
    }

    void carouselShowsTheItemOnDisplay_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QColor>("shown");
        // Step 0 means no item is on display yet. After that the two items take turns as (step -
        // 1) mod 2: step 1 gives item 0, step 2 item 1, and step 3 item 0 again.
        QTest::newRow("not stepped yet: its own picture") << 0 << kRed;
        QTest::newRow("first step: item 0") << 1 << kBlue;
        QTest::newRow("second step: item 1") << 2 << kGreen;
        QTest::newRow("third step wraps") << 3 << kBlue;
    }

    void carouselShowsTheItemOnDisplay()
    {
        QFETCH(int, step);
        QFETCH(QColor, shown);
        // Declared ahead of the device and the cell, so the fake plugins outlive both.
        CellTest::FakePlugins plugins;
        knowHotkeyPlugin(plugins);
        KXDevice device;
        device.setCurrentDeviceUUID(QStringLiteral("Xustor338V3"));
        KXActionCanvasLabel cell(&device);
        placeColouredAction(cell, kRed, QStringLiteral("com.brenwick.kexora.multiactions.LunBo"));
        QJsonArray items;
        // The order of the colours is the order of the items: blue is item 0 and green item 1.
        // Each item carries its picture inline, so no image file has to exist.
        for (const QColor &colour : {kBlue, kGreen}) {
            QJsonObject state;
            state.insert(QStringLiteral("Image"), pngDataUri(colour));
            items.append(QJsonObject{{QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.system.hotkey")},
                                     {QStringLiteral("States"), QJsonArray{state}},
                                     {QStringLiteral("State"), 0}});
        }
        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::Actions, items);
        cell.runner().setCarouselStep(step);
        const QImage picture = QImage::fromData(cell.picture().getThisImageDataStruct().data);
        QVERIFY(near(centre(picture), shown));
        QCOMPARE(cell.record().getMultiActionItemIndex(), -1); // the selection is put back
    }

    void clearingKeys_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("controller");
        // Notes expected as soon as the device has settled; those in "later" may only follow
        // afterwards.
        QTest::addColumn<QStringList>("atOnce");
        QTest::addColumn<QStringList>("later");
        QTest::newRow("plain key") << "Xustor338V3"
                                   << "Keypad" << QStringList{"clearKeyImage 5"} << QStringList{};
        QTest::newRow("keyboard: clear and redraw")
            << "Yiflan8ProEU"
            << "Keypad" << QStringList{"clearKeyImage 5", "commitDisplay"} << QStringList{};
        QTest::newRow("family 10: a moment later") << "ZETOLBajem90"
                                                   << "Keypad" << QStringList{} << QStringList{"clearKeyImage 5"};
    }

    void clearingKeys()
    {
        QFETCH(QString, model);
        QFETCH(QString, controller);
        QFETCH(QStringList, atOnce);
        QFETCH(QStringList, later);
        KXDevice device;
        const std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device, model);
        QVERIFY(pad);
        KXActionCanvasLabel cell(&device);
        cell.record().setController(controller);
        cell.record().setLocation(5);
        QVERIFY(settle(device, *pad));
        const quint64 before = pad->recordCount();
        // Builds the list afresh from the pad's log at each call, so it can be polled. Entries up
        // to the noted count are skipped, and so are the upload-finished operations, which are not
        // part of what is compared.
        auto notes = [&] {
            QStringList list;
            for (const KXVirtualLogEntry &entry : pad->log())
                if (entry.sequence > before
                    && !KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::UploadFinished))
                    list << entry.note;
            return list;
        };
        cell.picture().clearThisPixmap();
        QVERIFY(settle(device, *pad));
        // For the delayed family this list must still be empty, which proves that the clear is put
        // off and not merely slow to be noticed.
        QCOMPARE(notes(), atOnce);
        // The macro evaluates notes() again and again until it matches or three seconds are over.
        // The expected list includes the early notes, as the log keeps them.
        if (!later.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(notes(), atOnce + later, 3000);
        device.closeHidDevice();
    }

    void fullScreenPicture()
    {
        KXDevice device;
        const std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device);
        QVERIFY(pad);
        KXActionCanvasLabel cell(&device);
        QVERIFY(settle(device, *pad));
        quint64 before = pad->recordCount();
        cell.picture().setActionFullScreen(QStringLiteral("data:image/png;base64,AAAAAAAA"));
        QVERIFY(settle(device, *pad));
        QVERIFY(recordsSince(*pad, before).isEmpty()); // undecodable: nothing at all

        // Counted anew, so that the second check sees the records of the valid picture alone.
        before = pad->recordCount();
        // Deliberately not square: with equal sides a quarter turn could not be seen in the size.
        cell.picture().setActionFullScreen(pngDataUri(kGreen, QSize(40, 20)));
        QVERIFY(settle(device, *pad));
        const QList<ImageStruct> records = recordsSince(*pad, before);
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.first().kind, int(ImageStruct::KeyImage));
        // The full-screen picture has its own index, 170, and the pad's copy is read back under
        // the same number.
        QCOMPARE(records.first().index, 170);
        const QImage shown = pad->keyImage(170);
        QCOMPARE(shown.size(), QSize(20, 40)); // turned a quarter
        QVERIFY(near(centre(shown), kGreen));
        device.closeHidDevice();
    }

    void exchangeSwapsDisplayData()
    {
        KXActionCanvasLabel first(nullptr);
        KXActionCanvasLabel second(nullptr);
        first.record().setTmpDisplayString(QStringLiteral("one"));
        // Only the first cell gets image bytes. The swap must therefore carry the empty value back
        // as well, which a copy in one direction would not do.
        first.record().setTmpDisplayImageData("first bytes");
        first.record().setTarget(1);
        second.record().setTmpDisplayString(QStringLiteral("two"));
        second.record().setTarget(2);
        KXCellPicture::exchangeTmpDisplayData(&first.picture(), &second.picture());
        QCOMPARE(first.record().getTmpDisplayString(), QStringLiteral("two"));
        QCOMPARE(second.record().getTmpDisplayString(), QStringLiteral("one"));
        QCOMPARE(first.record().getTmpDisplayImageData(), QByteArray());
        QCOMPARE(second.record().getTmpDisplayImageData(), QByteArray("first bytes"));
        QCOMPARE(first.record().getTarget(), 2);
        QCOMPARE(second.record().getTarget(), 1);
        // Without a partner the exchange changes nothing: the first cell keeps the "two" it has
        // just received.
        KXCellPicture::exchangeTmpDisplayData(&first.picture(), nullptr);
        QCOMPARE(first.record().getTmpDisplayString(), QStringLiteral("two"));
    }

    // The keyboards' hold picture: a file beside the state picture, never one outside the
    // plugin's folder.
    void holdPicturePath()
    {
        const QString plugin = KXTest::homeDir() + QStringLiteral("/plugins/com.test.kxPlugin");
        QImage hold(10, 10, QImage::Format_RGB32);
        hold.fill(kGreen);
        // QImage::save() does not create folders. This call also makes the plugins folder, which
        // the second file below needs.
        QDir().mkpath(plugin + QStringLiteral("/Images"));
        QVERIFY(hold.save(plugin + QStringLiteral("/Images/key_hold.jpg")));
        // The file outside the plugin's folder really exists, so the empty result for "../secret"
        // comes from the folder rule and not from a missing file.
        QVERIFY(hold.save(KXTest::homeDir() + QStringLiteral("/plugins/secret_hold.jpg")));
        // The name is passed without its ending: "Images/key" finds key_hold.jpg.
        QVERIFY(!CellOutput::holdPicturePath(plugin, QStringLiteral("Images/key")).isEmpty());
        QVERIFY(CellOutput::holdPicturePath(plugin, QStringLiteral("Images/none")).isEmpty());
        QVERIFY(CellOutput::holdPicturePath(plugin, QStringLiteral("../secret")).isEmpty());
        QVERIFY(CellOutput::holdPicturePath(QString(), QStringLiteral("Images/key")).isEmpty());
    }
};

// A class with Q_OBJECT in a source file needs its moc output included after the class, or its
// meta-object code is missing when linking.
KX_TEST(TestCellOutput)
#include "tst_celloutput.moc"

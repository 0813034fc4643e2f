/*
 * Drives a cell's runner with knob presses and turns and checks what comes out. Depending on the
 * action, that is a signal, a call noted by the platform recorder, a changed index in the action's
 * settings, or a picture arriving at a virtual pad. The recorder is started before each test and
 * stopped after it, together with the shortened task delays and the virtual devices. Several
 * behaviours depend on time, such as bursts of turns, the queue of wheel steps and the return of
 * the plain picture, so these tests wait between steps, and the length of the wait is part of what
 * they check.
 */
#include "kxcellservicesstandin.h"
#include "kxtestenv.h"

#include "celloutputtesthelpers.h"

#include "kxlibrary/kxplatformrecorder.h"

#include "devicemodel/utilities_imageencoding.h"
#include "devicemodel/utilities_keylayout.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QUuid>
#include <QTest>

// Knob presses and turns of the built-in knob kinds and the knob multi-actions, the carousel's
// step and the knob's rotation mark. Simulated input goes to the platform's recorder.

using namespace CellOutputTest;

namespace {

const QString kGroup = QStringLiteral("com.brenwick.kexora.system.KnobOperatingGroup");
const QString kWheel = QStringLiteral("com.brenwick.kexora.multiactions.ActionWheel");
const QString kTrigger = QStringLiteral("com.brenwick.kexora.multiactions.ActionTrigger");
const QString kCarousel = QStringLiteral("com.brenwick.kexora.multiactions.LunBo");
const QString kPageChange = QStringLiteral("com.brenwick.kexora.page.change");
const QString kMouse = QStringLiteral("com.brenwick.kexora.mouse.event");
const QString kQuickHotkey = QStringLiteral("com.velmora.kexora.knob.quick.hotkey");
const QString kMultimedia = QStringLiteral("com.brenwick.kexora.system.multimedia");

// Each item gets a fresh ActionID, so two items of the same kind in one group stay distinct.
// Without an image the Image key is left out altogether, not stored empty.
QJsonObject item(const QString &uuid, const QJsonObject &settings = QJsonObject(), const QString &image = QString())
{
    QJsonObject state{{"ShowTitle", false}};
    if (!image.isEmpty())
        state.insert("Image", image);
    return {{"UUID", uuid},
            {"ActionID", QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {"Settings", settings},
            {"State", 0},
            {"States", QJsonArray{state}}};
}

void placeKnob(KXActionCanvasLabel &cell, const QString &kind, const QJsonArray &items = QJsonArray(),
               const QJsonObject &settings = QJsonObject())
{
    // The controller is set before the action goes in, so the cell is already a knob when
    // setActionData runs.
    cell.record().setController(QStringLiteral("Knob"));
    ActionData record;
    record.UUID = kind;
    record.ActionID = QStringLiteral("knob-1");
    record.Actions = items;
    record.Settings = settings;
    record.States = QJsonArray{QJsonObject{{"ShowTitle", false}}};
    cell.setActionData(record, false);
}

// A missing Index reads as 0, so expecting 0 proves a move just where the knob started at another
// index.
int indexOf(const KXActionCanvasLabel &cell)
{
    return cell.record().getActionData().Settings.value("Index").toInt();
}

// The text is escaped because the calls contain an opening bracket, which a regular expression
// would take as the start of a group.
QStringList callsStartingWith(const QString &start)
{
    return KXPlatformRecorder::calls().filter(QRegularExpression("^" + QRegularExpression::escape(start)));
}

} // namespace

class TestCellKnob : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        KXPlatformRecorder::start();
    }
    // This runs after a failed test as well, so a delay shortened by one test does not reach the
    // next.
    void cleanup()
    {
        KXPlatformRecorder::stop();
        KXCellRunner::resetTaskDelaysForTesting();
        KXVirtualDevices::clear();
    }

    void onlyKnobCellsRunKnobActions()
    {
        KXActionCanvasLabel cell(nullptr);
        placeKnob(cell, kPageChange);
        // The action stays a page change and just the controller is switched, so the missing
        // signal is due to the controller alone.
        cell.record().setController(QStringLiteral("Keypad"));
        QSignalSpy next(&cell.runner(), &KXCellRunner::sigNextPage);
        cell.runner().performActionKnob(KXActionCanvasLabel::KnobTurnIncrease, false);
        QCOMPARE(next.count(), 0);
    }

    void pageSwitchesCloserThanTheMinimumAreDropped()
    {
        KXActionCanvasLabel cell(nullptr);
        placeKnob(cell, kPageChange);
        QSignalSpy next(&cell.runner(), &KXCellRunner::sigNextPage);
        QSignalSpy first(&cell.runner(), &KXCellRunner::sigGotoPage);
        // The two turns follow each other at once, and the second falls within the minimum and is
        // dropped, not kept for later. After the wait a press is let through and asks for page 1.
        cell.runner().performActionKnob(KXActionCanvasLabel::KnobTurnIncrease, false);
        cell.runner().performActionKnob(KXActionCanvasLabel::KnobTurnIncrease, false);
        QCOMPARE(next.count(), 1);
        // Past the minimum between two page switches.
        QVERIFY(KXTest::passDelay(120));
        cell.runner().performActionKnob(KXActionCanvasLabel::KnobPress, false);
        QCOMPARE(first.count(), 1);
        QCOMPARE(first.first().at(0).toInt(), 1);
    }

    // A press selects the next item, wrapping; a turn runs the selected item's own kind with
    // the turn, reading that item's settings.
    void operatingGroupSelectsAndTurnsItsItems()
    {
        KXActionCanvasLabel cell(nullptr);
        const QJsonObject wheel{{"mouseEventIndexKnob", 0},
                                {"mouseButtonIndexKnob", 0},
                                {"amountOfWheelMovementknob", 3}};
        // Index 2 selects the page change, so the first turn must give a page signal and not a
        // wheel movement.
        placeKnob(cell, kGroup, {item(kMouse, wheel), item(kGroup), item(kPageChange)}, {{"Index", 2}});
        QSignalSpy next(&cell.runner(), &KXCellRunner::sigNextPage);
        cell.runner().performActionKnob(KXActionCanvasLabel::KnobTurnIncrease, false);
        QCOMPARE(next.count(), 1);
        // While an item runs the cell points at that item; afterwards the pointer must be back at
        // -1, meaning the action itself.
        QCOMPARE(cell.record().getMultiActionItemIndex(), -1);

        cell.runner().performActionKnob(KXActionCanvasLabel::KnobPress, false);
        // There are three items, so the press moves on from 2 to 0. The mouse item then scrolls by
        // its own amount of 3, negative because the knob is turned down.
        QCOMPARE(indexOf(cell), 0);
        cell.runner().performActionKnob(KXActionCanvasLabel::KnobTurnDecrease, false);
        QCOMPARE(callsStartingWith("SimulatedMouseEvent::simulateMouseWheelMovement").size(), 1);
        QVERIFY(callsStartingWith("SimulatedMouseEvent::simulateMouseWheelMovement").first().contains("-3"));

        // An item that is itself a knob group is not run.
        cell.runner().performActionKnob(KXActionCanvasLabel::KnobPress, false);
        QCOMPARE(indexOf(cell), 1);
        // Emptying the recorder drops the scroll from before, so the check below sees this turn
        // alone.
        KXPlatformRecorder::clear();
        cell.runner().performActionKnob(KXActionCanvasLabel::KnobTurnIncrease, false);
        QCOMPARE(next.count(), 1);
        QVERIFY(KXPlatformRecorder::calls().isEmpty());
    }

    void triggerAndWheelRunTheirItemsAsPresses()
    {
        struct Runs : KXProvidedFake<ItemActionRunner>
        {
            QList<QPair<QString, int>> runs;
            QList<int> selected;
            // Notes which item the cell points at during the call, as this is reset once the run
            // is over.
            void runItemAction(KXActionCanvasLabel *cell, const QString &uuid, int index) override
            {
                runs.append({uuid, index});
                selected.append(cell->record().getMultiActionItemIndex());
            }
        } runner;
        QList<QPair<QString, int>> &runs = runner.runs;
        QList<int> &selected = runner.selected;
        KXActionCanvasLabel trigger(nullptr);
        placeKnob(trigger, kTrigger, {item(kMouse), item(kPageChange), item(kMultimedia)});
        trigger.runner().performActionKnob(KXActionCanvasLabel::KnobPress, false);
        trigger.runner().performActionKnob(KXActionCanvasLabel::KnobTurnIncrease, false);
        trigger.runner().performActionKnob(KXActionCanvasLabel::KnobTurnDecrease, false);
        // Press, increase and decrease belong to items 0, 2 and 1 in that order: turning up takes
        // the third item and turning down the second.
        QCOMPARE(runs, (QList<QPair<QString, int>>{{kMouse, 0}, {kMultimedia, 2}, {kPageChange, 1}}));
        QCOMPARE(selected, (QList<int>{0, 2, 1}));
        QCOMPARE(trigger.record().getMultiActionItemIndex(), -1);

        runs.clear();
        KXActionCanvasLabel wheel(nullptr);
        placeKnob(wheel, kWheel, {item(kMouse), item(kPageChange), item(kMultimedia)}, {{"Index", 1}});
        wheel.runner().performActionKnob(KXActionCanvasLabel::KnobPress, false);
        // Unlike the trigger, the wheel runs the item its Index points at, here 1, when pressed.
        QCOMPARE(runs, (QList<QPair<QString, int>>{{kPageChange, 1}}));
    }

    // Turns queue up and are animated one after another; each moves the shown item by one.
    void wheelTurnsMoveTheShownItem()
    {
        KXActionCanvasLabel wheel(nullptr);
        placeKnob(wheel, kWheel, {item(kMouse), item(kPageChange), item(kMultimedia), item(kMouse)}, {{"Index", 1}});
        QElapsedTimer clock;
        clock.start();
        for (int turn = 0; turn < 3; ++turn)
            wheel.runner().performActionKnob(KXActionCanvasLabel::KnobTurnIncrease, false);
        // The steps come from timers, so the index is polled while events are processed. With four
        // items the last of the three turns wraps from 3 to 0.
        QTRY_COMPARE(indexOf(wheel), 0); // 1 -> 2 -> 3 -> 0
        // Three queued turns animate for 200, 50 and 200 ms.
        QVERIFY(clock.elapsed() >= 400);
        // Long enough for another step of the animation.
        QVERIFY(KXTest::passDelay(400));
        // Still 0 after the wait, so the queue was empty and no fourth step followed.
        QCOMPARE(indexOf(wheel), 0);
        wheel.runner().performActionKnob(KXActionCanvasLabel::KnobTurnDecrease, false);
        // Turning down from the first item wraps to the last one, 3.
        QTRY_COMPARE(indexOf(wheel), 3);
        QCOMPARE(KXCellRunner::wheelStepDuration(1), 200);
        QCOMPARE(KXCellRunner::wheelStepDuration(3), 50);
    }

    void quickHotkeyTurnsRepeatMoreInABurst()
    {
        struct Keys : KXProvidedFake<KnobHotkeyKeys>
        {
            QList<unsigned short> knobHotkeyKeys(KXActionCanvasLabel *, int set) override
            {
                // Set 1 gives 0x7C, which is 124, the code counted below; another set gives 123.
                // Counting 124 therefore also checks that turning up asks for set 1.
                return QList<unsigned short>{static_cast<unsigned short>(set == 1 ? 0x7C : 0x7B)};
            }
        } keys;
        KXActionCanvasLabel cell(nullptr);
        placeKnob(cell, kQuickHotkey + QStringLiteral(".right"));
        QVERIFY(KXTest::passDelay(150)); // any earlier burst has ended
        QList<int> sent;
        for (int turn = 0; turn < 6; ++turn) {
            KXPlatformRecorder::clear();
            cell.runner().performActionKnob(KXActionCanvasLabel::KnobTurnIncrease, false);
            sent.append(int(callsStartingWith("SimulatedKeyboardEvent::sendKeysDown(124").size()));
        }
        // A single turn sends the keys once. Turns that follow at once send them 10, 10, 20, 20
        // and 30 times, and the recorder is emptied before each turn, so these are not running
        // totals.
        QCOMPARE(sent, (QList<int>{1, 10, 10, 20, 20, 30}));
    }

    void knobFamilyMediaKnobStepsTheVolumeBetweenKeys()
    {
        KXDevice device;
        device.setCurrentDeviceUUID(QStringLiteral("Kvasal-Mequal71"));
        KXActionCanvasLabel cell(&device);
        placeKnob(cell, kMultimedia, {}, {{"actionIdx", 0}});
        KXPlatformRecorder::setLoudspeakerVolume(50);
        QVERIFY(KXTest::passDelay(50)); // the cycle starts afresh
        QStringList steps;
        for (int turn = 0; turn < 6; ++turn) {
            KXPlatformRecorder::clear();
            cell.runner().performActionKnob(KXActionCanvasLabel::KnobTurnIncrease, false);
            const QStringList keys = callsStartingWith("SimulatedKeyboardEvent::sendKeyDown(175");
            const QStringList sets = callsStartingWith("VolumeController::setLoudspeakerVolume");
            // A turn that neither pressed the key nor set the volume adds an empty string, as
            // value(0) allows an empty list, and the comparison then shows which step was missing.
            steps.append(keys.isEmpty() ? sets.value(0) : QStringLiteral("key"));
        }
        // Each direct step starts from the volume as it is then: 50 + 4, 54 + 8, 62 + 0.
        QCOMPARE(steps, (QStringList{"key", "VolumeController::setLoudspeakerVolume(54)", "key",
                                     "VolumeController::setLoudspeakerVolume(62)", "key",
                                     "VolumeController::setLoudspeakerVolume(62)"}));
    }

    // The knob keeps the keys readable: no step up from 70 or down from 15, except on the
    // models that step freely.
    void brightnessKnobKeepsItsLimits_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("expected");
        // The limit is checked against the value before the step of 5, so 69 may still go to 74
        // and 16 to 11, while 70 and 15 stay put. Type 1 turns up, 2 turns down and 0 is a press.
        QTest::newRow("70 is not raised") << "Fetriv730" << 70 << 1 << 70;
        QTest::newRow("69 is raised") << "Fetriv730" << 69 << 1 << 74;
        QTest::newRow("15 is not lowered") << "Fetriv730" << 15 << 2 << 15;
        QTest::newRow("16 is lowered") << "Fetriv730" << 16 << 2 << 11;
        QTest::newRow("free model above the limit") << "Fezud317" << 70 << 1 << 75;
        QTest::newRow("free model below the limit") << "Fezud317" << 15 << 2 << 10;
        QTest::newRow("a press only redraws") << "Fetriv730" << 40 << 0 << 40;
    }

    void brightnessKnobKeepsItsLimits()
    {
        QFETCH(QString, model);
        QFETCH(int, start);
        QFETCH(int, type);
        QFETCH(int, expected);
        KXDevice device;
        device.setCurrentDeviceUUID(model);
        device.setBrightness(start);
        KXActionCanvasLabel cell(&device);
        placeKnob(cell, QStringLiteral("com.brenwick.kexora.device.brightness"));
        QSignalSpy shown(&cell.runner(), &KXCellRunner::sigUpdateDeviceBrightnessDisplay);
        cell.runner().performActionKnob(KXActionCanvasLabel::KnobActionType(type), false);
        QCOMPARE(device.getBrightness(), expected);
        // The display signal comes once in each row, also where the brightness stays the same.
        QCOMPARE(shown.count(), 1);
    }

    void carouselShowsItsItemsInTurn()
    {
        KXDevice device;
        const std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device);
        QVERIFY(pad);
        CellTest::FakePlugins plugins;
        knowHotkeyPlugin(plugins);
        KXActionCanvasLabel cell(&device);
        cell.record().setLocation(2);
        const QString hotkey = QStringLiteral("com.brenwick.kexora.system.hotkey");
        const QList<QColor> colours{QColor(220, 20, 20), QColor(20, 200, 20), QColor(20, 20, 220)};
        ActionData record;
        record.UUID = kCarousel;
        for (const QColor &colour : colours)
            record.Actions.append(item(hotkey, {}, pngDataUri(colour)));
        record.States = QJsonArray{QJsonObject{{"ShowTitle", false}}};
        cell.setActionData(record, false);

        // Reads the middle pixel of the picture that reached the pad, after waiting for it to
        // settle. If it does not settle, the colour returned is invalid.
        auto shown = [&] {
            if (!settle(device, *pad))
                return QColor();
            const QImage image = pad->keyImage(2);
            return image.pixelColor(image.width() / 2, image.height() / 2);
        };
        QList<int> order;
        for (int step = 0; step < 4; ++step) {
            cell.runner().stepCarousel();
            const QColor colour = shown();
            int found = -1;
            for (int i = 0; i < colours.size(); ++i) {
                if (near(colour, colours.at(i)))
                    found = i;
            }
            order.append(found);
        }
        // The first step shows item 0 and does not skip to item 1; the fourth starts over.
        QCOMPARE(order, (QList<int>{0, 1, 2, 0}));

        // The step counter wraps at 1000: step 999 shows item 0 and so does the next.
        cell.runner().setCarouselStep(999);
        // With three items 999 % 3 is 0, and the counter then returns to 0, which is item 0 again.
        // Without the wrap, 1000 % 3 would be 1 and the next step would show the second colour.
        cell.runner().stepCarousel();
        QVERIFY(near(shown(), colours.at(0)));
        cell.runner().stepCarousel();
        QVERIFY(near(shown(), colours.at(0)));

        // Without items the key keeps its picture.
        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::Actions, QJsonArray());
        // Remembers how much the pad has received, so the check below covers this step alone.
        const quint64 before = pad->recordCount();
        cell.runner().stepCarousel();
        QVERIFY(settle(device, *pad));
        QVERIFY(recordsSince(*pad, before).isEmpty());
        device.closeHidDevice();
    }

    void rotationMarkShowsAndGoesBack()
    {
        KXCellRunner::setTaskDelayForTesting(KXCellRunner::Task::RestoreKnobImage, 150);
        KXDevice device;
        const std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device);
        QVERIFY(pad);
        KXActionCanvasLabel cell(&device);
        cell.record().setLocation(3);
        cell.record().setController(QStringLiteral("Knob"));
        placeColouredAction(cell, QColor(20, 20, 220));
        QVERIFY(settle(device, *pad));

        // Counted once the cell's own picture has arrived, so that the records after it belong to
        // the rotation mark.
        quint64 before = pad->recordCount();
        cell.runner().sendRotationImage(KXActionCanvasLabel::KnobTurnIncrease);
        QVERIFY(settle(device, *pad));
        const QList<ImageStruct> marked = recordsSince(*pad, before);
        QCOMPARE(marked.size(), 2); // the marked picture and its tail
        QCOMPARE(marked.first().kind, int(ImageStruct::KeyImage));
        // The unmarked picture is encoded here the way it should reach the pad. The marked one
        // must differ from it, and the restored one must match it byte for byte.
        const QByteArray plain = Utilities::getImageByteArrayData(device.getCurrentDeviceUUID(),
                                                                  device.getSerialNumber(),
                                                                  cell.picture().getThisImage(true), 9000);
        QVERIFY(marked.first().data != plain);

        before = pad->recordCount();
        // Past the 150 ms after which the plain picture comes back.
        QVERIFY(KXTest::passDelay(300));
        QVERIFY(settle(device, *pad));
        const QList<ImageStruct> restored = recordsSince(*pad, before);
        QVERIFY(!restored.isEmpty());
        QCOMPARE(restored.first().data, plain);

        // A held cell shows no mark and schedules no restore.
        cell.picture().setSendImageState(KXCellPicture::SendImageOff);
        before = pad->recordCount();
        cell.runner().sendRotationImage(KXActionCanvasLabel::KnobPress);
        // The wait is twice the restore delay, so a restore scheduled by mistake would have
        // arrived by now.
        QVERIFY(KXTest::passDelay(300));
        QVERIFY(settle(device, *pad));
        QVERIFY(recordsSince(*pad, before).isEmpty());
        device.closeHidDevice();
    }

    void lightStripFrameHoldsAtMost118Bytes()
    {
        const QByteArray packet = KXCellRunner::lampControlPacket({0x11, 0x22, 0x33});
        // The packet has a fixed size: 10 bytes of header and 118 for data. Three bytes of data
        // leave 115 to be filled with zeros.
        QCOMPARE(packet.size(), 128);
        // The length is given because the header contains zero bytes, at which a plain string
        // literal would end.
        QCOMPARE(packet.left(10), QByteArray("CRT\0\0SETLB", 10));
        QCOMPARE(packet.mid(10, 3), QByteArray("\x11\x22\x33"));
        QCOMPARE(packet.mid(13), QByteArray(115, '\0'));
        // 118 bytes fill the packet exactly. One more is refused with an empty packet, not cut to
        // fit.
        QVERIFY(!KXCellRunner::lampControlPacket(QList<quint8>(118, 1)).isEmpty());
        QVERIFY(KXCellRunner::lampControlPacket(QList<quint8>(119, 1)).isEmpty());
    }

    void screenModelsTouchPointOfAKey_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("softwareLocation");
        QTest::addColumn<QPoint>("point");
        QTest::newRow("first key") << "Feflev961" << 1 << QPoint(103, 77);
        // Keys 1 and 6 share x 103, so key 6 lies straight below key 1, 163 pixels further down.
        QTest::newRow("second row") << "Givram562E" << 6 << QPoint(103, 240);
        QTest::newRow("other model") << "Xustor338V3" << 1 << QPoint(-1, -1);
    }

    void screenModelsTouchPointOfAKey()
    {
        QFETCH(QString, model);
        QFETCH(int, softwareLocation);
        QFETCH(QPoint, point);
        // The device location whose software location is the one wanted.
        int location = -1;
        // Searches the codes 0 to 63 for the first one that maps to the wanted key, which turns
        // the mapping round. The map of one fixed model serves all rows, also the row whose model
        // has no touch points.
        for (int code = 0; code < 64 && location < 0; ++code) {
            if (Utilities::mapToSoftwareLocation(QStringLiteral("Feflev961"), code) == softwareLocation)
                location = code;
        }
        QVERIFY(location >= 0);
        // Starts at the value the table uses for no point, so a model that is refused has to end
        // with it unchanged.
        QPoint found(-1, -1);
        const bool sends = KXCellRunner::screenKeyPoint(model, location, QSize(96, 96), &found);
        QCOMPARE(sends, point != QPoint(-1, -1));
        QCOMPARE(found, point);
    }
};

KX_TEST(TestCellKnob)
#include "tst_cellknob.moc"

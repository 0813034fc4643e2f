/*
 * Feeds key, knob and strip events to a KXActionCanvasWidget and checks which cells they reach.
 * Some tests press keys on a virtual pad, whose events arrive through the event loop, so they wait
 * with QTRY macros; others call handleKeyEvents directly and check at once. A shared CellRecorder
 * stands in for the canvas's window services: it notes each cell call as text ending in serial and
 * location, and it also plays the locked screen. Log lines are watched through sigPrintLog.
 * Virtual devices and firmware flags outlive a single test, so init and cleanup both clear them.
 */
#include "kxtestenv.h"
#include "kxcellservicesstandin.h"
#include "kxkeyboardsettingsstandin.h"

#include "../device/deviceviewtesthelpers.h"
#include "../device/touchstriptesthelpers.h"
#include "inputtesthelpers.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "devicemodel/utilities_keylayout.h"

#include <QSignalSpy>
#include <QTest>

using namespace DeviceViewTest;
using InputTest::CellRecorder;

namespace {

// A canvas whose current view and view list the test sets itself (the registry's own upkeep
// is not involved).
class TestCanvas : public KXActionCanvasWidget
{
public:
    // Sets the pointer alone. The view does not enter deviceWidgetList this way, so a test that
    // needs both must call adopt as well.
    void setCurrentView(KXDeviceDisplayWidget *view) { currentDisplayWidget = view; }
    // Leaves the current view untouched. The strip test relies on this: it adopts a view without
    // making it current, and events still find it through their device.
    void adopt(KXDeviceDisplayWidget *view) { deviceWidgetList.append(view); }
};

// The key lines of the dispatch among the canvas's log lines (the views relay their own too).
int keyLines(const QSignalSpy &logs)
{
    // Goes by the line's ending: value 1 ends in "--Down", the other values in "--UP". Each
    // matching line adds one, so a press with its release counts 2.
    int count = 0;
    for (const QList<QVariant> &line : logs) {
        const QString text = line.at(0).toString();
        count += text.endsWith(QLatin1String("--Down")) || text.endsWith(QLatin1String("--UP"));
    }
    return count;
}

// Builds the ending of a recorded call: serial "SN1" and location 3 give "@SN1/3". The serial
// keeps equal locations on two devices apart.
QString at(const QString &serial, int location)
{
    return QStringLiteral("@%1/%2").arg(serial).arg(location);
}

} // namespace

class TestCanvasInput : public QObject
{
    Q_OBJECT

    // Keyboard views read the settings' keyboard system; these tests keep none.
    KXKeyboardSettingsStandIn keyboardSettings;

    // One recorder serves all tests of this object, which is why init has to reset it; otherwise
    // calls and the locked state would carry over from the test before.
    CellRecorder recorder;

private slots:
    void init()
    {
        // Old state goes first and the recorder is installed last, so a test starts with an empty
        // call list and no device left from its predecessor.
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        Utilities::Dev_firmware_Ver.clear();
        recorder.reset();
        recorder.install();
        KXServices::provide<CanvasWindowServices>(&recorder);
    }
    void cleanup()
    {
        CellRecorder::uninstall();
        // Puts the quiet services in the recorder's place, so that nothing running between tests
        // is noted as a cell call.
        KXWindowServicesQuiet::provideInstead<CanvasWindowServices>();
        KXVirtualDevices::clear();
        Utilities::Dev_firmware_Ver.clear();
    }

    // Follows one key through press and release on a key-map model. On the press the key-down
    // comes before the picture is sent; on the release the picture is sent before the key-up.
    void keyPressReachesItsCell()
    {
        const QString model = QStringLiteral("Xustor338V3");
        const auto pad = KXVirtualDevices::add(model, QStringLiteral("SN1"), nullptr, false);
        KXActionCanvasWidget canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(model, QStringLiteral("SN1"));
        QVERIFY(openOnPad(*view, model, QStringLiteral("SN1"))->isHidDeviceOpen());
        QSignalSpy logs(&canvas, &KXActionCanvasWidget::sigPrintLog);

        QVERIFY(pad->pressKey(3));
        QVERIFY(pad->releaseKey(3));
        // The pad speaks in hardware codes while the recorder names cells by software location, so
        // code 3 must be mapped before it can appear in the expected text.
        const QString cell = at(QStringLiteral("SN1"), Utilities::mapToSoftwareLocation(model, 3));
        const QStringList expected{QStringLiteral("look1") + cell, QStringLiteral("down") + cell,
                                   QStringLiteral("send") + cell,  QStringLiteral("look0") + cell,
                                   QStringLiteral("send") + cell,  QStringLiteral("up") + cell};
        // The whole list is compared, so a missing, extra or reordered call fails, not just a
        // wrong cell.
        QTRY_COMPARE(recorder.calls, expected);
        QCOMPARE(keyLines(logs), 2);
    }

    // The three models take different routes: one pairs press with release, one has its own knob
    // handling, and one treats each event as a whole press. The lock has to hold on each of them.
    void lockedScreenRunsNothing_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("key-map keypad") << "Xustor338V3";
        QTest::newRow("knob keypad") << "Feflev961";
        QTest::newRow("one-shot keypad") << "Kexora[Xustor338S]";
    }
    void lockedScreenRunsNothing()
    {
        QFETCH(QString, model);
        const auto pad = KXVirtualDevices::add(model, QStringLiteral("SN1"), nullptr, false);
        QVERIFY(pad);
        KXActionCanvasWidget canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(model, QStringLiteral("SN1"));
        QVERIFY(openOnPad(*view, model, QStringLiteral("SN1"))->isHidDeviceOpen());
        QSignalSpy logs(&canvas, &KXActionCanvasWidget::sigPrintLog);

        // The lock goes on only after the view is open, so opening the device is not affected by
        // it.
        recorder.screenLocked = true;
        QVERIFY(pad->pressKey(1));
        QVERIFY(pad->releaseKey(1));
        // Both events met the lock before it opens again.
        QTRY_COMPARE(recorder.lockedAnswers, 2);
        recorder.screenLocked = false;
        // Events arrive in order: once the key pressed after unlocking is seen, the two before
        // it were handled, and they left no trace.
        QVERIFY(pad->pressKey(2));
        QTRY_VERIFY(!recorder.calls.isEmpty());
        // The slash belongs to the compared ending: with location 1, "/1" matches "@SN1/1" but not
        // "@SN1/11".
        for (const QString &call : std::as_const(recorder.calls))
            QVERIFY2(!call.endsWith(QStringLiteral("/%1").arg(Utilities::mapToSoftwareLocation(model, 1))),
                     qPrintable(call));
        // The one line belongs to the press of key 2. The locked press and release wrote none, so
        // the lock silences the log as well as the cells.
        QCOMPARE(keyLines(logs), 1);
    }

    void twoDevicesKeepTheirOwnState()
    {
        // Two keypads of one model, one with the newer firmware: each event goes to the cells of
        // its own device and follows its own device's firmware.
        const QString model = QStringLiteral("Kexora[Tonfov62D]");
        const auto pad1 = KXVirtualDevices::add(model, QStringLiteral("SN1"), nullptr, false);
        const auto pad2 = KXVirtualDevices::add(model, QStringLiteral("SN2"), nullptr, false);
        QVERIFY(pad1 && pad2);
        // The flags are set per model and serial before the views open, and they differ on
        // purpose: a dispatch that looked at the model alone would treat both pads alike.
        Utilities::Dev_firmware_Ver.setDeviceFlag(model, QStringLiteral("SN1"), true);
        Utilities::Dev_firmware_Ver.setDeviceFlag(model, QStringLiteral("SN2"), false);
        // The shared entry says newer; the second keypad still keeps its own older keys.
        Utilities::Dev_firmware_Ver.insert(Utilities::tonfovFirmwareKey(), true);

        KXActionCanvasWidget canvas;
        KXDeviceDisplayWidget *view1 = canvas.createDeviceWidget(model, QStringLiteral("SN1"));
        KXDeviceDisplayWidget *view2 = canvas.createDeviceWidget(model, QStringLiteral("SN2"));
        QVERIFY(openOnPad(*view1, model, QStringLiteral("SN1"))->isHidDeviceOpen());
        QVERIFY(openOnPad(*view2, model, QStringLiteral("SN2"))->isHidDeviceOpen());
        // Index 2 is read below, so the list must hold at least three cells.
        QVERIFY(view1->getActionCanvasLabelList().size() >= 3);
        for (KXDeviceDisplayWidget *view : {view1, view2}) {
            ActionData action;
            action.UUID = QStringLiteral("com.example.act");
            // The cell needs an action: on newer firmware a key without one yields a log line but
            // neither look nor picture.
            view->getActionCanvasLabelList().at(2)->setActionData(action, false);
        }
        // The location is read from the cell itself, so the expected text does not assume that the
        // third cell in the list has location 3.
        const int third1 = view1->getActionCanvasLabelList().at(2)->record().getLocation();
        const int third2 = view2->getActionCanvasLabelList().at(2)->record().getLocation();

        QVERIFY(pad1->pressKey(3));
        QVERIFY(pad2->pressKey(3));
        // Two calls come from the newer pad and three from the older one, five in all. The count
        // alone could be met while a sixth call is still queued, hence the waiting and draining
        // below.
        QTRY_COMPARE(recorder.calls.size(), 5);
        // Both keypads' input is in, and what it posted has run.
        QTRY_VERIFY(pad1->isInputHandedOver() && pad2->isInputHandedOver());
        QVERIFY(KXTest::drainPostedEvents());
        // The newer keypad shows the pressed look only; the older one runs the whole press.
        QStringList seen = recorder.calls;
        // The order between two devices is not fixed, so both lists are sorted before comparing.
        // This also gives up checking the order within one device.
        seen.sort();
        QStringList want{QStringLiteral("look1") + at(QStringLiteral("SN1"), third1),
                         QStringLiteral("send") + at(QStringLiteral("SN1"), third1),
                         QStringLiteral("press(1,1,50,'',-1)") + at(QStringLiteral("SN2"), third2),
                         QStringLiteral("update") + at(QStringLiteral("SN2"), third2),
                         QStringLiteral("send") + at(QStringLiteral("SN2"), third2)};
        want.sort();
        QCOMPARE(seen, want);
    }

    // Code 178 switches strip mode on and 177 switches it off, for this model and serial. The
    // calls are direct, so the mode can be read right after each one.
    void stripModeButtonTogglesStripMode()
    {
        const QString model = QStringLiteral("Zatrek77Pro");
        const QString serial = QStringLiteral("SN1");
        const auto pad = KXVirtualDevices::add(model, serial, nullptr, false);
        QVERIFY(pad);
        KXActionCanvasWidget canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(model, serial);
        const QPointer<KXDevice> device = openOnPad(*view, model, serial);
        QVERIFY(device);

        // The mode must be off at the start, or the check after code 178 would pass without the
        // button having done anything.
        QVERIFY(!Utilities::isTouchBarMode(model, serial));
        canvas.handleKeyEvents(device, 178, 1);
        QVERIFY(Utilities::isTouchBarMode(model, serial));
        // Locked: the button does nothing.
        recorder.screenLocked = true;
        canvas.handleKeyEvents(device, 177, 1);
        QVERIFY(Utilities::isTouchBarMode(model, serial));
        recorder.screenLocked = false;
        // The same event that was ignored under the lock now works, which shows that the lock
        // stopped it and not the code or the device.
        canvas.handleKeyEvents(device, 177, 1);
        QVERIFY(!Utilities::isTouchBarMode(model, serial));
    }

    void stripTouchesPressTheItemUnderTheFinger()
    {
        const QString model = QStringLiteral("Zatrek77Pro");
        const QString serial = QStringLiteral("SN1");
        const auto pad = KXVirtualDevices::add(model, serial, nullptr, false);
        QVERIFY(pad);
        TestCanvas canvas;
        auto *view = new TestView(model, serial, &canvas);
        canvas.adopt(view);
        view->addCell(1);
        const QList<KXActionCanvasLabel *> items = view->setStripItems(
            QJsonArray{QJsonObject{{QStringLiteral("UUID"), QStringLiteral("com.x.a")},
                                   {QStringLiteral("ActionID"), QStringLiteral("id-a")}},
                       QJsonObject{{QStringLiteral("UUID"), QStringLiteral("com.x.b")},
                                   {QStringLiteral("ActionID"), QStringLiteral("id-b")}}});
        // Guards the reads of the second item below.
        QCOMPARE(items.size(), 2);
        const QPointer<KXDevice> device = openOnPad(*view, model, serial);
        QVERIFY(device);

        KXCellServicesStandIn cells;
        const QList<KXActionCanvasLabel *> &downs = cells.stripKeyDowns;
        const QList<KXActionCanvasLabel *> &ups = cells.stripKeyUps;

        Utilities::setTouchBarMode(model, serial, true);
        // Aims at the second item, so a dispatch that picked the first one regardless of position
        // would fail.
        const int x = StripTest::deviceXOf(items.at(1));
        // The three codes form one touch at the same x: 151 notes the position, 152 presses the
        // item and 153 releases it. One down and one up must result, both on the second item.
        canvas.handleKeyEvents(device, 151, x);
        canvas.handleKeyEvents(device, 152, x);
        canvas.handleKeyEvents(device, 153, x);
        QCOMPARE(downs, QList<KXActionCanvasLabel *>{items.at(1)});
        QCOMPARE(ups, QList<KXActionCanvasLabel *>{items.at(1)});

        recorder.screenLocked = true;
        // Repeats the down event that worked above; the size staying at 1 shows that the lock
        // swallowed it.
        canvas.handleKeyEvents(device, 152, x);
        QCOMPARE(downs.size(), 1);
        recorder.screenLocked = false;

        // Out of strip mode the strip codes reach only the key lookup.
        Utilities::setTouchBarMode(model, serial, false);
        canvas.handleKeyEvents(device, 152, x);
        QCOMPARE(downs.size(), 1);
    }

    // Covers both ways an event can lack a target: no device at all, and a device whose view does
    // not belong to this canvas.
    void eventsWithoutViewOrDeviceAreDropped()
    {
        KXActionCanvasWidget canvas;
        QSignalSpy logs(&canvas, &KXActionCanvasWidget::sigPrintLog);
        canvas.handleKeyEvents(nullptr, 3, 1);
        // A device no view shows.
        const auto pad = KXVirtualDevices::add(QStringLiteral("Xustor338V3"), QStringLiteral("SN9"), nullptr, false);
        QVERIFY(pad);
        // This view opens the device but is never put into the canvas's list, so the canvas has no
        // view to match the device with.
        TestView other(QStringLiteral("Xustor338V3"), QStringLiteral("SN9"));
        const QPointer<KXDevice> device = openOnPad(other, QStringLiteral("Xustor338V3"), QStringLiteral("SN9"));
        QVERIFY(device);
        canvas.handleKeyEvents(device, 3, 1);
        // Counts log lines of any kind, not just key lines: a dropped event must leave the log
        // empty.
        QCOMPARE(logs.count(), 0);
        QVERIFY(recorder.calls.isEmpty());
    }

    void keyboardStateReport_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("acts");
        QTest::addColumn<int>("windowsLayout");
        QTest::newRow("W") << int('W') << true << 1;
        // 0x157 has the low byte 0x57, which is 'W', so it must behave exactly as the row above.
        QTest::newRow("only the low byte counts") << 0x157 << true << 1;
        QTest::newRow("M") << int('M') << true << 0;
        // The -1 is a filler: a code that does not act ends the test before the layout is
        // compared.
        QTest::newRow("A") << 0x41 << false << -1;
    }
    void keyboardStateReport()
    {
        QFETCH(int, code);
        QFETCH(bool, acts);
        QFETCH(int, windowsLayout);

        TestCanvas canvas;
        // Asked before any view exists, so the answer depends on the code alone.
        QCOMPARE(canvas.IshandleYiflan8ProSignal(code, 0), acts);
        // Without a current view nothing happens.
        canvas.handleYiflan8ProSignal(code, 0x030201);

        auto *view = new TestView(QStringLiteral("Yiflan8Pro"), QStringLiteral("SN1"), &canvas);
        canvas.adopt(view);
        canvas.setCurrentView(view);
        // Values and layout are noted beforehand, because a code that does not act must leave both
        // as they were.
        const QList<int> before = view->keyboardValues();
        const int layoutBefore = view->windowsLayout();
        canvas.handleYiflan8ProSignal(code, 0x030201);
        if (!acts) {
            QCOMPARE(view->keyboardValues(), before);
            QCOMPARE(view->windowsLayout(), layoutBefore);
            return;
        }
        // The state arrives packed with the lowest byte first: 0x030201 unpacks to 1, 2, 3.
        QCOMPARE(view->keyboardValues().mid(0, 3), (QList<int>{1, 2, 3}));
        QCOMPARE(view->windowsLayout(), windowsLayout);
    }

    void handleKeyEventsThreadDoesNothing()
    {
        KXActionCanvasWidget canvas;
        QVERIFY(!canvas.handleKeyEventsThread());
    }
};

KX_TEST(TestCanvasInput)
#include "tst_canvasinput.moc"

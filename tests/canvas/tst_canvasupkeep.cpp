/*
 * Exercises a canvas from outside through three routes: mouse and drop events, its redraw and
 * resend slots, and the opening of a virtual device. The data-driven tests turn what happens into
 * flags, counters or a list of short texts, which is compared with the row's expected values. For
 * the slots and the start-up the order of that list matters as much as its content. The service
 * providers, the keyboard delay and the usbConnected flag are shared between tests, so init and
 * cleanup put them back around each one.
 */
#include "kxtestenv.h"
#include "kxviewservicesstandin.h"

#include "../device/deviceviewtesthelpers.h"
#include "canvascoretesthelpers.h"

#include "canvas/kxactioncanvaswidget.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

using namespace DeviceViewTest;

namespace {

// Lets a test put its own views into the canvas's list and choose the current one, in place of
// going through createDeviceWidget. Adopting just appends the pointer; the tests also pass the
// canvas to the view's constructor.
class TestCanvas : public KXActionCanvasWidget
{
public:
    using KXActionCanvasWidget::KXActionCanvasWidget;
    void adopt(KXDeviceDisplayWidget *view) { deviceWidgetList.append(view); }
    void setCurrentView(KXDeviceDisplayWidget *view) { currentDisplayWidget = view; }
};

// A widget that counts the mouse and drop events that reach it.
class Target : public QWidget
{
public:
    int received = 0;

protected:
    // Qt runs event filters before event(), so a filter that swallowed the event would leave the
    // counter at 0.
    bool event(QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::Drop)
            ++received;
        return QWidget::event(event);
    }
};

// Sends the event synchronously, so its effects can be checked on the next line. As in Qt's own
// events, a press lists its button among those held down, while a release names the button but
// holds none.
bool sendMouse(QObject *to, QEvent::Type type, Qt::MouseButton button)
{
    QMouseEvent event(type, QPointF(2, 2), QPointF(2, 2), button,
                      type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton, Qt::NoModifier);
    return QCoreApplication::sendEvent(to, &event);
}

} // namespace

// The canvas's own widget events, its redraw and resend slots, and the start-up of a device
// that has just become ready.
class TestCanvasUpkeep : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        // A static flag outlives the views of one test. A 1 left behind by the keyboard row
        // without an entry would otherwise carry over into the next row.
        KXDeviceDisplayWidget::usbConnected = false;
    }
    void cleanup()
    {
        // The start-up test registers a local object for these two services, and that object is
        // gone when cleanup runs. They have to be replaced here, before other code asks for them.
        KXWindowServicesQuiet::provideInstead<PluginConnectionServices>();
        KXWindowServicesQuiet::provideInstead<CanvasWindowServices>();
        // Undoes the 20 that the start-up test sets.
        KXActionCanvasWidget::setKeyboardStartupDelayForTesting(100);
        KXVirtualDevices::clear();
        KXDeviceDisplayWidget::usbConnected = false;
    }

    // Pressed cells of the shown device are released by a press on the canvas (any button) and
    // by a drop, a left press or a right release on the other watched objects; the events still
    // reach their objects.
    void clicksReleasePressedCells_data()
    {
        QTest::addColumn<bool>("onCanvas");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("releases");

        const int press = QEvent::MouseButtonPress;
        const int release = QEvent::MouseButtonRelease;
        QTest::newRow("canvas, left press") << true << press << int(Qt::LeftButton) << true;
        QTest::newRow("canvas, right press") << true << press << int(Qt::RightButton) << true;
        QTest::newRow("canvas, left release") << true << release << int(Qt::LeftButton) << false;
        QTest::newRow("other, left press") << false << press << int(Qt::LeftButton) << true;
        QTest::newRow("other, right press") << false << press << int(Qt::RightButton) << false;
        QTest::newRow("other, right release") << false << release << int(Qt::RightButton) << true;
        QTest::newRow("other, left release") << false << release << int(Qt::LeftButton) << false;
        QTest::newRow("other, drop") << false << int(QEvent::Drop) << 0 << true;
    }
    void clicksReleasePressedCells()
    {
        QFETCH(bool, onCanvas);
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(bool, releases);

        KXViewServicesStandIn services;
        // A reference, so the comparison after the event reads the counter's current value and not
        // a copy taken at the start.
        const int &tips = services.selectActionTips;

        TestCanvas canvas;
        auto *view = new TestView(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"), &canvas);
        canvas.adopt(view);
        // The release applies to the shown device, so the view must be the current one and not
        // merely in the list.
        canvas.setCurrentView(view);
        KXActionCanvasLabel *pressed = view->addCell(1);
        // This cell is never put into the click style; the check at the end shows that the event
        // does not switch it on.
        KXActionCanvasLabel *idle = view->addCell(2);
        pressed->changeToClickStyles();
        QVERIFY(pressed->isOnClickStyles());
        Target other;
        // Stands for the other objects the canvas watches: their events come to the canvas through
        // its event filter, not through its own handlers.
        other.installEventFilter(&canvas);

        // The cast gives both branches one type; TestCanvas * and Target * do not convert to each
        // other.
        QObject *to = onCanvas ? static_cast<QObject *>(&canvas) : &other;
        if (type == QEvent::Drop) {
            // Qt delivers a drop only while a drag runs; the filter is handed it as Qt would.
            QMimeData data;
            QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
            // A result of false tells Qt to pass the event on to its object, which is what keeps
            // the drop from being swallowed.
            QVERIFY(!canvas.eventFilter(to, &drop));
        } else {
            sendMouse(to, QEvent::Type(type), Qt::MouseButton(button));
        }
        QCOMPARE(!pressed->isOnClickStyles(), releases);
        // A release has to ask for the action tips exactly once, and an event that releases
        // nothing must not ask for them.
        QCOMPARE(tips, releases ? 1 : 0);
        QVERIFY(!idle->isOnClickStyles());
        // The drop was handed straight to the filter and the canvas rows send nothing to this
        // widget, so neither can raise its counter.
        if (!onCanvas && type != QEvent::Drop)
            QCOMPARE(other.received, 1);
    }

    // A press on the canvas takes the keyboard focus from wherever it was in its window.
    void pressOnCanvasTakesFocus()
    {
        KXActionCanvasWidget canvas;
        auto *field = new QLineEdit(&canvas);
        canvas.resize(80, 80);
        canvas.show();
        QVERIFY(KXTest::waitForExposed(&canvas));
        field->setFocus();
        // For a window, focusWidget() gives the child that would have the focus once the window is
        // active, so the check does not depend on the desktop activating it.
        QCOMPARE(canvas.focusWidget(), field);

        sendMouse(&canvas, QEvent::MouseButtonPress, Qt::LeftButton);
        QCOMPARE(canvas.focusWidget(), &canvas);
    }

    // The canvas paints the frame and background its style sheet gives it.
    void styleSheetBackgroundIsPainted()
    {
        KXActionCanvasWidget canvas;
        canvas.setObjectName(QStringLiteral("canvasUnderTest"));
        // The selector names the object, so the rule applies to the canvas alone. With a border of
        // 6 pixels, the point (2, 2) lies in the frame and (30, 30) in the middle of the
        // background.
        canvas.setStyleSheet(QStringLiteral(
            "#canvasUnderTest { background-color: rgb(10, 200, 30); border: 6px solid rgb(200, 20, 90); }"));
        canvas.resize(60, 60);
        const QImage image = canvas.grab().toImage();
        QCOMPARE(image.pixelColor(2, 2), QColor(200, 20, 90));
        QCOMPARE(image.pixelColor(30, 30), QColor(10, 200, 30));
    }

    // Each redraw and resend slot reaches the views it names and no other; the device keypads
    // receive the resent keys.
    void refreshSlotsResendWhatTheyName_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<bool>("withCurrent");
        QTest::addColumn<QStringList>("expected");

        const QStringList none;
        QTest::newRow("refresh first device") << "refresh:SN1" << true << QStringList{"refresh SN1"};
        QTest::newRow("refresh second device") << "refresh:SN2" << true << QStringList{"refresh SN2"};
        QTest::newRow("refresh no device") << "refresh:" << true << none;
        QTest::newRow("refresh all") << "all" << true << QStringList{"refresh SN1", "refresh SN2"};
        // The current view is the second one, so a slot that took the first view in the list would
        // fail here.
        QTest::newRow("current view") << "current" << true << QStringList{"redraw SN2", "refresh SN2"};
        QTest::newRow("no current view") << "current" << false << none;
        QTest::newRow("redraw all") << "redrawAll" << false
                                    << QStringList{"redraw SN1", "refresh SN1", "redraw SN2", "refresh SN2"};
    }
    // Builds two open keypads, runs one slot and checks it at both ends: the signals the views
    // emit and the operations the virtual keypads record.
    void refreshSlotsResendWhatTheyName()
    {
        QFETCH(QString, slot);
        QFETCH(bool, withCurrent);
        QFETCH(QStringList, expected);

        const QString model = QStringLiteral("Xustor338V3");
        TestCanvas canvas;
        QStringList seen;
        QMap<QString, std::shared_ptr<KXVirtualDevice>> pads;
        QMap<QString, QPointer<KXDevice>> devices;
        for (const QString &sn : {QStringLiteral("SN1"), QStringLiteral("SN2")}) {
            pads[sn] = KXVirtualDevices::add(model, sn, nullptr, false);
            QVERIFY(pads[sn]);
            auto *view = new TestView(model, sn, &canvas);
            canvas.adopt(view);
            if (withCurrent && sn == QLatin1String("SN2"))
                canvas.setCurrentView(view);
            // One of the two cells reports its redraw, so redrawing a whole view adds a single
            // entry to the list.
            connect(view->addCell(1), &KXActionCanvasLabel::sigUpdateThisPixmap, this,
                    [&seen, sn] { seen << QStringLiteral("redraw ") + sn; });
            view->addCell(2);
            connect(view, &KXDeviceDisplayWidget::sigPrintLog, this, [&seen, sn](const QString &text) {
                if (text == QLatin1String("refreshDisplay"))
                    seen << QStringLiteral("refresh ") + sn;
            });
            devices[sn] = openOnPad(*view, model, sn);
            QVERIFY(devices[sn] && devices[sn]->isHidDeviceOpen());
            // Opening the device sets its brightness, and that reaches the keypad with a delay.
            // Waiting for it before the log is cleared keeps operations from the opening out of
            // the counts below.
            QTRY_COMPARE(operationCount(*pads[sn], KXDeviceOperation::Brightness), 1);
            pads[sn]->clearLog();
        }

        // The prefix is eight characters long, so mid(8) leaves the serial: "refresh:SN2" gives
        // "SN2". With nothing after the colon the map has no such entry and returns a null
        // pointer, which is the row without a device.
        if (slot.startsWith(QLatin1String("refresh:")))
            canvas.refreshDisplay(devices.value(slot.mid(8)));
        else if (slot == QLatin1String("all"))
            canvas.refreshAllDisplay();
        else if (slot == QLatin1String("current"))
            canvas.updatecurrentDisplayWidget();
        else
            canvas.updateAllAndDeviceDisplayWidget();
        // Compared without waiting: the views have to be redrawn and refreshed within the call
        // itself, one view after the other in list order.
        QCOMPARE(seen, expected);

        for (const QString &sn : {QStringLiteral("SN1"), QStringLiteral("SN2")}) {
            const int resent = expected.contains(QStringLiteral("refresh ") + sn) ? 1 : 0;
            // A refreshed keypad gets one clearing of its key images. The wait is needed because
            // the operations arrive after the slot has returned.
            QTRY_COMPARE(operationCount(*pads[sn], KXDeviceOperation::ClearAllKeyImages), resent);
        }
        // A wait for a count of 0 succeeds at once, before a late operation could show up. For the
        // first keypad the count is therefore taken again once its records are known to have
        // arrived.
        QVERIFY(KXTest::recordsArrived(devices.value(QStringLiteral("SN1")), *pads.value(QStringLiteral("SN1"))));
        QCOMPARE(operationCount(*pads.value("SN1"), KXDeviceOperation::ClearAllKeyImages),
                 expected.contains(QStringLiteral("refresh SN1")) ? 1 : 0);
    }

    // Once a device is ready, what follows depends on its model: keypads are redrawn at once;
    // background models also get their stored background and, a little later, their video; mode
    // models get their display mode at once and are redrawn later; a keyboard waits, re-selects
    // the profile panel's entry when there is one and is redrawn then. The plugins hear of the
    // device in every case.
    void startUpAfterTheDeviceIsReady_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("entry"); // the profile panel's current entry (-1: none)
        // The entries are in the order they must occur. The last one, "usb 0" or "usb 1", is the
        // flag's value at the end of the test and is added by the test itself.
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("keypad") << "Xustor338V3" << -1 << QStringList{"ready", "refresh", "announce", "usb 0"};
        QTest::newRow("background model")
            << "Zatrek77Pro" << -1 << QStringList{"ready", "background", "refresh", "announce", "video", "usb 0"};
        QTest::newRow("background family by origin")
            << "ZETOLBajem90" << -1 << QStringList{"ready", "background", "refresh", "announce", "video", "usb 0"};
        // Here "refresh" comes after "announce", because the redraw is delayed while the plugins
        // are told at once.
        QTest::newRow("mode model") << "Kvasal-Mequal71" << -1 << QStringList{"ready", "announce", "refresh", "usb 0"};
        QTest::newRow("keyboard, first entry")
            << "Yiflan8Pro" << 0 << QStringList{"keyboard", "ready", "click", "refresh usb 0", "announce", "usb 0"};
        // Differs from the row above in the flag at the time of the redraw: 0 for the first entry,
        // 1 for a later one. Both end with the flag at 0.
        QTest::newRow("keyboard, later entry")
            << "Yiflan8Pro" << 2 << QStringList{"keyboard", "ready", "click", "refresh usb 1", "announce", "usb 0"};
        // Without an entry there is no click and no redraw, and the flag is still 1 at the end.
        QTest::newRow("keyboard, no entry")
            << "Yiflan8Pro" << -1 << QStringList{"keyboard", "ready", "announce", "usb 1"};
    }
    void startUpAfterTheDeviceIsReady()
    {
        QFETCH(QString, model);
        QFETCH(int, entry);
        QFETCH(QStringList, expected);

        QStringList seen;
        QElapsedTimer sinceReady;
        qint64 refreshAfter = -1;
        qint64 videoAfter = -1;
        // The plugin server and the window, as the start-up reaches them, in one list.
        struct StartUpNeighbours : PluginConnectionServices, CanvasWindowServices
        {
            // Holds references to the test's locals, which are declared earlier and so outlive
            // this object.
            StartUpNeighbours(QStringList &seen, QElapsedTimer &sinceReady, qint64 &videoAfter, int entry)
                : seen(seen)
                , sinceReady(sinceReady)
                , videoAfter(videoAfter)
                , entry(entry)
            {
            }
            void onKeyBoardDeviceConnect(int, int) override { seen << QStringLiteral("keyboard"); }
            void deviceDidConnect(const QString &, const QString &, const QString &serial) override
            {
                seen << QStringLiteral("announce");
                // Kept apart from the list so that the expected texts need no serial; the serials
                // are checked at the end.
                announcedSerials << serial;
            }
            void deviceDidDisconnect(const QString &, const QString &) override {}
            void lockScreen(const QString &, const QString &) override {}
            void unLockScreen(const QString &, const QString &) override {}

            bool isScreenLock() const override { return false; }
            void importDefaultProfiles(const QString &, const QString &) override {}
            // Decides which way a keyboard's start-up goes: -1 stands for a panel without a
            // current entry.
            int currentProfileEntryPosition() override { return entry; }
            void clickCurrentProfileEntry() override { seen << QStringLiteral("click"); }
            void upDateBackGroundUI(KXDeviceDisplayWidget *) override { seen << QStringLiteral("background"); }
            void upDateBackGroundVedio(KXDeviceDisplayWidget *) override
            {
                seen << QStringLiteral("video");
                videoAfter = sinceReady.elapsed();
            }
            void restartBackgroundVideo(KXDeviceDisplayWidget *) override {}

            QStringList &seen;
            QElapsedTimer &sinceReady;
            qint64 &videoAfter;
            const int entry;
            QStringList announcedSerials;
        } neighbours(seen, sinceReady, videoAfter, entry);
        // The same object is registered under both interfaces, so calls from either side land in
        // one list and their order can be compared. This has to happen before the device opens and
        // the start-up looks for the services.
        KXServices::provide<PluginConnectionServices>(&neighbours);
        KXServices::provide<CanvasWindowServices>(&neighbours);
        KXActionCanvasWidget::setKeyboardStartupDelayForTesting(20);

        const auto pad = KXVirtualDevices::add(model, QStringLiteral("SN1"), nullptr, false);
        QVERIFY(pad);
        KXActionCanvasWidget canvas;
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(model, QStringLiteral("SN1"));
        QVERIFY(view);
        const bool keyboard = model.startsWith(QLatin1String("Yiflan8"));
        // Marks the zero point for the measured delays. The running clock also serves as the gate
        // for the refresh handler below, which ignores redraws until it has been started.
        connect(&canvas, &KXActionCanvasWidget::sigDeviceConnected, this, [&] {
            seen << QStringLiteral("ready");
            sinceReady.start();
        });
        connect(view, &KXDeviceDisplayWidget::sigPrintLog, this, [&](const QString &text) {
            // Only what follows the device's ready signal (opening may redraw on its own).
            if (text != QLatin1String("refreshDisplay") || !sinceReady.isValid())
                return;
            if (keyboard) {
                // The flag is read at the moment of the redraw, since it can change again before
                // the test ends.
                seen << QStringLiteral("refresh usb %1").arg(int(KXDeviceDisplayWidget::usbConnected));
            } else {
                seen << QStringLiteral("refresh");
                if (refreshAfter < 0)
                    refreshAfter = sinceReady.elapsed();
            }
        });

        QVERIFY(openOnPad(*view, model, QStringLiteral("SN1"))->isHidDeviceOpen());
        QTRY_VERIFY(seen.contains(QStringLiteral("announce")));
        // One less than expected, as the closing "usb" entry is not added until after the wait.
        // For the plain keypad that means three of four entries.
        QTRY_VERIFY(seen.size() >= expected.size() - 1);
        // Past the start's own delays (the keyboard's 20 ms, a video's 50 ms).
        QVERIFY(KXTest::passDelay(300));
        // Added after the pause, so it shows the value the flag settles on; an extra entry that
        // arrived during the pause would also make the comparison fail.
        seen << QStringLiteral("usb %1").arg(int(KXDeviceDisplayWidget::usbConnected));
        QCOMPARE(seen, expected);
        for (const QString &serial : std::as_const(neighbours.announcedSerials))
            QCOMPARE(serial, QStringLiteral("SN1"));

        // The video starts a moment after the still background; the mode model's redraw waits
        // longer, and its keypad has its stored display mode by then.
        if (seen.contains(QStringLiteral("video")))
            QVERIFY2(videoAfter >= 40, qPrintable(QString::number(videoAfter)));
        // The lower bound also catches a redraw that never came, because refreshAfter would still
        // be -1. The command count is polled, as the keypad may record the mode command later than
        // the canvas sends it.
        if (model == QLatin1String("Kvasal-Mequal71")) {
            QVERIFY2(refreshAfter >= 150, qPrintable(QString::number(refreshAfter)));
            QTRY_VERIFY(CanvasCoreTest::commandCount(*pad, "MOD") >= 1);
        }
    }
};

KX_TEST(TestCanvasUpkeep)
#include "tst_canvasupkeep.moc"

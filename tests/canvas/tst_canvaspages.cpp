#include "kxtestenv.h"
#include "kxviewservicesstandin.h"

#include "../app/apptestsupport.h"
#include "../device/deviceviewtesthelpers.h"
#include "inputtesthelpers.h"

#include "canvas/kxactioncanvaswidget.h"
#include "devicemodel/utilities_keylayout.h"

#include <QTest>

#include <memory>

using namespace DeviceViewTest;
using InputTest::CellRecorder;

namespace {

class TestCanvas : public KXActionCanvasWidget
{
public:
    using KXActionCanvasWidget::KXActionCanvasWidget;
    void adopt(KXDeviceDisplayWidget *view) { deviceWidgetList.append(view); }
};

// A page bar that writes down the moves asked of it: "<serial number> step <-1|1>" or
// "<serial number> page <n>".
class RecordingPageBar final : public PageBar
{
public:
    RecordingPageBar(KXDeviceDisplayWidget *view, QStringList *moves)
        : PageBar(view)
        , view(view)
        , moves(moves)
    {
    }

    void loadMainProfile(const QString &, const QString &, const QString &, const QString &, int) override {}
    void setCurrentProfile(const QString &, const QString &) override {}
    void previousPage() override { record(QStringLiteral("step -1")); }
    void nextPage() override { record(QStringLiteral("step 1")); }
    void gotoPage(int page) override { record(QStringLiteral("page %1").arg(page)); }
    void setAddPageVisible(bool) override {}

private:
    void record(const QString &move) { moves->append(view->getCurrentDeviceSerialNumber() + QLatin1Char(' ') + move); }

    KXDeviceDisplayWidget *view;
    QStringList *moves;
};

class RecordingPageBars final : public KXViewServicesStandIn
{
public:
    PageBar *createPageBar(KXDeviceDisplayWidget *view) override { return new RecordingPageBar(view, &moves); }

    QStringList moves;
};

} // namespace

// Page moves reach the view of the device that asked for them, and the main window's screen
// lock holds back key presses.
class TestCanvasPages : public QObject
{
    Q_OBJECT

    RecordingPageBars pageBars;
    QStringList &moves = pageBars.moves;

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        moves.clear();
    }
    void cleanup()
    {
        CellRecorder::uninstall();
        KXVirtualDevices::clear();
    }

    // Two keypads of one model open at once: a move asked for by one (through its side buttons
    // or directly) moves that keypad's view only.
    void pageMoveReachesOnlyThatDevice_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("code"); // side button, or page number for "goto"
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("expected");

        QTest::newRow("previous-page button, second keypad") << "key" << 36 << 1 << "SN2"
                                                             << "SN2 step -1";
        QTest::newRow("next-page button, first keypad") << "key" << 38 << 2 << "SN1"
                                                        << "SN1 step 1";
        QTest::newRow("first-page button, second keypad") << "key" << 37 << 1 << "SN2"
                                                          << "SN2 page 1";
        QTest::newRow("previous page, first keypad") << "previous" << 0 << 0 << "SN1"
                                                     << "SN1 step -1";
        QTest::newRow("next page, second keypad") << "next" << 0 << 0 << "SN2"
                                                  << "SN2 step 1";
        QTest::newRow("page 3, second keypad") << "goto" << 3 << 0 << "SN2"
                                               << "SN2 page 3";
    }
    void pageMoveReachesOnlyThatDevice()
    {
        QFETCH(QString, how);
        QFETCH(int, code);
        QFETCH(int, value);
        QFETCH(QString, serial);
        QFETCH(QString, expected);

        CellRecorder cells;
        cells.install();
        const QString model = QStringLiteral("Bajem90");
        TestCanvas canvas;
        QMap<QString, QPointer<KXDevice>> devices;
        for (const QString &sn : {QStringLiteral("SN1"), QStringLiteral("SN2")}) {
            QVERIFY(KXVirtualDevices::add(model, sn, nullptr, false));
            auto *view = new TestView(model, sn, &canvas);
            // The replica as the canvas builds it, page bar included.
            view->initWidget(model, 2);
            canvas.adopt(view);
            devices[sn] = openOnPad(*view, model, sn);
            QVERIFY(devices[sn] && devices[sn]->isHidDeviceOpen());
        }

        KXDevice *device = devices.value(serial);
        if (how == QLatin1String("key"))
            canvas.handleKeyEvents(device, code, value);
        else if (how == QLatin1String("previous"))
            canvas.gotoPreviousPage(device);
        else if (how == QLatin1String("next"))
            canvas.gotoNextPage(device);
        else
            canvas.gotoPage(device, code);
        QCOMPARE(moves, QStringList{expected});
        // A page button is not a key: no cell ran.
        QCOMPARE(cells.calls, QStringList());
    }

    // A device that no view shows, and no device at all while every view has its own, move no
    // page.
    void pageMoveForAnUnshownDeviceDoesNothing()
    {
        const QString model = QStringLiteral("Xustor338V3");
        QVERIFY(KXVirtualDevices::add(model, QStringLiteral("SN1"), nullptr, false));
        QVERIFY(KXVirtualDevices::add(model, QStringLiteral("SN2"), nullptr, false));
        TestCanvas canvas;
        auto *shown = new TestView(model, QStringLiteral("SN1"), &canvas);
        shown->initWidget(model, 2);
        canvas.adopt(shown);
        QVERIFY(openOnPad(*shown, model, QStringLiteral("SN1")));
        TestView elsewhere(model, QStringLiteral("SN2"));
        const QPointer<KXDevice> stranger = openOnPad(elsewhere, model, QStringLiteral("SN2"));
        QVERIFY(stranger);

        canvas.gotoPage(stranger, 1);
        canvas.gotoNextPage(stranger);
        canvas.gotoPreviousPage(nullptr);
        QCOMPARE(moves, QStringList());
        canvas.gotoNextPage(shown->getCurrentDevice());
        QCOMPARE(moves, QStringList{QStringLiteral("SN1 step 1")});
    }

    // The canvas asks the window that answers for it whether the screen is locked: while that
    // window's screen is locked, a key press runs nothing.
    void mainWindowScreenLockHoldsKeysBack_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("knob keypad") << "Feflev961";
        QTest::newRow("key-map keypad") << "Xustor338V3";
    }
    void mainWindowScreenLockHoldsKeysBack()
    {
        QFETCH(QString, model);
        AppTest::resetSeams();
        auto window = std::make_unique<Kexora>();
        KXFakeSystemEventSource *source = KXFakeSystemEventSource::last();
        QVERIFY(source);
        CellRecorder cells;
        cells.install();

        const auto pad = KXVirtualDevices::add(model, QStringLiteral("SN1"), nullptr, false);
        QVERIFY(pad);
        auto *canvas = new KXActionCanvasWidget(window.get());
        // The window answers for every canvas, as it does for the one it makes itself.
        KXDeviceDisplayWidget *view = canvas->createDeviceWidget(model, QStringLiteral("SN1"));
        QVERIFY(view);
        QVERIFY(openOnPad(*view, model, QStringLiteral("SN1"))->isHidDeviceOpen());
        // The canvas takes each key event before this spy sees it.
        QueuedSpy keys(view, &KXDeviceDisplayWidget::sigHandleKeyEvents);

        // Unlocked: the press reaches its cell.
        QVERIFY(pad->pressKey(2));
        QTRY_COMPARE(keys.count(), 1);
        QVERIFY(!cells.calls.isEmpty());

        cells.calls.clear();
        source->lock();
        QVERIFY(window->isScreenLock());
        QVERIFY(pad->pressKey(1));
        QVERIFY(pad->releaseKey(1));
        QTRY_COMPARE(keys.count(), 3);
        QCOMPARE(cells.calls, QStringList());

        window.reset();
        AppTest::resetSeams();
    }
};

KX_TEST(TestCanvasPages)
#include "tst_canvaspages.moc"

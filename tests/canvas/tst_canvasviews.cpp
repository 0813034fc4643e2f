#include "kxtestenv.h"
#include "kxkeyboardsettingsstandin.h"

#include "canvascoretesthelpers.h"

#include "canvas/canvasstyle.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/utilities_settings.h"
#include "devicemodel/viewlayouts.h"
#include "edition/kxedition.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace CanvasCoreTest;
using ViewLayouts::LeftRightSwitch;

Q_DECLARE_METATYPE(ViewLayouts::LeftRightSwitch)

namespace {

// A canvas that lets one of its views go, as a change of a device's model key does.
class DroppingCanvas : public KXActionCanvasWidget
{
public:
    void dropView(KXDeviceDisplayWidget *view)
    {
        deviceWidgetList.removeAll(view);
        delete view;
    }
};

// Counts the queued calls delivered to an object and swallows them.
class QueuedCallCatcher : public QObject
{
public:
    int caught = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MetaCall)
            return false;
        ++caught;
        return true;
    }
};

// The cell's requests, sent from a worker thread as a running multi-action does.
void emitCellRequestsFromWorker(KXActionCanvasLabel *cell)
{
    const QString model = cell->record().getCurrentDeviceUUID();
    const QString serial = cell->record().getSerialNumber();
    QThread *worker = QThread::create([cell, model, serial] {
        emit cell->runner().sigSwitchToDefaultProfile(model, serial);
        emit cell->runner().sigSwitchToPreviousProfile(model, serial);
        emit cell->runner().sigSwitchToNextProfile(model, serial);
        emit cell->runner().sigStartAudioPlay(cell, -1);
        emit cell->runner().sigAdjustAudioPlayVolume(cell, QStringLiteral("id"), 0.5);
        emit cell->runner().sigStopAudioPlay(QStringLiteral("id"));
        emit cell->sigControllerChanged(QStringLiteral("Keypad"));
    });
    worker->start();
    worker->wait();
    delete worker;
}

} // namespace

class TestCanvasViews : public QObject
{
    Q_OBJECT

    // Keyboard views read the settings' keyboard system; these tests keep none.
    KXKeyboardSettingsStandIn keyboardSettings;

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        PluginRecorder::uninstall();
    }
    void cleanup() { KXVirtualDevices::clear(); }

    void modelGroupsGiveLayout_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<LeftRightSwitch>("leftRight");

        QTest::newRow("screen keypad") << "Kexora[Xustor338S]" << true << 0 << LeftRightSwitch::Leave;
        QTest::newRow("direction three") << "Xamon49" << true << 3 << LeftRightSwitch::Leave;
        QTest::newRow("plain keypad") << "Bajem90" << true << 2 << LeftRightSwitch::Leave;
        QTest::newRow("switch hidden") << "Drazuk639" << true << 2 << LeftRightSwitch::Hide;
        QTest::newRow("switch shown") << "Vipel107V3" << true << 2 << LeftRightSwitch::Show;
        QTest::newRow("switch shown, dash")
            << QString::fromUtf8("DAQUO\u2013Horxek32") << true << 2 << LeftRightSwitch::Show;
        QTest::newRow("family 13, unlisted") << "Bopuv401Device" << true << 2 << LeftRightSwitch::Leave;
        QTest::newRow("family 10, unlisted") << "ZETOLBajem90" << true << 2 << LeftRightSwitch::Leave;
        QTest::newRow("theme model") << "Kexora[Jubun170]" << true << 2 << LeftRightSwitch::Leave;
        QTest::newRow("trailing blank") << "Kvasal-Krezek7 " << true << 2 << LeftRightSwitch::Leave;
        QTest::newRow("lower case") << "kvasal-krezek7" << false << -1 << LeftRightSwitch::Leave;
        QTest::newRow("unknown") << "NoSuchPad" << false << -1 << LeftRightSwitch::Leave;
    }
    void modelGroupsGiveLayout()
    {
        QFETCH(QString, model);
        QFETCH(bool, supported);
        QFETCH(int, orientation);
        QFETCH(LeftRightSwitch, leftRight);

        const ViewLayouts::ViewLayout layout = ViewLayouts::viewLayout(model);
        QCOMPARE(layout.supported, supported);
        QCOMPARE(layout.orientation, orientation);
        QCOMPARE(layout.leftRight, leftRight);

        KXActionCanvasWidget canvas;
        QSignalSpy cellsSignal(&canvas, &KXActionCanvasWidget::sigConnectActionCanvasLabelSignal);
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(model, QStringLiteral("SN1"));
        QCOMPARE(view != nullptr, supported);
        QCOMPARE(canvas.getDeviceWidgetList().size(), supported ? 1 : 0);
        QCOMPARE(cellsSignal.count(), supported ? 1 : 0);
        if (view)
            QCOMPARE(view->getDisplayDirection(), orientation);
    }

    void styleSheetByEdition_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("background");
        QTest::newRow("default") << "Brenwick"
                                 << "#2D2D2D";
        QTest::newRow("deck") << "SKEGROV_DECK"
                              << "#323338";
        QTest::newRow("black") << "Kvotot"
                               << "#000000";
    }
    void styleSheetByEdition()
    {
        QFETCH(QString, edition);
        QFETCH(QString, background);
        QFile sheet(CanvasStyle::styleSheetResource(edition));
        QVERIFY2(sheet.open(QIODevice::ReadOnly), qPrintable(sheet.fileName()));
        const QString text = QString::fromUtf8(sheet.readAll());
        QVERIFY(text.contains(QStringLiteral("background-color: ") + background));
        QVERIFY(text.contains(QStringLiteral("logoDisplayLabel")));
        QVERIFY(text.contains(QStringLiteral("actionCanvasWidget55")));
    }

    // Only the black edition shows its logo band above the views.
    void logoBandOnlyForItsEdition()
    {
        {
            KXActionCanvasWidget canvas;
            QVERIFY(!canvas.findChild<QWidget *>(QStringLiteral("logoDisplayWidget")));
            QVERIFY(canvas.styleSheet().contains(QStringLiteral("#2D2D2D")));
            QCOMPARE(KXActionCanvasWidget::thisWidgetIntaface, &canvas);
        }
        QVERIFY(!KXActionCanvasWidget::thisWidgetIntaface);
        KXEdition::EditionKeyOverride edition(QStringLiteral("Kvotot_Link"));
        KXActionCanvasWidget canvas;
        QVERIFY(canvas.findChild<QWidget *>(QStringLiteral("logoDisplayWidget")));
        QVERIFY(canvas.findChild<QLabel *>(QStringLiteral("logoDisplayLabel")));
        QVERIFY(canvas.styleSheet().contains(QStringLiteral("#000000")));
    }

    void newViewsStartWithTheKeyboardChoices()
    {
        KXActionCanvasWidget canvas;
        canvas.setKeyboardIndexes(2, 1);
        KXDeviceDisplayWidget *view = canvas.createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("K1"));
        QVERIFY(view);
        QCOMPARE(view->getKeyboardLayoutIndex(), 2);
    }

    void registryKeepsOneViewPerDevice()
    {
        KXActionCanvasWidget canvas;
        canvas.updateCurrentWidgetDisplay(QStringLiteral("Xustor338V3"), QStringLiteral("A"), false);
        const QPointer<KXDeviceDisplayWidget> first = canvas.getCurrentDisplayWidget();
        QVERIFY(first);

        // Another serial of the same model is another device: a second view.
        canvas.updateCurrentWidgetDisplay(QStringLiteral("Xustor338V3"), QStringLiteral("B"), false);
        const QPointer<KXDeviceDisplayWidget> second = canvas.getCurrentDisplayWidget();
        QVERIFY(second && second != first);
        QCOMPARE(canvas.getDeviceWidgetList().size(), 2);
        QVERIFY(first->isHidden());
        QVERIFY(!second->isHidden());
        QCOMPARE(canvas.getDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("A")), first);

        // Cells of all views: the first view's, then the second's.
        QCOMPARE(canvas.getAllActionCanvasLabel(),
                 first->getActionCanvasLabelList() + second->getActionCanvasLabelList());

        // Selecting the first again reuses it.
        canvas.updateCurrentWidgetDisplay(QStringLiteral("Xustor338V3"), QStringLiteral("A"), false);
        QCOMPARE(canvas.getCurrentDisplayWidget(), first);
        QCOMPARE(canvas.getDeviceWidgetList().size(), 2);
        QVERIFY(second->isHidden());

        // An unsupported selection hides every view and leaves none current.
        canvas.updateCurrentWidgetDisplay(QStringLiteral("NoSuchPad"), QStringLiteral("A"), true);
        QVERIFY(!canvas.getCurrentDisplayWidget());
        QVERIFY(canvas.getCurrentDisplayActionCanvasLabel().isEmpty());
        QVERIFY(first->isHidden() && second->isHidden());
        QCOMPARE(canvas.getDeviceWidgetList().size(), 2);
        QVERIFY(!canvas.isDeviceConnected(QStringLiteral("Xustor338V3"), QStringLiteral("A")));
        QVERIFY(!canvas.isDeviceConnected(QStringLiteral("Xustor338V3"), QStringLiteral("C")));
    }

    void notificationsPassOnlyForTheCurrentDevice()
    {
        KXActionCanvasWidget canvas;
        canvas.updateCurrentWidgetDisplay(QStringLiteral("Xustor338V3"), QStringLiteral("A"), false);
        canvas.updateCurrentWidgetDisplay(QStringLiteral("Xustor338V3"), QStringLiteral("B"), false);
        QSignalSpy notices(&canvas, &KXActionCanvasWidget::sigDeviceDisconnectNotification);
        KXDeviceDisplayWidget *hidden = canvas.getDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("A"));
        KXDeviceDisplayWidget *shown = canvas.getCurrentDisplayWidget();
        emit hidden->sigSoftwareNotification(hidden->getCurrentDevice(), QStringLiteral("hidden"));
        emit shown->sigSoftwareNotification(shown->getCurrentDevice(), QStringLiteral("shown"));
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(1).toString(), QStringLiteral("shown"));
    }

    // A knob that changed a brightness has it stored for its own device, on the main thread.
    void knobProgressStoresTheDeviceBrightness()
    {
        KXActionCanvasWidget canvas;
        canvas.updateCurrentWidgetDisplay(QStringLiteral("Xustor338V3"), QStringLiteral("A"), false);
        KXDeviceDisplayWidget *view = canvas.getCurrentDisplayWidget();
        const QPointer<KXDevice> device = view->getCurrentDevice();
        device->setBrightness(42);
        QSignalSpy stored(&canvas, &KXActionCanvasWidget::sigUpdateSettingBrightDisply);
        KXActionCanvasLabel *cell = view->getActionCanvasLabelList().first();

        emit cell->runner().sigUpdateActionProgressDisplay(nullptr);
        emit cell->runner().sigUpdateActionProgressDisplay(device);
        QCOMPARE(stored.count(), 0); // queued: it runs once the event loop does
        QTRY_COMPARE(stored.count(), 1);
        QCOMPARE(stored.at(0), QVariantList({QStringLiteral("Xustor338V3"), device->serialNumber()}));
        QCOMPARE(Utilities::getDeviceBrightness(QString(), QStringLiteral("Xustor338V3"), device->serialNumber()), 42);
    }

    // Requests a cell sends from a worker thread arrive on the main thread, named by the cell.
    void workerRequestsOfACellReachTheCanvas()
    {
        KXActionCanvasWidget canvas;
        canvas.updateCurrentWidgetDisplay(QStringLiteral("Xustor338V3"), QStringLiteral("A"), false);
        KXActionCanvasLabel *cell = canvas.getCurrentDisplayWidget()->getActionCanvasLabelList().first();
        QSignalSpy next(&canvas, &KXActionCanvasWidget::sigSwitchToNextProfile);
        QSignalSpy controller(&canvas, &KXActionCanvasWidget::sigControllerChanged);

        emitCellRequestsFromWorker(cell);
        QCOMPARE(next.count(), 0);
        QTRY_COMPARE(next.count(), 1);
        QCOMPARE(next.at(0), QVariantList({QStringLiteral("Xustor338V3"), cell->record().getSerialNumber()}));
        QCOMPARE(controller.count(), 1);
        QCOMPARE(controller.at(0).at(0).toString(), QStringLiteral("Keypad"));
    }

    // A request still queued when its cell goes is dropped with the cell; run later it would
    // read the cell that is gone.
    void queuedRequestsGoWithTheirCell()
    {
        DroppingCanvas canvas;
        canvas.updateCurrentWidgetDisplay(QStringLiteral("Xustor338V3"), QStringLiteral("A"), false);
        KXDeviceDisplayWidget *view = canvas.getCurrentDisplayWidget();
        emitCellRequestsFromWorker(view->getActionCanvasLabelList().first());

        QueuedCallCatcher catcher;
        canvas.installEventFilter(&catcher);
        canvas.dropView(view);
        QCoreApplication::sendPostedEvents();
        canvas.removeEventFilter(&catcher);
        QCOMPARE(catcher.caught, 0);
    }

    void closeAllKeepsTheViews()
    {
        KXVirtualDevices::add(QStringLiteral("Xustor338V3"), QStringLiteral("A"), nullptr, false);
        KXVirtualDevices::add(QStringLiteral("Feflev961"), QStringLiteral("B"), nullptr, false);
        KXActionCanvasWidget canvas;
        const QPointer<KXDevice> a = reportDevice(canvas, QStringLiteral("Xustor338V3"), QStringLiteral("A"));
        const QPointer<KXDevice> b = reportDevice(canvas, QStringLiteral("Feflev961"), QStringLiteral("B"));
        QVERIFY(a && a->isHidDeviceOpen());
        QVERIFY(b && b->isHidDeviceOpen());
        QVERIFY(canvas.isDeviceConnected(QStringLiteral("Xustor338V3"), QStringLiteral("A")));

        canvas.closeAllDeviceConnected();
        QVERIFY(!a->isHidDeviceOpen());
        QVERIFY(!b->isHidDeviceOpen());
        QCOMPARE(canvas.getDeviceWidgetList().size(), 2);
        QVERIFY(!canvas.isDeviceConnected(QStringLiteral("Feflev961"), QStringLiteral("B")));
    }
};

KX_TEST(TestCanvasViews)
#include "tst_canvasviews.moc"

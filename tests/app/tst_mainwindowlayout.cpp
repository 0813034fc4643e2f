#include "kxtestenv.h"

#include "apptestsupport.h"

#include "app/kxdebugger.h"
#include "app/kxtoolbarwidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdeviceconnectlistwidget.h"
#include "device/kxdevicelistwidget.h"
#include "device/kxlightknolabel.h"
#include "edition/kxcoreconfiguration.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <memory>

// Stands in for the property inspector: the slots and signals the cells, knobs and strips are
// wired to, recording what reaches it.
class FakeInspector : public QObject
{
    Q_OBJECT
public:
    QStringList calls;
    int viewerCountReceivers() { return receivers(SIGNAL(viewersCountsChanged(QString))); }

signals:
    void sigWillDisappearForPrivatePluginAction(QString uuid, QString context);
    void sigWillAppearForPrivatePluginAction(QString uuid, QString context, QJsonObject settings);
    void viewersCountsChanged(QString count);

public slots:
    void showAddActionTipsWidget() { calls << "addTips"; }
    void showActionPropertyInspectorWidget(KXActionCanvasLabel *cell) { calls << "show:" + cell->objectName(); }
    void updatePropertyInspectorActionCanvasLabelPixmap(KXActionCanvasLabel *cell)
    {
        calls << "pixmap:" + cell->objectName();
    }
    void getYouTubeViewersCounts() { calls << "viewers"; }
    void showLightSettingWidget(KXLightKnoLabel *knob) { calls << "light:" + knob->objectName(); }
    void showTouchbarSettingWidget(KXActionCanvasLabel *cell) { calls << "strip:" + cell->objectName(); }
};

// The sub-windows of the main window, where they sit, and the wiring of new device views.
class TestMainWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        Kexora::testHooks().skipApplicationIconCache = true;
    }
    void cleanup() { AppTest::resetSeams(); }

    void subWindowsAndLayout()
    {
        Kexora window;
        KXActionCanvasWidget *canvas = window.actionCanvas();
        QVERIFY(canvas);
        QCOMPARE(canvas->parentWidget(), &window);
        QCOMPARE(canvas->minimumSize(), QSize(520, 340));
        QCOMPARE(KXActionCanvasWidget::thisWidgetIntaface, canvas);

        QVERIFY(window.debugger());
        QVERIFY(window.debugger()->isWindow());
        QVERIFY(window.debugger()->isHidden());

        KXDeviceConnectListWidget *switcher = window.deviceConnectList();
        QVERIFY(switcher);
        QCOMPARE(switcher->parentWidget(), &window);
        QVERIFY(switcher->isVisibleTo(&window));
        QWidget *filler = window.findChild<QWidget *>("topBarFiller");
        QVERIFY(filler);
        QCOMPARE(filler->styleSheet(), QString("background-color : #2D2D2D"));

        // Main row: left column, middle column (top bar, canvas), right column.
        auto *mainRow = qobject_cast<QHBoxLayout *>(window.layout());
        QVERIFY(mainRow);
        QCOMPARE(mainRow->contentsMargins(), QMargins(1, 1, 0, 1));
        QCOMPARE(mainRow->spacing(), 1);
        QCOMPARE(mainRow->count(), 3);
        QLayout *middle = mainRow->itemAt(1)->layout();
        QVERIFY(middle);
        QLayout *canvasBlock = middle->itemAt(0)->layout();
        QVERIFY(canvasBlock);
        QLayout *topBar = canvasBlock->itemAt(0)->layout();
        QVERIFY(topBar);
        // The left tool bar, the switcher, the filler, the right tool bar.
        QCOMPARE(topBar->itemAt(0)->widget(), static_cast<QWidget *>(window.toolbar()));
        QCOMPARE(topBar->itemAt(1)->widget(), switcher);
        QCOMPARE(topBar->itemAt(2)->widget(), filler);
        QCOMPARE(topBar->itemAt(3)->widget(), static_cast<QWidget *>(window.toolbarRight()));
        QCOMPARE(canvasBlock->itemAt(1)->widget(), canvas);
        QCOMPARE(mainRow->itemAt(2)->layout()->contentsMargins(), QMargins(1, 0, 1, 0));

        // The edition's sheet, as it stands in the resources.
        QFile sheet(Kexora::mainWidgetStyleSheetPath(KXCoreConfiguration::getSoftwareUUID()));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        QCOMPARE(window.styleSheet(), QString::fromUtf8(sheet.readAll()));
        QVERIFY(window.styleSheet().contains("#232323"));
    }

    void styleSheetPerEdition_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("colour");
        QTest::newRow("SKEGROV_DECK") << "SKEGROV_DECK" << ":/qss/MainWidget_SKEGROV_DECK.qss" << "#232323";
        QTest::newRow("Kvotot") << "Kvotot" << ":/qss/MainWidget_Kvotot.qss" << "#702979";
        QTest::newRow("not named") << "Brenwick" << ":/qss/MainWidget.qss" << "#232323";
    }
    void styleSheetPerEdition()
    {
        QFETCH(QString, edition);
        QFETCH(QString, path);
        QFETCH(QString, colour);
        QCOMPARE(Kexora::mainWidgetStyleSheetPath(edition), path);
        QFile sheet(path);
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(sheet.readAll()).contains(colour));
    }

    // The canvas's log lines reach the debug window while it is shown.
    void canvasLogReachesTheDebugWindow()
    {
        Kexora window;
        window.debugger()->show();
        emit window.actionCanvas()->sigPrintLog("canvas line 1");
        QVERIFY(window.debugger()->textView()->toPlainText().contains("canvas line 1"));
    }

    // The icons of installed applications are cached where the cells look for them.
    void applicationIconCache()
    {
        Kexora::testHooks().skipApplicationIconCache = false;
        Kexora window;
        QVERIFY(QFileInfo(KXActionCanvasLabel::appsImageFolder()).isDir());
    }

    // Every cell of a view is wired once; the inspector's viewer count reaches every cell wired.
    void cellsAreWiredOnce()
    {
        FakeInspector inspector;
        KXActionCanvasLabel first(nullptr);
        first.setObjectName("first");
        KXActionCanvasLabel second(nullptr);
        second.setObjectName("second");
        Kexora::wireActionCanvasLabels({&first, &second}, &inspector, nullptr);
        QCOMPARE(inspector.viewerCountReceivers(), 2);

        QSignalSpy disappear(&inspector, &FakeInspector::sigWillDisappearForPrivatePluginAction);
        emit first.sigWillDisappearForPrivatePluginAction("uuid.a", "ctx-1");
        QCOMPARE(disappear.count(), 1);
        QCOMPARE(disappear.at(0).at(1).toString(), QString("ctx-1"));
        QSignalSpy appear(&inspector, &FakeInspector::sigWillAppearForPrivatePluginAction);
        emit second.sigWillAppearForPrivatePluginAction("uuid.b", "ctx-2", QJsonObject{{"k", 1}});
        QCOMPARE(appear.count(), 1);
        QCOMPARE(appear.at(0).at(2).toJsonObject().value("k").toInt(), 1);

        emit second.sigShowActionPropertyInspectorWidget(&second);
        emit first.tryToUpdateChoosingLabelPixmap(&first);
        emit first.sigGetYouTubeViewersCounts();
        QCOMPARE(inspector.calls, (QStringList{"show:second", "pixmap:first", "viewers"}));

        // A second view's cells join; the first view's are not wired again.
        KXActionCanvasLabel third(nullptr);
        Kexora::wireActionCanvasLabels({&third}, &inspector, nullptr);
        QCOMPARE(inspector.viewerCountReceivers(), 3);
        inspector.calls.clear();
        emit first.sigGetYouTubeViewersCounts();
        QCOMPARE(inspector.calls, QStringList{"viewers"});
    }

    // Without an inspector nothing is wired to it, and nothing fails.
    void missingEndsConnectNothing()
    {
        KXActionCanvasLabel cell(nullptr);
        QCOMPARE(Kexora::wireActionCanvasLabels({&cell}, nullptr, nullptr), 0);
        QCOMPARE(Kexora::wireActionCanvasLabels({}, nullptr, nullptr), 0);
        QCOMPARE(Kexora::wireTouchbar(nullptr, nullptr), 0);
    }

    void knobsAndStripReachTheInspector()
    {
        FakeInspector inspector;
        KXLightKnoLabel knob(nullptr);
        knob.setObjectName("knob");
        Kexora::wireLightKnobs({&knob}, &inspector);
        emit knob.sigShowLightSettingWidget(&knob);

        KXActionTouchBarWidget strip(nullptr);
        KXActionCanvasLabel item(nullptr);
        item.setObjectName("item");
        Kexora::wireTouchbar(&strip, &inspector);
        emit strip.sigTouchbarCurrentItemChanged(&item);
        emit strip.sigTouchbarSettingShow(&item);
        emit strip.sigShowAddActionTipsWidget();
        QCOMPARE(inspector.calls, (QStringList{"light:knob", "show:item", "strip:item", "addTips"}));
    }
};

KX_TEST(TestMainWindowLayout)
#include "tst_mainwindowlayout.moc"

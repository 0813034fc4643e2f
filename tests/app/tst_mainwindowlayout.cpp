/*
 * Builds a real main window and checks where its sub-windows sit in the nested layouts, then
 * checks the static functions that connect cells, knobs and the touch strip to the inspector and
 * the relays. The wiring tests need no window: they pass widgets made on the stack to those
 * functions, emit a signal at one end and read the outcome at the other through a spy or a getter.
 * Where emitting is not wanted, the return value of disconnect() tells whether a connection was
 * there. The hooks are state shared by the whole process, so they are set before a window is built
 * and reset around each test.
 */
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
#include "inspector/forms/kxstreamingactions.h"
#include "inspector/kxpropertyinspectorwidget.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <memory>

// The sub-windows of the main window, where they sit, and the wiring of new device views.
class TestMainWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before each test function and again for each data row. The icon cache is
    // skipped here, and applicationIconCache turns it back on for itself.
    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        Kexora::testHooks().skipApplicationIconCache = true;
    }
    // Runs even when a failed check has returned early from the test, so a failure does not skip
    // the reset.
    void cleanup() { AppTest::resetSeams(); }

    void subWindowsAndLayout()
    {
        Kexora window;
        KXActionCanvasWidget *canvas = window.actionCanvas();
        QVERIFY(canvas);
        QCOMPARE(canvas->parentWidget(), &window);
        QCOMPARE(canvas->minimumSize(), QSize(520, 340));
        // The canvas is also reached through a static pointer, which must name the canvas of this
        // very window.
        QCOMPARE(KXActionCanvasWidget::thisWidgetIntaface, canvas);

        QVERIFY(window.debugger());
        // The debugger has to be a window of its own and must not open together with the main
        // window.
        QVERIFY(window.debugger()->isWindow());
        QVERIFY(window.debugger()->isHidden());

        KXDeviceConnectListWidget *switcher = window.deviceConnectList();
        QVERIFY(switcher);
        QCOMPARE(switcher->parentWidget(), &window);
        // The main window is never shown in this test, so isVisible() would be false here.
        // isVisibleTo() asks whether the switcher would appear once the window does.
        QVERIFY(switcher->isVisibleTo(&window));
        QWidget *filler = window.findChild<QWidget *>("topBarFiller");
        QVERIFY(filler);
        QCOMPARE(filler->styleSheet(), QString("background-color : #2D2D2D"));

        // Main row: left column, middle column (top bar, canvas), right column.
        auto *mainRow = qobject_cast<QHBoxLayout *>(window.layout());
        // The cast gives null for a layout of another class, so this checks the kind of layout as
        // well as its presence.
        QVERIFY(mainRow);
        QCOMPARE(mainRow->contentsMargins(), QMargins(1, 1, 0, 1));
        QCOMPARE(mainRow->spacing(), 1);
        // Checked before the items are taken: itemAt() gives null outside the range, and the lines
        // below use the items at 1 and 2 without a check of their own.
        QCOMPARE(mainRow->count(), 3);
        QLayout *middle = mainRow->itemAt(1)->layout();
        // layout() gives null when the item holds a widget or a spacer, so this also proves that
        // the middle column is a nested layout.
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

        // The edition's sheet, as it stands in the resources, then the dialogs' one.
        QFile sheet(Kexora::mainWidgetStyleSheetPath(KXCoreConfiguration::getSoftwareUUID()));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        QFile dialogs(Kexora::dialogsStyleSheetPath());
        QVERIFY(dialogs.open(QIODevice::ReadOnly));
        // With files reading A and B, the window's sheet must be A, a newline, B and a newline.
        // The order counts, because of two equally specific rules in a style sheet the later one
        // wins.
        QCOMPARE(window.styleSheet(), QString::fromUtf8(sheet.readAll()) + QLatin1Char('\n')
                                          + QString::fromUtf8(dialogs.readAll()) + QLatin1Char('\n'));
        // The comparison above would also hold for two empty files; the colour shows that real
        // rules were read.
        QVERIFY(window.styleSheet().contains("#232323"));
    }

    // One row per case: the edition's name, the resource expected for it and a colour that the
    // resource must contain.
    void styleSheetPerEdition_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("colour");
        QTest::newRow("SKEGROV_DECK") << "SKEGROV_DECK"
                                      << ":/qss/MainWidget_SKEGROV_DECK.qss"
                                      << "#232323";
        QTest::newRow("Kvotot") << "Kvotot"
                                << ":/qss/MainWidget_Kvotot.qss"
                                << "#702979";
        // An edition without a sheet of its own falls back to the plain MainWidget.qss instead of
        // a path built from its name.
        QTest::newRow("not named") << "Brenwick"
                                   << ":/qss/MainWidget.qss"
                                   << "#232323";
    }
    void styleSheetPerEdition()
    {
        QFETCH(QString, edition);
        QFETCH(QString, path);
        QFETCH(QString, colour);
        // The path is compared before the resource is opened, so a wrong choice of path and a
        // missing resource fail at different checks.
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
        // No event loop runs between the emit and the check, so the line has to be in the text
        // view by the time emit returns.
        emit window.actionCanvas()->sigPrintLog("canvas line 1");
        QVERIFY(window.debugger()->textView()->toPlainText().contains("canvas line 1"));
    }

    // The icons of installed applications are cached where the cells look for them.
    void applicationIconCache()
    {
        // Must change before the window is built, as the folder is looked for right after the
        // constructor returns.
        Kexora::testHooks().skipApplicationIconCache = false;
        Kexora window;
        QVERIFY(QFileInfo(KXCellRecord::appsImageFolder()).isDir());
    }

    // Every cell of a view is wired once, with connections the compiler checks; the viewer
    // count reaches every cell wired.
    void cellsAreWiredOnce()
    {
        // Declared before the cells, and so destroyed after them: the cells go first, while both
        // receivers still exist.
        KXPropertyInspectorWidget inspector;
        KXStreamingActions relays;
        KXActionCanvasLabel first(nullptr);
        KXActionCanvasLabel second(nullptr);
        ActionData viewers;
        // Both cells carry the viewers action, because the count sent further down is expected in
        // the text of both.
        viewers.UUID = QStringLiteral("com.brenwick.kexora.youtube.viewers");
        first.setActionData(viewers, false);
        second.setActionData(viewers, false);
        Kexora::wireActionCanvasLabels({&first, &second}, &inspector, nullptr);
        Kexora::wireStreamingRelays({&first, &second}, &relays);

        // The spy listens on the inspector while the signal is emitted by a cell's runner, so it
        // counts what is passed on. Exactly 1 rules out a missing connection as well as a doubled
        // one.
        QSignalSpy disappear(&inspector, &KXPropertyInspectorWidget::sigWillDisappearForPrivatePluginAction);
        emit first.runner().sigWillDisappearForPrivatePluginAction("uuid.a", "ctx-1");
        QCOMPARE(disappear.count(), 1);
        // Argument 1 is the context, which must arrive unchanged and in its place.
        QCOMPARE(disappear.at(0).at(1).toString(), QString("ctx-1"));
        QSignalSpy appear(&relays, &KXStreamingActions::sigWillAppearForPrivatePluginAction);
        // Sent from the second cell this time, so that the wiring is seen to cover the list and
        // not just its first entry.
        emit second.runner().sigWillAppearForPrivatePluginAction("uuid.b", "ctx-2", QJsonObject{{"k", 1}});
        QCOMPARE(appear.count(), 1);
        QCOMPARE(appear.at(0).at(2).toJsonObject().value("k").toInt(), 1);
        QSignalSpy keyUps(&relays, &KXStreamingActions::sigKeyUpForPrivatePluginAction);
        emit first.runner().sigKeyUpForPrivatePluginAction("uuid.a", QJsonObject(), false);
        QCOMPARE(keyUps.count(), 1);

        emit second.sigShowActionPropertyInspectorWidget(&second);
        QCOMPARE(inspector.editedCell(), &second);

        // This direction runs from the relays back to the cells: one emission has to set the text
        // of both.
        emit relays.viewersCountsChanged("12");
        QCOMPARE(first.record().getTmpDisplayString(), QString("12"));
        QCOMPARE(second.record().getTmpDisplayString(), QString("12"));

        // A second view's cells join; the first view's are not wired again.
        KXActionCanvasLabel third(nullptr);
        Kexora::wireActionCanvasLabels({&third}, &inspector, nullptr);
        Kexora::wireStreamingRelays({&third}, &relays);
        // Were the first cell wired again by the second call, a single emission would redraw it
        // twice and the count would be 2. The values 12, 13 and 14 all differ, so the result does
        // not hang on how an unchanged text is treated.
        QSignalSpy redrawn(&first, &KXActionCanvasLabel::sigUpdateThisPixmap);
        emit relays.viewersCountsChanged("13");
        QCOMPARE(redrawn.count(), 1);
        // The inspector offers the same signal as the relays, and it too must reach the cell
        // exactly once, taking the count from 1 to 2.
        emit inspector.viewersCountsChanged("14");
        QCOMPARE(redrawn.count(), 2);
    }

    // Without an inspector or relays nothing is wired to them, and nothing fails.
    void missingEndsConnectNothing()
    {
        // A null inspector, an empty list, null relays and a null strip are passed in turn; coming
        // through without a crash is part of the check.
        KXActionCanvasLabel cell(nullptr);
        Kexora::wireActionCanvasLabels({&cell}, nullptr, nullptr);
        Kexora::wireActionCanvasLabels({}, nullptr, nullptr);
        Kexora::wireStreamingRelays({&cell}, nullptr);
        Kexora::wireTouchbar(nullptr, nullptr);
        Kexora::wireLightKnobs({}, nullptr);
        // disconnect() answers whether there was anything to undo.
        QVERIFY(
            !QObject::disconnect(&cell, &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget, nullptr, nullptr));
        // With a null receiver and method, disconnect() removes whatever is connected to this
        // signal, so false means that it had no connection at all.
        QVERIFY(!QObject::disconnect(&cell.runner(), &KXCellRunner::sigGetYouTubeViewersCounts, nullptr, nullptr));
    }

    void knobsAndStripReachTheInspector()
    {
        KXPropertyInspectorWidget inspector;
        KXLightKnoLabel knob(nullptr);
        Kexora::wireLightKnobs({&knob}, &inspector);
        // Naming both ends makes this true only if exactly this connection existed. It also
        // removes the connection, so nothing after it may count on it.
        QVERIFY(QObject::disconnect(&knob, &KXLightKnoLabel::sigShowLightSettingWidget, &inspector,
                                    &KXPropertyInspectorWidget::showLightSettingWidget));

        KXActionTouchBarWidget strip(nullptr);
        KXActionCanvasLabel item(nullptr);
        Kexora::wireTouchbar(&strip, &inspector);
        // The strip hands over its current item, which must become the cell that the inspector
        // edits.
        emit strip.sigTouchbarCurrentItemChanged(&item);
        QCOMPARE(inspector.editedCell(), &item);
        // Emitted after an item was being edited, so the inspector has to leave that view for the
        // tip.
        emit strip.sigShowAddActionTipsWidget();
        QCOMPARE(inspector.currentView(), KXPropertyInspectorWidget::View::AddTip);
        QVERIFY(QObject::disconnect(&strip, &KXActionTouchBarWidget::sigTouchbarSettingShow, &inspector,
                                    &KXPropertyInspectorWidget::showTouchbarSettingWidget));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a source file and not
// in a header.
KX_TEST(TestMainWindowLayout)
#include "tst_mainwindowlayout.moc"

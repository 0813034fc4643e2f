/*
 * Drives the widgets of the multi-action editor the way a user would and compares what they show,
 * what they emit and what ends up in the stored steps. init prepares a fresh profile and device
 * before a test runs, and cleanup takes them down again. The frame tests build a cell with
 * multiActionCell, hand it over with setTextIndex followed by setMultiActionPointer, and read the
 * outcome from the widgets or through storedNames and storedSteps. The delay and painter tests
 * need no cell: they use a widget or the delegate directly and look at its signals or at the
 * pixels it leaves.
 */
#include "kxtestenv.h"

#include "multiactiontesthelpers.h"

#include "common/languageutilities.h"
#include "controls/kxspinbox.h"
#include "edition/kxcoreconfiguration.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "multiaction/kxmultiactiondelaysconfigwidget.h"
#include "multiaction/kxmultiactionlistwidget.h"
#include "multiaction/kxmultiactionlistwidgetitemdelegate.h"
#include "multiaction/kxmultiactiontriggerwidget.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

// The editor's frame (caption, list or trigger slots, move buttons), the delay editor of one
// step, and the row painter.

using namespace MultiActionTest;

class TestEditorFrame : public QObject
{
    Q_OBJECT

    KXDevice *device = nullptr;

private slots:
    // Qt Test runs this once, before the first test. The caption checks compare English words, so
    // the language is fixed here.
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    void init()
    {
        KXTest::resetUserData();
        // QVERIFY returns from init when it fails, so no device is made without an installed
        // profile.
        QVERIFY(installFixtureProfile());
        device = new KXDevice;
        device->setCurrentDeviceUUID(model);
    }

    // Takes things down in the reverse order of init: the device first, then the profile manager.
    void cleanup()
    {
        delete device;
        KXProfileManager::release();
    }

    // Takes one frame through a fresh state, trigger mode, an unknown index and a toggle, so
    // leaving a mode is tested as well as entering it.
    void triggerModeFollowsTheKindIndex()
    {
        KXMultiActionConfigWidget frame;
        frame.resize(900, 700);
        frame.show();
        // isVisible is true only when the parents are shown too, so the checks below mean
        // something only once the frame itself is on screen.
        QVERIFY(KXTest::waitForExposed(&frame));
        QVERIFY(frame.stepList()->isVisible());
        QVERIFY(!frame.triggerWidget()->isVisible());
        QVERIFY(frame.upButton()->isVisible());

        // The trigger kind has three fixed slots; empty objects stand for slots without a step.
        auto trigger = multiActionCell(device, MultiActionSteps::kTrigger,
                                       QJsonArray{QJsonObject(), QJsonObject(), QJsonObject()});
        frame.setTextIndex(5);
        frame.setMultiActionPointer(trigger.get());
        QCOMPARE(frame.returnButton()->text(), QStringLiteral("Action Trigger"));
        QVERIFY(!frame.stepList()->isVisible());
        QVERIFY(frame.triggerWidget()->isVisible());
        QVERIFY(!frame.upButton()->isVisible() && !frame.downButton()->isVisible());
        QCOMPARE(frame.triggerWidget()->multiActionCell(), trigger.get());

        // An unknown index keeps the caption but leaves trigger mode.
        frame.setTextIndex(9);
        QCOMPARE(frame.returnButton()->text(), QStringLiteral("Action Trigger"));
        QVERIFY(!frame.isTriggerMode());
        QVERIFY(frame.upButton()->isVisible());
        // The cell goes away although the frame was last pointed at it, so the next setTextIndex
        // runs before the frame has a new cell.
        trigger.reset();

        auto toggle = multiActionCell(device, MultiActionSteps::kToggle, QJsonArray{step("a"), step("b")});
        frame.setTextIndex(3);
        frame.setMultiActionPointer(toggle.get());
        QCOMPARE(frame.returnButton()->text(), QStringLiteral("Action Toggle"));
        QVERIFY(frame.stepList()->isVisible());
        QVERIFY(!frame.triggerWidget()->isVisible());
        QCOMPARE(frame.stepList()->count(), 2);

        // Attached only now, so that the one signal counted is the one the click causes.
        QSignalSpy completed(&frame, &KXMultiActionConfigWidget::sigMultiActionConfigCompleted);
        frame.returnButton()->click();
        QCOMPARE(completed.size(), 1);
    }

    void moveButtonsFollowTheListAndMoveSteps()
    {
        KXMultiActionConfigWidget frame;
        frame.resize(900, 700);
        frame.show();
        QVERIFY(KXTest::waitForExposed(&frame));
        auto routine = multiActionCell(device, MultiActionSteps::kRoutine, QJsonArray{step("a"), step("b")});
        frame.setTextIndex(0);
        frame.setMultiActionPointer(routine.get());
        // The position is polled because layout and resize events may arrive only after show
        // returns. The button's left edge has to meet the list's right edge.
        QTRY_COMPARE(frame.upButton()->x(), frame.stepList()->x() + frame.stepList()->width());
        QCOMPARE(frame.upButton()->y(), 200);
        QCOMPARE(frame.downButton()->y(), 300);

        // A narrower frame shows that the button's x follows the list and is no fixed number.
        frame.resize(700, 700);
        QTRY_COMPARE(frame.upButton()->x(), frame.stepList()->x() + frame.stepList()->width());

        // Down takes "a" from row 0 to row 1. The up click brings it back only if the current row
        // went along with the step; had row 0 stayed current, "b" would already be the first and
        // nothing would move.
        frame.stepList()->setCurrentRow(0);
        frame.downButton()->click();
        QCOMPARE(storedNames(), (QStringList{"b", "a"}));
        frame.upButton()->click();
        QCOMPARE(storedNames(), (QStringList{"a", "b"}));
    }

    void stepsAddedThroughTheFrameGoToTheList()
    {
        KXMultiActionConfigWidget frame;
        auto routine = multiActionCell(device, MultiActionSteps::kRoutine, QJsonArray{step("a")});
        frame.setTextIndex(0);
        frame.setMultiActionPointer(routine.get());
        // The spies start after the cell is loaded, so what loading emits is not counted.
        QSignalSpy current(&frame, &KXMultiActionConfigWidget::sigMultiActionCurrentItemChanged);
        QSignalSpy showDelays(&frame, &KXMultiActionConfigWidget::sigShowMultiActionDelaysConfigWidget);
        QSignalSpy hideDelays(&frame, &KXMultiActionConfigWidget::sigHideMultiActionDelaysConfigWidget);
        PluginData plugin;
        ActionData moved = Utilities::QJsonObjectToActionData(step("moved", kWebsite, QJsonObject{{"path", "x"}}));
        // Emitting the frame's own signal from outside stands in for whatever asks the editor to
        // add a step.
        emit frame.sigAddMultiActionItem(plugin, moved, QPoint());
        QCOMPARE(storedNames(), (QStringList{"a", "moved"}));
        // A whole step keeps its settings but gets an id of its own.
        QCOMPARE(storedSteps().at(1).toObject().value("Settings").toObject().value("path").toString(),
                 QStringLiteral("x"));
        QVERIFY(storedSteps().at(1).toObject().value("ActionID").toString() != QStringLiteral("id-moved"));
        QCOMPARE(current.last().at(0).toInt(), 1);
        // A selected step brings its delay editor; the multi-action itself hides it.
        QCOMPARE(showDelays.size(), 1);
        frame.stepList()->setCurrentItem(nullptr);
        QCOMPARE(hideDelays.size(), 1);

        // In trigger mode the three fixed steps take nothing this way.
        auto trigger = multiActionCell(device, MultiActionSteps::kTrigger,
                                       QJsonArray{QJsonObject(), QJsonObject(), QJsonObject()});
        frame.setTextIndex(5);
        frame.setMultiActionPointer(trigger.get());
        emit frame.sigAddMultiActionItem(plugin, moved, QPoint());
        // Still three steps and an empty first slot: the step was neither appended nor put into a
        // free slot.
        QCOMPARE(storedSteps().size(), 3);
        QCOMPARE(storedSteps().at(0).toObject(), QJsonObject());
    }

    // The rows show a floor of 1 for both values and a ceiling of 5000 for the step delay: a click
    // delay of -5 becomes 1, a step delay of 6000 becomes 5000, while 40 and 250 pass unchanged.
    void delaysAreClampedAndShowingEmitsNothing_data()
    {
        QTest::addColumn<int>("click");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("shownClick");
        QTest::addColumn<int>("shownStep");
        QTest::newRow("below and above") << 0 << 6000 << 1 << 5000;
        QTest::newRow("negative and zero") << -5 << 0 << 1 << 1;
        QTest::newRow("in range") << 40 << 250 << 40 << 250;
    }

    void delaysAreClampedAndShowingEmitsNothing()
    {
        QFETCH(int, click);
        // This local hides the helper function step for the rest of the test.
        QFETCH(int, step);
        QFETCH(int, shownClick);
        QFETCH(int, shownStep);
        KXMultiActionDelaysConfigWidget delays;
        // The values before anything is set: 1 for the click delay and 100 for the step delay.
        QCOMPARE(delays.clickDelay(), 1);
        QCOMPARE(delays.stepDelay(), 100);
        QSignalSpy changed(&delays, &KXMultiActionDelaysConfigWidget::sigDelaysChanged);
        delays.setMultiActionDelays(click, step);
        QCOMPARE(delays.clickDelay(), shownClick);
        QCOMPARE(delays.stepDelay(), shownStep);
        QCOMPARE(changed.size(), 0);
    }

    void userChangesAreEmittedWithBothValues()
    {
        KXMultiActionDelaysConfigWidget delays;
        delays.setMultiActionDelays(10, 200);
        QSignalSpy changed(&delays, &KXMultiActionDelaysConfigWidget::sigDelaysChanged);
        const QList<KXSpinBox *> boxes = delays.findChildren<KXSpinBox *>();
        // Guards the at(1) below, which needs a second box.
        QCOMPARE(boxes.size(), 2);
        boxes.at(1)->stepUp(); // an arrow emits at once
        QCOMPARE(changed.size(), 1);
        // Only the step box was touched, yet the signal carries both values: the unchanged 10
        // first, then 200 + 1 = 201.
        QCOMPARE(changed.first().at(0).toInt(), 10);
        QCOMPARE(changed.first().at(1).toInt(), 201);
        delays.onDelaysChanged(0); // a direct call is no user change
        QCOMPARE(changed.size(), 1);
    }

    void rowPainter_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("iconPath");
        // Only empty or not empty matters here, since rowPainter draws its own letters in place of
        // this text.
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("selected with icon") << true << ":/images/question_icon.png"
                                            << "Title";
        QTest::newRow("plain without icon or subtitle") << false << "/no/such/icon.png"
                                                        << "";
    }

    // Paints one row into an image and counts pixels instead of comparing with a stored picture,
    // so the test does not depend on the exact shape of a font.
    void rowPainter()
    {
        QFETCH(bool, selected);
        QFETCH(QString, iconPath);
        QFETCH(QString, subtitle);
        // Hides the helper name model that init uses; the item appended below belongs to this
        // model and is deleted with it.
        QStandardItemModel model;
        auto *item = new QStandardItem;
        item->setData(iconPath, KXMultiActionListWidgetItemDelegate::IconPathRole);
        item->setData(QStringLiteral("WWWWWWWW"), KXMultiActionListWidgetItemDelegate::TextRole);
        item->setData(subtitle.isEmpty() ? QString() : QStringLiteral("WWWWWWWW"),
                      KXMultiActionListWidgetItemDelegate::SubtitleRole);
        item->setData(QStringLiteral(":/images/menu_icon_24.png"), KXMultiActionListWidgetItemDelegate::MenuIconRole);
        model.appendRow(item);

        const QColor ground(41, 41, 41);
        QImage image(300, 40, QImage::Format_RGB32);
        image.fill(ground);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 40);
        if (selected)
            option.state |= QStyle::State_Selected;
        KXMultiActionListWidgetItemDelegate delegate;
        {
            // The braces end the painter before any pixel is read.
            QPainter painter(&image);
            delegate.paint(&painter, option, model.index(0, 0));
        }
        // Counts the pixels that differ from the area's top left one, so it works on the blue and
        // on the grey ground alike. That corner must be background itself, or the count turns
        // around. QRect's bottom and right are inclusive: 20 pixels from 11 end at 30.
        auto inks = [&](QRect area) {
            int count = 0;
            const QRgb background = image.pixel(area.topLeft());
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    count += image.pixel(x, y) != background;
            return count;
        };
        // The background: blue edge to edge when selected, the list's own otherwise.
        QCOMPARE(QColor(image.pixel(0, 0)), selected ? QColor(0, 120, 255) : ground);
        QCOMPARE(QColor(image.pixel(299, 39)), selected ? QColor(0, 120, 255) : ground);
        // The icon's 20 x 20 place left of the text, the text from x 40 on, the menu icon at the end.
        QCOMPARE(inks(QRect(11, 11, 20, 20)) > 0, !iconPath.startsWith("/no/"));
        // The words stand around the row's middle, level with the icon: one line alone, or the
        // name over its title (two lines reach further than one line's height).
        int top = -1, bottom = -1;
        // Looks at one pixel line at a time from x 40 to 189. top keeps the first line with ink
        // and bottom ends as the last; -1 means none was found.
        for (int y = 0; y < 40; ++y) {
            if (inks(QRect(40, y, 150, 1)) > 0) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        QVERIFY(top >= 0);
        QVERIFY2(qAbs((top + bottom) / 2.0 - 19.5) <= 2.5,
                 qPrintable(QStringLiteral("ink %1..%2").arg(top).arg(bottom)));
        QCOMPARE(bottom - top + 1 > QFontMetrics(QApplication::font()).height(), !subtitle.isEmpty());
        QVERIFY(inks(QRect(269, 9, 24, 24)) > 0);
        // The ten columns left of the icon stay plain background, selected or not.
        QCOMPARE(inks(QRect(0, 0, 10, 40)), 0);
    }

    void delayFieldKeepsItsUnitVisible()
    {
        DelayLineEdit field;
        field.setFixedSize(80, 28);
        // Fixed colours make the pixel count possible: light text on a dark ground, told apart by
        // lightness.
        field.setStyleSheet(QStringLiteral("background-color: rgb(60, 60, 60); color: white;"));
        field.show();
        QVERIFY(KXTest::waitForExposed(&field));
        // A leading minus is accepted, while the letters typed next leave the text as it was.
        QTest::keyClicks(&field, QStringLiteral("-250"));
        QCOMPARE(field.text(), QStringLiteral("-250"));
        QTest::keyClicks(&field, QStringLiteral("ab"));
        QCOMPARE(field.text(), QStringLiteral("-250"));
        const QImage shown = field.grab().toImage();
        // In an image 80 pixels wide the loop reads x 50 to 73, the right end of the field without
        // its outermost 6 columns.
        int white = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = shown.width() - 30; x < shown.width() - 6; ++x)
                white += QColor(shown.pixel(x, y)).lightness() > 200;
        QVERIFY(white > 0);
    }
};

KX_TEST(TestEditorFrame)
#include "tst_editorframe.moc"

#include "kxtestenv.h"

#include "common/uiprompts.h"
#include "controls/customselectbutton.h"
#include "controls/kxcomboboxwidget.h"
#include "controls/mouseeventpluginwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using Part = MouseEventPluginWidget::Part;
using ModifierMap = QMap<QString, bool>;

namespace {

// Every signal of the widget, as "name(args)".
class SignalLog : public QObject
{
public:
    QStringList lines;
    explicit SignalLog(MouseEventPluginWidget *w)
    {
        auto one = [this](const char *name) {
            return [this, name](int v) { lines << QStringLiteral("%1(%2)").arg(name).arg(v); };
        };
        auto two = [this](const char *name) {
            return [this, name](int x, int y) { lines << QStringLiteral("%1(%2,%3)").arg(name).arg(x).arg(y); };
        };
        connect(w, &MouseEventPluginWidget::sigEventChanged, this, one("event"));
        connect(w, &MouseEventPluginWidget::sigButtonChanged, this, one("button"));
        connect(w, &MouseEventPluginWidget::sigCoordinateChanged, this, two("xy"));
        connect(w, &MouseEventPluginWidget::sigDestCoordinateChanged, this, two("dest"));
        connect(w, &MouseEventPluginWidget::sigAmountOfWheelMovementChanged, this, one("wheel"));
        connect(w, &MouseEventPluginWidget::sigButtonClicked, this, one("press"));
        connect(w, &MouseEventPluginWidget::sigKnobAmountOfWheelMovementChanged, this, one("knobWheel"));
        connect(w, &MouseEventPluginWidget::sigKnobEventChanged, this, one("knobEvent"));
        connect(w, &MouseEventPluginWidget::sigOpenModifier, this, one("modifier"));
        connect(w, &MouseEventPluginWidget::sigKnobButtonChanged, this, one("knobButton"));
        connect(w, &MouseEventPluginWidget::sigKnobCoordinateChanged, this, two("knobXY"));
        connect(w, &MouseEventPluginWidget::sigUpdateModifierSetting, this,
                [this](const ModifierMap &) { lines << "map"; });
    }
};

QLineEdit *field(MouseEventPluginWidget &w, Part part)
{
    return static_cast<QLineEdit *>(w.part(part));
}

// Hidden parts among the named ones, as a sorted list of their names.
QStringList hiddenAmong(MouseEventPluginWidget &w, const QMap<QString, Part> &parts)
{
    QStringList hidden;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        if (w.part(it.value())->isHidden())
            hidden << it.key();
    }
    return hidden;
}

const QMap<QString, Part> pageParts{
    {"press", Part::PressModeRow},
    {"event", Part::EventChooser},
    {"buttonLabel", Part::ButtonLabel},
    {"button", Part::ButtonChooser},
    {"x", Part::XField},
    {"dest", Part::DestXField},
    {"wheel", Part::WheelField},
    {"knobHeading", Part::KnobPressHeading},
    {"knobEvent", Part::KnobEventChooser},
    {"knobButtonLabel", Part::KnobButtonLabel},
    {"knobButton", Part::KnobButtonChooser},
    {"knobX", Part::KnobXField},
    {"knobWheel", Part::KnobWheelField},
    {"option", Part::ModifierOption},
    {"modifier", Part::ModifierChooser},
    {"capture", Part::CaptureButton},
    {"position", Part::PositionLabel},
};

} // namespace

class TestMouseEvent : public QObject
{
    Q_OBJECT
private slots:
    // ---- Modifier multi-select ----------------------------------------------------------------

    void modifierTicksReportTheWholeMap()
    {
        KXComboBoxWidget box;
        box.show();
        QCOMPARE(box.modifierMap(),
                 (ModifierMap{{"Shift", false}, {"Control", false}, {"Option", false}, {"Command", false}}));
        QVERIFY(box.displayedText().isEmpty());
        QSignalSpy spy(&box, &KXComboBoxWidget::sigUpdateModifierSetting);
        QTest::mouseClick(box.checkBox("Command"), Qt::LeftButton);
        QTest::mouseClick(box.checkBox("Shift"), Qt::RightButton); // any button toggles
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).first().value<ModifierMap>(),
                 (ModifierMap{{"Shift", false}, {"Control", false}, {"Option", false}, {"Command", true}}));
        QCOMPARE(spy.at(1).first().value<ModifierMap>(),
                 (ModifierMap{{"Shift", true}, {"Control", false}, {"Option", false}, {"Command", true}}));
        QCOMPARE(box.displayedText(), QString("Shift + Command"));
        QTest::mouseClick(box.checkBox("Command"), Qt::LeftButton);
        QTest::mouseClick(box.checkBox("Shift"), Qt::LeftButton);
        QVERIFY(box.displayedText().isEmpty());
    }

    void updatemapEmitsPerChangedBox_data()
    {
        QTest::addColumn<ModifierMap>("start");
        QTest::addColumn<ModifierMap>("given");
        QTest::addColumn<int>("signalCount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("only Control") << ModifierMap{{"Shift", true}} << ModifierMap{{"Control", true}} << 2
                                      << "Control";
        QTest::newRow("equal map") << ModifierMap{{"Option", true}} << ModifierMap{{"Option", true}} << 0 << "Option";
        QTest::newRow("foreign name") << ModifierMap{} << ModifierMap{{"Fn", true}} << 0 << "";
    }
    void updatemapEmitsPerChangedBox()
    {
        QFETCH(ModifierMap, start);
        QFETCH(ModifierMap, given);
        QFETCH(int, signalCount);
        QFETCH(QString, shown);
        KXComboBoxWidget box;
        box.updatemap(start);
        QSignalSpy spy(&box, &KXComboBoxWidget::sigUpdateModifierSetting);
        box.updatemap(given);
        QCOMPARE(spy.size(), signalCount);
        QCOMPARE(box.displayedText(), shown);
        for (auto it = given.cbegin(); it != given.cend(); ++it)
            QCOMPARE(box.modifierMap().value(it.key()), it.value());
    }

    void dropDownOpensAboveWithoutAnimation()
    {
        QWidget window;
        window.resize(300, 400);
        auto *box = new KXComboBoxWidget(&window);
        box->setGeometry(20, 300, 200, 24);
        window.show();
        QVERIFY(KXTest::waitForExposed(&window));
        QApplication::setEffectEnabled(Qt::UI_General, true);
        QApplication::setEffectEnabled(Qt::UI_AnimateCombo, true);
        QVERIFY(QApplication::isEffectEnabled(Qt::UI_AnimateCombo));
        box->showPopup();
        QVERIFY(QApplication::isEffectEnabled(Qt::UI_AnimateCombo));
        QWidget *container = box->listWidget()->parentWidget();
        QTRY_VERIFY(container->isVisible());
        QCOMPARE(container->geometry().bottom() + 1, box->mapToGlobal(QPoint(0, 0)).y());
        box->hidePopup();
    }

    // ---- Mouse-event form ---------------------------------------------------------------------

    // Fields take what can grow into a number of their kind; empty start fields read -1.
    void fieldEditing_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("lastSignal");
        QTest::newRow("single digit") << int(Part::XField) << "7"
                                      << "7"
                                      << "xy(7,-1)";
        QTest::newRow("zero then digit") << int(Part::XField) << "05"
                                         << "0"
                                         << "xy(0,-1)";
        QTest::newRow("lone minus") << int(Part::XField) << "-"
                                    << "-"
                                    << "xy(0,-1)";
        QTest::newRow("minus zero") << int(Part::XField) << "-0"
                                    << "-"
                                    << "xy(0,-1)";
        QTest::newRow("sixth digit") << int(Part::YField) << "123456"
                                     << "12345"
                                     << "xy(-1,12345)";
        QTest::newRow("letters and plus") << int(Part::YField) << "+1a2"
                                          << "12"
                                          << "xy(-1,12)";
        QTest::newRow("destination") << int(Part::DestYField) << "-40"
                                     << "-40"
                                     << "dest(-1,-40)";
        QTest::newRow("fourth wheel digit") << int(Part::WheelField) << "-1234"
                                            << "-123"
                                            << "wheel(-123)";
        QTest::newRow("knob wheel") << int(Part::KnobWheelField) << "9"
                                    << "9"
                                    << "knobWheel(9)";
        QTest::newRow("knob growth") << int(Part::KnobYField) << "15"
                                     << "15"
                                     << "knobXY(0,15)";
    }
    void fieldEditing()
    {
        QFETCH(int, part);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, lastSignal);
        MouseEventPluginWidget widget;
        widget.show();
        SignalLog log(&widget);
        QLineEdit *edit = field(widget, Part(part));
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
        QCOMPARE(log.lines.last(), lastSignal);
    }

    void readBackOfPairs()
    {
        MouseEventPluginWidget widget;
        widget.show();
        SignalLog log(&widget);
        QTest::keyClicks(field(widget, Part::YField), "120");
        QCOMPARE(log.lines.last(), QString("xy(-1,120)"));
        field(widget, Part::YField)->clear();
        QTest::keyClicks(field(widget, Part::XField), "-");
        QCOMPARE(log.lines.last(), QString("xy(0,-1)"));
        QTest::keyClicks(field(widget, Part::KnobXField), "3");
        QTest::keyClick(field(widget, Part::KnobXField), Qt::Key_Backspace);
        QCOMPARE(log.lines.last(), QString("knobXY(0,0)"));
    }

    // The owner's setters and page operations are silent, but for the modifier option.
    void settersEmitNothing()
    {
        MouseEventPluginWidget widget;
        SignalLog log(&widget);
        widget.setController("Keypad");
        widget.mouseEventShow();
        widget.setDefaultMouseEvent(3);
        widget.setDefaultMouseButton(1);
        widget.setDefaultMouseRadioButton(2);
        widget.setXCoordinate(10);
        widget.setYCoordinate(20);
        widget.setXCoordinateDest(30);
        widget.setYCoordinateDest(40);
        widget.setAmountOfWheelMovement(5);
        widget.setKnobXCoordinate(1);
        widget.setKnobYCoordinate(2);
        widget.setKnobAmountOfWheelMovement(3);
        widget.showMouseClickWidget(1);
        widget.showMouseWheelRollWidget(1);
        widget.showMouseMoveWidget();
        widget.showKnobMouseWheelRollWidget(0);
        widget.showKnobMouseMoveWidget();
        widget.clearLineEdit();
        widget.setOpenModifier(0);
        QCOMPARE(log.lines, QStringList());
        QVERIFY(field(widget, Part::XField)->text().isEmpty());
        QVERIFY(widget.pressModeButton(2)->isChecked());
        widget.setDefaultMouseRadioButton(3);
        QVERIFY(widget.pressModeButton(2)->isChecked());

        widget.setOpenModifier(1);
        QCOMPARE(log.lines, QStringList({"modifier(2)"}));
        QVERIFY(!widget.part(Part::ModifierChooser)->isHidden());
        // The drag page unchecks and reports 0 once more itself.
        widget.showMouseDragWidget();
        QCOMPARE(log.lines, QStringList({"modifier(2)", "modifier(0)", "modifier(0)"}));
        widget.showMouseDragWidget();
        QCOMPARE(log.lines.size(), 4);
    }

    void userChoicesAreReported()
    {
        MouseEventPluginWidget widget;
        widget.show();
        SignalLog log(&widget);
        widget.setDefaultMouseEvent(0);
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::chooseAt(4));
        QTest::mouseClick(widget.part(Part::EventChooser), Qt::LeftButton);
        widget.pressModeButton(0)->click();
        static_cast<QAbstractButton *>(widget.part(Part::ModifierOption))->click();
        QCOMPARE(log.lines, QStringList({"event(4)", "press(0)", "modifier(2)"}));
    }

    // Which controls each page hides, for a key and for a knob.
    void pages_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("key show") << "Keypad"
                                  << "show" << QStringList{"capture",   "knobButton",  "knobButtonLabel",
                                                           "knobEvent", "knobHeading", "knobWheel",
                                                           "knobX",     "modifier",    "press"};
        QTest::newRow("lower-case knob is a key")
            << "knob"
            << "show" << QStringList{"capture",   "knobButton", "knobButtonLabel", "knobEvent", "knobHeading",
                                     "knobWheel", "knobX",      "modifier",        "press"};
        QTest::newRow("knob show") << "Knob"
                                   << "show" << QStringList{"capture", "modifier", "press"};
        QTest::newRow("key click") << "Keypad"
                                   << "click" << QStringList{"dest",      "knobButton",  "knobButtonLabel",
                                                             "knobEvent", "knobHeading", "knobWheel",
                                                             "knobX",     "modifier",    "wheel"};
        QTest::newRow("knob click") << "Knob"
                                    << "click" << QStringList{"capture", "dest", "modifier", "press", "wheel", "x"};
        QTest::newRow("key move") << "Keypad"
                                  << "move" << QStringList{"button",     "buttonLabel",     "capture",   "dest",
                                                           "knobButton", "knobButtonLabel", "knobEvent", "knobHeading",
                                                           "knobWheel",  "knobX",           "modifier",  "press",
                                                           "wheel"};
        QTest::newRow("key wheel") << "Keypad"
                                   << "wheel"
                                   << QStringList{"capture",   "dest",        "knobButton", "knobButtonLabel",
                                                  "knobEvent", "knobHeading", "knobWheel",  "knobX",
                                                  "modifier",  "press",       "x"};
        QTest::newRow("key drag") << "Keypad"
                                  << "drag" << QStringList{"button",    "buttonLabel", "knobButton", "knobButtonLabel",
                                                           "knobEvent", "knobHeading", "knobWheel",  "knobX",
                                                           "modifier",  "option",      "press",      "wheel"};
        QTest::newRow("knob wheel") << "Knob"
                                    << "knobWheel" << QStringList{"capture", "knobX", "modifier", "press"};
        QTest::newRow("knob move") << "Knob"
                                   << "knobMove" << QStringList{"capture",   "knobButton", "knobButtonLabel",
                                                                "knobWheel", "modifier",   "press"};
    }
    void pages()
    {
        QFETCH(QString, controller);
        QFETCH(QString, page);
        QFETCH(QStringList, hidden);
        MouseEventPluginWidget widget;
        widget.setController(controller);
        widget.mouseEventShow();
        if (page == "click")
            widget.showMouseClickWidget(0);
        else if (page == "move")
            widget.showMouseMoveWidget();
        else if (page == "wheel")
            widget.showMouseWheelRollWidget(0);
        else if (page == "drag")
            widget.showMouseDragWidget();
        else if (page == "knobWheel")
            widget.showKnobMouseWheelRollWidget(0);
        else if (page == "knobMove")
            widget.showKnobMouseMoveWidget();
        QCOMPARE(hiddenAmong(widget, pageParts), hidden);
    }

    // Filling a chooser keeps what it shows; the page selects the entry of the index given.
    void pagesFillChoosers()
    {
        MouseEventPluginWidget widget;
        auto *button = static_cast<CustomSelectButton *>(widget.part(Part::ButtonChooser));
        widget.showMouseClickWidget(1);
        QCOMPARE(button->text(), QString("Mouse Right Button"));
        widget.showMouseWheelRollWidget(1);
        QCOMPARE(button->getItems(), QStringList({"Mouse Vertical Wheel", "Mouse Horizontal Wheel"}));
        QCOMPARE(button->text(), QString("Mouse Horizontal Wheel"));
        widget.showMouseClickWidget(7);
        QCOMPARE(button->getItems().size(), 6);
        QCOMPARE(button->text(), QString("Mouse Horizontal Wheel"));
        QCOMPARE(button->getDefaultItemIndex(), 1);

        auto *events = static_cast<CustomSelectButton *>(widget.part(Part::EventChooser));
        widget.setDefaultMouseEvent(4);
        widget.setController("Knob");
        widget.mouseEventShow();
        QCOMPARE(events->getItems().size(), 2);
        QCOMPARE(events->text(), QString("Drag and drop with mouse"));
    }

    // A capture fills the start with the last reported position; for the drag event it fills
    // start and destination in turn, an order that survives leaving the drag event.
    void captureTakesTheNextPress()
    {
        MouseEventPluginWidget widget;
        widget.show();
        SignalLog log(&widget);
        auto *capture = static_cast<QPushButton *>(widget.part(Part::CaptureButton));
        const QString idle = capture->styleSheet();
        widget.updateCaptureCoordinate();
        QCOMPARE(log.lines, QStringList());
        QTest::mouseClick(capture, Qt::LeftButton);
        QVERIFY(widget.getCaptureStatus());
        QVERIFY(capture->styleSheet() != idle);
        QTest::mouseClick(capture, Qt::LeftButton);
        QVERIFY(widget.getCaptureStatus());
        widget.updateCurrentCoordinateDisplay(640, 360);
        QCOMPARE(static_cast<QLabel *>(widget.part(Part::PositionLabel))->text(),
                 QString("Current mouse position: X: 640 Y: 360"));
        widget.updateCaptureCoordinate();
        QCOMPARE(log.lines, QStringList({"xy(640,360)"}));
        QVERIFY(!widget.getCaptureStatus());
        QCOMPARE(capture->styleSheet(), idle);

        widget.setDefaultMouseEvent(4);
        const QList<QPoint> presses{{1, 2}, {3, 4}, {5, 6}, {7, 8}};
        for (int i = 0; i < presses.size(); ++i) {
            if (i == 2) { // leave the drag event and come back
                widget.setDefaultMouseEvent(0);
                widget.setDefaultMouseEvent(4);
            }
            widget.setCaptureStatus(true);
            widget.updateCurrentCoordinateDisplay(presses[i].x(), presses[i].y());
            widget.updateCaptureCoordinate();
        }
        QCOMPARE(log.lines.mid(1), QStringList({"xy(1,2)", "dest(3,4)", "xy(5,6)", "dest(7,8)"}));
        QCOMPARE(field(widget, Part::DestXField)->text(), QString("7"));
    }
};

KX_TEST(TestMouseEvent)
#include "tst_mouseevent.moc"

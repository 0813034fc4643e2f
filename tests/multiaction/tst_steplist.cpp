/*
 * Sends Qt events, key presses and clipboard records to a KXMultiActionListWidget and checks that
 * its rows and the stored steps still agree afterwards. open builds the cell and the list and
 * joins them; the tests then act through dropOn, QTest or the list's own methods and compare
 * rowTexts with storedNames. Adding, moving or deleting a step can also shift the current row, the
 * cell's item index and the "Index" setting, so these are checked where they matter. Device, cell
 * and list are members made anew for a test, and cleanup drops them in the opposite order.
 */
#include "kxtestenv.h"

#include "multiactiontesthelpers.h"

#include "common/actionkinds.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "edition/kxcoreconfiguration.h"
#include "multiaction/kxmultiactionlistwidget.h"
#include "multiaction/kxmultiactionlistwidgetitemdelegate.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The step list against the stored steps: every drop, move, paste, deletion and delay edit
// changes the rows and the page's "Actions" array together.

using namespace MultiActionTest;

namespace {

using Spy = QSignalSpy;

// A kind no road has heard of, whose entry says it presses a hotkey.
const char *const kNewHotkeyKind = "com.example.hotkey.kind";

// A row reads "Category: name", and section takes all that follows the first ": ", so "Toolbox:
// New" gives "New". A name with ": " in it stays whole, and a text without one gives an empty
// string. The result can be compared directly with storedNames.
QStringList rowTexts(const KXMultiActionListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)
                     ->data(KXMultiActionListWidgetItemDelegate::TextRole)
                     .toString()
                     .section(QStringLiteral(": "), 1);
    return texts;
}

QJsonArray fourSteps()
{
    return QJsonArray{step("a"), step("b"), step("c"), step("d")};
}

// Plays a drag from outside: an enter event, then the drop at the same point. The drop is sent
// even when the enter was refused, so a refusal has to hold for both. The caller keeps the mime
// data, and the two result pointers may be null.
void dropOn(QWidget *viewport, QMimeData *mime, QPoint at, bool *entered = nullptr, bool *dropped = nullptr)
{
    // A scroll area receives its mouse and drag input through the viewport, so the events go there
    // and not to the list itself. sendEvent returns after handling, which is why events on the
    // stack are enough.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    if (entered)
        *entered = enter.isAccepted();
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    if (dropped)
        *dropped = drop.isAccepted();
}

} // namespace

class TestStepList : public QObject
{
    Q_OBJECT

    KXDevice *device = nullptr;
    // The list receives this cell as a bare pointer in open; ownership stays here.
    std::unique_ptr<KXActionCanvasLabel> cell;
    std::unique_ptr<KXMultiActionListWidget> list;

    // Fills cell and list for one test. The kind decides how the list treats delays and "Index",
    // and settings are those of the multi-action, not of a step.
    void open(const QString &kind, const QJsonArray &steps, const QJsonObject &settings = QJsonObject())
    {
        cell = multiActionCell(device, kind, steps, settings);
        list = std::make_unique<KXMultiActionListWidget>();
        list->resize(600, 400);
        list->show();
        // Positions from visualItemRect are needed by most drops and clicks, so the list has to be
        // on screen with its 600 x 400 size first.
        QVERIFY(KXTest::waitForExposed(list.get()));
        list->setMultiActionPointer(cell.get());
    }

    // Gives a point in viewport coordinates, 10 pixels in from the row's left edge and offset
    // pixels below its top. The tests use 10 for the upper half of a row and 30 for the lower
    // half. The row must exist, as item returns null otherwise.
    QPoint rowPoint(int row, int offset = 20) const
    {
        return list->visualItemRect(list->item(row)).topLeft() + QPoint(10, offset);
    }

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
        // The kind has to be unknown beforehand; only then does a later yes come from the entry
        // added on the next line.
        QVERIFY(!ActionKinds::pressesAHotkey(QString(kNewHotkeyKind)));
        // Added once for the whole run. theKnobPictureFollowsTheKindsEntry depends on it.
        ActionKinds::add({ActionKinds::Kind(kNewHotkeyKind, "com.example.hotkey").pressesAHotkey()});
    }

    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        device = new KXDevice;
        device->setCurrentDeviceUUID(model);
        // The clipboard belongs to the application and not to a test, so a step copied by one test
        // could otherwise be pasted in the next.
        QGuiApplication::clipboard()->clear();
    }

    void cleanup()
    {
        // The list goes before the cell it points to, and both go before the device the cell was
        // made with.
        list.reset();
        cell.reset();
        delete device;
        KXProfileManager::release();
    }

    // ---- Loading ------------------------------------------------------------------------------

    void loadingShowsStepsAndDelaysWithoutStoring()
    {
        QJsonObject outside = step("c");
        outside.insert("State", 3); // beyond its one state
        open(MultiActionSteps::kRoutine,
             QJsonArray{step("a"), step("b", kHotkey, QJsonObject{{"delay", 250}}), outside});
        // A state number out of range does not cost the step its row: "c" is listed like the
        // others.
        QCOMPARE(rowTexts(*list), (QStringList{"a", "b", "c"}));
        QCOMPARE(list->item(0)->data(KXMultiActionListWidgetItemDelegate::SubtitleRole).toString(),
                 QStringLiteral("T-a"));
        // State 3 names no state of this step, so there is no title to show and the subtitle stays
        // empty.
        QCOMPARE(list->item(2)->data(KXMultiActionListWidgetItemDelegate::SubtitleRole).toString(), QString());
        QCOMPARE(list->delayEditors().size(), 3);
        // Step "a" has no stored delay and shows the default of 1000, while "b" shows its own 250.
        QCOMPARE(list->delayEditors().at(0)->text(), QStringLiteral("1000"));
        QCOMPARE(list->delayEditors().at(1)->text(), QStringLiteral("250"));
        QVERIFY(list->delayEditors().at(0)->isVisibleTo(list.get()));
        // Looking is not editing: the missing delay is shown, not written.
        QVERIFY(!storedSteps().at(0).toObject().value("Settings").toObject().contains("delay"));
    }

    void otherKindsHideTheDelayEditors()
    {
        open(MultiActionSteps::kToggle, QJsonArray{step("a"), step("b")}, QJsonObject{{"Index", 1}});
        // The editors are still made, one for a row, and merely hidden, so an editor's position in
        // the list matches its row in this kind too.
        QCOMPARE(list->delayEditors().size(), 2);
        QVERIFY(!list->delayEditors().at(0)->isVisibleTo(list.get()));
        QVERIFY(!list->delayUpButtons().at(1)->isVisibleTo(list.get()));
    }

    void removedPluginStepShowsAsCustom()
    {
        FakePlugins plugins;
        plugins.removed << kText;
        // The fake has to be in place before open, because the rows are built while the cell is
        // loaded.
        plugins.install();
        open(MultiActionSteps::kRoutine, QJsonArray{step("a"), step("gone", kText)});
        // The category gives way to "Custom" and the icon to a question mark, but the step's own
        // name stays readable.
        QCOMPARE(list->item(1)->data(KXMultiActionListWidgetItemDelegate::TextRole).toString(),
                 QStringLiteral("Custom: gone"));
        QCOMPARE(list->item(1)->data(KXMultiActionListWidgetItemDelegate::IconPathRole).toString(),
                 QStringLiteral(":/images/question_icon.png"));
        // Only the display changes; the step of the removed plugin remains stored.
        QCOMPARE(storedSteps().size(), 2);
    }

    // A null cell empties the list. Giving the same cell again brings back all four rows, so
    // emptying the list has not touched the stored steps.
    void nullCellLeavesNothing()
    {
        open(MultiActionSteps::kRoutine, fourSteps());
        list->setMultiActionPointer(nullptr);
        QCOMPARE(list->count(), 0);
        QCOMPARE(list->delayEditors().size(), 0);
        list->setMultiActionPointer(cell.get());
        QCOMPARE(list->count(), 4);
    }

    // ---- Adding from the catalogue ------------------------------------------------------------

    void catalogueDrop_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<int>("overRow"); // -1: below the rows
        QTest::addColumn<int>("expectedRow");
        // The drag in catalogueDrop carries the setting x = 1, and no row expects it back: the two
        // built-in kinds start with settings of their own, and the plugin action starts with
        // nothing but the delay.
        QTest::addColumn<QJsonObject>("expectedSettings");
        // Every new step keeps its delay with it, as its row shows it.
        QTest::newRow("website below the rows")
            << kWebsite << -1 << 4 << QJsonObject{{"openInBrowser", true}, {"path", ""}, {"delay", 1000}};
        // The new step takes the number of the row under the pointer: dropped over row 2 it
        // becomes row 2, and "c" moves on to row 3.
        QTest::newRow("text over the third row")
            << kText << 2 << 2 << QJsonObject{{"isSendingEnter", false}, {"pastedText", ""}, {"delay", 1000}};
        QTest::newRow("plugin action drops its settings")
            << QStringLiteral("com.example.tool.action") << 0 << 0 << QJsonObject{{"delay", 1000}};
    }

    void catalogueDrop()
    {
        QFETCH(QString, uuid);
        QFETCH(int, overRow);
        QFETCH(int, expectedRow);
        QFETCH(QJsonObject, expectedSettings);
        open(MultiActionSteps::kToggle, fourSteps(), QJsonObject{{"Index", 2}});
        Spy current(list.get(), &KXMultiActionListWidget::sigMultiActionCurrentItemChanged);
        // The events do not take over the mime data, so the test owns it and frees it.
        std::unique_ptr<QMimeData> drag(catalogueDrag(
            QJsonObject{{"UUID", uuid}, {"Name", "New"}, {"Icon", "icon"}, {"Settings", QJsonObject{{"x", 1}}}},
            QJsonObject{{"Category", "Tools"}}));
        bool entered = false;
        bool dropped = false;
        // y 350 lies inside the list, which is 400 high, but below its four rows; such a drop
        // appends, here as row 4.
        dropOn(list->viewport(), drag.get(), overRow < 0 ? QPoint(10, 350) : rowPoint(overRow), &entered, &dropped);
        QVERIFY(entered && dropped);

        const QJsonArray steps = storedSteps();
        QCOMPARE(steps.size(), 5);
        const QJsonObject added = steps.at(expectedRow).toObject();
        QCOMPARE(added.value("UUID").toString(), uuid);
        QCOMPARE(added.value("Settings").toObject(), expectedSettings);
        QVERIFY(!added.value("ActionID").toString().isEmpty());
        // One comparison covers both sides: the rows and the stored array must have the new step
        // in the same place.
        QCOMPARE(rowTexts(*list), storedNames());
        // The application's own kinds name their category as the action list does; a plugin's
        // action takes its manifest's.
        const bool builtIn = uuid.startsWith(QLatin1String("com.brenwick.kexora."));
        QCOMPARE(list->item(expectedRow)->data(KXMultiActionListWidgetItemDelegate::TextRole).toString(),
                 builtIn ? QStringLiteral("Toolbox: New") : QStringLiteral("Tools: New"));
        // The drag says only "icon"; the row has the full path inside the plugin's folder. This
        // holds for the built-in kinds in the data as well.
        QCOMPARE(list->item(expectedRow)->data(KXMultiActionListWidgetItemDelegate::IconPathRole).toString(),
                 QStringLiteral("/plugins/com.example.tool.kxPlugin/icon"));
        // The new step is current, and the cell's events address it.
        QCOMPARE(list->currentRow(), expectedRow);
        QCOMPARE(cell->record().getMultiActionItemIndex(), expectedRow);
        QVERIFY(!current.isEmpty());
        // The signal carries the row and the step's kind, so a receiver can tell what became
        // current.
        QCOMPARE(current.last().at(0).toInt(), expectedRow);
        QCOMPARE(current.last().at(1).toString(), uuid);
    }

    void actionNotForMultiActionsIsRefused()
    {
        open(MultiActionSteps::kRoutine, fourSteps());
        std::unique_ptr<QMimeData> drag(
            catalogueDrag(QJsonObject{{"UUID", kWebsite}, {"SupportedInMultiActions", false}}));
        // Both start as true, so a false afterwards can only have been written by dropOn.
        bool entered = true;
        bool dropped = true;
        dropOn(list->viewport(), drag.get(), QPoint(10, 350), &entered, &dropped);
        QVERIFY(!entered);
        QVERIFY(!dropped);
        QCOMPARE(storedNames(), (QStringList{"a", "b", "c", "d"}));
    }

    // Adding a step raises "Index" by one for the toggle (0 to 1) and the wheel (-1 to 0), while
    // the knob group's 4 is left alone.
    void addingKeepsIndexInRange_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("toggle 0") << QString(MultiActionSteps::kToggle) << 0 << 1;
        QTest::newRow("wheel -1") << QString(MultiActionSteps::kWheel) << -1 << 0;
        QTest::newRow("knob group 4") << QString(MultiActionSteps::kKnobGroup) << 4 << 4;
    }

    void addingKeepsIndexInRange()
    {
        QFETCH(QString, kind);
        QFETCH(int, before);
        QFETCH(int, after);
        open(kind, QJsonArray{step("a")}, QJsonObject{{"Index", before}});
        std::unique_ptr<QMimeData> drag(catalogueDrag(QJsonObject{{"UUID", kWebsite}, {"Name", "Web"}}));
        dropOn(list->viewport(), drag.get(), QPoint(10, 350));
        QCOMPARE(storedSteps().size(), 2);
        QCOMPARE(storedSettings().value("Index").toInt(), after);
    }

    void hotkeyInKnobGroupGetsTheKnobPicture_data()
    {
        QTest::addColumn<QString>("modelKey");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("firstState");
        // The same state that hotkeyInKnobGroupGetsTheKnobPicture puts into its drag. Where a row
        // expects it, the state has to come through unchanged, so the two must be kept alike.
        const QJsonObject manifestState{{"Image", "hotkey"}, {"Name", "Hotkey"}};
        // The knob picture needs both the right model and the knob group kind; the last two rows
        // each take one of these away. The picture replaces the whole state, so "Name" is gone
        // from the expected object too.
        QTest::newRow("pro model") << "Zatrek77Pro" << QString(MultiActionSteps::kKnobGroup)
                                   << QJsonObject{{"Image", "Images/Zatrek77pro_Knob_btn_custom_trigger_hotkey"}};
        QTest::newRow("plain model") << "Kvasal-Zatrek77" << QString(MultiActionSteps::kKnobGroup)
                                     << QJsonObject{{"Image", "Images/Zatrek77_Knob_btn_custom_trigger_hotkey"}};
        QTest::newRow("other model") << "Xustor338V3" << QString(MultiActionSteps::kKnobGroup) << manifestState;
        QTest::newRow("routine") << "Zatrek77Pro" << QString(MultiActionSteps::kRoutine) << manifestState;
    }

    void hotkeyInKnobGroupGetsTheKnobPicture()
    {
        QFETCH(QString, modelKey);
        QFETCH(QString, kind);
        QFETCH(QJsonObject, firstState);
        open(kind, QJsonArray{});
        // Set after open and before the drop: the model counts at the moment the step is added,
        // not when the list is loaded.
        device->setCurrentDeviceUUID(modelKey);
        std::unique_ptr<QMimeData> drag(
            catalogueDrag(QJsonObject{{"UUID", kHotkey},
                                      {"Name", "Hotkey"},
                                      {"States", QJsonArray{QJsonObject{{"Image", "hotkey"}, {"Name", "Hotkey"}}}}}));
        dropOn(list->viewport(), drag.get(), QPoint(10, 350));
        const QJsonArray steps = cell->record().getMultiActionData();
        QCOMPARE(steps.size(), 1);
        QCOMPARE(steps.at(0).toObject().value("States").toArray().at(0).toObject(), firstState);
    }

    // Whether a step is a hotkey that gets the knob's picture is its kind's entry's to say: the
    // three kinds that press a combination the user sets, and a kind that says so of itself;
    // not the streaming program's shortcuts, the preset hotkeys nor any other kind.
    void theKnobPictureFollowsTheKindsEntry_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<bool>("knobPicture");
        QTest::newRow("hotkey") << QString(ActionKinds::kHotkey) << true;
        QTest::newRow("super hotkey") << QString(ActionKinds::kSuperHotkey) << true;
        QTest::newRow("keypad hotkey") << "com.brenwick.kexora.hardware.system.hotkey" << true;
        QTest::newRow("a new hotkey kind") << QString(kNewHotkeyKind) << true;
        QTest::newRow("streaming shortcut") << "com.brenwick.kexora.obsstudio.shortcutup" << false;
        // The word hotkey in an id decides nothing: this id contains it and still gets no knob
        // picture.
        QTest::newRow("preset hotkey") << "com.brenwick.kexora.hotkey.browser.back" << false;
        QTest::newRow("text") << "com.brenwick.kexora.system.text" << false;
        QTest::newRow("a plugin's") << "com.example.tool.action" << false;
    }
    void theKnobPictureFollowsTheKindsEntry()
    {
        QFETCH(QString, uuid);
        QFETCH(bool, knobPicture);
        // Asks the kind's entry first, so a wrong entry shows up here and not as a wrong picture
        // further down.
        QCOMPARE(ActionKinds::pressesAHotkey(uuid), knobPicture);
        open(MultiActionSteps::kKnobGroup, QJsonArray{});
        // A model with a knob picture, together with the knob group above, leaves the step's kind
        // as the only thing that can decide.
        device->setCurrentDeviceUUID("Zatrek77Pro");
        const QJsonObject own{{"Image", "own"}, {"Name", "Own"}};
        std::unique_ptr<QMimeData> drag(
            catalogueDrag(QJsonObject{{"UUID", uuid}, {"Name", "Own"}, {"States", QJsonArray{own}}}));
        dropOn(list->viewport(), drag.get(), QPoint(10, 350));
        const QJsonArray steps = cell->record().getMultiActionData();
        QCOMPARE(steps.size(), 1);
        const QJsonObject knob{{"Image", "Images/Zatrek77pro_Knob_btn_custom_trigger_hotkey"}};
        QCOMPARE(steps.at(0).toObject().value("States").toArray().at(0).toObject(), knobPicture ? knob : own);
    }

    // ---- Moving ---------------------------------------------------------------------------------

    void rowDrag_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target"); // -1: below the rows
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("order");
        // The lower half of "c" means after it. "a" leaves row 0, the others move up by one, and
        // it ends in row 2 between "c" and "d".
        QTest::newRow("first onto lower half of third") << 0 << 2 << 30 << QStringList{"b", "c", "a", "d"};
        // The place before "b" is where "a" already stands, so nothing changes.
        QTest::newRow("first onto upper half of second") << 0 << 1 << 10 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("fourth onto top line of second") << 3 << 1 << 0 << QStringList{"d", "a", "b", "c"};
        // The place after "c" is where "d" already stands, so this drop changes nothing either.
        QTest::newRow("fourth onto lower half of third") << 3 << 2 << 30 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("second below the rows") << 1 << -1 << 0 << QStringList{"a", "c", "d", "b"};
    }

    void rowDrag()
    {
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(int, offset);
        QFETCH(QStringList, order);
        open(MultiActionSteps::kRoutine, fourSteps());
        // The click chooses the row to be moved; the drop sent later does not name it.
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(source));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(source));
        // Attached after the click, so the current row change caused by choosing the source is not
        // counted.
        Spy current(list.get(), &KXMultiActionListWidget::sigMultiActionCurrentItemChanged);

        QMimeData rows;
        // The model's own mime type marks this as a drag of the list's rows and not one from the
        // catalogue. The bytes are a mere filler, so the source row cannot come from them.
        rows.setData(list->model()->mimeTypes().first(), QByteArray("row"));
        const QPoint at = target < 0 ? QPoint(10, 350) : rowPoint(target, offset);
        QDragEnterEvent enter(at, Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);

        QCOMPARE(storedNames(), order);
        QCOMPARE(rowTexts(*list), order);
        // The delay editors are still four after the move, none lost or doubled with its row.
        QCOMPARE(list->delayEditors().size(), 4);
        // After a real move no row is current, and the signal says so with row -1 and the kind of
        // the multi-action in place of a step's. Drops that change nothing are exempt from this
        // check.
        if (order != QStringList{"a", "b", "c", "d"}) {
            QCOMPARE(list->currentItem(), nullptr);
            QVERIFY(!current.isEmpty());
            QCOMPARE(current.last().at(0).toInt(), -1);
            QCOMPARE(current.last().at(1).toString(), QString(MultiActionSteps::kRoutine));
        }
    }

    void moveCurrentItem()
    {
        // Step "b" has its kind spelled out, so the kind in the signal further down shows that it
        // was "b" that moved.
        open(MultiActionSteps::kRoutine, QJsonArray{step("a"), step("b", kText), step("c")});
        list->moveCurrentItem(1); // nothing current: the first row becomes current
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(storedNames(), (QStringList{"a", "b", "c"}));
        list->moveCurrentItem(-1); // already the first
        QCOMPARE(storedNames(), (QStringList{"a", "b", "c"}));

        list->setCurrentRow(1);
        Spy current(list.get(), &KXMultiActionListWidget::sigMultiActionCurrentItemChanged);
        // "b" goes from row 1 to row 2 and stays current, so the signal reports its new row with
        // the same kind.
        list->moveCurrentItem(1);
        QCOMPARE(storedNames(), (QStringList{"a", "c", "b"}));
        QCOMPARE(rowTexts(*list), storedNames());
        QCOMPARE(list->currentRow(), 2);
        QCOMPARE(current.last().at(0).toInt(), 2);
        QCOMPARE(current.last().at(1).toString(), kText);
        list->moveCurrentItem(1); // already the last
        QCOMPARE(storedNames(), (QStringList{"a", "c", "b"}));
    }

    // ---- Copy, paste, delete ------------------------------------------------------------------

    void copyAndPasteBeforeTheCurrentStep()
    {
        open(MultiActionSteps::kRoutine, fourSteps());
        list->setCurrentRow(0);
        list->onTriggeredCopyItemAction();
        const QMimeData *record = QGuiApplication::clipboard()->mimeData();
        QVERIFY(record);
        // A copied step travels as the object name and a property of the mime data, not as
        // formatted bytes. pasteIsRefused builds such a record by hand and must use the same two
        // names.
        QCOMPARE(record->objectName(), QStringLiteral("kxCopyAction"));
        // The controller is copied with the step, because a paste is refused when it does not fit
        // the multi-action.
        QCOMPARE(record->property("kxActionData").toJsonObject().value("Controller").toString(),
                 QStringLiteral("Keypad"));

        // The third step is the one the inspector shows; after the paste it still is.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(2));
        QCOMPARE(cell->record().getMultiActionItemIndex(), 2);
        QTest::keyClick(list.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(storedNames(), (QStringList{"a", "b", "a", "c", "d"}));
        QCOMPARE(rowTexts(*list).size(), 5);
        // The copy of "a" takes row 2 and pushes "c" to row 3. The current row and the cell's item
        // index both go from 2 to 3; an index left at 2 would address the pasted copy.
        QCOMPARE(list->currentRow(), 3);
        QCOMPARE(cell->record().getMultiActionItemIndex(), 3);
        QCOMPARE(
            cell->record().getMultiActionItemData(cell->record().getMultiActionItemIndex()).value("Name").toString(),
            QStringLiteral("c"));

        // Without a current row the step goes to the end and becomes current; every paste has an
        // id of its own.
        list->setCurrentItem(nullptr);
        Spy current(list.get(), &KXMultiActionListWidget::sigMultiActionCurrentItemChanged);
        list->onTriggeredPasteItemAction();
        QCOMPARE(storedNames(), (QStringList{"a", "b", "a", "c", "d", "a"}));
        QCOMPARE(list->currentRow(), 5);
        QCOMPARE(current.last().at(0).toInt(), 5);
        const QJsonArray steps = storedSteps();
        // Rows 0, 2 and 5 now hold the three steps named "a". The first keeps its id, and the two
        // copies must differ from it and from each other.
        QStringList ids;
        for (const QJsonValue &value : steps)
            ids << value.toObject().value("ActionID").toString();
        QCOMPARE(ids.at(0), QStringLiteral("id-a"));
        QVERIFY(ids.at(2) != ids.at(0) && ids.at(5) != ids.at(0) && ids.at(5) != ids.at(2));
    }

    void pasteIsRefused_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<bool>("allowedInMultiActions");
        // Each row breaks one condition only: here the controller is wrong and the action allowed,
        // in the next row it is the other way round.
        QTest::newRow("knob step into key multi-action") << "Knob" << true;
        QTest::newRow("action not for multi-actions") << "Keypad" << false;
    }

    void pasteIsRefused()
    {
        QFETCH(QString, controller);
        QFETCH(bool, allowedInMultiActions);
        FakePlugins plugins;
        plugins.manifests.insert(kText,
                                 QJsonObject{{"UUID", kText}, {"SupportedInMultiActions", allowedInMultiActions}});
        // The manifest with the permission has to be known before the list is opened and asked
        // about a paste.
        plugins.install();
        open(MultiActionSteps::kRoutine, fourSteps());
        QJsonObject copied = step("x", kText);
        copied.insert("Controller", controller);
        // Made with new because the clipboard takes ownership in setMimeData.
        auto *record = new QMimeData;
        record->setObjectName("kxCopyAction");
        record->setProperty("kxActionData", copied);
        QGuiApplication::clipboard()->setMimeData(record);

        // The refusal is already visible in the query, before any key is pressed.
        QVERIFY(!list->havePasteData());
        list->setCurrentRow(1);
        QTest::keyClick(list.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(storedNames(), (QStringList{"a", "b", "c", "d"}));

        // The row menu, opened by a right click, shows the paste entry but offers no choice.
        UiPrompts::Script script;
        // The answer has to be ready before the right click, because the menu asks for it while
        // the click is being handled. An enabled paste entry is chosen on purpose, so that a
        // wrongly allowed paste would change the stored steps checked below. A missing entry leads
        // to the first choice instead of a dismissal.
        script.then([](const UiPrompts::Request &request) {
            const QString paste = QStringLiteral("Paste        Ctrl+V");
            bool seen = false;
            for (QAction *action : request.menu->actions()) {
                if (action->text() == paste) {
                    seen = true;
                    if (action->isEnabled())
                        return UiPrompts::Answer::choose(paste);
                }
            }
            return seen ? UiPrompts::Answer::dismiss() : UiPrompts::Answer::chooseAt(0);
        });
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, rowPoint(1));
        // Exactly one menu was asked for, and it listed the paste entry although the entry was not
        // available.
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.asked().first().entries.contains(QStringLiteral("Paste        Ctrl+V")));
        QCOMPARE(storedNames(), (QStringList{"a", "b", "c", "d"}));
        QVERIFY(QGuiApplication::clipboard()->mimeData()->objectName() == QLatin1String("kxCopyAction"));
    }

    void copyWithoutCurrentRowLeavesClipboard()
    {
        open(MultiActionSteps::kRoutine, fourSteps());
        // Without a current row there is no step to copy, and the key must not replace what the
        // user already has on the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        QTest::keyClick(list.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void deleteKeepsIndexAndCurrentRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("indexBefore");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("indexAfter");
        QTest::addColumn<int>("currentAfter");
        // The step at row 1 goes while "Index" is 2. Its target moves up, so "Index" becomes 1,
        // and the row before the deleted one becomes current.
        QTest::newRow("toggle, step before its index") << QString(MultiActionSteps::kToggle) << 2 << 1 << 1 << 0;
        // Row 3 lies behind "Index", so the value stays at 2.
        QTest::newRow("toggle, step after its index") << QString(MultiActionSteps::kToggle) << 2 << 3 << 2 << 2;
        // Neither value drops below 0: deleting row 0 leaves "Index" at 0 and makes the new first
        // row current.
        QTest::newRow("toggle, first step at index 0") << QString(MultiActionSteps::kToggle) << 0 << 0 << 0 << 0;
        // Deleting the very step that "Index" names moves it back by one, from 2 to 1.
        QTest::newRow("wheel, its own step") << QString(MultiActionSteps::kWheel) << 2 << 2 << 1 << 1;
        // A routine's "Index" is left alone, even though 7 is beyond its four steps.
        QTest::newRow("routine keeps its settings") << QString(MultiActionSteps::kRoutine) << 7 << 2 << 7 << 1;
    }

    void deleteKeepsIndexAndCurrentRow()
    {
        QFETCH(QString, kind);
        QFETCH(int, indexBefore);
        QFETCH(int, row);
        QFETCH(int, indexAfter);
        QFETCH(int, currentAfter);
        FakePlugins plugins;
        plugins.install();
        open(kind, fourSteps(), QJsonObject{{"Index", indexBefore}});
        // The inspector shows the first step; the deleted one is another.
        cell->record().setMultiActionItemIndex(0);
        // The current row and the cell's item index now differ in most of the data rows, and the
        // key has to delete the current row.
        list->setCurrentRow(row);
        // Two records of the farewell are kept: this spy for the runner's signal, and the list
        // disappeared in the fake plugins. Both must end up with a single entry.
        Spy farewell(&cell->runner(), &KXCellRunner::sigWillDisappearForPrivatePluginAction);
        QTest::keyClick(list.get(), Qt::Key_Delete);

        QStringList expected{"a", "b", "c", "d"};
        const QString gone = expected.takeAt(row);
        QCOMPARE(storedNames(), expected);
        QCOMPARE(rowTexts(*list), expected);
        // The deleted row takes its delay editor with it.
        QCOMPARE(list->delayEditors().size(), 3);
        QCOMPARE(storedSettings().value("Index").toInt(), indexAfter);
        QCOMPARE(list->currentRow(), currentAfter);
        // The plugin and the inspector hear about the step that went.
        QCOMPARE(farewell.size(), 1);
        QCOMPARE(farewell.first().at(1).toString(), QStringLiteral("id") + gone);
        QCOMPARE(plugins.disappeared.size(), 1);
        QCOMPARE(plugins.disappeared.first().context, QStringLiteral("id") + gone);
    }

    // ---- Delays ---------------------------------------------------------------------------------

    void delayEditsAreStored()
    {
        open(MultiActionSteps::kRoutine,
             QJsonArray{step("a"), step("b"), step("c", kHotkey, QJsonObject{{"delay", 450}})});
        // "a" has no stored delay, so the button starts from the 1000 that is shown: 1000 + 500 =
        // 1500. This edit is what first writes a delay into the step.
        list->delayUpButtons().at(0)->click();
        QCOMPARE(list->delayEditors().at(0)->text(), QStringLiteral("1500"));
        QCOMPARE(storedSteps().at(0).toObject().value("Settings").toObject().value("delay").toInt(), 1500);
        // 450 - 500 would be negative, so the delay stops at 0.
        list->delayDownButtons().at(2)->click();
        QCOMPARE(storedSteps().at(2).toObject().value("Settings").toObject().value("delay").toInt(), 0);

        DelayLineEdit *editor = list->delayEditors().at(1);
        // The field is emptied first, so the typed digits form the whole value and are not added
        // to the 1000 shown.
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("250"));
        QCOMPARE(storedSteps().at(1).toObject().value("Settings").toObject().value("delay").toInt(), 250);
        QTest::keyClicks(editor, QStringLiteral("x")); // refused by the field
        QCOMPARE(editor->text(), QStringLiteral("250"));
    }

    // ---- Files ------------------------------------------------------------------------------------

    void fileDrop_data()
    {
        QTest::addColumn<QString>("fileName");
        // fileName is the name on disk and encodedName the one in the dragged address. The step
        // has to store the decoded path.
        QTest::addColumn<QString>("encodedName");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("title");
        // A bare number sign would begin the fragment of an address and cut the name short, so it
        // travels as %23. The title drops only the ending: "My#File.txt" gives "My#File".
        QTest::newRow("number sign") << "My#File.txt"
                                     << "My%23File.txt" << false << "My#File";
        QTest::newRow("space") << "My Notes.md"
                               << "My%20Notes.md" << false << "My Notes";
        // The link itself exists while its target does not. It is still accepted, and its step is
        // the one expected to have isCmd set.
        QTest::newRow("link to nowhere") << "gone.lnk"
                                         << "gone.lnk" << true << "gone";
    }

    void fileDrop()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, encodedName);
        QFETCH(bool, link);
        QFETCH(QString, title);
        QTemporaryDir folder;
        const QString path = folder.path() + "/" + fileName;
        // The target is never created in the temporary folder, which is what makes this a link to
        // nowhere.
        if (link)
            QVERIFY(QFile::link(folder.path() + "/nothing-here", path));
        else
            KXTest::writeFile(path, "x");
        open(MultiActionSteps::kRoutine, QJsonArray{step("a")});
        QMimeData drag;
        // The address is passed as plain text. The slash is left out of the encoding so that the
        // folder's path keeps its separators.
        drag.setText("file://" + QString::fromUtf8(QUrl::toPercentEncoding(folder.path(), "/")) + "/" + encodedName);
        bool entered = false;
        dropOn(list->viewport(), &drag, QPoint(10, 350), &entered);
        QVERIFY(entered);

        const QJsonArray steps = storedSteps();
        QCOMPARE(steps.size(), 2);
        // From here on this local hides the method open, which was called above.
        const QJsonObject open = steps.at(1).toObject();
        QCOMPARE(open.value("UUID").toString(), QStringLiteral("com.brenwick.kexora.system.open"));
        QCOMPARE(open.value("Name").toString(), QStringLiteral("Open"));
        QCOMPARE(open.value("Settings").toObject().value("path").toString(), path);
        // A step made from a file starts with the same delay of 1000 as one from the catalogue.
        QCOMPARE(open.value("Settings").toObject().value("delay").toInt(), 1000);
        QCOMPARE(open.value("Settings").toObject().value("isCmd").toBool(), link);
        QCOMPARE(open.value("States").toArray().at(0).toObject().value("Title").toString(), title);
        QCOMPARE(list->item(1)->data(KXMultiActionListWidgetItemDelegate::SubtitleRole).toString(), title);
    }

    void missingFileIsRefused()
    {
        open(MultiActionSteps::kRoutine, QJsonArray{step("a")});
        QMimeData drag;
        // Nothing exists at this path, not even a link, and that is the difference from the link
        // to nowhere in fileDrop.
        drag.setText(QStringLiteral("file:///no/such/file.txt"));
        // Starts as true, so the false expected below must come from the enter event.
        bool entered = true;
        dropOn(list->viewport(), &drag, QPoint(10, 350), &entered);
        QVERIFY(!entered);
        // dropOn sends the drop in spite of the refused enter, so the single step also shows that
        // the drop itself added nothing.
        QCOMPARE(storedSteps().size(), 1);
    }
};

KX_TEST(TestStepList)
#include "tst_steplist.moc"

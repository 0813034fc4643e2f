/*
 * Simulates clicks, key presses, drops and menu answers in the assembled window, then checks that
 * the property inspector went along with the change. A snapshot of what the inspector displays is
 * compared with a second one taken after the same key or step has been chosen again, so the
 * freshly filled inspector serves as the expected value. The first snapshot has to come before the
 * new choice, since choosing fills the inspector anew. The tests share a window and the keypad
 * view in it, which init() makes and cleanup() drops around each test and data row.
 */
#include "keysupport.h"

#include "app/pastewidget.h"
#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "cell/actiondragdata.h"
#include "images/kxactionpropertyinspectorlabel.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "multiaction/kxmultiactionlistwidget.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxpages.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// What the property inspector shows.
struct Shown
{
    KXPropertyInspectorWidget::View view;
    // The key being edited, or null while the inspector shows none; showsTheSelection() branches
    // on that.
    KXActionCanvasLabel *cell;
    QString category;
    QString name;
    QString title;
    QImage icon;
    // The icon well: the key it edits and the picture it shows.
    KXActionCanvasLabel *wellCell;
    QImage well;

    // Keys are compared by pointer, so two different keys with equal contents do not match. The
    // pictures are compared by their pixels, so a picture drawn again with the same result still
    // matches.
    bool operator==(const Shown &other) const
    {
        return view == other.view && cell == other.cell && category == other.category && name == other.name
               && title == other.title && icon == other.icon && wellCell == other.wellCell && well == other.well;
    }
};

Shown shown(const KXPropertyInspectorWidget *inspector)
{
    // The well may hold no icon label. Then the snapshot gets a null key and a null image, and two
    // such snapshots still compare equal.
    const auto *well = inspector->iconWellHolder()->findChild<KXActionPropertyInspectorLabel *>();
    // The values fill the struct by position, so they must stay in the order in which Shown
    // declares its members. Two of them are images and two are keys, and swapping such a pair
    // would still compile.
    return {inspector->currentView(),
            inspector->editedCell(),
            inspector->categoryLabel()->text(),
            inspector->nameLabel()->text(),
            inspector->titleEdit()->toPlainText(),
            inspector->iconWellPixmap().toImage(),
            well ? well->getActionCanvasLabel() : nullptr,
            well ? well->pixmap().toImage() : QImage()};
}

// A drag from the action list, dropped at a point of the target.
bool dropAction(QWidget *target, const QJsonObject &action, QPoint at)
{
    // The MIME data stays owned here: the events only point to it and it is destroyed on return.
    // sendEvent() delivers at once, so both handlers have run by then.
    ActionDragData::CatalogueEntry entry;
    entry.action = action;
    std::unique_ptr<QMimeData> mime(ActionDragData::createCatalogueMimeData(entry));
    QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // As in a real drag, a target that refuses the enter event gets no drop. False therefore means
    // that either of the two events was refused.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

} // namespace

// The property inspector after the page, the profile or the keys under it changed: it shows the
// key selected now exactly as selecting that key would show it, or the select-a-key tip.
class TestInspectorFollows : public QObject
{
    Q_OBJECT

    std::unique_ptr<Assembled::Window> window;
    // Set again by each init(); it must not be used once cleanup() has destroyed the window it was
    // found in.
    KXDeviceDisplayWidget *view = nullptr;
    const QString serial = QStringLiteral("INS00001");

    KXPropertyInspectorWidget *inspector() const { return (*window)->propertyInspector(); }
    // Null when the page bar is of another class. init() checks this once, so the tests use the
    // result directly.
    KXPages *pages() const { return qobject_cast<KXPages *>(view->getPageBar()); }

    // The inspector matches what choosing its key again shows, or it shows the tip.
    bool showsTheSelection(QString *why)
    {
        // Taken before selectKey() below, which would replace a stale display with the right one.
        // For the same reason, call this once per change: a second call sees what the first one
        // refilled.
        const Shown now = shown(inspector());
        if (!now.cell) {
            *why = QStringLiteral("view %1 without a key, the icon well on %2")
                       .arg(int(now.view))
                       .arg(quintptr(now.wellCell));
            // Without an edited key the tip must be up and the icon well must have let go of its
            // key too. A well still tied to the former key fails here.
            return now.view == KXPropertyInspectorWidget::View::SelectTip && !now.wellCell;
        }
        // After a page or profile change the inspector could still hold a key that is no longer
        // shown. That fails at once, without trying to select a hidden key.
        if (!now.cell->isVisible()) {
            *why = QStringLiteral("edits a key that is not on screen");
            return false;
        }
        Assembled::selectKey(now.cell);
        const Shown again = shown(inspector());
        *why = QStringLiteral("shows \"%1\" / \"%2\" / \"%3\", the key holds \"%4\" / \"%5\" / \"%6\"")
                   .arg(now.category, now.name, now.title, again.category, again.name, again.title);
        // The message names the texts only. If both halves of it read the same, the difference
        // lies in the view, the key or one of the pictures.
        return now == again;
    }

private slots:
    // Qt Test runs this before each test function and each data row, and skips the test when a
    // check here fails. So the tests need not check the view or the page bar for null again.
    void init()
    {
        Assembled::prepare();
        Assembled::addKeypads(QStringLiteral("Xamon49E:") + serial);
        window = std::make_unique<Assembled::Window>();
        view = window->waitForKeypad(QStringLiteral("Xamon49E"), serial);
        QVERIFY(view);
        // The window makes the keypad the current device (and lists its profiles) once it is open.
        QTRY_COMPARE(Utilities::getCurrentSerialNumber(), serial);
        // The tests click the page button at index 1, so two pages are the least they need. The
        // page deletion row waits until one page is left, which works out with exactly two.
        QVERIFY(pages() && pages()->pageButtons().size() >= 2);
    }
    // Runs after a failed test as well, so a window left open by one row does not reach the next.
    void cleanup() { window.reset(); }

    // Deleting the chosen step of a multi-action: the inspector shows the step chosen now, as
    // choosing it shows it.
    void afterAStepIsDeleted()
    {
        // An empty key of the second page.
        DraggableButton *second = pages()->pageButtons().at(1);
        QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, second->rect().center());
        KXActionCanvasLabel *key = nullptr;
        // The first page's ID is taken to equal the main profile's name, so a different ID tells
        // that the second page is shown. Looking at the cells earlier could pick a key by the
        // first page's actions.
        QTRY_VERIFY(pages()->getCurrentPageID() != pages()->getCurrentMainProfileName());
        for (KXActionCanvasLabel *cell : view->getGridCells()) {
            if (!key && cell->record().getThisActionUUID().isEmpty())
                key = cell;
        }
        QVERIFY(key);
        QVERIFY(dropAction(key, {{"UUID", "com.brenwick.kexora.multiactions.routine"}, {"Name", "Multi Action"}},
                           QPoint(5, 5)));
        // A double click, as the window sees one.
        const QPoint at(5, 5);
        // The key receives press, release, press, double click, release, in that order. Only the
        // double click event is built by hand, with both the local and the global position.
        QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mousePress(key, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), key->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(key, &twice);
        QTest::mouseRelease(key, Qt::LeftButton, Qt::NoModifier, at);
        KXMultiActionConfigWidget *editor = (*window)->multiActionEditor();
        QTRY_VERIFY(editor->isVisible());
        KXMultiActionListWidget *steps = editor->stepList();
        // Each drop lands 5 pixels above the lower edge of the list, below the steps already
        // there, so it is appended. First, Second and Third thus get the rows 0, 1 and 2, which
        // the checks on row 2 rely on.
        for (const char *name : {"First", "Second", "Third"}) {
            QVERIFY(dropAction(steps->viewport(),
                               {{"UUID", "com.brenwick.kexora.system.website"},
                                {"Name", QString::fromLatin1(name)},
                                {"States", QJsonArray{QJsonObject{{"Title", QString::fromLatin1(name)}}}}},
                               QPoint(10, steps->viewport()->height() - 5)));
        }
        QCOMPARE(steps->count(), 3);
        // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not
        // to the list itself.
        QTest::mouseClick(steps->viewport(), Qt::LeftButton, Qt::NoModifier,
                          steps->visualItemRect(steps->item(2)).center());
        QCOMPARE(inspector()->selectedItemIndex(), 2);
        QCOMPARE(inspector()->titleEdit()->toPlainText(), QStringLiteral("Third"));

        steps->setFocus();
        QTest::keyClick(steps, Qt::Key_Delete);
        QCOMPARE(steps->count(), 2);
        // Taken right after the key press with no waiting, so the inspector has to be up to date
        // as soon as the deletion returns.
        const Shown now = shown(inspector());
        const int chosen = steps->currentRow();
        // With row 2 deleted, rows 0 and 1 remain. Either no row is current, and the inspector
        // must report -1 as well, or one of the two is, and clicking it must change nothing in the
        // inspector.
        if (chosen < 0) {
            QCOMPARE(inspector()->selectedItemIndex(), -1);
            return;
        }
        QTest::mouseClick(steps->viewport(), Qt::LeftButton, Qt::NoModifier,
                          steps->visualItemRect(steps->item(chosen)).center());
        const Shown again = shown(inspector());
        // Title and name are compared on their own first, because a failure then prints both
        // values; the full comparison below only says that something differs.
        QCOMPARE(now.title, again.title);
        QCOMPARE(now.name, again.name);
        QVERIFY(now == again);
    }

    // The key a paste fills is the chosen one at once, and the inspector shows its action as a
    // click on it shows it: pasted with Control+V (one key or several) or from its own menu.
    // Only a paste of several keys marks where they went.
    void aPastedKeyShowsAsAClickShowsIt_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("one key, Control+V") << "keyboard";
        QTest::newRow("two keys, Control+V") << "several";
        QTest::newRow("the key's menu") << "menu";
    }
    void aPastedKeyShowsAsAClickShowsIt()
    {
        QFETCH(QString, road);
        KXActionCanvasLabel *source = Assembled::keyAt(view, 0, 0);
        KXActionCanvasLabel *other = Assembled::keyAt(view, 1, 0);
        QVERIFY(source && other && source->record().haveAction() && other->record().haveAction());
        // Menu entries are picked by their translated text, so the answer fits whatever language
        // the run uses.
        const auto entry = [](const char *key) {
            return UiPrompts::Answer::choose(
                LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString()));
        };
        if (road == QLatin1String("menu")) {
            // The script has to exist before the right click: the menu opens and is answered while
            // the click is still being handled, as the count straight after it shows.
            UiPrompts::Script script;
            script.then(entry("Copy"));
            QTest::mouseClick(source, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
            QCOMPARE(script.asked().size(), 1);
        } else {
            // A plain click selects the source alone; the click with Control held adds the second
            // key, so Control+C copies two records.
            Assembled::selectKey(source);
            if (road == QLatin1String("several"))
                QTest::mouseClick(other, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
            QTest::keyClick(window->get(), Qt::Key_C, Qt::ControlModifier);
        }
        const int records = road == QLatin1String("several") ? 2 : 1;
        QCOMPARE((*window)->copyRecordList()->size(), records);
        // The keys show another page's actions once it is shown.
        const QString copied = (records == 1 ? source : other)->record().getThisActionUUID();

        // Free keys of the second page take the copies.
        DraggableButton *second = pages()->pageButtons().at(1);
        QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, second->rect().center());
        QTRY_VERIFY(pages()->getCurrentPageID() != pages()->getCurrentMainProfileName());
        QList<KXActionCanvasLabel *> free;
        for (KXActionCanvasLabel *cell : view->getGridCells()) {
            // A free key must be on screen, belong to the "Keypad" controller and hold no action.
            // Two are required, since the row with several keys fills two.
            if (cell->isVisible() && cell->record().getController() == QLatin1String("Keypad")
                && !cell->record().haveAction())
                free << cell;
        }
        QVERIFY(free.size() >= 2);
        if (road == QLatin1String("menu")) {
            UiPrompts::Script script;
            script.then(entry("Paste"));
            QTest::mouseClick(free.first(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
            QCOMPARE(script.asked().size(), 1);
        } else {
            Assembled::selectKey(free.first());
            QTest::keyClick(window->get(), Qt::Key_V, Qt::ControlModifier);
        }
        // The last key filled is the one checked: with one record that is free.at(0), with two it
        // is free.at(1), which is compared with the action of the second key copied.
        KXActionCanvasLabel *pasted = free.at(records - 1);
        QTRY_COMPARE(pasted->record().getThisActionUUID(), copied);

        QVERIFY(pasted->isOnClickStyles());
        // Exactly one key may look chosen, so the key selected before the paste must have lost its
        // style. A failure prints the location of the key at fault.
        for (KXActionCanvasLabel *cell : view->getGridCells())
            QVERIFY2(cell == pasted || !cell->isOnClickStyles(),
                     qPrintable(QString::number(cell->record().getLocation())));
        QCOMPARE(inspector()->currentView(), KXPropertyInspectorWidget::View::Editing);
        QCOMPARE(inspector()->editedCell(), pasted);
        QString why;
        QVERIFY2(showsTheSelection(&why), qPrintable(why));
        // The paste widget can be null, which counts as not marked. For two keys the preview must
        // still be running at this point, after the key was selected again.
        const bool marked = (*window)->pasteWidget() && (*window)->pasteWidget()->isPreviewRunning();
        QCOMPARE(marked, records > 1);
    }

    void afterTheChange_data()
    {
        // Each name is matched by a branch in afterTheChange(). A row without its branch would
        // change nothing and test only the key selected at the start.
        QTest::addColumn<QString>("change");
        QTest::newRow("page from the page bar") << "pageBar";
        QTest::newRow("page from a keypad key") << "keypadKey";
        QTest::newRow("profile switch") << "profile";
        QTest::newRow("page deletion") << "deletePage";
        QTest::newRow("paste") << "paste";
    }
    void afterTheChange()
    {
        QFETCH(QString, change);
        KXActionCanvasLabel *selected = Assembled::keyAt(view, 0, 0);
        QVERIFY(selected);
        // The starting point is a filled inspector on the key at 0, 0, so a blank display
        // afterwards comes from the change.
        Assembled::selectKey(selected);
        QCOMPARE(inspector()->editedCell(), selected);
        QVERIFY(!inspector()->nameLabel()->text().isEmpty());

        if (change == QLatin1String("pageBar")) {
            DraggableButton *second = pages()->pageButtons().at(1);
            QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, second->rect().center());
        } else if (change == QLatin1String("keypadKey")) {
            KXActionCanvasLabel *next = nullptr;
            for (KXActionCanvasLabel *cell : view->getGridCells()) {
                if (cell->record().getThisActionUUID() == QLatin1String("com.brenwick.kexora.page.next"))
                    next = cell;
            }
            QVERIFY(next);
            // The press is sent to the keypad by serial and location, so the page turns by way of
            // the device input and not by a mouse click in the window.
            QVERIFY(
                Assembled::control({{"cmd", "press"}, {"serial", serial}, {"location", next->record().getLocation()}}));
        } else if (change == QLatin1String("profile")) {
            QRadioButton *other = nullptr;
            // Tried again until the list holds a visible profile that is not checked, since
            // clicking the checked one would switch nothing.
            QTRY_VERIFY([&] {
                for (QRadioButton *row : (*window)->profilePanel()->profileList()->findChildren<QRadioButton *>()) {
                    if (!row->isChecked() && row->isVisible())
                        other = row;
                }
                return other != nullptr;
            }());
            QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, other->rect().center());
            // The same view widget goes on showing the keypad under the new profile, so the view
            // pointer stays valid for the checks below.
            QCOMPARE(window->shownView(), view);
        } else if (change == QLatin1String("deletePage")) {
            UiPrompts::Script script;
            // The page menu's entry, then yes to the question whether the page and its keys go.
            script
                .then(UiPrompts::Answer::choose(
                    LanguageUtilities::instance()->getTranslation(QStringLiteral("PageDelete"), QString())))
                .then(UiPrompts::Answer::press(QMessageBox::Yes));
            // The right click's menu request on the first page's button.
            DraggableButton *first = pages()->pageButtons().at(0);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, first->rect().center(),
                                   first->mapToGlobal(first->rect().center()));
            QApplication::sendEvent(first, &menu);
            QCOMPARE(script.asked().size(), 2);
            QTRY_COMPARE(pages()->pageButtons().size(), 1);
        } else if (change == QLatin1String("paste")) {
            QTest::keyClick(window->get(), Qt::Key_C, Qt::ControlModifier);
            KXActionCanvasLabel *target = Assembled::keyAt(view, 1, 1);
            QVERIFY(target && target != selected);
            Assembled::selectKey(target);
            QTest::keyClick(window->get(), Qt::Key_V, Qt::ControlModifier);
            // Waits until the target holds the copied action, so the inspector is not compared
            // while the paste is still under way.
            QTRY_COMPARE(target->record().getThisActionUUID(), selected->record().getThisActionUUID());
        }
        // What the change brought has come: the keypad's input is in, the delays it set are past.
        QVERIFY(Assembled::inputHandled(serial));
        // The check below is made once and not retried, so everything has to have settled before
        // it.
        QVERIFY(KXTest::passDelay(300));
        QString why;
        QVERIFY2(showsTheSelection(&why), qPrintable(why));
    }
};

KX_TEST(TestInspectorFollows)
#include "tst_inspectorfollows.moc"

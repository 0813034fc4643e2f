// xvfb, private display: rows are dragged with the mouse
#include "kxtestenv.h"

#include "../app/apptestsupport.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "profile/utilities_profilelist.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/kxprofilemanager.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxprofileeditor.h"
#include "profileui/kxprofilelistwidget.h"
#include "settings/kxsetting.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// An ordinary model without a fixed keyboard row. Tests that need such a row save another device
// first, and init() puts this one back before the next test or data row.
const QString model = QStringLiteral("Bajem90E");
const QString serial = QStringLiteral("LIST0001");
// A second device of the same model, used to check that reordering one device's profiles leaves
// the other's in place.
const QString otherSerial = QStringLiteral("LIST0002");
const QColor selectedFill(0, 120, 255);

// Drags a row with the mouse, the way a user does: press on the row, move past the drag
// distance, and once the drag runs, move to the drop point and let go there.
void dragRow(QListWidget *list, int from, const QPoint &drop)
{
    // Mouse events go to the viewport because an item view takes them there, and visualItemRect()
    // answers in viewport coordinates too.
    QWidget *port = list->viewport();
    const QPoint start = list->visualItemRect(list->item(from)).center();
    bool released = false;
    // Running a drag blocks inside a nested event loop, so the mouse move that starts it does not
    // return until the drop. The drop therefore has to come from a timer that fires within that
    // loop.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, list, [&] {
        // The running QDrag is a child of the list; until it exists a tick does nothing.
        if (!list->findChild<QDrag *>())
            return;
        // Stopped before any event is sent, since those events may let the timer fire again and
        // drop twice.
        watch.stop();
        QTest::mouseMove(port, drop);
        QTest::mouseMove(port, drop);
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, drop);
        released = true;
    });
    watch.start();
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, start);
    // QAbstractItemView enters its dragging state on one move and starts the drag on a later one
    // that is past the drag distance, so two moves are needed. With a distance of 10 the second
    // one lies 14 pixels above the press.
    const int step = QApplication::startDragDistance() + 4;
    QTest::mouseMove(port, start - QPoint(0, 2));
    QTest::mouseMove(port, start - QPoint(0, step));
    if (!released) // no drag started (a row that cannot be dragged): just let go
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, start - QPoint(0, step));
    // A finished QDrag may still await its deferred deletion. Flushing that here keeps the next
    // call from taking the old object for a running drag.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives the order as one string, such as "KBCDE" when the first row is "Keyboard". Names must not
// be empty, as at(0) needs a first character.
QString lettersOf(const KXProfileListWidget &list)
{
    QString letters;
    for (const QString &name : list.traverseItems())
        letters.append(name.at(0));
    return letters;
}

int countColour(const QImage &image, const QRect &area, const std::function<bool(QColor)> &match)
{
    // QRect's bottom() and right() are the last row and column inside the area, hence the
    // inclusive loops. The area must lie within the image.
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (match(image.pixelColor(x, y)))
                ++found;
        }
    }
    return found;
}

bool isRed(QColor c)
{
    // The margins let pixels blended by icon scaling still count as red. Green stays under 60 here
    // and over 100 in the default mark's test, so no pixel can count as both.
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// A desktop entry whose icon is plain red.
QString writeRedApplication()
{
    const QString folder = KXTest::homeDir() + QStringLiteral("/apps");
    // QImage::save() does not create folders, so the folder has to exist first. The entry names
    // its icon by absolute path, which keeps the result independent of the icon theme.
    QDir().mkpath(folder);
    QImage red(64, 64, QImage::Format_ARGB32);
    red.fill(Qt::red);
    red.save(folder + QStringLiteral("/red.png"));
    const QString application = folder + QStringLiteral("/redapp.desktop");
    KXTest::writeFile(application,
                      "[Desktop Entry]\nType=Application\nName=Red\nExec=true\nIcon=" + folder.toUtf8() + "/red.png\n");
    return application;
}

} // namespace

// The profile list: where a dragged row lands, the new order reaching the store and the panel,
// the painted rows and the in-place rename.
class TestProfileList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID()); }

    // Runs before each data row too. Saving the model again matters because some rows switch to a
    // keyboard device, and that changes which rows can be dragged or renamed.
    void init()
    {
        KXTest::resetUserData();
        KXProfileManager::release();
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
    }

    // Rows are 40 pixels high; `offset` is the drop point's height inside the target row, -1 a
    // target below the rows. `scroll` scrolls a shorter list first.
    void dropPlacement_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<bool>("keyboardFirst");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("emittedTo"); // -1: nothing emitted

        // D, taken from row 3, is dropped 30 pixels into B's 40. That is past the middle, so it
        // goes after B and ends in row 2: "ABDCE".
        QTest::newRow("up two, lower half: after the target") << 3 << 1 << 30 << 0 << false << "ABDCE" << 2;
        QTest::newRow("up two, just below the middle") << 3 << 1 << 21 << 0 << false << "ABDCE" << 2;
        // Height 20 still counts as the upper half and 21 as the lower, so this row and the one
        // before it pin the boundary.
        QTest::newRow("up two, the middle: before the target") << 3 << 1 << 20 << 0 << false << "ADBCE" << 1;
        QTest::newRow("up two, upper half") << 3 << 1 << 5 << 0 << false << "ADBCE" << 1;
        // The very top line of a row belongs to the row above, so D goes before A instead of
        // before B.
        QTest::newRow("up two, top line: before the row above") << 3 << 1 << 0 << 0 << false << "DABCE" << 0;
        QTest::newRow("up one, lower half: stays") << 2 << 1 << 30 << 0 << false << "ABCDE" << -1;
        QTest::newRow("up one, the middle: stays") << 2 << 1 << 20 << 0 << false << "ABCDE" << -1;
        QTest::newRow("up one, upper half") << 2 << 1 << 10 << 0 << false << "ACBDE" << 1;
        // The emitted row is where the item ends up once it has left its old place. B leaves row 1
        // and goes after D, giving "ACDBE" with B in row 3, not 4.
        QTest::newRow("down two, lower half") << 1 << 3 << 30 << 0 << false << "ACDBE" << 3;
        QTest::newRow("down two, the middle: before the target") << 1 << 3 << 20 << 0 << false << "ACBDE" << 2;
        QTest::newRow("down two, upper half") << 1 << 3 << 10 << 0 << false << "ACBDE" << 2;
        QTest::newRow("down one, upper half: stays") << 1 << 2 << 10 << 0 << false << "ABCDE" << -1;
        QTest::newRow("down one, lower half") << 1 << 2 << 30 << 0 << false << "ACBDE" << 2;
        QTest::newRow("onto its own row") << 2 << 2 << 30 << 0 << false << "ABCDE" << -1;
        // The first row accepts no drop in its lower half: D stays where it is instead of landing
        // between A and B.
        QTest::newRow("onto the first row") << 3 << 0 << 30 << 0 << false << "ABCDE" << -1;
        QTest::newRow("below the rows") << 1 << -1 << 0 << 0 << false << "ABCDE" << -1;
        // Scrolled by 30, row 1 starts at 40 - 30 = 10 on screen and the drop is at 40. Measured
        // against the row on screen that is height 30, the lower half. Without the scroll offset,
        // 40 would be read as row 1's top line and give "DABCE".
        QTest::newRow("scrolled list measures the row on screen") << 3 << 1 << 30 << 30 << false << "ABDCE" << 2;
        // The same drop as on the top line above, but nothing may go before the keyboard row, so D
        // stops at row 1.
        QTest::newRow("keyboard row stays first") << 3 << 1 << 0 << 0 << true << "KDBCE" << 1;
        QTest::newRow("keyboard row cannot be dragged") << 0 << 2 << 30 << 0 << true << "KBCDE" << -1;
    }

    void dropPlacement()
    {
        QFETCH(int, from);
        QFETCH(int, target);
        QFETCH(int, offset);
        QFETCH(int, scroll);
        QFETCH(bool, keyboardFirst);
        QFETCH(QString, order);
        QFETCH(int, emittedTo);

        // The device has to be saved before the rows are added, because a row gets its fixed or
        // movable flags when it is made.
        if (keyboardFirst)
            Utilities::saveCurrentDevice(QStringLiteral("Yiflan8Pro"));
        KXProfileListWidget list;
        // Five rows of 40 pixels need 200. A height of 150 leaves something to scroll, while 300
        // shows them all with free space below.
        list.resize(300, scroll ? 150 : 300);
        for (const QString &name : {keyboardFirst ? QStringLiteral("Keyboard") : QStringLiteral("A"),
                                    QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")})
            list.addCustomItem(QStringLiteral(":/images/menu_icon_24.png"), name, {});
        list.show();
        QVERIFY(KXTest::waitForExposed(&list));
        list.verticalScrollBar()->setValue(scroll);
        // A scroll bar clamps its value to its range, so this catches a layout in which the list
        // could not scroll as far as the row asks.
        QCOMPARE(list.verticalScrollBar()->value(), scroll);
        // Gives the list a current row, so that finding none after a move is the move's doing.
        list.setCurrentRow(4);

        const QRect last = list.visualItemRect(list.item(4));
        // The fifth row ends at 199, so the drop below the rows is at 214, still inside the
        // 300-pixel list.
        const QPoint drop = target < 0 ? QPoint(100, last.bottom() + 15)
                                       : QPoint(100, list.visualItemRect(list.item(target)).top() + offset);
        QSignalSpy moved(&list, &KXProfileListWidget::sigProfileItemPositionChanged);
        dragRow(&list, from, drop);

        QCOMPARE(lettersOf(list), order);
        if (emittedTo < 0) {
            QCOMPARE(moved.size(), 0);
        } else {
            QCOMPARE(moved.size(), 1);
            // The signal carries the old row first and then the final one.
            QCOMPARE(moved.first().at(0).toInt(), from);
            QCOMPARE(moved.first().at(1).toInt(), emittedTo);
            // After a move no profile is current.
            QVERIFY(!list.currentItem());
        }
    }

    // Rows dragged in from elsewhere, and drops that change nothing, leave the list and its
    // current row as they were.
    void foreignDropsMoveNothing()
    {
        KXProfileListWidget list;
        list.resize(300, 300);
        for (const char *name : {"A", "B", "C"})
            list.addCustomItem(QString(), QString::fromLatin1(name), {});
        list.show();
        QVERIFY(KXTest::waitForExposed(&list));
        // Another QListWidget offers its rows in the same MIME format as this list, so the format
        // alone cannot tell a foreign drop from an own one.
        QListWidget other;
        other.addItem(QStringLiteral("X"));
        list.setCurrentRow(2);
        QSignalSpy moved(&list, &KXProfileListWidget::sigProfileItemPositionChanged);

        // A press on row 2 leaves its press row behind; a foreign drop must not use it.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(list.item(2)).center());
        // mimeData() hands its result to the caller, who must delete it.
        std::unique_ptr<QMimeData> data(other.model()->mimeData({other.model()->index(0, 0)}));
        const QPoint point(100, list.visualItemRect(list.item(1)).top() + 5);
        QDropEvent drop(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // Sent straight to the viewport with no drag running, so the event has no source widget.
        // If the earlier press on row 2 were used, C would go before B and the order would read
        // "ACB".
        QApplication::sendEvent(list.viewport(), &drop);
        QCOMPARE(lettersOf(list), QStringLiteral("ABC"));
        QCOMPARE(list.count(), 3);
        QCOMPARE(moved.size(), 0);

        // Row 1 dropped into the upper half of the row below it: nothing moves, it stays current.
        list.setCurrentRow(1);
        dragRow(&list, 1, QPoint(100, list.visualItemRect(list.item(2)).top() + 5));
        QCOMPARE(lettersOf(list), QStringLiteral("ABC"));
        QCOMPARE(moved.size(), 0);
        QCOMPARE(list.currentRow(), 1);
    }

    // A row dragged in the window's profile page: the store, the display order and the panel
    // take the new order, and the next fill of the page reads it back. The model's other device
    // keeps its profiles and their places.
    void newOrderIsSavedAndReadBack()
    {
        // Four profiles belong to the device under test and two to another of the same model. The
        // display list mixes them, so the positions of the foreign entries show whether a reorder
        // touched them.
        KXProfileManager *store = KXProfileManager::instance();
        QStringList mine;
        QStringList others;
        ProfileData first;
        for (int i = 0; i < 4; ++i) {
            const ProfileData made = store->createProfile(model, serial);
            if (i == 0)
                first = made;
            mine << made.kxProfileName;
        }
        for (int i = 0; i < 2; ++i)
            others << store->createProfile(model, otherSerial).kxProfileName;
        QVERIFY(Utilities::saveDeviceConfig(model, mine[0], first.kxProfilePath, serial, QString()));
        QVERIFY(Utilities::updateDisplayProfileList(model, {mine[0], others[0], mine[1], mine[2], others[1], mine[3]}));

        AppTest::resetSeams();
        Kexora::testHooks().skipApplicationIconCache = true;
        auto window = std::make_unique<Kexora>();
        KXDeviceProfileManageWidget *panel = window->profilePanel();
        // The panel is filled before the drag, so the order checked on it later has to come from
        // the move and not from a first fill.
        panel->initProfileWidgetDisplay(model);
        KXProfileEditor *editor = window->profileEditor();
        editor->initProfileListWidget();
        KXProfileListWidget *list = editor->listWidget();
        // Compares by profile id, not by the displayed name.
        const auto listed = [editor, list] {
            QStringList ids;
            for (int row = 0; row < list->count(); ++row)
                ids << editor->profileOf(list->item(row)).kxProfileName;
            return ids;
        };
        QCOMPARE(listed(), mine);

        // The editor lives on the settings dialog's Scene page.
        window->settingsDialog()->openEditProfileWidget();
        // Dragging needs a mapped window and laid-out rows, and editor->window() is whichever
        // top-level window holds the editor at this point.
        QVERIFY(KXTest::waitForExposed(editor->window()));
        // The fourth profile is dropped in the lower half of row 1 and so lands after it, in row
        // 2.
        dragRow(list, 3, QPoint(60, list->visualItemRect(list->item(1)).top() + 30));
        const QStringList expected{mine[0], mine[1], mine[3], mine[2]};
        QCOMPARE(listed(), expected);

        // This device's entries held places 0, 2, 3 and 5 of the shared list. Those places are
        // refilled in the new order, while the other device's entries stay at 1 and 4.
        QCOMPARE(Utilities::getDisplayProfileList(model, {}),
                 QList<QString>({mine[0], others[0], mine[1], mine[3], others[1], mine[2]}));
        QStringList stored;
        for (const ProfileInformation &entry : store->getManifestProfileNameList().value(model))
            stored << entry.kxProfileName;
        QCOMPARE(stored, QStringList({mine[0], others[0], mine[1], mine[3], others[1], mine[2]}));
        QStringList onPanel;
        for (const ProfileInformation &entry : panel->getProfileInformationList())
            onPanel << entry.kxProfileName;
        QCOMPARE(onPanel, expected);

        // Filling the list again drops what the widget remembered from the drag, so the order now
        // has to come from the saved data.
        editor->initProfileListWidget();
        QCOMPARE(listed(), expected);
        // The window goes before the hooks are reset, so it lives its whole life under the same
        // settings.
        window.reset();
        AppTest::resetSeams();
    }

    // The painted row: selected fill, the name, the profile icon, and the bound applications
    // right to left with the default mark for "*".
    void paintedRow()
    {
        const QString application = writeRedApplication();

        KXProfileListWidget list;
        list.resize(320, 200);
        // Empty and "None" slots are skipped and the rest close up: of these four, the application
        // takes the first role, "*" the second, and the third stays unset.
        QListWidgetItem *plain = list.addCustomItem(QStringLiteral(":/images/menu_icon_24.png"),
                                                    QStringLiteral("Studio"),
                                                    {QString(), QStringLiteral("None"), application,
                                                     QStringLiteral("*")});
        QCOMPARE(plain->data(KXProfileListWidget::FirstApplicationRole).toString(), application);
        QCOMPARE(plain->data(KXProfileListWidget::FirstApplicationRole + 1).toString(), QStringLiteral("*"));
        QVERIFY(!plain->data(KXProfileListWidget::FirstApplicationRole + 2).isValid());
        // Has neither icon, name nor bindings. It is the control showing that pixels counted in
        // the other row come from its content and not from the delegate's background.
        QListWidgetItem *nameless = list.addCustomItem(QString(), QString(), {});

        // Calls the delegate directly on an image of known colour, so any other pixel was painted
        // by the delegate and no window has to be shown.
        const auto render = [&list](QListWidgetItem *item, bool selected) {
            QImage image(320, 40, QImage::Format_ARGB32);
            image.fill(QColor(45, 45, 45));
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.initFrom(list.viewport());
            option.rect = QRect(0, 0, 320, 40);
            // Replaces the state that initFrom() took from the viewport, so focus or hover cannot
            // influence the painting.
            option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
            list.itemDelegate()->paint(&painter, option, list.indexFromItem(item));
            // Painting has to end before the image is handed out.
            painter.end();
            return image;
        };
        const QImage shown = render(plain, false);
        const QImage selected = render(plain, true);
        const QImage empty = render(nameless, false);
        const auto isMark = [](QColor c) {
            return c.red() > 150 && c.green() > 100 && c.blue() < 120 && c.red() > c.blue() + 60;
        };
        const auto isBackground = [](QColor c) { return c == QColor(45, 45, 45); };
        const auto isFill = [](QColor c) { return c == selectedFill; };

        // Only the selected row is filled.
        QCOMPARE(selected.pixelColor(5, 2), selectedFill);
        QCOMPARE(shown.pixelColor(5, 2), QColor(45, 45, 45));
        // Half of the row's 12800 pixels is enough, since text and icons cover part of the fill.
        QVERIFY(countColour(selected, selected.rect(), isFill) > 320 * 40 / 2);
        QCOMPARE(countColour(shown, shown.rect(), isFill), 0);

        // Spans x 40 to 211, between the profile icon and the leftmost application place at 216.
        const QRect nameArea(40, 0, 320 - 148, 40);
        QVERIFY(countColour(shown, nameArea, [&](QColor c) { return !isBackground(c); }) > 20);
        QCOMPARE(countColour(empty, nameArea, [&](QColor c) { return !isBackground(c); }), 0);
        // The profile icon sits left of the name.
        QVERIFY(countColour(shown, QRect(7, 7, 28, 28), [&](QColor c) { return !isBackground(c); }) > 10);
        QCOMPARE(countColour(empty, QRect(7, 7, 28, 28), [&](QColor c) { return !isBackground(c); }), 0);

        // Slot 0 is rightmost, the default mark to its left, the third place is empty.
        const QRect slot0(320 - 32, 6, 28, 28);
        // Places are 28 pixels wide and 36 apart, counted from the right edge: 288, 252 and 216 in
        // this 320-pixel row.
        const QRect slot1(320 - 68, 6, 28, 28);
        const QRect slot2(320 - 104, 6, 28, 28);
        // The place holds 28 * 28 = 784 pixels, so 600 demands an icon that nearly fills it while
        // allowing for soft edges.
        QVERIFY(countColour(shown, slot0, isRed) > 600);
        QCOMPARE(countColour(shown, slot1, isRed), 0);
        QVERIFY(countColour(shown, slot1, isMark) > 20);
        QCOMPARE(countColour(shown, slot0, isMark), 0);
        QCOMPARE(countColour(shown, slot2, [&](QColor c) { return !isBackground(c); }), 0);

        // New bindings replace the old ones and are painted.
        list.setAppIdentifier(plain, {QStringLiteral("*")});
        const QImage rebound = render(plain, false);
        // One binding replaces two. The mark moves to the rightmost place and the second must be
        // blank, which fails if the earlier second binding is left on the item.
        QVERIFY(countColour(rebound, slot0, isMark) > 20);
        QCOMPARE(countColour(rebound, slot1, [&](QColor c) { return !isBackground(c); }), 0);
    }

    // A row made while the list was wide keeps its application icons in view once the list is
    // narrower.
    void rowsFollowTheListWidth()
    {
        const QString application = writeRedApplication();
        KXProfileListWidget list;
        list.resize(500, 200);
        // The list is 500 wide at this point and is narrowed only afterwards. A row that kept the
        // width it was made with would paint its icon beyond the visible edge.
        list.addCustomItem(QString(), QStringLiteral("A"), {application});
        list.resize(250, 200);
        list.show();
        QVERIFY(KXTest::waitForExposed(&list));
        const QImage image = list.viewport()->grab().toImage();
        const int right = list.viewport()->width() - 1;
        // right is the last visible column, so right - 31 is 32 pixels in from the edge, the same
        // place as slot 0 in the painted row test.
        QVERIFY(countColour(image, QRect(right - 31, 6, 28, 28), isRed) > 600);
    }

    // In the shown list every selected row (Ctrl adds to the selection) carries the fill.
    void selectedRowsAreFilledInTheView()
    {
        KXProfileListWidget list;
        list.resize(300, 200);
        for (const char *name : {"A", "B", "C"})
            list.addCustomItem(QStringLiteral(":/images/menu_icon_24.png"), QString::fromLatin1(name), {});
        list.show();
        QVERIFY(KXTest::waitForExposed(&list));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(list.item(0)).center());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list.visualItemRect(list.item(2)).center());
        QCOMPARE(list.selectedItems().size(), 2);
        const QImage image = list.viewport()->grab().toImage();
        // A spot between the name and the application icons.
        const auto spot = [&list](int row) {
            const QRect rect = list.visualItemRect(list.item(row));
            // Lies just left of the third application place and above the icons, which start 6
            // pixels down, so only the row's fill or background can be there.
            return QPoint(rect.right() - 106, rect.top() + 3);
        };
        QCOMPARE(image.pixelColor(spot(0)), selectedFill);
        QVERIFY(image.pixelColor(spot(1)) != selectedFill);
        QCOMPARE(image.pixelColor(spot(2)), selectedFill);
    }

    // Committed names: blanks around a name go, a name of blanks alone or nothing keeps the old
    // one and says nothing.
    void renameInPlace_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("new name") << "Stream"
                                  << "Stream";
        QTest::newRow("blanks around") << "  Stream "
                                       << "Stream";
        QTest::newRow("empty") << ""
                               << "Studio";
        QTest::newRow("blanks alone") << "   "
                                      << "Studio";
    }

    void renameInPlace()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        KXProfileListWidget list;
        list.resize(300, 200);
        QListWidgetItem *item = list.addCustomItem(QString(), QStringLiteral("Studio"), {});
        list.show();
        QVERIFY(KXTest::waitForExposed(&list));
        // Renaming acts on the current item, so one has to be set first.
        list.setCurrentItem(item);
        QSignalSpy renamed(&list, &KXProfileListWidget::sigProfileNameChanged);
        list.onTriggeredRenameProfile();
        // An item view's in-place editor is a child of its viewport.
        auto *editor = list.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("Studio"));
        editor->setText(typed);
        // QPointer turns null when the editor is destroyed, which is how the test sees that it has
        // closed without touching a deleted object.
        const QPointer<QLineEdit> open(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits and closes once the key is handled.
        QTRY_VERIFY(!open);
        QCOMPARE(item->data(KXProfileListWidget::NameRole).toString(), name);
        // The signal tells of a real change only: "  Stream " is announced once as "Stream", while
        // "" and blanks leave "Studio" and emit nothing.
        QCOMPARE(renamed.size(), name == QLatin1String("Studio") ? 0 : 1);
        if (!renamed.isEmpty()) {
            QCOMPARE(renamed.first().at(0).value<QListWidgetItem *>(), item);
            QCOMPARE(renamed.first().at(1).toString(), name);
        }
    }

    // The keyboard's own profile row can be neither renamed nor dragged on keyboard models.
    void keyboardRow_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("keyboard model") << "Yiflan8Pro"
                                        << "Keyboard" << true;
        QTest::newRow("other keyboard model") << "ZETOLYiflan8Pro"
                                              << "Keyboard" << true;
        // The name has to match exactly: neither a trailing blank nor another case makes the row
        // fixed, and on a device that is no keyboard even the exact name does not.
        QTest::newRow("trailing blank") << "Yiflan8Pro"
                                        << "Keyboard " << false;
        QTest::newRow("lower case") << "Yiflan8Pro"
                                    << "keyboard" << false;
        QTest::newRow("other device") << "Bajem90E"
                                      << "Keyboard" << false;
    }

    void keyboardRow()
    {
        QFETCH(QString, device);
        QFETCH(QString, name);
        QFETCH(bool, fixed);
        // Saved before the row is added, since the flags are decided at that moment from the
        // device and the name.
        Utilities::saveCurrentDevice(device);
        KXProfileListWidget list;
        QListWidgetItem *item = list.addCustomItem(QString(), name, {});
        QCOMPARE(bool(item->flags() & Qt::ItemIsEditable), !fixed);
        QCOMPARE(bool(item->flags() & Qt::ItemIsDragEnabled), !fixed);
    }

    // The menu opens on a right release, also below the rows; Rename then has nothing to do,
    // Delete and Export still speak.
    void menuBelowTheRows()
    {
        KXProfileListWidget list;
        list.resize(300, 300);
        list.addCustomItem(QString(), QStringLiteral("A"), {});
        list.show();
        QVERIFY(KXTest::waitForExposed(&list));
        // Without a current item Rename has no row to edit, whereas Delete and Export still emit
        // their signals.
        list.setCurrentItem(nullptr);
        QSignalSpy removed(&list, &KXProfileListWidget::sigRemoveProfile);
        QSignalSpy exported(&list, &KXProfileListWidget::sigExportProfile);
        // The single row is 40 pixels high, so y = 250 is well below it.
        const QPoint below(100, 250);
        {
            // Each right click opens the menu once and uses up one answer, in the order queued.
            // The block ends the script before the outcome is checked.
            UiPrompts::Script script;
            script.then(UiPrompts::Answer::choose(QStringLiteral("Rename")))
                .then(UiPrompts::Answer::choose(QStringLiteral("Delete")))
                .then(UiPrompts::Answer::choose(QStringLiteral("Export")));
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(list.viewport(), Qt::RightButton, Qt::NoModifier, below);
            QCOMPARE(script.asked().size(), 3);
        }
        QVERIFY(!list.viewport()->findChild<QLineEdit *>());
        QCOMPARE(removed.size(), 1);
        QCOMPARE(exported.size(), 1);
        // The empty string stands for the separator between Delete and Export.
        QCOMPARE(UiPrompts::entriesOf(list.itemMenu()), QStringList({"Rename", "Delete", QString(), "Export"}));
    }
};

KX_TEST(TestProfileList)
#include "tst_profilelist.moc"

/*
 * Each data row installs a one-page profile, adds a keypad, opens the window, picks a tab of the
 * action list and double-clicks one action there. The expected number decides which branch checks
 * the result: a location on the canvas, an item of the touch strip, or a message to the user. The
 * helpers above the class build the page's entries, find the row to click and read back where the
 * action landed. State from before the double-click is kept for comparison, so it has to be read
 * first.
 */
#include "pluginsupport.h"

#include "catalogue/kxactiontreewidget.h"
#include "catalogue/kxsearchwidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxcontrollerbutton.h"
#include "common/kxcontrollerselectioninterface.h"
#include "common/uiprompts.h"
#include "device/kxactiontouchbarwidget.h"
#include "profileui/kxpages.h"

#include <QRadioButton>
#include <QTreeWidgetItemIterator>

// A double-clicked action of the action list goes to the first free place of the kind the tab
// it was chosen in names: a key, a knob, the side screen, or, while the touch strip is shown, a
// new strip item. Where there is none the user is told, and no page is added.

namespace {

const QString kSerial = QStringLiteral("PLACE001");

// Makes the entry of one action as a page stores it, with empty settings and a single blank state.
// The name is the last part of the UUID: "com.brenwick.kexora.page.change" gives "change".
QJsonObject builtIn(const QString &uuid, const QString &controller)
{
    const QJsonObject state{{QStringLiteral("Image"), QString()}, {QStringLiteral("Title"), QString()}};
    return {{QStringLiteral("Controller"), controller},    {QStringLiteral("Name"), uuid.section(QLatin1Char('.'), -1)},
            {QStringLiteral("Settings"), QJsonObject()},   {QStringLiteral("State"), 0},
            {QStringLiteral("States"), QJsonArray{state}}, {QStringLiteral("UUID"), uuid}};
}

// Category rows are passed over, and the first action row with the UUID wins. The iterator also
// visits hidden rows, so a row found here may not be clickable yet; null means the list has no
// such action.
QTreeWidgetItem *rowOf(KXActionTreeWidget *tree, const QString &uuid)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (!(*it)->data(0, KXActionTreeWidget::IsCategoryRole).toBool()
            && (*it)->data(0, KXActionTreeWidget::DataRole).toJsonObject().value(QStringLiteral("UUID")).toString()
                   == uuid)
            return *it;
    }
    return nullptr;
}

// Where an action of the kind lies on the view: the locations of the keys, knobs and side screen
// places that hold it, and the number of strip items that do.
QList<int> locationsOf(KXDeviceDisplayWidget *view, const QString &uuid)
{
    // Strip items are left out here and counted by stripItemsOf, so an action that went to the
    // strip adds no location. The order is that of the view's label list, not sorted.
    QList<int> locations;
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (cell->record().getActionUUID() == uuid && !cell->isTouchbarItem)
            locations.append(cell->record().getLocation());
    }
    return locations;
}

// Gives 0 both when the view has no strip and when the strip does not hold the action.
int stripItemsOf(KXDeviceDisplayWidget *view, const QString &uuid)
{
    int count = 0;
    if (KXActionTouchBarWidget *strip = view->getTouchBarWidget()) {
        for (const QJsonValue &item : strip->getTouchbarData().Actions) {
            if (item.toObject().value(QStringLiteral("UUID")).toString() == uuid)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestCataloguePlacement : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void doubleClickGoesToAPlaceOfItsKind_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QJsonObject>("page");
        QTest::addColumn<bool>("stripMode");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("uuid");
        // The location it lands on; -1: the user is told there is no free place; 0: a strip item.
        QTest::addColumn<int>("expected");

        const QString brightness = QStringLiteral("com.brenwick.kexora.device.brightness");
        const QString pages = QStringLiteral("com.brenwick.kexora.page.change");
        const QString cpu = QStringLiteral("com.brenwick.stream.cpu");
        const QString memory = QStringLiteral("com.brenwick.stream.memory");
        // The taken places hold a different action from the one each row double-clicks, so
        // locationsOf finds nothing of the clicked action beforehand. With "0,0" taken, the next
        // free knob is expected at location 2.
        const QJsonObject firstKnobTaken{{QStringLiteral("0,0"), builtIn(pages, QStringLiteral("Knob"))}};
        QJsonObject everyKnobTaken;
        // Fills "0,0" to "3,0", which leaves no knob free for the row that expects the message.
        for (int knob = 0; knob < 4; ++knob)
            everyKnobTaken.insert(QStringLiteral("%1,0").arg(knob), builtIn(pages, QStringLiteral("Knob")));
        QJsonObject sideScreenTaken;
        // The side screen's places are "5,0" to "5,2"; with cpu in all three, the row below has to
        // choose memory as its action.
        for (int place = 0; place < 3; ++place)
            sideScreenTaken.insert(QStringLiteral("5,%1").arg(place), builtIn(cpu, QStringLiteral("Information")));

        QTest::newRow("knob tab: the first free knob")
            << "Golval80EPro" << firstKnobTaken << false << "Knob" << brightness << 2;
        QTest::newRow("knob tab: every knob taken")
            << "Golval80EPro" << everyKnobTaken << false << "Knob" << brightness << -1;
        QTest::newRow("info board: the first side screen place")
            << "Xamon49E" << QJsonObject() << false << "Information" << cpu << 16;
        QTest::newRow("info board: the side screen taken")
            << "Xamon49E" << sideScreenTaken << false << "Information" << memory << -1;
        // Offered on keys and the side screen: the key tab means a key.
        QTest::newRow("key tab: a key, not the side screen")
            << "Xamon49E" << QJsonObject() << false << "Keypad" << cpu << 13;
        // The tab is still the key tab here, so this row shows that a visible strip takes the
        // action instead of a key.
        QTest::newRow("touch strip shown: a new strip item") << "Golval80EPro" << QJsonObject() << true << "Keypad"
                                                             << "com.brenwick.kexora.touchbar.screenshot" << 0;
    }
    void doubleClickGoesToAPlaceOfItsKind()
    {
        QFETCH(QString, model);
        QFETCH(QJsonObject, page);
        QFETCH(bool, stripMode);
        QFETCH(QString, tab);
        QFETCH(QString, uuid);
        QFETCH(int, expected);

        // The profile has to be on disk before the keypad is added and the window opens. The
        // folder is kept because the strip branch reads the saved page from it.
        const QString folder = AssembledPlugins::installProfile(model, kSerial, page);
        Assembled::addKeypads(model + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, kSerial);
        QVERIFY(view);
        if (stripMode) {
            QRadioButton *stripButton = nullptr;
            for (QRadioButton *button : view->findChildren<QRadioButton *>()) {
                // The button is found by its English text, so the test depends on the language the
                // window shows.
                if (button->text() == QStringLiteral("Touchbar mode"))
                    stripButton = button;
            }
            QVERIFY(stripButton);
            // The click goes near the left edge, where the button's circle is drawn, and not to
            // the middle of a widget that may be wider than its text.
            QTest::mouseClick(stripButton, Qt::LeftButton, Qt::NoModifier, QPoint(6, stripButton->height() / 2));
            QTRY_VERIFY(view->getTouchBarWidget() && view->getTouchBarWidget()->isVisible());
        }
        auto *tabs = window->actionSearch()->findChild<KXControllerSelectionInterface *>();
        QVERIFY(tabs && tabs->tab(tab));
        QTest::mouseClick(tabs->tab(tab), Qt::LeftButton);
        KXActionTreeWidget *tree = window->actionCatalogue();
        // The row is looked up only after the list reports the chosen tab, since the list may
        // still show another tab's actions until then.
        QTRY_COMPARE(tree->currentController, tab);
        QTreeWidgetItem *row = rowOf(tree, uuid);
        QVERIFY(row);
        QTRY_VERIFY(!row->isHidden());
        // A row under a closed category has no visible rectangle, and one outside the viewport
        // cannot be hit. Opening the category and scrolling come before the click position is
        // worked out.
        row->parent()->setExpanded(true);
        tree->scrollToItem(row);
        auto *pageBar = qobject_cast<KXPages *>(view->getPageBar());
        QVERIFY(pageBar);
        const int pagesBefore = pageBar->pageCount;
        const QList<int> before = locationsOf(view, uuid);

        // Set up before the double-click, so that a message raised by it is already recorded.
        UiPrompts::Script prompts;
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(row).center());

        if (expected > 0) {
            // The whole list is compared, so a second copy of the action elsewhere fails as well.
            // For the free knob row, it must become exactly {2}.
            QTRY_COMPARE(locationsOf(view, uuid), before + QList<int>{expected});
        } else if (expected == 0) {
            QTRY_COMPARE(stripItemsOf(view, uuid), 1);
            QCOMPARE(locationsOf(view, uuid), before);
            // The page keeps it as an item of its strip, and nowhere else.
            const QJsonObject stored = QJsonDocument::fromJson(
                                           KXTest::readFile(folder + QStringLiteral("/manifest.json")))
                                           .object()
                                           .value(QStringLiteral("Actions"))
                                           .toObject();
            const QJsonArray items =
                stored.value(QStringLiteral("touchbar")).toObject().value(QStringLiteral("Actions")).toArray();
            QCOMPARE(items.size(), 1);
            QCOMPARE(items.first().toObject().value(QStringLiteral("UUID")).toString(), uuid);
            // The page was installed empty, so "touchbar" has to be its only entry; an action put
            // on a key or knob would add one such as "0,0".
            QCOMPARE(stored.keys(), QStringList{QStringLiteral("touchbar")});
        } else {
            // The message arrives through the event loop, hence the wait. Its text must name the
            // kind of place that is full, "knob" or "side screen", according to the tab.
            QTRY_COMPARE(prompts.asked().size(), 1);
            const QString text = prompts.asked().first().text;
            QVERIFY2(text.contains(tab == QLatin1String("Knob") ? QStringLiteral("knob")
                                                                : QStringLiteral("side screen")),
                     qPrintable(text));
            QCOMPARE(locationsOf(view, uuid), before);
        }
        // Gives a late page change or message time to appear; without the pause the checks below
        // could pass too early.
        QVERIFY(KXTest::passDelay(200));
        QCOMPARE(pageBar->pageCount, pagesBefore);
        QCOMPARE(pageBar->selectedPageIndex, 1);
        // Where a place was free, the user must not be asked anything.
        if (expected >= 0)
            QVERIFY(prompts.asked().isEmpty());
    }
};

KX_TEST(TestCataloguePlacement)
#include "tst_catalogueplacement.moc"

/*
 * Drives KXActionTouchBarWidget through device events, mouse, keyboard, drags and its items'
 * signals, and checks the row in memory, the pictures sent and the profile stored on disk. Each
 * test works on a freshly installed profile and on fake services that record what the strip asks
 * for. A strip is given its profile with showProfile() and, where a row is needed, loads it with
 * updateData(). Positions are in UI pixels, half the size of device pixels: UI x lies at device
 * column 24 + 2 * x, and the stored row starts at offset -20.
 */
#include "kxtestenv.h"
#include "touchstriptesthelpers.h"

#include "device/touchstripgeometry.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace StripTest;

// Reaches what only the strip itself touches.
struct KXActionTouchBarWidgetTestAccess
{
    // The pointer is borrowed from the strip's smart pointer. Don't delete it, and fetch it again
    // after another menu copy, which builds a new record.
    static QMimeData *copyRecord(KXActionTouchBarWidget &strip) { return strip.copyMimeData.get(); }
};

namespace {

// The ActionIDs of the installed row, in row order. Tests use them to tell a moved or kept item
// from a newly created one.
const QString item0 = QStringLiteral("11111111-aaaa-bbbb-cccc-000000000001");
const QString item1 = QStringLiteral("11111111-aaaa-bbbb-cccc-000000000002");
const QString item2 = QStringLiteral("11111111-aaaa-bbbb-cccc-000000000003");

// Reads the order from the live labels. Tests compare it with storedItemIds() to see that memory
// and store agree.
QStringList idsOf(const QList<KXActionCanvasLabel *> &items)
{
    QStringList ids;
    for (const KXActionCanvasLabel *item : items)
        ids.append(item->record().getActionData().ActionID);
    return ids;
}

// The scroll offset is part of each position, so items scrolled out to the left have negative
// values.
QList<int> positionsOf(const QList<KXActionCanvasLabel *> &items)
{
    QList<int> xs;
    for (const KXActionCanvasLabel *item : items)
        xs.append(item->x());
    return xs;
}

// Builds the action description that a drag carries. An empty controller list leaves the key out
// altogether, so the default argument stands for an action that names no controllers.
QJsonObject manifestAction(const QString &uuid, const QJsonArray &controllers = QJsonArray())
{
    QJsonObject action{{"Name", "Dropped"},
                       {"UUID", uuid},
                       {"States", QJsonArray{QJsonObject{{"Title", "Drop"}, {"Image", ""}}}}};
    if (!controllers.isEmpty())
        action.insert("Controllers", controllers);
    return action;
}

// Chooses the entry at the given place of the next popup menu that opens.
void chooseMenuEntry(int index)
{
    // Arm this before the right-button press that opens the menu. The callers check the result
    // right after the press, so the choice has to happen while the menu is open, from a timer that
    // its event loop serves. In these tests entry 1 copies, 2 pastes and 3 deletes.
    QTimer::singleShot(0, [index] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        menu->setActiveAction(menu->actions().at(index));
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

} // namespace

class TestTouchStripWidget : public QObject
{
    Q_OBJECT
private:
    // Valid between init() and cleanup(). Each test, and each data row, gets a new instance, so
    // recorded calls and changed counts don't carry over.
    FakeServices *services = nullptr;

private slots:
    // The old user data has to go before the profile is installed, and both come before a strip
    // reads it. The copy list is static and shared by all strips, so it is emptied here and again
    // in cleanup().
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installStripProfile());
        services = new FakeServices;
        services->install();
        KXActionTouchBarWidget::clearMimeDataList();
    }

    // The strips are local to the test methods and are gone by now, so none of them outlives the
    // services deleted here.
    void cleanup()
    {
        delete services;
        services = nullptr;
        KXActionTouchBarWidget::clearMimeDataList();
        KXProfileManager::release();
    }

    void loadsTheRowWithItsStatesAndOffset()
    {
        KXActionTouchBarWidget strip(nullptr);
        strip.setSize(405, 68);
        showProfile(strip);
        QSignalSpy tips(&strip, &KXActionTouchBarWidget::sigShowAddActionTipsWidget);
        strip.updateData();

        const QList<KXActionCanvasLabel *> items = strip.getListLable();
        QCOMPARE(idsOf(items), (QStringList{item0, item1, item2}));
        QCOMPARE(strip.getWidgetCurrX(), -20);
        // 142, 116 and the default 142 device pixels, 5 apart, from the stored offset.
        QCOMPARE(items.at(1)->width(), 58);
        // Halved, the widths are 71, 58 and 71 UI pixels. The second item starts at -20 + 71 + 5 =
        // 56 and the third at 56 + 58 + 5 = 119.
        QCOMPARE(positionsOf(items), (QList<int>{-20, 56, 119}));
        QCOMPARE(items.at(1)->record().getActionData().State, 1);
        for (int i = 0; i < items.size(); ++i) {
            QVERIFY(items.at(i)->isTouchbarItem);
            // All row items share location 100; what tells them apart is the index in their
            // coordinates string. Sending is off per item because the strip sends one picture of
            // the whole row.
            QCOMPARE(items.at(i)->record().getLocation(), 100);
            QCOMPARE(items.at(i)->picture().getActionSendImageState(), KXCellPicture::SendImageOff);
            QCOMPARE(items.at(i)->record().getActionData().coordinates, QStringLiteral("touchbarSubitems,%1").arg(i));
        }
        // One updateData() call emits the tips signal once, also for a row that has items.
        QCOMPARE(tips.size(), 1);
    }

    void storingAndReloadingKeepsTheRow()
    {
        const QJsonObject before = storedStrip();
        {
            // The inner block destroys this strip before the store is read, so the comparison and
            // the second strip below rest on stored data alone.
            KXActionTouchBarWidget strip(nullptr);
            showProfile(strip);
            strip.updateData();
            strip.saveTouchbarData();
        }
        const QJsonObject after = storedStrip();
        QCOMPARE(after.value("UUID").toString(), QString("touchbar"));
        QCOMPARE(after.value("Settings").toObject(), QJsonObject({{"widgetCurrX", -20}}));
        // Saving an unchanged row must give back the same array, with order, states and settings
        // intact. The key count in the loop below also catches a field that is added or lost.
        QCOMPARE(after.value("Actions").toArray(), before.value("Actions").toArray());
        for (const QJsonValue &item : after.value("Actions").toArray())
            QCOMPARE(item.toObject().keys().size(), 8);

        KXActionTouchBarWidget again(nullptr);
        showProfile(again);
        again.updateData();
        QCOMPARE(idsOf(again.getListLable()), (QStringList{item0, item1, item2}));
        QCOMPARE(again.getListLable().at(1)->record().getActionData().State, 1);
    }

    // Changing an item's settings writes them into the stored row without a saveTouchbarData()
    // call. The item is found by its place in the row, so the neighbour at index 1 must keep its
    // identity and the row its three entries.
    void anItemStoresItsOwnChangeAtItsPlace()
    {
        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        strip.updateData();
        KXActionCanvasLabel *item = strip.getListLable().at(2);
        item->record().setSettings(QJsonObject{{"touchbarWidth", 66}});
        const QJsonArray stored = storedItems();
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored.at(2).toObject().value("Settings").toObject(), QJsonObject({{"touchbarWidth", 66}}));
        QCOMPARE(stored.at(1).toObject().value("ActionID").toString(), item1);
    }

    void scrollingClampsAndIsStoredOnceItPauses()
    {
        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        strip.updateData();
        // The argument is in device pixels, so this asks for -20 - 500 = -520 and is clamped to
        // ScrollMin. The items are moved along with the clamped offset.
        strip.changeCurrx(-1000);
        QCOMPARE(strip.getWidgetCurrX(), TouchStripGeometry::ScrollMin);
        QCOMPARE(positionsOf(strip.getListLable()).first(), TouchStripGeometry::ScrollMin);
        strip.changeCurrx(152);
        // 152 device pixels are 76 UI pixels: from -380 the offset goes to -304.
        QCOMPARE(strip.getWidgetCurrX(), -304);
        // The offset is written with a delay after the last scroll, hence the waiting comparison.
        // The delayed write must leave the items in the row untouched.
        QTRY_COMPARE(storedStrip().value("Settings").toObject().value("widgetCurrX").toInt(), -304);
        QCOMPARE(storedItemIds(), (QStringList{item0, item1, item2}));
    }

    void anEmptyStripStoresItsOffset()
    {
        KXProfileManager *store = KXProfileManager::instance();
        ActionData none = store->onGetAction(profileId, profileFolder(), 0, 0);
        Q_UNUSED(none)
        // A profile without a strip record.
        ProfileData profile = store->getProfileData(profileId, profileFolder());
        // QJsonObject values are copies, so each level is changed and then put back into the one
        // above it; removing the key from the inner object alone would leave the profile as it
        // was.
        QJsonObject manifest = profile.manifest.object();
        QJsonObject actions = manifest.value("Actions").toObject();
        actions.remove("touchbar");
        manifest.insert("Actions", actions);
        profile.manifest = QJsonDocument(manifest);
        QVERIFY(store->saveProfileData(profile));

        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        strip.updateData();
        QVERIFY(strip.getListLable().isEmpty());
        // -1 stands for no item. The result of a miss can be passed on to
        // performActionKeyDownItem() as it is, which then does nothing.
        QCOMPARE(strip.getTouchbarLoactionFromX(100), -1);
        strip.performActionKeyDownItem(-1);
        QVERIFY(services->keyDowns.isEmpty());
        strip.changeCurrx(-152);
        // -152 device pixels give -76. Storing the offset creates the missing strip record,
        // complete with its UUID and an empty item array.
        QTRY_COMPARE(storedStrip().value("Settings").toObject().value("widgetCurrX").toInt(), -76);
        QCOMPARE(storedStrip().value("UUID").toString(), QString("touchbar"));
        QCOMPARE(storedStrip().value("Actions").toArray(), QJsonArray());
    }

    // Until setSendImage(true), loading and scrolling emit no picture. Switching it on sends the
    // current row at once, and showTouchBarWidget() sends again although nothing changed. The
    // strip keeps the wider 1500 x 130 row picture itself; the device gets 800 x 130.
    void deviceImageFollowsSending()
    {
        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        QSignalSpy images(&strip, &KXActionTouchBarWidget::sigSendTouchbarImage);
        strip.updateData();
        strip.changeCurrx(-4);
        QCOMPARE(images.size(), 0); // layouts without sending place items only
        strip.setSendImage(true);
        QCOMPARE(images.size(), 1);
        const QImage image = images.last().at(0).value<QImage>();
        QCOMPARE(image.size(), QSize(800, 130));
        QCOMPARE(strip.getStripImage().size(), QSize(1500, 130));
        // Item 0 at UI x -22: device columns 24 - 44 .. 24 - 44 + 141, turned.
        const QRgb centre = image.pixel(799 - (24 - 44 + 100), 129 - 55);
        QCOMPARE(qAlpha(centre), 255);
        strip.showTouchBarWidget();
        QCOMPARE(images.size(), 2);
    }

    void tapOnTheDevicePressesAndReleasesTheItem()
    {
        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        strip.updateData();
        strip.setSendImage(true);
        // Attached after setSendImage(true), whose own picture would otherwise be counted.
        QSignalSpy images(&strip, &KXActionTouchBarWidget::sigSendTouchbarImage);
        KXActionCanvasLabel *target = strip.getListLable().at(1);
        const int x = deviceXOf(target);

        canvasRoute(strip, TouchStripGestures::TouchBegan, x);
        canvasRoute(strip, TouchStripGestures::ItemPressed, x);
        QCOMPARE(services->keyDowns, QList<KXActionCanvasLabel *>{target});
        QVERIFY(target->runner().GetIsOnKeyDown());
        // The touch start alone redraws nothing; the one picture comes from the press.
        QCOMPARE(images.size(), 1);
        // The pressed item is drawn shrunk: its left edge column is empty now.
        const QImage pressed = images.last().at(0).value<QImage>();
        // Two columns inside the item's left edge: with x 56 this is 24 + 112 + 2 = 138. A pressed
        // item is drawn at 80 %, which leaves about 12 of its 116 columns empty on each side, so
        // this one turns transparent and fills again on release.
        const int left = 24 + 2 * target->x() + 2;
        QCOMPARE(qAlpha(pressed.pixel(799 - left, 129 - 55)), 0);

        canvasRoute(strip, TouchStripGestures::ItemReleased, x);
        QCOMPARE(services->keyUps, QList<KXActionCanvasLabel *>{target});
        QVERIFY(!target->runner().GetIsOnKeyDown());
        const QImage released = images.last().at(0).value<QImage>();
        QCOMPARE(qAlpha(released.pixel(799 - left, 129 - 55)), 255);

        // Between items nothing is pressed.
        canvasRoute(strip, TouchStripGestures::ItemPressed, 24 + 2 * (target->x() + target->width()) + 3);
        // The item ends at UI x 56 + 58 = 114 and the next starts at 119. Device column 24 + 228 +
        // 3 = 255 lies in that gap, so the count stays at the one press from before.
        QCOMPARE(services->keyDowns.size(), 1);
    }

    // A slide scrolls by the distance to the last recorded position, halved. A release forgets
    // that position, and without one there is nothing to measure from.
    void slidesScrollFromTheirSecondReport()
    {
        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        strip.updateData();
        strip.changeCurrx(40); // back to 0
        QCOMPARE(strip.getWidgetCurrX(), 0);

        // After a release the first slide report only records where it starts.
        strip.performActionKeyUpItem(-1);
        canvasRoute(strip, TouchStripGestures::Slid, 300);
        QCOMPARE(strip.getWidgetCurrX(), 0);
        canvasRoute(strip, TouchStripGestures::Slid, 260);
        // From 300 to 260 is -40 device pixels, so the offset moves from 0 to -20.
        QCOMPARE(strip.getWidgetCurrX(), -20);

        // After a touch start (which records x) the first slide report already scrolls.
        strip.performActionKeyUpItem(-1);
        canvasRoute(strip, TouchStripGestures::TouchBegan, 300);
        canvasRoute(strip, TouchStripGestures::Slid, 280);
        // The touch start at 300 serves as the first position: -20 device pixels take the offset
        // from -20 to -30.
        QCOMPARE(strip.getWidgetCurrX(), -30);
    }

    void scrollingCancelsTheDevicePress()
    {
        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        strip.updateData();
        KXActionCanvasLabel *target = strip.getListLable().at(0);
        canvasRoute(strip, TouchStripGestures::ItemPressed, deviceXOf(target));
        QVERIFY(target->runner().GetIsOnKeyDown());
        // No release event is sent here: the scroll itself has to clear the pressed state, or the
        // item would stay down while the row moves under the finger.
        strip.changeCurrx(-10);
        QVERIFY(!target->runner().GetIsOnKeyDown());
    }

    void reportsOfTwoDevicesReachOnlyTheirOwnStrip()
    {
        KXActionTouchBarWidget first(nullptr);
        KXActionTouchBarWidget second(nullptr);
        for (KXActionTouchBarWidget *strip : {&first, &second}) {
            showProfile(*strip);
            strip->updateData();
            // A short press time of 150 ms and release delay of 20 ms keep the test quick; the 400
            // ms wait at the end covers both.
            strip->getGestureDecoder()->setTiming(150, 20);
            // Each decoder is wired to its own strip. The strip is also the context object, so the
            // connection ends with it and the captured pointer is not used afterwards.
            connect(strip->getGestureDecoder(), &TouchStripGestures::sigTouchStripEvent, strip,
                    [strip](int code, int position) { canvasRoute(*strip, code, position); });
        }
        KXActionCanvasLabel *a = first.getListLable().at(0);
        KXActionCanvasLabel *b = second.getListLable().at(2);
        const int xa = deviceXOf(a);
        const int xb = deviceXOf(b);

        // A tap on the first strip while a finger slides on the second.
        first.getGestureDecoder()->handleReport(touchReport(1, xa));
        second.getGestureDecoder()->handleReport(touchReport(1, xb));
        second.getGestureDecoder()->handleReport(slideReport(xb - 40));
        first.getGestureDecoder()->handleReport(touchReport(0, xa));
        // The release delay holds the key-up back, so it is awaited; the key-down has been
        // recorded by then.
        QTRY_COMPARE(services->keyUps.size(), 1);
        QCOMPARE(services->keyDowns, QList<KXActionCanvasLabel *>{a});
        QCOMPARE(services->keyUps, QList<KXActionCanvasLabel *>{a});
        QCOMPARE(first.getWidgetCurrX(), -20);
        // The touch start recorded xb, so the first slide report already scrolls: -40 device
        // pixels take this strip from -20 to -40, while the first strip stays at -20.
        QCOMPARE(second.getWidgetCurrX(), -40);
        // The second finger lifts: its press was cancelled by the slide, no key-down follows.
        second.getGestureDecoder()->handleReport(touchReport(0, xb));
        // Past the gestures' long press and release.
        QVERIFY(KXTest::passDelay(400));
        QCOMPARE(services->keyDowns.size(), 1);
    }

    // A secondary menu replaces the row for a while. Its items and its scrolling belong to the
    // menu only, so neither an explicit save nor the delayed one may write them over the profile's
    // own row.
    void secondaryMenuShowsTwentyItemsAndStoresNothing()
    {
        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        strip.updateData();
        // The whole file is compared byte by byte, so any write that changes the manifest is
        // noticed, not just one to the strip's record.
        const QByteArray manifestBefore = KXTest::readFile(profileFolder() + "/manifest.json");
        QJsonArray actions;
        for (int i = 0; i < 25; ++i) {
            actions.append(QJsonObject{{"UUID", "com.example.menu.item"},
                                       {"ActionID", QStringLiteral("menu-%1").arg(i)},
                                       {"Settings", QJsonObject{{"touchbarWidth", 66}}}});
        }
        KXActionCanvasLabel *opener = strip.getListLable().at(1);
        emit opener->doubleClickedFolderTouchbarAction(actions, true);
        QVERIFY(strip.isSecondaryMenuShown());
        // Of the 25 actions the first 20 become items, the last being menu-19. The 66 device
        // pixels of each give a width of 33.
        QCOMPARE(strip.getListLable().size(), 20);
        QCOMPARE(strip.getListLable().at(19)->record().getActionData().ActionID, QString("menu-19"));
        QCOMPARE(strip.getListLable().at(0)->width(), 33);

        strip.changeCurrx(-50);
        strip.saveTouchbarData();
        // Past the scroll's own save delay.
        QVERIFY(KXTest::passDelay(600));
        QCOMPARE(KXTest::readFile(profileFolder() + "/manifest.json"), manifestBefore);

        KXActionCanvasLabel *menuItem = strip.getListLable().at(3);
        // The way back is requested by an item of the menu. The row returns with its old offset
        // -20, not with the one the menu was scrolled to.
        emit menuItem->doubleClickedReturnTouchbarAction(menuItem->record().getActionData(), true);
        QVERIFY(!strip.isSecondaryMenuShown());
        QCOMPARE(idsOf(strip.getListLable()), (QStringList{item0, item1, item2}));
        QCOMPARE(strip.getWidgetCurrX(), -20);
    }

    // Gathering widens one item to fill the visible strip beside a return button, and slides then
    // go to that item instead of scrolling. Leaving it must restore widths, positions and offset
    // exactly.
    void gatheringFillsTheStripAndReturns()
    {
        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        strip.updateData();
        KXActionCanvasLabel *item = strip.getListLable().at(1);
        emit item->sigTouchbarEnterGatheringEvent(item);
        QVERIFY(strip.isGatheringShown());
        KXActionCanvasLabel *returnButton = strip.getGatheringReturnLabel();
        QVERIFY(returnButton);
        // The button takes the item's place in the list and pushes the item to index 2. Indexes
        // used while gathering therefore differ from those of the plain row.
        QCOMPARE(strip.getListLable().indexOf(returnButton), 1);
        QCOMPARE(returnButton->x(), 0);
        QCOMPARE(item->x(), 38);
        // The item starts 5 pixels after the button and ends at 38 + 337 = 375, half of the 750
        // device columns that the row fills. The stored temporary width is the same value in
        // device pixels, 2 * 337 = 674.
        QCOMPARE(item->width(), 337);
        QCOMPARE(storedItems().at(1).toObject().value("Settings").toObject().value("tmpTouchbarWidth").toInt(), 674);

        // A slide feeds the item's finger position into its own stored settings.
        strip.setCoreX(350);
        // The position is counted from the item's own left edge: 350 - 24 - 2 * 38 = 250.
        QCOMPARE(storedItems().at(1).toObject().value("Settings").toObject().value("touchbarX").toInt(), 250);
        QVERIFY(!storedItems().at(2).toObject().value("Settings").toObject().contains("touchbarX"));
        QCOMPARE(services->settingsSent.last().second.value("touchbarX").toInt(), 250);
        // Item 1 lay at 56 with the offset at -20, so it is 76 from the start of the row. The
        // offset -76 brings that place to x 0, and the slide above has not moved it.
        QCOMPARE(strip.getWidgetCurrX(), -(56 + 20));

        // Presses do nothing; releases elsewhere than on the return button keep gathering.
        strip.performActionKeyDownItem(2);
        QVERIFY(services->keyDowns.isEmpty());
        strip.performActionKeyUpItem(2);
        strip.performActionKeyUpItem(-1);
        QVERIFY(strip.isGatheringShown());

        // The button is found through the same hit test as a touch on the device, and its release
        // ends the gathering.
        strip.performActionKeyUpItem(strip.getTouchbarLoactionFromX(deviceXOf(returnButton)));
        QVERIFY(!strip.isGatheringShown());
        QCOMPARE(strip.getWidgetCurrX(), -20);
        // The width goes back to the 58 of the stored 116 device pixels; the temporary 674 no
        // longer counts.
        QCOMPARE(item->width(), 58);
        QCOMPARE(idsOf(strip.getListLable()), (QStringList{item0, item1, item2}));
        QCOMPARE(positionsOf(strip.getListLable()), (QList<int>{-20, 56, 119}));
    }

    void reloadingEndsGathering()
    {
        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        strip.updateData();
        KXActionCanvasLabel *item = strip.getListLable().at(0);
        strip.openTouchbarGathering(item);
        QVERIFY(strip.isGatheringShown());
        // Saved on purpose while gathering is on: the store must get the plain row, not what is
        // shown.
        strip.saveTouchbarData();
        // The return button is no row item, and the offset from before gathering is kept.
        QCOMPARE(storedItemIds(), (QStringList{item0, item1, item2}));
        QCOMPARE(storedStrip().value("Settings").toObject().value("widgetCurrX").toInt(), -20);
        strip.updateData();
        QVERIFY(!strip.isGatheringShown());
        // The label must be null after a reload, since updateData() rebuilds the row and a kept
        // pointer would refer to an item of the old one.
        QVERIFY(!strip.getGatheringLabel());
        QCOMPARE(strip.getListLable().size(), 3);
        strip.setCoreX(300); // a slide after it scrolls normally again, without touching the old item
        strip.setCoreX(280);
        // The call with 300 recorded the start, and the one with 280 scrolls by -20 / 2 = -10,
        // from -20 to -30.
        QCOMPARE(strip.getWidgetCurrX(), -30);
    }

    // A drag is judged by the action's controllers, the number of profiles and the manifest of the
    // plugin it comes from. The column warned tells a refusal with a message box from a silent
    // one.
    void dragAcceptance_data()
    {
        QTest::addColumn<QJsonObject>("action");
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<int>("profiles");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("warned");
        const QString website = QStringLiteral("com.brenwick.kexora.system.website");
        const QString rotate = QStringLiteral("com.brenwick.kexora.profile.rotate");
        // Refused because the list names the knob alone. With the keypad in the list, or without
        // any list, the same action is accepted.
        QTest::newRow("knob only") << manifestAction(website, {"Knob"}) << "" << 2 << false << false;
        QTest::newRow("keypad and knob") << manifestAction(website, {"Keypad", "Knob"}) << "" << 2 << true << false;
        QTest::newRow("no controllers") << manifestAction(website) << "" << 2 << true << false;
        // Rotation needs a second profile to go to; this is the one case that explains its refusal
        // to the user.
        QTest::newRow("rotation with one profile") << manifestAction(rotate) << "" << 1 << false << true;
        QTest::newRow("rotation with two profiles") << manifestAction(rotate) << "" << 2 << true << false;
        // This row and the next two drag the same website action, so the verdict depends on the
        // plugin name alone. Here the plugin's manifest lists a multi-action entry, which is
        // enough to refuse an action that is not itself in that manifest.
        QTest::newRow("any action of the multi-action plugin")
            << manifestAction(website) << "multiactions" << 2 << false << false;
        QTest::newRow("built-in plugin without those kinds")
            << manifestAction(website) << "system" << 2 << true << false;
        QTest::newRow("built-in plugin without the private interface")
            << manifestAction(website) << "open" << 2 << true << false;
    }
    void dragAcceptance()
    {
        QFETCH(QJsonObject, action);
        QFETCH(QString, plugin);
        QFETCH(int, profiles);
        QFETCH(bool, accepted);
        QFETCH(bool, warned);
        // The fake is new for each data row, so the profile count and the plugin manifests set
        // here last for one row.
        services->profileCount = profiles;
        services->builtInPlugins.insert(
            "multiactions",
            QJsonObject{{"PrivateAPI", true},
                        {"Actions", QJsonArray{QJsonObject{{"UUID", "com.brenwick.kexora.multiactions.delay"}}}}});
        services->builtInPlugins.insert("system",
                                        QJsonObject{{"PrivateAPI", true},
                                                    {"Actions", QJsonArray{QJsonObject{
                                                                    {"UUID", "com.brenwick.kexora.system.website"}}}}});
        services->builtInPlugins.insert(
            "open",
            QJsonObject{{"PrivateAPI", false},
                        {"Actions", QJsonArray{QJsonObject{{"UUID", "com.brenwick.kexora.profile.openchild"}}}}});

        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        // The event holds just a bare pointer to the data, so the data has to live until the drag
        // has left again.
        std::unique_ptr<QMimeData> mime(actionDrag(action, plugin));
        QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&strip, &event);
        QCOMPARE(event.isAccepted(), accepted);
        // The drag leaves again: Qt keeps the widget that took an entry as the drop target, and
        // this strip is gone after the test.
        QDragLeaveEvent leave;
        QApplication::sendEvent(&strip, &leave);
        // The warning is a child of the strip and doesn't block, since sendEvent() has returned
        // with the box still there. It is counted and then deleted by hand.
        const QList<QMessageBox *> boxes = strip.findChildren<QMessageBox *>();
        QCOMPARE(boxes.size(), warned ? 1 : 0);
        qDeleteAll(boxes);

        // A drag of anything else is never taken.
        QMimeData other;
        // The data carries a valid action, but the object name is what marks a drag as an action.
        // Another name is refused even though the content would do.
        other.setObjectName("somethingElse");
        other.setProperty("kxActionData", manifestAction("com.brenwick.kexora.system.website"));
        QDragEnterEvent otherEvent(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&strip, &otherEvent);
        QVERIFY(!otherEvent.isAccepted());
    }

    // The dropped action becomes the last item wherever the pointer is. It is selected, announced
    // once as the current item and stored in the strip's record.
    void dropAppendsAnItemStoredOnlyInTheRow()
    {
        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        strip.updateData();
        QSignalSpy current(&strip, &KXActionTouchBarWidget::sigTouchbarCurrentItemChanged);
        std::unique_ptr<QMimeData> mime(actionDrag(manifestAction("com.brenwick.kexora.system.website")));
        // Qt hands a drop to the widget that took the drag's entry, so the drag enters first.
        QDragEnterEvent enter(QPoint(300, 20), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&strip, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(300, 20), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&strip, &drop);

        QCOMPARE(strip.getListLable().size(), 4);
        KXActionCanvasLabel *added = strip.getListLable().last();
        // The action brings no touchbarWidth, so the default of 142 device pixels applies, 71 in
        // the UI.
        QCOMPARE(added->width(), 71);
        QCOMPARE(added->record().getActionData().coordinates, QString("touchbarSubitems,3"));
        QVERIFY(added->isOnClickStyles());
        QVERIFY(!strip.getListLable().first()->isOnClickStyles());
        QCOMPARE(current.size(), 1);
        QCOMPARE(current.first().at(0).value<KXActionCanvasLabel *>(), added);

        const QStringList ids = storedItemIds();
        QCOMPARE(ids.mid(0, 3), (QStringList{item0, item1, item2}));
        QCOMPARE(ids.size(), 4);
        // The new item has one identity in memory and in the store; with two different ones, later
        // changes to it could not be matched.
        QCOMPARE(ids.at(3), added->record().getActionData().ActionID);
        // The cell's own store at the grid place of its location was taken out again.
        QVERIFY(!manifestOnDisk().value("Actions").toObject().contains("-1,-1"));
        // The action at 0,0 is still there, which shows that only the extra entry was removed and
        // not the grid's own actions.
        QVERIFY(manifestOnDisk().value("Actions").toObject().contains("0,0"));
    }

    // The column left holds the items that remain, not those that go. Key and modifiers travel as
    // int, a type the data table knows, and are cast back for the key click.
    void deleteKeysRemoveTheSelectedItems_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << QStringList{item1};
        QTest::newRow("backward delete") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << QStringList{item1};
        QTest::newRow("shift+delete does nothing")
            << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << QStringList{item0, item1, item2};
    }
    void deleteKeysRemoveTheSelectedItems()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, left);
        KXActionTouchBarWidget strip(nullptr);
        strip.setSize(405, 68);
        showProfile(strip);
        strip.updateData();
        // 40 device pixels bring the offset from -20 to 0. Before that, the point (5, 5) of item 0
        // would lie outside the strip, at x -15.
        strip.changeCurrx(40);
        strip.show();
        QVERIFY(KXTest::waitForExposed(&strip));
        const QList<KXActionCanvasLabel *> items = strip.getListLable();
        QTest::mouseClick(items.at(0), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Control adds to the selection. A plain click here would leave item 2 as the only one
        // selected, and item 0 would survive the deletion.
        QTest::mouseClick(items.at(2), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
        QVERIFY(items.at(0)->isOnClickStyles());
        QVERIFY(items.at(2)->isOnClickStyles());
        QTest::keyClick(&strip, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(idsOf(strip.getListLable()), left);
        QCOMPARE(storedItemIds(), left);
    }

    void keyboardCopyAndPaste()
    {
        KXActionTouchBarWidget strip(nullptr);
        strip.setSize(405, 68);
        showProfile(strip);
        strip.updateData();
        strip.changeCurrx(40);
        strip.show();
        QVERIFY(KXTest::waitForExposed(&strip));

        // Nothing selected: the copy empties the list, and the paste then adds nothing.
        KXActionTouchBarWidget::mimeDataList.append(new QMimeData);
        QTest::keyClick(&strip, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(KXActionTouchBarWidget::mimeDataList.isEmpty());
        QTest::keyClick(&strip, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(strip.getListLable().size(), 3);

        QTest::mouseClick(strip.getListLable().at(0), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseClick(strip.getListLable().at(1), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
        QTest::keyClick(&strip, Qt::Key_C, Qt::ControlModifier);
        // One entry per selected item, in a list that belongs to the class rather than to one
        // strip. The menu's copy uses the strip's single record instead.
        QCOMPARE(KXActionTouchBarWidget::mimeDataList.size(), 2);
        QTest::keyClick(&strip, Qt::Key_V, Qt::ControlModifier);

        const QList<KXActionCanvasLabel *> items = strip.getListLable();
        // The copies are added at the end in the order of the originals, so index 3 comes from
        // item 0 and index 4 from item 1.
        QCOMPARE(items.size(), 5);
        const ActionData first = items.at(3)->record().getActionData();
        const ActionData second = items.at(4)->record().getActionData();
        QCOMPARE(first.UUID, QString("com.brenwick.kexora.system.website"));
        QCOMPARE(second.UUID, QString("com.brenwick.kexora.system.multimedia"));
        // A copy gets an identity of its own; sharing item0 would make two entries of the row
        // indistinguishable.
        QVERIFY(first.ActionID != item0 && !first.ActionID.isEmpty());
        QCOMPARE(second.States.size(), 2);
        // The custom image went along under a new name; the original stays.
        const QString image = first.States.at(0).toObject().value("Image").toString();
        QVERIFY(image != "STRIPITEMZEROSTATEZEROIMAGE.png");
        QVERIFY(QFileInfo(profileFolder() + "/Images/" + image).isFile());
        QVERIFY(QFileInfo(profileFolder() + "/Images/STRIPITEMZEROSTATEZEROIMAGE.png").isFile());
        QCOMPARE(storedItemIds(), (QStringList{item0, item1, item2, first.ActionID, second.ActionID}));
        // The stored record has to name the copied file too, or the pasted item would still depend
        // on the original's image after a reload.
        QCOMPARE(storedItems().at(3).toObject().value("States").toArray().at(0).toObject().value("Image").toString(),
                 image);
    }

    void menuCopyTakesOnlyExistingImageFiles()
    {
        KXActionTouchBarWidget strip(nullptr);
        strip.setSize(405, 68);
        showProfile(strip);
        strip.updateData();
        strip.changeCurrx(40);
        strip.show();
        QVERIFY(KXTest::waitForExposed(&strip));
        // Item 1 gets an image file in its second state only... which does not exist.
        KXActionCanvasLabel *item = strip.getListLable().at(1);
        QJsonArray states = item->record().getActionData().States;
        QJsonObject state = states.at(1).toObject();
        state.insert("Image", "MISSINGFILE.png");
        states.replace(1, state);
        // The states are taken out as copies, so the changed state goes back into the array and
        // the array back into the item.
        item->record().setStates(states);

        // Armed first, because the press on the next line opens the menu and returns after the
        // entry was chosen.
        chooseMenuEntry(1);
        QTest::mousePress(strip.getListLable().at(0), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QMimeData *record = KXActionTouchBarWidgetTestAccess::copyRecord(strip);
        QCOMPARE(record->objectName(), QString("kxCopyAction"));
        QVERIFY(
            record->property("kxActionCustomImageFilePath0").toString().endsWith("STRIPITEMZEROSTATEZEROIMAGE.png"));

        chooseMenuEntry(1);
        QTest::mousePress(item, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        record = KXActionTouchBarWidgetTestAccess::copyRecord(strip);
        // A fresh record: nothing of the first copy remains, and the missing file is left out.
        QVERIFY(!record->property("kxActionCustomImageFilePath0").isValid());
        // The number at the end of the property name is the index of the state. State 1 names a
        // file that isn't there, so its path property is not set at all.
        QVERIFY(!record->property("kxActionCustomImageFilePath1").isValid());
        QCOMPARE(jsonObjectId(record), item1);

        chooseMenuEntry(2);
        QTest::mousePress(strip.getListLable().at(2), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(strip.getListLable().size(), 4);
        const ActionData pasted = strip.getListLable().at(3)->record().getActionData();
        // The paste keeps the state's image name as it was, since there was no file to copy under
        // a new name. The menu was opened on item 2, yet what is pasted is the item copied before,
        // width included.
        QCOMPARE(pasted.States.at(1).toObject().value("Image").toString(), QString("MISSINGFILE.png"));
        QCOMPARE(strip.getListLable().at(3)->width(), 58);

        chooseMenuEntry(3);
        QTest::mousePress(strip.getListLable().at(0), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        // The paste had made it four items; deleting item 0 leaves item 1, item 2 and the copy.
        QCOMPARE(storedItemIds().size(), 3);
        QCOMPARE(storedItemIds().mid(0, 2), (QStringList{item1, item2}));
        // The deleted item's own image file went with it.
        QVERIFY(!QFileInfo::exists(profileFolder() + "/Images/STRIPITEMZEROSTATEZEROIMAGE.png"));
    }

    // Each move event first checks the item's present place against its neighbours and then moves
    // it. A reorder therefore shows one event later than the move that causes it.
    void draggingAnItemReordersTheRow()
    {
        KXActionTouchBarWidget strip(nullptr);
        strip.setSize(405, 68);
        showProfile(strip);
        strip.updateData();
        strip.changeCurrx(40);
        strip.show();
        QVERIFY(KXTest::waitForExposed(&strip));
        // Item 0 (71 wide at 0) is dragged towards item 1 (58 wide at 76, centre 105).
        QList<KXActionCanvasLabel *> items = strip.getListLable();
        KXActionCanvasLabel *moved = items.at(0);
        // The point (10, 10) is where the item is held. A later move shifts the item by the
        // cursor's distance from that point, so (60, 10) moves it by 50.
        QTest::mousePress(moved, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // 50 pixels to the right; the check uses where it was, its centre 35 is in no neighbour.
        sendMove(moved, QPoint(60, 10));
        QCOMPARE(moved->x(), 50);
        QCOMPARE(idsOf(strip.getListLable()), (QStringList{item0, item1, item2}));
        // Held there: its centre 85 lies in item 1's left half; they change places at once and
        // the row is stored.
        sendMove(moved, QPoint(10, 10));
        QCOMPARE(idsOf(strip.getListLable()), (QStringList{item1, item0, item2}));
        QCOMPARE(storedItemIds(), (QStringList{item1, item0, item2}));
        QCOMPARE(strip.getListLable().at(0)->x(), 0);
        // While it is held, the dragged item stays under the cursor although its slot has changed;
        // the neighbour has already taken x 0.
        QCOMPARE(moved->x(), 50);
        QTest::mouseRelease(moved, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // The release puts it into its slot: after item 1 with 58 pixels and the gap comes 63, and
        // item 2 follows at 63 + 71 + 5 = 139.
        QCOMPARE(positionsOf(strip.getListLable()), (QList<int>{0, 63, 139}));
    }

    // An item or its runner emits, and the strip must emit its own signal once with the arguments
    // unchanged. The strip is the single object that outside receivers have to connect to.
    void itemSignalsAreRelayed()
    {
        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        strip.updateData();
        strip.setSendImage(true);
        KXActionCanvasLabel *item = strip.getListLable().at(0);
        QSignalSpy page(&strip, &KXActionTouchBarWidget::sigGotoPage);
        QSignalSpy next(&strip, &KXActionTouchBarWidget::sigNextPage);
        // The signal exists with several argument lists, so qOverload picks the one with the page
        // number. The same goes for the audio signals below.
        QSignalSpy profile(&strip,
                           qOverload<QString, QString, int, QString>(&KXActionTouchBarWidget::sigSwitchProfile));
        QSignalSpy current(&strip, &KXActionTouchBarWidget::sigTouchbarCurrentItemChanged);
        QSignalSpy images(&strip, &KXActionTouchBarWidget::sigSendTouchbarImage);
        emit item->runner().sigGotoPage(3);
        emit item->runner().sigNextPage();
        emit item->runner().sigSwitchProfile("Zatrek77Pro", "P.kxProfile", 2, "STRIP01");
        emit item->sigShowActionPropertyInspectorWidget(item);
        emit item->sigUpdateTouchbarWidget();
        // These spies are attached after the first group of signals and see just the four that
        // follow.
        QSignalSpy sound(&strip, qOverload<KXActionCanvasLabel *, int>(&KXActionTouchBarWidget::sigStartAudioPlay));
        QSignalSpy stop(&strip, qOverload<QString>(&KXActionTouchBarWidget::sigStopAudioPlay));
        QSignalSpy controller(&strip, &KXActionTouchBarWidget::sigControllerChanged);
        QSignalSpy nextProfile(&strip, &KXActionTouchBarWidget::sigSwitchToNextProfile);
        emit item->runner().sigStartAudioPlay(item, 2);
        emit item->runner().sigStopAudioPlay(QStringLiteral("A1"));
        emit item->sigControllerChanged(QStringLiteral("TouchbarItem"));
        emit item->runner().sigSwitchToNextProfile(QStringLiteral("Zatrek77Pro"), QStringLiteral("STRIP01"));
        QCOMPARE(sound.size(), 1);
        QCOMPARE(sound.first().at(1).toInt(), 2);
        QCOMPARE(stop.size(), 1);
        QCOMPARE(stop.first().at(0).toString(), QStringLiteral("A1"));
        QCOMPARE(controller.size(), 1);
        QCOMPARE(nextProfile.size(), 1);
        QCOMPARE(nextProfile.first().at(1).toString(), QStringLiteral("STRIP01"));
        QCOMPARE(page.size(), 1);
        QCOMPARE(page.first().at(0).toInt(), 3);
        QCOMPARE(next.size(), 1);
        QCOMPARE(profile.size(), 1);
        QCOMPARE(profile.first().at(2).toInt(), 2);
        QCOMPARE(current.size(), 1);
        // The one picture comes from sigUpdateTouchbarWidget; none of the other signals makes the
        // strip redraw the device.
        QCOMPARE(images.size(), 1);
    }

    void signalTableKeepsItsOrder()
    {
        // Receivers may reach the strip's signals by their index; the strip has no slots.
        const QStringList expected = {
            "sigTouchbarSettingShow(KXActionCanvasLabel*)",
            "sigTouchbarCurrentItemChanged(KXActionCanvasLabel*)",
            "sigShowAddActionTipsWidget()",
            "sigSendTouchbarImage(QImage)",
            "sigSendTouchbarBackgroundImage(QImage)",
            "sigStartAudioPlay(KXActionCanvasLabel*,int)",
            "sigStartAudioPlay(KXActionCanvasLabel*)",
            "sigAdjustAudioPlayVolume(KXActionCanvasLabel*,QString,double)",
            "sigStopAudioPlay(QString)",
            "sigStopAudioPlay()",
            "sigSwitchToDefaultProfile(QString,QString)",
            "sigSwitchToPreviousProfile(QString,QString)",
            "sigSwitchToNextProfile(QString,QString)",
            "sigPreviousPage()",
            "sigNextPage()",
            "sigGotoPage(int)",
            "sigControllerChanged(QString)",
            "sigSwitchProfile(QString,QString,QString)",
            "sigSwitchProfile(QString,QString,int,QString)",
            "sigUpdateActionProgressDisplay(KXDevice*)",
            "sigItemSelectedWithMouse()",
        };
        // Starting at methodOffset() leaves out what is inherited from QWidget. The rest covers
        // signals, slots and invokable methods, so a new slot makes the test fail just as a moved
        // signal does. A default argument matters as well: moc lists such a signal a second time
        // without it, which shifts the indexes after it.
        const QMetaObject &meta = KXActionTouchBarWidget::staticMetaObject;
        QStringList actual;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            actual.append(QString::fromLatin1(meta.method(i).methodSignature()));
        QCOMPARE(actual, expected);
    }

private:
    // Reads the identity of the copied item from the action stored as a property of the record.
    // Without that property the result is an empty string, so a comparison with an expected
    // identity fails.
    static QString jsonObjectId(QMimeData *record)
    {
        return record->property("kxActionData").toJsonObject().value("ActionID").toString();
    }

    // A move with the left button held, the cursor at pos of the widget.
    static void sendMove(QWidget *widget, const QPoint &pos)
    {
        // A move has no causing button, so that argument is NoButton and the held one goes into
        // the buttons. The global position is worked out from where the widget is now: (10, 10) on
        // an item moved to x 50 is the same cursor place as (60, 10) was before.
        QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
};

KX_TEST(TestTouchStripWidget)
#include "tst_touchstripwidget.moc"

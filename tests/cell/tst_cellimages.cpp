/*
 * Checks which image a cell reports for a state, when it offers a reset, and what the reset
 * writes. Before each test a fake plugin declares two default images for one action kind, and a
 * fixture profile is installed on disk. The tests put an action straight into the cell's record,
 * call the cell's picture object, and then look at the record, the stored profile and the signals
 * sent. Sub-actions of toggles and knob groups are covered too, as they take their image or their
 * default from another place than a plain action.
 */
#include "kxtestenv.h"

#include "celltesthelpers.h"

#include "edition/devicedatasheet.h"

#include <QSignalSpy>
#include <QTest>

using namespace CellTest;

namespace {

const QString kTwoStateKind = QStringLiteral("com.example.twostate");
const QString kToggle = QStringLiteral("com.brenwick.kexora.multiactions.toggle");
const QString kKnobGroup = QStringLiteral("com.brenwick.kexora.system.KnobOperatingGroup");
const QString kPlace = QStringLiteral("3,1");

// A sub-action in the form it has inside a group's Actions. Its state picks the entry of states
// that it shows, so item(1, ...) with two images shows the second.
QJsonObject item(int state, const QJsonArray &states)
{
    return QJsonObject{{"UUID", kTwoStateKind}, {"State", state}, {"States", states}};
}

QJsonObject imageState(const QString &image)
{
    return QJsonObject{{"Image", image}};
}

// The title and the font size are there so that a reset can be seen to leave them alone. The fixed
// place lets the tests find the stored action again.
ActionData twoStateAction(const QString &first, const QString &second)
{
    ActionData record;
    record.UUID = kTwoStateKind;
    record.ActionID = QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");
    record.coordinates = kPlace;
    record.States = QJsonArray{QJsonObject{{"Image", first}, {"Title", "one"}, {"FontSize", 11}},
                               QJsonObject{{"Image", second}, {"Title", "two"}}};
    return record;
}

// The cell's action as it stands, at the fixed place, without placing it through the plugin
// system.
void hold(KXActionCanvasLabel &cell, const ActionData &record)
{
    cell.record().setActionData(record);
}

} // namespace

class TestCellImages : public QObject
{
    Q_OBJECT

    CellTest::FakePlugins *plugins = nullptr;
    KXDevice *device = nullptr;

private slots:
    // Runs before each test and each data row, so the fixture is rebuilt from nothing. The user
    // data is cleared before the profile goes in, and the manifest is filled before the fake is
    // installed.
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        plugins = new FakePlugins;
        plugins->manifests.insert(kTwoStateKind, QJsonObject{{"States", QJsonArray{imageState("Images/stateA"),
                                                                                   imageState("Images/stateB")}}});
        plugins->install();
        device = new KXDevice;
        device->setCurrentDeviceUUID("Xustor338V3");
    }

    // The cells are locals of the tests and so are already gone when the device they point to is
    // deleted here.
    void cleanup()
    {
        delete plugins;
        delete device;
        KXProfileManager::release();
    }

    void imageOfAState_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("stateIndex");
        QTest::addColumn<bool>("follow");
        QTest::addColumn<QString>("expected");

        // Sub-actions: the first shows "first-1" in its state 1, the second "second-0" in its
        // state 0; the group's own states show "own-0" and "own-1".
        QTest::newRow("toggle none shown") << kToggle << 0 << 1 << true << "own-1";
        // A toggle counts its items from 1: Index 2 means the second item, and 0 means that none
        // is shown. An Index past the four items, or an item without an image, falls back to the
        // group's own state. The knob group below counts from 0, so its Index 0 is already the
        // first item.
        QTest::newRow("toggle second item") << kToggle << 2 << 0 << true << "second-0";
        QTest::newRow("toggle last item") << kToggle << 4 << 1 << true << "own-1";
        QTest::newRow("toggle beyond items") << kToggle << 5 << 0 << true << "own-0";
        QTest::newRow("toggle not followed") << kToggle << 2 << 0 << false << "own-0";
        QTest::newRow("knob group first item") << kKnobGroup << 0 << 0 << true << "first-1";
        // An image that is present but empty is an answer and is returned as it is. A missing
        // Image key, as in the next row, leads to the group's own image instead.
        QTest::newRow("knob group empty image") << kKnobGroup << 2 << 0 << true << "";
        QTest::newRow("knob group item without image") << kKnobGroup << 3 << 1 << true << "own-1";
        // The record has three states, 0 to 2, so 3 and -1 lie outside and give an empty string.
        // State 2 exists but holds just a title, with the same result.
        QTest::newRow("state past the end") << kTwoStateKind << 0 << 3 << true << "";
        QTest::newRow("negative state") << kTwoStateKind << 0 << -1 << true << "";
        QTest::newRow("state without image") << kTwoStateKind << 0 << 2 << false << "";
    }

    void imageOfAState()
    {
        QFETCH(QString, uuid);
        QFETCH(int, index);
        QFETCH(int, stateIndex);
        QFETCH(bool, follow);
        QFETCH(QString, expected);

        ActionData record;
        record.UUID = uuid;
        record.Settings = QJsonObject{{"Index", index}};
        record.States = QJsonArray{imageState("own-0"), imageState("own-1"), QJsonObject{{"Title", "x"}}};
        record.Actions = QJsonArray{
            item(1, QJsonArray{imageState("first-0"), imageState("first-1")}),
            item(0, QJsonArray{imageState("second-0")}),
            item(0, QJsonArray{imageState("")}),
            item(0, QJsonArray{QJsonObject{{"Title", "no image"}}}),
        };
        KXActionCanvasLabel cell(device);
        hold(cell, record);
        QCOMPARE(cell.picture().getImage(stateIndex, follow), expected);
    }

    void resetIsOfferedOnlyForAChangedImage_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("image");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("expected");

        QTest::newRow("default image") << kTwoStateKind << "Images/stateB" << 1 << false;
        QTest::newRow("custom file") << kTwoStateKind << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0.png" << 1 << true;
        QTest::newRow("state beyond defaults") << kTwoStateKind << "Images/stateB" << 2 << true;
        QTest::newRow("no plugin declares it") << "com.example.unknown"
                                               << "" << 0 << true;
    }

    void resetIsOfferedOnlyForAChangedImage()
    {
        QFETCH(QString, uuid);
        QFETCH(QString, image);
        QFETCH(int, state);
        QFETCH(bool, expected);

        ActionData record = twoStateAction("Images/stateA", image);
        record.UUID = uuid;
        // The image from the table now stands in state 1 and in state 2. The manifest declares two
        // states, so state 2 has no default to compare with and a reset is offered even though the
        // name is that of a default.
        record.States.append(imageState(image));
        record.State = state;
        KXActionCanvasLabel cell(device);
        hold(cell, record);
        QCOMPARE(cell.picture().canResetImage(), expected);
    }

    void knobGroupItemsCompareWithTheFamilyPicture()
    {
        QCOMPARE(DeviceDatasheet::getOriginType("Zatrek77Pro"), DeviceOriginType::Zatrek77ProFamily);
        device->setCurrentDeviceUUID("Zatrek77Pro");
        const QString pro = "Images/Zatrek77pro_Knob_btn_custom_trigger_hotkey";
        QCOMPARE(KXCellPicture::knobGroupDefaultImage("Zatrek77Pro"), pro);
        QCOMPARE(KXCellPicture::knobGroupDefaultImage(""), QString("Images/Zatrek77_Knob_btn_custom_trigger_hotkey"));

        ActionData group;
        group.UUID = kKnobGroup;
        group.States = QJsonArray{imageState("group")};
        // The item's kind has a manifest whose first image is Images/stateA, yet showing the
        // family picture counts as unchanged. Inside a knob group the model's picture is the
        // default, not the plugin's.
        group.Actions = QJsonArray{item(0, QJsonArray{imageState(pro)})};
        KXActionCanvasLabel cell(device);
        hold(cell, group);
        cell.record().setMultiActionItemIndex(0);
        QVERIFY(!cell.picture().canResetImage());
    }

    void resetPutsTheDefaultsBackAndKeepsTheRest()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        const QString custom = "QWERTYUIOPASDFGHJKLZXCVBNM1.png"; // in the fixture's Images
        const QString customPath = mainFolder() + "/Images/" + custom;
        QVERIFY(QFileInfo::exists(customPath));
        hold(cell, twoStateAction(custom, "Images/other"));

        // The spies are attached after the action is in place, so they count nothing but the
        // signals of the reset.
        QSignalSpy redraw(&cell, &KXActionCanvasLabel::sigUpdateThisPixmap);
        QSignalSpy sent(&cell, &KXActionCanvasLabel::sigSendThisPixmap);
        QSignalSpy preview(&cell, &KXActionCanvasLabel::tryToUpdateChoosingLabelPixmap);
        cell.picture().resetImage();

        // The reset also deletes the custom picture's file from the profile's Images folder, not
        // just the reference to it.
        QVERIFY(!QFileInfo::exists(customPath));
        const QJsonArray expected{QJsonObject{{"Image", "Images/stateA"}, {"Title", "one"}, {"FontSize", 11}},
                                  QJsonObject{{"Image", "Images/stateB"}, {"Title", "two"}}};
        QCOMPARE(cell.record().getActionData().States, expected);
        QCOMPARE(storedAction(mainFolder(), kPlace).value("States").toArray(), expected);
        QCOMPARE(redraw.count(), 1);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(preview.count(), 1);
        QVERIFY(!cell.picture().canResetImage());
    }

    void resetOfAKnobGroupItemGivesItTheFamilyPicture()
    {
        device->setCurrentDeviceUUID("Zatrek77Pro");
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        ActionData group;
        group.UUID = kKnobGroup;
        group.coordinates = kPlace;
        group.States = QJsonArray{imageState("g0"), imageState("g1")};
        group.Actions = QJsonArray{item(0, QJsonArray{imageState("custom")})};
        hold(cell, group);
        cell.record().setMultiActionItemIndex(0);
        QSignalSpy sent(&cell, &KXActionCanvasLabel::sigSendThisPixmap);

        cell.picture().resetImage();

        const QJsonObject pro{{"Image", "Images/Zatrek77pro_Knob_btn_custom_trigger_hotkey"}};
        const QJsonObject stored = storedAction(mainFolder(), kPlace);
        // The item went in with one state and comes back with two, both showing the family
        // picture. The group's own states stay as they were.
        QCOMPARE(stored.value("Actions").toArray().at(0).toObject().value("States").toArray(), QJsonArray({pro, pro}));
        QCOMPARE(stored.value("States").toArray(), group.States);
        QCOMPARE(sent.count(), 0); // the sub-action's editor shows it, not the key
    }

    void resetWithoutPluginKeepsTheImages()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        ActionData record = twoStateAction("keep-0", "keep-1");
        record.UUID = "com.example.unknown";
        hold(cell, record);
        QSignalSpy sent(&cell, &KXActionCanvasLabel::sigSendThisPixmap);
        cell.picture().resetImage();
        QCOMPARE(cell.record().getActionData().States, record.States);
        // The key is still sent once, although there was no default to put back.
        QCOMPARE(sent.count(), 1);
    }

    void resetRestoresGreyedCopiesOnTheOtherPages()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData third = store->createPageProfile("Xustor338V3", mainId, QJsonObject());
        const ProfileData fourth = store->createPageProfile("Xustor338V3", mainId, QJsonObject());
        QVERIFY(third.isValid() && fourth.isValid());
        store->saveProfilePages(QJsonObject{{"Current", mainId},
                                            {"Pages",
                                             QJsonArray{mainId, pageId, third.kxProfileName, fourth.kxProfileName}}},
                                mainId, mainFolder());

        // The copies share kind, action ID and place with the action in the cell and differ just
        // in their states and the state shown.
        auto copy = [&](const QJsonArray &states, int state) {
            ActionData record = twoStateAction("", "");
            record.States = states;
            record.State = state;
            return record;
        };
        const ActionData greyOnMain = copy(QJsonArray{imageState("Images/x_grey"), imageState("y")}, 0);
        const ActionData plainOnPage = copy(QJsonArray{imageState("Images/x"), imageState("y")}, 0);
        const ActionData greyByFlag = copy(QJsonArray{imageState("Images/x"),
                                                      QJsonObject{{"isGrey", true}, {"Title", "t"}}},
                                           1);
        QVERIFY(store->onInsertAction(mainId, mainFolder(), greyOnMain));
        QVERIFY(store->onInsertAction(pageId, pageFolder(), plainOnPage));
        QVERIFY(store->onInsertAction(fourth.kxProfileName, fourth.kxProfilePath, greyByFlag));

        // The cell shows the third page; no current device is recorded anywhere.
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        // showMainPage has put the cell on the main page, so name and path are both moved to the
        // third page before the action goes in.
        cell.record().setCurrentProfileName(third.kxProfileName);
        cell.record().setCurrentProfilePath(third.kxProfilePath);
        hold(cell, twoStateAction("custom-0", "custom-1"));
        cell.picture().resetImage();

        auto states = [](const QString &folder) { return storedAction(folder, kPlace).value("States").toArray(); };
        // Neither of these copies may change: the main page's keeps its image ending in _grey, and
        // the second page's shows a plain image. The fourth page's copy is the one rewritten.
        QCOMPARE(states(mainFolder()), greyOnMain.States);
        QCOMPARE(states(pageFolder()), plainOnPage.States);
        const QJsonObject updated = storedAction(fourth.kxProfilePath, kPlace);
        // The fallback of -1 keeps a missing State from passing as 0. The copy went in with state
        // 1, so the reset moved it back to the first state.
        QCOMPARE(updated.value("State").toInt(-1), 0);
        // Each image is the plugin's default with _grey added. The title and the isGrey flag
        // survive, and the state that had no image gains one.
        QCOMPARE(updated.value("States").toArray(),
                 QJsonArray({imageState("Images/stateA_grey"),
                             QJsonObject{{"isGrey", true}, {"Title", "t"}, {"Image", "Images/stateB_grey"}}}));
    }
};

KX_TEST(TestCellImages)
#include "tst_cellimages.moc"

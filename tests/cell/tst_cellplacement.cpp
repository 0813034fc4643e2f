/*
 * Puts actions into real cells and checks what the record then holds, which signals go out and in
 * what order, and what plugins are told when an action leaves. FakePlugins answers the lookups of
 * folder, manifest and removal, and collects the disappearance events. Each test gets a fresh
 * fake, device and fixture profile, sets the cell's location or page where the case needs one, and
 * then calls setActionData(). Later tests cover clearing a cell, the ids that getContext() draws
 * and stores, and the question asked before a delete.
 */
#include "kxtestenv.h"

#include "common/uiprompts.h"

#include "celltesthelpers.h"

#include "common/utilities_settings.h"
#include "devicemodel/utilities_keylayout.h"

#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace CellTest;

namespace {

const QString kModel = QStringLiteral("Xustor338V3");
const QString kPluginUUID = QStringLiteral("com.example.plugin.action");

// The id is 36 characters with its four dashes; the context is the same id without them, 32
// characters. UserTitleEnabled starts as true so that a manifest saying false makes a visible
// difference.
ActionData pluginAction()
{
    ActionData record;
    record.UUID = kPluginUUID;
    record.ActionID = QStringLiteral("0a1b2c3d-1111-2222-3333-444455556666");
    record.Settings = QJsonObject{{"k", 1}};
    record.UserTitleEnabled = true;
    return record;
}

} // namespace

class TestCellPlacement : public QObject
{
    Q_OBJECT

    CellTest::FakePlugins *plugins = nullptr;
    KXDevice *device = nullptr;

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        // A new fake per test leaves no manifests, removals or collected events from the one
        // before. Tests may still add entries after install(), and the cell sees them.
        plugins = new FakePlugins;
        // The home folder stands for the plugin's folder because it exists; the manifest flags are
        // not taken over when the folder is missing.
        plugins->paths.insert(kPluginUUID, KXTest::homeDir());
        plugins->install();
        device = new KXDevice;
        device->setCurrentDeviceUUID(kModel);
    }

    void cleanup()
    {
        delete plugins;
        delete device;
        KXProfileManager::release();
    }

    // The record arrives without coordinates; the cell works them out from location 5 and its
    // device's model.
    void placedActionTakesTheLocationsCoordinates()
    {
        KXActionCanvasLabel cell(device);
        cell.record().setLocation(5);
        ActionData record = pluginAction();
        cell.setActionData(record, false);
        const QPoint expected = Utilities::getCoordinatesByLocation(kModel, 5);
        // Makes sure that location 5 maps to a key, so the comparison below is not between two
        // failed lookups.
        QVERIFY(expected != QPoint(-1, -1));
        // The text is "x,y" and x is the column, as the getColumn() check confirms.
        QCOMPARE(cell.record().getActionData().coordinates,
                 QStringLiteral("%1,%2").arg(expected.x()).arg(expected.y()));
        QCOMPARE(cell.record().getColumn(), expected.x());
        QCOMPARE(cell.record().getPluginFilePath(), KXTest::homeDir());
    }

    void hiddenSettingsCellKeepsCoordinatesAndAnnouncesNothing()
    {
        KXActionCanvasLabel cell(device);
        cell.record().setLocation(-10086);
        QSignalSpy redraw(&cell, &KXActionCanvasLabel::sigUpdateThisPixmap);
        QSignalSpy appear(&cell, &KXActionCanvasLabel::sigWillAppearNow);
        ActionData record = pluginAction();
        // At this location the record's own "7,7" has to survive, where an ordinary location such
        // as 5 has its coordinates filled in from the key layout.
        record.coordinates = "7,7";
        cell.setActionData(record, false);
        QCOMPARE(cell.record().getActionData().coordinates, QString("7,7"));
        QCOMPARE(redraw.count(), 0);
        QCOMPARE(appear.count(), 0);
    }

    // No location is set. The manifest is still read into the record, but neither the redraw nor
    // the appear signal goes out.
    void cellOffTheDeviceTakesFlagsButNeitherRedrawsNorAnnounces()
    {
        plugins->manifests.insert(kPluginUUID, QJsonObject{{"UserTitleEnabled", false}, {"DisableCaching", "yes"}});
        KXActionCanvasLabel cell(device);
        QSignalSpy redraw(&cell, &KXActionCanvasLabel::sigUpdateThisPixmap);
        QSignalSpy appear(&cell, &KXActionCanvasLabel::sigWillAppearNow);
        ActionData record = pluginAction();
        // Starts as true, so the false found below shows that a manifest value of the wrong type,
        // here the string "yes", replaces the record's flag instead of leaving it alone.
        record.DisableCaching = true;
        cell.setActionData(record, false);
        QVERIFY(!cell.record().getActionData().UserTitleEnabled);
        QVERIFY(!cell.record().disableCaching());                       // present but not a boolean
        QVERIFY(cell.record().getActionData().SupportedInMultiActions); // missing: true
        QCOMPARE(redraw.count(), 0);
        QCOMPARE(appear.count(), 0);
    }

    void missingPluginFolderLeavesTheRecordsFlags()
    {
        // Replaces the path set in init(). The manifest on the next line says false, yet the
        // record's true stays, because the folder is checked before the flags are applied.
        plugins->paths.insert(kPluginUUID, KXTest::homeDir() + "/no-such-plugin");
        plugins->manifests.insert(kPluginUUID, QJsonObject{{"UserTitleEnabled", false}});
        KXActionCanvasLabel cell(device);
        ActionData record = pluginAction();
        cell.setActionData(record, false);
        QVERIFY(cell.record().getActionData().UserTitleEnabled);
    }

    void placedActionIsAnnouncedInOrder()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        cell.record().setLocation(1);
        // All handlers append to one list, because signals of two senders, the cell and its
        // runner, must be ordered against each other; separate spies would give only counts.
        QStringList order;
        connect(&cell, &KXActionCanvasLabel::sigUpdateThisPixmap, this, [&] { order << "redraw"; });
        connect(&cell, &KXActionCanvasLabel::sigTryToStartMotionGraphMovie, this, [&] { order << "movie"; });
        connect(&cell.runner(), &KXCellRunner::sigWillAppearForPrivatePluginAction, this,
                [&](const QString &uuid, const QString &context, const QJsonObject &settings) {
                    order << "private:" + uuid + ":" + context;
                    QCOMPARE(settings, QJsonObject({{"k", 1}}));
                });
        connect(&cell, &KXActionCanvasLabel::sigWillAppearNow, this, [&] { order << "appear"; });
        connect(&cell, &KXActionCanvasLabel::sigTitleParametersDidChange, this, [&] { order << "title"; });
        connect(&cell, &KXActionCanvasLabel::sigWillAppearMultiActionItems, this,
                [&](const QStringList &uuids) { order << "items:" + uuids.join(','); });
        connect(&cell, &KXActionCanvasLabel::sigTitleParametersDidChangeMultiActionItems, this,
                [&](const QStringList &uuids) { order << "itemtitles:" + uuids.join(','); });
        ActionData record = pluginAction();
        cell.setActionData(record, false);
        // The private message carries the id without dashes. Nothing follows "items:" and
        // "itemtitles:" because the record has no Actions to name.
        QCOMPARE(order, QStringList({"redraw", "movie", "private:" + kPluginUUID + ":0a1b2c3d111122223333444455556666",
                                     "appear", "title", "items:", "itemtitles:"}));
    }

    // The folder still exists here; being listed as removed is enough to hold back the
    // announcement. The one redraw lets the cell show its new state.
    void removedPluginIsRedrawnButNotAnnounced()
    {
        plugins->removed << kPluginUUID;
        KXActionCanvasLabel cell(device);
        cell.record().setLocation(1);
        QSignalSpy redraw(&cell, &KXActionCanvasLabel::sigUpdateThisPixmap);
        QSignalSpy appear(&cell, &KXActionCanvasLabel::sigWillAppearNow);
        ActionData record = pluginAction();
        cell.setActionData(record, false);
        QCOMPARE(redraw.count(), 1);
        QCOMPARE(appear.count(), 0);
    }

    void placingOnAFullScreenModelEndsItsFullScreenImage_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("exits");
        QTest::newRow("Vipel107V3") << "Vipel107V3" << 1;
        // The model key contains an en dash, U+2013, written as its three UTF-8 bytes. A plain
        // hyphen would make a different key.
        QTest::newRow("en dash key") << QString::fromUtf8("DAQUO\xE2\x80\x93Horxek32") << 1;
        QTest::newRow("other model") << "Xustor338V3" << 0;
    }

    void placingOnAFullScreenModelEndsItsFullScreenImage()
    {
        QFETCH(QString, model);
        // If the cell went by this saved model, the first two rows would count 0 exits instead of
        // 1.
        QFETCH(int, exits);
        // The global current device says otherwise: the cell's own device decides.
        Utilities::saveCurrentDevice(QStringLiteral("Xustor338V3"));
        device->setCurrentDeviceUUID(model);
        KXActionCanvasLabel cell(device);
        QSignalSpy exit(&cell, &KXActionCanvasLabel::sigExitFullScreenActionImage);
        // The cell has no location, so the full-screen image is ended even when the action is
        // neither redrawn nor announced.
        ActionData record = pluginAction();
        cell.setActionData(record, false);
        QCOMPARE(exit.count(), exits);
    }

    // Each field is first given a value that differs from its cleared one; otherwise the checks
    // after the reset would pass without it having done anything.
    void clearingLeavesOneDefaultState()
    {
        KXActionCanvasLabel cell(device);
        cell.record().setLocation(2);
        ActionData record = pluginAction();
        // Two states go in, so the single one found afterwards must be the new default and not a
        // leftover.
        record.States = QJsonArray{QJsonObject{{"Title", "a"}}, QJsonObject{{"Title", "b"}}};
        cell.setActionData(record, false);
        cell.record().setTarget(4);
        // Index 0 is a real item, the first one, so the cleared value has to be -1.
        cell.record().setMultiActionItemIndex(0);
        cell.record().setPropertyInspectorContext("ctx");
        cell.record().setTmpDisplayImageData("bytes");
        cell.setPixmap(QPixmap(8, 8));
        cell.runner().PlayPerformMultiActionLunBo();
        cell.record().setFileInformation(FileInformation("n", "f", "p", "s", "t", "d", QPixmap()));

        cell.resetActionData(false);
        const ActionData cleared = cell.record().getActionData();
        QVERIFY(cleared.UUID.isEmpty());
        QCOMPARE(cleared.States.size(), 1);
        const QJsonObject state = cleared.States.at(0).toObject();
        QCOMPARE(state.value("FontSize"), QJsonValue(8));
        QCOMPARE(state.value("TitleAlignment").toString(), QString("bottom"));
        QVERIFY(state.value("ShowTitle").toBool());
        const QPoint expected = Utilities::getCoordinatesByLocation(kModel, 2);
        // Coordinates are not emptied with the rest: the cell is still at location 2, and they are
        // worked out again from it.
        QCOMPARE(cleared.coordinates, QStringLiteral("%1,%2").arg(expected.x()).arg(expected.y()));
        QCOMPARE(cell.record().getTarget(), 0);
        QCOMPARE(cell.record().getMultiActionItemIndex(), -1);
        QVERIFY(cell.record().getPropertyInspectorContext().isEmpty());
        QVERIFY(cell.record().getTmpDisplayImageData().isEmpty());
        QVERIFY(cell.pixmap().isNull());
        QVERIFY(!cell.runner().hasCarouselTimer());
        QVERIFY(cell.record().getFileInformation().name.isEmpty());
        QVERIFY(cell.record().getPluginFilePath().isEmpty());
    }

    // The reset that empties a keypad cell leaves this one alone, because its controller is "btn".
    void buttonCellKeepsItsAction()
    {
        KXActionCanvasLabel cell(device);
        cell.record().setController(QStringLiteral("btn"));
        ActionData record;
        record.UUID = "com.brenwick.kexora.profile.rotate";
        cell.setActionData(record, false);
        cell.resetActionData(false);
        QCOMPARE(cell.record().getActionData().UUID, QString("com.brenwick.kexora.profile.rotate"));
    }

    void contextOfAStoredId()
    {
        KXActionCanvasLabel cell(device);
        ActionData record = pluginAction();
        cell.setActionData(record, false);
        QCOMPARE(cell.record().getContext(), QString("0a1b2c3d111122223333444455556666"));
        // A cell that was never given an action has an empty context; no id is made up for it.
        KXActionCanvasLabel empty(device);
        QVERIFY(empty.record().getContext().isEmpty());
    }

    // getContext() is more than a getter: when the action has no id it draws one and writes it
    // into the page's stored action.
    void missingIdIsDrawnAndStored()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        ActionData record = pluginAction();
        record.ActionID.clear();
        cell.setActionData(record, false);
        // The coordinates name the stored action that receives the id. The cell has no location to
        // derive them from, so they are set directly, after setActionData().
        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::coordinates, "4,2");
        const QString context = cell.record().getContext();
        QVERIFY(QRegularExpression("^[a-z0-9]{32}$").match(context).hasMatch());
        const QString stored = storedAction(mainFolder(), "4,2").value("ActionID").toString();
        // The stored id may contain dashes while the context does not. remove() edits in place,
        // hence the copy of the const string.
        QCOMPARE(QString(stored).remove('-'), context);
        QCOMPARE(cell.record().getContext(), context); // fixed once drawn
    }

    // With an item index set, the id belongs to that item: index 1 draws one for "y", while "x"
    // stays without and the action keeps its own.
    void subActionIdIsDrawnIntoTheSubAction()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        ActionData record = pluginAction();
        record.UUID = "com.brenwick.kexora.multiactions.routine";
        record.Actions = QJsonArray{QJsonObject{{"UUID", "x"}}, QJsonObject{{"UUID", "y"}}};
        cell.setActionData(record, false);
        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::coordinates, "3,0");
        cell.record().setMultiActionItemIndex(1);
        const QString context = cell.record().getContext();
        QCOMPARE(context.size(), 32);
        // Read back from the stored page and not from the cell, which shows that the new id was
        // saved.
        const QJsonArray steps = storedAction(mainFolder(), "3,0").value("Actions").toArray();
        QCOMPARE(steps.at(1).toObject().value("ActionID").toString().remove('-'), context);
        QVERIFY(!steps.at(0).toObject().contains("ActionID"));
        QCOMPARE(cell.record().getActionData().ActionID, record.ActionID);
    }

    // The event is put together from several places: id, settings and state from the action, the
    // model from the device, the serial number from the record.
    void willDisappearCarriesTheSubjectsValues()
    {
        KXActionCanvasLabel cell(device);
        cell.record().setSerialNumber("SN-9");
        cell.record().setLocation(1);
        ActionData record = pluginAction();
        record.State = 1;
        cell.setActionData(record, false);
        cell.runner().willDisappear();
        QCOMPARE(plugins->disappeared.size(), 1);
        const Disappearance &event = plugins->disappeared.first();
        QCOMPARE(event.action, kPluginUUID);
        QCOMPARE(event.context, QString("0a1b2c3d111122223333444455556666"));
        QCOMPARE(event.modelKey, kModel);
        QCOMPARE(event.settings, QJsonObject({{"k", 1}}));
        QCOMPARE(event.state, 1);
        QVERIFY(!event.isInMultiAction);
        // No controller was set on this cell, so "Keypad" is what a keypad cell reports by
        // default.
        QCOMPARE(event.controller, QString("Keypad"));
        QCOMPARE(event.serialNumber, QString("SN-9"));

        // Even with no device and no action an event is sent, with an empty action name, so a
        // receiver must be ready for that.
        KXActionCanvasLabel empty(nullptr);
        empty.runner().willDisappear();
        QCOMPARE(plugins->disappeared.size(), 2);
        QVERIFY(plugins->disappeared.last().action.isEmpty());
    }

    void subActionsDisappear_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("filter");
        QTest::addColumn<QStringList>("expected");
        // An empty filter means every step. The record below has four items, but the one with an
        // empty UUID is skipped, which leaves a, b, a.
        QTest::newRow("routine, every step")
            << "com.brenwick.kexora.multiactions.routine" << QStringList() << QStringList({"a", "b", "a"});
        QTest::newRow("routine, filtered")
            << "com.brenwick.kexora.multiactions.routine" << QStringList({"a"}) << QStringList({"a", "a"});
        // A filter yields nothing for a kind that is not a routine, although the same items are
        // all reported when there is no filter, as the next row shows.
        QTest::newRow("hotkey, filtered") << "com.brenwick.kexora.system.hotkey" << QStringList({"a"}) << QStringList();
        QTest::newRow("hotkey, every step")
            << "com.brenwick.kexora.system.hotkey" << QStringList() << QStringList({"a", "b", "a"});
    }

    void subActionsDisappear()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, filter);
        QFETCH(QStringList, expected);
        KXActionCanvasLabel cell(device);
        ActionData record = pluginAction();
        record.UUID = kind;
        record.Actions = QJsonArray{
            QJsonObject{{"UUID", "a"}, {"ActionID", "1-2"}, {"State", 1}},
            QJsonObject{{"UUID", "b"}},
            QJsonObject{{"UUID", ""}},
            QJsonObject{{"UUID", "a"}, {"Settings", QJsonObject{{"s", 2}}}},
        };
        cell.setActionData(record, false);
        cell.runner().willDisappearMultiActionItems(filter);
        QStringList sent;
        // as_const keeps the range-for from detaching, that is copying, the shared Qt container.
        for (const Disappearance &event : std::as_const(plugins->disappeared)) {
            sent << event.action;
            QVERIFY(event.isInMultiAction);
        }
        QCOMPARE(sent, expected);
        // The filtered hotkey row sends nothing, and first() or last() on an empty list is not
        // allowed.
        if (!expected.isEmpty()) {
            // In the other rows the first event is the first "a", whose id "1-2" becomes "12", and
            // the last is the second "a", which has settings but no id.
            QCOMPARE(plugins->disappeared.first().context, QString("12"));
            QCOMPARE(plugins->disappeared.first().state, 1);
            QVERIFY(plugins->disappeared.last().context.isEmpty()); // no id is drawn here
            QCOMPARE(plugins->disappeared.last().settings, QJsonObject({{"s", 2}}));
        }
    }

    // The confirm column matters only when a question is asked: "not asking" has it false and the
    // action is still deleted, while strip items have it true and nothing is deleted.
    void deleteRequest_data()
    {
        QTest::addColumn<bool>("stripItem");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("strip item, asking") << true << true << true << false;
        QTest::newRow("strip item, not asking") << true << false << true << false;
        QTest::newRow("asked, confirmed") << false << true << true << true;
        QTest::newRow("asked, refused") << false << true << false << false;
        QTest::newRow("not asking") << false << false << false << true;
    }

    void deleteRequest()
    {
        QFETCH(bool, stripItem);
        QFETCH(bool, ask);
        QFETCH(bool, confirm);
        QFETCH(bool, deleted);
        Utilities::setShowQueryDeleteActionDialogFlag(ask);
        KXActionCanvasLabel cell(device);
        cell.isTouchbarItem = stripItem;
        // The cell's own question is answered (dismissed) here; the handler below decides.
        UiPrompts::Script script;
        int questions = 0;
        // The handler answers through the pointer. It runs directly inside the cell's emit, so the
        // answer is in place when the emit returns; a queued connection would write it too late.
        connect(&cell, &KXActionCanvasLabel::sigShowQueryDeleteActionDialog, this, [&](bool *confirmed) {
            ++questions;
            *confirmed = confirm;
        });
        QSignalSpy deletion(&cell, &KXActionCanvasLabel::sigDeleteAction);
        // Emitting the cell's own signal starts the request, and all of it has run by the time the
        // emit returns, so the counts can be checked at once.
        emit cell.sigDeleteThisAction();
        QCOMPARE(deletion.count(), deleted ? 1 : 0);
        // Also checks that the question is not put at all for a strip item or with asking switched
        // off, which the deletion count alone would not show.
        QCOMPARE(questions, (!stripItem && ask) ? 1 : 0);
    }
};

KX_TEST(TestCellPlacement)
#include "tst_cellplacement.moc"

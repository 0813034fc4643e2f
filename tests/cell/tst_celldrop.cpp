/*
 * Sends simulated drags and drops to single cells of a fixture profile and checks three things:
 * whether the cell takes the drag, what its record holds in memory, and what the profile folder
 * holds on disk. A test makes cells by column and row on a shared device, builds mime data for a
 * catalogue entry, a file or another cell, and passes both to enter or dragAndDrop. Where a prompt
 * may appear, a UiPrompts::Script created before the drag supplies the answer and records what was
 * asked. Disk state is checked beside the record because a drop has to change both.
 */
#include "kxtestenv.h"

#include "celledittesthelpers.h"

#include "common/uiprompts.h"
#include "common/utilities_settings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace CellEditTest;

// A function ending in _data fills the table for the test of the same name. Qt Test runs init and
// cleanup around each row, so a row starts from a freshly installed profile and not from what the
// row before it stored.
class TestCellDrop : public QObject
{
    Q_OBJECT

    KXDevice *device = nullptr;

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        device = new KXDevice;
        device->setCurrentDeviceUUID(model);
        // Guards the fixture: the tests use 3,0 as their empty key, so it must be a real position
        // on this model. A failure here stops the test before it can give a misleading result.
        QVERIFY(locationOf(3, 0) >= 0);
    }

    void cleanup()
    {
        // Cells are locals of the test functions and are gone by the time this runs, so none is
        // left holding a pointer to the deleted device.
        delete device;
        KXProfileManager::release();
    }

    // ---- Which drags a cell takes ----------------------------------------------------------

    void acceptance_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<bool>("stripItem");
        QTest::addColumn<QString>("kind"); // catalogue, file, missing file, text
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QJsonArray>("controllers");
        QTest::addColumn<bool>("accepted");

        const QString hotkey = "com.brenwick.kexora.system.hotkey";
        const QString routine = "com.brenwick.kexora.multiactions.routine";
        // An action that lists no controllers counts as one for keys: with this empty list the
        // hotkey is taken by a Keypad cell and refused by a Knob cell.
        const QJsonArray none;
        const QJsonArray knob{"Knob"};
        QTest::newRow("no controllers, key") << "Keypad" << false << "catalogue" << hotkey << none << true;
        QTest::newRow("no controllers, knob") << "Knob" << false << "catalogue" << hotkey << none << false;
        QTest::newRow("knob action, key") << "Keypad" << false << "catalogue" << hotkey << knob << false;
        QTest::newRow("knob action, knob") << "Knob" << false << "catalogue" << hotkey << knob << true;
        // Controller names are compared with their case: "knob" in the list does not admit a cell
        // whose controller is "Knob".
        QTest::newRow("case counts") << "Knob" << false << "catalogue" << hotkey << QJsonArray{"knob"} << false;
        // This row and the next differ in the action alone, so the refusal comes from the routine
        // and not from strip items refusing catalogue drags in general.
        QTest::newRow("routine, strip item") << "Keypad" << true << "catalogue" << routine << none << false;
        QTest::newRow("hotkey, strip item") << "Keypad" << true << "catalogue" << hotkey << none << true;
        QTest::newRow("file, key") << "Keypad" << false << "file" << QString() << none << true;
        QTest::newRow("file, knob") << "Knob" << false << "file" << QString() << none << false;
        QTest::newRow("missing file") << "Keypad" << false << "missing file" << QString() << none << false;
        QTest::newRow("plain text") << "Keypad" << false << "text" << QString() << none << false;
    }

    void acceptance()
    {
        QFETCH(QString, controller);
        QFETCH(bool, stripItem);
        QFETCH(QString, kind);
        QFETCH(QString, uuid);
        QFETCH(QJsonArray, controllers);
        QFETCH(bool, accepted);

        // The folder is removed when this object goes out of scope, so it has to stay alive until
        // enter has looked at the file.
        QTemporaryDir files;
        const QString file = files.filePath("notes.txt");
        KXTest::writeFile(file, "x");
        std::unique_ptr<QMimeData> data;
        if (kind == "catalogue") {
            data = catalogueDrag(uuid, controllers);
        } else if (kind == "file") {
            data = fileDrag(file);
        } else if (kind == "missing file") {
            // The folder exists but nothing was written under this name, so the refusal rests on
            // the file itself.
            data = fileDrag(files.filePath("gone.txt"));
        } else {
            data = std::make_unique<QMimeData>();
            data->setText("hello");
        }
        auto cell = cellAt(device, 3, 0, controller);
        // The controller stays "Keypad" in the strip rows; the flag alone makes the difference.
        cell->isTouchbarItem = stripItem;
        QCOMPARE(enter(*cell, data.get()), accepted);
    }

    void pageActionsNeedTwoPagesAndProfileRotationTwoProfiles()
    {
        auto cell = cellAt(device, 3, 0);
        KXProfileManager *store = KXProfileManager::instance();
        UiPrompts::Script script;

        auto pageChange = catalogueDrag("com.brenwick.kexora.page.change");
        QVERIFY(enter(*cell, pageChange.get()));
        QCOMPARE(script.asked().size(), 0);

        // The same rotate data is entered with a count of 1 and then 2, so the refusal and the
        // later acceptance can differ through the count alone.
        store->displayedProfileCount = 1;
        auto rotate = catalogueDrag("com.brenwick.kexora.profile.rotate");
        QVERIFY(!enter(*cell, rotate.get()));
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().at(0).kind, UiPrompts::Kind::Warning);
        store->displayedProfileCount = 2;
        QVERIFY(enter(*cell, rotate.get()));

        // Leaves the main page as the sole entry in the page list. The drag refused next is the
        // very object that was accepted at the start of the test.
        store->saveProfilePages(QJsonObject{{"Current", mainId}, {"Pages", QJsonArray{mainId}}}, mainId, mainFolder());
        QVERIFY(!enter(*cell, pageChange.get()));
        // Going from 1 to 2 also shows that the accepted rotate drag in between raised no prompt.
        QCOMPARE(script.asked().size(), 2);
        // The wording depends on the interface language, so either phrase will do.
        QVERIFY(script.asked().at(1).text.contains("one page") || script.asked().at(1).text.contains("一页"));
    }

    void cellDrags()
    {
        auto key = cellAt(device, 0, 0);
        auto otherKey = cellAt(device, 3, 0);
        auto knob = cellAt(device, 2, 1, "Knob");

        // One mime object visits three cells in turn. An accepting cell leaves its mark in the
        // object's name, so the refusals have to come first for the empty name to mean anything.
        QMimeData *data = cellDrag(key.get());
        QVERIFY(!enter(*knob, data));
        QVERIFY(data->objectName().isEmpty());
        // Back onto the cell it started from.
        QVERIFY(!enter(*key, data));
        QVERIFY(enter(*otherKey, data));
        // The name is written on acceptance: it was still empty after the knob refused the same
        // data.
        QCOMPARE(data->objectName(), QStringLiteral("kxActionCanvasLabel"));

        // Routine steps cannot go onto a strip item, wherever they come from.
        auto routine = cellAt(device, 2, 0);
        // This cell took a key's drag a moment ago; the strip flag and the routine as source are
        // what change the answer.
        otherKey->isTouchbarItem = true;
        QVERIFY(!enter(*otherKey, cellDrag(routine.get())));
    }

    // ---- Catalogue drops ---------------------------------------------------------------------

    void catalogueDropOntoEmptyKey()
    {
        auto cell = cellAt(device, 3, 0);
        // Connected before the drop, since a spy misses signals sent before it exists.
        QSignalSpy inspector(cell.get(), &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget);
        UiPrompts::Script script;
        auto data = catalogueDrag("com.brenwick.kexora.system.hotkey");
        QVERIFY(dragAndDrop(*cell, data.get()));

        QCOMPARE(script.asked().size(), 0); // nothing to replace, nothing asked
        // Read back from the profile folder, so these checks cover what was saved and not just the
        // cell's record.
        const QJsonObject stored = storedAction(mainFolder(), "3,0");
        QCOMPARE(stored.value("UUID").toString(), QStringLiteral("com.brenwick.kexora.system.hotkey"));
        QCOMPARE(stored.value("Settings").toObject().value("Hotkeys").toArray().size(), 3);
        QCOMPARE(stored.value("Settings").toObject().value("hotkeyRadioButtonIndex").toInt(), -1);
        QVERIFY(!stored.value("ActionID").toString().isEmpty());
        const QJsonObject state = stored.value("States").toArray().at(0).toObject();
        // The title size has to be saved as FontSize; a leftover FSize entry in the state counts
        // as a failure.
        QCOMPARE(state.value("FontSize").toInt(), 12);
        QVERIFY(!state.contains("FSize"));
        // A successful drop also selects the cell and asks for the inspector exactly once.
        QCOMPARE(inspector.count(), 1);
        QVERIFY(cell->isOnClickStyles());
    }

    void replacingAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("askLater");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << true;
        // NoButton stands for a prompt closed without a choice, which must have the same effect as
        // Cancel.
        QTest::newRow("closed") << int(QMessageBox::NoButton) << false << true;
        QTest::newRow("replace") << int(QMessageBox::Yes) << true << true;
        // YesToAll does two things: it replaces the action and switches the question off for later
        // drops.
        QTest::newRow("replace, ask no more") << int(QMessageBox::YesToAll) << true << false;
    }

    void replacingAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QFETCH(bool, askLater);
        // Set explicitly because the whole test depends on the question being asked, and the last
        // row ends with it switched off.
        Utilities::setShowQueryReplaceActionDialogFlag(true);
        auto cell = cellAt(device, 0, 0);
        const QString oldId = cell->record().getActionData().ActionID;
        QSignalSpy hint(cell.get(), &KXActionCanvasLabel::sigShowSelectActionTipsWidget);
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::StandardButton(answer)));

        auto data = catalogueDrag("com.brenwick.kexora.system.website");
        // True here means that the drop was taken, not that the action was replaced: it is
        // expected for Cancel too. The outcome has to be read from the stored action.
        QVERIFY(dragAndDrop(*cell, data.get()));
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(storedUuid(0, 0), replaced ? QStringLiteral("com.brenwick.kexora.system.website")
                                            : QStringLiteral("com.brenwick.kexora.system.hotkey"));
        // A replacement must bring a new ActionID, while a declined one must leave the old id
        // untouched.
        QCOMPARE(cell->record().getActionData().ActionID == oldId, !replaced);
        // The hint signal belongs to the declined case: one when the old action stays, none when
        // it is replaced.
        QCOMPARE(hint.count(), replaced ? 0 : 1);
        QCOMPARE(Utilities::getShowQueryReplaceActionDialogFlag(), askLater);
    }

    void greyedCellIsReplacedWithoutAsking()
    {
        // With the question switched on, a count of zero below can only come from the grey flags
        // and not from the setting.
        Utilities::setShowQueryReplaceActionDialogFlag(true);
        auto cell = cellAt(device, 0, 0);
        cell->record().setGreyFlags({{true, true, true}});
        UiPrompts::Script script;
        auto data = catalogueDrag("com.brenwick.kexora.system.website");
        QVERIFY(dragAndDrop(*cell, data.get()));
        QCOMPARE(script.asked().size(), 0);
        QCOMPARE(storedUuid(0, 0), QStringLiteral("com.brenwick.kexora.system.website"));
    }

    void replacingFolderDeletesItsSubProfileAndTellsThePlugin()
    {
        // No script answers prompts in this test, so the replacement has to go through without a
        // question.
        Utilities::setShowQueryReplaceActionDialogFlag(false);
        const QString sub = mainFolder() + "/profiles/KKKK3333-LL44-MM55-NN66-OOOOOO777777.kxProfile";
        // Without this check the later test for absence would also pass if the fixture had no such
        // folder.
        QVERIFY(QFileInfo::exists(sub));
        // Records the kind of each action the plugin side is told to delete. It is declared before
        // the cell and therefore outlives it.
        struct Deletions : FakePlugins
        {
            QStringList deleted;
            void deleteAction(const ActionAddress &address) override { deleted << address.action; }
        } plugins;
        plugins.install();
        QStringList &deleted = plugins.deleted;

        auto cell = cellAt(device, 1, 0);
        auto data = catalogueDrag("com.brenwick.kexora.system.website");
        QVERIFY(dragAndDrop(*cell, data.get()));
        QVERIFY(!QFileInfo::exists(sub));
        // Comparing the whole list also catches a second deletion or one for another action.
        QCOMPARE(deleted, QStringList{"com.brenwick.kexora.profile.openchild"});
        QCOMPARE(storedUuid(1, 0), QStringLiteral("com.brenwick.kexora.system.website"));
    }

    void backToParentCellRefusesDrops()
    {
        auto cell = cellAt(device, 3, 0);
        ActionData back;
        back.UUID = "com.brenwick.kexora.profile.backtoparent";
        // Puts the action on the otherwise empty key by hand, so the refusal depends on what the
        // cell holds and not on its position.
        cell->setActionData(back, false);
        auto data = catalogueDrag("com.brenwick.kexora.system.website");
        // Here the drop itself is refused, unlike a declined replacement, where dragAndDrop still
        // returns true.
        QVERIFY(!dragAndDrop(*cell, data.get()));
        QCOMPARE(cell->record().getActionData().UUID, back.UUID);
        QVERIFY(storedUuid(3, 0) != QStringLiteral("com.brenwick.kexora.system.website"));
    }

    // ---- Cell drops ----------------------------------------------------------------------------

    void cellDrop_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("atFrom"); // stored kind afterwards; empty: no entry
        QTest::addColumn<QString>("atTo");
        const QString hotkey = "com.brenwick.kexora.system.hotkey";
        const QString folder = "com.brenwick.kexora.profile.openchild";
        QTest::newRow("move") << QPoint(0, 0) << QPoint(3, 0) << QString() << hotkey;
        // Both keys hold an action and trade places: the folder goes from 1,0 to 0,0 and the
        // hotkey from 0,0 to 1,0.
        QTest::newRow("swap") << QPoint(1, 0) << QPoint(0, 0) << hotkey << folder;
        // Dropping an empty key is a swap as well: the hotkey at 0,0 ends up at 3,0, and 0,0 loses
        // its entry.
        QTest::newRow("empty source pulls the target over") << QPoint(3, 0) << QPoint(0, 0) << hotkey << QString();
    }

    void cellDrop()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QString, atFrom);
        QFETCH(QString, atTo);
        auto source = cellAt(device, from.x(), from.y());
        auto target = cellAt(device, to.x(), to.y());
        QVERIFY(dragAndDrop(*target, cellDrag(source.get())));

        QCOMPARE(storedUuid(from.x(), from.y()), atFrom);
        // An empty UUID alone could also come from an entry left behind without one; this asks
        // that the entry itself is gone.
        QCOMPARE(storedAt(from.x(), from.y()), !atFrom.isEmpty());
        QCOMPARE(storedUuid(to.x(), to.y()), atTo);
        QCOMPARE(storedAt(to.x(), to.y()), !atTo.isEmpty());
        // The two cells must agree with the page without being loaded again.
        QCOMPARE(source->record().getActionData().UUID, atFrom);
        QCOMPARE(target->record().getActionData().UUID, atTo);
    }

    void keyDroppedOnRoutineBecomesAStep()
    {
        auto hotkey = cellAt(device, 0, 0);
        auto routine = cellAt(device, 2, 0);
        QStringList added;
        connect(routine.get(), &KXActionCanvasLabel::sigAddMultiActionItem, this,
                [&](KXActionCanvasLabel *sender, PluginData &, ActionData &step, QPoint at) {
                    // A failed check returns from the lambda alone, before the step is added, so
                    // the comparison of the list after the drop fails too.
                    QCOMPARE(sender, routine.get());
                    QCOMPARE(at, QPoint(0, 0));
                    added << step.UUID;
                });
        QVERIFY(dragAndDrop(*routine, cellDrag(hotkey.get())));

        QCOMPARE(added, QStringList{"com.brenwick.kexora.system.hotkey"});
        // The routine keeps its place and the hotkey leaves its own, which makes this a move into
        // the routine and neither a swap nor a copy.
        QCOMPARE(storedUuid(2, 0), QStringLiteral("com.brenwick.kexora.multiactions.routine"));
        QVERIFY(!storedAt(0, 0));
        QVERIFY(hotkey->record().getActionData().UUID.isEmpty());
    }

    void greyedActionLeavesInASwap()
    {
        auto greyed = cellAt(device, 0, 0);
        ActionData record = greyed->record().getActionData();
        // The action is greyed through the picture in its state, without setting the grey flags
        // directly.
        record.States = QJsonArray{QJsonObject{{"Image", "Images/page_grey.png"}}};
        greyed->setActionData(record, false);
        auto folder = cellAt(device, 1, 0);
        QVERIFY(dragAndDrop(*folder, cellDrag(greyed.get())));
        // The greyed action landed on the folder's key and was removed there.
        QVERIFY(folder->record().getActionData().UUID.isEmpty());
        QVERIFY(!storedAt(1, 0));
        // Removing the greyed action must not undo the other half of the swap: the folder still
        // arrives at 0,0.
        QCOMPARE(storedUuid(0, 0), QStringLiteral("com.brenwick.kexora.profile.openchild"));
    }

    // ---- File drops ----------------------------------------------------------------------------

    void fileDrop_data()
    {
        QTest::addColumn<QString>("deviceModel");
        QTest::addColumn<int>("fontSize");
        // The title size depends on the model: 8 on the fixture's model and 13 on the other one. A
        // catalogue hotkey dropped on the fixture's model gets 12 instead.
        QTest::newRow("keypad") << model << 8;
        QTest::newRow("larger titles") << "Zatrek77V25" << 13;
    }

    void fileDrop()
    {
        QFETCH(QString, deviceModel);
        QFETCH(int, fontSize);
        QTemporaryDir files;
        // A space and a letter outside ASCII in the name still arrive as the same path.
        const QString file = files.filePath(QStringLiteral("my notés.txt"));
        KXTest::writeFile(file, "x");
        auto cell = cellAt(device, 3, 0);
        // The cell is made before the model changes, so the title size has to follow the device's
        // model at the time of the drop.
        device->setCurrentDeviceUUID(deviceModel);
        auto data = fileDrag(file);
        QVERIFY(dragAndDrop(*cell, data.get()));

        const ActionData placed = cell->record().getActionData();
        QCOMPARE(placed.UUID, QStringLiteral("com.brenwick.kexora.system.open"));
        QCOMPARE(placed.Name, QStringLiteral("Open"));
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link. A wrong path to a missing file gives an empty string and fails.
        QCOMPARE(QFileInfo(placed.Settings.value("path").toString()).canonicalFilePath(),
                 QFileInfo(file).canonicalFilePath());
        const QJsonObject state = placed.States.at(0).toObject();
        // The title is the file name without its suffix.
        QCOMPARE(state.value("Title").toString(), QStringLiteral("my notés"));
        QCOMPARE(state.value("FontSize").toInt(), fontSize);
        // Looked up by the coordinates the record carries, so the check does not assume "3,0"
        // after the change of model.
        const QJsonObject stored = storedAction(mainFolder(), placed.coordinates);
        QCOMPARE(stored.value("UUID").toString(), placed.UUID);
        QCOMPARE(stored.value("Settings").toObject(), placed.Settings);
    }

    void percentCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::newRow("hash") << "file:///tmp/a%23b"
                              << "/tmp/a#b";
        // %25 turns into "%", which leaves %22 in the text. Decoding that result again would give
        // a quotation mark and a different path.
        QTest::newRow("each code once, in order") << "file:///tmp/%2522"
                                                  << "/tmp/%22";
        QTest::newRow("space stays written") << "file:///tmp/a%20b"
                                             << "/tmp/a%20b";
        // Codes are matched with upper-case hex digits: %7b stays as written, while %7B in the
        // next row becomes a brace.
        QTest::newRow("lower case not decoded") << "file:///tmp/%7b"
                                                << "/tmp/%7b";
        QTest::newRow("braces and bar") << "file:///tmp/%7B%7C%7D"
                                        << "/tmp/{|}";
    }

    void percentCodes()
    {
        QFETCH(QString, text);
        QFETCH(QString, path);
        QCOMPARE(KXActionCanvasLabel::decodeDroppedFilePath(text), path);
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
KX_TEST(TestCellDrop)
#include "tst_celldrop.moc"

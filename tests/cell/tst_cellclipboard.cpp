#include "kxtestenv.h"

#include "celledittesthelpers.h"

#include "common/uiprompts.h"
#include "common/utilities_json.h"
#include "common/utilities_settings.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace CellEditTest;

namespace {

const QString kHotkey = QStringLiteral("com.brenwick.kexora.system.hotkey");
const QString kFolder = QStringLiteral("com.brenwick.kexora.profile.openchild");
const QString kFixtureImage = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM1.png");
const QString kSubProfile = QStringLiteral("KKKK3333-LL44-MM55-NN66-OOOOOO777777.kxProfile");

void showSecondPage(KXCellRecord &record)
{
    record.setCurrentProfileName(pageId);
    record.setCurrentProfilePath(pageFolder());
    record.setCurrentMainProfileName(mainId);
    record.setCurrentMainProfilePath(mainFolder());
}

QStringList itemIds(const QJsonObject &action)
{
    QStringList ids;
    for (const QJsonValue &item : action.value("Actions").toArray())
        ids << item.toObject().value("ActionID").toString();
    return ids;
}

} // namespace

class TestCellClipboard : public QObject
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
        QGuiApplication::clipboard()->clear();
    }

    void cleanup()
    {
        delete device;
        KXProfileManager::release();
    }

    // ---- One action through the clipboard (the trigger editor's cells) ----------------------

    void singleCopyAndPasteRoundTrip()
    {
        auto source = cellAt(device, 0, 0);
        auto target = cellAt(device, 3, 0);
        source->record().setTriggerSlotIndex(0);
        target->record().setTriggerSlotIndex(1);
        QSignalSpy trigger(target.get(), &KXActionCanvasLabel::sigActionTrigger);

        // Only Control alone copies and pastes.
        QTest::keyClick(source.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!target->havePasteData());
        QTest::keyClick(source.get(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(target->havePasteData());
        QTest::keyClick(target.get(), Qt::Key_V, Qt::ControlModifier);
        // Pasting never uses the record up.
        QTest::keyClick(target.get(), Qt::Key_V, Qt::ControlModifier);

        // The slot's cell holds the action and tells the trigger; the page keeps no key there.
        const QJsonObject pasted = Utilities::getActionDataObject(target->record().getActionData());
        QCOMPARE(pasted.value("UUID").toString(), kHotkey);
        QVERIFY(!storedAt(3, 0));
        QVERIFY(pasted.value("ActionID").toString() != source->record().getActionData().ActionID);
        const QString image = pasted.value("States").toArray().at(0).toObject().value("Image").toString();
        QVERIFY(image != kFixtureImage);
        QVERIFY(QFileInfo(mainFolder() + "/Images/" + image).isFile());
        // The source keeps its own picture and action.
        QVERIFY(QFileInfo(mainFolder() + "/Images/" + kFixtureImage).isFile());
        QCOMPARE(storedUuid(0, 0), kHotkey);
        QCOMPARE(trigger.count(), 2);
    }

    void recordNamesItsControllerAndOnlyFittingCellsTakeIt()
    {
        auto knob = cellAt(device, 3, 1, "Knob");
        knob->record().setTriggerSlotIndex(0);
        ActionData record;
        record.UUID = kHotkey;
        record.States = QJsonArray{QJsonObject{{"Image", ""}}};
        knob->setActionData(record, false);
        knob->myCopy();

        auto key = cellAt(device, 3, 0);
        key->record().setTriggerSlotIndex(0);
        auto otherKnob = cellAt(device, 4, 1, "Knob");
        otherKnob->record().setTriggerSlotIndex(0);
        QVERIFY(!key->havePasteData());
        QVERIFY(otherKnob->havePasteData());
        key->myPaste();
        QVERIFY(key->record().getActionData().UUID.isEmpty());
        QVERIFY(!storedAt(3, 0));
        otherKnob->myPaste();
        QCOMPARE(otherKnob->record().getActionData().UUID, kHotkey);
    }

    void multiActionOnlyRecordsAreNeverPasted()
    {
        FakePlugins plugins;
        plugins.manifests.insert("com.example.step.only", QJsonObject{{"OnlySupportedInMultiActions", true}});
        plugins.install();
        auto source = cellAt(device, 3, 0);
        ActionData record;
        record.UUID = "com.example.step.only";
        source->setActionData(record, false);
        QList<QMimeData *> records;
        source->MultiMyCopy(&records);
        QCOMPARE(records.size(), 1);
        auto target = cellAt(device, 4, 0);
        QVERIFY(!target->MultiMyPaste(records.first(), false));
        QVERIFY(!storedAt(4, 0));
        qDeleteAll(records);
    }

    // ---- Several cells through a record list -----------------------------------------------

    void severalCellsRoundTrip()
    {
        auto hotkey = cellAt(device, 0, 0);
        auto empty = cellAt(device, 3, 0);
        auto folder = cellAt(device, 1, 0);
        auto routine = cellAt(device, 2, 0);
        QList<QMimeData *> records;
        for (KXActionCanvasLabel *cell : {hotkey.get(), empty.get(), folder.get(), routine.get()})
            cell->MultiMyCopy(&records);
        QCOMPARE(records.size(), 3); // the empty cell gives none, the order is kept
        QCOMPARE(records.at(1)->objectName(), QStringLiteral("kxCopyAction"));

        std::vector<std::unique_ptr<KXActionCanvasLabel>> targets;
        for (int i = 0; i < 3; ++i) {
            auto cell = std::make_unique<KXActionCanvasLabel>(device);
            cell->record().setLocation(locationOf(i + 1, 1));
            showSecondPage(cell->record());
            QVERIFY(cell->MultiMyPaste(records.at(i), false));
            targets.push_back(std::move(cell));
        }

        const QJsonObject pastedHotkey = storedAction(pageFolder(), "1,1");
        QCOMPARE(pastedHotkey.value("UUID").toString(), kHotkey);
        const QString image = pastedHotkey.value("States").toArray().at(0).toObject().value("Image").toString();
        QVERIFY(image != kFixtureImage);
        QVERIFY(QFileInfo(pageFolder() + "/Images/" + image).isFile());

        // The folder gets a sub-profile of its own.
        const QString newSub =
            storedAction(pageFolder(), "2,1").value("Settings").toObject().value("ProfileUUID").toString();
        QVERIFY(!newSub.isEmpty());
        QVERIFY(newSub != kSubProfile);
        QVERIFY(QFileInfo(mainFolder() + "/profiles/" + newSub + "/manifest.json").isFile());
        QVERIFY(QFileInfo(mainFolder() + "/profiles/" + kSubProfile).isDir());

        // Every id is new, the steps' ones too.
        const QJsonObject original = storedAction(mainFolder(), "2,0");
        const QJsonObject copy = storedAction(pageFolder(), "3,1");
        QVERIFY(copy.value("ActionID").toString() != original.value("ActionID").toString());
        QCOMPARE(itemIds(copy).size(), itemIds(original).size());
        for (const QString &id : itemIds(copy))
            QVERIFY(!itemIds(original).contains(id));
        qDeleteAll(records);
    }

    void folderPasteFailsWhenTheSourceFolderIsGone()
    {
        auto folder = cellAt(device, 1, 0);
        QList<QMimeData *> records;
        folder->MultiMyCopy(&records);
        QVERIFY(KXProfileManager::instance()->deleteFolderActionProfile(kSubProfile, mainId));
        UiPrompts::Script script;
        auto target = cellAt(device, 3, 0);
        QVERIFY(!target->MultiMyPaste(records.first(), false));
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().at(0).kind, UiPrompts::Kind::Error);
        QVERIFY(!storedAt(3, 0));
        // Nothing half-made stays in the profile.
        QCOMPARE(QDir(mainFolder() + "/profiles").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        qDeleteAll(records);
    }

    // ---- Deletion ------------------------------------------------------------------------------

    void deleteAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("askLater");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << true;
        QTest::newRow("closed") << int(QMessageBox::NoButton) << false << true;
        QTest::newRow("delete") << int(QMessageBox::Yes) << true << true;
        QTest::newRow("delete, ask no more") << int(QMessageBox::YesToAll) << true << false;
    }

    void deleteAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        QFETCH(bool, askLater);
        Utilities::setShowQueryDeleteActionDialogFlag(true);
        auto cell = cellAt(device, 0, 0);
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::StandardButton(answer)));
        emit cell->sigDeleteThisAction();
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(storedAt(0, 0), !deleted);
        QCOMPARE(cell->record().getActionData().UUID.isEmpty(), deleted);
        QCOMPARE(QFileInfo(mainFolder() + "/Images/" + kFixtureImage).isFile(), !deleted);
        QCOMPARE(Utilities::getShowQueryDeleteActionDialogFlag(), askLater);
    }

    void deletingAFolderTellsThePluginAndTheInspector()
    {
        Utilities::setShowQueryDeleteActionDialogFlag(false);
        struct Events : FakePlugins
        {
            QStringList events;
            void deleteAction(const ActionAddress &address) override { events << "delete " + address.action; }
            void propertyInspectorDidDisappear(const ActionAddress &) override { events << "inspector gone"; }
            void closeInspectorConnection(const QString &context) override { events << "close " + context; }
        } plugins;
        plugins.install();
        QStringList &events = plugins.events;

        auto cell = cellAt(device, 1, 0);
        cell->record().setPropertyInspectorContext("INSPECTOR-1");
        QSignalSpy tip(cell.get(), &KXActionCanvasLabel::sigShowAddActionTipsWidget);
        cell->requestDeleteAction();

        QCOMPARE(events, (QStringList{"delete " + kFolder, "inspector gone", "close INSPECTOR-1"}));
        QCOMPARE(plugins.disappeared.size(), 1);
        QVERIFY(!QFileInfo::exists(mainFolder() + "/profiles/" + kSubProfile));
        QVERIFY(!storedAt(1, 0));
        QVERIFY(cell->record().getPropertyInspectorContext().isEmpty());
        QCOMPARE(tip.count(), 1);

        // An empty cell: nothing happens at all.
        events.clear();
        cell->deleteAction();
        QVERIFY(events.isEmpty());
        QCOMPARE(tip.count(), 1);
    }

    void stripItemsAreNotDeletedByTheUser()
    {
        Utilities::setShowQueryDeleteActionDialogFlag(false);
        auto cell = cellAt(device, 0, 0);
        cell->isTouchbarItem = true;
        cell->requestDeleteAction();
        QVERIFY(storedAt(0, 0));
    }

    // ---- Context menu --------------------------------------------------------------------------

    void menuEntries_data()
    {
        QTest::addColumn<bool>("holdsAction");
        QTest::addColumn<bool>("recordOnClipboard");
        QTest::addColumn<QList<bool>>("enabled"); // of the entries in order, separators left out
        QTest::addColumn<int>("separators");
        QTest::newRow("empty, nothing to paste") << false << false << QList<bool>{false, false} << 0;
        QTest::newRow("empty, paste") << false << true << QList<bool>{false, true} << 0;
        QTest::newRow("action, nothing to paste") << true << false << QList<bool>{true, false, true} << 1;
        QTest::newRow("action, paste") << true << true << QList<bool>{true, true, true} << 1;
    }

    void menuEntries()
    {
        QFETCH(bool, holdsAction);
        QFETCH(bool, recordOnClipboard);
        QFETCH(QList<bool>, enabled);
        QFETCH(int, separators);
        if (recordOnClipboard) {
            auto source = cellAt(device, 0, 0);
            source->myCopy();
        }
        auto cell = cellAt(device, holdsAction ? 1 : 3, 0);
        std::unique_ptr<QMenu> menu(cell->buildMenu());
        QList<bool> seen;
        int seenSeparators = 0;
        for (QAction *entry : menu->actions()) {
            if (entry->isSeparator())
                ++seenSeparators;
            else
                seen << entry->isEnabled();
        }
        QCOMPARE(seen, enabled);
        QCOMPARE(seenSeparators, separators);
    }

    void menuDeleteGoesThroughTheQuestion()
    {
        Utilities::setShowQueryDeleteActionDialogFlag(true);
        auto cell = cellAt(device, 0, 0);
        UiPrompts::Script script;
        script
            .then(UiPrompts::Answer::chooseAt(3)) // Copy, Paste, separator, Delete
            .then(UiPrompts::Answer::press(QMessageBox::Yes));
        cell->showMenu();
        QCOMPARE(script.asked().size(), 2);
        QCOMPARE(script.asked().at(0).kind, UiPrompts::Kind::Menu);
        QVERIFY(!storedAt(0, 0));
    }
};

KX_TEST(TestCellClipboard)
#include "tst_cellclipboard.moc"

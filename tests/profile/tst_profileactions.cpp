/*
 * Drives the store's calls for single actions (insert, read, temporary update, remove) and
 * compares the manifest on disk with the copy the store holds. Before each test or data row the
 * fixture profiles are installed afresh and the main profile is loaded into a new store, so no
 * case depends on another. A typical case builds an ActionData with the helpers, hands it to the
 * store and reads the result back from both places. Other cases follow writes that go to a strip's
 * item list or to another profile, and calls that must be refused without leaving a trace.
 */
#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include "common/utilities_settings.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

using namespace ProfileTest;

namespace {

// The id is used three times, as ActionID, in Settings and as the title of the one state, so two
// actions made with different ids differ in each of these and a mixed-up entry shows at once.
ActionData action(const QString &coordinates, const QString &uuid, const QString &id)
{
    ActionData data;
    data.coordinates = coordinates;
    data.UUID = uuid;
    data.ActionID = id;
    // Takes the text after the last dot: "com.brenwick.kexora.system.hotkey" gives "hotkey". A
    // uuid without a dot, such as "touchbar", comes through whole.
    data.Name = uuid.section('.', -1);
    data.Controller = QStringLiteral("Keypad");
    data.Settings = QJsonObject{{"key", id}};
    data.States = QJsonArray{QJsonObject{{"Image", "x.png"}, {"Title", id}}};
    return data;
}

// Numbering starts at 0: steps("step", 2) gives the ids "step-0" and "step-1" with "n" 0 and 1, so
// order as well as content can be compared. The prefix must not hold a place marker such as %2,
// because the second arg() call would fill it.
QJsonArray steps(const QString &prefix, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(QJsonObject{{"ActionID", QStringLiteral("%1-%2").arg(prefix).arg(i)},
                                {"Settings", QJsonObject{{"n", i}}},
                                {"UUID", "com.brenwick.kexora.system.website"}});
    }
    return list;
}

// Parses the file again on each call, so it shows what has been written and not what the store
// holds. A manifest without "Actions" gives an empty object, so a check that a key is absent says
// more next to one that the operation succeeded.
QJsonObject mainActionsOnDisk()
{
    return readObject(mainFolder() + "/manifest.json").value("Actions").toObject();
}

// Counterpart of mainActionsOnDisk(), taken from the document the store hands out. Comparing the
// two whole objects shows whether a write reached both, including entries the test did not touch.
QJsonObject mainActionsCached(KXProfileManager *store)
{
    return store->getProfileData(mainId, QDir::toNativeSeparators(mainFolder()))
        .manifest.object()
        .value("Actions")
        .toObject();
}

} // namespace

class TestProfileActions : public QObject
{
    Q_OBJECT
private slots:
    // The old store is released before the fixture goes in, so the instance made on the last line
    // starts without data from an earlier test. That line also has to load the main profile:
    // actions for a profile the store does not hold are refused, as uncachedProfile() shows. If a
    // check fails here, Qt Test skips the test function.
    void init()
    {
        KXTest::resetUserData();
        KXProfileManager::release();
        QVERIFY(installFixtureProfiles());
        QVERIFY(KXProfileManager::instance()->loadProfile(mainId).isValid());
    }

    void cleanup() { KXProfileManager::release(); }

    void laterActionReplacesEarlierAtOnePlace()
    {
        KXProfileManager *store = KXProfileManager::instance();
        QVERIFY(
            store->onInsertAction(mainId, mainFolder(), action("2,1", "com.brenwick.kexora.system.hotkey", "first")));
        // Same coordinates, but another UUID and id. The coordinates alone are the key, so the
        // checks below expect the second action's values and no second entry.
        QVERIFY(
            store->onInsertAction(mainId, mainFolder(), action("2,1", "com.brenwick.kexora.system.website", "second")));
        const QJsonObject stored = mainActionsOnDisk().value("2,1").toObject();
        QCOMPARE(stored.value("ActionID").toString(), QString("second"));
        QCOMPARE(stored.value("UUID").toString(), QString("com.brenwick.kexora.system.website"));
        QCOMPARE(stored.value("Controller").toString(), QString("Keypad"));
        QCOMPARE(mainActionsCached(store), mainActionsOnDisk());
        // The other entries stay as they were.
        QCOMPARE(mainActionsOnDisk().value("0,0").toObject().value("ActionID").toString(),
                 QString("a1b2c3d4-e5f6-a7b8-c9d0-e1f2a3b4c5d6"));
    }

    // The kinds of action whose nested steps are written to the manifest.
    // stepsAreStoredOnlyForKindsThatHaveThem() is the opposite case, with a UUID outside this
    // list.
    void roundTripKeepsNestedStepsAndPluginValues_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::newRow("routine") << "com.brenwick.kexora.multiactions.routine";
        QTest::newRow("carousel") << "com.brenwick.kexora.multiactions.LunBo";
        QTest::newRow("knob group") << "com.brenwick.kexora.system.KnobOperatingGroup";
    }

    // The stages build on each other: the action is stored at 3,0, read back, moved to 4,0, given
    // temporary plugin values, and finally written out by an insert elsewhere. The variable read
    // is carried through all of them, so a changed stage affects those after it.
    void roundTripKeepsNestedStepsAndPluginValues()
    {
        QFETCH(QString, uuid);
        KXProfileManager *store = KXProfileManager::instance();
        ActionData multi = action("3,0", uuid, "multi");
        multi.Actions = steps("step", 2);
        // States has a single entry, yet State 1 must come back as 1: the number is kept as given
        // and not fitted to the length of the list.
        multi.State = 1;
        QVERIFY(store->onInsertAction(mainId, mainFolder(), multi));
        QCOMPARE(mainActionsOnDisk().value("3,0").toObject().value("Actions").toArray(), multi.Actions);

        // The two numbers are the parts of the coordinates in the same order, so 3 and 0 find the
        // entry stored under "3,0".
        ActionData read = store->onGetAction(mainId, mainFolder(), 3, 0);
        QCOMPARE(read.coordinates, QString("3,0"));
        QCOMPARE(read.Actions, multi.Actions);
        QCOMPARE(read.ActionID, QString("multi"));
        QCOMPARE(read.Settings, multi.Settings);
        QCOMPARE(read.States, multi.States);
        QCOMPARE(read.State, 1);
        QCOMPARE(read.Controller, QString("Keypad"));
        QCOMPARE(read.UUID, uuid);

        // Moving the action through get and insert keeps its steps.
        read.coordinates = "4,0";
        // Inserting files the action under its new coordinates; the entry at 3,0 is taken away by
        // the separate remove call that follows. A move therefore needs both calls.
        QVERIFY(store->onInsertAction(mainId, mainFolder(), read));
        QVERIFY(store->onRemoveAction(mainId, mainFolder(), 3, 0));
        QCOMPARE(mainActionsOnDisk().value("4,0").toObject().value("Actions").toArray(), multi.Actions);
        QVERIFY(!mainActionsOnDisk().contains("3,0"));

        // A plugin's title lives in memory only, steps included, until the manifest is written
        // for another reason.
        const QByteArray onDisk = readFile(mainFolder() + "/manifest.json");
        // The coordinates in read are already "4,0" from the move above, so the update lands on
        // the moved entry.
        read.setTitleString = "from plugin";
        read.setImageString = "data:image/png;base64,AA==";
        QVERIFY(store->onUpdateActionTmpData(mainId, mainFolder(), read));
        // Compares bytes, not parsed JSON, so even a rewrite that merely reordered or reformatted
        // the manifest would be noticed.
        QCOMPARE(readFile(mainFolder() + "/manifest.json"), onDisk);
        const ActionData temporary = store->onGetAction(mainId, mainFolder(), 4, 0);
        QCOMPARE(temporary.setTitleString, QString("from plugin"));
        QCOMPARE(temporary.setImageString, read.setImageString);
        QCOMPARE(temporary.Actions, multi.Actions);

        // This insert concerns 5,0 only, but it writes the manifest as a whole. The title held in
        // memory for 4,0 goes to disk with it, which the next checks look for.
        QVERIFY(
            store->onInsertAction(mainId, mainFolder(), action("5,0", "com.brenwick.kexora.system.hotkey", "other")));
        const QJsonObject written = mainActionsOnDisk().value("4,0").toObject();
        QCOMPARE(written.value("setTitleString").toString(), QString("from plugin"));
        QCOMPARE(written.value("Actions").toArray(), multi.Actions);
    }

    void stepsAreStoredOnlyForKindsThatHaveThem()
    {
        KXProfileManager *store = KXProfileManager::instance();
        ActionData plain = action("3,1", "com.example.plugin.action", "plain");
        plain.Actions = steps("s", 1);
        // The insert succeeds although the steps are dropped: they are left out of the entry
        // without an error. This check also matters for the next line, which would pass on a
        // missing entry too.
        QVERIFY(store->onInsertAction(mainId, mainFolder(), plain));
        QVERIFY(!mainActionsOnDisk().value("3,1").toObject().contains("Actions"));
    }

    // The column replaced is the index of the item that should change, or -1 where nothing may.
    // The strip in the test has three items, 0 to 2, so "touchbarSubitems,3" is the first index
    // past the end.
    void touchStripItems_data()
    {
        QTest::addColumn<QString>("coordinates");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("replaced");
        QTest::newRow("second of three") << "touchbarSubitems,1" << true << 1;
        QTest::newRow("first of three") << "touchbarSubitems,0" << true << 0;
        QTest::newRow("past the end") << "touchbarSubitems,3" << false << -1;
        QTest::newRow("no index") << "touchbarSubitems" << false << -1;
    }

    // Coordinates of the form "touchbarSubitems,N" are not a key in the manifest; they point at
    // element N of the strip's own Actions list. The strip therefore has to be inserted first.
    void touchStripItems()
    {
        QFETCH(QString, coordinates);
        QFETCH(bool, stored);
        QFETCH(int, replaced);
        KXProfileManager *store = KXProfileManager::instance();
        ActionData strip = action("touchbar", "touchbar", "strip");
        strip.Actions = steps("item", 3);
        QVERIFY(store->onInsertAction(mainId, mainFolder(), strip));
        const QByteArray before = readFile(mainFolder() + "/manifest.json");

        ActionData item = action(coordinates, "com.brenwick.kexora.system.website", "new-item");
        item.Controller = "TouchbarItem";
        QCOMPARE(store->onInsertAction(mainId, mainFolder(), item), stored);
        const QJsonArray items = mainActionsOnDisk().value("touchbar").toObject().value("Actions").toArray();
        QCOMPARE(items.size(), 3);
        // A refused insert must leave the file byte for byte as it was, and must not fall back to
        // filing the item under its raw coordinates.
        if (!stored) {
            QCOMPARE(readFile(mainFolder() + "/manifest.json"), before);
            QVERIFY(!mainActionsOnDisk().contains(coordinates));
            return;
        }
        for (int i = 0; i < 3; ++i) {
            const QString id = items.at(i).toObject().value("ActionID").toString();
            // For "touchbarSubitems,1" the ids must read item-0, new-item, item-2: the item is
            // replaced in place, the neighbours stay, and the list keeps its length of 3.
            QCOMPARE(id, i == replaced ? QString("new-item") : QStringLiteral("item-%1").arg(i));
        }
        QVERIFY(!mainActionsOnDisk().contains(coordinates));
        QCOMPARE(mainActionsCached(store), mainActionsOnDisk());
    }

    // Without a "touchbar" entry there is no list to put the item in. Both the insert and the
    // temporary update must return false instead of creating the strip.
    void stripItemWithoutStripIsRefused()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QByteArray before = readFile(mainFolder() + "/manifest.json");
        QVERIFY(!store->onInsertAction(mainId, mainFolder(),
                                       action("touchbarSubitems,0", "com.brenwick.kexora.system.website", "x")));
        QVERIFY(!store->onUpdateActionTmpData(mainId, mainFolder(),
                                              action("touchbarSubitems,0", "com.brenwick.kexora.system.website", "x")));
        QCOMPARE(readFile(mainFolder() + "/manifest.json"), before);
        // The file comparison above cannot reveal a stray temporary update, since such updates
        // stay in memory, so the cached actions are checked as well.
        QVERIFY(!mainActionsCached(store).contains("touchbar"));
        QVERIFY(!mainActionsCached(store).contains("touchbarSubitems,0"));
    }

    // The calls name the page as their target, but Controller "btn" together with the
    // sub-profile's name in Icon sends the action to that sub-profile. The page must stay
    // unchanged on disk and in the cache.
    void fixedButtonActionsGoToTheKeySubProfile()
    {
        KXProfileManager *store = KXProfileManager::instance();
        // Has to come first: the name of the record made here is what goes into Icon below, and
        // its paths are used to look up the result.
        const ProfileData buttons = store->createBtnProfile("Kvasal-Vralo88", QString());
        QVERIFY(buttons.isValid());
        const QString page = subFolder(pageId);
        const QByteArray pageBefore = readFile(page + "/manifest.json");

        ActionData button = action("1,4", "com.brenwick.kexora.system.hotkey", "button");
        button.Controller = "btn";
        button.Icon = buttons.kxProfileName;
        QVERIFY(store->onInsertAction(pageId, page, button));
        QCOMPARE(readFile(page + "/manifest.json"), pageBefore);
        const QJsonObject stored = readObject(buttons.manifestPath).value("Actions").toObject().value("1,4").toObject();
        QCOMPARE(stored.value("ActionID").toString(), QString("button"));
        QCOMPARE(stored.value("Controller").toString(), QString("btn"));

        button.setTitleString = "title";
        // The temporary update follows the same redirection as the insert, so the title is looked
        // for in the sub-profile's cached manifest.
        QVERIFY(store->onUpdateActionTmpData(pageId, page, button));
        QCOMPARE(store->getProfileData(buttons.kxProfileName, buttons.kxProfilePath)
                     .manifest.object()
                     .value("Actions")
                     .toObject()
                     .value("1,4")
                     .toObject()
                     .value("setTitleString")
                     .toString(),
                 QString("title"));
        QVERIFY(!store->getProfileData(pageId, page).manifest.object().value("Actions").toObject().contains("1,4"));

        // An Icon naming any other profile does not redirect the write there.
        const QByteArray mainBefore = readFile(mainFolder() + "/manifest.json");
        button.Icon = mainId;
        QVERIFY(!store->onInsertAction(pageId, page, button));
        // The name begins with "btn_" but goes on as a path, so the prefix alone does not make a
        // valid target. As with mainId, the call returns false and does not fall back to writing
        // the page.
        button.Icon = "btn_../" + mainId;
        QVERIFY(!store->onInsertAction(pageId, page, button));
        QCOMPARE(readFile(mainFolder() + "/manifest.json"), mainBefore);
        QCOMPARE(readFile(page + "/manifest.json"), pageBefore);
    }

    void removingAndReading()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString manifest = mainFolder() + "/manifest.json";
        // Setting the file's time back a day makes a later write visible: it would move the time
        // to now. With a fresh file, a write within the same tick could go unnoticed.
        const QDateTime old = QDateTime::currentDateTime().addDays(-1);
        QVERIFY(setModified(manifest, old));
        // Nothing at the place: true, and the file is not written.
        QVERIFY(store->onRemoveAction(mainId, mainFolder(), 7, 7));
        QCOMPARE(QFileInfo(manifest).lastModified(), old);

        QVERIFY(store->onRemoveAction(mainId, mainFolder(), 0, 0));
        QVERIFY(!mainActionsOnDisk().contains("0,0"));
        QVERIFY(!mainActionsCached(store).contains("0,0"));
        QVERIFY(mainActionsOnDisk().contains("1,0"));

        // A free place in a cached profile gives the coordinates that were asked for, with an
        // empty id and UUID. This differs from a profile that is not cached, where
        // uncachedProfile() expects "-1,-1".
        const ActionData empty = store->onGetAction(mainId, mainFolder(), 4, 2);
        QCOMPARE(empty.coordinates, QString("4,2"));
        QVERIFY(empty.ActionID.isEmpty());
        QVERIFY(empty.UUID.isEmpty());
        QVERIFY(empty.UserTitleEnabled);

        const ActionData folderKey = store->onGetAction(mainId, mainFolder(), 1, 0);
        QCOMPARE(folderKey.UUID, QString("com.brenwick.kexora.profile.openchild"));
        QCOMPARE(folderKey.Settings.value("ProfileUUID").toString(), folderId);
    }

    // None of the calls may load or create the profile on demand: the writing calls return false
    // and log a critical message, and the last check makes sure no folder appeared.
    void uncachedProfile()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString missing = profileRoot() + "/NOPE.kxProfile";
        KXTest::MessageLog log({QtCriticalMsg});
        QVERIFY(!store->onInsertAction("NOPE.kxProfile", missing, action("0,0", "x", "x")));
        QVERIFY(log.has(QtCriticalMsg, "onInsertAction The profile data is empty"));
        QVERIFY(!store->onUpdateActionTmpData("NOPE.kxProfile", missing, action("0,0", "x", "x")));
        QVERIFY(log.has(QtCriticalMsg, "onUpdateActionTmpData The profile data is empty"));
        QVERIFY(!store->onRemoveAction("NOPE.kxProfile", missing, 0, 0));
        QVERIFY(log.has(QtCriticalMsg, "The profile data is empty"));
        const ActionData read = store->onGetAction("NOPE.kxProfile", missing, 0, 0);
        QCOMPARE(read.coordinates, QString("-1,-1"));
        QVERIFY(!QFileInfo::exists(missing));
    }

    void keyboardDefaults_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("added");
        QTest::newRow("keyboard family") << "Yiflan8Pro" << true;
        QTest::newRow("keypad") << "Xustor338V3" << false;
    }

    void keyboardDefaults()
    {
        QFETCH(QString, device);
        QFETCH(bool, added);
        // The current device decides whether the defaults are added, so it must be saved before
        // the call below. The call itself receives just the page's name and path.
        Utilities::saveCurrentDevice(device);
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData page = store->getProfileData(pageId, QDir::toNativeSeparators(subFolder(pageId)));
        const QJsonObject before = readObject(page.manifestPath);

        store->addYiflan8ProDefaultActionsToProfile(page.kxProfileName, page.kxProfilePath);
        const QJsonObject actions = readObject(page.manifestPath).value("Actions").toObject();
        // For the other device the whole manifest is compared, so any added key would fail, not
        // just one under "Actions".
        if (!added) {
            QCOMPARE(readObject(page.manifestPath), before);
            return;
        }
        // QJsonObject::keys() returns the keys sorted, so the expected list has to be in ascending
        // order too.
        QCOMPARE(actions.keys(), QStringList({"0,0", "3,0", "3,1", "4,1"}));
        // The lists uuids, images and places run in parallel. Index 1, for example, is the volume
        // action at "3,1", the one entry whose image is not empty.
        const QStringList uuids{"com.brenwick.kexora.profile.rotate", "com.brenwick.kexora.touchbar.volume",
                                "com.brenwick.kexora.page.change"};
        const QStringList images{"", "Images/volume/btn_media_volume_yiflan8_default", ""};
        const QStringList places{"3,0", "3,1", "4,1"};
        QStringList ids;
        static const QRegularExpression idForm("^[a-z0-9]{8}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{12}$");
        for (int i = 0; i < 3; ++i) {
            const QJsonObject entry = actions.value(places.at(i)).toObject();
            QCOMPARE(entry.value("UUID").toString(), uuids.at(i));
            QCOMPARE(entry.value("Controller").toString(), QString());
            QCOMPARE(entry.value("Settings").toObject(), QJsonObject());
            // The default of -1 tells a missing State from a stored 0; a plain toInt() would give
            // 0 for both.
            QCOMPARE(entry.value("State").toInt(-1), 0);
            const QJsonArray states{QJsonObject{{"Image", images.at(i)}}};
            QCOMPARE(entry.value("States").toArray(), states);
            QVERIFY(idForm.match(entry.value("ActionID").toString()).hasMatch());
            ids << entry.value("ActionID").toString();
        }
        // The size stays 3 only if the three generated ids differ from one another.
        ids.removeDuplicates();
        QCOMPARE(ids.size(), 3);
    }
};

KX_TEST(TestProfileActions)
#include "tst_profileactions.moc"

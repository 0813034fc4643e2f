/*
 * Tests the store's cache of records, its manifest writer, the making of ids, folder names and
 * image names, and the reading of pages and actions. The store and its random source outlive a
 * single test, so both are reset around each one. ScriptedRandom makes the drawn names
 * predictable, and idOf() spells out the full id that a letter leads to. Failed writes are
 * provoked by lowering the file-size limit of the whole process, which is why it is raised again
 * before the results are checked.
 */
#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include "profile/actiondata.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Hands out texts of the requested length made of one letter per drawn name: the first name
// drawn is all `letters[0]`, the next all `letters[1]`, and so on (cycling). A name takes
// `callsPerName` calls (five for ids, one for image names).
struct ScriptedRandom
{
    // Must not be empty, since the draw takes a remainder by its size. Capitals are used for
    // profile ids and small letters for action ids.
    QString letters;
    int callsPerName = 5;
    // Keeps counting from one name to the next, so a step that wants to begin at the first letter
    // again needs a new object.
    int calls = 0;

    // The returned function holds a pointer to this object, which therefore has to stay in place
    // and outlive every draw. The tests keep it as a local, and cleanup() takes the source out of
    // the store before another test can draw.
    KXProfileManager::RandomTextSource source()
    {
        // Both flags are ignored, so the case of the text comes from `letters` alone.
        return [this](quint32 length, bool, bool) {
            // With "AB" and five calls per name, calls 0 to 4 give A and calls 5 to 9 give B; call
            // 10 is back at A, as 10 / 5 % 2 is 0.
            const QChar letter = letters.at((calls++ / callsPerName) % letters.size());
            return QString(qsizetype(length), letter);
        };
    }
};

// Builds the id that five draws of one letter lead to, in groups of 8, 4, 4, 4 and 12. The five
// groups are the reason for the default of callsPerName; the two have to change together.
QString idOf(QChar letter, bool profile)
{
    const QString id = QStringLiteral("%1-%2-%3-%4-%5")
                           .arg(QString(8, letter), QString(4, letter), QString(4, letter), QString(4, letter),
                                QString(12, letter));
    return profile ? id + QStringLiteral(".kxProfile") : id;
}

} // namespace

class TestProfileStore : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        KXProfileManager::release();
        // An empty function leaves the store with its own random source: profileIdsHaveTheirForm()
        // draws real ids without setting one.
        KXProfileManager::setRandomTextSourceForTesting({});
    }

    void cleanup()
    {
        KXProfileManager::setRandomTextSourceForTesting({});
        KXProfileManager::release();
    }

    void singletonIsFreshAfterRelease()
    {
        KXProfileManager *store = KXProfileManager::instance();
        QCOMPARE(KXProfileManager::instance(), store);
        store->addTemporaryProfileData(ProfileData("A.kxProfile", "/p/A.kxProfile", "/p/A.kxProfile/manifest.json",
                                                   QJsonDocument(), "", "", "", "", "", "", "", 0));
        // The old pointer is not used after this; the cache is looked at through a newly fetched
        // instance.
        KXProfileManager::release();
        QVERIFY(KXProfileManager::instance()->cachedProfiles().isEmpty());
    }

    void cacheFindsByIdAndPath()
    {
        KXProfileManager *store = KXProfileManager::instance();
        ProfileData record("A.kxProfile", "/p/A.kxProfile", "/p/A.kxProfile/manifest.json",
                           QJsonDocument(QJsonObject{{"Name", "one"}}), "", "M", "", "one", "", "", "", 0);
        store->addTemporaryProfileData(record);

        // Stored with slashes and asked for with backslashes: the lookup follows the path rule of
        // ProfileData.
        QCOMPARE(store->getProfileData("A.kxProfile", "\\p\\A.kxProfile").name, QString("one"));

        // Has to stand before the call that logs. It also demands the message: a lookup that
        // missed silently would fail the test.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Can not find profile"));
        // The id is cached, but under another folder. The answer must be a blank record, not the
        // near match.
        const ProfileData miss = store->getProfileData("A.kxProfile", "/q/A.kxProfile");
        QVERIFY(!miss.isValid());
        QVERIFY(miss.manifest.isEmpty());
    }

    void replacingKeepsThePosition()
    {
        KXProfileManager *store = KXProfileManager::instance();
        auto make = [](const QString &id, const QString &name) {
            return ProfileData(id, "/p/" + id, "/p/" + id + "/manifest.json", QJsonDocument(), "", "", "", name, "", "",
                               "", 0);
        };
        store->addTemporaryProfileData(make("A", "first"));
        store->addTemporaryProfileData(make("B", "b"));
        // Takes the place of the first "A" instead of being appended: the cache goes from A, B to
        // A, B with the new name in front.
        store->addTemporaryProfileData(make("A", "second"));
        const QList<ProfileData> cached = store->cachedProfiles();
        QCOMPARE(cached.size(), 2);
        QCOMPARE(cached.at(0).kxProfileName, QString("A"));
        QCOMPARE(cached.at(0).name, QString("second"));

        // The result tells whether a record was removed; an unknown one gives false and leaves the
        // cache as it was.
        QVERIFY(!store->removeTemporaryProfileData("C", "/p/C"));
        QCOMPARE(store->cachedProfiles().size(), 2);
        // The name is empty here although the cached one is "second", because removal goes by id
        // and path.
        QVERIFY(store->removeTemporaryProfileData(make("A", "")));
        QCOMPARE(store->cachedProfiles().size(), 1);
        QVERIFY(!store->removeTemporaryProfileData("A", "/p/A"));
    }

    void saveProfileDataCachesAndWrites()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString folder = ProfileTest::profileRoot() + "/A.kxProfile";
        // The writer does not create the folder, see writerReportsAMissingFolder().
        QVERIFY(QDir().mkpath(folder));
        ProfileData record("A.kxProfile", folder, folder + "/manifest.json",
                           QJsonDocument(QJsonObject{{"Actions", QJsonObject()}, {"Name", "x"}}), "", "", "", "x", "",
                           "", "", 0);
        // The record was not cached before, so this one call has to do both: write the file and
        // add the record.
        QVERIFY(store->saveProfileData(record));
        QCOMPARE(ProfileTest::readObject(folder + "/manifest.json").value("Name").toString(), QString("x"));
        QCOMPARE(store->getProfileData("A.kxProfile", folder).name, QString("x"));
    }

    void writerSortsKeysAndIndentsByFour()
    {
        const QString path = ProfileTest::profileRoot() + "/A.kxProfile/manifest.json";
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QJsonObject manifest{{"sceneCategory", "x"},
                                   {"Version", "1.0"},
                                   {"DeviceUUID", "Xustor338V3"},
                                   {"DeviceSerialNumber", "S"},
                                   {"Name", "N"},
                                   {"Actions", QJsonObject{{"0,0", QJsonObject{{"UUID", "u"}}}}}};
        QVERIFY(KXProfileManager::instance()->saveProfile(path, manifest));
        // The text itself is searched, because a parsed QJsonObject sorts its keys and would hide
        // the order in the file.
        const QString text = QString::fromUtf8(ProfileTest::readFile(path));
        QStringList topKeys;
        // Matches top-level keys only: a quote must follow exactly four spaces, and nested keys
        // have at least eight. The multiline option lets ^ match at each line start.
        static const QRegularExpression topKey("^    \"([^\"]+)\":", QRegularExpression::MultilineOption);
        for (auto it = topKey.globalMatch(text); it.hasNext();)
            topKeys << it.next().captured(1);
        // Plain character order puts capitals before small letters, so "sceneCategory" comes after
        // "Version".
        QCOMPARE(topKeys,
                 QStringList({"Actions", "DeviceSerialNumber", "DeviceUUID", "Name", "Version", "sceneCategory"}));
        QVERIFY(text.contains("\n        \"0,0\": {\n            \"UUID\": \"u\"\n"));
    }

    void writerReportsAMissingFolder()
    {
        const QString path = ProfileTest::profileRoot() + "/missing/manifest.json";
        // The path is escaped because characters such as its dots would otherwise be read as
        // pattern signs.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QRegularExpression::escape("Could not open the file: " + path)));
        QVERIFY(!KXProfileManager::instance()->saveProfile(path, QJsonObject{{"Actions", QJsonObject()}}));
        QVERIFY(!QFileInfo::exists(path));
    }

    void failedWriteKeepsTheOldManifest()
    {
        // A full disk is imitated with the file-size limit, which holds for root as well.
        const QString folder = ProfileTest::profileRoot() + "/A.kxProfile";
        const QString path = folder + "/manifest.json";
        const QByteArray old = "{\n    \"Actions\": {\n    },\n    \"Name\": \"old\"\n}\n";
        QVERIFY(ProfileTest::writeFile(path, old));

        QJsonObject big{{"Name", "new"}};
        // 8192 letters cannot fit into the 512 bytes allowed below, so the write has to fail part
        // of the way.
        big.insert("Padding", QString(8192, QLatin1Char('x')));

        struct rlimit saved
        {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default this signal ends the process when a write goes over the limit. Ignored, it
        // lets the write return an error that the store can handle, so it must be set before the
        // limit is lowered.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, since a process without privileges
        // could not raise that one again.
        small.rlim_cur = 512;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Could not write the file: "));
        const bool written = KXProfileManager::instance()->saveProfile(path, big);
        // Limit and handler are put back before any check, because a failing QVERIFY leaves the
        // function at once and later writes of the process would still be limited.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!written);
        QCOMPARE(ProfileTest::readFile(path), old);
        // Hidden files are listed too, so a temporary file left behind by the failed write would
        // show up.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"manifest.json"}));
    }

    // Failed writes are said once for the run of failures and wait; the next write that works
    // saves them too, with their newest content.
    void failedWritesWaitForTheNextGoodOne()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString folder = ProfileTest::profileRoot() + "/W.kxProfile";
        const QString first = folder + "/manifest.json";
        const QString second = folder + "/other.json";
        QVERIFY(ProfileTest::writeFile(first, "{\"Name\": \"old\"}"));
        QSignalSpy failed(store, &KXProfileManager::sigSaveFailed);
        QSignalSpy saved(store, &KXProfileManager::sigUnsavedChangesSaved);
        QJsonObject big{{"Name", "newest"}};
        big.insert("Padding", QString(8192, QLatin1Char('x')));

        struct rlimit limit
        {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = limit;
        small.rlim_cur = 512;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // Each ignoreMessage() covers a single message, and two saves are about to fail, so it is
        // needed twice.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Could not write the file: "));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Could not write the file: "));
        const bool one = store->saveProfile(first,
                                            QJsonObject{{"Name", "new"}, {"Padding", QString(8192, QLatin1Char('y'))}});
        // The same path fails again with newer content, which has to replace the content already
        // waiting.
        const bool two = store->saveProfile(first, big);
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!one && !two);
        // Two failures in a row raise one signal, and its argument is the folder in native
        // separators, not the file.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), QDir::toNativeSeparators(folder));
        QVERIFY(store->hasUnsavedChanges());
        QCOMPARE(ProfileTest::readFile(first), QByteArray("{\"Name\": \"old\"}"));

        // A good write to another file is enough to bring the waiting one to disk. The first file
        // must then hold "newest" from the second attempt, not "new" from the first.
        QVERIFY(store->saveProfile(second, QJsonObject{{"Name", "later edit"}}));
        QCOMPARE(saved.size(), 1);
        QVERIFY(!store->hasUnsavedChanges());
        QCOMPARE(ProfileTest::readObject(first).value("Name").toString(), QString("newest"));
        QCOMPARE(failed.size(), 1);
    }

    void profileIdsHaveTheirForm()
    {
        KXProfileManager *store = KXProfileManager::instance();
        // The root is made first, as the call creates only the last folder of the path;
        // newProfileNameFailsWithoutTheParentsFolder() shows this for sub-profiles.
        QVERIFY(QDir().mkpath(ProfileTest::profileRoot()));
        const QString id = store->getNewKXProfileName(QString());
        QVERIFY(QRegularExpression("^[A-Z0-9]{8}-[A-Z0-9]{4}-[A-Z0-9]{4}-[A-Z0-9]{4}-[A-Z0-9]{12}\\.kxProfile$")
                    .match(id)
                    .hasMatch());
        // Asking for a name also claims it: the folder exists when the call returns, so a later
        // draw of the same id is seen as taken.
        QVERIFY(QFileInfo(ProfileTest::profileRoot() + "/" + id).isDir());

        const QString actionId = store->getTheUniqueActionID();
        QVERIFY(QRegularExpression("^[a-z0-9]{8}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{12}$")
                    .match(actionId)
                    .hasMatch());
    }

    void newProfileNameSkipsTakenFolders()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString root = ProfileTest::profileRoot();
        QVERIFY(QDir().mkpath(root + "/" + idOf('A', true)));
        ScriptedRandom random{"AB"};
        KXProfileManager::setRandomTextSourceForTesting(random.source());
        // The first five draws give the A id, whose folder exists; the next five give the B id,
        // which is free.
        QCOMPARE(store->getNewKXProfileName(QString()), idOf('B', true));
        QVERIFY(QFileInfo(root + "/" + idOf('B', true)).isDir());

        // A sub-profile avoids the names taken in the root and in its parent's folder.
        const QString parent = idOf('B', true);
        QVERIFY(QDir().mkpath(root + "/" + parent + "/profiles/" + idOf('C', true)));
        // A is taken in the root and C in the parent's "profiles" folder, so D is the first letter
        // that is free in both.
        ScriptedRandom sub{"ACD"};
        KXProfileManager::setRandomTextSourceForTesting(sub.source());
        QCOMPARE(store->getNewKXProfileName(parent), idOf('D', true));
        QVERIFY(QFileInfo(root + "/" + parent + "/profiles/" + idOf('D', true)).isDir());
    }

    void newProfileNameFailsWithoutTheParentsFolder()
    {
        KXProfileManager *store = KXProfileManager::instance();
        QVERIFY(QDir().mkpath(ProfileTest::profileRoot() + "/P.kxProfile"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Could not create the profile folder: "));
        // The parent exists but has no "profiles" folder. The call does not add it and returns an
        // empty name, which callers have to check for.
        QCOMPARE(store->getNewKXProfileName("P.kxProfile"), QString());

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Could not create the profile folder: "));
        QCOMPARE(store->getNewKXProfileName("../P.kxProfile"), QString());
    }

    // Every row uses the same manifest and changes only the UUID of the outer action, so the steps
    // nested in each of these kinds must be searched.
    void actionIdSkipsIdsOfStepsAndItems_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::newRow("routine step") << "com.brenwick.kexora.multiactions.routine";
        QTest::newRow("knob group step") << "com.brenwick.kexora.system.KnobOperatingGroup";
        QTest::newRow("touch strip item") << "touchbar";
        QTest::newRow("carousel step") << "com.brenwick.kexora.multiactions.LunBo";
    }

    void actionIdSkipsIdsOfStepsAndItems()
    {
        QFETCH(QString, uuid);
        KXProfileManager *store = KXProfileManager::instance();
        ScriptedRandom first{"a"};
        KXProfileManager::setRandomTextSourceForTesting(first.source());
        QCOMPARE(store->getTheUniqueActionID(), idOf('a', false)); // empty cache: the first draw

        // This id sits one level down, in the "Actions" array of the action at "3,0", and is
        // missed by a search of the outer actions alone.
        const QJsonObject step{{"ActionID", idOf('a', false)}, {"UUID", "com.brenwick.kexora.system.website"}};
        const QJsonObject action{{"ActionID", idOf('b', false)}, {"UUID", uuid}, {"Actions", QJsonArray{step}}};
        const QJsonObject manifest{{"Actions", QJsonObject{{"3,0", action}}}};
        store->addTemporaryProfileData(
            ProfileData("A", "/p/A", "/p/A/manifest.json", QJsonDocument(manifest), "", "", "", "", "", "", "", 0));
        ScriptedRandom again{"abc"};
        KXProfileManager::setRandomTextSourceForTesting(again.source());
        // Draw a is the id of the step and draw b that of the action around it, so c is the first
        // free one.
        QCOMPARE(store->getTheUniqueActionID(), idOf('c', false));
    }

    void customImageNameSkipsTakenFiles()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString folder = ProfileTest::profileRoot() + "/A.kxProfile";
        QVERIFY(ProfileTest::writeFile(folder + "/Images/" + QString(27, 'A') + ".png", "x"));
        // An image name is a single draw of 27 letters, hence one call per name.
        ScriptedRandom random{"AB", 1};
        KXProfileManager::setRandomTextSourceForTesting(random.source());
        QCOMPARE(store->getCustomImagesName(folder, "png"), QString(27, 'B') + ".png");
        ScriptedRandom other{"A", 1};
        KXProfileManager::setRandomTextSourceForTesting(other.source());
        // The full file name has to be free, not the part before the dot: A is taken as png but
        // not as gif.
        QCOMPARE(store->getCustomImagesName(folder, "gif"), QString(27, 'A') + ".gif");
        // Unlike a profile name, an image name is not claimed. Until the caller writes the file,
        // the same name can be handed out again.
        QVERIFY(!QFileInfo::exists(folder + "/Images/" + QString(27, 'A') + ".gif"));
    }

    void preparedActionEntry()
    {
        KXProfileManager *store = KXProfileManager::instance();
        StatesData state;
        state.Image = "BACK.png";
        // "x" is given twice and the later value, 2, wins; the empty ProfileUUID is kept, not
        // dropped.
        const QJsonObject entry = store->prepareActionJsonObject("Open Folder",
                                                                 {{"ProfileUUID", ""}, {"x", 1}, {"x", 2}}, 0, state,
                                                                 "com.brenwick.kexora.profile.backtoparent");
        // The entry carries no ActionID, so a caller that needs one has to add it.
        QCOMPARE(entry.keys(), QStringList({"Name", "Settings", "State", "States", "UUID"}));
        QCOMPARE(entry.value("Settings").toObject(), (QJsonObject{{"ProfileUUID", ""}, {"x", 2}}));
        const QJsonArray states = entry.value("States").toArray();
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.at(0).toObject().value("Image").toString(), QString("BACK.png"));
        // The size is the text "8", not a number; QJsonValue compares the type as well.
        QCOMPARE(states.at(0).toObject().value("FontSize"), QJsonValue("8"));
        QCOMPARE(states.at(0).toObject().value("ShowTitle"), QJsonValue(true));

        const QJsonObject bare = store->prepareActionJsonObject("n", {}, 2, StatesData(), "u");
        // Without settings the key is still there with an empty object. A missing key would read
        // as undefined and fail here.
        QCOMPARE(bare.value("Settings"), QJsonValue(QJsonObject()));
        QCOMPARE(bare.value("State").toInt(), 2);
    }

    void profileIdValidation_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("profile id") << ProfileTest::mainId << true;
        // The ".kxProfile" ending is not required; what counts is that the id is a single folder
        // name.
        QTest::newRow("key sub-profile") << "btn_Kvasal-Vralo88" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("climbing") << "../../victim" << false;
        QTest::newRow("slash") << "a/b.kxProfile" << false;
        QTest::newRow("backslash") << "a\\b.kxProfile" << false;
        QTest::newRow("absolute") << "/etc" << false;
    }

    void profileIdValidation()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(KXProfileManager::isValidProfileId(id), valid);
    }

    void pageFolders()
    {
        const QString main = "/p/M.kxProfile";
        // The main profile counts as one of its own pages and lives in its own folder, not below
        // "profiles".
        QCOMPARE(KXProfileManager::pageFolderPath("M.kxProfile", main, "M.kxProfile"), main);
        QCOMPARE(KXProfileManager::pageFolderPath("M.kxProfile", main, "P.kxProfile"),
                 QString("/p/M.kxProfile/profiles/P.kxProfile"));
        // A page id that isValidProfileId() refuses gives an empty path, and so does a missing
        // main path. Callers must take that as no folder.
        QCOMPARE(KXProfileManager::pageFolderPath("M.kxProfile", main, "../../x"), QString());
        QCOMPARE(KXProfileManager::pageFolderPath("M.kxProfile", "", "M.kxProfile"), QString());
    }

    void profileActionsComeInKeyOrder()
    {
        const QJsonObject manifest{
            {"Actions", QJsonObject{
                            {"2,0", QJsonObject{{"UUID", "two"}, {"Controller", "Knob"}, {"State", 2}}},
                            {"10,0", QJsonObject{{"UUID", "ten"}}},
                            {"0,1", QJsonObject{{"UUID", "row"}}},
                            {"5,5", QJsonObject()},
                        }}};
        const ProfileData record("A", "/p/A", "/p/A/manifest.json", QJsonDocument(manifest), "", "", "", "", "", "", "",
                                 0);
        const QList<ActionData> actions = readProfileActions(record);
        QCOMPARE(actions.size(), 4);
        QCOMPARE(actions.at(0).coordinates, QString("0,1"));
        // Keys are ordered as text, not as numbers: "10,0" comes before "2,0" because 1 sorts
        // before 2.
        QCOMPARE(actions.at(1).coordinates, QString("10,0"));
        QCOMPARE(actions.at(2).coordinates, QString("2,0"));
        QCOMPARE(actions.at(2).State, 2);
        // The manifest says "Knob" for this action, but the reader does not carry the value over.
        QVERIFY(actions.at(2).Controller.isEmpty());
        // The empty object at "5,5" still takes a place in the list, as an entry with default
        // coordinates and no UUID. That is why four actions come back, and code that walks the
        // list has to expect such entries.
        QCOMPARE(actions.at(3).coordinates, QString("-1,-1"));
        QVERIFY(actions.at(3).UUID.isEmpty());
        QVERIFY(readProfileActions(ProfileData()).isEmpty());
    }
};

KX_TEST(TestProfileStore)
#include "tst_profilestore.moc"

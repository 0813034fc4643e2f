/*
 * Checks the rotating backup of profile manifests: which files backupProfile() copies, how the
 * copies alternate between two suffixes, and how restoreBackup() brings damaged files back. The
 * set of files comes from the profiles the store has cached and from the page list in the main
 * manifest, so the cases change one or the other and then look for copies. nextBackupSuffix() has
 * to be asked before a backup, because the backup moves the rotation on. The last case runs
 * backups on a second thread while the main thread changes the store's list and cache.
 */
#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

const QString btnId = QStringLiteral("btn_Kvasal-Vralo88");
// These two pages are written by emptyPageSkipsOnlyItself() and listed through setPages(), but not
// put in the cache by it.
const QString thirdPage = QStringLiteral("PPPP3333-QQ44-RR55-SS66-TTTTTT777777.kxProfile");
const QString fourthPage = QStringLiteral("UUUU4444-VV55-WW66-XX77-YYYYYY888888.kxProfile");

// Any value other than ".A.bak" gives ".A.bak", so calling it twice on one of the two suffixes
// leads back to the start.
QString otherSuffix(const QString &suffix)
{
    return suffix == QLatin1String(".A.bak") ? QStringLiteral(".B.bak") : QStringLiteral(".A.bak");
}

QString manifestIn(const QString &folder)
{
    return folder + QStringLiteral("/manifest.json");
}

// Gives the cached main profile another page list.
void setPages(KXProfileManager *store, const QJsonArray &pages)
{
    // Works on a copy: the new list takes effect once addTemporaryProfileData() hands the record
    // back to the store. The main profile must already be cached, which init() sees to, and the
    // manifest file is not written here.
    ProfileData main = store->getProfileData(ProfileTest::mainId, ProfileTest::mainFolder());
    QJsonObject manifest = main.manifest.object();
    manifest.insert("Pages", QJsonObject{{"Current", ProfileTest::mainId}, {"Pages", pages}});
    main.manifest = QJsonDocument(manifest);
    store->addTemporaryProfileData(main);
}

} // namespace

class TestProfileBackup : public QObject
{
    Q_OBJECT
private slots:
    // This check belongs in initTestCase(), which runs once before the other functions; any backup
    // made earlier would have moved the rotation on. Asking does not advance it:
    // generationsAlternate() asks first and then finds its copies under that very suffix.
    void initTestCase()
    {
        // Nothing has run yet in this process: the first generation is ".A.bak".
        QCOMPARE(KXProfileManager::nextBackupSuffix(), QString(".A.bak"));
    }

    void init()
    {
        KXTest::resetUserData();
        KXProfileManager::release();
        QVERIFY(ProfileTest::installFixtureProfiles());
        KXProfileManager *store = KXProfileManager::instance();
        ProfileTest::loadFixture(store);
        // The backup covers what is cached, so the key sub-profile is added by hand on top of the
        // loaded fixture. generationsAlternate() counts its manifest among the covered ones.
        store->addTemporaryProfileData(ProfileTest::recordFor(btnId, ProfileTest::profileRoot() + "/" + btnId, false));
    }

    void cleanup() { KXProfileManager::release(); }

    // Three backups with changed page content in between. After the second, the first suffix holds
    // v1 and the other v2; the third overwrites the older copy, leaving v3 and v2. The state
    // before the latest backup thus stays available.
    void generationsAlternate()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString first = KXProfileManager::nextBackupSuffix();
        const QString second = otherSuffix(first);
        const QString page = manifestIn(ProfileTest::subFolder(ProfileTest::pageId));
        const QStringList covered = {manifestIn(ProfileTest::mainFolder()), page,
                                     manifestIn(ProfileTest::subFolder(ProfileTest::folderId)),
                                     manifestIn(ProfileTest::profileRoot() + "/" + btnId)};

        store->backupProfile();
        for (const QString &manifest : covered) {
            QVERIFY2(QFileInfo::exists(manifest + first), qPrintable(manifest));
            QCOMPARE(ProfileTest::readFile(manifest + first), ProfileTest::readFile(manifest));
            // Holds because init() has reset the user data, so no copy from an earlier test is
            // left under the other suffix.
            QVERIFY(!QFileInfo::exists(manifest + second));
        }

        const QByteArray v1 = ProfileTest::readFile(page);
        const QByteArray v2 = "{\"Actions\":{},\"Name\":\"v2\"}";
        const QByteArray v3 = "{\"Actions\":{},\"Name\":\"v3\"}";
        QVERIFY(ProfileTest::writeFile(page, v2));
        store->backupProfile();
        QCOMPARE(ProfileTest::readFile(page + first), v1);
        QCOMPARE(ProfileTest::readFile(page + second), v2);

        QVERIFY(ProfileTest::writeFile(page, v3));
        store->backupProfile();
        QCOMPARE(ProfileTest::readFile(page + first), v3);
        QCOMPARE(ProfileTest::readFile(page + second), v2);
        // The legacy per-cell image folder holds no manifest and gets nothing.
        QVERIFY(QDir(ProfileTest::mainFolder() + "/0,1").entryList(QDir::Files).isEmpty());
    }

    // A page counts as empty when its manifest is an object without keys, such as "{}". The fourth
    // page has empty Actions and an empty name but still has keys, so it is copied.
    void emptyPageSkipsOnlyItself()
    {
        KXProfileManager *store = KXProfileManager::instance();
        QVERIFY(ProfileTest::writeFile(manifestIn(ProfileTest::subFolder(thirdPage)), "{}"));
        QVERIFY(
            ProfileTest::writeFile(manifestIn(ProfileTest::subFolder(fourthPage)), "{\"Actions\":{},\"Name\":\"\"}"));
        // The number 7 is not a page id. It stands last in the list and must not keep the valid
        // pages from being copied.
        setPages(store, {ProfileTest::mainId, thirdPage, fourthPage, 7});

        const QString suffix = KXProfileManager::nextBackupSuffix();
        store->backupProfile();
        QVERIFY(QFileInfo::exists(manifestIn(ProfileTest::mainFolder()) + suffix));
        QVERIFY(!QFileInfo::exists(manifestIn(ProfileTest::subFolder(thirdPage)) + suffix));
        // Not cached, but listed as a page: covered.
        QVERIFY(QFileInfo::exists(manifestIn(ProfileTest::subFolder(fourthPage)) + suffix));
    }

    void uncachedProfileIsNotCovered()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString otherId = "ZZZZ9999-YY88-XX77-WW66-VVVVVV555555.kxProfile";
        const QString other = ProfileTest::profileRoot() + "/" + otherId;
        // The manifest has content and lists itself as a page, so a missing copy cannot be put
        // down to an empty file. What sets this profile apart is that it is filed in the list but
        // not cached.
        QVERIFY(ProfileTest::writeFile(manifestIn(other),
                                       "{\"Actions\":{},\"Pages\":{\"Pages\":[\"" + otherId.toUtf8() + "\"]}}"));
        store->insertManifestProfileName(ProfileInformation(otherId, other, "Xustor338V3", "Other"));

        // Must be registered before the backup. It also acts as a check: Qt Test fails the
        // function if the announced message does not arrive.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Can not find profile"));
        const QString suffix = KXProfileManager::nextBackupSuffix();
        store->backupProfile();
        QVERIFY(!QFileInfo::exists(manifestIn(other) + suffix));
        QVERIFY(QFileInfo::exists(manifestIn(ProfileTest::mainFolder()) + suffix));
    }

    void pageIdsNeverLeaveTheProfileRoot()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString victim = Utilities::getAppDataLocation() + "/victim";
        // The file has content, so it would not be passed over as empty; if the ids were followed,
        // a copy would appear beside it.
        QVERIFY(ProfileTest::writeFile(manifestIn(victim), "{\"Actions\":{}}"));
        setPages(store, {ProfileTest::mainId, "../../../victim", "..\\..\\..\\victim"});

        // One call covers one message. There are two ids with parent steps, one with slashes and
        // one with backslashes, and each must bring its own warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^backupProfile: skipped the page"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^backupProfile: skipped the page"));
        store->backupProfile();
        QCOMPARE(QDir(victim).entryList(QDir::Files), QStringList({"manifest.json"}));
    }

    // Damages the manifests in two ways, the main one cut in half and the page emptied. Half a
    // JSON object no longer parses, yet one call with the main id must bring back the page as
    // well, byte for byte.
    void restoreRepairsEveryPage()
    {
        KXProfileManager *store = KXProfileManager::instance();
        const QString main = manifestIn(ProfileTest::mainFolder());
        const QString page = manifestIn(ProfileTest::subFolder(ProfileTest::pageId));
        const QByteArray mainBytes = ProfileTest::readFile(main);
        const QByteArray pageBytes = ProfileTest::readFile(page);
        store->backupProfile();

        QVERIFY(ProfileTest::writeFile(main, mainBytes.left(mainBytes.size() / 2)));
        QVERIFY(ProfileTest::writeFile(page, ""));
        store->restoreBackup(ProfileTest::mainId);
        QCOMPARE(ProfileTest::readFile(main), mainBytes);
        QCOMPARE(ProfileTest::readFile(page), pageBytes);

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^restoreBackup: not a profile id"));
        // An id with a path in front of it is turned away with a message, even though it ends in
        // the id that was just accepted.
        store->restoreBackup("../" + ProfileTest::mainId);
    }

    // The thread uses stop, runs and store by reference, so it must have ended before this
    // function returns. That is why the loop below has no QVERIFY: a failing one would return at
    // once with the thread still running.
    void backupThreadAndListWritersDoNotRace()
    {
        KXProfileManager *store = KXProfileManager::instance();
        std::atomic<bool> stop{false};
        std::atomic<int> runs{0};
        QThread *worker = QThread::create([&] {
            while (!stop.load()) {
                store->backupProfile();
                ++runs;
            }
        });
        worker->start();

        QElapsedTimer clock;
        clock.start();
        int round = 0;
        // Runs for at least 1.5 seconds and until three backups have finished, however slow the
        // machine is. Two successive backups already use both suffixes, which the last two checks
        // rely on.
        while (clock.elapsed() < 1500 || runs.load() < 3) {
            // Entries without a folder are filed and dropped, and cached, as fast as possible;
            // the backup skips them, so only the sharing of the list and the cache is exercised.
            const ProfileInformation entry(QStringLiteral("C%1").arg(round), QString(),
                                           QStringLiteral("Churn%1").arg(round % 7));
            store->insertManifestProfileName(entry);
            store->addTemporaryProfileData(ProfileData(entry.kxProfileName, QString(), QString(), QJsonDocument(),
                                                       QString(), QString(), QString(), QString(), QString(), QString(),
                                                       QString(), 0));
            // Switches between two ways of shrinking the list: rounds 0, 3, 6 and so on reorder a
            // device's entries to an empty list, the others remove the single entry. With round %
            // 7, the entries spread over seven devices, Churn0 to Churn6.
            if (round % 3 == 0)
                store->updateOrderdeviceUUIDManifestProfileNameList(entry.deviceUUID, {});
            else
                store->removeManifestProfileName(entry);
            store->removeTemporaryProfileData(entry.kxProfileName, QString());
            ++round;
        }
        // The order matters: ask the loop to end, wait for the backup in progress, then delete.
        // Deleting a QThread that is still running crashes the program.
        stop = true;
        worker->wait();
        delete worker;
        QVERIFY(runs.load() >= 3);
        QVERIFY(QFileInfo::exists(manifestIn(ProfileTest::mainFolder()) + ".A.bak"));
        QVERIFY(QFileInfo::exists(manifestIn(ProfileTest::mainFolder()) + ".B.bak"));
    }
};

KX_TEST(TestProfileBackup)
#include "tst_profilebackup.moc"

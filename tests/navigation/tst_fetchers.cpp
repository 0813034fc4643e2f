#include "contentstandin.h"
#include "kxtestenv.h"
#include "navigation/discoveryfetcher.h"
#include "navigation/imagebuildertask.h"
#include "navigation/tutorialfetcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TestFetchers : public QObject
{
    Q_OBJECT

private:
    // Keeps the order of the records, because some tests check that order; a test that does not
    // care about it sorts the result itself.
    static QStringList links(const DiscoveryData &data)
    {
        QStringList result;
        for (const ImageInfo &info : data)
            result.append(info.link);
        return result;
    }
    // Takes the discovery data the way the discover page does.
    static DiscoveryData takeDiscovery()
    {
        // The copy has to be made before the clear, which empties the manager's own list.
        const DiscoveryData data = FetcherManager::instance()->getDiscoveryData();
        FetcherManager::instance()->clearDiscoveryData();
        return data;
    }

private slots:
    void init() { KXTest::resetUserData(); }
    // Tutorial data stays in the shared manager until it is cleared, and most tests here do not
    // read it, so it is dropped centrally.
    void cleanup() { FetcherManager::instance()->clearTutorialData(); }

    // The two lists get different codes for Chinese: both "zh_CN" and "zh" become "zh" for the
    // discover list and "zh_CN" for the tutorial list. The upper case row shows that the match is
    // case-sensitive, since "ZH_CN" reaches both requests as it is.
    void languageSentWithEachList_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("discover");
        QTest::addColumn<QString>("tutorial");
        QTest::newRow("zh_CN") << "zh_CN"
                               << "zh"
                               << "zh_CN";
        QTest::newRow("zh") << "zh"
                            << "zh"
                            << "zh_CN";
        QTest::newRow("en") << "en"
                            << "en"
                            << "en";
        QTest::newRow("upper case is sent unchanged") << "ZH_CN"
                                                      << "ZH_CN"
                                                      << "ZH_CN";
    }
    // Compares the whole query string, so an additional parameter would fail the test as much as a
    // wrong language would.
    void languageSentWithEachList()
    {
        QFETCH(QString, code);
        QFETCH(QString, discover);
        QFETCH(QString, tutorial);
        ContentStandIn service;
        // Empty lists are valid answers that lead to no picture downloads, so the cycle consists
        // of the two list requests.
        service.setDiscoverAnswer(ContentStandIn::answer({}));
        service.setTutorialAnswer(ContentStandIn::answer({}));
        bool discoveryAnnounced = false;
        QVERIFY(runFetchCycle(code, &discoveryAnnounced));
        QVERIFY(discoveryAnnounced);
        const auto discoverRequests = service.server.requests("GET", QStringLiteral("/getDiscoverLinkbyLang"));
        const auto tutorialRequests = service.server.requests("GET", QStringLiteral("/getManualLinkbyLang"));
        // The size checks come first because first() must not be called on an empty list, and a
        // failed QCOMPARE leaves the test function.
        QCOMPARE(discoverRequests.size(), 1);
        QCOMPARE(tutorialRequests.size(), 1);
        QCOMPARE(discoverRequests.first().query, QStringLiteral("language=") + discover);
        QCOMPARE(tutorialRequests.first().query, QStringLiteral("language=") + tutorial);
    }

    // Pictures are fitted into a box of 960 by 540 with their proportions kept, and small ones are
    // enlarged. 1920x1080 is halved to 960x540; 100x100 grows by 5.4 to 540x540, limited by the
    // height; 2000x500 shrinks by 0.48 to 960x240, limited by the width.
    void firstFetchDownloadsScalesAndCaches()
    {
        ContentStandIn service;
        service.servePicture(QStringLiteral("wide.png"), ContentStandIn::png({1920, 1080}));
        // The table key holds the decoded name with a blank, while the list below carries it as
        // "a%20b.png". The cached file must have the decoded name as well.
        service.servePicture(QStringLiteral("a b.png"), ContentStandIn::png({100, 100}));
        service.servePicture(QStringLiteral("strip.png"), ContentStandIn::png({2000, 500}));
        // Of the five entries three give a record. The one with a blank picture address and the
        // bare number are skipped without ending the list, while an empty link is accepted. The
        // blanks around the first link must be trimmed off.
        const QByteArray answer = ContentStandIn::answer({
            ContentStandIn::item(service.pictureUrl(QStringLiteral("wide.png")),
                                 QStringLiteral(" https://a.example/1 ")),
            ContentStandIn::item(QStringLiteral("   "), QStringLiteral("https://a.example/none")),
            ContentStandIn::item(service.pictureUrl(QStringLiteral("a%20b.png")),
                                 QStringLiteral("https://a.example/2")),
            ContentStandIn::item(service.pictureUrl(QStringLiteral("strip.png")), QString()),
            QJsonValue(42),
        });
        service.setDiscoverAnswer(answer);
        service.setTutorialAnswer(ContentStandIn::answer({}));
        QVERIFY(runFetchCycle(QStringLiteral("en")));

        const DiscoveryData data = takeDiscovery();
        QCOMPARE(data.size(), 3);
        QStringList got = links(data);
        // Downloaded pictures are recorded in the order they arrive, so the links are sorted
        // before comparing. The empty link sorts first.
        got.sort();
        QCOMPARE(got, (QStringList{QString(), QStringLiteral("https://a.example/1"),
                                   QStringLiteral("https://a.example/2")}));
        QVERIFY(FetcherManager::instance()->getDiscoveryData().isEmpty());

        const QString folder = ContentStandIn::cacheFolder(QStringLiteral("Discovery"));
        // The stored list is the answer byte for byte, including the entries that gave no record.
        // A later cycle can therefore compare a new answer with it.
        QCOMPARE(KXTest::readFile(folder + QStringLiteral("/data.json")), answer);
        const struct
        {
            const char *name;
            QSize size;
        } cached[] = {{"wide.png", {960, 540}}, {"a b.png", {540, 540}}, {"strip.png", {960, 240}}};
        for (const auto &entry : cached) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(entry.name);
            QVERIFY2(KXTest::readFile(path).startsWith("\xFF\xD8"), entry.name); // JPEG whatever the name says
            QCOMPARE(QImage(path).size(), entry.size);
        }
        // A picture fitted into the box touches it in at least one direction, so the test needs no
        // link between record and file name: 960x240 passes by its width, 540x540 by its height.
        for (const ImageInfo &info : data)
            QVERIFY(info.image.width() == 960 || info.image.height() == 540);
    }

    // Runs the same answer twice. The first cycle fills the cache; the second must deliver the
    // same records from the files, without a single picture request.
    void unchangedListComesFromCacheWithoutDownloads()
    {
        ContentStandIn service;
        // The two colours make the pictures distinguishable, so the test can tell whether a record
        // got the picture that belongs to its link.
        service.servePicture(QStringLiteral("one.png"), ContentStandIn::png({320, 180}, Qt::red));
        service.servePicture(QStringLiteral("two.png"), ContentStandIn::png({320, 180}, Qt::blue));
        service.setDiscoverAnswer(ContentStandIn::answer({
            ContentStandIn::item(service.pictureUrl(QStringLiteral("two.png")),
                                 QStringLiteral("https://a.example/two")),
            ContentStandIn::item(service.pictureUrl(QStringLiteral("one.png")),
                                 QStringLiteral("https://a.example/one")),
        }));
        service.setTutorialAnswer(ContentStandIn::answer({}));
        QVERIFY(runFetchCycle(QStringLiteral("en")));
        // Empties the manager, so that the records read after the second cycle cannot be left over
        // from the first.
        takeDiscovery();
        QCOMPARE(service.pictureRequests().size(), 2);

        // Forgets the two downloads just counted; what is logged from here on belongs to the
        // second cycle.
        service.server.clearRequests();
        QVERIFY(runFetchCycle(QStringLiteral("en")));
        QCOMPARE(service.pictureRequests(), QStringList());
        const DiscoveryData data = takeDiscovery();
        // From the cache the records follow the list.
        QCOMPARE(links(data),
                 (QStringList{QStringLiteral("https://a.example/two"), QStringLiteral("https://a.example/one")}));
        QVERIFY(!data.at(0).image.isNull());
        // The first record is "two", the blue picture. The cached file is a JPEG, which is lossy,
        // so the blue value is checked against a threshold and not for exactly 255.
        QVERIFY(qBlue(data.at(0).image.pixel(10, 10)) > 200);
    }

    // Two ways a list can differ from the cache: a new entry in the answer, and an unchanged
    // answer whose picture file is gone. In both cases the pictures still on disk must be reused.
    void changedListDownloadsOnlyMissingPictures()
    {
        ContentStandIn service;
        service.servePicture(QStringLiteral("one.png"), ContentStandIn::png({320, 180}));
        service.servePicture(QStringLiteral("two.png"), ContentStandIn::png({320, 180}));
        const QJsonObject one = ContentStandIn::item(service.pictureUrl(QStringLiteral("one.png")),
                                                     QStringLiteral("https://a.example/one"));
        const QJsonObject two = ContentStandIn::item(service.pictureUrl(QStringLiteral("two.png")),
                                                     QStringLiteral("https://a.example/two"));
        service.setDiscoverAnswer(ContentStandIn::answer({one}));
        service.setTutorialAnswer(ContentStandIn::answer({}));
        QVERIFY(runFetchCycle(QStringLiteral("en")));
        takeDiscovery();

        // The new entry goes before the cached one on purpose: the list says two, one, but the
        // records must come out as one, two.
        const QByteArray changed = ContentStandIn::answer({two, one});
        service.setDiscoverAnswer(changed);
        service.server.clearRequests();
        QVERIFY(runFetchCycle(QStringLiteral("en")));
        QCOMPARE(service.pictureRequests(), QStringList{QStringLiteral("two.png")});
        // The cached picture is recorded during the list, the downloaded one when it arrives.
        QCOMPARE(links(takeDiscovery()),
                 (QStringList{QStringLiteral("https://a.example/one"), QStringLiteral("https://a.example/two")}));
        const QString folder = ContentStandIn::cacheFolder(QStringLiteral("Discovery"));
        // The stored list is replaced by the new answer, which makes it the basis for the
        // comparison in the next cycle.
        QCOMPARE(KXTest::readFile(folder + QStringLiteral("/data.json")), changed);

        // The same answer with a picture file gone counts as changed: only that one comes again.
        QVERIFY(QFile::remove(folder + QStringLiteral("/one.png")));
        service.server.clearRequests();
        // The answer still equals the stored list, so comparing the text alone would have hidden
        // the lost file.
        QVERIFY(runFetchCycle(QStringLiteral("en")));
        QCOMPARE(service.pictureRequests(), QStringList{QStringLiteral("one.png")});
        QCOMPARE(takeDiscovery().size(), 2);
    }

    void brokenPictureIsRecordedEmptyAndFetchedAgain()
    {
        ContentStandIn service;
        service.servePicture(QStringLiteral("broken.png"), QByteArray("this is no picture"));
        service.setDiscoverAnswer(ContentStandIn::answer({
            ContentStandIn::item(service.pictureUrl(QStringLiteral("broken.png")),
                                 QStringLiteral("https://a.example/b")),
            ContentStandIn::item(service.pictureUrl(QStringLiteral("missing.png")),
                                 QStringLiteral("https://a.example/m")),
        }));
        service.setTutorialAnswer(ContentStandIn::answer({}));
        {
            // The log has to exist before the cycle starts, because the decoding failure is
            // reported while the cycle runs. The inner block limits it to this one cycle.
            KXTest::MessageLog log({QtWarningMsg});
            QVERIFY(runFetchCycle(QStringLiteral("en")));
            QVERIFY(log.has(QtWarningMsg, QStringLiteral("Decode failed:")));
        }
        const DiscoveryData data = takeDiscovery();
        QCOMPARE(data.size(), 2);
        for (const ImageInfo &info : data)
            QVERIFY(info.image.isNull());
        const QString folder = ContentStandIn::cacheFolder(QStringLiteral("Discovery"));
        // Undecodable bytes must not be stored, or the next cycle would take the file for a cached
        // picture and not ask for it again.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/broken.png")));

        service.server.clearRequests();
        // The answer is the same as before, but neither picture has a file, so both are requested
        // again.
        QVERIFY(runFetchCycle(QStringLiteral("en")));
        QCOMPARE(service.pictureRequests().size(), 2);
        takeDiscovery();
    }

    // An entry whose address gives no usable file name or has the wrong scheme gets neither a
    // request nor a record, while the rest of the list goes on as usual.
    void hostilePictureNamesAreRefused()
    {
        ContentStandIn service;
        service.servePicture(QStringLiteral("good.png"), ContentStandIn::png({320, 180}));
        // A proper picture is served under this name, so the download itself would succeed. The
        // entry can be turned down only for its name, which is that of the stored list in the same
        // folder.
        service.servePicture(QStringLiteral("data.json"), ContentStandIn::png({320, 180}));
        // After decoding, the first name is ".." and the second is "evil\..\x.png" with
        // backslashes. The third address ends in "/pics/" and so has no file name at all. The last
        // two are neither http nor https.
        const QStringList refused{
            service.pictureUrl(QStringLiteral("%2E%2E")),
            service.pictureUrl(QStringLiteral("evil%5C..%5Cx.png")),
            service.pictureUrl(QString()),
            service.pictureUrl(QStringLiteral("data.json")),
            QStringLiteral("file:///etc/hostname"),
            QStringLiteral("ftp://127.0.0.1/pics/x.png"),
        };
        QJsonArray items;
        for (const QString &url : refused)
            items.append(ContentStandIn::item(url, QStringLiteral("https://a.example/bad")));
        // The usable entry comes last, which shows that the refused ones before it do not end the
        // reading of the list.
        items.append(ContentStandIn::item(service.pictureUrl(QStringLiteral("good.png")),
                                          QStringLiteral("https://a.example/good")));
        const QByteArray answer = ContentStandIn::answer(items);
        service.setDiscoverAnswer(answer);
        service.setTutorialAnswer(ContentStandIn::answer({}));
        QVERIFY(runFetchCycle(QStringLiteral("en")));

        // The request log proves that the refusal happens before a download is sent and not when
        // its result is stored.
        QCOMPARE(service.pictureRequests(), QStringList{QStringLiteral("good.png")});
        QCOMPARE(links(takeDiscovery()), QStringList{QStringLiteral("https://a.example/good")});
        const QString folder = ContentStandIn::cacheFolder(QStringLiteral("Discovery"));
        QCOMPARE(KXTest::readFile(folder + QStringLiteral("/data.json")), answer);
        // Hidden entries are listed too, so a file with a leading dot would also be noticed.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{QStringLiteral("data.json"), QStringLiteral("good.png")}));
        // Looks one level up, where a name containing ".." could have put a file. The two folders
        // are expected there even though the tutorial list was empty.
        QCOMPARE(QDir(ContentStandIn::cacheFolder(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("Discovery"), QStringLiteral("Manual")}));

        // The unchanged test ignores what was refused: the next cycle downloads nothing.
        service.server.clearRequests();
        QVERIFY(runFetchCycle(QStringLiteral("en")));
        QCOMPARE(service.pictureRequests(), QStringList());
        QCOMPARE(takeDiscovery().size(), 1);
    }

    // The rows fail at different stages: the status, the JSON parser, the top level that is an
    // array instead of an object, and the size. The last body is valid JSON with an empty "data"
    // list, padded by 5 * 1024 * 1024 bytes before its closing brace, so nothing but its size
    // speaks against it.
    void failedAnswersEndWithEmptyData_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error, empty body") << 500 << QByteArray();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>");
        QTest::newRow("JSON array") << 200 << QByteArray("[1,2]");
        QTest::newRow("beyond the size limit")
            << 200 << ContentStandIn::answer({}).replace("}", ",\"pad\":\"" + QByteArray(5 * 1024 * 1024, 'x') + "\"}");
    }
    // A good cycle comes first, so a stored list and a cached picture exist when the second answer
    // fails. The result must still be empty: old records are not used as a substitute.
    void failedAnswersEndWithEmptyData()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        ContentStandIn service;
        service.servePicture(QStringLiteral("one.png"), ContentStandIn::png({320, 180}));
        const QByteArray good = ContentStandIn::answer(
            {ContentStandIn::item(service.pictureUrl(QStringLiteral("one.png")),
                                  QStringLiteral("https://a.example/1"))});
        service.setDiscoverAnswer(good);
        service.setTutorialAnswer(ContentStandIn::answer({}));
        QVERIFY(runFetchCycle(QStringLiteral("en")));
        // Without this the final check for empty data could find the records of the good cycle.
        takeDiscovery();

        // The route is set directly because setDiscoverAnswer can answer only with status 200.
        service.server.route("GET", QStringLiteral("/getDiscoverLinkbyLang"),
                             KXServiceStandIn::Reply::with(status, body));
        QVERIFY(runFetchCycle(QStringLiteral("en")));
        QVERIFY(takeDiscovery().isEmpty());
        // The stored list stays as it was.
        QCOMPARE(KXTest::readFile(ContentStandIn::cacheFolder(QStringLiteral("Discovery"))
                                  + QStringLiteral("/data.json")),
                 good);
    }

    void notConfiguredEndsQuietlyWithEmptyData()
    {
        ContentStandIn::configure(QString());
        bool discoveryAnnounced = false;
        QVERIFY(runFetchCycle(QStringLiteral("en"), &discoveryAnnounced));
        // Both lists are still announced, so a page waiting for the signals is not left hanging,
        // and no cache folder is created.
        QVERIFY(discoveryAnnounced);
        QVERIFY(FetcherManager::instance()->getDiscoveryData().isEmpty());
        QVERIFY(FetcherManager::instance()->getTutorialData().isEmpty());
        QVERIFY(!QFileInfo::exists(ContentStandIn::cacheFolder(QString())));
    }

    // Records are grouped by "index1" and then "index2", both sorted as text. So "10" comes before
    // "2", because '1' is less than '2', and "B" comes before "b", because upper case has the
    // lower character codes.
    void tutorialKeysInKeyOrderAndIncompleteItemsNotRecorded()
    {
        ContentStandIn service;
        for (const char *name : {"p1.png", "p2.png", "p3.png", "p4.png"})
            service.servePicture(QLatin1String(name), ContentStandIn::png({160, 90}));
        service.setDiscoverAnswer(ContentStandIn::answer({}));
        // The blanks around " 10 " are trimmed from the key. The key of two blanks is empty after
        // trimming, so p4 gets no record.
        service.setTutorialAnswer(ContentStandIn::answer({
            ContentStandIn::item(service.pictureUrl(QStringLiteral("p1.png")), QStringLiteral("l1"),
                                 QStringLiteral("2"), QStringLiteral("b")),
            ContentStandIn::item(service.pictureUrl(QStringLiteral("p2.png")), QStringLiteral("l2"),
                                 QStringLiteral(" 10 "), QStringLiteral("a")),
            ContentStandIn::item(service.pictureUrl(QStringLiteral("p3.png")), QStringLiteral("l3"),
                                 QStringLiteral("2"), QStringLiteral("B")),
            ContentStandIn::item(service.pictureUrl(QStringLiteral("p4.png")), QStringLiteral("l4"),
                                 QStringLiteral("  "), QStringLiteral("x")),
        }));
        QVERIFY(runFetchCycle(QStringLiteral("en")));
        const TutorialData data = FetcherManager::instance()->getTutorialData();
        QCOMPARE(data.keys(), (QStringList{QStringLiteral("10"), QStringLiteral("2")}));
        QCOMPARE(data.value(QStringLiteral("2")).keys(), (QStringList{QStringLiteral("B"), QStringLiteral("b")}));
        // Reading the entry through the trimmed key shows that the record was filed there too, not
        // just that the key exists.
        QCOMPARE(data.value(QStringLiteral("10")).value(QStringLiteral("a")).size(), 1);
        // The incomplete item's picture was still downloaded and cached.
        QCOMPARE(service.pictureRequests().size(), 4);
        QVERIFY(QFileInfo::exists(ContentStandIn::cacheFolder(QStringLiteral("Manual")) + QStringLiteral("/p4.png")));
        FetcherManager::instance()->clearTutorialData();
        QVERIFY(FetcherManager::instance()->getTutorialData().isEmpty());
    }

    // While a cycle is starting, a further start is ignored and not queued: of "en" and "zh" only
    // "en" reaches the service.
    void secondStartWhileStartingIsDropped()
    {
        ContentStandIn service;
        service.setDiscoverAnswer(ContentStandIn::answer({}));
        service.setTutorialAnswer(ContentStandIn::answer({}));
        const QSharedPointer<FetcherManager> manager = FetcherManager::instance();
        QSignalSpy tutorial(manager.data(), &FetcherManager::tutorialReady);
        manager->start(QStringLiteral("en"));
        // Checked before control returns to the event loop, so the second start surely falls into
        // the running phase.
        QVERIFY(FetcherManager::isRunning());
        manager->start(QStringLiteral("zh"));
        QVERIFY(tutorial.wait(KXTest::waitLimitMs));
        QVERIFY(!FetcherManager::isRunning());
        // The announcement comes before the worker threads have quite ended, so their number is
        // polled. Counting the signals afterwards would also reveal a second cycle.
        QTRY_COMPARE_WITH_TIMEOUT(manager->runningWorkers(), 0, 5000);
        QCOMPARE(tutorial.count(), 1);
        const auto requests = service.server.requests("GET", QStringLiteral("/getDiscoverLinkbyLang"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().query, QStringLiteral("language=en"));
    }

    // The running flag covers only the start phase, not the downloads. A new cycle can therefore
    // begin while an older tutorial fetch is busy, and the older one must then be discarded: two
    // discovery announcements, but one for the tutorial.
    void newCycleReplacesATutorialFetchStillDownloading()
    {
        ContentStandIn service;
        service.servePicture(QStringLiteral("slow.png"), ContentStandIn::png({160, 90}));
        // The delay keeps the first tutorial fetch busy long enough for the second start to
        // overtake it.
        service.setPictureDelay(800);
        service.setDiscoverAnswer(ContentStandIn::answer({}));
        service.setTutorialAnswer(ContentStandIn::answer(
            {ContentStandIn::item(service.pictureUrl(QStringLiteral("slow.png")), QStringLiteral("l"),
                                  QStringLiteral("g"), QStringLiteral("e"))}));
        const QSharedPointer<FetcherManager> manager = FetcherManager::instance();
        QSignalSpy discovery(manager.data(), &FetcherManager::discoveryReady);
        QSignalSpy tutorial(manager.data(), &FetcherManager::tutorialReady);
        manager->start(QStringLiteral("en"));
        QVERIFY(discovery.wait(KXTest::waitLimitMs));
        // The first tutorial fetch is launched and waits for its picture: a new cycle may start.
        QVERIFY(!FetcherManager::isRunning());
        // Waits until the first fetch has really asked for its picture; otherwise the second start
        // might replace a fetch that had not begun its download.
        QTRY_COMPARE(service.pictureRequests().size(), 1);
        manager->start(QStringLiteral("en"));
        QVERIFY(tutorial.wait(KXTest::waitLimitMs));
        // The replaced fetcher's result never reaches the manager, and its thread ends too.
        QTRY_COMPARE(manager->runningWorkers(), 0);
        // The workers have ended: whatever they sent before is in.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(tutorial.count(), 1);
        QCOMPARE(discovery.count(), 2);
        // One record under "g" and "e" means that the replaced fetch did not add its own copy of
        // the same entry.
        QCOMPARE(manager->getTutorialData().value(QStringLiteral("g")).value(QStringLiteral("e")).size(), 1);
    }

    // The discover request gets no answer, so the cycle cannot end by itself. stopWorkers must end
    // the threads within its time limit and leave the manager ready for another start.
    void stoppingGivesUpAStalledFetchAndEndsItsThread()
    {
        ContentStandIn service;
        KXServiceStandIn::Reply hanging;
        hanging.hang = true;
        service.server.route("GET", QStringLiteral("/getDiscoverLinkbyLang"), hanging);
        service.setTutorialAnswer(ContentStandIn::answer({}));
        const QSharedPointer<FetcherManager> manager = FetcherManager::instance();
        QSignalSpy discovery(manager.data(), &FetcherManager::discoveryReady);
        manager->start(QStringLiteral("en"));
        // The stop is meant to hit a fetch that is waiting for its answer, so the request must
        // have reached the service first.
        QTRY_COMPARE_WITH_TIMEOUT(service.server.requests("GET", QStringLiteral("/getDiscoverLinkbyLang")).size(), 1,
                                  10000);
        QVERIFY(manager->stopWorkers(KXTest::waitLimitMs));
        QCOMPARE(manager->runningWorkers(), 0);
        // If this flag stayed set, the manager would drop the next start.
        QVERIFY(!FetcherManager::isRunning());
        // Lets the held answer go after the stop. The posted events are then processed, so a late
        // announcement would show up in the count.
        service.server.releaseHanging();
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(discovery.count(), 0);

        // The next cycle runs as usual.
        service.setDiscoverAnswer(ContentStandIn::answer({}));
        // The answer set just before replaces the hanging route; without it this cycle would stall
        // as well.
        QVERIFY(runFetchCycle(QStringLiteral("en")));
    }
};

KX_TEST(TestFetchers)
#include "tst_fetchers.moc"

/*
 * Checks that page lists and theme values reach both a profile's manifest on disk and its cached
 * record. Each test starts with the fixture profiles installed and a released store, so nothing is
 * cached until loadProfile() is called. The record from that call supplies the path and the
 * baseline that the file and the cache are compared with after a save. For an uncached profile the
 * two kinds of save differ: page lists are dropped, while theme values still go to the manifest at
 * the given path.
 */
#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include <QJsonArray>
#include <QTest>

using namespace ProfileTest;

class TestProfilePages : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        // Released before the fixture goes in, so that no record from an earlier test can answer
        // for the new files.
        KXProfileManager::release();
        QVERIFY(installFixtureProfiles());
    }

    void cleanup() { KXProfileManager::release(); }

    void pagesObjectIsReplacedWhole_data()
    {
        QTest::addColumn<QJsonObject>("pages");
        QTest::newRow("current and three pages")
            << QJsonObject{{"Current", "B"}, {"Pages", QJsonArray{mainId, "B", "C"}}};
        QTest::newRow("without current") << QJsonObject{{"Pages", QJsonArray{mainId}}};
        // A missing key also reads as an empty object, so this row accepts both an empty "Pages"
        // and none.
        QTest::newRow("empty") << QJsonObject();
    }

    void pagesObjectIsReplacedWhole()
    {
        QFETCH(QJsonObject, pages);
        KXProfileManager *store = KXProfileManager::instance();
        // The record is a value and keeps the manifest as it was loaded, which makes it the
        // baseline for the comparison at the end.
        const ProfileData main = store->loadProfile(mainId);
        store->saveProfilePages(pages, mainId, main.kxProfilePath);
        QCOMPARE(store->getProfilePages(mainId, main.kxProfilePath), pages);
        QCOMPARE(readObject(main.manifestPath).value("Pages").toObject(), pages);
        QCOMPARE(
            store->getProfilePages_ProfileData(mainId, main.kxProfilePath).manifest.object().value("Pages").toObject(),
            pages);
        // Nothing else of the manifest changes.
        QJsonObject rest = readObject(main.manifestPath);
        rest.remove("Pages");
        QJsonObject expected = main.manifest.object();
        expected.remove("Pages");
        QCOMPARE(rest, expected);
    }

    void uncachedProfilesHaveNoPages()
    {
        KXProfileManager *store = KXProfileManager::instance();
        // Raw bytes are compared, so even a rewrite with equal content but another layout would
        // fail.
        const QByteArray before = readFile(mainFolder() + "/manifest.json");
        QCOMPARE(store->getProfilePages(mainId, mainFolder()), QJsonObject());
        store->saveProfilePages(QJsonObject{{"Current", "B"}}, mainId, mainFolder());
        QCOMPARE(readFile(mainFolder() + "/manifest.json"), before);
        QVERIFY(store->cachedProfiles().isEmpty());

        // A cached page has no page list of its own.
        store->loadProfile(mainId);
        QCOMPARE(store->getProfilePages(pageId, QDir::toNativeSeparators(subFolder(pageId))), QJsonObject());
    }

    void themeValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("background") << "ThemeBackground" << QJsonValue("BG.png");
        QTest::newRow("cover") << "ThemeBackgroundCover" << QJsonValue("COVER.png");
        // The angle is a JSON number; written as text it would fail the comparison of the
        // manifests.
        QTest::newRow("angle") << "ThemeBackgroundRotateAngle" << QJsonValue(90);
    }

    void themeValues()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData main = store->loadProfile(mainId);
        const auto save = [&](const QString &id, const QString &path) {
            if (key == "ThemeBackground")
                store->saveThemeBackground(value.toString(), id, path);
            else if (key == "ThemeBackgroundCover")
                store->saveThemeBackgroundCover(value.toString(), id, path);
            else
                store->saveThemeRotateAngle(value.toInt(), id, path);
        };
        save(mainId, main.kxProfilePath);

        QJsonObject expected = main.manifest.object();
        expected.insert(key, value);
        QCOMPARE(readObject(main.manifestPath), expected);
        const ProfileData cached = store->getProfileData(mainId, main.kxProfilePath);
        QCOMPARE(cached.manifest.object(), expected);
        // The record holds the value twice, in its manifest and in a field of its own, and both
        // must follow the save.
        if (key == "ThemeBackground")
            QCOMPARE(cached.themeBackground, value.toString());
        else if (key == "ThemeBackgroundCover")
            QCOMPARE(cached.themeBackgroundCover, value.toString());
        else
            QCOMPARE(cached.themeBackgroundRotateAngle, value.toInt());

        // An uncached profile is written through its path alone.
        QVERIFY(writeFile(profileRoot() + "/T.kxProfile/manifest.json", "{\"Actions\": {}, \"Name\": \"T\"}"));
        save("T.kxProfile", profileRoot() + "/T.kxProfile");
        // The file gains just the row's key: the background row ends as Actions, Name and
        // ThemeBackground "BG.png".
        QCOMPARE(readObject(profileRoot() + "/T.kxProfile/manifest.json"),
                 QJsonObject({{"Actions", QJsonObject()}, {"Name", "T"}, {key, value}}));
        QCOMPARE(store->cachedProfiles().size(), 3);

        // A folder outside the profile root, or one without manifest, gets nothing.
        const QString outside = KXTest::homeDir() + "/outside.kxProfile";
        // This manifest is usable, so only the place of the folder can be what stops the write.
        QVERIFY(writeFile(outside + "/manifest.json", "{\"Actions\": {}}"));
        save("outside.kxProfile", outside);
        QCOMPARE(readFile(outside + "/manifest.json"), QByteArray("{\"Actions\": {}}"));
        // The folder lies in the right place but is empty; a save must not start a manifest that
        // holds nothing but a theme value.
        QVERIFY(QDir().mkpath(profileRoot() + "/E.kxProfile"));
        save("E.kxProfile", profileRoot() + "/E.kxProfile");
        QVERIFY(!QFileInfo::exists(profileRoot() + "/E.kxProfile/manifest.json"));
    }
};

KX_TEST(TestProfilePages)
#include "tst_profilepages.moc"

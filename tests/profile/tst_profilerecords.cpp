/*
 * Pins down the rules of the records ProfileData and ProfileInformation without a store or any
 * file. The two judge identity differently: ProfileData takes slash and backslash in a path as
 * equal, while ProfileInformation compares the path text as it stands. The other tests cover when
 * a ProfileData counts as valid and how the slot list of a ProfileInformation turns into its bound
 * applications.
 */
#include "kxtestenv.h"

#include "profile/profiledata.h"
#include "kxlibrary/profileinformation.h"

#include <QJsonObject>
#include <QTest>

class TestProfileRecords : public QObject
{
    Q_OBJECT
private slots:
    void profileDataIdentity_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("same");
        QTest::newRow("same") << "A.kxProfile"
                              << "/data/profiles/A.kxProfile" << true;
        QTest::newRow("other separators") << "A.kxProfile"
                                          << "\\data\\profiles\\A.kxProfile" << true;
        QTest::newRow("mixed separators") << "A.kxProfile"
                                          << "/data\\profiles/A.kxProfile" << true;
        // The same id in another folder is another profile, so an id alone cannot identify one.
        QTest::newRow("other path") << "A.kxProfile"
                                    << "/data/profiles/B/profiles/A.kxProfile" << false;
        QTest::newRow("other case of the id") << "a.kxProfile"
                                              << "/data/profiles/A.kxProfile" << false;
        // An empty path is no wildcard: it does not match by id alone.
        QTest::newRow("empty path") << "A.kxProfile"
                                    << "" << false;
    }

    void profileDataIdentity()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(bool, same);
        ProfileData cached("A.kxProfile", "/data/profiles/A.kxProfile", "/data/profiles/A.kxProfile/manifest.json",
                           QJsonDocument(QJsonObject{{"Actions", QJsonObject()}}), "Quagir16", "Xustor338V3", "S1",
                           "Scene 1", "1.0", QString(), QString(), 0);
        // The probe has only an id and a path while the cached record is filled, so a match shows
        // that no other field counts.
        ProfileData probe;
        probe.kxProfileName = name;
        probe.kxProfilePath = path;
        QCOMPARE(cached.isSameProfile(probe), same);
        QCOMPARE(cached == probe, same);
    }

    void emptyAndHalfRecordsAreFailures()
    {
        QVERIFY(!ProfileData().isValid());
        ProfileData half;
        half.kxProfileName = "A.kxProfile";
        QVERIFY(!half.isValid());
        // Id and path together are enough; the manifest and the other fields are still empty here.
        half.kxProfilePath = "/p/A.kxProfile";
        QVERIFY(half.isValid());
        QCOMPARE(ProfileData().themeBackgroundRotateAngle, 0);
    }

    void freshEntryHasThreeFreeSlots()
    {
        const ProfileInformation entry("A.kxProfile", "/p/A.kxProfile", "Xustor338V3", "Scene 1", "app", "S1");
        // The slots must exist as empty strings, because code such as makeProfile() in the
        // selection tests assigns slot 0 by index.
        QCOMPARE(entry.appIdentifierList, QStringList({"", "", ""}));
        QCOMPARE(entry.appIdentifier, QString("app"));
        QVERIFY(entry.sceneCategory.isEmpty());
        // "app" went into appIdentifier, not into a slot, and only slots count as bindings.
        QVERIFY(entry.boundApplications().isEmpty());
    }

    void informationIdentityIsExact()
    {
        const ProfileInformation a("A.kxProfile", "/p/A.kxProfile", "M1", "One");
        ProfileInformation b("A.kxProfile", "/p/A.kxProfile", "M2", "Two");
        QVERIFY(a == b); // only id and path count
        // Only the separators change, so paths need one spelling before two entries are compared.
        b.kxProfilePath = "\\p\\A.kxProfile";
        QVERIFY(a != b);
    }

    void boundApplications_data()
    {
        QTest::addColumn<QStringList>("slotList");
        QTest::addColumn<QStringList>("bound");
        // "*" marks a default profile and is not an application, so it is left out just like the
        // free slots.
        QTest::newRow("default mark and free slots") << QStringList{"*", "", ""} << QStringList{};
        QTest::newRow("default mark and two applications")
            << QStringList{"*", "a.desktop", "b.desktop"} << QStringList{"a.desktop", "b.desktop"};
        // Duplicates stay in the result; a caller that wants distinct applications has to filter
        // them.
        QTest::newRow("same application twice")
            << QStringList{"a.desktop", "", "a.desktop"} << QStringList{"a.desktop", "a.desktop"};
    }

    void boundApplications()
    {
        QFETCH(QStringList, slotList);
        QFETCH(QStringList, bound);
        ProfileInformation entry("A.kxProfile", "/p/A.kxProfile", "M");
        entry.appIdentifierList = slotList;
        QCOMPARE(entry.boundApplications(), bound);
    }

    void testProfileMark()
    {
        ProfileInformation entry;
        QVERIFY(!entry.isTestProfile());
        entry.sceneCategory = "KexoraProfileTest";
        QVERIFY(entry.isTestProfile());
    }
};

KX_TEST(TestProfileRecords)
#include "tst_profilerecords.moc"

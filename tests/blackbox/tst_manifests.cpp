// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "packages.h"

#include <QJsonArray>

// A profile's manifest damaged or lost between two runs: an imported profile has its backup from
// the moment it is imported, and one with no backup at all is rebuilt for its keypad with its
// pages linked again; a lost manifest is no reason for the profile to vanish.
class TestManifests : public QObject
{
    Q_OBJECT

    static QJsonObject manifestIn(const BlackBox::Home &home, const QString &profile)
    {
        return QJsonDocument::fromJson(KXTest::readFile(home.data(QStringLiteral("profiles/") + profile
                                                                  + QStringLiteral("/manifest.json"))))
            .object();
    }

    // The profile folders of the root, by the name their manifest gives.
    static QHash<QString, QString> profilesByName(const BlackBox::Home &home)
    {
        QHash<QString, QString> found;
        const QDir profiles(home.data(QStringLiteral("profiles")));
        for (const QString &id : profiles.entryList({QStringLiteral("*.kxProfile")}, QDir::Dirs))
            found.insert(manifestIn(home, id).value(QLatin1String("Name")).toString(), id);
        return found;
    }

    static void damage(const BlackBox::Home &home, const QString &profile, bool lose)
    {
        const QString path = home.data(QStringLiteral("profiles/") + profile + QStringLiteral("/manifest.json"));
        if (lose)
            QFile::remove(path);
        else
            KXTest::writeFile(path, QByteArray("{\"Actions\": {\"0,0\": {\"Na"));
    }

private slots:
    void anImportedProfileComesBackFromItsFirstBackup_data()
    {
        QTest::addColumn<bool>("lose");
        QTest::newRow("damaged") << false;
        QTest::newRow("lost") << true;
    }

    void anImportedProfileComesBackFromItsFirstBackup()
    {
        QFETCH(bool, lose);
        BlackBox::Home home;
        home.answerUsageQuestion();
        home.speakSimplifiedChinese();
        // A package of the tests' profile: its manifest, a page and a key's folder.
        const QString source = KXTest::fixture(
            QStringLiteral("profiles/AAAA1111-BB22-CC33-DD44-EEEEEE555555.kxProfile"));
        QStringList entries;
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            entries << QDir(source).relativeFilePath(file) + QLatin1Char('@') + file;
        }
        const QString package = home.path() + QStringLiteral("/work.kxprofile");
        QVERIFY(BlackBox::makePackage(package, entries));
        const QJsonObject original =
            QJsonDocument::fromJson(KXTest::readFile(source + QStringLiteral("/manifest.json"))).object();

        QString id;
        {
            BlackBox::Run run(home, QStringLiteral("Xustor338V3:ABC123"));
            QVERIFY(run.startAndWait());
            BlackBox::Run second(home, QString(), {package});
            QVERIFY(second.start() && second.waitForExit(60000));
            // The import takes a copy of the package's name ("Scene 1 ...") in a new folder.
            QTRY_VERIFY_WITH_TIMEOUT(!(id = profilesByName(home).value(QStringLiteral("Scene 1"))).isEmpty(), 30000);
            // The first backup is there at once, not ten minutes later.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.data(QStringLiteral("profiles/") + id
                                                                 + QStringLiteral("/manifest.json.A.bak"))),
                                     10000);
            run.signal(SIGTERM);
            QVERIFY(run.waitForExit());
        }
        damage(home, id, lose);

        BlackBox::Run run(home, QStringLiteral("Xustor338V3:ABC123"));
        QVERIFY(run.startAndWait());
        const QJsonObject back = manifestIn(home, id);
        QCOMPARE(back.value(QLatin1String("Actions")).toObject().keys(),
                 original.value(QLatin1String("Actions")).toObject().keys());
        QCOMPARE(back.value(QLatin1String("Pages")).toObject().value(QLatin1String("Pages")).toArray().size(), 2);
    }

    void aLostManifestWithoutBackupIsRebuiltWithItsPages_data()
    {
        QTest::addColumn<bool>("lose");
        QTest::newRow("damaged") << false;
        QTest::newRow("lost") << true;
    }

    void aLostManifestWithoutBackupIsRebuiltWithItsPages()
    {
        QFETCH(bool, lose);
        BlackBox::Home home;
        const QString id = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
        const QString source = KXTest::fixture(QStringLiteral("pages/") + id);
        // Made in name order, as the pages once were.
        QStringList files;
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString &file : std::as_const(files))
            home.write(QStringLiteral("profiles/") + id + QLatin1Char('/') + QDir(source).relativeFilePath(file),
                       KXTest::readFile(file));
        // One run knows the profile; nothing backs it up in the few seconds it runs.
        {
            BlackBox::Run run(home, QStringLiteral("Bajem90E:PG000001"));
            QVERIFY(run.startAndWait());
            run.signal(SIGTERM);
            QVERIFY(run.waitForExit());
        }
        for (const QString &backup : {QStringLiteral(".A.bak"), QStringLiteral(".B.bak")})
            QFile::remove(home.data(QStringLiteral("profiles/") + id + QStringLiteral("/manifest.json") + backup));
        damage(home, id, lose);

        BlackBox::Run run(home, QStringLiteral("Bajem90E:PG000001"));
        QVERIFY(run.startAndWait());
        QVERIFY(run.log().contains(QStringLiteral("Manifest rebuilt after it was lost")));
        const QJsonObject rebuilt = manifestIn(home, id);
        QCOMPARE(rebuilt.value(QLatin1String("DeviceUUID")).toString(), QStringLiteral("Bajem90E"));
        QStringList pages;
        for (const QJsonValue &page :
             rebuilt.value(QLatin1String("Pages")).toObject().value(QLatin1String("Pages")).toArray())
            pages << page.toString();
        QCOMPARE(pages, (QStringList{id, QStringLiteral("PGPG0002-AA11-BB22-CC33-DDDDDD000002.kxProfile"),
                                     QStringLiteral("PGPG0003-AA11-BB22-CC33-DDDDDD000003.kxProfile")}));
        // The pages' own keys are as they were.
        QCOMPARE(manifestIn(home, id + QStringLiteral("/profiles/PGPG0002-AA11-BB22-CC33-DDDDDD000002.kxProfile"))
                     .value(QLatin1String("Actions"))
                     .toObject()
                     .keys(),
                 QStringList{QStringLiteral("1,0")});
    }
    // A keypad that is not in front when its profile's manifest is lost or cut short: the profile
    // comes back under its own name, for its own keypad, with the keys the cut file still holds
    // and its pages; a cut file is kept beside the rebuilt one.
    void aRebuiltManifestKeepsItsNameKeypadAndKeys_data()
    {
        QTest::addColumn<bool>("lose");
        QTest::newRow("damaged") << false;
        QTest::newRow("lost") << true;
    }

    void aRebuiltManifestKeepsItsNameKeypadAndKeys()
    {
        QFETCH(bool, lose);
        BlackBox::Home home;
        const QString id = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
        const QString source = KXTest::fixture(QStringLiteral("pages/") + id);
        QStringList files;
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString &file : std::as_const(files))
            home.write(QStringLiteral("profiles/") + id + QLatin1Char('/') + QDir(source).relativeFilePath(file),
                       KXTest::readFile(file));
        // The second keypad is never in front: nothing but its own records knows its profile.
        const QString keypads = QStringLiteral("Xamon49E:FRONT001,Bajem90E:PG000001");
        {
            BlackBox::Run run(home, keypads);
            QVERIFY(run.startAndWait());
            run.signal(SIGTERM);
            QVERIFY(run.waitForExit());
        }
        const QString manifest = home.data(QStringLiteral("profiles/") + id + QStringLiteral("/manifest.json"));
        for (const QString &backup : {QStringLiteral(".A.bak"), QStringLiteral(".B.bak")})
            QFile::remove(manifest + backup);
        const QByteArray whole = KXTest::readFile(manifest);
        QVERIFY(whole.contains("\"Name\": \"Pages\""));
        if (lose) {
            QFile::remove(manifest);
        } else {
            // Cut after the first key's entry: the key is whole, the rest is lost.
            const qsizetype cut = whole.indexOf("\"DeviceModel\"");
            QVERIFY(cut > 0);
            KXTest::writeFile(manifest, whole.left(cut));
        }

        BlackBox::Run run(home, keypads);
        QVERIFY(run.startAndWait());
        const QJsonObject rebuilt = manifestIn(home, id);
        QCOMPARE(rebuilt.value(QLatin1String("Name")).toString(), QStringLiteral("Pages"));
        QCOMPARE(rebuilt.value(QLatin1String("DeviceUUID")).toString(), QStringLiteral("Bajem90E"));
        QCOMPARE(rebuilt.value(QLatin1String("DeviceModel")).toString(), QStringLiteral("Bajem90E"));
        QCOMPARE(rebuilt.value(QLatin1String("DeviceSerialNumber")).toString(), QStringLiteral("PG000001"));
        QCOMPARE(rebuilt.value(QLatin1String("Pages")).toObject().value(QLatin1String("Pages")).toArray().size(), 3);
        if (!lose) {
            QCOMPARE(rebuilt.value(QLatin1String("Actions")).toObject().keys(), QStringList{QStringLiteral("0,0")});
            QCOMPARE(rebuilt.value(QLatin1String("Actions"))
                         .toObject()
                         .value(QLatin1String("0,0"))
                         .toObject()
                         .value(QLatin1String("UUID"))
                         .toString(),
                     QStringLiteral("com.brenwick.kexora.system.website"));
            const QStringList kept = home.find(QStringLiteral("profiles/") + id,
                                               QRegularExpression(QStringLiteral("^manifest\\.json\\.broken-")));
            QCOMPARE(kept.size(), 1);
            QCOMPARE(KXTest::readFile(home.data(QStringLiteral("profiles/") + id + QLatin1Char('/') + kept.first())),
                     whole.left(whole.indexOf("\"DeviceModel\"")));
        }
    }
    // A scene package whose manifest is damaged is refused, naming the package, as a scene
    // package, and what is wrong with its manifest; no scene is made of it.
    void aPackageWithADamagedManifestIsRefused_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<QString>("said");
        QTest::newRow("cut short") << QStringLiteral("{\"Actions\": {\"0,0\": {\"Na")
                                   << QStringLiteral("its manifest.json is damaged");
        QTest::newRow("no object") << QStringLiteral("[1, 2]") << QStringLiteral("its manifest.json holds no scene");
        QTest::newRow("empty") << QStringLiteral(" ") << QStringLiteral("its manifest.json is empty");
    }

    void aPackageWithADamagedManifestIsRefused()
    {
        QFETCH(QString, manifest);
        QFETCH(QString, said);
        BlackBox::Home home;
        home.answerUsageQuestion();
        home.speakSimplifiedChinese();
        const QString package = home.path() + QStringLiteral("/Broken scene.kxprofile");
        QVERIFY(BlackBox::makePackage(package, {QStringLiteral("manifest.json=") + manifest}));

        BlackBox::Run run(home, QStringLiteral("Xustor338V3:ABC123"));
        QVERIFY(run.startAndWait());
        // Its default scenes made: only then does a request open.
        QVERIFY2(run.waitForLog(QStringLiteral("The start has settled")), qPrintable(run.log().right(2000)));
        const QStringList before =
            QDir(home.data(QStringLiteral("profiles"))).entryList({QStringLiteral("*.kxProfile")}, QDir::Dirs);
        BlackBox::Run second(home, QString(), {package});
        QVERIFY(second.start() && second.waitForExit(60000));
        // The package gate's refusal, in the log as in the window.
        const QString refused = QStringLiteral("was not imported:");
        QVERIFY2(run.waitForLog(refused, 30000), qPrintable(run.log().right(2000)));
        const int at = run.log().indexOf(refused);
        const QString line =
            run.log().mid(run.log().lastIndexOf(QLatin1Char('\n'), at) + 1).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(line.contains(QStringLiteral("the scene package \""))
                     && line.contains(QStringLiteral("Broken scene.kxprofile")) && line.contains(said),
                 qPrintable(line));
        QCOMPARE(QDir(home.data(QStringLiteral("profiles"))).entryList({QStringLiteral("*.kxProfile")}, QDir::Dirs),
                 before);
        QVERIFY(QFileInfo::exists(package));
        QVERIFY(run.running());
    }
};


KX_TEST(TestManifests)
#include "tst_manifests.moc"

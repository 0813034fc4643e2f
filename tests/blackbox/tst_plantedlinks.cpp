// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"

// Links planted in the application data that lead out of it: what the program writes there
// never reaches the files they name; each refusal is one log line.
class TestPlantedLinks : public QObject
{
    Q_OBJECT

private slots:
    void writesRefuseLinksLeadingOut()
    {
        BlackBox::Home home;
        const QString id = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
        const QString source = KXTest::fixture(QStringLiteral("pages/") + id);
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            home.write(QStringLiteral("profiles/") + id + QLatin1Char('/') + QDir(source).relativeFilePath(file), KXTest::readFile(file));
        }
        const QString keypads = QStringLiteral("Bajem90E:PG000001");
        {
            BlackBox::Run run(home, keypads);
            QVERIFY(run.startAndWait());
            run.signal(SIGTERM);
            QVERIFY(run.waitForExit());
        }
        // Files of the user outside the data, and links to them in the data's place.
        const QString outside = home.path() + QStringLiteral("/outside");
        QVERIFY(QDir().mkpath(outside));
        const QByteArray mine = "the user's own file\n";
        const QString manifest = home.data(QStringLiteral("profiles/") + id + QStringLiteral("/manifest.json"));
        const QString record = home.data(QStringLiteral("profiles/.profile-lists.json"));
        const QString page = home.data(QStringLiteral("profiles/") + id + QStringLiteral("/profiles/PGPG0002-AA11-BB22-CC33-DDDDDD000002.kxProfile"));
        for (const QString &planted : {manifest, record}) {
            const QString target = outside + QLatin1Char('/') + QFileInfo(planted).fileName();
            KXTest::writeFile(target, mine);
            QVERIFY(QFile::remove(planted));
            QVERIFY(QFile::link(target, planted));
        }
        // A page folder that is a link to a folder outside, holding a damaged manifest.
        QVERIFY(QDir(page).removeRecursively());
        QVERIFY(QDir().mkpath(outside + QStringLiteral("/page")));
        KXTest::writeFile(outside + QStringLiteral("/page/manifest.json"), mine);
        QVERIFY(QFile::link(outside + QStringLiteral("/page"), page));
        for (const QString &backup : {QStringLiteral(".A.bak"), QStringLiteral(".B.bak")})
            QFile::remove(manifest + backup);

        BlackBox::Run run(home, keypads);
        QVERIFY(run.startAndWait());
        // The user's files are as they were, and nothing new lies beside them.
        QCOMPARE(KXTest::readFile(outside + QStringLiteral("/manifest.json")), mine);
        QCOMPARE(KXTest::readFile(outside + QStringLiteral("/.profile-lists.json")), mine);
        QCOMPARE(KXTest::readFile(outside + QStringLiteral("/page/manifest.json")), mine);
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral(".profile-lists.json"), QStringLiteral("manifest.json"), QStringLiteral("page")}));
        QCOMPARE(QDir(outside + QStringLiteral("/page")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("manifest.json")});
        QVERIFY(run.log().contains(QStringLiteral("Refused to write through a link leading out of the application data")));
        QVERIFY(run.running());
    }
};

KX_TEST(TestPlantedLinks)
#include "tst_plantedlinks.moc"

// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "packages.h"

#include <QImage>

#include <sys/resource.h>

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
        home.placeFixtureScene(id);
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
        const QString page = home.data(QStringLiteral("profiles/") + id
                                       + QStringLiteral("/profiles/PGPG0002-AA11-BB22-CC33-DDDDDD000002.kxProfile"));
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
                 (QStringList{QStringLiteral(".profile-lists.json"), QStringLiteral("manifest.json"),
                              QStringLiteral("page")}));
        QCOMPARE(
            QDir(outside + QStringLiteral("/page")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("manifest.json")});
        QVERIFY(
            run.log().contains(QStringLiteral("Refused to write through a link leading out of the application data")));
        QVERIFY(run.running());

        // A refused write is a failed save: the user is told, with the link named, and it waits.
        const QString told = QStringLiteral("Told the user that changes could not be saved:");
        QVERIFY2(run.waitForLog(told, 20000), qPrintable(run.log().right(3000)));
        const QString line = run.log().mid(run.log().indexOf(told)).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(line.contains(QStringLiteral("is a link leading out of the application data"))
                     && (line.contains(manifest) || line.contains(record) || line.contains(page)),
                 qPrintable(line));
        // What waits is named before the program ends.
        run.signal(SIGTERM);
        const QString named = QStringLiteral("Told the user at quit that changes could not be saved");
        QVERIFY2(run.waitForLog(named, 30000), qPrintable(run.log().right(3000)));
        const QString atQuit = run.log().mid(run.log().indexOf(named)).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(atQuit.contains(QStringLiteral("manifest.json"))
                     && atQuit.contains(QStringLiteral(".profile-lists.json")),
                 qPrintable(atQuit));
        run.signal(SIGTERM);
        QVERIFY(run.waitForExit());
        QCOMPARE(KXTest::readFile(outside + QStringLiteral("/manifest.json")), mine);
        QCOMPARE(KXTest::readFile(outside + QStringLiteral("/.profile-lists.json")), mine);
    }

    // The logs folder or the config folder is a link to a folder outside the data: no log file,
    // no cache database, no copy of the settings is made or rewritten there.
    void foldersLinkedOutGetNothing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("logs") << QStringLiteral("logs");
        QTest::newRow("config") << QStringLiteral("config");
    }

    void foldersLinkedOutGetNothing()
    {
        QFETCH(QString, folder);
        BlackBox::Home home;
        const QString keypads = QStringLiteral("Bajem90E:LINK0001");
        {
            BlackBox::Run run(home, keypads);
            QVERIFY(run.startAndWait());
            run.signal(SIGTERM);
            QVERIFY(run.waitForExit());
        }
        const QString inData = home.data(folder);
        const QString outside = home.path() + QStringLiteral("/outside");
        QVERIFY(QDir().mkpath(outside));
        // The folder's files go outside as they are, and a link to them takes the folder's place.
        QVERIFY(QDir().rename(inData, outside + QLatin1Char('/') + folder));
        QVERIFY(QFile::link(outside + QLatin1Char('/') + folder, inData));
        const auto snapshot = [&] {
            QMap<QString, QByteArray> files;
            QDirIterator it(outside, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                files.insert(QDir(outside).relativeFilePath(file), KXTest::readFile(file));
            }
            return files;
        };
        const QMap<QString, QByteArray> before = snapshot();

        BlackBox::Run run(home, keypads);
        QVERIFY(run.start());
        if (folder == QLatin1String("logs")) {
            // Nothing is logged where the test could read it: the program is seen through its
            // keypads, and its end.
            QVERIFY(run.waitForControl(60000));
            QTRY_VERIFY_WITH_TIMEOUT(run.output().contains("leads out of the application data"), 30000);
            run.signal(SIGTERM);
            QVERIFY(run.waitForExit());
        } else {
            QVERIFY2(run.waitForLog(QStringLiteral("Init app - end"), 60000), qPrintable(run.log().right(3000)));
            // The settings that could not be written wait, and the user is told.
            QVERIFY2(run.waitForLog(QStringLiteral("Told the user that changes could not be saved:"), 30000),
                     qPrintable(run.log().right(3000)));
            QVERIFY(run.log().contains(QStringLiteral("is a link leading out of the application data")));
        }
        const QMap<QString, QByteArray> after = snapshot();
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    // A folder of the data is a link to a folder of the user's outside it, and the program comes
    // to write there: the icons of installed applications it keeps at start, an icon pack handed
    // to it, the report of a crash. Nothing is made or changed outside; the refusal is logged.
    void writersIntoLinkedFoldersGetNothingOutside_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("writer");
        QTest::newRow("application icons") << QStringLiteral("images") << QStringLiteral("start");
        QTest::newRow("icon pack") << QStringLiteral("icons") << QStringLiteral("icon pack");
        QTest::newRow("crash report") << QStringLiteral("dumps") << QStringLiteral("crash");
    }

    void writersIntoLinkedFoldersGetNothingOutside()
    {
        QFETCH(QString, folder);
        QFETCH(QString, writer);
        BlackBox::Home home;
        home.answerUsageQuestion();
        const QString keypads = QStringLiteral("Bajem90E:LINK0002");
        {
            BlackBox::Run run(home, keypads);
            QVERIFY(run.startAndWait());
            run.signal(SIGTERM);
            QVERIFY(run.waitForExit());
        }
        // An application the start finds, whose icon it has not kept yet.
        QImage icon(16, 16, QImage::Format_RGB32);
        icon.fill(Qt::darkMagenta);
        QVERIFY(icon.save(home.path() + QStringLiteral("/linked.png")));
        KXTest::writeFile(home.path() + QStringLiteral("/.local/share/applications/kexora-linked.desktop"),
                          QStringLiteral(
                              "[Desktop Entry]\nType=Application\nName=Linked\nExec=true\nIcon=%1/linked.png\n")
                              .arg(home.path())
                              .toUtf8());

        const QString inData = home.data(folder);
        const QString outside = home.path() + QStringLiteral("/outside/") + folder;
        QVERIFY(QDir().mkpath(outside));
        if (QFileInfo(inData).isDir())
            QVERIFY(QDir(inData).removeRecursively());
        QVERIFY(QFile::link(outside, inData));
        KXTest::writeFile(outside + QStringLiteral("/mine.txt"), "the user's own file\n");
        const auto snapshot = [&outside] {
            QMap<QString, QByteArray> entries;
            QDirIterator it(outside, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                entries.insert(QDir(outside).relativeFilePath(path),
                               it.fileInfo().isFile() ? KXTest::readFile(path) : QByteArray());
            }
            return entries;
        };
        const QMap<QString, QByteArray> before = snapshot();

        // No core file of the crash below, whatever the machine's limit.
        const struct rlimit noCore
        {
            0, 0
        };
        QCOMPARE(::setrlimit(RLIMIT_CORE, &noCore), 0);
        BlackBox::Run run(home, keypads);
        QVERIFY2(run.startAndWait(), qPrintable(run.log().right(3000)));
        const QString refused = QStringLiteral("Refused to write through a link leading out of the application data");
        if (writer == QLatin1String("icon pack")) {
            const QString package = home.path() + QStringLiteral("/downloads/Linked.kxicon");
            QVERIFY(QDir().mkpath(QFileInfo(package).path()));
            QVERIFY(BlackBox::makePackage(package,
                                          {QStringLiteral("Linked.kxIconPack/manifest.json={\"Name\": \"Linked\"}"),
                                           QStringLiteral("Linked.kxIconPack/icons.json=[]")}));
            BlackBox::Run second(home, QString(), {package});
            QVERIFY(second.start() && second.waitForExit(60000));
            QVERIFY2(run.waitForLog(QStringLiteral("Package refused: the icon pack"), 30000),
                     qPrintable(run.log().right(3000)));
            QVERIFY(run.log().contains(refused));
            QVERIFY(run.running());
        } else if (writer == QLatin1String("crash")) {
            run.signal(SIGSEGV);
            QVERIFY(run.waitForExit());
        } else {
            QVERIFY2(run.log().contains(refused), qPrintable(run.log().right(3000)));
            QVERIFY(run.running());
        }
        QCOMPARE(snapshot(), before);
    }
};

KX_TEST(TestPlantedLinks)
#include "tst_plantedlinks.moc"

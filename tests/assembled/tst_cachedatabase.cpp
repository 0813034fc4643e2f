/*
 * Fills a real DataCache.db through the profile list call, spoils it on disk, and only then builds
 * the window that has to cope with it. The outcome is read back from four sides: SQLite's own
 * check, the lookup of a profile's model, the copies beside the database and the log. A second
 * test runs the same start on a sound database and expects no copy and no log line.
 */
#include "assembledwindow.h"

#include "common/utilities.h"
#include "kxlibrary/qtsqlite.h"
#include "profile/utilities_profilelist.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

// A damaged cache database is noticed when the window opens it: the damaged file is kept, the
// fault is logged once, and the database is made again with the profile lists from the profile
// folders, so the profile panel lists every profile again.
class TestCacheDatabase : public QObject
{
    Q_OBJECT

    static QString database() { return Utilities::getKexoraConfigPath() + QStringLiteral("/DataCache.db"); }
    static QString profileId() { return QStringLiteral("AAAA1111-BB22-CC33-DD44-EEEEEE555555.kxProfile"); }

    static QStringList keptCopies()
    {
        // Folders are listed too, because in the "folder" row the thing kept aside may itself be a
        // directory.
        return QDir(Utilities::getKexoraConfigPath())
            .entryList({QStringLiteral("DataCache.db.broken-*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

private slots:
    void init() { Assembled::prepare(); }

    void aDamagedDatabaseIsKeptAndMadeAgain_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut short") << "truncated";
        QTest::newRow("random bytes") << "random";
        QTest::newRow("damaged pages") << "pages";
        QTest::newRow("a folder in its place") << "folder";
    }

    void aDamagedDatabaseIsKeptAndMadeAgain()
    {
        QFETCH(QString, damage);
        QVERIFY(Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("profiles")),
                                              Utilities::getKexoraProfilePath(), true));
        // A database as a run leaves it, with more than a page of lists.
        QList<QString> many;
        // The names have 46 characters each, so 400 of them come to 18,400 characters, well over
        // the 8192 bytes checked below. The "pages" damage starts at byte 4096 and needs content
        // there to hit.
        for (int i = 0; i < 400; ++i)
            many << QStringLiteral("%1-0000-4000-8000-000000000000.kxProfile").arg(i, 8, 10, QLatin1Char('0'));
        QVERIFY(Utilities::updateDisplayProfileList(QStringLiteral("Xamon49E"), many));
        QVERIFY(QFileInfo(database()).size() > 8192);
        QByteArray bytes = KXTest::readFile(database());
        if (damage == QLatin1String("truncated")) {
            // SQLite files are whole pages of at least 512 bytes, so half the size plus 100 never
            // ends on a page border.
            bytes.truncate(bytes.size() / 2 + 100);
        } else if (damage == QLatin1String("random")) {
            // The fixed seed gives the same bytes on every run, so a failure can be repeated.
            QRandomGenerator generator(5);
            for (char &byte : bytes)
                byte = char(generator.bounded(256));
        } else if (damage == QLatin1String("pages")) {
            // The first 4096 bytes, SQLite's header among them, stay intact, so the file still
            // starts like a database.
            for (qsizetype i = 4096; i < bytes.size(); i += 7)
                bytes[i] = char(0xA5);
        }
        if (damage == QLatin1String("folder")) {
            // The file goes first, as mkpath cannot make a folder where a file of that name lies.
            QVERIFY(QFile::remove(database()));
            QVERIFY(QDir().mkpath(database() + QStringLiteral("/inside")));
        } else {
            KXTest::writeFile(database(), bytes);
        }

        Assembled::Log log;
        Assembled::Window window;
        // Made again, sound, with the profile under its keypad.
        QStringList columns;
        QStringList values;
        QVERIFY(QtSQLite().selectByGetTable(database().toUtf8(), "PRAGMA quick_check", columns, values));
        QCOMPARE(values, QStringList{QStringLiteral("ok")});
        // None of the 400 names written above is this one, so the answer has to come from the
        // copied profile folders.
        QCOMPARE(Utilities::findDisplayProfileModel(KXCoreConfiguration::getSoftwareUUID(), profileId()),
                 QStringLiteral("Xustor338V3"));
        QCOMPARE(keptCopies().size(), 1);
        int lines = 0;
        for (const QString &line : log.lines())
            lines += line.contains(QLatin1String("The cache database was damaged")) ? 1 : 0;
        QCOMPARE(lines, 1);
    }

    void aSoundDatabaseIsLeftAlone()
    {
        QVERIFY(Utilities::updateDisplayProfileList(QStringLiteral("Xamon49E"), {QStringLiteral("ZZZZ.kxProfile")}));
        Assembled::Log log;
        Assembled::Window window;
        QCOMPARE(keptCopies(), QStringList());
        QVERIFY(!log.contains(QStringLiteral("cache database was damaged")));
    }
};

KX_TEST(TestCacheDatabase)
#include "tst_cachedatabase.moc"

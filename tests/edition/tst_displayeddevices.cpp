#include "kxtestenv.h"

#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>
#include <functional>

namespace {

QString databaseFile()
{
    return Utilities::getKexoraConfigPath() + "/DataCache.db";
}

// Runs statements on the database the way start-up and an older version would, and reads the
// table back, without the code under test. Each call has a connection of its own, so that it
// sees the schema as the code under test left it.
class Database
{
public:
    Database() { Utilities::ensureFolder(Utilities::getKexoraConfigPath()); }

    bool exec(const QString &sql, const QVariantList &values = {})
    {
        return withQuery([&](QSqlQuery &query) {
            query.prepare(sql);
            for (const QVariant &value : values)
                query.addBindValue(value);
            return query.exec();
        });
    }
    // "Device|serialNumber" per row, NULL written as "<null>".
    QStringList rows(const QString &table)
    {
        QStringList out;
        const bool read = withQuery([&](QSqlQuery &query) {
            if (!query.exec(QString("SELECT * FROM \"%1\" ORDER BY rowid").arg(table)))
                return false;
            while (query.next()) {
                QStringList cells;
                for (int i = 0; i < query.record().count(); ++i)
                    cells << (query.value(i).isNull() ? QString("<null>") : query.value(i).toString());
                out << cells.join('|');
            }
            return true;
        });
        return read ? out : QStringList{"<no table>"};
    }
    int columnCount(const QString &table)
    {
        int count = 0;
        withQuery([&](QSqlQuery &query) {
            query.exec(QString("PRAGMA table_info(\"%1\")").arg(table));
            while (query.next())
                ++count;
            return true;
        });
        return count;
    }

private:
    bool withQuery(const std::function<bool(QSqlQuery &)> &work)
    {
        const QString name = QUuid::createUuid().toString();
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(databaseFile());
            if (db.open()) {
                QSqlQuery query(db);
                ok = work(query);
            }
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    }
};

// The table that start-up creates for an edition.
void createEditionTable(const QString &editionId)
{
    Database db;
    QVERIFY(db.exec(QString("CREATE TABLE IF NOT EXISTS \"%1\" (\"Device\" TEXT)").arg(editionId)));
}

QList<QStringList> lists(const QStringList &devices, const QStringList &serialNumbers)
{
    return {devices, serialNumbers};
}

} // namespace

class TestDisplayedDevices : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void firstReadSeedsTheSupportedModels()
    {
        createEditionTable("DUSTUV");
        Database db;
        QCOMPARE(db.columnCount("DUSTUV"), 1);

        QCOMPARE(KXCoreConfiguration::getDisplayDeviceList(), lists({"DUSTUV Xamon49E"}, {""}));
        QCOMPARE(db.columnCount("DUSTUV"), 2);
        QCOMPARE(db.rows("DUSTUV"), QStringList({"DUSTUV Xamon49E|<null>"}));

        // A second read changes nothing.
        QCOMPARE(KXCoreConfiguration::getDisplayDeviceList(), lists({"DUSTUV Xamon49E"}, {""}));
        QCOMPARE(db.columnCount("DUSTUV"), 2);
        QCOMPARE(db.rows("DUSTUV"), QStringList({"DUSTUV Xamon49E|<null>"}));
    }

    void currentDeviceIsOfferedOnce()
    {
        createEditionTable("DUSTUV");
        Utilities::saveCurrentDevice("Xamon49E");
        Utilities::saveCurrentSerialNumber("SN0013456");
        const auto expected = lists({"DUSTUV Xamon49E", "DUSTUV Xamon49E_3456"}, {"", "SN0013456"});
        QCOMPARE(KXCoreConfiguration::getDisplayDeviceList(), expected);
        QCOMPARE(KXCoreConfiguration::getDisplayDeviceList(), expected);
        Database db;
        QCOMPARE(db.rows("DUSTUV"), QStringList({"DUSTUV Xamon49E|<null>", "DUSTUV Xamon49E_3456|SN0013456"}));
    }

    void shortSerialNumberIsUsedWhole()
    {
        createEditionTable("DUSTUV");
        Utilities::saveCurrentDevice("Xamon49E");
        Utilities::saveCurrentSerialNumber("42");
        QCOMPARE(KXCoreConfiguration::getDisplayDeviceList(),
                 lists({"DUSTUV Xamon49E", "DUSTUV Xamon49E_42"}, {"", "42"}));
    }

    void unsupportedCurrentDeviceIsNotOffered()
    {
        createEditionTable("DUSTUV");
        Utilities::saveCurrentDevice("Vifek590");
        Utilities::saveCurrentSerialNumber("SN0013456");
        QCOMPARE(KXCoreConfiguration::getDisplayDeviceList(), lists({"DUSTUV Xamon49E"}, {""}));
    }

    void unknownCurrentDeviceIsRefused()
    {
        createEditionTable("DUSTUV");
        const QString diagnostic = Utilities::getKexoraConfigPath() + "/KexoraSupportDevice.txt";
        QVERIFY(!QFile::exists(diagnostic));
        QCOMPARE(KXCoreConfiguration::getDisplayDeviceList(), lists({"DUSTUV Xamon49E"}, {""}));
        QVERIFY(QFile::exists(diagnostic));
    }

    void rowsTheEditionNoLongerSupportsLeave()
    {
        createEditionTable("DUSTUV");
        Database db;
        QVERIFY(db.exec("ALTER TABLE \"DUSTUV\" ADD COLUMN \"serialNumber\" TEXT"));
        QVERIFY(db.exec("INSERT INTO \"DUSTUV\" VALUES (?, ?)", {"Vifek590", "A1"}));
        QVERIFY(db.exec("INSERT INTO \"DUSTUV\" VALUES (?, ?)", {"DUSTUV Xamon49E_1111", "X1111"}));
        QVERIFY(db.exec("INSERT INTO \"DUSTUV\" VALUES (?, ?)", {"Vifek590", "A2"}));
        QVERIFY(db.exec("INSERT INTO \"DUSTUV\" VALUES (?, ?)", {"Krezek7", "K1"}));

        QCOMPARE(KXCoreConfiguration::getDisplayDeviceList(),
                 lists({"DUSTUV Xamon49E_1111", "Krezek7"}, {"X1111", "K1"}));
        QCOMPARE(db.rows("DUSTUV"), QStringList({"DUSTUV Xamon49E_1111|X1111", "Krezek7|K1"}));
    }

    // With no supported list to judge by, a read must not wipe what the user chose to show.
    void rowsStayWhenTheEditionListsNothing()
    {
        KXEdition::EditionKeyOverride edition("JITEM_ONE");
        createEditionTable("JITEM-ONE");
        Database db;
        QVERIFY(db.exec("ALTER TABLE \"JITEM-ONE\" ADD COLUMN \"serialNumber\" TEXT"));
        QVERIFY(db.exec("INSERT INTO \"JITEM-ONE\" VALUES (?, ?)", {"Vifek590", "A1"}));
        QVERIFY(db.exec("INSERT INTO \"JITEM-ONE\" VALUES (?, ?)", {"JITEM-TWO_0001", "B0001"}));

        QCOMPARE(KXCoreConfiguration::getDisplayDeviceList(), lists({"JITEM-TWO_0001"}, {"B0001"}));
        QCOMPARE(db.rows("JITEM-ONE"), QStringList({"Vifek590|A1", "JITEM-TWO_0001|B0001"}));
    }

    void addingADevice()
    {
        createEditionTable("DUSTUV");
        Database db;
        QVERIFY(!KXCoreConfiguration::updateDisplayDeviceList("", "SN1"));
        QCOMPARE(db.columnCount("DUSTUV"), 1); // not even read

        QVERIFY(KXCoreConfiguration::updateDisplayDeviceList("DUSTUV Xamon49E_0001", "SN0001"));
        QVERIFY(!KXCoreConfiguration::updateDisplayDeviceList("DUSTUV Xamon49E_0001", "SN0001"));
        QVERIFY(KXCoreConfiguration::updateDisplayDeviceList("DUSTUV Xamon49E_0001", "SN9991"));
        QCOMPARE(db.rows("DUSTUV"),
                 QStringList({"DUSTUV Xamon49E|<null>", "DUSTUV Xamon49E_0001|SN0001", "DUSTUV Xamon49E_0001|SN9991"}));
    }

    // A statement the database refuses is reported, not taken for done.
    void writesFailWithoutTheTable()
    {
        QVERIFY(!KXCoreConfiguration::updateDisplayDeviceList("DUSTUV Xamon49E_0001", "SN0001"));
        QVERIFY(!KXCoreConfiguration::changeDisplayDevice("DUSTUV Xamon49E_0001", "DUSTUV Xamon49E_0002"));
    }

    void renamingADevice()
    {
        createEditionTable("DUSTUV");
        QVERIFY(KXCoreConfiguration::updateDisplayDeviceList("DUSTUV Xamon49E_0001", "SN0001"));
        QVERIFY(KXCoreConfiguration::updateDisplayDeviceList("DUSTUV Xamon49E_0001", "SN0002"));
        Database db;
        const QStringList before = db.rows("DUSTUV");

        QVERIFY(!KXCoreConfiguration::changeDisplayDevice("DUSTUV Xamon49E_0001", ""));
        QVERIFY(!KXCoreConfiguration::changeDisplayDevice("", "Other"));
        QCOMPARE(db.rows("DUSTUV"), before);

        QVERIFY(KXCoreConfiguration::changeDisplayDevice("Nobody", "Other"));
        QCOMPARE(db.rows("DUSTUV"), before);

        QVERIFY(KXCoreConfiguration::changeDisplayDevice("DUSTUV Xamon49E_0001", "DUSTUV Xamon49E_7777"));
        QCOMPARE(db.rows("DUSTUV"),
                 QStringList({"DUSTUV Xamon49E|<null>", "DUSTUV Xamon49E_7777|SN0001", "DUSTUV Xamon49E_7777|SN0002"}));
    }

    // Names are values, never statement text.
    void hostileNamesStayValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("column name") << "Device";
        QTest::newRow("double quote") << "a\"b";
        QTest::newRow("statement") << "x'); DROP TABLE \"DUSTUV\";--";
        QTest::newRow("question mark") << "?";
    }
    void hostileNamesStayValues()
    {
        QFETCH(QString, name);
        createEditionTable("DUSTUV");
        Database db;
        QVERIFY(db.exec("CREATE TABLE \"Other\" (\"x\" TEXT)"));

        QVERIFY(KXCoreConfiguration::updateDisplayDeviceList(name, "S1"));
        QCOMPARE(db.rows("DUSTUV"), QStringList({"DUSTUV Xamon49E|<null>", name + "|S1"}));
        QVERIFY(KXCoreConfiguration::changeDisplayDevice(name, name + name));
        QCOMPARE(db.rows("DUSTUV").last(), name + name + "|S1");

        // Not supported, so the next read deletes exactly that row.
        QCOMPARE(KXCoreConfiguration::getDisplayDeviceList(), lists({"DUSTUV Xamon49E"}, {""}));
        QCOMPARE(db.rows("DUSTUV"), QStringList({"DUSTUV Xamon49E|<null>"}));
        QCOMPARE(db.rows("Other"), QStringList());
    }

    void extractName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extracted");
        QTest::newRow("four letters and digits") << "DUSTUV Xamon49E_a1B2"
                                                 << "DUSTUV Xamon49E";
        QTest::newRow("three characters") << "DUSTUV Xamon49E_a1B"
                                          << "DUSTUV Xamon49E_a1B";
        QTest::newRow("five characters") << "DUSTUV Xamon49E_a1B23"
                                         << "DUSTUV Xamon49E_a1B23";
        QTest::newRow("blank among four") << "DUSTUV Xamon49E_a1 2"
                                          << "DUSTUV Xamon49E_a1 2";
        QTest::newRow("two endings") << "Name_ABCD_1234"
                                     << "Name_ABCD";
        QTest::newRow("underscore in model") << "Drijom_52_0042"
                                             << "Drijom_52";
        QTest::newRow("only an ending") << "_1234"
                                        << "";
        QTest::newRow("no ending") << "Krezek7 E "
                                   << "Krezek7 E ";
        QTest::newRow("non-ASCII letter") << QString::fromUtf8("Name_ABCé") << QString::fromUtf8("Name_ABCé");
        QTest::newRow("trailing newline") << "Name_ABCD\n"
                                          << "Name_ABCD\n";
    }
    void extractName()
    {
        QFETCH(QString, name);
        QFETCH(QString, extracted);
        QCOMPARE(KXCoreConfiguration::extractName(name), extracted);
    }

    void editionTableCheck()
    {
        QVERIFY(!KXCoreConfiguration::isSoftwareRunning());
        {
            Database db;
            QVERIFY(db.exec("CREATE TABLE \"Brenwick\" (\"Device\" TEXT)"));
        }
        QVERIFY(!KXCoreConfiguration::isSoftwareRunning());
        createEditionTable("DUSTUV");
        QVERIFY(KXCoreConfiguration::isSoftwareRunning());
    }

    // The only test that asks for the pairs: the cache lives for the whole process.
    void modelKeysAndSerialNumbers()
    {
        {
            // An edition that shows nothing yet: nothing to pair, and nothing kept.
            KXEdition::EditionKeyOverride edition("JITEM_ONE");
            createEditionTable("JITEM-ONE");
            QVERIFY(KXCoreConfiguration::getDeviceUUIDandSerialNumber().isEmpty());
            QVERIFY(KXCoreConfiguration::updateDisplayDeviceList("JITEM-TWO_0001", "B0001"));
            const QList<QPair<QString, QString>> pairs{{"JITEM-TWO", "B0001"}};
            QCOMPARE(KXCoreConfiguration::getDeviceUUIDandSerialNumber(), pairs);
        }
        KXTest::resetUserData();
        createEditionTable("DUSTUV");
        // Adding a device makes the pairs follow the table.
        QVERIFY(KXCoreConfiguration::updateDisplayDeviceList("DUSTUV Xamon49E_0001", "SN0001"));
        const QList<QPair<QString, QString>> pairs{{"Xamon49E", ""}, {"Xamon49E", "SN0001"}};
        QCOMPARE(KXCoreConfiguration::getDeviceUUIDandSerialNumber(), pairs);
        QCOMPARE(KXCoreConfiguration::getDeviceUUIDandSerialNumber(), pairs);
        QVERIFY(KXCoreConfiguration::changeDisplayDevice("DUSTUV Xamon49E_0001", "DUSTUV Xamon49_0001"));
        const QList<QPair<QString, QString>> renamed{{"Xamon49E", ""}, {"Xamon49", "SN0001"}};
        QCOMPARE(KXCoreConfiguration::getDeviceUUIDandSerialNumber(), renamed);
    }
};

KX_TEST(TestDisplayedDevices)
#include "tst_displayeddevices.moc"

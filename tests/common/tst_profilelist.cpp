/*
 * Checks the displayed-profile lists, which are kept in an SQLite database with one table per
 * model and the row order as the list order. Each test changes a list through Utilities and then
 * compares both what Utilities returns and what rows() finds in the table, since the two can
 * differ. The edition's own table shares the database, so several tests fill it first and check at
 * the end that it is unchanged.
 */
#include "kxtestenv.h"

#include "common/utilities.h"
#include "profile/utilities_profilelist.h"
#include "edition/kxcoreconfiguration.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// Has to equal the running edition, which shortFormsUseTheRunningEdition() checks.
// prepareDeviceTable() and several expected table names spell out the same text, so they change
// together.
const QString kEdition = QStringLiteral("DUSTUV");

QString dbPath()
{
    return Utilities::getKexoraConfigPath() + QStringLiteral("/DataCache.db");
}

// Reads a table through a connection of the test's own, independent of the code under test.
QStringList rows(const QString &table, const QString &column = QStringLiteral("Profile"))
{
    QStringList result;
    {
        // The inner block makes the connection and the query go out of scope before
        // removeDatabase(), which Qt requires; otherwise it warns that the connection is still in
        // use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(dbPath());
        if (db.open()) {
            QString t = table;
            // Inside a quoted SQL name a double quote is written twice, so the model a"b is looked
            // up as "a""b". The column is not treated this way, so pass only plain column names.
            t.replace('"', "\"\"");
            QSqlQuery q(db);
            // The two-argument arg() fills both places in one pass, so a %1 inside a table name
            // stays as it is. Ordering by rowid gives the rows in the order they were inserted.
            if (q.exec(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY rowid").arg(column, t))) {
                while (q.next())
                    result << q.value(0).toString();
            } else {
                // Marks a failed query, such as one on a missing table, so that it cannot be
                // mistaken for a table without rows.
                result << QStringLiteral("<no table>");
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return result;
}

void execute(const QString &sql)
{
    {
        // SQLite creates a missing database file but not the folder it lies in.
        QDir().mkpath(Utilities::getKexoraConfigPath());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prepare"));
        db.setDatabaseName(dbPath());
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("prepare"));
}

// The edition's displayed-device table, which no profile-list operation may touch.
void prepareDeviceTable()
{
    // The statement fails if the table exists, so call this helper no more than once per test, on
    // the data that init() has reset.
    execute(QStringLiteral("CREATE TABLE \"DUSTUV\" (\"Device\" TEXT)"));
    execute(QStringLiteral("INSERT INTO \"DUSTUV\" VALUES ('Bajem90')"));
}

} // namespace

class TestProfileList : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void firstReadStoresDefaultsAndLaterReadsKeepThem()
    {
        QCOMPARE(Utilities::getDisplayProfileList(kEdition, "Bajem90", {"A", "B", "C"}),
                 QList<QString>({"A", "B", "C"}));
        QCOMPARE(rows("Bajem90"), QStringList({"A", "B", "C"}));
        // These defaults differ from the stored list in order and length, so the expected result
        // can only come from the table.
        QCOMPARE(Utilities::getDisplayProfileList(kEdition, "Bajem90", {"C", "B"}), QList<QString>({"A", "B", "C"}));
        QCOMPARE(rows("Bajem90"), QStringList({"A", "B", "C"}));
    }

    void repeatsAreDroppedExceptWhenSeeding()
    {
        // Defaults are stored as given, repeats and all...
        QCOMPARE(Utilities::getDisplayProfileList(kEdition, "Bajem90", {"A", "B", "A"}),
                 QList<QString>({"A", "B", "A"}));
        QCOMPARE(rows("Bajem90"), QStringList({"A", "B", "A"}));
        // ...and read back without them, first occurrence in place.
        QCOMPARE(Utilities::getDisplayProfileList(kEdition, "Bajem90", {}), QList<QString>({"A", "B"}));

        // Unlike seeding, an update drops repeats before it writes: B, B, C, B is stored as B, C,
        // with each name at its first position.
        QVERIFY(Utilities::updateDisplayProfileList(kEdition, "Bajem90", {"B", "B", "C", "B"}));
        QCOMPARE(rows("Bajem90"), QStringList({"B", "C"}));
    }

    void listOfAModelWithoutPreparedTableIsKept()
    {
        // Start-up prepares only the current model's table; another model's order must still last.
        QVERIFY(Utilities::updateDisplayProfileList(kEdition, "Maqua67", {"P2", "P1"}));
        // The defaults are in the opposite order, so getting P2 first proves that the stored order
        // was used.
        QCOMPARE(Utilities::getDisplayProfileList(kEdition, "Maqua67", {"P1", "P2"}), QList<QString>({"P2", "P1"}));
        QVERIFY(Utilities::insertDisplayProfileItem(kEdition, "Xamon49", "Q"));
        QCOMPARE(rows("Xamon49"), QStringList{"Q"});
    }

    void itemEditsKeepTheOrder()
    {
        QVERIFY(Utilities::updateDisplayProfileList(kEdition, "Bajem90", {"A", "B", "C"}));
        QVERIFY(Utilities::insertDisplayProfileItem(kEdition, "Bajem90", "D"));
        // An insert appends without checking for the name, so B is now stored twice. The two steps
        // below rely on this repeat.
        QVERIFY(Utilities::insertDisplayProfileItem(kEdition, "Bajem90", "B"));
        QCOMPARE(rows("Bajem90"), QStringList({"A", "B", "C", "D", "B"}));

        // The new name comes before the old one in the arguments. Every matching row changes in
        // place, so both B entries become X.
        QVERIFY(Utilities::updateDisplayProfileItem(kEdition, "Bajem90", "X", "B"));
        QCOMPARE(rows("Bajem90"), QStringList({"A", "X", "C", "D", "X"}));

        // Replacing a name that is not there counts as success and leaves the rows as they were.
        QVERIFY(Utilities::updateDisplayProfileItem(kEdition, "Bajem90", "Y", "absent"));
        QCOMPARE(rows("Bajem90"), QStringList({"A", "X", "C", "D", "X"}));

        // A delete takes out all rows with the name, here the second and the fifth.
        QVERIFY(Utilities::deleteDisplayProfileItem(kEdition, "Bajem90", "X"));
        QCOMPARE(rows("Bajem90"), QStringList({"A", "C", "D"}));
    }

    void modelKeyEqualToEditionUsesItsDeviceTable()
    {
        prepareDeviceTable();
        // The edition's key already names the device table, so a model with that same key gets the
        // suffix "Device"; other models use their key unchanged.
        QCOMPARE(Utilities::displayProfileTableName(kEdition, "DUSTUV"), QString("DUSTUVDevice"));
        QCOMPARE(Utilities::displayProfileTableName(kEdition, "Bajem90"), QString("Bajem90"));

        QCOMPARE(Utilities::getDisplayProfileList(kEdition, "DUSTUV", {"P"}), QList<QString>{"P"});
        QVERIFY(Utilities::insertDisplayProfileItem(kEdition, "DUSTUV", "Q"));
        QCOMPARE(rows("DUSTUVDevice"), QStringList({"P", "Q"}));
        QCOMPARE(rows("DUSTUV", "Device"), QStringList{"Bajem90"});
    }

    void shortFormsUseTheRunningEdition()
    {
        const QString edition = KXCoreConfiguration::getSoftwareUUID();
        QCOMPARE(edition, kEdition);
        prepareDeviceTable();
        // In the short forms the first argument is the model. Passing the edition's own key
        // therefore leads to the table "DUSTUVDevice".
        QCOMPARE(Utilities::getDisplayProfileList(edition, {"P"}), QList<QString>{"P"});
        QVERIFY(Utilities::insertDisplayProfileItem(edition, "Q"));
        QVERIFY(Utilities::updateDisplayProfileItem(edition, "R", "P"));
        QVERIFY(Utilities::deleteDisplayProfileItem(edition, "Q"));
        // P was seeded, Q appended, P renamed to R and Q deleted, which leaves R alone.
        QCOMPARE(rows("DUSTUVDevice"), QStringList{"R"});
        QVERIFY(Utilities::updateDisplayProfileList("Bajem90", {"S", "S"}));
        QCOMPARE(rows("Bajem90"), QStringList{"S"});
        QCOMPARE(rows("DUSTUV", "Device"), QStringList{"Bajem90"});
    }

    void hostileNamesAndEntriesStayData_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("entry");
        QTest::newRow("quotes") << "a\"b"
                                << "it's a \"profile\"";
        // If this text were pasted into a statement unescaped, its quote would close the name and
        // the rest would drop the device table, which the last checks would notice.
        QTest::newRow("table injection") << "x\"; DROP TABLE \"DUSTUV\";--"
                                         << "x'; DROP TABLE \"DUSTUV\";--";
        QTest::newRow("brackets") << "Kexora[Xustor338]"
                                  << "; DELETE FROM \"Bajem90\"";
        // The table, its column and one of its entries all have the same name here.
        QTest::newRow("column name") << "Profile"
                                     << "Profile";
        QTest::newRow("unicode") << "Vipel107 "
                                 << "配置 – ☃";
    }
    void hostileNamesAndEntriesStayData()
    {
        QFETCH(QString, model);
        QFETCH(QString, entry);
        prepareDeviceTable();
        QVERIFY(Utilities::updateDisplayProfileList(kEdition, "Bajem90", {"keep"}));

        QVERIFY(Utilities::updateDisplayProfileList(kEdition, model, {"A", entry, "B"}));
        QCOMPARE(rows(model), QStringList({"A", entry, "B"}));
        QCOMPARE(Utilities::getDisplayProfileList(kEdition, model, {}), QList<QString>({"A", entry, "B"}));

        // The new name adds a single and a double quote to the entry, so each row also tests both
        // quote kinds in an update and a delete.
        QVERIFY(Utilities::updateDisplayProfileItem(kEdition, model, entry + "'\"", entry));
        QCOMPARE(rows(model), QStringList({"A", entry + "'\"", "B"}));
        QVERIFY(Utilities::deleteDisplayProfileItem(kEdition, model, entry + "'\""));
        QVERIFY(Utilities::insertDisplayProfileItem(kEdition, model, entry));
        // The entry was deleted from the middle and inserted again, so it now stands last.
        QCOMPARE(rows(model), QStringList({"A", "B", entry}));

        QCOMPARE(rows("DUSTUV", "Device"), QStringList{"Bajem90"});
        QCOMPARE(rows("Bajem90"), QStringList{"keep"});
    }
};

KX_TEST(TestProfileList)
#include "tst_profilelist.moc"

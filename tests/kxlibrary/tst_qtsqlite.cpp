#include "kxtestenv.h"

#include "kxlibrary/qtsqlite.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

class TestQtSQLite : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QByteArray m_db;

    QStringList column(const QByteArray &sql, const QVariantList &bind = {})
    {
        QStringList names, values;
        QtSQLite sql3;
        if (!sql3.selectByGetTable(m_db, sql, names, values, bind))
            return {QStringLiteral("<failed: %1>").arg(sql3.lastError())};
        return values;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_db = (m_dir.path() + QStringLiteral("/t.db")).toUtf8();
        QFile::remove(QString::fromUtf8(m_db));
        // A connection that is still in use when its name is removed means one leaked.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("connection .* still in use|duplicate connection")));
    }

    void selectFillsParallelListsInRowThenColumnOrder()
    {
        QtSQLite s;
        QVERIFY(s.executeSqlCmdBySetup(m_db, "CREATE TABLE t (a TEXT, b INTEGER)"));
        QVERIFY(s.executeSqlCmdByCallback(m_db, "INSERT INTO t VALUES (?, ?)", {"x", 1}));
        QVERIFY(s.executeSqlCmdByCallback(m_db, "INSERT INTO t VALUES (?, ?)", {QVariant(), 2}));
        QCOMPARE(s.numRowsAffected(), 1);

        QStringList columns{"stale"}, values{"stale"};
        QVERIFY(s.selectByGetTable(m_db, "SELECT a, b FROM t ORDER BY rowid", columns, values));
        QCOMPARE(columns, QStringList({"a", "b", "a", "b"}));
        QCOMPARE(values, QStringList({"x", "1", "", "2"}));

        QVERIFY(s.selectByGetTable(m_db, "SELECT a FROM t WHERE b = ?", columns, values, {5}));
        QVERIFY(columns.isEmpty());
        QVERIFY(values.isEmpty());
    }

    // The newest row as an object, with INTEGER columns as numbers and TEXT columns as text.
    void statementGivesTheNewestRowTyped()
    {
        QtSQLite s;
        QVERIFY(s.executeSqlCmdBySetup(m_db, "CREATE TABLE t (host TEXT, port INTEGER, note TEXT)"));
        QtSQLite::SQLStmt *empty = s.getSQLStmt(m_db, "SELECT * FROM t");
        QVERIFY(empty);
        QCOMPARE(QtSQLite::stmtToJson(empty), QJsonObject());
        QtSQLite::releaseSQLStmt(empty);

        QVERIFY(s.executeSqlCmdBySetup(m_db, "INSERT INTO t VALUES (?, ?, ?)", {"old", 1, "a"}));
        QVERIFY(s.executeSqlCmdBySetup(m_db, "INSERT INTO t VALUES (?, ?, ?)", {"it's \"new\"", 4455, QVariant()}));
        QtSQLite::SQLStmt *stmt = s.getSQLStmt(m_db, "SELECT * FROM t");
        QVERIFY(stmt);
        const QJsonObject row = QtSQLite::stmtToJson(stmt);
        QtSQLite::releaseSQLStmt(stmt);
        QCOMPARE(row.value("host").toString(), QStringLiteral("it's \"new\""));
        QVERIFY(row.value("port").isDouble());
        QCOMPARE(row.value("port").toInt(), 4455);
        QVERIFY(!row.contains("note")); // NULL gives no member

        QVERIFY(!s.getSQLStmt(m_db, "SELECT * FROM missing"));
        QVERIFY(!s.lastError().isEmpty());
    }

    void hostileValuesAndNamesStayData_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("value");
        QTest::newRow("quotes") << "a\"b"
                                << "it's \"quoted\"";
        QTest::newRow("injection") << "x\"; DROP TABLE \"keep\";--"
                                   << "'); DROP TABLE keep;--";
        QTest::newRow("brackets and blanks") << "Kexora[Xustor338] "
                                             << " ; ";
        QTest::newRow("unicode") << "设备–Ünï"
                                 << "配置文件 ☃";
        QTest::newRow("empty value") << "keep2"
                                     << "";
    }
    void hostileValuesAndNamesStayData()
    {
        QFETCH(QString, table);
        QFETCH(QString, value);
        QtSQLite s;
        QVERIFY(s.executeSqlCmdBySetup(m_db, "CREATE TABLE keep (v TEXT)"));
        QVERIFY(s.executeSqlCmdBySetup(m_db, "INSERT INTO keep VALUES ('untouched')"));

        const QByteArray quoted = QtSQLite::quoteIdentifier(table).toUtf8();
        QVERIFY2(s.executeSqlCmdBySetup(m_db, "CREATE TABLE " + quoted + " (\"Profile\" TEXT)"),
                 qPrintable(s.lastError()));
        QVERIFY(s.executeSqlCmdBySetup(m_db, "INSERT INTO " + quoted + " VALUES (?)", {value}));

        QCOMPARE(column("SELECT \"Profile\" FROM " + quoted), QStringList{value});
        QCOMPARE(column("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?", {table}),
                 QStringList{table});
        QCOMPARE(column("SELECT v FROM keep"), QStringList{"untouched"});
    }

    void quoteIdentifierDoublesQuotes()
    {
        QCOMPARE(QtSQLite::quoteIdentifier("plain"), QString("\"plain\""));
        const QString q(QLatin1Char('"'));
        QCOMPARE(QtSQLite::quoteIdentifier("a" + q + "b" + q + q), q + "a" + q + q + "b" + q + q + q + q + q);
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("syntax") << QByteArray("INSERT INTO keep VALUE (1)") << QVariantList();
        QTest::newRow("missing table") << QByteArray("INSERT INTO nothing VALUES (1)") << QVariantList();
        QTest::newRow("second statement") << QByteArray("SELECT 1; DROP TABLE keep") << QVariantList();
        QTest::newRow("too few values") << QByteArray("INSERT INTO keep VALUES (?)") << QVariantList();
        QTest::newRow("too many values") << QByteArray("INSERT INTO keep VALUES (?)") << QVariantList{1, 2};
    }
    void failuresAreReported()
    {
        QFETCH(QByteArray, sql);
        QFETCH(QVariantList, values);
        QtSQLite s;
        QVERIFY(s.executeSqlCmdBySetup(m_db, "CREATE TABLE keep (v TEXT)"));
        QVERIFY(!s.executeSqlCmdBySetup(m_db, sql, values));
        QVERIFY(!s.lastError().isEmpty());
        QStringList c{"x"}, v{"x"};
        QVERIFY(!s.selectByGetTable(m_db, sql, c, v, values));
        QVERIFY(c.isEmpty() && v.isEmpty());
        QCOMPARE(column("SELECT count(*) FROM keep"), QStringList{"0"});
    }

    void unusableDatabasePathFails()
    {
        QtSQLite s;
        QStringList c, v;
        QVERIFY(!s.selectByGetTable(QByteArray(), "SELECT 1", c, v));
        QVERIFY(!s.executeSqlCmdBySetup((m_dir.path() + "/missing/folder/x.db").toUtf8(), "CREATE TABLE a (b)"));
        QVERIFY(!QFile::exists(m_dir.path() + "/missing"));
    }

    void transactionIsAllOrNothing()
    {
        QtSQLite s;
        QVERIFY(s.executeSqlCmdBySetup(m_db, "CREATE TABLE t (v TEXT)"));
        QVERIFY(s.executeSqlCmdBySetup(m_db, "INSERT INTO t VALUES ('old')"));
        QVERIFY(!s.executeInTransaction(m_db, {{"DELETE FROM t", {}},
                                               {"INSERT INTO t VALUES (?)", {"new"}},
                                               {"INSERT INTO nothing VALUES (1)", {}}}));
        QCOMPARE(column("SELECT v FROM t"), QStringList{"old"});

        QVERIFY(s.executeInTransaction(m_db, {{"DELETE FROM t", {}}, {"INSERT INTO t VALUES (?)", {"new"}}}));
        QCOMPARE(column("SELECT v FROM t"), QStringList{"new"});
    }

    void connectionsAreRemovedAndThreadsDoNotCollide()
    {
        QVERIFY(QtSQLite().executeSqlCmdBySetup(m_db, "CREATE TABLE t (worker INTEGER, n INTEGER)"));
        const QByteArray db = m_db;
        QList<int> workers{0, 1, 2, 3, 4, 5};
        const QList<int> failures = QtConcurrent::blockingMapped(workers, [db](int worker) {
            int failed = 0;
            for (int n = 0; n < 20; ++n) {
                QtSQLite s;
                if (!s.executeSqlCmdByCallback(db, "INSERT INTO t VALUES (?, ?)", {worker, n}))
                    ++failed;
                QStringList c, v;
                if (!s.selectByGetTable(db, "SELECT count(*) FROM t WHERE worker = ?", c, v, {worker})
                    || v != QStringList{QString::number(n + 1)})
                    ++failed;
            }
            return failed;
        });
        QCOMPARE(failures, QList<int>({0, 0, 0, 0, 0, 0}));
        QCOMPARE(column("SELECT count(*) FROM t"), QStringList{"120"});
        for (const QString &name : QSqlDatabase::connectionNames())
            QVERIFY2(!name.startsWith("kxsqlite-"), qPrintable(name));
    }
};

KX_TEST(TestQtSQLite)
#include "tst_qtsqlite.moc"

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// Statements on one SQLite database file. One object per operation; every call opens its own
// connection under a unique name and removes it before returning, so objects may be used from
// any thread.
//
// Paths and statements are UTF-8 text. A statement never carries outside text: table and column
// names go through quoteIdentifier(), values are bound to "?" placeholders. A call runs exactly
// one statement (text after the first statement makes the call fail) and reports its success.
class QtSQLite
{
public:
    struct Statement
    {
        QByteArray sql;
        QVariantList values;
    };

    QtSQLite() = default;

    // Runs a query and fills two parallel lists, one entry per returned cell in row order, then
    // column order: the column's name and its value as text (NULL gives ""). The lists are
    // cleared first and stay empty when nothing can be read.
    bool selectByGetTable(const QByteArray &dbPath, const QByteArray &sql, QStringList &columns, QStringList &values,
                          const QVariantList &bindValues = {});

    // Run one statement that returns no rows. Both forms do the same; two names are kept because
    // callers use both.
    bool executeSqlCmdBySetup(const QByteArray &dbPath, const QByteArray &sql, const QVariantList &bindValues = {});
    bool executeSqlCmdByCallback(const QByteArray &dbPath, const QByteArray &sql, const QVariantList &bindValues = {});

    // A query's result read whole: the column names and every row's values with their SQLite
    // types (INTEGER as a number, TEXT as text, NULL as a null value).
    struct SQLStmt
    {
        QStringList columns;
        QList<QVariantList> rows;
    };
    // Runs the query; null when it fails. Hand the result back with releaseSQLStmt.
    SQLStmt *getSQLStmt(const QByteArray &dbPath, const QByteArray &sql, const QVariantList &bindValues = {});
    // The newest (last) row as an object keyed by column name; numbers stay numbers. Empty when
    // there is no row.
    static QJsonObject stmtToJson(const SQLStmt *stmt);
    static void releaseSQLStmt(SQLStmt *stmt);

    // Runs the statements in order inside one transaction: all take effect or none does.
    bool executeInTransaction(const QByteArray &dbPath, const QList<Statement> &statements);

    // Number of rows the last successful statement changed, -1 when unknown.
    int numRowsAffected() const { return m_rowsAffected; }
    // Text of the last failure, empty after a success.
    QString lastError() const { return m_lastError; }

    // An SQL identifier in double quotes, any double quote inside doubled.
    static QString quoteIdentifier(const QString &name);

private:
    bool run(const QByteArray &dbPath, const QList<Statement> &statements, bool transaction, QStringList *columns,
             QStringList *values, SQLStmt *typed = nullptr);

    int m_rowsAffected = -1;
    QString m_lastError;
};

#pragma once

#include <QByteArray>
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
    struct Statement {
        QByteArray sql;
        QVariantList values;
    };

    QtSQLite() = default;

    // Runs a query and fills two parallel lists, one entry per returned cell in row order, then
    // column order: the column's name and its value as text (NULL gives ""). The lists are
    // cleared first and stay empty when nothing can be read.
    bool selectByGetTable(const QByteArray &dbPath, const QByteArray &sql,
                          QStringList &columns, QStringList &values,
                          const QVariantList &bindValues = {});

    // Run one statement that returns no rows. Both forms do the same; two names are kept because
    // callers use both.
    bool executeSqlCmdBySetup(const QByteArray &dbPath, const QByteArray &sql,
                              const QVariantList &bindValues = {});
    bool executeSqlCmdByCallback(const QByteArray &dbPath, const QByteArray &sql,
                                 const QVariantList &bindValues = {});

    // Runs the statements in order inside one transaction: all take effect or none does.
    bool executeInTransaction(const QByteArray &dbPath, const QList<Statement> &statements);

    // Number of rows the last successful statement changed, -1 when unknown.
    int numRowsAffected() const { return m_rowsAffected; }
    // Text of the last failure, empty after a success.
    QString lastError() const { return m_lastError; }

    // An SQL identifier in double quotes, any double quote inside doubled.
    static QString quoteIdentifier(const QString &name);

private:
    bool run(const QByteArray &dbPath, const QList<Statement> &statements, bool transaction,
             QStringList *columns, QStringList *values);

    int m_rowsAffected = -1;
    QString m_lastError;
};

#include "kxlibrary/qtsqlite.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {

const QString kDriver = QStringLiteral("QSQLITE");

// Runs a statement that the helper itself wrote (transaction control).
bool runPlain(QSqlDatabase &db, const QString &sql, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

QString QtSQLite::quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool QtSQLite::selectByGetTable(const QByteArray &dbPath, const QByteArray &sql, QStringList &columns,
                                QStringList &values, const QVariantList &bindValues)
{
    return run(dbPath, {Statement{sql, bindValues}}, false, &columns, &values);
}

bool QtSQLite::executeSqlCmdBySetup(const QByteArray &dbPath, const QByteArray &sql, const QVariantList &bindValues)
{
    return run(dbPath, {Statement{sql, bindValues}}, false, nullptr, nullptr);
}

bool QtSQLite::executeSqlCmdByCallback(const QByteArray &dbPath, const QByteArray &sql, const QVariantList &bindValues)
{
    return run(dbPath, {Statement{sql, bindValues}}, false, nullptr, nullptr);
}

bool QtSQLite::executeInTransaction(const QByteArray &dbPath, const QList<Statement> &statements)
{
    return run(dbPath, statements, true, nullptr, nullptr);
}

QtSQLite::SQLStmt *QtSQLite::getSQLStmt(const QByteArray &dbPath, const QByteArray &sql, const QVariantList &bindValues)
{
    auto *stmt = new SQLStmt;
    if (!run(dbPath, {Statement{sql, bindValues}}, false, nullptr, nullptr, stmt)) {
        delete stmt;
        return nullptr;
    }
    return stmt;
}

QJsonObject QtSQLite::stmtToJson(const SQLStmt *stmt)
{
    QJsonObject row;
    if (!stmt || stmt->rows.isEmpty())
        return row;
    const QVariantList &values = stmt->rows.last();
    for (int i = 0; i < stmt->columns.size() && i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        if (value.isNull())
            continue;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: row.insert(stmt->columns.at(i), value.toLongLong()); break;
        case QMetaType::Double: row.insert(stmt->columns.at(i), value.toDouble()); break;
        default: row.insert(stmt->columns.at(i), value.toString()); break;
        }
    }
    return row;
}

void QtSQLite::releaseSQLStmt(SQLStmt *stmt)
{
    delete stmt;
}

bool QtSQLite::run(const QByteArray &dbPath, const QList<Statement> &statements, bool transaction, QStringList *columns,
                   QStringList *values, SQLStmt *typed)
{
    m_rowsAffected = -1;
    m_lastError.clear();
    if (columns)
        columns->clear();
    if (values)
        values->clear();
    // An empty name would give SQLite's private temporary database: nothing would be kept.
    if (dbPath.isEmpty()) {
        m_lastError = QStringLiteral("no database path");
        return false;
    }

    // A connection of our own, named uniquely, lives only for this call: connections cannot be
    // shared between threads, and a leftover name would leak the open file.
    const QString name = QStringLiteral("kxsqlite-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, name);
        db.setDatabaseName(QString::fromUtf8(dbPath));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            m_lastError = db.lastError().text();
        } else {
            // IMMEDIATE takes the write lock at once, so two writers wait for each other
            // instead of failing halfway.
            ok = !transaction || runPlain(db, QStringLiteral("BEGIN IMMEDIATE"), &m_lastError);
            QStringList readColumns;
            QStringList readValues;
            int affected = -1;
            for (const Statement &statement : statements) {
                if (!ok)
                    break;
                QSqlQuery query(db);
                query.setForwardOnly(true);
                if (!query.prepare(QString::fromUtf8(statement.sql))) {
                    m_lastError = query.lastError().text();
                    ok = false;
                    break;
                }
                for (const QVariant &value : statement.values)
                    query.addBindValue(value);
                if (!query.exec()) {
                    m_lastError = query.lastError().text();
                    ok = false;
                    break;
                }
                if ((values || typed) && query.isSelect()) {
                    if (typed) {
                        const QSqlRecord record = query.record();
                        for (int i = 0; i < record.count(); ++i)
                            typed->columns.append(record.fieldName(i));
                    }
                    while (query.next()) {
                        const QSqlRecord record = query.record();
                        if (typed) {
                            QVariantList row;
                            for (int i = 0; i < record.count(); ++i)
                                row.append(query.value(i));
                            typed->rows.append(row);
                        }
                        for (int i = 0; i < record.count(); ++i) {
                            readColumns.append(record.fieldName(i));
                            const QVariant cell = query.value(i);
                            readValues.append(cell.isNull() ? QString() : cell.toString());
                        }
                    }
                    if (query.lastError().isValid()) {
                        m_lastError = query.lastError().text();
                        ok = false;
                        break;
                    }
                }
                affected = query.numRowsAffected();
            }
            if (transaction) {
                if (ok)
                    ok = runPlain(db, QStringLiteral("COMMIT"), &m_lastError);
                if (!ok)
                    runPlain(db, QStringLiteral("ROLLBACK"), nullptr);
            }
            if (ok) {
                m_rowsAffected = affected;
                if (columns)
                    *columns = readColumns;
                if (values)
                    *values = readValues;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

#include "profile/utilities_profilelist.h"

#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/qtsqlite.h"

#include <QSet>

namespace Utilities {

namespace {

QByteArray databasePath()
{
    // The folder is normally prepared at start-up; a list written before that still lands.
    return (ensureFolder(getKexoraConfigPath()) + QStringLiteral("/DataCache.db")).toUtf8();
}

QByteArray quotedTable(const QString &editionId, const QString &modelKey)
{
    return QtSQLite::quoteIdentifier(displayProfileTableName(editionId, modelKey)).toUtf8();
}

// Every operation makes sure the model's table exists: start-up creates it only for the model
// that is current then, and a list of another model would otherwise never be kept.
QtSQLite::Statement createTable(const QByteArray &table)
{
    return {"CREATE TABLE IF NOT EXISTS " + table + " (\"Profile\" TEXT)", {}};
}

QList<QString> withoutRepeats(const QList<QString> &list)
{
    QList<QString> result;
    QSet<QString> seen;
    for (const QString &entry : list) {
        if (seen.contains(entry))
            continue;
        seen.insert(entry);
        result.append(entry);
    }
    return result;
}

bool replaceRows(const QByteArray &table, const QList<QString> &rows)
{
    QList<QtSQLite::Statement> statements{createTable(table), {"DELETE FROM " + table, {}}};
    const QByteArray insert = "INSERT INTO " + table + " (\"Profile\") VALUES (?)";
    for (const QString &row : rows)
        statements.append({insert, {row}});
    return QtSQLite().executeInTransaction(databasePath(), statements);
}

bool runOne(const QByteArray &table, const QByteArray &sql, const QVariantList &values)
{
    return QtSQLite().executeInTransaction(databasePath(), {createTable(table), {sql, values}});
}

} // namespace

QString displayProfileTableName(const QString &editionId, const QString &modelKey)
{
    if (modelKey == editionId)
        return modelKey + QStringLiteral("Device");
    return modelKey;
}

QString findDisplayProfileModel(const QString &editionId, const QString &entry)
{
    QStringList columns;
    QStringList tables;
    if (!QtSQLite().selectByGetTable(databasePath(),
                                     "SELECT \"name\" FROM sqlite_master WHERE \"type\" = 'table' ORDER BY \"name\"",
                                     columns, tables))
        return QString();
    QString found;
    for (const QString &table : std::as_const(tables)) {
        // The edition's own table holds the displayed devices, not profiles.
        if (table == editionId)
            continue;
        QStringList values;
        const QByteArray quoted = QtSQLite::quoteIdentifier(table).toUtf8();
        if (!QtSQLite().selectByGetTable(databasePath(), "SELECT 1 FROM " + quoted + " WHERE \"Profile\" = ? LIMIT 1",
                                         columns, values, {entry})
            || values.isEmpty())
            continue;
        const QString modelKey = table == editionId + QStringLiteral("Device") ? editionId : table;
        if (!found.isEmpty() && found != modelKey)
            return QString();
        found = modelKey;
    }
    return found;
}

QList<QString> getDisplayProfileList(const QString &editionId, const QString &modelKey,
                                     const QList<QString> &defaultList)
{
    const QByteArray table = quotedTable(editionId, modelKey);
    QtSQLite sqlite;
    QStringList columns;
    QStringList values;
    const bool read = sqlite.executeSqlCmdBySetup(databasePath(), createTable(table).sql)
        && sqlite.selectByGetTable(databasePath(), "SELECT \"Profile\" FROM " + table + " ORDER BY rowid",
                                   columns, values);
    if (!values.isEmpty())
        return withoutRepeats(values);
    // Only a list that was read as empty is seeded: a database that cannot be read must not
    // lose the stored order.
    if (read)
        replaceRows(table, defaultList);
    return defaultList;
}

bool updateDisplayProfileList(const QString &editionId, const QString &modelKey,
                              const QList<QString> &list)
{
    return replaceRows(quotedTable(editionId, modelKey), withoutRepeats(list));
}

bool insertDisplayProfileItem(const QString &editionId, const QString &modelKey, const QString &entry)
{
    const QByteArray table = quotedTable(editionId, modelKey);
    return runOne(table, "INSERT INTO " + table + " (\"Profile\") VALUES (?)", {entry});
}

bool deleteDisplayProfileItem(const QString &editionId, const QString &modelKey, const QString &entry)
{
    const QByteArray table = quotedTable(editionId, modelKey);
    return runOne(table, "DELETE FROM " + table + " WHERE \"Profile\" = ?", {entry});
}

bool updateDisplayProfileItem(const QString &editionId, const QString &modelKey,
                              const QString &newEntry, const QString &oldEntry)
{
    const QByteArray table = quotedTable(editionId, modelKey);
    return runOne(table, "UPDATE " + table + " SET \"Profile\" = ? WHERE \"Profile\" = ?",
                  {newEntry, oldEntry});
}

QList<QString> getDisplayProfileList(const QString &modelKey, const QList<QString> &defaultList)
{
    return getDisplayProfileList(KXCoreConfiguration::getSoftwareUUID(), modelKey, defaultList);
}

bool updateDisplayProfileList(const QString &modelKey, const QList<QString> &list)
{
    return updateDisplayProfileList(KXCoreConfiguration::getSoftwareUUID(), modelKey, list);
}

bool insertDisplayProfileItem(const QString &modelKey, const QString &entry)
{
    return insertDisplayProfileItem(KXCoreConfiguration::getSoftwareUUID(), modelKey, entry);
}

bool deleteDisplayProfileItem(const QString &modelKey, const QString &entry)
{
    return deleteDisplayProfileItem(KXCoreConfiguration::getSoftwareUUID(), modelKey, entry);
}

bool updateDisplayProfileItem(const QString &modelKey, const QString &newEntry, const QString &oldEntry)
{
    return updateDisplayProfileItem(KXCoreConfiguration::getSoftwareUUID(), modelKey, newEntry, oldEntry);
}

} // namespace Utilities

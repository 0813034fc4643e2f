#include "profile/utilities_profilelist.h"

#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/qtsqlite.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace Utilities {

namespace {

QByteArray databasePath()
{
    // The folder is normally prepared at start-up; a list written before that still lands.
    return getCacheDatabasePath().toUtf8();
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

bool updateDisplayProfileList(const QString &editionId, const QString &modelKey, const QList<QString> &list)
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

bool updateDisplayProfileItem(const QString &editionId, const QString &modelKey, const QString &newEntry,
                              const QString &oldEntry)
{
    const QByteArray table = quotedTable(editionId, modelKey);
    return runOne(table, "UPDATE " + table + " SET \"Profile\" = ? WHERE \"Profile\" = ?", {newEntry, oldEntry});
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

namespace {

// Why the database cannot be used, empty when it can.
QString cacheDatabaseFault(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    if (!info.isFile())
        return QStringLiteral("something that is not a file is in its place");
    QtSQLite sqlite;
    QStringList columns;
    QStringList values;
    if (!sqlite.selectByGetTable(path.toUtf8(), "PRAGMA quick_check", columns, values))
        return sqlite.lastError().isEmpty() ? QStringLiteral("it cannot be read") : sqlite.lastError();
    if (values != QStringList{QStringLiteral("ok")})
        return values.join(QStringLiteral("; ")).left(300);
    return QString();
}

// Each main profile's keypad, as its manifest names it, oldest profile first.
QHash<QString, QList<QString>> profilesByModel()
{
    QHash<QString, QList<QString>> lists;
    const QDir root(getKexoraProfilePath());
    QList<std::pair<qint64, QFileInfo>> dated;
    for (const QFileInfo &entry :
         root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        if (!entry.fileName().endsWith(QLatin1String(".kxProfile")))
            continue;
        const QDateTime born = entry.birthTime().isValid() ? entry.birthTime() : entry.lastModified();
        dated.append({born.toMSecsSinceEpoch(), entry});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &entry : std::as_const(dated)) {
        QFile manifest(QDir(entry.second.absoluteFilePath()).filePath(QStringLiteral("manifest.json")));
        if (!manifest.open(QIODevice::ReadOnly))
            continue;
        const QString model =
            QJsonDocument::fromJson(manifest.readAll()).object().value(QLatin1String("DeviceUUID")).toString();
        if (!model.isEmpty())
            lists[model].append(entry.second.fileName());
    }
    return lists;
}

} // namespace

CacheDatabaseCheck checkCacheDatabase(const QString &editionId)
{
    const QString path = getCacheDatabasePath();
    if (path.isEmpty())
        return CacheDatabaseCheck::Failed;
    const QString fault = cacheDatabaseFault(path);
    if (fault.isEmpty())
        return CacheDatabaseCheck::Sound;
    const QString kept = keepDamagedBeside(path);
    if (kept.isEmpty()) {
        qWarning().noquote() << "The cache database is damaged (" << fault << ") and cannot be set aside:" << path;
        return CacheDatabaseCheck::Failed;
    }
    // Its journal belongs to the damaged file, never to the new one.
    for (const QString &suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + suffix))
            renameSafely(path + suffix, kept + suffix);
    }
    const QHash<QString, QList<QString>> lists = profilesByModel();
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it)
        updateDisplayProfileList(editionId, it.key(), it.value());
    qWarning().noquote() << "The cache database was damaged (" << fault << "); it is kept as" << kept
                         << "and was made again from the profile folders (" << lists.size() << "keypads)";
    return CacheDatabaseCheck::Rebuilt;
}

} // namespace Utilities

#include "edition/kxcoreconfiguration.h"

#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "kxlibrary/qtsqlite.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

// The displayed devices of an edition live in "DataCache.db", in a table named after the edition
// id with the columns "Device" and "serialNumber". Names and serial numbers are always bound
// values; the table name is a quoted identifier.

namespace {

QByteArray databasePath()
{
    return Utilities::getCacheDatabasePath().toUtf8();
}

QByteArray statement(const QString &text, const QString &editionId)
{
    return text.arg(QtSQLite::quoteIdentifier(editionId)).toUtf8();
}

// (model key, serial number) of every displayed device, for the start-up information of plugins.
// Kept while the table is unchanged; every change made here forgets it.
QMutex pairsMutex;
QList<QPair<QString, QString>> devicePairs;

void forgetDevicePairs()
{
    QMutexLocker locker(&pairsMutex);
    devicePairs.clear();
}

// Support is decided on the model's display name; a name no model has is judged as it is.
bool isShownNameSupported(const QString &name)
{
    const QString modelKey = KXCoreConfiguration::getDeviceByShownName(name);
    if (modelKey.isEmpty())
        return KXCoreConfiguration::isSupportThisDevice(name);
    return KXCoreConfiguration::isSupportThisDevice(KXCoreConfiguration::getDeviceInfoName(modelKey));
}

bool insertDevice(const QString &editionId, const QString &name, const QVariant &serialNumber)
{
    QtSQLite sql;
    const bool inserted = sql.executeSqlCmdBySetup(
        databasePath(),
        statement(QStringLiteral("INSERT INTO %1 (\"Device\", \"serialNumber\") VALUES (?, ?)"), editionId),
        {name, serialNumber});
    if (inserted)
        forgetDevicePairs();
    return inserted;
}

} // namespace

QList<QStringList> KXCoreConfiguration::getDisplayDeviceList()
{
    const QString editionId = getSoftwareUUID();
    const QStringList supported = getSupportDevice();
    const QByteArray path = databasePath();

    // Tables of older versions have only the "Device" column.
    {
        QtSQLite sql;
        QStringList columns;
        QStringList values;
        sql.selectByGetTable(path, statement(QStringLiteral("PRAGMA table_info(%1)"), editionId), columns, values);
        if (!values.contains(QStringLiteral("serialNumber"))) {
            QtSQLite alter;
            alter.executeSqlCmdBySetup(path,
                                       statement(QStringLiteral("ALTER TABLE %1 ADD COLUMN \"serialNumber\" TEXT"),
                                                 editionId));
        }
    }

    QStringList columns;
    QStringList values;
    {
        QtSQLite sql;
        sql.selectByGetTable(
            path,
            statement(QStringLiteral("SELECT rowid, \"Device\", \"serialNumber\" FROM %1 ORDER BY rowid"), editionId),
            columns, values);
    }

    QStringList devices;
    QStringList serialNumbers;
    if (values.isEmpty()) {
        // First run of this edition: show the models the edition supports.
        QList<QtSQLite::Statement> inserts;
        for (const QString &supportedName : supported) {
            const QString name = currentShownName(supportedName);
            inserts.append({statement(QStringLiteral("INSERT INTO %1 (\"Device\") VALUES (?)"), editionId), {name}});
            devices << name;
            serialNumbers << QString();
        }
        if (!inserts.isEmpty()) {
            QtSQLite sql;
            if (sql.executeInTransaction(path, inserts))
                forgetDevicePairs();
        }
    } else {
        QStringList refused;
        // Rows written by earlier versions are brought to the current form of the name; a row
        // that then repeats one above it goes.
        QList<QtSQLite::Statement> rewrites;
        for (qsizetype i = 0; i + 2 < values.size(); i += 3) {
            const QString &rowId = values.at(i);
            const QString &device = values.at(i + 1);
            const QString &serialNumber = values.at(i + 2);
            if (!isShownNameSupported(device)) {
                if (!refused.contains(device))
                    refused << device;
                continue;
            }
            const QString name = currentShownName(device);
            bool repeated = false;
            for (qsizetype j = 0; j < devices.size(); ++j)
                repeated = repeated || (devices.at(j) == name && serialNumbers.at(j) == serialNumber);
            if (repeated) {
                rewrites.append({statement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?"), editionId), {rowId}});
                continue;
            }
            if (name != device)
                rewrites.append({statement(QStringLiteral("UPDATE %1 SET \"Device\" = ? WHERE rowid = ?"), editionId),
                                 {name, rowId}});
            devices << name;
            serialNumbers << serialNumber;
        }
        if (!rewrites.isEmpty()) {
            QtSQLite sql;
            if (sql.executeInTransaction(path, rewrites))
                forgetDevicePairs();
        }
        // A device the edition no longer supports leaves the list. When the edition's own list
        // cannot be read, nothing is judged reliably and the rows stay.
        if (!supported.isEmpty()) {
            for (const QString &device : std::as_const(refused)) {
                QtSQLite sql;
                if (sql.executeSqlCmdBySetup(
                        path, statement(QStringLiteral("DELETE FROM %1 WHERE \"Device\" = ?"), editionId), {device}))
                    forgetDevicePairs();
            }
        }
    }

    // The current device is always offered.
    const QString currentModel = Utilities::getCurrentDevice();
    const QString serialNumber = Utilities::getCurrentSerialNumber();
    const QString name = getDeviceShownName(currentModel, serialNumber);
    if (isSupportThisDevice(getDeviceInfoName(currentModel)) && !name.isEmpty() && !devices.contains(name)) {
        devices << name;
        serialNumbers << serialNumber;
        insertDevice(editionId, name, serialNumber);
    }

    return {devices, serialNumbers};
}

bool KXCoreConfiguration::updateDisplayDeviceList(const QString &deviceName, const QString &serialNumber)
{
    if (deviceName.isEmpty())
        return false;
    const QString name = currentShownName(deviceName);
    const QList<QStringList> list = getDisplayDeviceList();
    const QStringList &devices = list.at(0);
    const QStringList &serialNumbers = list.at(1);
    for (qsizetype i = 0; i < devices.size() && i < serialNumbers.size(); ++i) {
        if (devices.at(i) == name && serialNumbers.at(i) == serialNumber)
            return false;
    }
    return insertDevice(getSoftwareUUID(), name, serialNumber);
}

bool KXCoreConfiguration::changeDisplayDevice(const QString &currentName, const QString &newName)
{
    if (currentName.isEmpty() || newName.isEmpty())
        return false;
    // Rows of either form of the current name are renamed, and always to the current form.
    const QString current = currentShownName(currentName);
    QtSQLite sql;
    const bool renamed = sql.executeSqlCmdBySetup(
        databasePath(),
        statement(QStringLiteral("UPDATE %1 SET \"Device\" = ? WHERE \"Device\" = ? OR \"Device\" = ?"),
                  getSoftwareUUID()),
        {currentShownName(newName), currentName, current});
    if (renamed)
        forgetDevicePairs();
    return renamed;
}

QList<QPair<QString, QString>> KXCoreConfiguration::getDeviceUUIDandSerialNumber()
{
    {
        QMutexLocker locker(&pairsMutex);
        if (!devicePairs.isEmpty())
            return devicePairs;
    }
    const QList<QStringList> list = getDisplayDeviceList();
    const QStringList &devices = list.at(0);
    const QStringList &serialNumbers = list.at(1);
    QList<QPair<QString, QString>> pairs;
    if (!devices.isEmpty() && !serialNumbers.isEmpty()) {
        for (qsizetype i = 0; i < devices.size() && i < serialNumbers.size(); ++i)
            pairs.append({getDeviceByShownName(devices.at(i)), serialNumbers.at(i)});
    }
    QMutexLocker locker(&pairsMutex);
    if (devicePairs.isEmpty())
        devicePairs = pairs;
    return devicePairs;
}

QString KXCoreConfiguration::extractName(const QString &name)
{
    static const QRegularExpression serialEnding(
        QRegularExpression::anchoredPattern(QStringLiteral("(.*)_[A-Za-z0-9]{4}")));
    const QRegularExpressionMatch match = serialEnding.match(name);
    return match.hasMatch() ? match.captured(1) : name;
}

bool KXCoreConfiguration::isSoftwareRunning()
{
    QtSQLite sql;
    QStringList columns;
    QStringList values;
    sql.selectByGetTable(databasePath(),
                         QByteArrayLiteral(
                             "SELECT \"name\" FROM sqlite_master WHERE \"type\" = 'table' AND \"name\" = ?"),
                         columns, values, {getSoftwareUUID()});
    return !values.isEmpty();
}

#pragma once

#include <QList>
#include <QString>

// Displayed profile lists: the order in which a device model's profiles are shown, kept in
// "DataCache.db" in the config folder, one table per model key with one text column "Profile".
// The edition id comes first because a model key equal to it names its table with a "Device"
// suffix (the table named by the edition id itself holds the displayed devices).
namespace Utilities {

// The stored list without repeats; when nothing is stored, stores the default list (repeats kept)
// and returns it unchanged. When the database cannot be read, returns the default list and
// writes nothing.
QList<QString> getDisplayProfileList(const QString &editionId, const QString &modelKey,
                                     const QList<QString> &defaultList);
// Replaces the stored list by the given one without repeats, all or nothing.
bool updateDisplayProfileList(const QString &editionId, const QString &modelKey, const QList<QString> &list);
// Appends one entry.
bool insertDisplayProfileItem(const QString &editionId, const QString &modelKey, const QString &entry);
// Removes every row equal to the entry.
bool deleteDisplayProfileItem(const QString &editionId, const QString &modelKey, const QString &entry);
// Renames every row equal to the old entry in place.
bool updateDisplayProfileItem(const QString &editionId, const QString &modelKey, const QString &newEntry,
                              const QString &oldEntry);

// The same for the running edition (KXCoreConfiguration::getSoftwareUUID).
QList<QString> getDisplayProfileList(const QString &modelKey, const QList<QString> &defaultList);
bool updateDisplayProfileList(const QString &modelKey, const QList<QString> &list);
bool insertDisplayProfileItem(const QString &modelKey, const QString &entry);
bool deleteDisplayProfileItem(const QString &modelKey, const QString &entry);
bool updateDisplayProfileItem(const QString &modelKey, const QString &newEntry, const QString &oldEntry);

// Name of the model's table, unquoted.
QString displayProfileTableName(const QString &editionId, const QString &modelKey);

// The model key whose stored list holds the entry; empty when no list does, or more than one.
// Reads only: no table is made or seeded.
QString findDisplayProfileModel(const QString &editionId, const QString &entry);

// The health of "DataCache.db", checked when the program opens it at start. A database that
// cannot be read whole (cut short, overwritten, damaged pages, something else in its place) is
// kept beside it as "DataCache.db.broken-<time>" and made again: the displayed profile lists
// from the profile folders (each main profile under its keypad, oldest first); what only the
// database knew comes back as the user sets it again.
enum class CacheDatabaseCheck {
    Sound,   // read without fault, or not there yet
    Rebuilt, // damaged; kept aside and made again
    Failed,  // damaged, and it could not be set aside
};
CacheDatabaseCheck checkCacheDatabase(const QString &editionId);

} // namespace Utilities

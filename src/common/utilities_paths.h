#pragma once

#include <QString>

// Application-data folders, the settings file and the file-dialog folder records.
namespace Utilities {

QString getAppDataLocation();
QString getKexoraConfigPath();
QString getKexoraConfigFilePath();
QString getKexoraPluginsPath();
QString getKexoraIconsPath();
QString getKexoraProfilePath();
QString getKexoraAudioPath();
QString getKexoraImagesPath();
QString getKexoraStoreCachePath();
QString getKexoraUpdatePath();
QString getKexoraNumberkeypadPath();
QString getKexoraMotionGraphPath();

// Folder to show first in a dialog, always ending in a separator.
QString getSaveFilePath();
QString getOpenFilePath();
QString getSelectAudioFilePath();
// An empty location leaves the stored record as it was.
void saveSaveFilePath(const QString &location);
void saveOpenFilePath(const QString &location);
void saveSelectAudioFilePath(const QString &location);

// The cache database ("DataCache.db" in the config folder), its folder made when missing. Empty
// where a link leads out of the application data: the database library opens files by name, so
// it gets none there and nothing is written (one log line).
QString getCacheDatabasePath();

// Like the folder getters, but creates the folder first; for writers into folders that
// start-up does not prepare ("keypad", "motionGraphLib").
QString ensureFolder(const QString &folder);

} // namespace Utilities

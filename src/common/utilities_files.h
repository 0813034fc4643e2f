#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QObject;

// Files, folders and opening URLs, files and applications.
//
// Copy and delete operations report through their result. Opening operations return nothing:
// a refusal leaves a log line. Those marked "returns at once" do their work on a short-lived
// thread of their own.
namespace Utilities {

// Copies one file. Equal paths (or two spellings of the same file) give true and copy nothing;
// with the overwrite flag an existing target is removed first. A missing target folder is not
// created.
bool copyFileToPath(QString source, QString target, bool overwrite);

// Copies a folder's visible files and folders (hidden ones stay behind) into the target folder,
// created with its parents when missing. Without the overwrite flag existing files are kept.
// False when the source is missing, the target cannot be created, the target lies inside the
// source, or any file could not be copied (the rest is copied all the same).
bool copyDirectoryFiles(const QString &sourceFolder, const QString &targetFolder, bool overwrite);

// Whether the folder holds anything, hidden entries included.
bool judgeDir(QDir dir);

// Removes the folder with everything in it, read-only files included. Links are removed, never
// followed; a link given as the folder is removed alone. Parent folders stay. Like the removals
// below, it takes along what waited to be written there (KXPendingWrites).
void deleteDir(const QString &folder);

// Remove a file (deleteFile), a folder with its contents (deleteFolder), or either. A link is
// removed as a link. False for an empty path, nothing at the path, or the wrong kind.
bool deleteFileOrFolder(const QString &path);
bool deleteFile(const QString &path);
bool deleteFolder(const QString &path);

// For paths that come from stored or outside data: whether the path, its parent folders'
// links resolved, lies strictly inside the folder; and deletion only when it does (a link
// there is removed as a link). The folder defaults to the application-data location.
bool isPathInsideFolder(const QString &path, const QString &folder);
// Whether a folder of `folders` holds the path (its folders resolved) and `accept` takes it. The
// folders are looked at in their order, each only when none before was taken.
bool someFolderHolds(const QString &path, const QStringList &folders,
                     const std::function<bool(const QString &folder)> &accept);
bool deleteStoredPath(const QString &path, const QString &allowedFolder = QString());

// Background request (returns at once): 1 POST and 3 PUT with an empty body, 4 DELETE, any
// other code GET; the content type is "application/json". The caller's address is trimmed.
void sendHttpReqult(QString &address, qint32 methodCode);

// Hears on the main thread whether the desktop opened what it was given; not called once its
// context object is gone.
using OpenOutcome = std::function<void(bool opened)>;

// Opens a web address (returns at once). Without a scheme the https form is tried first. When
// the desktop does not open it, the user is told in a message over the active window, unless
// the caller gives an outcome and answers for it itself.
void openWebUrl(const QString &address);
// Opens a web address in a chosen browser (a desktop entry or a program); an empty browser
// path opens it as above, an unusable one in the default browser.
void openWebUrl(const QString &address, const QString &browserPath);
void openWebUrl(const QString &address, const QString &browserPath, QObject *context, OpenOutcome outcome);
// For addresses that come from plugins: opens only http and https addresses (returns at once);
// false, with a log line, for any other. One the desktop does not open is told as above.
bool openWebUrlFromPlugin(const QString &address);

// Opens a path: without arguments as a file, with arguments as an application that gets them.
// The run-as-command and show-state flags have no effect on this platform.
void openFile(const QString &path, bool runAsCommand, const QStringList &arguments, bool showState);
// Opens a local path or "file:" address with the desktop (returns at once); a desktop entry
// of an application starts that application.
void openFileUrl(const QString &path);
void openFileUrl(const QString &path, QObject *context, OpenOutcome outcome);

// Splits a command line at blanks; double quotes and apostrophes group, no escapes.
QStringList splitCommandLineArguments(const QString &commandLine);

// Always false on this platform.
bool checkApplicationLaunchState(const QString &applicationPath);

// Starts a program as a child in its own folder, waiting up to 30 s for it to start.
void openExecutableFile(const QString &programPath, const QStringList &arguments);

// The programs that shortcut files (".lnk") in the folder and its sub-folders lead to.
QStringList findLnkFiles(const QString &folder);

} // namespace Utilities

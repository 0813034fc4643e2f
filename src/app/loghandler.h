#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>

// The log of a run: every Qt message of every thread, but debug output, is appended to the log
// file of the run in the application-data folder "logs", one line per message:
//     [yyyy-MM-dd hh:mm:ss.zzz] Info: text<CR><LF>
// A file that has reached 10 MiB is continued in a new piece. A run keeps at most five files
// (the first, with the start, and the four newest pieces): older pieces are removed as new ones
// begin, so a flood of messages cannot fill the disk. The file is opened and closed around each
// line, so every written line is on disk even when the process dies.

// Start time of the run ("yyyy-MM-dd-hh-mm-ss"); names the run's log files. Set once, before
// the handler is installed.
extern QString logFileName;
// Index the next piece will take; after n roll-overs it is n + 1, the number of files of the run.
extern std::atomic<int> logFileIndex;

// The process's message handler (install with qInstallMessageHandler).
void outputMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

namespace KXLog {

constexpr qint64 pieceSize = 10485760;
// Files one run keeps at most: the first file and the newest pieces.
constexpr int maxRunFiles = 5;

// "<application data>/logs/".
QString logFolder();
// "log-<run>.txt" and "log-<run>-<index>.txt".
QString firstFileName(const QString &run);
QString pieceFileName(const QString &run, int index);

// Starts a run: sets logFileName, puts logFileIndex back to 1 and forgets any piece.
void beginRun(const QString &run);

// The line written for a message: empty for debug output and for the few library messages that
// are never written. Values of tokens, passwords and other secrets are masked.
QString formatLine(QtMsgType type, const QString &message, const QDateTime &time);

// The text with the values of secrets ("token=...", "\"password\": \"...\"", an authorization
// header, ...) replaced by "***".
QString redactSecrets(const QString &text);

// The log files of a run that exist in the folder, in order: the first file, then its pieces by
// index (the oldest pieces of a long run are gone).
QStringList runFiles(const QString &folder, const QString &run);

// Removes the log files of all runs but the newest `keepRuns` (the current run is always kept).
// Returns the number of files removed.
int pruneOldRuns(const QString &folder, int keepRuns);

} // namespace KXLog

#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <functional>

class QImage;

// The one road by which the program writes into its files. A whole file is replaced in one step
// (a fresh file beside the target, renamed over it), so a full disk, a kill or a crash leaves
// either the old file or the new one; files written piece by piece (logs) and folders go through
// the same checks. Inside the application data a path is followed only where it stays inside: a
// folder or a file that is a link leading out of the data is refused with one log line, and the
// file is opened in the checked folder itself, never through a link.
namespace Utilities {

struct WriteOutcome
{
    bool ok = false;
    int errorNumber = 0; // errno of the step that failed; 0 when refused for a link
    bool refusedLink = false;
    // The file's folder is not there (and nothing was refused): a folder that was removed.
    bool folderMissing = false;
    QString folder; // the folder written into
    QString link;   // the link that was refused
    QString reason; // in words: "no space left on the device", "read-only", ...
};

// Permissions default to the owner's alone (the data is the user's).
WriteOutcome writeFileSafely(const QString &path, const QByteArray &bytes,
                             QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);

// The same, as a yes or no.
bool writeFileAtomically(const QString &path, const QByteArray &bytes,
                         QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);

// Opens a file for writing with the open(2) flags given (O_APPEND, O_CREAT, ...), after the same
// checks: the descriptor, or -1 with *outcome saying why. The caller closes it.
int openFileSafely(const QString &path, int flags, QFileDevice::Permissions permissions, WriteOutcome *outcome);

// The same for a QFile, which keeps a name (the checked one): made when missing in the checked
// folder, then opened with the mode. False with *outcome (when given) saying why.
bool openFileSafely(QFile &file, QIODevice::OpenMode mode,
                    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner,
                    WriteOutcome *outcome = nullptr);

// Copies a file to a new file at the target (nothing may be there), with the source's mode,
// after the same checks. A copy cut short is removed.
WriteOutcome copyFileSafely(const QString &source, const QString &target);

// Makes one folder (its parent must be there), after the same checks. A folder already there
// is no failure.
WriteOutcome makeFolderSafely(const QString &path, QFileDevice::Permissions permissions = QFileDevice::ReadOwner
                                                                                          | QFileDevice::WriteOwner
                                                                                          | QFileDevice::ExeOwner);

// Makes the folder and whichever of its parents are missing: in the application data each as
// makeFolderSafely does (a folder there already is no failure, unless it lies behind a link
// leading out of the data), elsewhere as the system makes folders.
WriteOutcome makeFoldersSafely(const QString &path, QFileDevice::Permissions permissions = QFileDevice::ReadOwner
                                                                                           | QFileDevice::WriteOwner
                                                                                           | QFileDevice::ExeOwner);

// The folders from the first one `there` down to `path`, outermost first: those a folder's
// making must make. `there` is asked of `path` and of each parent in turn.
QStringList missingFolders(const QString &path, const std::function<bool(const QString &)> &there);

// Renames a file or a folder in one step, after the same checks of both folders; the entries
// themselves are moved, a link at either end is never followed.
WriteOutcome renameSafely(const QString &from, const QString &to);

// Where a damaged file is kept: beside itself as "<file>.broken-<time>".
QString damagedCopyName(const QString &path);
// Moves a damaged file aside to its damagedCopyName, so that what it still holds is never
// written over and the next start does not meet it again. Returns where it went, empty when it
// could not be moved.
QString keepDamagedBeside(const QString &path);

// A picture in the format its name ends with (or the one given; PNG when neither is known),
// empty when it cannot be encoded; and written whole as writeFileSafely does.
QByteArray encodedPicture(const QImage &image, const QString &path, const char *format = nullptr, int quality = -1);
// What a picture's save says when the picture could not be encoded.
WriteOutcome unencodedPicture(const QString &path);
WriteOutcome saveImageSafely(const QImage &image, const QString &path, const char *format = nullptr, int quality = -1,
                             QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);

// Whether a writer that cannot take a descriptor (a database library, the settings reader, a
// lock or temporary folder of the toolkit, the unpacker) may write at the path: refused, with the log line, where a
// link leads out of the application data.
bool mayWriteAt(const QString &path);

// While one lives on a thread, writes on it that fail say nothing in the log: a write tried
// again, which said why the first time.
class QuietWrites
{
public:
    QuietWrites();
    ~QuietWrites();
    QuietWrites(const QuietWrites &) = delete;
    QuietWrites &operator=(const QuietWrites &) = delete;

private:
    bool m_before;
};

// Why a write into the folder failed with that errno, in words the window shows: no space left,
// a read-only folder or disk, a folder owned by another user.
QString writeFailureReason(int errorNumber, const QString &folder);

} // namespace Utilities

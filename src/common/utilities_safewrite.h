#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// The one road by which the program writes a whole file. The new content replaces the old one in
// one step (a fresh file beside the target, renamed over it), so a full disk, a kill or a crash
// leaves either the old file or the new one. Inside the application data a path is followed only
// where it stays inside: a folder or a file that is a link leading out of the data is refused with
// one log line, and the file is opened in the checked folder itself, never through a link.
namespace Utilities {

struct WriteOutcome
{
    bool ok = false;
    int errorNumber = 0;   // errno of the step that failed; 0 when refused for a link
    bool refusedLink = false;
    QString folder;        // the folder written into
    QString reason;        // in words: "no space left on the device", "read-only", ...
};

// Permissions default to the owner's alone (the data is the user's).
WriteOutcome writeFileSafely(const QString &path, const QByteArray &bytes,
                             QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);

// The same, as a yes or no.
bool writeFileAtomically(const QString &path, const QByteArray &bytes,
                         QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);

// Why a write into the folder failed with that errno, in words the window shows: no space left,
// a read-only folder or disk, a folder owned by another user.
QString writeFailureReason(int errorNumber, const QString &folder);

} // namespace Utilities

#pragma once

#include <QString>
#include <QtGlobal>

// What tells one state of a file from another without reading it: its place on disk, its size and
// its time of change. Readers that keep a file parsed compare stamps to know when to read again.
struct FileStamp
{
    bool exists = false;
    bool regularFile = false; // neither a folder nor a device; follows links
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changedNs = 0;

    bool operator==(const FileStamp &other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size
               && changedNs == other.changedNs;
    }
    bool operator!=(const FileStamp &other) const { return !(*this == other); }

    // The stamp of the file at `path` now; exists is false for a file that cannot be looked at.
    static FileStamp of(const QString &path);
    // The file's time of change says little about a file changed just before it was read: the
    // clock that stamps files moves in steps, and a second change within the same step of the
    // same size would keep the stamp. A copy read at `readNs` (the real-time clock) is trusted
    // only when the change lies a good while before it.
    bool settledBefore(qint64 readNs) const;
    // The real-time clock in nanoseconds, as the file stamps are.
    static qint64 nowNs();
};

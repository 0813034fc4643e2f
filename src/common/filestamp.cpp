/*
 * Builds file stamps from stat() and judges them against the real-time clock, with both times in
 * nanoseconds since the epoch so that they can be subtracted.
 */
#include "common/filestamp.h"

#include <QFile>

#include <sys/stat.h>
#include <time.h>

FileStamp FileStamp::of(const QString &path)
{
    FileStamp stamp;
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.regularFile = S_ISREG(info.st_mode);
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    stamp.changedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

bool FileStamp::settledBefore(qint64 readNs) const
{
    // Well above the steps of the clocks that stamp files (a few milliseconds).
    constexpr qint64 margin = 100 * 1000000LL;
    // A file changed at 1000 ms and read at 1050 ms is not settled; read at 1101 ms, it is.
    return readNs - changedNs > margin;
}

qint64 FileStamp::nowNs()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

/*
 * Saves files and folders at once while that works, and otherwise keeps the change in an ordered
 * queue for a later try. add() takes in files and folders: with an empty queue it writes directly,
 * with a filled one it lines up behind what waits, so as not to overtake it. Jobs enter through
 * keepWaiting() and get their turn on the main thread. flushUpTo() works from the oldest entry on
 * and stops at the first that has to go on waiting. One mutex guards the queue and its flags; it
 * is released while an entry is written, a job runs or a signal is sent.
 */
#include "common/pendingwrites.h"

#include "common/utilities_paths.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

#include <limits>

namespace {

bool isInside(const QString &path, const QString &folder)
{
    // The slash matters: without it "/data/ab" would count as inside "/data/a". Both paths have to
    // be in the form key() gives.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Lies above the serials in use, so coveredLocked() looks at the whole queue.
constexpr quint64 anySerial = std::numeric_limits<quint64>::max();

} // namespace

KXPendingWrites &KXPendingWrites::instance()
{
    // Never destroyed: writes may come until the last moment of the process.
    static KXPendingWrites *queue = new KXPendingWrites();
    return *queue;
}

// When no application object exists yet, the queue stays with the thread that made it.
KXPendingWrites::KXPendingWrites()
{
    // Its signals and its work belong to the main thread, whichever thread wrote first.
    if (QCoreApplication *application = QCoreApplication::instance())
        moveToThread(application->thread());
}

QString KXPendingWrites::key(const QString &path)
{
    // Entries are compared as strings, so a path is brought to one form first: "/data/a/../b/"
    // becomes "/data/b". A relative path is resolved against the current folder of this moment,
    // and links are not followed.
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}

bool KXPendingWrites::isMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    // Without an application object any thread passes for the main one, so jobs run in place
    // instead of being posted to an event loop.
    return !application || QThread::currentThread() == application->thread();
}

Utilities::WriteOutcome KXPendingWrites::perform(const Entry &entry) const
{
    switch (entry.kind) {
    case Entry::File: return Utilities::writeFileSafely(entry.path, entry.bytes, entry.permissions);
    case Entry::Folder: return Utilities::makeFolderSafely(entry.path, entry.permissions);
    case Entry::Job: break;
    }
    // A job without work counts as done, so it leaves the queue instead of blocking it.
    if (entry.work)
        return entry.work();
    Utilities::WriteOutcome nothing;
    nothing.ok = true;
    return nothing;
}

// Tells whether an entry older than `before` is still to make the folder that `path` goes into, or
// one above it. With "/d/p" waiting, "/d/p/x.json" and "/d/p/q/x.json" are covered, but "/d/p"
// itself is not, as its parent is "/d". The caller holds m_mutex, as for the other methods ending
// in Locked.
bool KXPendingWrites::coveredLocked(const QString &path, quint64 before) const
{
    const QString parent = QFileInfo(path).absolutePath();
    for (const Entry &entry : m_entries) {
        if (entry.serial < before && entry.kind == Entry::Folder && isInside(parent, entry.path))
            return true;
    }
    return false;
}

// An entry is found again by serial, not by position, because positions shift when entries are
// removed while the mutex is free.
qsizetype KXPendingWrites::indexLocked(quint64 serial) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).serial == serial)
            return i;
    }
    return -1;
}

bool KXPendingWrites::appendLocked(Entry entry)
{
    // Asked before the older content is removed: replacing the only file that waits is not a first
    // failure and is not announced again.
    const bool first = m_entries.isEmpty();
    if (entry.kind == Entry::File) {
        // The newest content supersedes what waited for the same file.
        m_entries.removeIf([&entry](const Entry &old) { return old.kind == Entry::File && old.path == entry.path; });
    }
    // The replacement goes to the end under a new serial. A flush busy with the old content then
    // no longer finds that entry, and comes to the new one in its turn.
    entry.serial = m_nextSerial++;
    m_entries.append(std::move(entry));
    return first;
}

// Takes the mutex itself, so the caller must have released it. Each failure is recorded, but only
// the one that met an empty queue is logged and signalled. The signal goes out unlocked, so a slot
// may call back into the queue.
void KXPendingWrites::tell(const Utilities::WriteOutcome &failure, bool first)
{
    {
        QMutexLocker locker(&m_mutex);
        m_lastFailure = failure;
    }
    if (!first)
        return;
    qWarning().noquote() << "A change could not be saved and waits:" << QDir::toNativeSeparators(failure.folder) << "-"
                         << failure.reason;
    emit saveFailed(QDir::toNativeSeparators(failure.folder), failure.reason);
}

KXPendingWrites::Result KXPendingWrites::add(Entry entry)
{
    Result result;
    quint64 serial = 0;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_entries.isEmpty() || m_flushing) {
            // Behind what waits: written in its turn, never ahead of an older change.
            if (!QFileInfo(QFileInfo(entry.path).absolutePath()).isDir() && !coveredLocked(entry.path, anySerial)) {
                result.outcome.folderMissing = true;
                result.outcome.folder = QFileInfo(entry.path).absolutePath();
                return result;
            }
            // A folder is not queued twice: the older entry keeps its place, ahead of the files
            // that need it.
            if (entry.kind == Entry::Folder) {
                for (const Entry &old : std::as_const(m_entries)) {
                    if (old.kind == Entry::Folder && old.path == entry.path) {
                        result.kept = Kept::Waiting;
                        return result;
                    }
                }
            }
            appendLocked(entry);
            // Further down, 0 means "not queued", and flushUpTo() also starts counting from 0, so
            // serials have to begin above it.
            serial = m_entries.constLast().serial;
        }
    }
    if (serial != 0) {
        // The disk may accept writes again, so the queue is tried at once, up to the first job.
        // When another flush is running this returns immediately and the entry is left to that
        // one.
        flushUpTo(false, false);
        QMutexLocker locker(&m_mutex);
        result.kept = indexLocked(serial) >= 0 ? Kept::Waiting : Kept::Written;
        // The reason handed back is the latest failure recorded, which may belong to an older
        // entry that blocks the queue; only `ok` is set for this one.
        result.outcome = m_lastFailure;
        result.outcome.ok = result.kept == Kept::Written;
        return result;
    }

    // Nothing waits, so the write happens here, on the calling thread and without the mutex.
    result.outcome = perform(entry);
    if (result.outcome.ok) {
        result.kept = Kept::Written;
        return result;
    }
    bool first = false;
    {
        QMutexLocker locker(&m_mutex);
        // A folder that is not there (a profile being removed) holds no change to keep.
        if (result.outcome.folderMissing && !coveredLocked(entry.path, anySerial))
            return result;
        // One attempt is behind it, so flushUpTo() repeats it under QuietWrites.
        entry.tried = true;
        first = appendLocked(entry);
    }
    result.kept = Kept::Waiting;
    tell(result.outcome, first);
    return result;
}

KXPendingWrites::Result KXPendingWrites::write(const QString &path, const QByteArray &bytes,
                                               QFileDevice::Permissions permissions)
{
    Entry entry;
    entry.kind = Entry::File;
    entry.path = key(path);
    entry.bytes = bytes;
    entry.permissions = permissions;
    return add(std::move(entry));
}

KXPendingWrites::Result KXPendingWrites::writeImage(const QString &path, const QImage &image, const char *format,
                                                    int quality, QFileDevice::Permissions permissions)
{
    // Encoding comes first, so what may wait is finished bytes: the image can change afterwards
    // and a retry does not encode again. A picture without bytes is not queued.
    const QByteArray bytes = Utilities::encodedPicture(image, path, format, quality);
    if (bytes.isEmpty()) {
        Result result;
        result.outcome = Utilities::unencodedPicture(path);
        qWarning().noquote() << "Not saved: the picture for" << QDir::toNativeSeparators(path)
                             << "could not be encoded";
        return result;
    }
    return write(path, bytes, permissions);
}

KXPendingWrites::Result KXPendingWrites::writeCopy(const QString &source, const QString &path,
                                                   QFileDevice::Permissions permissions)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        Result result;
        result.outcome.folder = QFileInfo(path).absolutePath();
        result.outcome.reason = file.errorString();
        qWarning().noquote() << "Not copied:" << QDir::toNativeSeparators(source)
                             << "cannot be read:" << file.errorString();
        return result;
    }
    // The content is in memory before it is queued, so the source may change or disappear while
    // the copy waits.
    return write(path, file.readAll(), permissions);
}

KXPendingWrites::Result KXPendingWrites::makeFolder(const QString &path, QFileDevice::Permissions permissions)
{
    Entry entry;
    entry.kind = Entry::Folder;
    entry.path = key(path);
    entry.permissions = permissions;
    return add(std::move(entry));
}

KXPendingWrites::Result KXPendingWrites::makeFolders(const QString &path, QFileDevice::Permissions permissions)
{
    // A folder that waits to be made counts as there: it is made in its turn.
    const QStringList missing = Utilities::missingFolders(key(path), [this](const QString &at) {
        return QFileInfo(at).isDir() || isWaitingFolder(at);
    });
    Result result;
    // This is the answer when no folder is missing; otherwise the loop replaces it with the result
    // of the last folder tried.
    result.kept = isWaitingFolder(path) ? Kept::Waiting : Kept::Written;
    result.outcome.ok = result.kept == Kept::Written;
    // A parent has to come before what it holds, because with a filled queue add() turns away a
    // folder whose parent is neither there nor waiting.
    for (const QString &folder : std::as_const(missing)) {
        result = makeFolder(folder, permissions);
        if (!result.isKept())
            break;
    }
    return result;
}

// Queues the work without running it; `failure` is what the caller already met. The folder becomes
// the entry's path, so forget() on it or on a folder above drops the job. Jobs do not replace one
// another: two calls with the same name leave two entries.
void KXPendingWrites::keepWaiting(const QString &name, const QString &folder, Work work,
                                  const Utilities::WriteOutcome &failure)
{
    Entry entry;
    entry.kind = Entry::Job;
    entry.path = key(folder);
    entry.name = name;
    entry.work = std::move(work);
    bool first = false;
    {
        QMutexLocker locker(&m_mutex);
        first = appendLocked(std::move(entry));
    }
    tell(failure, first);
}

bool KXPendingWrites::waitingContent(const QString &path, QByteArray *bytes) const
{
    const QString wanted = key(path);
    QMutexLocker locker(&m_mutex);
    // Searched from the newest end. When nothing is found, *bytes keeps what it held.
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (it->kind == Entry::File && it->path == wanted) {
            *bytes = it->bytes;
            return true;
        }
    }
    return false;
}

bool KXPendingWrites::isWaitingFolder(const QString &path) const
{
    const QString wanted = key(path);
    QMutexLocker locker(&m_mutex);
    for (const Entry &entry : m_entries) {
        if (entry.kind == Entry::Folder && entry.path == wanted)
            return true;
    }
    return false;
}

void KXPendingWrites::forget(const QString &folder)
{
    // key() leaves an empty name empty, and isInside() would then look for a leading "/", which
    // every absolute Unix path has: the whole queue would go.
    if (folder.isEmpty())
        return;
    const QString removed = key(folder);
    QMutexLocker locker(&m_mutex);
    // Jobs go as well as files and folders. A write already under way is not interrupted;
    // flushUpTo() just finds its entry gone.
    m_entries.removeIf([&removed](const Entry &entry) { return isInside(entry.path, removed); });
}

bool KXPendingWrites::isEmpty() const
{
    QMutexLocker locker(&m_mutex);
    return m_entries.isEmpty();
}

QStringList KXPendingWrites::waitingNames() const
{
    const QString root = key(Utilities::getAppDataLocation());
    QStringList names;
    QMutexLocker locker(&m_mutex);
    for (const Entry &entry : m_entries) {
        if (entry.kind == Entry::Job) {
            names << entry.name;
            continue;
        }
        // Paths below the data folder are shortened: with root "/home/u/data",
        // "/home/u/data/p/x.json" is listed as "p/x.json". The extra 1 skips the slash.
        QString name = entry.path.startsWith(root + QLatin1Char('/')) ? entry.path.mid(root.size() + 1) : entry.path;
        if (entry.kind == Entry::Folder)
            name += QLatin1Char('/');
        names << QDir::toNativeSeparators(name);
    }
    return names;
}

Utilities::WriteOutcome KXPendingWrites::lastFailure() const
{
    QMutexLocker locker(&m_mutex);
    return m_lastFailure;
}

bool KXPendingWrites::flush(bool sayAgain)
{
    return flushUpTo(true, sayAgain);
}

// Requests are merged: while one flush is posted, further calls do nothing. The queued call runs
// in the thread this object lives in, so it needs that thread's event loop.
void KXPendingWrites::scheduleFlush()
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_flushScheduled)
            return;
        m_flushScheduled = true;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                QMutexLocker locker(&m_mutex);
                // Cleared before the flush starts, so a request made while it runs posts another
                // turn instead of being swallowed.
                m_flushScheduled = false;
            }
            flushUpTo(true, false);
        },
        Qt::QueuedConnection);
}

// Returns whether nothing waits any more. With `jobs` false it stops before the first job and may
// run on any thread. With `jobs` true a call from another thread only posts the flush, and the
// returned value describes the queue as it stands.
bool KXPendingWrites::flushUpTo(bool jobs, bool sayAgain)
{
    if (jobs && !isMainThread()) {
        scheduleFlush();
        return isEmpty();
    }
    {
        QMutexLocker locker(&m_mutex);
        // Leaving here keeps allSaved for a flush that found something waiting.
        if (m_entries.isEmpty())
            return true;
        // One flush at a time: what is added meanwhile is written by the one running.
        if (m_flushing)
            return false;
        m_flushing = true;
    }
    // The serial handled last. If 4, 5 and 7 wait and the file of 5 is written anew during its own
    // write, the new content becomes 8 and follows 7.
    quint64 after = 0;
    bool stoppedAtJob = false;
    bool lostSome = false;
    bool failedAgain = false;
    Utilities::WriteOutcome failure;
    for (;;) {
        Entry entry;
        {
            QMutexLocker locker(&m_mutex);
            qsizetype next = 0;
            while (next < m_entries.size() && m_entries.at(next).serial <= after)
                ++next;
            if (next == m_entries.size())
                break;
            // A job runs only when asked for (Retry, quit, the main thread's turn): nothing
            // after it is written ahead of it.
            if (m_entries.at(next).kind == Entry::Job && !jobs) {
                stoppedAtJob = true;
                break;
            }
            // A copy, because the queue may change while the mutex is released. A job may itself
            // call write(): that entry is queued, and the nested flush returns at once because
            // m_flushing is set.
            entry = m_entries.at(next);
            after = entry.serial;
        }
        Utilities::WriteOutcome outcome;
        if (entry.tried && entry.kind != Entry::Job) {
            const Utilities::QuietWrites quiet;
            outcome = perform(entry);
        } else {
            outcome = perform(entry);
        }
        QMutexLocker locker(&m_mutex);
        // This is -1 when the entry was forgotten or superseded during the write, so each removal
        // below tests it.
        const qsizetype index = indexLocked(entry.serial);
        if (outcome.ok) {
            if (index >= 0)
                m_entries.removeAt(index);
        } else if (entry.kind != Entry::Job && outcome.folderMissing && !coveredLocked(entry.path, entry.serial)) {
            if (index >= 0)
                m_entries.removeAt(index);
            lostSome = true;
            qWarning().noquote() << "A change waits no more: its folder was removed:"
                                 << QDir::toNativeSeparators(entry.path);
        } else if (entry.kind == Entry::Job && outcome.errorNumber == 0 && !outcome.refusedLink) {
            // The work told the user itself why it could not be done.
            if (index >= 0)
                m_entries.removeAt(index);
            // An error number or a refused link, by contrast, keeps the job in the queue and ends
            // this flush.
            lostSome = true;
        } else {
            // With 3, 4 and 5 waiting and 4 failing, 3 is gone while 4 and 5 stay.
            failedAgain = true;
            failure = outcome;
            m_lastFailure = outcome;
            if (index >= 0)
                m_entries[index].tried = true;
            // Nothing is written ahead of a change made before it: the rest waits behind.
            break;
        }
    }
    bool empty = false;
    {
        QMutexLocker locker(&m_mutex);
        m_flushing = false;
        empty = m_entries.isEmpty();
    }
    if (stoppedAtJob)
        scheduleFlush();
    if (empty) {
        // One change dropped in this run is enough to hold back allSaved, although nothing waits.
        if (lostSome) {
            qInfo() << "Nothing waits to be saved any more";
        } else {
            qInfo() << "Every change that could not be saved is saved now";
            emit allSaved();
        }
    } else if (sayAgain && failedAgain) {
        // tell() signals only a first failure, so a caller who asked for a retry would otherwise
        // hear nothing when it fails again.
        emit saveFailed(QDir::toNativeSeparators(failure.folder), failure.reason);
    }
    return empty;
}

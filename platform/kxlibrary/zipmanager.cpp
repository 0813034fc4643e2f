/*
 * Packs folders into zip archives and unpacks zip, 7-Zip and tar archives through libarchive.
 * Queued jobs run one after another on a worker thread owned by the object, and their outcome
 * comes back as signals posted to the object's own thread; the "now" variants do the same work on
 * the calling thread. Unpacking goes into a private staging folder first, under limits on bytes,
 * entries and ratio, and reaches the target only by renames once the whole archive has been read.
 * Packing writes through a QSaveFile, so an archive appears under its name only when it is
 * complete. One stop flag, set when the object is destroyed, ends running jobs without a signal.
 */
#include "kxlibrary/zipmanager.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QSaveFile>
#include <QScopeGuard>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <locale.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcZip, "kexora.zipmanager")

constexpr qint64 kChunk = 64 * 1024;
constexpr qint64 kProgressIntervalMs = 100;
// The leading dot keeps the staging folder out of ordinary folder views while a job runs.
const char kStagingPrefix[] = ".kxunpack-";

// Every path handed to a system call or to libarchive's open goes through here, so that it has the
// same bytes Qt itself uses for that file.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Takes the number instead of reading errno, so a value saved earlier can still be described after
// other calls have changed errno.
QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// libarchive converts names through the thread's locale. The worker runs in a UTF-8 locale of its
// own, whatever the process was started with, so names round-trip as UTF-8.
class Utf8ThreadLocale
{
public:
    // The switch holds for the current thread only, so the object has to be created and destroyed
    // on the thread that does the archive work.
    Utf8ThreadLocale()
    {
        for (const char *name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            // Only the character category is set; with no base locale the other categories are
            // those of "C". A name the system lacks gives null and the next one is tried.
            m_locale = newlocale(LC_CTYPE_MASK, name, locale_t(nullptr));
            if (m_locale) {
                // The answer is LC_GLOBAL_LOCALE when the thread had no locale of its own, and
                // handing that back restores exactly that state.
                m_previous = uselocale(m_locale);
                return;
            }
        }
        qCWarning(lcZip) << "no UTF-8 locale available; non-ASCII names may fail";
    }
    ~Utf8ThreadLocale()
    {
        // The calling thread gets back what it had (jobs may also run on the caller's thread).
        if (m_locale) {
            // The thread has to leave the locale before it is freed, because freeing one still in
            // use is undefined.
            uselocale(m_previous ? m_previous : LC_GLOBAL_LOCALE);
            freelocale(m_locale);
        }
    }
    // A copy would free the same locale twice.
    Utf8ThreadLocale(const Utf8ThreadLocale &) = delete;
    Utf8ThreadLocale &operator=(const Utf8ThreadLocale &) = delete;

private:
    locale_t m_locale = locale_t(nullptr);
    locale_t m_previous = locale_t(nullptr);
};

// Calls the report at most once per interval (and always the first time).
class Throttle
{
public:
    bool due()
    {
        if (m_timer.isValid() && m_timer.elapsed() < kProgressIntervalMs)
            return false;
        // The interval counts from the last report let through, not from a fixed grid. Calls at 0,
        // 60, 130 and 200 ms answer true, false, true, false, the last because only 70 ms have
        // passed since 130.
        m_timer.start();
        return true;
    }

private:
    QElapsedTimer m_timer;
};

// ---- Unpacking -----------------------------------------------------------------------------

struct UnpackJob
{
    QString archivePath;
    QString targetFolder;
    // Character set of the entry names; empty means UTF-8.
    QByteArray encoding;
    QString password;
    bool removeArchive = false;
    // Limit for the contents of all files together, not for one file.
    qint64 maxBytes = 0;
    qint64 maxEntries = 0;
    // Largest allowed unpacked size as a multiple of the archive's size; 0 switches this check
    // off, unlike the two limits above.
    double maxRatio = 0;
    // Silences the worker's log line only; the error signal is sent either way.
    bool failureLoggedByCaller = false;
};

// Either ok or cancelled is set, or neither: then the job failed and message says why.
struct UnpackResult
{
    bool ok = false;
    bool cancelled = false;
    QString message;
    // errno of a write that failed (no space, read-only, ...); 0 when the archive was at fault.
    int errorNumber = 0;
    // Names directly under the target that came from the archive, filled only on success.
    QStringList items;
};

using ProgressFn = std::function<void(const QString &, const QString &)>;

// Splits an entry name into plain components. Refuses absolute names and "..". Backslashes count
// as separators: some archivers write them, and "..\x" must not pass as one harmless name.
bool entryComponents(const QString &name, QStringList *parts, QString *why)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.startsWith(QLatin1Char('/'))) {
        *why = QStringLiteral("absolute path refused: %1").arg(name);
        return false;
    }
    // Empty and "." parts drop out, so "./a//b/" gives a and b, and "./" gives no parts at all,
    // which callers have to expect.
    const QStringList raw = n.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : raw) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            *why = QStringLiteral("path leaving the target refused: %1").arg(name);
            // The parts before the ".." have already been appended: "a/../b" fails with "a" in the
            // list. Callers must not use the list after false.
            return false;
        }
        parts->append(part);
    }
    return true;
}

// An entry's name as the archive writes it, UTF-8 where it says so.
QString entryName(struct archive_entry *entry)
{
    const char *raw = archive_entry_pathname_utf8(entry);
    // The UTF-8 form is null when the name cannot be given in UTF-8; the locale's form is tried
    // then. With neither, the result is an empty string, which splits into no components.
    if (!raw)
        raw = archive_entry_pathname(entry);
    return raw ? QString::fromUtf8(raw) : QString();
}

// Creates base/parts[0]/.../parts[count-1] as real folders; an existing link or file in the way
// is an error (nothing is ever followed).
bool makeFolders(const QString &base, const QStringList &parts, int count, QString *why, int *errorNumber = nullptr)
{
    // With the parts a, b, c and a count of 2 this creates base/a and then base/a/b. Callers pass
    // one less than the number of parts for a file, and all of them for a folder.
    QString path = base;
    for (int i = 0; i < count; ++i) {
        path += QLatin1Char('/') + parts.at(i);
        const QByteArray p = native(path);
        // What is unpacked is the user's alone: packages may hold secrets (profiles with
        // passwords), and everything lands in the user's application data.
        if (::mkdir(p.constData(), 0700) == 0)
            continue;
        // Saved at once, because the lstat below may change errno.
        const int error = errno;
        struct stat st;
        // A folder that is already there is the usual case, since entries share parents. lstat
        // looks at the name itself, so a link to a folder does not count as one.
        if (error == EEXIST && ::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        // With EEXIST the number stays 0: a file entry "a" followed by "a/b" is the archive's
        // fault, not the disk's.
        if (errorNumber && error != EEXIST)
            *errorNumber = error;
        *why = error == EEXIST
                   ? QStringLiteral("a file is in the way of folder %1").arg(parts.mid(0, i + 1).join('/'))
                   : QStringLiteral("cannot create folder %1: %2").arg(parts.mid(0, i + 1).join('/'), errnoText(error));
        return false;
    }
    return true;
}

// Writes until everything is taken, since one write may accept only a part: of 65536 bytes it may
// take 40000, and the loop goes on with the other 25536. On false, errno still tells the cause and
// the caller reports it.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            // Interrupted by a signal before anything was written, so the same bytes are tried
            // again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Describes a link itself, not what it points to. On false, errno is left for the caller, and
// checkMerge uses it to tell a missing path from one it cannot inspect.
bool lstatPath(const QString &path, struct stat *st)
{
    return ::lstat(native(path).constData(), st) == 0;
}

QStringList childNames(const QString &folder)
{
    // Hidden and System have to be listed too: an entry left out here would stay in the staging
    // folder and be deleted with it. Sorting by name makes the order of moves repeatable.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                               QDir::Name);
    return names;
}

// Whether the extracted tree at src can go to dst: new names are moved, existing real folders
// are merged into, existing regular files are replaced. Anything else in the way (a link, a
// file where a folder comes, a folder where a file comes) stops the job before anything moves.
bool checkMerge(const QString &src, const QString &dst, const QString &shown, QString *why)
{
    struct stat d;
    if (!lstatPath(dst, &d)) {
        // Nothing is in the way, so the whole subtree can move with one rename and its children
        // need no look.
        if (errno == ENOENT)
            return true;
        *why = QStringLiteral("cannot inspect %1: %2").arg(shown, errnoText(errno));
        return false;
    }
    struct stat s;
    if (!lstatPath(src, &s)) {
        *why = QStringLiteral("cannot inspect extracted %1").arg(shown);
        return false;
    }
    if (S_ISDIR(s.st_mode)) {
        if (!S_ISDIR(d.st_mode)) {
            *why = QStringLiteral("%1 already exists in the target and is not a folder").arg(shown);
            return false;
        }
        // Both sides are folders, so each child is checked in turn. If cfg exists with a.txt in it
        // and the archive brings cfg/a.txt and cfg/sub, the first is compared with the existing
        // file and the second passes as new.
        for (const QString &child : childNames(src)) {
            if (!checkMerge(src + '/' + child, dst + '/' + child, shown + '/' + child, why))
                return false;
        }
        return true;
    }
    // The source is a regular file here, as extractInto creates nothing but files and folders.
    if (!S_ISREG(d.st_mode)) {
        *why = QStringLiteral("%1 already exists in the target and is not a file").arg(shown);
        return false;
    }
    return true;
}

// Moves src to dst as checkMerge allowed. Paths that did not exist before are recorded in placed
// so that a failure can take them back out.
bool doMerge(const QString &src, const QString &dst, QStringList *placed, QString *why)
{
    struct stat d;
    const bool exists = lstatPath(dst, &d);
    // Unless a real folder is already there, a single rename moves src with everything below it.
    // Only for an existing folder does the code go down to the children.
    if (!exists || !S_ISDIR(d.st_mode)) {
        const QByteArray from = native(src);
        const QByteArray to = native(dst);
        // A name that appeared since the check is not overwritten.
        const int rc = exists ? ::rename(from.constData(), to.constData())
                              : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (rc != 0) {
            *why =
                QStringLiteral("cannot move %1 into the target: %2").arg(QFileInfo(dst).fileName(), errnoText(errno));
            return false;
        }
        // Only names new to the target are listed. The caller deletes what the list holds, so a
        // folder that was merged into must not be on it, or the user's other files in it would go
        // too.
        if (!exists)
            placed->append(dst);
        return true;
    }
    for (const QString &child : childNames(src)) {
        if (!doMerge(src + '/' + child, dst + '/' + child, placed, why))
            return false;
    }
    return true;
}

// Does nothing for a path that is already gone, which lets runUnpack call it early and again from
// its scope guard. A link is unlinked itself and its target left alone.
void removeTree(const QString &path)
{
    struct stat st;
    if (!lstatPath(path, &st))
        return;
    if (S_ISDIR(st.st_mode))
        QDir(path).removeRecursively();
    else
        ::unlink(native(path).constData());
}

// Has to run before the archive is opened, since libarchive picks from the readers registered by
// then. Listing and single-file reads pass true for seekableZip, extraction passes false.
void supportFormats(struct archive *a, bool seekableZip)
{
    // The seekable zip reader takes the sizes from the central directory, the archive's own
    // list, instead of from the entries as they stream by.
    if (seekableZip)
        archive_read_support_format_zip_seekable(a);
    else
        archive_read_support_format_zip(a);
    archive_read_support_format_7zip(a);
    archive_read_support_format_tar(a);
    // The filters undo an outer compression, so a tar packed with gzip, bzip2 or xz is read as
    // well as a plain one.
    archive_read_support_filter_gzip(a);
    archive_read_support_filter_bzip2(a);
    archive_read_support_filter_xz(a);
}

// Walks the headers and skips the contents, so nothing is unpacked. On an error the counts
// gathered so far stay in the result and read stays false, so callers must test read before
// trusting the numbers.
ZipManager::Inventory readInventory(const QString &archivePath)
{
    ZipManager::Inventory result;
    result.archiveBytes = QFileInfo(archivePath).size();
    struct archive *a = archive_read_new();
    const auto closer = qScopeGuard([a] { archive_read_free(a); });
    supportFormats(a, true);
    if (archive_read_open_filename(a, native(archivePath).constData(), 10240) != ARCHIVE_OK) {
        result.error = QString::fromUtf8(archive_error_string(a));
        return result;
    }
    for (;;) {
        struct archive_entry *entry = nullptr;
        const int rc = archive_read_next_header(a, &entry);
        if (rc == ARCHIVE_EOF)
            break;
        // libarchive's codes fall as things get worse: OK is 0, a warning -20, a failure -25 and a
        // fatal error -30. Below ARCHIVE_WARN there is no usable entry; a warning still gives one.
        if (rc < ARCHIVE_WARN) {
            result.error = QString::fromUtf8(archive_error_string(a));
            return result;
        }
        ++result.entries;
        // A file whose size the archive does not state adds nothing, so the sum can be lower than
        // what is really unpacked. extractInto counts the written bytes for that reason.
        if (archive_entry_filetype(entry) == AE_IFREG && archive_entry_size_is_set(entry))
            result.unpackedBytes += qMax<qint64>(0, archive_entry_size(entry));
        QStringList parts;
        QString why;
        // A name that entryComponents refuses still counts as an entry but gives no top-level
        // name. The entries "a/x", "a/y" and "b" give 3 entries and the names a and b.
        if (entryComponents(entryName(entry), &parts, &why) && !parts.isEmpty()
            && !result.topLevelNames.contains(parts.first()))
            result.topLevelNames << parts.first();
        archive_read_data_skip(a);
    }
    // Set only after the end of the archive was reached, so a partial list is not taken for a full
    // one.
    result.read = true;
    return result;
}

// Reads one entry into memory, taking the first that matches. An empty file and a failure both
// return an empty array; error is written only on failure, so a caller that must tell them apart
// clears it first and looks at it afterwards.
QByteArray readOneFile(const QString &archivePath, const QString &wanted, qint64 maxBytes, QString *error)
{
    struct archive *a = archive_read_new();
    const auto closer = qScopeGuard([a] { archive_read_free(a); });
    supportFormats(a, true);
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (archive_read_open_filename(a, native(archivePath).constData(), 10240) != ARCHIVE_OK)
        return fail(QString::fromUtf8(archive_error_string(a)));
    // The wanted name is split the same way as the entries' names, so "dir/a.txt" also finds an
    // entry written as "./dir/a.txt" or "dir\a.txt".
    QStringList wantedParts;
    QString why;
    entryComponents(wanted, &wantedParts, &why);
    for (;;) {
        struct archive_entry *entry = nullptr;
        const int rc = archive_read_next_header(a, &entry);
        if (rc == ARCHIVE_EOF)
            return fail(QStringLiteral("no entry %1").arg(wanted));
        if (rc < ARCHIVE_WARN)
            return fail(QString::fromUtf8(archive_error_string(a)));
        QStringList parts;
        // An entry with a refused name is passed over here instead of ending the search, since
        // nothing is written to disk.
        if (archive_entry_filetype(entry) != AE_IFREG || !entryComponents(entryName(entry), &parts, &why)
            || parts != wantedParts) {
            archive_read_data_skip(a);
            continue;
        }
        // A stated size over the limit is refused before any content is read. The check in the
        // loop below covers entries that state no size or a wrong one.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > maxBytes)
            return fail(QStringLiteral("%1 is larger than %2 bytes").arg(wanted).arg(maxBytes));
        QByteArray content;
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        for (;;) {
            const la_ssize_t n = archive_read_data(a, buffer.data(), size_t(buffer.size()));
            if (n < 0)
                return fail(QString::fromUtf8(archive_error_string(a)));
            if (n == 0)
                return content;
            content.append(buffer.constData(), qsizetype(n));
            // Tested after each block, so the memory used goes past maxBytes by one 64 KB block at
            // most.
            if (content.size() > maxBytes)
                return fail(QStringLiteral("%1 is larger than %2 bytes").arg(wanted).arg(maxBytes));
        }
    }
}

// Reads the archive into the (fresh, private) staging folder, entry by entry.
bool extractInto(const UnpackJob &job, const QString &staging, const std::atomic_bool &stop, const ProgressFn &progress,
                 UnpackResult *result)
{
    // What the directory announces is checked before anything is written; what is written is
    // counted again below, so an archive whose directory lies is stopped all the same.
    const qint64 archiveSize = qMax<qint64>(1, QFileInfo(job.archivePath).size());
    // Small outputs are exempt, because a tiny file of repeated text can compress extremely well.
    // With a limit of 100 and an archive of 1000 bytes, 100001 bytes are over the ratio, but they
    // are refused only if that is also above ratioFloorBytes.
    const auto overRatio = [&job, archiveSize](qint64 bytes) {
        return job.maxRatio > 0 && bytes > ZipManager::ratioFloorBytes
               && double(bytes) / double(archiveSize) > job.maxRatio;
    };
    {
        // A list that cannot be read does not end the job: the limits are then enforced by the
        // counters in the loop below.
        const ZipManager::Inventory listed = readInventory(job.archivePath);
        if (listed.read && listed.unpackedBytes > job.maxBytes) {
            result->message =
                QStringLiteral("unpacked size of %1 bytes over %2 bytes").arg(listed.unpackedBytes).arg(job.maxBytes);
            return false;
        }
        if (listed.read && overRatio(listed.unpackedBytes)) {
            result->message = QStringLiteral("unpacks to %1 times its size, more than %2")
                                  .arg(listed.ratio(), 0, 'f', 0)
                                  .arg(job.maxRatio);
            return false;
        }
        if (listed.read && listed.entries > job.maxEntries) {
            result->message = QStringLiteral("more than %1 entries").arg(job.maxEntries);
            return false;
        }
    }

    struct archive *a = archive_read_new();
    const auto closer = qScopeGuard([a] { archive_read_free(a); });
    supportFormats(a, false);

    // Empty, "utf8" and "utf-8" in any case all become "UTF-8", the spelling handed to libarchive.
    QByteArray encoding = job.encoding.trimmed();
    if (encoding.isEmpty() || encoding.compare("utf8", Qt::CaseInsensitive) == 0
        || encoding.compare("utf-8", Qt::CaseInsensitive) == 0)
        encoding = "UTF-8";
    // Set before the archive is opened, so that the first header is already converted with it. An
    // unknown character set ends the job instead of giving garbled names.
    if (archive_read_set_options(a, QByteArray("hdrcharset=" + encoding).constData()) < ARCHIVE_WARN) {
        result->message = QStringLiteral("unsupported file-name encoding %1: %2")
                              .arg(QString::fromLatin1(encoding), QString::fromUtf8(archive_error_string(a)));
        return false;
    }
    if (!job.password.isEmpty())
        archive_read_add_passphrase(a, job.password.toUtf8().constData());

    if (archive_read_open_filename(a, native(job.archivePath).constData(), 10240) != ARCHIVE_OK) {
        result->message = QStringLiteral("cannot open the archive: %1").arg(QString::fromUtf8(archive_error_string(a)));
        return false;
    }

    // Bytes written so far over all files. It never stays above job.maxBytes, so the subtraction
    // in the size check below cannot go negative.
    qint64 total = 0;
    qint64 entries = 0;
    Throttle throttle;
    QByteArray buffer(kChunk, Qt::Uninitialized);

    for (;;) {
        if (stop) {
            result->cancelled = true;
            return false;
        }
        struct archive_entry *entry = nullptr;
        const int rc = archive_read_next_header(a, &entry);
        if (rc == ARCHIVE_EOF)
            break;
        if (rc < ARCHIVE_WARN) {
            result->message = QStringLiteral("damaged archive: %1").arg(QString::fromUtf8(archive_error_string(a)));
            return false;
        }
        // Folders and the archive's own root count as well. With a limit of 2, the third header
        // ends the job.
        if (++entries > job.maxEntries) {
            result->message = QStringLiteral("more than %1 entries").arg(job.maxEntries);
            return false;
        }

        const char *rawName = archive_entry_pathname_utf8(entry);
        if (!rawName)
            rawName = archive_entry_pathname(entry);
        // Unlike in the inventory, a missing name is fatal here, as there would be nowhere to put
        // the entry.
        if (!rawName) {
            result->message = QStringLiteral("an entry name cannot be read");
            return false;
        }
        const QString name = QString::fromUtf8(rawName);

        // Links are never extracted: even one pointing inside could be re-pointed by a later
        // entry of the same archive.
        if (archive_entry_hardlink(entry)) {
            result->message = QStringLiteral("hard link refused: %1").arg(name);
            return false;
        }
        const mode_t type = archive_entry_filetype(entry);
        if (type == AE_IFLNK) {
            result->message = QStringLiteral("symbolic link refused: %1").arg(name);
            return false;
        }
        // Leaves plain files and folders only; devices, pipes and sockets end the job.
        if (type != AE_IFREG && type != AE_IFDIR) {
            result->message = QStringLiteral("special file refused: %1").arg(name);
            return false;
        }

        QStringList parts;
        QString why;
        if (!entryComponents(name, &parts, &why)) {
            result->message = why;
            return false;
        }
        if (parts.isEmpty())
            continue; // the archive's own root, "./"

        if (progress && throttle.due()) {
            // The index -1 asks for the bytes taken from the archive file itself, before
            // decompression, so they compare with archiveSize: 262144 of 1048576 bytes gives 25.
            // The bounds keep the value within 0 to 100.
            const qint64 read = archive_filter_bytes(a, -1);
            progress(name, QString::number(qBound(qint64(0), read * 100 / archiveSize, qint64(100))));
        }

        if (type == AE_IFDIR) {
            if (!makeFolders(staging, parts, parts.size(), &why, &result->errorNumber)) {
                result->message = why;
                return false;
            }
            continue;
        }

        // Compares with what is left of the limit, which avoids adding a huge stated size to
        // total. With a limit of 1000 and 900 written, a file of 150 is refused before it is
        // created.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > job.maxBytes - total) {
            result->message = QStringLiteral("unpacked size over %1 bytes").arg(job.maxBytes);
            return false;
        }
        // An archive need not list its folders, so a file's parents are made here: for "a/b/c.txt"
        // that is a and a/b.
        if (!makeFolders(staging, parts, parts.size() - 1, &why, &result->errorNumber)) {
            result->message = why;
            return false;
        }
        const QString path = staging + '/' + parts.join('/');
        // Only whether the entry is executable survives: 0755 becomes 0700 and 0644 becomes 0600.
        // Special bits such as set-user-ID are dropped.
        const mode_t mode = (archive_entry_perm(entry) & 0111) ? 0700 : 0600;
        // A second entry with the same name replaces the content of the first, as O_TRUNC empties
        // the file. O_NOFOLLOW makes the open fail if the last component is a link.
        const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            result->errorNumber = errno;
            result->message = QStringLiteral("cannot write %1: %2").arg(name, errnoText(errno));
            return false;
        }
        // Belongs to one round of the entry loop, so each file is closed before the next entry,
        // and on every early return too.
        const auto fdCloser = qScopeGuard([fd] { ::close(fd); });
        for (;;) {
            if (stop) {
                result->cancelled = true;
                return false;
            }
            const la_ssize_t n = archive_read_data(a, buffer.data(), size_t(buffer.size()));
            if (n == 0)
                break;
            if (n < 0) {
                result->message =
                    QStringLiteral("cannot read %1: %2").arg(name, QString::fromUtf8(archive_error_string(a)));
                return false;
            }
            // Counted and checked before the block is written, so the block that goes over a limit
            // does not reach the disk.
            total += n;
            if (total > job.maxBytes) {
                result->message = QStringLiteral("unpacked size over %1 bytes").arg(job.maxBytes);
                return false;
            }
            if (overRatio(total)) {
                result->message = QStringLiteral("unpacks to more than %1 times its size").arg(job.maxRatio);
                return false;
            }
            if (!writeAll(fd, buffer.constData(), n)) {
                result->errorNumber = errno;
                result->message = QStringLiteral("cannot write %1: %2").arg(name, errnoText(errno));
                return false;
            }
        }
        // Has to come after the last write, which would set the time to now again. The access time
        // is left as it is, and a failure to set the time does not fail the job.
        if (archive_entry_mtime_is_set(entry)) {
            const struct timespec times[2] = {{0, UTIME_OMIT},
                                              {archive_entry_mtime(entry), archive_entry_mtime_nsec(entry)}};
            ::futimens(fd, times);
        }
    }
    return true;
}

// Checks the request, creates the target's missing parents, extracts into staging, and then either
// renames staging to the target or merges into an existing one. Each failure after staging exists
// first removes staging and then the parents created here.
UnpackResult runUnpack(const UnpackJob &job, const std::atomic_bool &stop, const ProgressFn &progress)
{
    UnpackResult result;
    const QFileInfo archiveInfo(job.archivePath);
    if (job.archivePath.isEmpty() || !archiveInfo.isFile()) {
        result.message = QStringLiteral("archive not found: %1").arg(job.archivePath);
        return result;
    }
    if (job.targetFolder.isEmpty()) {
        result.message = QStringLiteral("no target folder");
        return result;
    }
    if (stop) {
        result.cancelled = true;
        return result;
    }

    // Folders created for the target's parent, deepest first, so a failure can take them back
    // (rmdir removes only empty ones).
    QStringList createdFolders;
    // cleanPath also drops a trailing slash. Without that the parent of "/data/x/" would come out
    // as "/data/x", and staging would land inside the target instead of beside it.
    QString target = QDir::cleanPath(QDir(job.targetFolder).absolutePath());
    bool targetExists = false;
    {
        const QFileInfo targetInfo(target);
        targetExists = targetInfo.exists();
        if (targetExists && !targetInfo.isDir()) {
            result.message = QStringLiteral("the target is not a folder: %1").arg(target);
            return result;
        }
        // Resolves a link to the folder, so staging is created beside the real folder and not
        // beside the link.
        if (targetExists)
            target = targetInfo.canonicalFilePath();
        QString probe = QFileInfo(target).path();
        // Climbs until something exists. For /data/a/b/c with only /data present, the list becomes
        // /data/a/b, /data/a.
        while (!QFileInfo::exists(probe) && probe != QDir::rootPath()) {
            createdFolders.append(probe);
            probe = QFileInfo(probe).path();
        }
        // Creates the parent only. The target itself has to stay missing, because the rename
        // further down refuses an existing name.
        if (!createdFolders.isEmpty() && !QDir().mkpath(QFileInfo(target).path())) {
            result.errorNumber = errno ? errno : EIO;
            result.message = QStringLiteral("cannot create the target folder %1").arg(target);
            return result;
        }
    }
    const auto dropCreated = [&createdFolders] {
        for (const QString &folder : std::as_const(createdFolders))
            ::rmdir(native(folder).constData());
    };

    // The archive is unpacked beside the target, so that a new target appears whole with one
    // rename, and nothing half-written is ever inside it. A folder whose parent takes nothing
    // new is unpacked inside itself.
    QByteArray stagingTemplate = native(QFileInfo(target).path() + '/' + QLatin1String(kStagingPrefix) + "XXXXXX");
    // mkdtemp fills in the X characters in place and creates the folder with mode 0700, so the
    // buffer holds the real name afterwards.
    if (!::mkdtemp(stagingTemplate.data())) {
        // Kept because the second attempt overwrites errno; the message then names the reason the
        // first place was refused.
        const int error = errno;
        stagingTemplate = native(target + '/' + QLatin1String(kStagingPrefix) + "XXXXXX");
        if (!targetExists || !::mkdtemp(stagingTemplate.data())) {
            result.errorNumber = error;
            result.message = QStringLiteral("cannot write into the target folder: %1").arg(errnoText(error));
            dropCreated();
            return result;
        }
    }
    const QString staging = QFile::decodeName(stagingTemplate);
    // Whatever happens, the staging folder goes: on success it is empty or renamed away.
    const auto dropStaging = qScopeGuard([&staging] { removeTree(staging); });

    if (!extractInto(job, staging, stop, progress, &result)) {
        // The scope guard would do this only after the return. It has to happen before
        // dropCreated, since staging may lie in a folder created here and rmdir leaves a folder
        // that is not empty.
        removeTree(staging);
        dropCreated();
        return result;
    }

    // Listed before the rename, after which the staging path no longer exists.
    const QStringList items = childNames(staging);
    // A new target is the staging folder under its final name, so it keeps mode 0700. The scope
    // guard then finds nothing at the old path and does nothing.
    if (!targetExists) {
        if (::renameat2(AT_FDCWD, native(staging).constData(), AT_FDCWD, native(target).constData(), RENAME_NOREPLACE)
            == 0) {
            result.ok = true;
            result.items = items;
            return result;
        }
        if (errno != EEXIST) {
            result.errorNumber = errno;
            result.message = QStringLiteral("cannot move the unpacked files into place: %1").arg(errnoText(errno));
            removeTree(staging);
            dropCreated();
            return result;
        }
        // The target appeared meanwhile: the files merge into it as into any existing one.
        target = QFileInfo(target).canonicalFilePath();
    }
    QString why;
    // All items are checked before the first one moves, so a conflict in the last item leaves the
    // target as it was.
    for (const QString &item : items) {
        if (!checkMerge(staging + '/' + item, target + '/' + item, item, &why)) {
            result.message = why;
            removeTree(staging);
            dropCreated();
            return result;
        }
    }
    QStringList placed;
    for (const QString &item : items) {
        if (!doMerge(staging + '/' + item, target + '/' + item, &placed, &why)) {
            // Takes back the paths this job added to the target, each with everything below it.
            for (const QString &path : std::as_const(placed))
                removeTree(path);
            result.message = why;
            removeTree(staging);
            dropCreated();
            return result;
        }
    }
    result.ok = true;
    result.items = items;
    return result;
}

// ---- Packing -------------------------------------------------------------------------------

struct PackJob
{
    QString archivePath;
    QString sourceFolder;
    bool recursive = true;
    QString password;
};

struct PackResult
{
    bool ok = false;
    bool cancelled = false;
    QString message;
    // Links and special files, as paths relative to the source folder. They do not make the job
    // fail.
    QStringList skipped;
};

// libarchive's output callback. A short write is treated as an error, and the file's own message
// is stored in the archive so that archive_error_string can report it in runPack.
la_ssize_t writeToSaveFile(struct archive *a, void *data, const void *buffer, size_t length)
{
    auto *file = static_cast<QSaveFile *>(data);
    const qint64 written = file->write(static_cast<const char *>(buffer), qint64(length));
    if (written != qint64(length)) {
        archive_set_error(a, EIO, "%s", file->errorString().toUtf8().constData());
        return -1;
    }
    return la_ssize_t(written);
}

// Lists the source folder, then streams each item through libarchive into a QSaveFile. Until the
// commit at the end, an earlier archive of the same name stays untouched, whether the job fails or
// is stopped.
PackResult runPack(const PackJob &job, const std::atomic_bool &stop, const ProgressFn &progress)
{
    PackResult result;
    const QFileInfo sourceInfo(job.sourceFolder);
    if (job.sourceFolder.isEmpty() || !sourceInfo.isDir()) {
        result.message = QStringLiteral("source folder not found: %1").arg(job.sourceFolder);
        return result;
    }
    if (job.archivePath.isEmpty()) {
        result.message = QStringLiteral("no archive path");
        return result;
    }

    // The list is taken before the archive is opened, so the archive (and its temporary file)
    // is never packed into itself.
    const QDir source(sourceInfo.absoluteFilePath());
    const QString archiveAbsolute = QFileInfo(job.archivePath).absoluteFilePath();
    struct Item
    {
        QString relative;
        QFileInfo info;
    };
    QList<Item> items;
    QDirIterator it(source.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    job.recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = source.relativeFilePath(info.absoluteFilePath());
        // An archive left in the source folder by an earlier run is not packed into its successor.
        if (info.absoluteFilePath() == archiveAbsolute)
            continue;
        // The link test is needed beside the others because isDir and isFile follow links: a link
        // to a file answers true to isFile.
        if (info.isSymLink() || (!info.isDir() && !info.isFile())) {
            result.skipped.append(relative);
            continue;
        }
        // Without recursion, subfolders are left out altogether, neither added as empty folders
        // nor reported as skipped.
        if (info.isDir() && !job.recursive)
            continue;
        items.append({relative, info});
    }
    // Gives the same order on each run, and puts a folder before its contents, since "a" sorts
    // before "a/b".
    std::sort(items.begin(), items.end(), [](const Item &l, const Item &r) { return l.relative < r.relative; });

    QSaveFile out(job.archivePath);
    if (!out.open(QIODevice::WriteOnly)) {
        result.message = QStringLiteral("cannot write the archive %1: %2").arg(job.archivePath, out.errorString());
        return result;
    }
    // An export may hold secrets (a password action's password): the user's alone, while it is
    // written and after.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    struct archive *a = archive_write_new();
    // Declared after out, so it runs before out is destroyed. Freeing an archive that is still
    // open closes it, which can call writeToSaveFile once more.
    const auto closer = qScopeGuard([a] { archive_write_free(a); });
    archive_write_set_format_zip(a);
    // Stops libarchive from padding the end of the file to a full block.
    archive_write_set_bytes_in_last_block(a, 1);
    if (!job.password.isEmpty()) {
        // Both settings have to be made before the archive is opened. If either is refused the job
        // ends, so a request with a password does not produce an unencrypted archive.
        if (archive_write_set_options(a, "zip:encryption=aes256") != ARCHIVE_OK
            || archive_write_set_passphrase(a, job.password.toUtf8().constData()) != ARCHIVE_OK) {
            result.message =
                QStringLiteral("encryption not available: %1").arg(QString::fromUtf8(archive_error_string(a)));
            out.cancelWriting();
            return result;
        }
    }
    // No open or close callback is given, because the QSaveFile is opened above and committed
    // below.
    if (archive_write_open(a, &out, nullptr, writeToSaveFile, nullptr) != ARCHIVE_OK) {
        result.message = QStringLiteral("cannot start the archive: %1").arg(QString::fromUtf8(archive_error_string(a)));
        out.cancelWriting();
        return result;
    }

    const auto fail = [&](const QString &message) {
        result.message = message;
        out.cancelWriting();
        return result;
    };

    Throttle throttle;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (stop) {
            result.cancelled = true;
            out.cancelWriting();
            return result;
        }
        const Item &item = items.at(i);
        // Counts items, not bytes: the third of 8 items reports 2 * 100 / 8 = 25 and the last one
        // 87. The value 100 is not reached; packageFinish marks the end.
        if (progress && throttle.due())
            progress(item.relative, QString::number(i * 100 / items.size()));

        struct archive_entry *entry = archive_entry_new();
        const auto entryFree = qScopeGuard([entry] { archive_entry_free(entry); });
        archive_entry_set_pathname_utf8(entry, item.relative.toUtf8().constData());
        archive_entry_set_mtime(entry, item.info.lastModified().toSecsSinceEpoch(), 0);
        // Declared outside the branches because its content is read further down; for a folder it
        // stays closed, and that is how the data step is skipped.
        QFile file;
        if (item.info.isDir()) {
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
        } else {
            file.setFileName(item.info.absoluteFilePath());
            if (!file.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("cannot read %1: %2").arg(item.relative, file.errorString()));
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, item.info.isExecutable() ? 0755 : 0644);
            // The size goes into the header, so it has to be known before any content is written.
            archive_entry_set_size(entry, file.size());
        }
        if (archive_write_header(a, entry) != ARCHIVE_OK)
            return fail(
                QStringLiteral("cannot add %1: %2").arg(item.relative, QString::fromUtf8(archive_error_string(a))));
        if (!file.isOpen())
            continue;
        qint64 remaining = file.size();
        while (remaining > 0) {
            if (stop) {
                result.cancelled = true;
                out.cancelWriting();
                return result;
            }
            const qint64 n = file.read(buffer.data(), qMin<qint64>(remaining, buffer.size()));
            // A file that shrinks while it is read returns 0 here with bytes still remaining,
            // which ends the job. Without that test the loop would not end.
            if (n <= 0)
                return fail(QStringLiteral("cannot read %1: %2").arg(item.relative, file.errorString()));
            if (archive_write_data(a, buffer.constData(), size_t(n)) != n)
                return fail(
                    QStringLiteral("cannot add %1: %2").arg(item.relative, QString::fromUtf8(archive_error_string(a))));
            remaining -= n;
        }
    }
    // Closing writes the zip's central directory through the callback, so it has to happen before
    // the commit. Leaving it to the scope guard would be too late.
    if (archive_write_close(a) != ARCHIVE_OK)
        return fail(QStringLiteral("cannot finish the archive: %1").arg(QString::fromUtf8(archive_error_string(a))));
    if (!out.commit()) {
        result.message = QStringLiteral("cannot write the archive %1: %2").arg(job.archivePath, out.errorString());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

// ---- Worker thread -------------------------------------------------------------------------

// One thread per object, started with the first job; jobs run in call order. Destruction sets
// the stop flag, which running jobs test between entries and blocks, and joins the thread.
struct ZipManager::Worker
{
    // Guards jobs and the start of thread. stop is atomic because running jobs read it without the
    // lock.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    std::atomic_bool stop{false};
    std::thread thread;

    void post(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
            // Tested under the lock, so two callers cannot both start a thread. The new thread
            // waits for the lock until this job is in the queue.
            if (!thread.joinable())
                thread = std::thread([this] { run(); });
        }
        wake.notify_one();
    }

    void run()
    {
        // Lives as long as the thread, so each job runs under it.
        const Utf8ThreadLocale locale;
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // The condition is tested before sleeping and after each wake-up, so a job posted
                // before the thread got here is not missed and a spurious wake-up does no harm.
                wake.wait(lock, [this] { return stop.load() || !jobs.empty(); });
                // Stop wins over jobs that are still queued.
                if (stop)
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Runs without the lock, so callers can post more jobs while a long one is working.
            job();
        }
    }

    ~Worker()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set under the lock, so it cannot fall between the worker's test of the condition and
            // its going to sleep, where the notification would be lost and join would wait
            // forever.
            stop = true;
            jobs.clear();
        }
        wake.notify_all();
        // No thread exists if no job was ever posted.
        if (thread.joinable())
            thread.join();
    }
};

// Starts no thread; an object used only for its direct calls costs none.
ZipManager::ZipManager(ZipLibraryType type, QObject *parent)
    : QObject(parent)
    , m_type(type)
    , m_worker(std::make_unique<Worker>())
{
}

ZipManager::~ZipManager()
{
    // Stop and join before the QObject goes: results the worker posted meanwhile are dropped
    // with the object's pending events.
    m_worker.reset();
}

// Negative values become 0. A limit of 0 for bytes refuses any content and 0 for entries any
// entry, while a ratio of 0 switches that check off. The values are copied into each job when it
// is posted, so a change affects later calls only.
void ZipManager::setUnpackLimits(qint64 maxTotalBytes, qint64 maxEntries, double maxRatio)
{
    m_maxUnpackedBytes = qMax<qint64>(0, maxTotalBytes);
    m_maxEntries = qMax<qint64>(0, maxEntries);
    m_maxRatio = qMax(0.0, maxRatio);
}

// Runs on the calling thread, not in the worker's queue.
ZipManager::Inventory ZipManager::inventory(const QString &archivePath)
{
    return readInventory(archivePath);
}

QByteArray ZipManager::readFile(const QString &archivePath, const QString &entryName, qint64 maxBytes, QString *error)
{
    return readOneFile(archivePath, entryName, maxBytes, error);
}

void ZipManager::unPackage(const QString &archivePath, const QString &targetFolder, const QByteArray &fileNameEncoding,
                           const QString &password, bool removeArchiveWhenDone)
{
    UnpackJob job;
    job.archivePath = archivePath;
    job.targetFolder = targetFolder;
    job.encoding = fileNameEncoding;
    job.password = password;
    job.removeArchive = removeArchiveWhenDone;
    job.maxBytes = m_maxUnpackedBytes;
    job.maxEntries = m_maxEntries;
    job.maxRatio = m_maxRatio;
    job.failureLoggedByCaller = m_failureLoggedByCaller;
    // Points into the worker, which outlives its jobs because its destructor joins the thread. The
    // captured this holds for the same reason, as the object's destructor waits for that join.
    const std::atomic_bool *stop = &m_worker->stop;

    m_worker->post([this, job, stop] {
        const ProgressFn progress = [this](const QString &entry, const QString &percent) {
            // The job runs on the worker thread, so each signal is posted and emitted on the
            // thread the object lives in.
            QMetaObject::invokeMethod(
                this, [this, entry, percent] { emit unPackageProgress(entry, percent); }, Qt::QueuedConnection);
        };
        const UnpackResult result = runUnpack(job, *stop, progress);
        // The flag is set only when the object is being destroyed, so there is nobody left to
        // tell.
        if (result.cancelled || *stop)
            return;
        if (job.removeArchive && QFileInfo::exists(job.archivePath) && !QFile::remove(job.archivePath))
            qCWarning(lcZip) << "cannot remove the unpacked archive" << job.archivePath;
        if (!result.ok) {
            if (!job.failureLoggedByCaller)
                qCWarning(lcZip) << "unpacking" << job.archivePath << "failed:" << result.message;
            QMetaObject::invokeMethod(
                this,
                [this, job, message = result.message, error = result.errorNumber] {
                    emit unPackageError(job.archivePath, job.targetFolder, message, error);
                },
                Qt::QueuedConnection);
            return;
        }
        // Cleaned first, because the file name of a path ending in a slash is empty:
        // "/data/Icons/" has to give "Icons".
        const QString folderName = QFileInfo(QDir::cleanPath(job.targetFolder)).fileName();
        QMetaObject::invokeMethod(
            this,
            [this, target = job.targetFolder, items = result.items, folderName] {
                // A handler may delete this object.
                const QPointer<ZipManager> self(this);
                // The items come before the finish signal, so a handler of the latter can rely on
                // having seen them.
                emit unPackageItems(target, items);
                if (self)
                    emit unPackageFinish(target, folderName);
            },
            Qt::QueuedConnection);
    });
}

// Packs on the calling thread, with subfolders and without a password, and returns when the
// archive is written or the job has failed. message is written only on failure.
bool ZipManager::packNow(const QString &archivePath, const QString &sourceFolder, QString *message)
{
    // The worker's locale does not reach this thread, so one is set for the length of the call.
    const Utf8ThreadLocale locale;
    PackJob job;
    job.archivePath = archivePath;
    job.sourceFolder = sourceFolder;
    const std::atomic_bool never{false};
    const PackResult result = runPack(job, never, ProgressFn());
    for (const QString &skipped : result.skipped)
        qCInfo(lcZip) << "left out (link or special file):" << skipped;
    if (!result.ok && message)
        *message = result.message;
    return result.ok;
}

// Uses the default limits for bytes and entries, not those of setUnpackLimits, and leaves maxRatio
// at 0, so no ratio is checked.
bool ZipManager::unpackNow(const QString &archivePath, const QString &targetFolder, QString *message, int *errorNumber)
{
    const Utf8ThreadLocale locale;
    UnpackJob job;
    job.archivePath = archivePath;
    job.targetFolder = targetFolder;
    job.encoding = QByteArrayLiteral("utf-8");
    job.maxBytes = DefaultMaxUnpackedBytes;
    job.maxEntries = DefaultMaxEntries;
    const std::atomic_bool never{false};
    const UnpackResult result = runUnpack(job, never, ProgressFn());
    if (!result.ok && message)
        *message = result.message;
    // 0 does not by itself mean success: a failure caused by the archive also reports 0, so the
    // return value decides.
    if (errorNumber)
        *errorNumber = result.ok ? 0 : result.errorNumber;
    return result.ok;
}

void ZipManager::package(const QString &archivePath, const QString &sourceFolder, bool recursive,
                         const QString &password, int options)
{
    Q_UNUSED(options)
    PackJob job;
    job.archivePath = archivePath;
    job.sourceFolder = sourceFolder;
    job.recursive = recursive;
    job.password = password;
    const std::atomic_bool *stop = &m_worker->stop;

    m_worker->post([this, job, stop] {
        const ProgressFn progress = [this](const QString &entry, const QString &percent) {
            QMetaObject::invokeMethod(
                this, [this, entry, percent] { emit packageProgress(entry, percent); }, Qt::QueuedConnection);
        };
        const PackResult result = runPack(job, *stop, progress);
        if (result.cancelled || *stop)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, job, result] {
                const QPointer<ZipManager> self(this);
                // Skipped names are reported before the outcome, also when packing failed. A
                // handler may delete the object, so self is tested after each signal.
                for (const QString &skipped : result.skipped) {
                    emit packageInfo(QStringLiteral("left out (link or special file): %1").arg(skipped));
                    if (!self)
                        return;
                }
                if (result.ok)
                    emit packageFinish(job.archivePath);
                else
                    emit packageError(result.message);
            },
            Qt::QueuedConnection);
    });
}

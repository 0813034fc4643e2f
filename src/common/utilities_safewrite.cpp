/*
 * Every write here begins in placeOf, which turns a requested path into a resolved folder and a
 * name and refuses links that leave the application data. openFolder then opens that folder, and
 * the system calls work by name relative to its descriptor. What happened travels in a
 * WriteOutcome, which failed and refused fill in and log unless the thread is muted. Whole files
 * go through a temporary file and a rename, while openFileSafely and copyFileSafely work on the
 * target name directly. Both must therefore report through the same outcome, and a new writer
 * should start from placeOf as well.
 */
#include "common/utilities_safewrite.h"

#include "common/languageutilities.h"

#include "common/utilities_paths.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Utilities {

namespace {

// The separator is added before comparing, so with root /a/data the path /a/data/x is inside and
// /a/database is not. An empty root holds nothing. This compares text only, so both sides must be
// cleaned or canonical beforehand.
bool isInside(const QString &path, const QString &root)
{
    return !root.isEmpty() && (path == root || path.startsWith(root + QLatin1Char('/')));
}

// ReadOwner with WriteOwner gives 0600. The ReadUser, WriteUser and ExeUser flags are not looked
// at, so a caller passing only those gets mode 0.
mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    if (permissions & QFileDevice::ReadOwner)
        mode |= S_IRUSR;
    if (permissions & QFileDevice::WriteOwner)
        mode |= S_IWUSR;
    if (permissions & QFileDevice::ExeOwner)
        mode |= S_IXUSR;
    if (permissions & QFileDevice::ReadGroup)
        mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup)
        mode |= S_IWGRP;
    if (permissions & QFileDevice::ExeGroup)
        mode |= S_IXGRP;
    if (permissions & QFileDevice::ReadOther)
        mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther)
        mode |= S_IWOTH;
    if (permissions & QFileDevice::ExeOther)
        mode |= S_IXOTH;
    return mode;
}

// Chooses just the wording of the log line in failed; the outcome does not record it.
enum class Step { Opening, Writing };

// One flag per thread, so muting a repeated write on one thread leaves failures on the others in
// the log.
thread_local bool quietWrites = false;

// The outcome comes in by value and goes back filled in, so what placeOf already set in it is
// kept. Its folder has to be set before this call, because the reason for a denied access depends
// on who owns that folder.
WriteOutcome failed(WriteOutcome outcome, int errorNumber, const QString &path, Step step, bool quiet = false)
{
    outcome.errorNumber = errorNumber;
    outcome.reason = writeFailureReason(errorNumber, outcome.folder);
    // Only the log line is skipped; errorNumber and reason are already there for the caller.
    if (quiet || quietWrites)
        return outcome;
    LanguageUtilities *language = LanguageUtilities::instance();
    qCritical().noquote() << (step == Step::Opening
                                  ? language->inInterfaceLanguage(QStringLiteral("无法打开文件："),
                                                                  QStringLiteral("Could not open the file: "))
                                  : language->inInterfaceLanguage(QStringLiteral("无法写入文件："),
                                                                  QStringLiteral("Could not write the file: ")))
                                 + path
                          << outcome.reason;
    return outcome;
}

// Has no quiet parameter, unlike failed: a refusal is logged even where placeOf was asked to be
// quiet, and only a live QuietWrites mutes it. mayWriteAt depends on this for its log line.
WriteOutcome refused(WriteOutcome outcome, const QString &path, const QString &link, const QString &leadsTo)
{
    outcome.refusedLink = true;
    outcome.link = link;
    outcome.reason = QStringLiteral("%1 is a link leading out of the application data").arg(link);
    if (quietWrites)
        return outcome;
    qCritical().noquote() << QStringLiteral("Refused to write through a link leading out of the application data:")
                          << path << QStringLiteral("(%1 ->").arg(link) << leadsTo + QLatin1Char(')');
    return outcome;
}

QString dataRoot()
{
    // cleanPath drops a trailing separator, which isInside needs because it adds its own.
    return QDir::cleanPath(getAppDataLocation());
}

// canonicalFilePath is empty for a path that does not exist, and isInside would then find nothing
// inside it. A data folder that has not been made yet therefore keeps its plain path.
QString canonicalOf(const QString &root)
{
    return QFileInfo::exists(root) ? QFileInfo(root).canonicalFilePath() : root;
}

// The first part of the path, counted from the data's root, that is a link leading out of the
// data (or nowhere); empty when there is none.
QString linkLeadingOut(const QString &path, const QString &root, const QString &canonicalRoot)
{
    // The path may start with either spelling of the root, and the part cut off must be the one it
    // really starts with.
    const QString base = isInside(path, root) ? root : canonicalRoot;
    const QStringList parts = path.mid(base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = base;
    // Walks from the root outwards: for root /d and path /d/a/b it looks at /d/a, then /d/a/b, so
    // the outermost offending link is the one named.
    for (const QString &part : parts) {
        at += QLatin1Char('/') + part;
        const QFileInfo info(at);
        if (!info.isSymLink())
            continue;
        const QString resolved = info.canonicalFilePath();
        // An empty result means the link leads to nothing that exists, so it cannot be shown to
        // stay inside. A link that resolves inside the data is passed over and the walk goes on
        // behind it.
        if (resolved.isEmpty() || !isInside(resolved, canonicalRoot))
            return at;
    }
    return QString();
}

// Where a path is written: the checked folder and the name in it.
struct Place
{
    QString folder;
    QString name;
};

// False, with the outcome, when the path must not (or cannot) be written.
bool placeOf(const QString &path, Place *place, WriteOutcome *outcome, bool quiet = false, bool followLast = true)
{
    // An empty path has no folder or name to split off. It gives ENOENT, yet folderMissing stays
    // false.
    if (path.isEmpty()) {
        *outcome = failed(*outcome, ENOENT, path, Step::Opening);
        return false;
    }
    // Cleaned before the root is compared, so a path is judged by where it ends: with root /d,
    // /d/x/../../etc becomes /etc and counts as outside the data.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QFileInfo info(clean);
    const QString root = dataRoot();
    const QString canonicalRoot = canonicalOf(root);
    // Below the data's root: the root itself lies where the system puts it.
    const bool inData = (clean != root && isInside(clean, root))
                        || (clean != canonicalRoot && isInside(clean, canonicalRoot));

    // Only the parent is resolved here, since the file itself may not exist yet. Empty means the
    // parent is missing or is reached through a link to nowhere.
    QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // Set early, in its unresolved form, so that failures below have a folder for their reason;
    // the checked folder replaces it at the end.
    outcome->folder = info.absolutePath();
    // Looks for the link to blame. A parent that is simply missing yields none and falls through
    // to the next test.
    if (inData && (folder.isEmpty() || !isInside(folder, canonicalRoot))) {
        const QString link = linkLeadingOut(info.absolutePath(), root, canonicalRoot);
        if (!link.isEmpty()) {
            *outcome = refused(*outcome, path, link, QFileInfo(link).symLinkTarget());
            return false;
        }
    }
    // Must come after the link search, otherwise a parent behind a dangling link would be reported
    // as a missing folder and not as a refusal.
    if (folder.isEmpty()) {
        outcome->folderMissing = true;
        *outcome = failed(*outcome, ENOENT, path, Step::Opening, quiet);
        return false;
    }
    // The folder resolves to somewhere outside although the walk found no single link, so the
    // whole parent is named in the refusal.
    if (inData && !isInside(folder, canonicalRoot)) {
        *outcome = refused(*outcome, path, info.absolutePath(), folder);
        return false;
    }
    // Built on the resolved folder, so from here on only the last name can still be a link.
    QString target = folder + QLatin1Char('/') + info.fileName();
    const QFileInfo existing(target);
    // With followLast false a link keeps its own name as the target, wherever it points;
    // renameSafely needs that.
    if (followLast && existing.isSymLink()) {
        // A link inside the data is written through, like the file it names; one that leads
        // out (or nowhere) is refused.
        const QString resolved = existing.canonicalFilePath();
        if (inData && (resolved.isEmpty() || !isInside(resolved, canonicalRoot))) {
            *outcome = refused(*outcome, path, clean, existing.symLinkTarget());
            return false;
        }
        // Only outside the data can this be empty. The dangling link then stays the target itself:
        // writeFileSafely renames over it, and openFileSafely does not open through it.
        if (!resolved.isEmpty()) {
            target = resolved;
            // The folder moves along with the target, because the temporary file and the rename
            // have to happen where the real file lies.
            folder = QFileInfo(resolved).absolutePath();
        }
    }
    outcome->folder = folder;
    place->folder = folder;
    place->name = QFileInfo(target).fileName();
    return true;
}

// The checked folder itself, opened with no link in its place.
int openFolder(const Place &place)
{
    // O_DIRECTORY makes the call fail when something other than a folder has the name. The caller
    // closes the descriptor, or reads errno at once on -1.
    return ::open(QFile::encodeName(place.folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

// Keeps the former value instead of assuming false, so objects can be nested: the inner one puts
// back true, the outer one false.
QuietWrites::QuietWrites()
    : m_before(quietWrites)
{
    quietWrites = true;
}

// Must run on the thread that made the object and in reverse order of creation, as it does for
// local variables.
QuietWrites::~QuietWrites()
{
    quietWrites = m_before;
}

QString writeFailureReason(int errorNumber, const QString &folder)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("no space left on the device");
    case EROFS: return QStringLiteral("the disk is read-only");
    case EACCES:
    case EPERM: {
        // The errno does not tell why access was denied, so the folder's owner is compared with
        // the effective user. An empty folder, or one that stat cannot read, gets the read-only
        // wording.
        struct stat info;
        if (!folder.isEmpty() && ::stat(QFile::encodeName(folder).constData(), &info) == 0
            && info.st_uid != ::geteuid())
            return QStringLiteral("the folder is owned by another user");
        return QStringLiteral("the folder is read-only");
    }
    case ENOENT: return QStringLiteral("the folder does not exist");
    default: return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

// The old file stays untouched until the rename, so an earlier error costs only the temporary
// file. The result is a new file with the permissions given here; the mode of the file it replaces
// is not carried over.
WriteOutcome writeFileSafely(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    WriteOutcome outcome;
    Place place;
    if (!placeOf(path, &place, &outcome))
        return outcome;
    const QByteArray nameBytes = QFile::encodeName(place.name);

    // The checked folder is opened itself (no link in its place), and the new file is made in it
    // fresh: neither step follows a link planted meanwhile.
    const int dir = openFolder(place);
    if (dir < 0)
        return failed(outcome, errno, path, Step::Opening);
    QByteArray temporary;
    int fd = -1;
    // A name already taken (EEXIST) leads to another random one, up to 20 tries. Any other error
    // ends the loop, since a different name would not help.
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        // For "a.json" and a random value of 36 the name is ".a.json.10.tmp". It lies beside the
        // target because a rename cannot cross file systems.
        temporary = "." + nameBytes + "." + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        fd = ::openat(dir, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      modeOf(permissions));
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(dir);
        return failed(outcome, error, path, Step::Opening);
    }
    ::fchmod(fd, modeOf(permissions));
    qint64 done = 0;
    int error = 0;
    // write may take fewer bytes than offered: if 4096 of 10000 are taken, the next call offers
    // 5904 from offset 4096. Empty bytes skip the loop and leave an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            // Interrupted before anything was written, so the same range is offered again.
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        done += n;
    }
    // The contents have to reach the disk before the rename, or a crash could leave the final name
    // on a file without its data.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // Runs after an error too, to release the descriptor. Its own error counts only when there was
    // none before, so the first cause is the one reported.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // Replaces the target in one step, and is skipped after any error so that a partly written
    // file never gets the final name.
    if (error == 0 && ::renameat(dir, temporary.constData(), dir, nameBytes.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(dir, temporary.constData(), 0);
        ::close(dir);
        return failed(outcome, error, path, Step::Writing);
    }
    ::close(dir);
    outcome.ok = true;
    return outcome;
}

// Works on the file in place, so the flags alone decide whether old contents are kept, cut or
// refused. The permissions matter only when O_CREAT makes the file, and the umask still applies.
// outcome may be null.
int openFileSafely(const QString &path, int flags, QFileDevice::Permissions permissions, WriteOutcome *outcome)
{
    WriteOutcome result;
    Place place;
    if (!placeOf(path, &place, &result)) {
        if (outcome)
            *outcome = result;
        return -1;
    }
    const int dir = openFolder(place);
    int fd = -1;
    if (dir >= 0) {
        fd = ::openat(dir, QFile::encodeName(place.name).constData(), flags | O_NOFOLLOW | O_CLOEXEC,
                      modeOf(permissions));
        // close could overwrite the errno of openat, which the failure report below reads. When
        // openFolder itself failed, its errno is still the current one.
        const int error = errno;
        ::close(dir);
        errno = error;
    }
    if (fd < 0) {
        result = failed(result, errno, path, Step::Opening);
    } else {
        result.ok = true;
    }
    if (outcome)
        *outcome = result;
    return fd;
}

// The first open carries no O_TRUNC, so existing contents last until the mode given to QFile
// decides about them. On success the file's name is the checked path, which can differ from the
// one the caller set.
bool openFileSafely(QFile &file, QIODevice::OpenMode mode, QFileDevice::Permissions permissions, WriteOutcome *outcome)
{
    WriteOutcome result;
    Place place;
    if (!placeOf(file.fileName(), &place, &result)) {
        if (outcome)
            *outcome = result;
        return false;
    }
    // Made in the checked folder, never through a link; the file keeps its name for the caller
    // (a QFile opened on a descriptor has none), so it is opened by the checked path.
    const int fd = openFileSafely(file.fileName(), O_WRONLY | O_CREAT, permissions, &result);
    if (outcome)
        *outcome = result;
    if (fd < 0)
        return false;
    ::close(fd);
    file.setFileName(place.folder + QLatin1Char('/') + place.name);
    return file.open(mode);
}

// Writes straight under the target name without a temporary file. O_EXCL makes sure this call
// created the file, which is why it may remove it after an error.
WriteOutcome copyFileSafely(const QString &source, const QString &target)
{
    WriteOutcome outcome;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        // An unreadable source is not a write failure: errorNumber stays 0, nothing is logged and
        // the target is not touched.
        outcome.reason = in.errorString();
        return outcome;
    }
    const QFileDevice::Permissions permissions = in.permissions();
    const int fd = openFileSafely(target, O_WRONLY | O_CREAT | O_EXCL, permissions, &outcome);
    if (fd < 0)
        return outcome;
    ::fchmod(fd, modeOf(permissions));
    // Left uninitialized because only the n bytes just read are written out. A file of 150000
    // bytes takes rounds of 65536, 65536 and 18928, then a read of 0 ends the loop.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    int error = 0;
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            // The read reports only -1, so EIO is given as the cause.
            error = EIO;
            break;
        }
        if (n == 0)
            break;
        qint64 done = 0;
        while (done < n && error == 0) {
            const ssize_t written = ::write(fd, buffer.constData() + done, size_t(n - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                error = errno;
            else
                done += written;
        }
        // The inner loop ends on an error but cannot leave the outer one, which would go on
        // reading.
        if (error != 0)
            break;
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        QFile::remove(target);
        return failed(outcome, error, target, Step::Writing);
    }
    outcome.ok = true;
    return outcome;
}

WriteOutcome makeFolderSafely(const QString &path, QFileDevice::Permissions permissions)
{
    WriteOutcome outcome;
    const QFileInfo info(path);
    // isDir follows links, so the second test is what keeps a link to a folder from passing here.
    // A folder accepted at this point keeps its mode.
    if (info.isDir() && !info.isSymLink()) {
        outcome.ok = true;
        outcome.folder = info.absolutePath();
        return outcome;
    }
    Place place;
    if (!placeOf(QDir::cleanPath(info.absoluteFilePath()), &place, &outcome))
        return outcome;
    const int dir = openFolder(place);
    if (dir < 0)
        return failed(outcome, errno, path, Step::Writing);
    const QByteArray name = QFile::encodeName(place.name);
    int error = 0;
    // EEXIST is let through because another thread or program may have made the folder in between;
    // the open below decides what really has the name.
    if (::mkdirat(dir, name.constData(), modeOf(permissions)) != 0 && errno != EEXIST)
        error = errno;
    if (error == 0) {
        // A folder there already, or made now, but never a link or a file in its place; the
        // mode is the one asked for, whatever the umask took.
        const int made = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (made < 0) {
            error = errno == ELOOP ? EEXIST : errno;
        } else {
            ::fchmod(made, modeOf(permissions));
            ::close(made);
        }
    }
    ::close(dir);
    if (error != 0)
        return failed(outcome, error, path, Step::Writing);
    outcome.ok = true;
    return outcome;
}

WriteOutcome makeFoldersSafely(const QString &path, QFileDevice::Permissions permissions)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString root = dataRoot();
    const QString canonicalRoot = canonicalOf(root);
    // Both spellings of the root are tried, because a caller may hand over a path that was already
    // resolved.
    if (!isInside(clean, root) && !isInside(clean, canonicalRoot)) {
        // Elsewhere (a folder the user chose, the system's temporary folder) folders are made
        // as the system makes them.
        WriteOutcome outcome;
        outcome.folder = clean;
        outcome.ok = QDir().mkpath(clean);
        if (!outcome.ok)
            outcome = failed(outcome, errno ? errno : EACCES, path, Step::Writing);
        return outcome;
    }
    const QStringList missing = missingFolders(clean, [](const QString &at) { return QFileInfo(at).isDir(); });
    WriteOutcome outcome;
    outcome.ok = true;
    outcome.folder = clean;
    // Outermost first, so each folder finds its parent in place. The first failure ends the work,
    // and folders made before it stay.
    for (const QString &folder : std::as_const(missing)) {
        outcome = makeFolderSafely(folder, permissions);
        if (!outcome.ok)
            return outcome;
    }
    // A folder there already, but through a link leading out: nothing may be written in it.
    Place inside;
    WriteOutcome probe;
    // placeOf otherwise runs only for folders being made. The name "_" is never created; it makes
    // placeOf resolve the folder itself as a parent. Results other than a refused link are
    // ignored.
    if (missing.isEmpty() && !placeOf(clean + QStringLiteral("/_"), &inside, &probe, true) && probe.refusedLink)
        return probe;
    return outcome;
}

QStringList missingFolders(const QString &path, const std::function<bool(const QString &)> &there)
{
    QStringList missing;
    // Climbs from the inside out and prepends, which turns the order round: for /d/a/b/c with only
    // /d/a there, the list is /d/a/b, /d/a/b/c.
    for (QString at = path; !there(at); at = QFileInfo(at).absolutePath()) {
        // The file system's root is its own parent; without this stop the loop would never end
        // when `there` says no to it.
        if (at == QFileInfo(at).absolutePath())
            break;
        missing.prepend(at);
    }
    return missing;
}

// Something already at the target is replaced where the system allows it. A move to another file
// system fails, as there is no fallback to copying.
WriteOutcome renameSafely(const QString &from, const QString &to)
{
    WriteOutcome outcome;
    Place source;
    // Both ends are checked before a descriptor is opened, so a refusal has nothing to close. The
    // outcome's folder ends up as the target's.
    Place target;
    // The entries themselves are moved: a link at either end is never followed.
    if (!placeOf(from, &source, &outcome, false, false) || !placeOf(to, &target, &outcome, false, false))
        return outcome;
    const int sourceFolder = openFolder(source);
    if (sourceFolder < 0)
        return failed(outcome, errno, to, Step::Writing);
    const int targetFolder = openFolder(target);
    if (targetFolder < 0) {
        const int error = errno;
        ::close(sourceFolder);
        return failed(outcome, error, to, Step::Writing);
    }
    const int done = ::renameat(sourceFolder, QFile::encodeName(source.name).constData(), targetFolder,
                                QFile::encodeName(target.name).constData());
    const int error = errno;
    ::close(sourceFolder);
    ::close(targetFolder);
    if (done != 0)
        return failed(outcome, error, to, Step::Writing);
    outcome.ok = true;
    return outcome;
}

QString damagedCopyName(const QString &path)
{
    // The milliseconds keep the names of two copies made within one second apart.
    return path + QStringLiteral(".broken-")
           + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
}

QString keepDamagedBeside(const QString &path)
{
    // Worked out once, because a second call would give a later time and so a different name.
    const QString kept = damagedCopyName(path);
    return renameSafely(path, kept).ok ? kept : QString();
}

QByteArray encodedPicture(const QImage &image, const QString &path, const char *format, int quality)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    // A given format wins over the suffix. Lower case is needed for the lookup, since the
    // supported formats are listed that way: "x.JPG" gives "jpg".
    QByteArray chosen = (format ? QByteArray(format) : QFileInfo(path).suffix().toLatin1()).toLower();
    // The file name does not follow the fallback, so a picture saved as "x.abc" holds PNG data.
    if (chosen.isEmpty() || !QImageWriter::supportedImageFormats().contains(chosen))
        chosen = "png";
    QBuffer buffer(&bytes);
    // A save that fails midway may leave part of a picture in the buffer; clearing it keeps empty
    // as the one sign of failure.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, chosen.constData(), quality))
        bytes.clear();
    return bytes;
}

WriteOutcome saveImageSafely(const QImage &image, const QString &path, const char *format, int quality,
                             QFileDevice::Permissions permissions)
{
    // Encoded in memory first, so a picture that cannot be encoded leaves the file on disk as it
    // was.
    const QByteArray bytes = encodedPicture(image, path, format, quality);
    if (bytes.isEmpty())
        return unencodedPicture(path);
    return writeFileSafely(path, bytes, permissions);
}

WriteOutcome unencodedPicture(const QString &path)
{
    WriteOutcome outcome;
    outcome.folder = QFileInfo(path).absolutePath();
    outcome.reason = QStringLiteral("the picture could not be encoded");
    return outcome;
}

// Only a refused link gives false. A path that fails for another reason, such as a missing folder,
// still gives true, and the writer then meets that error itself.
bool mayWriteAt(const QString &path)
{
    WriteOutcome outcome;
    Place place;
    return placeOf(path, &place, &outcome, true) || !outcome.refusedLink;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    return writeFileSafely(path, bytes, permissions).ok;
}

} // namespace Utilities

#include "common/utilities_safewrite.h"

#include "common/languageutilities.h"

#include "common/utilities_paths.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Utilities {

namespace {

bool isInside(const QString &path, const QString &root)
{
    return !root.isEmpty() && (path == root || path.startsWith(root + QLatin1Char('/')));
}

mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    if (permissions & QFileDevice::ReadOwner) mode |= S_IRUSR;
    if (permissions & QFileDevice::WriteOwner) mode |= S_IWUSR;
    if (permissions & QFileDevice::ExeOwner) mode |= S_IXUSR;
    if (permissions & QFileDevice::ReadGroup) mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup) mode |= S_IWGRP;
    if (permissions & QFileDevice::ExeGroup) mode |= S_IXGRP;
    if (permissions & QFileDevice::ReadOther) mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther) mode |= S_IWOTH;
    if (permissions & QFileDevice::ExeOther) mode |= S_IXOTH;
    return mode;
}

enum class Step { Opening, Writing };

WriteOutcome failed(WriteOutcome outcome, int errorNumber, const QString &path, Step step)
{
    outcome.errorNumber = errorNumber;
    outcome.reason = writeFailureReason(errorNumber, outcome.folder);
    LanguageUtilities *language = LanguageUtilities::instance();
    qCritical().noquote() << (step == Step::Opening
                                  ? language->inInterfaceLanguage(QStringLiteral("无法打开文件："), QStringLiteral("Could not open the file: "))
                                  : language->inInterfaceLanguage(QStringLiteral("无法写入文件："), QStringLiteral("Could not write the file: ")))
                                 + path
                          << outcome.reason;
    return outcome;
}

WriteOutcome refused(WriteOutcome outcome, const QString &path, const QString &leadsTo)
{
    outcome.refusedLink = true;
    outcome.reason = QStringLiteral("a link there leads out of the application data");
    qCritical().noquote() << QStringLiteral("Refused to write through a link leading out of the application data:")
                          << path << QStringLiteral("->") << leadsTo;
    return outcome;
}

} // namespace

QString writeFailureReason(int errorNumber, const QString &folder)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("no space left on the device");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case EACCES:
    case EPERM: {
        struct stat info;
        if (!folder.isEmpty() && ::stat(QFile::encodeName(folder).constData(), &info) == 0 && info.st_uid != ::geteuid())
            return QStringLiteral("the folder is owned by another user");
        return QStringLiteral("the folder is read-only");
    }
    case ENOENT:
        return QStringLiteral("the folder does not exist");
    default:
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

WriteOutcome writeFileSafely(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    WriteOutcome outcome;
    if (path.isEmpty())
        return failed(outcome, ENOENT, path, Step::Opening);
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QFileInfo info(clean);
    const QString name = info.fileName();
    const QString dataRoot = QDir::cleanPath(getAppDataLocation());
    const QString canonicalRoot = QFileInfo::exists(dataRoot) ? QFileInfo(dataRoot).canonicalFilePath() : dataRoot;
    const bool inData = isInside(clean, dataRoot) || isInside(clean, canonicalRoot);

    QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    outcome.folder = info.absolutePath();
    if (folder.isEmpty())
        return failed(outcome, ENOENT, path, Step::Opening);
    if (inData && !isInside(folder, canonicalRoot))
        return refused(outcome, path, folder);
    QString target = folder + QLatin1Char('/') + name;
    const QFileInfo existing(target);
    if (existing.isSymLink()) {
        // A link inside the data is written through, like the file it names; one that leads
        // out (or nowhere) is refused.
        const QString resolved = existing.canonicalFilePath();
        if (inData && (resolved.isEmpty() || !isInside(resolved, canonicalRoot)))
            return refused(outcome, path, existing.symLinkTarget());
        if (!resolved.isEmpty()) {
            target = resolved;
            folder = QFileInfo(resolved).absolutePath();
        }
    }
    outcome.folder = folder;
    const QByteArray folderBytes = QFile::encodeName(folder);
    const QByteArray nameBytes = QFile::encodeName(QFileInfo(target).fileName());

    // The checked folder is opened itself (no link in its place), and the new file is made in it
    // fresh: neither step follows a link planted meanwhile.
    const int dir = ::open(folderBytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return failed(outcome, errno, path, Step::Opening);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        temporary = "." + nameBytes + "." + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        fd = ::openat(dir, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modeOf(permissions));
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        ::close(dir);
        return failed(outcome, error, path, Step::Opening);
    }
    ::fchmod(fd, modeOf(permissions));
    qint64 done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        done += n;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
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

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    return writeFileSafely(path, bytes, permissions).ok;
}

} // namespace Utilities

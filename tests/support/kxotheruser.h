#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <optional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Another user of the machine (uid and gid 65534), for the tests root runs: its processes are
// started from here, and what they need lies in a folder it can reach. The temporary folder may
// be one only we can enter (0700, as a private TMPDIR per user is), and so may the source tree.
namespace KXOtherUser {

constexpr uid_t kUid = 65534;
constexpr gid_t kGid = 65534;

// Only root can start a process as another user.
inline bool available()
{
    return ::geteuid() == 0;
}

// Runs `body` in a child process that has become that user, with no group of ours, and returns
// the child's exit code; -1 when it could not become that user or did not end by itself. The
// child of a threaded process may only do async-signal-safe work: `body` prepares nothing.
inline int runAsChild(const std::function<int()> &body)
{
    constexpr int kNotBecome = 125;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kGid) != 0 || ::setuid(kUid) != 0)
            ::_exit(kNotBecome);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) != kNotBecome ? WEXITSTATUS(status) : -1;
}

// The command line that runs `command` as that user, with no group of ours.
inline QStringList command(const QStringList &command)
{
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(kUid),
                       QStringLiteral("--regid=%1").arg(kGid), QStringLiteral("--clear-groups")}
           + command;
}

// Whether that user can enter the folder, every folder above it included.
inline bool canReach(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    return runAsChild([&path] { return ::access(path.constData(), X_OK) == 0 ? 0 : 1; }) == 0;
}

// A fresh folder of ours that that user can enter and read (0755), removed at the end: in the
// temporary folder when that user can reach it, else in the first of the machine's shared ones
// it can. Without root no process of that user is ever started, and the temporary folder does.
class Folder
{
public:
    explicit Folder(const QString &name)
    {
        QStringList tried;
        for (const QString &base :
             {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QStringLiteral("/dev/shm")}) {
            if (tried.contains(base))
                continue;
            tried << base;
            if (available() && !canReach(base)) {
                m_error += QStringLiteral("; user %1 cannot reach %2").arg(kUid).arg(base);
                continue;
            }
            m_dir.emplace(base + QLatin1Char('/') + name + QStringLiteral("-XXXXXX"));
            if (m_dir->isValid() && ::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0) {
                m_error.clear();
                return;
            }
            m_error += QStringLiteral("; no folder could be made in %1: %2").arg(base, m_dir->errorString());
            m_dir.reset();
        }
        m_error = QStringLiteral("no folder for user %1 (the temporary folder is %2)").arg(kUid).arg(QDir::tempPath())
                  + m_error;
    }
    bool isValid() const { return m_dir.has_value(); }
    QString path() const { return m_dir ? m_dir->path() : QString(); }
    QString filePath(const QString &name) const { return path() + QLatin1Char('/') + name; }
    // Why there is no folder; empty when there is.
    QString error() const { return m_error; }

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_error;
};

} // namespace KXOtherUser

#include "system/platformlauncher.h"

#include "system/desktopentry.h"

#include <QDebug>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace PlatformLauncher {

namespace {

QMutex &openerMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<bool(const QUrl &)> &testOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

// How long an opener is given to say it failed; after that it is busy with what it started.
constexpr int kOpenerVerdictMs = 3000;

// Runs the opener with one argument; true when it ended well or is still running after the
// verdict time (it is then left to run, and reaped when it ends). A failure is logged with
// `shown`, the argument as the log may show it.
bool runOpener(const QString &program, const QString &argument, const QString &shown)
{
    const QByteArray programBytes = QFile::encodeName(program);
    const QByteArray argumentBytes = argument.toUtf8();
    char *const argv[] = {const_cast<char *>(programBytes.constData()), const_cast<char *>(argumentBytes.constData()),
                          nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, programBytes.constData(), nullptr, nullptr, argv, environ) != 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kOpenerVerdictMs) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!ok)
                qWarning().noquote() << "The desktop's opener" << program << "could not open" << shown << "(status"
                                     << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
            return ok;
        }
        if (ended < 0)
            return false;
        QThread::msleep(20);
    }
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

bool openUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    std::function<bool(const QUrl &)> replacement;
    {
        QMutexLocker lock(&openerMutex());
        replacement = testOpener();
    }
    if (replacement)
        return replacement(url);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        // A query or a user part may carry a sign-in token: the log never has them.
        return runOpener(opener, url.toString(QUrl::FullyEncoded),
                         url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment));
    // Qt's own opener keeps state of its own: one caller at a time.
    QMutexLocker lock(&openerMutex());
    return QDesktopServices::openUrl(url);
}

bool isApplicationEntry(const QString &path)
{
    if (!DesktopEntry::isDesktopFile(path))
        return false;
    const DesktopEntry entry = DesktopEntry::fromFile(path);
    return entry.type() == QLatin1String("Application") && !entry.commandLineWithoutFieldCodes().isEmpty();
}

bool isApplication(const QString &path)
{
    return isApplicationEntry(path) || isExecutableFile(path);
}

bool startApplication(const QString &path, const QStringList &arguments)
{
    if (isApplicationEntry(path)) {
        const DesktopEntry entry = DesktopEntry::fromFile(path);
        QStringList command = entry.commandLineWithoutFieldCodes();
        QString program = command.takeFirst();
        if (!program.contains(QLatin1Char('/')))
            program = QStandardPaths::findExecutable(program);
        if (program.isEmpty())
            return false;
        const QString folder = entry.workingDirectory();
        return QProcess::startDetached(program, command + arguments, QFileInfo(folder).isDir() ? folder : QString());
    }
    if (isExecutableFile(path))
        return QProcess::startDetached(QFileInfo(path).absoluteFilePath(), arguments);
    return false;
}

void setUrlOpenerForTesting(std::function<bool(const QUrl &)> opener)
{
    QMutexLocker lock(&openerMutex());
    testOpener() = std::move(opener);
}

} // namespace PlatformLauncher

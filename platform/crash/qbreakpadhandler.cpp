#include "crash/qbreakpadhandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Everything the signal handler touches is prepared beforehand: it only opens, writes and
// closes files and sends signals, all of which are safe inside a signal handler.
constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr size_t pathCapacity = 4096;
constexpr size_t runCapacity = 512;

char reportPath[pathCapacity];
char markerPath[pathCapacity];
char reportName[256];
char runLine[runCapacity];
volatile sig_atomic_t runLength = 0;
volatile sig_atomic_t processToEnd = 0;
volatile sig_atomic_t handling = 0;

alignas(16) char alternateStack[64 * 1024];

void writeBytes(int fd, const char *text, size_t left)
{
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        text += written;
        left -= size_t(written);
    }
}

void writeText(int fd, const char *text)
{
    writeBytes(fd, text, std::strlen(text));
}

void writeNumber(int fd, long long value)
{
    char digits[32];
    int pos = int(sizeof(digits)) - 1;
    digits[pos] = '\0';
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    do {
        digits[--pos] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 && pos > 1);
    if (negative)
        digits[--pos] = '-';
    writeText(fd, digits + pos);
}

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
    }
}

void crashHandler(int signal, siginfo_t *, void *)
{
    // A second fatal signal while the first is written (another thread, or the report itself
    // failing) goes straight to the default action.
    if (handling) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    handling = 1;

    if (processToEnd > 0)
        ::kill(pid_t(processToEnd), SIGKILL);

    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        writeText(fd, "crash report\nsignal: ");
        writeNumber(fd, signal);
        writeText(fd, " ");
        writeText(fd, signalName(signal));
        writeText(fd, "\ntime: ");
        writeNumber(fd, now.tv_sec);
        writeText(fd, "\npid: ");
        writeNumber(fd, ::getpid());
        writeText(fd, "\nrun: ");
        const sig_atomic_t length = runLength;
        if (length > 0)
            writeBytes(fd, runLine, size_t(length));
        writeText(fd, "\nbacktrace:\n");
        void *frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);

        const int marker = ::open(markerPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (marker >= 0) {
            writeText(marker, reportName);
            writeText(marker, "\n");
            ::close(marker);
        }
    }

    // The handler was reset to the default action on entry: the signal raised here is
    // delivered when the handler returns and ends the process as it would have without us.
    ::raise(signal);
}

bool copyInto(char *target, size_t capacity, const QByteArray &text)
{
    if (size_t(text.size()) + 1 > capacity)
        return false;
    std::memcpy(target, text.constData(), size_t(text.size()));
    target[text.size()] = '\0';
    return true;
}

} // namespace

QBreakpadHandler *QBreakpadHandler::instance()
{
    static QBreakpadHandler *handler = new QBreakpadHandler;
    return handler;
}

void QBreakpadHandler::setDumpPath(const QString &path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return;
    const QString folder = QFileInfo(path).absoluteFilePath();
    // One report name per run, fixed now: the handler cannot build names.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray report = QFile::encodeName(folder + QLatin1Char('/') + id + reportSuffix());
    const QByteArray marker = QFile::encodeName(folder + QLatin1Char('/') + id + markerSuffix());
    const QByteArray name = QFile::encodeName(id + reportSuffix());
    if (!copyInto(reportPath, sizeof(reportPath), report) || !copyInto(markerPath, sizeof(markerPath), marker)
        || !copyInto(reportName, sizeof(reportName), name))
        return;
    m_dumpPath = folder;
    m_reportBase = folder + QLatin1Char('/') + id;

    if (m_installed)
        return;

    // The first backtrace loads the unwinder; doing it now keeps that out of the handler.
    void *frames[4];
    ::backtrace(frames, 4);

    // A stack overflow leaves no stack to run the handler on: give the main thread a spare one.
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    ::sigaltstack(&stack, nullptr);

    struct sigaction action
    {};
    action.sa_sigaction = crashHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    for (const int signal : fatalSignals)
        ::sigaction(signal, &action, nullptr);
    m_installed = true;
}

QString QBreakpadHandler::dumpPath() const
{
    return m_dumpPath;
}

bool QBreakpadHandler::isInstalled() const
{
    return m_installed;
}

QString QBreakpadHandler::reportPathForThisRun() const
{
    return m_installed ? m_reportBase : QString();
}

void QBreakpadHandler::setRunDescription(const QString &text)
{
    QByteArray line = text.toUtf8();
    line.replace('\n', ' ');
    line.replace('\r', ' ');
    if (size_t(line.size()) >= runCapacity)
        line.truncate(int(runCapacity) - 1);
    runLength = 0;
    std::memcpy(runLine, line.constData(), size_t(line.size()));
    runLength = sig_atomic_t(line.size());
}

void QBreakpadHandler::setProcessToEndOnCrash(qint64 pid)
{
    processToEnd = pid > 0 ? sig_atomic_t(pid) : 0;
}

int QBreakpadHandler::reportPendingDumps(const QString &folder)
{
    const QString from = folder.isEmpty() ? m_dumpPath : folder;
    if (from.isEmpty())
        return 0;
    const QStringList pending = pendingDumps(from);
    for (const QString &path : pending) {
        // Forget it first: a crash while the report is handled must not announce it again.
        forgetPendingDump(path);
        emit sigDumpCallBack(path);
    }
    return int(pending.size());
}

QStringList QBreakpadHandler::pendingDumps(const QString &folder)
{
    QDir dir(folder);
    const QFileInfoList markers = dir.entryInfoList({QLatin1Char('*') + markerSuffix()}, QDir::Files,
                                                    QDir::Time | QDir::Reversed);
    QStringList paths;
    for (const QFileInfo &marker : markers)
        paths.append(marker.absolutePath() + QLatin1Char('/') + marker.completeBaseName());
    return paths;
}

void QBreakpadHandler::forgetPendingDump(const QString &pathWithoutExtension)
{
    QFile::remove(pathWithoutExtension + markerSuffix());
}

QBreakpadHandler::Report QBreakpadHandler::readReport(const QString &pathWithoutExtension)
{
    Report report;
    QFile file(pathWithoutExtension + reportSuffix());
    if (!file.open(QIODevice::ReadOnly))
        return report;
    // Reports are small; a damaged or foreign file is read no further than this.
    const QByteArray content = file.read(1024 * 1024);
    const QList<QByteArray> lines = content.split('\n');
    bool inBacktrace = false;
    QStringList frames;
    for (const QByteArray &line : lines) {
        if (inBacktrace) {
            if (!line.isEmpty())
                frames.append(QString::fromUtf8(line));
            continue;
        }
        if (line.startsWith("signal: ")) {
            report.signal = line.mid(8).split(' ').value(0).toInt();
        } else if (line.startsWith("time: ")) {
            report.time = line.mid(6).toLongLong();
        } else if (line.startsWith("run: ")) {
            report.run = QString::fromUtf8(line.mid(5));
        } else if (line == "backtrace:") {
            inBacktrace = true;
        }
    }
    report.backtrace = frames.join(QLatin1Char('\n'));
    report.valid = report.signal > 0;
    return report;
}

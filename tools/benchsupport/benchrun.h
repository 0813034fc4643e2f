#pragma once

// How a benchmark run starts and ends: its numbers read strictly from the command line, and its
// throw-away homes and the programs it started gone when it ends, also when it is stopped with
// Ctrl+C, SIGTERM or SIGHUP. A thread of its own waits for such a signal (the handler only tells
// it), stops the programs, removes the homes and ends the run by the same signal.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace BenchRun {

// A whole number of at least `least`, with nothing else in the text: "abc", "5x" and "" are no
// number.
inline bool readCount(const QString &text, int least, int *value)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < least)
        return false;
    *value = number;
    return true;
}

namespace detail {

struct Left
{
    std::mutex mutex;
    std::vector<QString> homes;
    std::vector<qint64> programs;
};

inline Left &left()
{
    static Left kept;
    return kept;
}

inline int signalPipe[2] = {-1, -1};

// Set by the handler: the run is being ended by a signal, so no other road may end the process
// first with a status of its own.
inline std::atomic<bool> stopping{false};

inline void onSignal(int number)
{
    const int saved = errno;
    stopping = true;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// Gone, or ended and waiting for its parent to collect it.
inline bool hasEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

inline void endRun(int number)
{
    std::vector<QString> homes;
    std::vector<qint64> programs;
    {
        std::lock_guard<std::mutex> lock(left().mutex);
        homes = left().homes;
        programs = left().programs;
    }
    // The programs first, so that none writes into a home after it is removed; each may quit
    // in order for a few seconds.
    for (qint64 pid : programs)
        ::kill(pid_t(pid), SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline && !std::all_of(programs.begin(), programs.end(), hasEnded))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (qint64 pid : programs) {
        if (!hasEnded(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
    // The run's own threads go on until the end: a home they were writing into is removed again
    // until a look finds none of them.
    for (int pass = 0; pass < 100; ++pass) {
        bool found = false;
        for (const QString &home : homes) {
            if (QFileInfo::exists(home)) {
                found = true;
                QDir(home).removeRecursively();
            }
        }
        if (!found)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::signal(number, SIG_DFL);
    ::raise(number);
}

} // namespace detail

// Ends the run as the signal `number` does: for a signal that something else took before the
// run took it back (it is told later, from that taker's own road). The caller waits here until
// the run has ended.
inline void endBySignal(int number)
{
    detail::onSignal(number);
    for (;;)
        ::pause();
}

// Takes SIGINT, SIGTERM and SIGHUP for the run. Called again after something else took them
// (the application's window takes them to quit in order).
inline void takeSignals()
{
    static const bool watching = [] {
        if (::pipe2(detail::signalPipe, O_CLOEXEC) != 0)
            return false;
        // The main thread goes on while the run is ended: a step that fails because its home was
        // just removed returns from main, and exit would end the process with that step's status
        // before the signal does. Once a signal has come, exit waits for the signal's end. The
        // record of what is left is made first, so that it outlives this wait.
        detail::left();
        std::atexit([] {
            if (detail::stopping)
                for (;;)
                    ::pause();
        });
        std::thread([] {
            unsigned char number = 0;
            for (;;) {
                const ssize_t got = ::read(detail::signalPipe[0], &number, 1);
                if (got == 1)
                    break;
                if (got < 0 && errno == EINTR)
                    continue;
                return;
            }
            detail::endRun(number);
        }).detach();
        return true;
    }();
    if (!watching)
        return;
    struct sigaction action
    {};
    action.sa_handler = detail::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

// A throw-away home in the temporary folder, "<name>-XXXXXX", removed when it goes out of scope
// or the run is stopped by a signal.
class Home
{
public:
    explicit Home(const QString &name)
        : m_dir(QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral("-XXXXXX"))
    {
        if (m_dir.isValid()) {
            std::lock_guard<std::mutex> lock(detail::left().mutex);
            detail::left().homes.push_back(m_dir.path());
        }
    }
    ~Home()
    {
        std::lock_guard<std::mutex> lock(detail::left().mutex);
        auto &homes = detail::left().homes;
        homes.erase(std::remove(homes.begin(), homes.end(), m_dir.path()), homes.end());
    }
    Home(const Home &) = delete;
    Home &operator=(const Home &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// A program the run started, stopped with it while this lives.
class Started
{
public:
    explicit Started(const QProcess &process)
        : m_pid(process.processId())
    {
        if (m_pid > 0) {
            std::lock_guard<std::mutex> lock(detail::left().mutex);
            detail::left().programs.push_back(m_pid);
        }
    }
    ~Started()
    {
        std::lock_guard<std::mutex> lock(detail::left().mutex);
        auto &programs = detail::left().programs;
        programs.erase(std::remove(programs.begin(), programs.end(), m_pid), programs.end());
    }
    Started(const Started &) = delete;
    Started &operator=(const Started &) = delete;

private:
    qint64 m_pid = 0;
};

} // namespace BenchRun

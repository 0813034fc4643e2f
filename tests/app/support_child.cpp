/*
 * Lets the test executable run as a child of itself, in a mode chosen by KX_APP_CHILD, and gives
 * the parent functions to launch such a child and read its output. The modes "guard" and "crash"
 * do their work in a static initializer and end the process there, while "start" goes through the
 * test runner as a test slot. Parents steer a child through environment variables and hear from it
 * through flushed lines on standard output. A guard child that serves goes on until its standard
 * input closes.
 */
#include "appchild.h"

#include "apptestsupport.h"
#include "kxtestenv.h"

#include "app/kexora.h"
#include "app/kxapplication.h"
#include "app/kxstartup.h"
#include "crash/qbreakpadhandler.h"
#include "system/kxlocallistener.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <QSocketNotifier>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The child's own command line, read from the system since main has not been called yet.
std::vector<std::string> ownArguments()
{
    // The system ends each argument with a zero byte, so "app\0-x\0" yields two entries and an
    // empty argument is kept as an empty string.
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::string current;
    for (const char c : content) {
        if (c == '\0') {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    return arguments;
}

void printLine(const QByteArray &line)
{
    // Flushing matters because output to a pipe is held back in a buffer: a parent in waitForLine
    // would not see the line, and a death by signal would lose it.
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int runGuard()
{
    // These are static because a Qt application refers to argc and argv for as long as it lives.
    // The strings are complete before their addresses are taken, since a growing vector could move
    // them.
    static std::vector<std::string> stored = ownArguments();
    static std::vector<char *> pointers;
    for (std::string &argument : stored)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    static int argc = int(stored.size());

    // Must be set before the application object exists, as the platform is picked in its
    // constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        KXApplication app(argc, pointers.data());
        result = app.initLocalServer(KXStartup::serverName());
        printLine("result " + QByteArray::number(result));
        if (result == 0) {
            if (auto *server = app.findChild<KXLocalListener *>())
                QObject::connect(server, &KXLocalListener::newConnection, [] { printLine("connection"); });
            QObject::connect(&app, &KXApplication::receivedMessage,
                             [](const QByteArray &message) { printLine("received " + message.toHex()); });
            QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
            QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
                char buffer[256];
                // Input itself is discarded; only end of file or an error (0 or less) ends the
                // child. The notifier is switched off first because a closed input stays readable
                // and would fire again and again.
                if (::read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0) {
                    input.setEnabled(false);
                    QCoreApplication::quit();
                }
            });
            printLine("serving");
            app.exec();
        }
    }
    return result;
}

// The faults are real ones on purpose; the undefined-behaviour checker of sanitized builds would
// otherwise stop the child with an ordinary exit before the signal is raised.
#if defined(__GNUC__)
#define KX_REAL_FAULT __attribute__((no_sanitize("undefined")))
#else
#define KX_REAL_FAULT
#endif

// Each kind ends in a different signal: "abort" in SIGABRT, "fpe" in SIGFPE where the processor
// traps integer division by zero, anything else in a write to a null pointer. The volatile
// variables keep the compiler from dropping the faults.
[[noreturn]] KX_REAL_FAULT void runCrash()
{
    QBreakpadHandler *handler = QBreakpadHandler::instance();
    handler->setDumpPath(qEnvironmentVariable("KX_CHILD_DUMPS"));
    handler->setRunDescription(qEnvironmentVariable("KX_CHILD_RUN"));
    printLine(handler->isInstalled() ? "installed" : "not installed");
    const QByteArray kind = qgetenv("KX_CHILD_CRASH");
    if (kind == "abort") {
        std::abort();
    } else if (kind == "fpe") {
        volatile int one = 1;
        volatile int zero = 0;
        volatile int value = one / zero;
        (void)value;
    } else {
        volatile int *nowhere = nullptr;
        *nowhere = 1;
    }
    std::_Exit(0); // not reached when the crash happened
}

// Runs before main: a child never reaches the test runner.
[[maybe_unused]] const bool childRan = [] {
    // With another value, such as "start", or none, this yields false and main runs as usual.
    const QByteArray mode = qgetenv("KX_APP_CHILD");
    if (mode == "guard")
        std::exit(runGuard());
    if (mode == "crash")
        runCrash();
    return false;
}();

// The user folders a "start" child shares with its parent.
const char *const sharedFolders[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"};

[[noreturn]] KX_REAL_FAULT void die(const QByteArray &death)
{
    // Neither death below flushes standard output. Values other than "segv" lead to SIGKILL, which
    // no handler can catch.
    std::fflush(stdout);
    if (death == "segv") {
        volatile int *nowhere = nullptr;
        *nowhere = 1;
    }
    ::raise(SIGKILL);
    std::_Exit(0); // not reached
}

} // namespace

// The "start" child. Run by the test runner (the window needs the application object and every
// registration made); without KX_APP_CHILD=start it has nothing to do.
class AppChildStart : public QObject
{
    Q_OBJECT
private slots:
    void start()
    {
        if (qgetenv("KX_APP_CHILD") != "start")
            QSKIP("runs only as a child of the start-up tests");
        // The runner made a home of its own; the parent's folders are used instead.
        const QString ownHome = qEnvironmentVariable("HOME");
        // The prefix check limits the recursive removal to a temporary test home.
        if (ownHome.startsWith(QDir::tempPath() + QStringLiteral("/kexora-test-")))
            QDir(ownHome).removeRecursively();
        // Has to precede the QStandardPaths lookup below, which depends on these variables.
        for (const char *name : sharedFolders)
            qputenv(name, qgetenv(QByteArray("KX_PARENT_") + name));

        AppTest::resetSeams();
        const QByteArray death = qgetenv("KX_CHILD_DEATH");
        if (death == "segv") {
            QBreakpadHandler::instance()->setDumpPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                                      + QStringLiteral("/dumps"));
            QVERIFY(QBreakpadHandler::instance()->isInstalled());
        }
        const QString dieAt = qEnvironmentVariable("KX_CHILD_DIE_AT");
        // Steps are counted from 1 here: a KX_CHILD_DIE_AT of "3" matches the step whose value is
        // 2.
        Kexora::testHooks().startupStep = [dieAt, death](Kexora::StartupStep step) {
            if (dieAt == QString::number(int(step) + 1))
                die(death);
        };
        Kexora::testHooks().startupItem = [dieAt, death](const QString &item) {
            if (dieAt == QStringLiteral("profile:") + item)
                die(death);
        };
        {
            Kexora window;
        }
        QFAIL("the start went through without dying");
    }
};

KX_TEST(AppChildStart)

namespace KXAppChild {

QProcessEnvironment environment(const QString &mode)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KX_APP_CHILD"), mode);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void start(QProcess &process, const QString &mode, const QStringList &arguments, const QProcessEnvironment &env)
{
    // A non-empty env is used as it is and mode is then ignored, so it must already carry
    // KX_APP_CHILD.
    process.setProcessEnvironment(env.isEmpty() ? environment(mode) : env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QCoreApplication::applicationFilePath(), arguments);
}

void startChild(QProcess &process, const QString &dieAt, const QString &death)
{
    QProcessEnvironment env = environment(QStringLiteral("start"));
    // The folders travel under other names, HOME as KX_PARENT_HOME, because the child's runner
    // replaces the originals.
    for (const char *name : sharedFolders)
        env.insert(QStringLiteral("KX_PARENT_") + QLatin1String(name), qEnvironmentVariable(name));
    env.insert(QStringLiteral("KX_CHILD_DIE_AT"), dieAt);
    env.insert(QStringLiteral("KX_CHILD_DEATH"), death);
    start(process, QStringLiteral("start"), {QStringLiteral("--kx-only"), QStringLiteral("support_child")}, env);
}

// Lines that do not match are consumed, so callers must wait for lines in the order they are
// printed. For the prefix "result ", the line "result 0" puts "0" in rest.
bool waitForLine(QProcess &process, const QString &prefix, int timeoutMs, QString *rest)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            if (line.startsWith(prefix)) {
                if (rest)
                    *rest = line.mid(prefix.size()).trimmed();
                return true;
            }
        }
        // A finished child may still have unread lines, so both conditions are needed to give up
        // early.
        if (process.state() == QProcess::NotRunning && !process.canReadLine())
            break;
        // Waits in slices of 1 to 200 ms, so that the child's state and the deadline are looked at
        // again even when no output comes.
        process.waitForReadyRead(int(qMax<qint64>(1, qMin<qint64>(deadline.remainingTime(), 200))));
    }
    return false;
}

} // namespace KXAppChild

#include "support_child.moc"

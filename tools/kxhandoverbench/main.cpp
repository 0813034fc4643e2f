// kxhandoverbench: how long a second start of Kexora takes to hand its arguments to the running
// instance and end. Starts a first instance in a home of its own (offscreen, in the background),
// waits until it serves, then times several second starts and prints each time and the median.
//
//   kxhandoverbench [--program PATH] [--runs N]
//
// PATH defaults to the Kexora program beside this one.

#include "benchrun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

// The first instance and each second start get this same environment, so they meet in one runtime
// folder, away from an instance the user may have running. Variables not set here are inherited
// from the caller.
QProcessEnvironment isolatedEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    // main builds the socket path from this same folder, so the two must change together.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Never left running, whatever happens to this program.
    env.insert(QStringLiteral("KEXORA_QUIT_AFTER_MS"), QStringLiteral("300000"));
    return env;
}

// The instance socket answers once the first instance serves.
bool waitUntilServing(const QString &socketPath, QProcess &first, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && first.state() == QProcess::Running) {
        // The file alone does not prove that anything listens behind it, so a connection has to
        // succeed as well.
        if (QFileInfo::exists(socketPath)) {
            QLocalSocket probe;
            probe.connectToServer(socketPath);
            // The deadline is checked between probes only: a probe of up to 200 ms and a 50 ms
            // pause can carry the wait about a quarter of a second past it.
            if (probe.waitForConnected(200)) {
                probe.disconnectFromServer();
                return true;
            }
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the hand-over of a second Kexora start."));
    parser.addHelpOption();
    const QCommandLineOption programOption(QStringLiteral("program"), QStringLiteral("The Kexora program."),
                                           QStringLiteral("path"),
                                           QCoreApplication::applicationDirPath() + QStringLiteral("/Kexora"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Second starts to time."),
                                        QStringLiteral("n"), QStringLiteral("5"));
    parser.addOption(programOption);
    parser.addOption(runsOption);
    int runs = 0;
    // Gives the first problem found, or an empty string when there is none or when help was asked
    // for. Help is looked at before the other arguments, so "--help extra" still prints the help.
    // The last check also fills in runs.
    const QString problem = [&] {
        // parse() leaves errors and help to the code below, where process() would print and end
        // the program by itself.
        if (!parser.parse(app.arguments()))
            return parser.errorText();
        if (parser.isSet(QStringLiteral("help")))
            return QString();
        if (!parser.positionalArguments().isEmpty())
            return QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first());
        if (!BenchRun::readCount(parser.value(runsOption), 1, &runs))
            return QStringLiteral("--runs takes a whole number of at least 1");
        return QString();
    }();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "kxhandoverbench: %s\n%s", qPrintable(problem), qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    const QString program = parser.value(programOption);
    if (!QFileInfo(program).isExecutable()) {
        std::fprintf(stderr, "no program at %s\n", qPrintable(program));
        return 2;
    }

    BenchRun::takeSignals();
    const BenchRun::Home home(QStringLiteral("kxhandoverbench"));
    if (!home.isValid())
        return 2;
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    // The XDG rules want the runtime folder open to its owner alone, while mkpath leaves the mode
    // to the umask.
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QProcessEnvironment env = isolatedEnvironment(home.path());
    const QString socketPath = home.path() + QStringLiteral("/runtime/@Velmora_Kexora_LocalServer_Name_");

    QProcess first;
    first.setProcessEnvironment(env);
    // Errors of the first instance show up among the bench's own; its standard output is dropped,
    // so that only the timings are printed there.
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.setStandardOutputFile(QProcess::nullDevice());
    first.start(program, {QStringLiteral("--RunInBackground")});
    // The result is kept and tested further down, so that firstStarted is built whether or not the
    // start worked.
    const bool started = first.waitForStarted(10000);
    const BenchRun::Started firstStarted(first);
    if (!started || !waitUntilServing(socketPath, first, 60000)) {
        std::fprintf(stderr, "the first instance did not start serving\n");
        first.kill();
        first.waitForFinished(5000);
        return 1;
    }

    QList<qint64> times;
    int status = 0;
    for (int run = 0; run < runs; ++run) {
        QProcess second;
        second.setProcessEnvironment(env);
        second.setStandardOutputFile(QProcess::nullDevice());
        second.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        // Started before the launch, so a time covers creating the process, its hand-over and its
        // exit.
        clock.start();
        second.start(program, {QStringLiteral("kexora://open?bench=%1").arg(run)});
        second.waitForStarted(10000);
        const BenchRun::Started secondStarted(second);
        // Exit code 1 is what counts as handed over; even 0 is a failure here. A failed run adds
        // no time and makes the final status 1, but the remaining runs still go on.
        if (!second.waitForFinished(60000) || second.exitCode() != 1) {
            std::fprintf(stderr, "second start %d did not hand over (exit code %d)\n", run + 1, second.exitCode());
            status = 1;
            continue;
        }
        times.append(clock.elapsed());
        std::printf("second start %d: %lld ms\n", run + 1, static_cast<long long>(times.last()));
    }

    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished(5000);
    }
    // Without a single good run there is no median, and first() and last() need a list that is not
    // empty.
    if (!times.isEmpty()) {
        // Sorted, the ends are the minimum and maximum and the middle is the median: index 2 of 5
        // times. With 4 times it is also index 2, the upper of the two middle ones.
        std::sort(times.begin(), times.end());
        std::printf("hand-over median: %lld ms (min %lld, max %lld, %lld runs)\n",
                    static_cast<long long>(times.at(times.size() / 2)), static_cast<long long>(times.first()),
                    static_cast<long long>(times.last()), static_cast<long long>(times.size()));
    }
    return status;
}

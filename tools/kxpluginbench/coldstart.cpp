// The cold-start and idle mode of kxpluginbench: the real program, started as a user starts it.
//
//   kxpluginbench [--json] --coldstart [runs] [idle seconds]
//
// Each run starts build/bin/Kexora in a throw-away home on a private X server with one virtual
// keypad and times, from the exec to the keypad holding its first key picture (asked of the
// keypad's control socket), the cold start. A last run then stays up for the idle seconds (60 by
// default, 0 for none) and reports the resident memory 30 s after the exec, of the application
// and of every process it started (plugins), and the processor use of all of them over the idle
// time.
#include "coldstart.h"

#include "benchfigures.h"
#include "benchrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using BenchFigures::Measure;

// The part after the colon must equal kSerial, by which padState asks for this keypad.
const QString kPad = QStringLiteral("Xamon49E:ST000001");
const QString kSerial = QStringLiteral("ST000001");

// The fields of /proc/<pid>/stat after the command name (which may hold spaces).
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The name may hold a closing parenthesis too, so the last one in the line ends it. Index 0 is
    // then the state: "42 (a b) S 7 ..." gives "S", "7" and so on. Index 1 is the parent, 11 and
    // 12 the user and system time in clock ticks.
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// The process and every process below it.
QList<qint64> processTree(qint64 root)
{
    // One pass over /proc sorts the processes by parent. One that ends during the pass yields no
    // fields and is left out.
    QHash<qint64, QList<qint64>> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QList<QByteArray> fields = statFields(pid);
        if (fields.size() > 1)
            children[fields.at(1).toLongLong()].append(pid);
    }
    // The root stays first; runOnce relies on that when it takes the rest as the started
    // processes.
    QList<qint64> tree{root};
    // The list grows while it is walked, so its size must be read anew each time: children
    // appended here are visited later for their own children. A process whose parent has ended
    // hangs below another one and is not found.
    for (int i = 0; i < tree.size(); ++i)
        tree += children.value(tree.at(i));
    return tree;
}

// Adds user and system time; at 100 ticks a second, 150 and 50 ticks make 2 s. A process that can
// no longer be read adds nothing.
double processorSeconds(const QList<qint64> &pids)
{
    const double ticks = double(sysconf(_SC_CLK_TCK));
    double total = 0;
    for (qint64 pid : pids) {
        const QList<QByteArray> fields = statFields(pid);
        if (fields.size() > 12)
            total += (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
    }
    return total;
}

// The kernel gives the figure in kB: "VmRSS: 20480 kB" becomes 20 MiB. The result is 0 when the
// process is gone or has no such line.
double residentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// A private X server; its display number comes back on its standard output.
struct XServer
{
    QProcess process;
    // Declared after process, so it is destroyed before the process it was built on.
    std::unique_ptr<BenchRun::Started> started;
    QString display;

    bool start()
    {
        process.setProgram(QStringLiteral("Xvfb"));
        // With -displayfd the server picks a free display number itself and writes it to
        // descriptor 1, so it does not collide with a display already in use.
        process.setArguments({QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1920x1080x24"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-displayfd"),
                              QStringLiteral("1")});
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForStarted(10000))
            return false;
        started = std::make_unique<BenchRun::Started>(process);
        QByteArray out;
        // The number may arrive in pieces; the line break tells that it is complete. "99" and a
        // line break become ":99".
        while (!out.contains('\n')) {
            if (!process.waitForReadyRead(20000))
                return false;
            out += process.readAllStandardOutput();
        }
        display = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
        return true;
    }

    ~XServer()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(5000);
        }
    }
};

// The keypad's state as its control socket tells it; empty while the socket is not up.
QJsonObject padState(const QString &socketPath)
{
    // Each question uses a connection of its own, and every wait has a limit, so a program that is
    // still starting cannot block the caller for good.
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(200))
        return {};
    // The line break ends the request, so the JSON has to be compact: the indented form holds line
    // breaks itself.
    socket.write(QJsonDocument(QJsonObject{{"cmd", "state"}, {"serial", kSerial}}).toJson(QJsonDocument::Compact)
                 + '\n');
    socket.waitForBytesWritten(1000);
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(2000))
            return {};
    }
    return QJsonDocument::fromJson(socket.readLine()).object();
}

// Missing values read as false and as an empty list, so the empty object padState gives on failure
// simply means "not yet".
bool hasKeyPicture(const QJsonObject &answer)
{
    return answer.value(QStringLiteral("ok")).toBool() && !answer.value(QStringLiteral("keys")).toArray().isEmpty();
}

// The -1 marks a figure that was not taken, since 0 is a possible idle share. The memory figures
// and the count mean something only once idleShare is 0 or more.
struct Run
{
    double firstPictureMs = -1;
    double appMiB = 0;
    double childrenMiB = 0;
    int children = 0;
    double idleShare = -1;
};

// One start of the program; with idle seconds it stays up that long after the first picture.
Run runOnce(const QString &program, int idleSeconds, QString *failure)
{
    Run run;
    // Declared before the home and the program, so the display is taken down last on every way
    // out.
    XServer x;
    if (!x.start()) {
        *failure = QStringLiteral("no private X server (Xvfb)");
        return run;
    }
    // A new home for each start keeps one run from finding caches or settings left by the run
    // before.
    const BenchRun::Home home(QStringLiteral("kxcoldstart"));
    const QString socketPath = home.path() + QStringLiteral("/control.sock");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("DISPLAY"), x.display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("KEXORA_VIRTUAL_DEVICES"), kPad);
    env.insert(QStringLiteral("KEXORA_VIRTUAL_CONTROL"), socketPath);
    env.insert(QStringLiteral("KEXORA_SECRETS_KEYRING"), QStringLiteral("off"));
    // Both would lead the program to the caller's own desktop session instead of the private
    // display.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.setProgram(program);
    // Files rather than pipes: nothing reads the output while the loops below sleep, and a full
    // pipe would stall the program.
    app.setStandardOutputFile(home.path() + QStringLiteral("/stdout.txt"));
    app.setStandardErrorFile(home.path() + QStringLiteral("/stderr.txt"));

    QElapsedTimer clock;
    clock.start();
    app.start();
    if (!app.waitForStarted(10000)) {
        *failure = QStringLiteral("cannot start %1").arg(program);
        return run;
    }
    const BenchRun::Started appStarted(app);
    while (clock.elapsed() < 60000 && app.state() == QProcess::Running) {
        if (hasKeyPicture(padState(socketPath))) {
            // Read once the answer is in, so the figure includes the round trip of the question
            // and up to one pause of 5 ms before it.
            run.firstPictureMs = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::msleep(5);
    }
    if (run.firstPictureMs < 0)
        *failure = QStringLiteral("no key picture reached the keypad within 60 s");

    if (run.firstPictureMs >= 0 && idleSeconds > 0) {
        const qint64 pid = app.processId();
        // Counted from the exec, not from the picture: with a picture after 2 s, 28 s remain.
        while (clock.elapsed() < 30000)
            QThread::msleep(50);
        const QList<qint64> tree = processTree(pid);
        run.appMiB = residentMiB(pid);
        for (qint64 child : tree.mid(1)) {
            // Pages shared between processes count in each of them, so the sum can exceed the
            // memory really taken.
            run.childrenMiB += residentMiB(child);
            ++run.children;
        }
        // The tree is read anew at both ends, so a process started during the idle time is
        // included in the second reading.
        const double before = processorSeconds(processTree(pid));
        QElapsedTimer idle;
        idle.start();
        QThread::sleep(static_cast<unsigned long>(idleSeconds));
        const double after = processorSeconds(processTree(pid));
        // Processor seconds over elapsed seconds: 0.6 s used in 60 s is 1 % of one core. Several
        // busy threads can pass 100.
        run.idleShare = 100.0 * (after - before) / (double(idle.nsecsElapsed()) / 1e9);
    }

    // SIGTERM quits the way the tray's Exit does, plugins and helpers with it.
    app.terminate();
    // Reached without a picture as well, so that a start that failed to show one is ended too.
    if (!app.waitForFinished(15000)) {
        app.kill();
        app.waitForFinished(5000);
    }
    return run;
}

// The note stands in for a figure that is lacking; with at least one sample it is left out.
Measure measureOf(const QString &name, const std::vector<double> &samples, const QString &unit, const QString &note)
{
    Measure measure;
    measure.name = name;
    measure.value = BenchFigures::of(samples);
    measure.unit = unit;
    if (samples.empty())
        measure.note = note;
    return measure;
}

} // namespace

int runColdStartBench(int runs, int idleSeconds, bool json)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/Kexora");
    if (!QFile::exists(program)) {
        std::fprintf(stderr, "no program at %s\n", qPrintable(program));
        return 1;
    }
    std::vector<double> starts;
    QString failure;
    for (int i = 0; i < runs; ++i) {
        // A start without a picture adds no sample and the others go on; failure keeps the message
        // of the latest one that failed.
        const Run run = runOnce(program, 0, &failure);
        if (run.firstPictureMs >= 0)
            starts.push_back(run.firstPictureMs);
    }
    std::vector<Measure> measures;
    measures.push_back(measureOf(QStringLiteral("cold start: exec to first key picture (%1 runs)").arg(runs), starts,
                                 QStringLiteral("ms"), failure));
    if (idleSeconds > 0) {
        // A start of its own, whose time to the first picture is not added to the cold starts.
        const Run run = runOnce(program, idleSeconds, &failure);
        const bool up = run.idleShare >= 0;
        // Wraps a figure as a single sample, or as none when the idle part was not reached, so
        // that the table shows the reason instead of a misleading 0.
        auto one = [up](double value) { return up ? std::vector<double>{value} : std::vector<double>{}; };
        measures.push_back(measureOf(QStringLiteral("resident memory 30 s after exec, application"), one(run.appMiB),
                                     QStringLiteral("MiB"), failure));
        measures.push_back(
            measureOf(QStringLiteral("resident memory 30 s after exec, %1 started processes").arg(run.children),
                      one(run.childrenMiB), QStringLiteral("MiB"), failure));
        measures.push_back(measureOf(QStringLiteral("resident memory 30 s after exec, together"),
                                     one(run.appMiB + run.childrenMiB), QStringLiteral("MiB"), failure));
        measures.push_back(
            measureOf(QStringLiteral("idle processor use over %1 s, with started processes").arg(idleSeconds),
                      one(run.idleShare), QStringLiteral("% of a core"), failure));
    }
    BenchFigures::printHeader(json);
    for (const Measure &measure : measures)
        BenchFigures::print(measure, json);
    // The status rests on the cold starts alone: one good start is enough for 0, and a failed idle
    // run shows only in its notes.
    return starts.empty() ? 1 : 0;
}

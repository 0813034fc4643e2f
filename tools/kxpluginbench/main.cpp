// Times the plugin and press roads of the application on a virtual keypad and prints a table, or
// with --json one JSON object per measure:
//   - cold start: from building the main window as the program does (which starts the installed
//     plugins) to the first key picture titled by a plugin on the keypad;
//   - setTitle: from the Node plugin's "setTitle" (it reads the monotonic clock as it sends) to
//     the new key picture written to the keypad, as the keypad's record of it tells. The messages
//     come one at a time with a pause between them, so the interface thread sleeps when each one
//     arrives and the writer thread when its picture is queued, as between a real plugin's
//     messages. Floor: the same plugin's message reaching a WebSocket server of this program's
//     (whose thread sleeps as well) plus a bare compose and encode of a picture of the key's size
//     and format, measured in this run;
//   - key press to keyDown: from a virtual key press to the plugin's Node program receiving
//     "keyDown" (both read the monotonic clock). Floor: the same hops with nothing done on the
//     way, taken before each press so that both meet the machine as it is then: a thread woken
//     by the press hands it to the sleeping interface thread, which sends a keyDown written
//     beforehand to the same Node program over a connection that, as the application's, sends
//     a small message at once;
//   - key press to picture: from a virtual key press of a built-in action (stop the sounds: it
//     succeeds, and its key shows the pressed look) to its pressed picture written to the
//     keypad. Floor: the keyDown floor's hops, then the key's pressed look, drawn beforehand as
//     the application keeps it, handed to a sleeping thread that encodes it for the keypad, each
//     model at its own key size and format. Keys are pressed from a thread of their own while the
//     interface thread sleeps, as a finger presses them. A keypad that reports each press as one
//     event (its action runs whole) gets no release and shows no pressed look;
//   - idle processor use of the application with one keypad, and its resident memory.
// The reports of the Node plugins come over UDP to a socket this program reads only when it
// chooses, so that a report never wakes the interface thread ahead of the plugin's own message.
//   kxpluginbench [--json] [--models] [rounds]: with --models the two press measures are taken
//     again on one model of every family the edition connects, each keypad with its own page.
//   kxpluginbench [--json] --idle [seconds]: only the idle processor use of the application with
//     eight virtual keypads open, from /proc/<pid>/stat over the given time (60 s by default).
//   kxpluginbench [--json] --coldstart [runs] [idle seconds]: the real program from exec to its
//     first key picture, and its idle memory and processor use (coldstart.cpp).
// It runs in a throw-away home and needs node with the `ws` package of tests/ (see
// scripts/install-deps.sh).
#include "benchfigures.h"
#include "benchmodels.h"
#include "benchrun.h"
#include "coldstart.h"

#include "app/kexora.h"
#include "app/kxassembly.h"
#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/celloutputrules.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/inputmodels.h"
#include "devicemodel/replicalayout.h"
#include "devicemodel/utilities_imageencoding.h"
#include "devicemodel/utilities_keylayout.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/kxpluginserver.h"
#include "system/kxquitsignals.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

using BenchFigures::Measure;

const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("PL000001");
const QString kProfile = QStringLiteral("PLPL0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
const QString kContext = QStringLiteral("c3c3c3c3000040008000000000000003");
const QString kFixtures = QStringLiteral(KX_SOURCE_DIR "/tests");
// The key of the built-in action the press rounds use: beside the plugin's key.
const QString kBuiltInKey = QStringLiteral("1,0");

bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.absoluteFilePath(), target)
                          : !QFile::copy(entry.absoluteFilePath(), target))
            return false;
    }
    return true;
}

// Waits, turning the event loop, until the condition holds; false after the time limit.
template <typename Condition>
bool waitFor(Condition condition, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Turns the event loop for a while without polling it.
void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The bench's end of the Node plugins' reports and requests: a UDP socket on the loopback that is
// never watched by the event loop.
class ReportSocket
{
public:
    ReportSocket() = default;
    ReportSocket(const ReportSocket &) = delete;
    ReportSocket &operator=(const ReportSocket &) = delete;
    ~ReportSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool bind()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_fd < 0)
            return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return false;
        m_port = ntohs(address.sin_port);
        return true;
    }
    quint16 localPort() const { return m_port; }
    bool hasPendingDatagrams() const
    {
        pollfd fd{m_fd, POLLIN, 0};
        return ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
    }
    QByteArray receiveDatagram()
    {
        char buffer[2048];
        const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        return got > 0 ? QByteArray(buffer, int(got)) : QByteArray();
    }
    void writeDatagram(const QByteArray &data, quint16 port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(m_fd, data.constData(), size_t(data.size()), 0, reinterpret_cast<sockaddr *>(&address),
                 sizeof address);
    }
    void drain()
    {
        while (hasPendingDatagrams())
            receiveDatagram();
    }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

// The pause between two messages or presses: long enough for every thread of the application to
// have gone to sleep.
constexpr int kSpacingMs = 20;

// Does `press` from a thread of its own a moment after the call while this thread sleeps in its
// event loop; gives the moment of the press on the monotonic clock.
template <typename Press>
qint64 fingerDoes(Press press)
{
    std::atomic<qint64> at{-1};
    std::thread finger([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kSpacingMs / 2));
        at = monotonicNs();
        press();
    });
    idleFor(kSpacingMs);
    finger.join();
    return at;
}

// Presses (value 1) or releases (0) a key of the keypad so.
qint64 fingerOn(KXVirtualDevice &pad, int code, int value)
{
    return fingerDoes([&] { pad.keyEvent(code, value); });
}

// When the keypad took a picture of a key after its record number `after`, on the steady clock;
// -1 when it took none.
qint64 keyPictureWrittenNs(const KXVirtualDevice &pad, int location, quint64 after = 0)
{
    const QList<KXVirtualLogEntry> log = pad.log();
    for (auto entry = log.crbegin(); entry != log.crend() && entry->sequence > after; ++entry) {
        if (entry->record.kind == ImageStruct::KeyImage && entry->record.index == location)
            return entry->steadyNs;
    }
    return -1;
}

// Sleeps in the event loop a pause at a time until the condition holds; false after the limit.
template <typename Condition>
bool sleepUntil(Condition condition, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs)
            return false;
        idleFor(kSpacingMs);
    }
    return true;
}

// The time of the report "<word> <key> <when>" among those waiting; -1 when it has not come.
qint64 takeReport(ReportSocket &reports, const QByteArray &word, const QByteArray &key, qint64 *found)
{
    while (reports.hasPendingDatagrams()) {
        const QList<QByteArray> words = reports.receiveDatagram().split(' ');
        if (words.value(0) == word && words.value(1) == key)
            *found = words.value(2).toLongLong();
    }
    return *found;
}

// The processor time of the process so far, user and system, as /proc/<pid>/stat counts it.
double statProcessorSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
}

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The key at a column and row of the keypad's grid (a knob of some models sits at the same
// column and row of its own row).
KXActionCanvasLabel *cellAt(Kexora &window, const QString &model, const QString &serial, int column, int row)
{
    const QPointer<KXDeviceDisplayWidget> view = window.actionCanvas()->getDeviceWidget(model, serial);
    if (!view)
        return nullptr;
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (cell->record().getColumn() == column && cell->record().getRow() == row
            && cell->record().getController() == QLatin1String("Keypad"))
            return cell;
    }
    return nullptr;
}

// The fixture page with a built-in action beside the plugin's key: one that always succeeds
// and does nothing while no sound plays, whose picture shrinks while the key is held.
bool addBuiltInAction(const QString &profileFolder)
{
    QFile file(profileFolder + QStringLiteral("/manifest.json"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject actions = manifest.value(QStringLiteral("Actions")).toObject();
    const QJsonObject state{{"Image", "Images/btn_stop_audio"}, {"ShowTitle", true},       {"Title", "Stop Sound"},
                            {"TitleAlignment", "bottom"},       {"TitleColor", "#ffffff"}, {"FontSize", "8"}};
    actions.insert(kBuiltInKey, QJsonObject{{"ActionID", "c3c3c3c3-0000-4000-8000-000000000004"},
                                            {"Controller", "Keypad"},
                                            {"Name", "Stop Sound"},
                                            {"Settings", QJsonObject()},
                                            {"State", 0},
                                            {"States", QJsonArray{state}},
                                            {"UUID", ActionKinds::kStopAudio}});
    manifest.insert(QStringLiteral("Actions"), actions);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QJsonDocument(manifest).toJson());
    return true;
}

// One model of every family the edition connects, with the cells the press rounds use: the
// plugin's key and the built-in action's key beside it.
struct PressModel
{
    QString model;
    QString serial;
    QString profile;
    QString pluginKey; // "column,row" of a page
    QString builtInKey;
};

QList<PressModel> pressModels()
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const int ownFamily = int(DeviceDatasheet::getOriginType(kModel));
    const QStringList families = BenchModels::firstOfEachFamily([&](const VpidEntry &entry) {
        if (entry.uuid == kModel || !KXVirtualDevices::refusalOf(entry.uuid).isEmpty()
            || int(DeviceDatasheet::getOriginType(entry.uuid)) == ownFamily)
            return false;
        // A keypad this edition answers with a region prompt is not connected until someone
        // chooses: it is not a keypad the edition connects.
        return !KexoraDeviceRules::regionRule(edition, int(entry.vid), int(entry.pid),
                                              Utilities::getLanguageString(edition), false)
                    .prompt;
    });
    QList<PressModel> models;
    int number = 2;
    for (const QString &model : families) {
        QStringList keys;
        for (const ReplicaLayout::PlannedCell &cell : ReplicaLayout::plan(model).cells) {
            // A page names a key by the column and row the program gives its location.
            if (cell.controller == QLatin1String("Keypad") && cell.location >= 0) {
                const QPoint place = Utilities::getCoordinatesByLocation(model, cell.location);
                keys.append(QStringLiteral("%1,%2").arg(place.x()).arg(place.y()));
            }
            if (keys.size() == 2)
                break;
        }
        if (keys.size() < 2)
            continue;
        PressModel entry;
        entry.model = model;
        entry.serial = QStringLiteral("PL%1").arg(number, 6, 10, QLatin1Char('0'));
        entry.profile =
            QStringLiteral("PLPL%1-AA11-BB22-CC33-DDDDDD000001.kxProfile").arg(number, 4, 10, QLatin1Char('0'));
        entry.pluginKey = keys.at(0);
        entry.builtInKey = keys.at(1);
        models.append(entry);
        ++number;
    }
    return models;
}

// The page of a press model: the fixture's plugin action and the built-in one on its two keys.
bool writePressProfile(const QString &profilesFolder, const PressModel &entry, int number)
{
    QFile fixture(kFixtures + QStringLiteral("/fixtures/pluginlaunchwindow/") + kProfile
                  + QStringLiteral("/manifest.json"));
    if (!fixture.open(QIODevice::ReadOnly))
        return false;
    QJsonObject manifest = QJsonDocument::fromJson(fixture.readAll()).object();
    const QJsonObject actions = manifest.value(QStringLiteral("Actions")).toObject();
    QJsonObject plugin = actions.value(QStringLiteral("0,0")).toObject();
    plugin.insert(QStringLiteral("ActionID"),
                  QStringLiteral("c3c3c3c3-0000-4000-8000-%1").arg(100 + number, 12, 10, QLatin1Char('0')));
    const QJsonObject state{{"Image", "Images/btn_stop_audio"}, {"ShowTitle", true},       {"Title", "Stop Sound"},
                            {"TitleAlignment", "bottom"},       {"TitleColor", "#ffffff"}, {"FontSize", "8"}};
    const QJsonObject builtIn{
        {"ActionID", QStringLiteral("c3c3c3c3-0000-4000-8000-%1").arg(200 + number, 12, 10, QLatin1Char('0'))},
        {"Controller", "Keypad"},
        {"Name", "Stop Sound"},
        {"Settings", QJsonObject()},
        {"State", 0},
        {"States", QJsonArray{state}},
        {"UUID", ActionKinds::kStopAudio}};
    manifest.insert(QStringLiteral("Actions"), QJsonObject{{entry.pluginKey, plugin}, {entry.builtInKey, builtIn}});
    manifest.insert(QStringLiteral("DeviceModel"), entry.model);
    manifest.insert(QStringLiteral("DeviceUUID"), entry.model);
    manifest.insert(QStringLiteral("DeviceSerialNumber"), entry.serial);
    const QString folder = profilesFolder + QLatin1Char('/') + entry.profile;
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/manifest.json"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QJsonDocument(manifest).toJson());
    return true;
}

Measure timeMeasure(const QString &name, const std::vector<double> &samples, double floorMs, const QString &failure)
{
    Measure measure;
    measure.name = name;
    measure.value = BenchFigures::of(samples);
    measure.floorMs = floorMs;
    if (samples.empty())
        measure.note = failure;
    return measure;
}

Measure valueMeasure(const QString &name, double value, const QString &unit)
{
    Measure measure;
    measure.name = name;
    measure.value.median = measure.value.p99 = value;
    measure.value.count = 1;
    measure.unit = unit;
    return measure;
}

// Key press to keyDown at the Node plugin, and key press of a built-in action to its pressed
// picture written to the keypad, on one keypad; the names carry the model when one is given.
// Before each press a bare keyDown goes through the same hops (`bareKeyDown`, its time or -1), so
// the floor meets the machine as the press does; its samples are added to `bareSamples` too.
void pressMeasures(KXVirtualDevice &pad, KXActionCanvasLabel *pluginCell, KXActionCanvasLabel *builtIn,
                   ReportSocket &reports, int pressRounds, double pressedFloorMs,
                   const std::function<double()> &bareKeyDown, std::vector<double> *bareSamples, const QString &model,
                   std::vector<Measure> *measures)
{
    const QString suffix = model.isEmpty() ? QString() : QStringLiteral(", %1").arg(model);
    std::vector<double> keyDownMs;
    std::vector<double> floorMs;
    const QByteArray context = pluginCell ? pluginCell->record().getContext().toLatin1() : QByteArray();
    // The keypad reports a key by its own code, not by the place the application gives it.
    const int pluginKeyCode = pluginCell ? pad.keyCodeForLocation(pluginCell->record().getLocation()) : -1;
    // Some keypads run a key's action when the key goes up: there the road starts at the release.
    // Others report each press as one event, which runs the whole action: they send no release.
    bool onRelease = false;
    const bool whole = InputModels::takesKeyEventsWhole(pad.modelKey());
    for (int i = 0; i < pressRounds && pluginKeyCode >= 0; ++i) {
        const double bare = bareKeyDown();
        if (bare >= 0)
            floorMs.push_back(bare);
        reports.drain();
        qint64 heard = -1;
        const auto keyDownHeard = [&] { return takeReport(reports, "keyDown", context, &heard) >= 0; };
        const qint64 pressed = fingerOn(pad, pluginKeyCode, 1);
        const bool onPress = !onRelease && sleepUntil(keyDownHeard, i == 0 ? 500 : 2000);
        const qint64 released = whole ? pressed : fingerOn(pad, pluginKeyCode, 0);
        if (!onPress)
            sleepUntil(keyDownHeard, 2000);
        if (i == 0 && !onPress && heard >= released)
            onRelease = true;
        const qint64 start = onRelease ? released : pressed;
        if (heard >= start)
            keyDownMs.push_back(double(heard - start) / 1e6);
        else if (keyDownMs.empty() && i >= 2)
            break; // three presses and no keyDown: this keypad's plugin key never answers
    }
    bareSamples->insert(bareSamples->end(), floorMs.begin(), floorMs.end());
    measures->push_back(timeMeasure(QStringLiteral("key %1 to keyDown in the Node plugin")
                                            .arg(onRelease ? QStringLiteral("release") : QStringLiteral("press"))
                                        + suffix,
                                    keyDownMs, floorMs.empty() ? 0 : BenchFigures::of(floorMs).median,
                                    QStringLiteral("n/a (no keyDown reached the plugin)")));

    std::vector<double> pressMs;
    if (whole) {
        measures->push_back(timeMeasure(QStringLiteral("key press to pressed picture written") + suffix, {}, 0,
                                        QStringLiteral("n/a (each press reported whole: no pressed look)")));
        return;
    }
    if (builtIn && !builtIn->record().getThisActionUUID().isEmpty()) {
        const int key = builtIn->record().getLocation();
        const int code = pad.keyCodeForLocation(key);
        for (int i = 0; i < pressRounds && code >= 0; ++i) {
            const quint64 before = pad.recordCount();
            // The finger's moment is on the monotonic clock, the keypad's on the steady one:
            // the same clock here.
            const qint64 pressed = fingerOn(pad, code, 1);
            const bool shown = sleepUntil([&] { return keyPictureWrittenNs(pad, key, before) >= 0; }, 2000);
            const qint64 written = keyPictureWrittenNs(pad, key, before);
            const quint64 held = pad.recordCount();
            fingerOn(pad, code, 0);
            sleepUntil([&] { return keyPictureWrittenNs(pad, key, held) >= 0; }, 2000);
            if (shown && written >= pressed)
                pressMs.push_back(double(written - pressed) / 1e6);
            else if (pressMs.empty() && i >= 2)
                break; // three presses and no pressed picture
        }
    }
    measures->push_back(timeMeasure(QStringLiteral("key press to pressed picture written") + suffix, pressMs,
                                    pressedFloorMs, QStringLiteral("n/a (the pressed picture never came)")));
}

const char kUsage[] = "usage: kxpluginbench [--json] [--models] [rounds]\n"
                      "       kxpluginbench [--json] --idle [seconds]\n"
                      "       kxpluginbench [--json] --coldstart [runs] [idle seconds]\n"
                      "Times the plugin and press roads of the application on virtual keypads, beside floors measured\n"
                      "in the same run.\n"
                      "  --json        one JSON object per measure\n"
                      "  --models      the press measures again on one model of every family the edition connects\n"
                      "  rounds        the size of the run (1000): a quarter of it setTitle messages, a fifth\n"
                      "                presses per press measure\n"
                      "  --idle        only the idle processor use with eight virtual keypads over the seconds (60)\n"
                      "  --coldstart   the real program from exec to its first key picture, the given number of\n"
                      "                runs (6), then its memory 30 s after the exec and its idle processor use over\n"
                      "                the idle seconds (60, 0 for none), on an X server of its own\n"
                      "Needs node with the ws package of tests/node_modules.\n";

} // namespace

int main(int argc, char **argv)
{
    bool json = false;
    bool cold = false;
    bool idleOnly = false;
    bool everyFamily = false;
    std::vector<int> numbers;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        int number = 0;
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (argument == "--json") {
            json = true;
        } else if (argument == "--coldstart") {
            cold = true;
        } else if (argument == "--idle") {
            idleOnly = true;
        } else if (argument == "--models") {
            everyFamily = true;
        } else if (!argument.startsWith('-') && BenchRun::readCount(QString::fromLocal8Bit(argument), 0, &number)) {
            numbers.push_back(number);
        } else {
            std::fprintf(stderr, "kxpluginbench: %s %s\n%s",
                         argument.startsWith('-') ? "unknown option" : "not a number:", argument.constData(), kUsage);
            return 2;
        }
    }
    // Each mode's numbers: how many it takes, the least of each and what it is without them.
    const auto number = [&numbers](size_t index, int fallback) {
        return index < numbers.size() ? numbers.at(index) : fallback;
    };
    const char *misuse = nullptr;
    if (int(cold) + int(idleOnly) + int(everyFamily) > 1)
        misuse = "--coldstart, --idle and --models are separate runs";
    else if (cold && (numbers.size() > 2 || number(0, 6) < 1))
        misuse = "--coldstart takes the runs (at least 1) and the idle seconds";
    else if (idleOnly && (numbers.size() > 1 || number(0, 60) < 1))
        misuse = "--idle takes the seconds (at least 1)";
    else if (!cold && !idleOnly && (numbers.size() > 1 || number(0, 1000) < 10))
        misuse = "the rounds are a whole number of at least 10";
    if (misuse) {
        std::fprintf(stderr, "kxpluginbench: %s\n%s", misuse, kUsage);
        return 2;
    }
    BenchRun::takeSignals();
    // The cold start runs the program itself and needs none of the in-process set-up below.
    if (cold) {
        QCoreApplication app(argc, argv);
        return runColdStartBench(number(0, 6), number(1, 60), json);
    }
    const int rounds = idleOnly ? 1000 : number(0, 1000);
    const int idleSeconds = idleOnly ? number(0, 60) : 60;
    const BenchRun::Home home(QStringLiteral("kxpluginbench"));
    if (!home.isValid()) {
        std::fprintf(stderr, "kxpluginbench: cannot make a home in %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("KEXORA_SECRETS_KEYRING", "off");
    qputenv("KX_FIXTURE_PLUGIN", QByteArray(KX_SOURCE_DIR "/tools/kxpluginbench/benchplugin.cjs"));
    qputenv("NODE_PATH", QByteArray(KX_SOURCE_DIR "/tests/node_modules"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setOrganizationName(QStringLiteral("Brenwick"));
    QApplication::setApplicationName(QStringLiteral("Kexora"));
    QApplication app(argc, argv);
    // The window quits in order on these signals through KXQuitSignals, which takes them once per
    // process: taken by it first, they are then given back to the run for good.
    // One that comes before they are given back ends the run all the same, told by the window's
    // road before the window hears it.
    QObject::connect(KXQuitSignals::instance(), &KXQuitSignals::quitRequested, &app,
                     [](int number) { BenchRun::endBySignal(number); });
    BenchRun::takeSignals();
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    ReportSocket reports;
    if (!reports.bind()) {
        std::fprintf(stderr, "cannot open the report socket\n");
        return 1;
    }
    qputenv("KX_BENCH_REPORT_PORT", QByteArray::number(reports.localPort()));

    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    Kexora::testHooks().skipApplicationIconCache = true;
    Kexora::testHooks().exitEventLoop = [](int) {};

    // Ten plugins: the bench's Node plugin under ten folder names, one of them bound to a key.
    const QString plugins = Utilities::getKexoraPluginsPath();
    for (int i = 0; i < 10; ++i) {
        const QString name = i == 0 ? QStringLiteral("com.example.launchnode.kxPlugin")
                                    : QStringLiteral("com.example.launchnode%1.kxPlugin").arg(i);
        if (!copyFolder(kFixtures + QStringLiteral("/plugins/installed/com.example.launchnode.kxPlugin"),
                        plugins + QLatin1Char('/') + name)) {
            std::fprintf(stderr, "cannot install the fixture plugins\n");
            return 1;
        }
    }
    copyFolder(kFixtures + QStringLiteral("/fixtures/pluginlaunchwindow"), Utilities::getKexoraProfilePath());
    if (!addBuiltInAction(Utilities::getKexoraProfilePath() + QLatin1Char('/') + kProfile)) {
        std::fprintf(stderr, "cannot write the page\n");
        return 1;
    }
    Utilities::saveCurrentDevice(kModel);
    Utilities::saveCurrentSerialNumber(kSerial);
    Utilities::saveDeviceConfig(kModel, kProfile,
                                QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/')
                                                         + kProfile),
                                kSerial, QString());
    const std::shared_ptr<KXVirtualDevice> pad = KXVirtualDevices::add(kModel, kSerial, nullptr, false);
    // With --models: one keypad of every other family, each with a page of its own.
    QList<PressModel> familyModels;
    if (everyFamily && !idleOnly) {
        int number = 2;
        for (const PressModel &entry : pressModels()) {
            if (!writePressProfile(Utilities::getKexoraProfilePath(), entry, number++)) {
                std::fprintf(stderr, "cannot write the page of %s\n", qPrintable(entry.model));
                return 1;
            }
            Utilities::saveDeviceConfig(entry.model, entry.profile,
                                        QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/')
                                                                 + entry.profile),
                                        entry.serial, QString());
            // The first connection of a magnetic keypad asks for a calibration, in a dialog of its own.
            Utilities::setFirstConnection(entry.model, entry.serial, false);
            if (KXVirtualDevices::add(entry.model, entry.serial, nullptr, false))
                familyModels.append(entry);
        }
    }

    std::vector<Measure> measures;

    if (idleOnly) {
        // Eight keypads open and nothing happening: what the reader and writer threads, the
        // window and the plugin server cost while they wait.
        std::vector<std::shared_ptr<KXVirtualDevice>> pads{pad};
        for (int i = 2; i <= 8; ++i)
            pads.push_back(
                KXVirtualDevices::add(kModel, QStringLiteral("PL%1").arg(i, 6, 10, QLatin1Char('0')), nullptr, false));
        std::unique_ptr<Kexora> window = KXAssembly::buildMainWindow(&app, nullptr);
        window->show();
        const bool open = waitFor(
            [&] { return std::all_of(pads.begin(), pads.end(), [](const auto &each) { return each->isOpen(); }); },
            60000);
        if (!open) {
            std::fprintf(stderr, "not every keypad opened\n");
            return 1;
        }
        // Let the start settle: first pictures, plugins connecting.
        idleFor(5000);
        const qint64 pid = QCoreApplication::applicationPid();
        const double before = statProcessorSeconds(pid);
        QElapsedTimer idle;
        idle.start();
        idleFor(idleSeconds * 1000);
        const double after = statProcessorSeconds(pid);
        const double share = 100.0 * (after - before) / (double(idle.nsecsElapsed()) / 1e9);
        measures.push_back(valueMeasure(QStringLiteral("idle processor use, eight keypads, %1 s").arg(idleSeconds),
                                        share, QStringLiteral("% of a core")));
        BenchFigures::printHeader(json);
        for (const Measure &measure : measures)
            BenchFigures::print(measure, json);
        window.reset();
        return 0;
    }

    // ---- Cold start to the first plugin-titled key picture --------------------------------------
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<Kexora> window = KXAssembly::buildMainWindow(&app, nullptr);
    window->show();
    KXActionCanvasLabel *cell = nullptr;
    const bool titled = waitFor(
        [&] {
            cell = cellAt(*window, kModel, kSerial, 0, 0);
            return cell && cell->record().getTmpDisplayString() == QLatin1String("Node says hi") && pad->isOpen()
                   && !pad->keyImage(cell->record().getLocation()).isNull();
        },
        60000);
    const double coldStartMs = double(clock.nsecsElapsed()) / 1e6;
    if (!titled) {
        std::fprintf(stderr, "the plugin never titled its key (is node with ws installed?)\n");
        return 1;
    }
    measures.push_back(timeMeasure(QStringLiteral("cold start to first plugin-titled key"), {coldStartMs}, 0, {}));
    // The window looks for keypads once its first show is over (Kexora::Timing).
    measures.push_back(timeMeasure(QStringLiteral("  of it after the first look for keypads"),
                                   {coldStartMs - Kexora::timing().firstEnumeration}, 0, {}));
    // Let the last pictures of the start reach the keypad.
    idleFor(300);

    KXPluginManager *manager = KXPluginManager::existingInstance();
    waitFor(
        [&] {
            int connected = 0;
            for (const PluginCode &code : manager->getAllPluginCode())
                connected += code.connected ? 1 : 0;
            return connected >= 10;
        },
        60000);

    // ---- The floors ---------------------------------------------------------------------------------
    const int location = cell->record().getLocation();
    BenchFigures::FloorKey floorKey = BenchFigures::floorKeyOf(cell->picture().getThisImage(true),
                                                               cell->picture().getThisImageDataStruct().data,
                                                               QStringLiteral("42"));
    QElapsedTimer floorClock;
    const double composeFloorMs = BenchFigures::floorFigures(floorKey, std::max(100, rounds), floorClock).median;

    // The bound plugin's Node program said where it listens for the bench's requests.
    const QString boundFolder = QStringLiteral("com.example.launchnode.kxPlugin");
    quint16 titlePort = 0;
    waitFor(
        [&] {
            while (reports.hasPendingDatagrams()) {
                const QList<QByteArray> words = reports.receiveDatagram().split(' ');
                if (words.value(0) == "ready"
                    && QString::fromUtf8(words.value(2)).endsWith(QLatin1Char('/') + boundFolder))
                    titlePort = quint16(words.value(1).toUInt());
            }
            return titlePort != 0;
        },
        20000);
    if (titlePort == 0) {
        std::fprintf(stderr, "the bound Node plugin never said where it listens\n");
        return 1;
    }
    const int titleRounds = std::max(20, rounds / 4);

    // The floor of a plugin's message: the same Node program sends it over a WebSocket of its own
    // to a server of this program, whose thread sleeps until it comes, as the application's does.
    std::vector<double> messageMs;
    // The floor of a key press reaching the plugin: the same hops with nothing done on the way. A
    // thread of this program wakes at the finger's press, as the keypad's reader does, and hands
    // it to this thread, which sends a bare keyDown to the same Node program over the same kind
    // of connection.
    std::vector<double> keyDownFloorSamples;
    std::vector<double> pressedFloorSamples;
    QHash<QString, double> familyPressedFloorMs;
    KXActionCanvasLabel *const pressedKey = cellAt(*window, kModel, kSerial, 1, 0);
    {
        QWebSocketServer server(QStringLiteral("floor"), QWebSocketServer::NonSecureMode);
        QMap<QByteArray, qint64> arrived;
        QPointer<QWebSocket> plugin;
        if (server.listen(QHostAddress::LocalHost, 0)) {
            QObject::connect(&server, &QWebSocketServer::newConnection, &server, [&server, &arrived, &plugin] {
                QWebSocket *socket = server.nextPendingConnection();
                plugin = socket;
                // As the application's server does: a small message goes out at once, not held
                // until the plugin acknowledges the one before.
                for (QTcpSocket *connection : server.findChildren<QTcpSocket *>())
                    connection->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [&arrived](const QString &text) {
                    const qint64 at = steadyNs();
                    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
                    arrived.insert(message.value(QStringLiteral("payload"))
                                       .toObject()
                                       .value(QStringLiteral("title"))
                                       .toString()
                                       .toUtf8(),
                                   at);
                });
            });
            const QByteArray port = QByteArray::number(server.serverPort());
            // The first message opens the plugin's connection.
            for (int i = -1; i < titleRounds; ++i) {
                const QByteArray key = QByteArray::number(i);
                reports.drain();
                reports.writeDatagram("ping " + key + ' ' + port, titlePort);
                qint64 sent = -1;
                sleepUntil([&] { return takeReport(reports, "pinged", key, &sent) >= 0 && arrived.contains(key); },
                           5000);
                if (i >= 0 && sent >= 0 && arrived.value(key, -1) >= sent)
                    messageMs.push_back(double(arrived.value(key) - sent) / 1e6);
            }
        }
        // The press's hops: a thread that sleeps until the finger presses hands what the press
        // does to the interface thread, which sleeps as well.
        std::mutex pressMutex;
        std::condition_variable pressed;
        std::function<void()> onPress;
        bool stop = false;
        std::thread reader([&] {
            for (;;) {
                std::unique_lock<std::mutex> lock(pressMutex);
                pressed.wait(lock, [&] { return stop || onPress; });
                if (stop)
                    return;
                const std::function<void()> job = std::exchange(onPress, nullptr);
                lock.unlock();
                QMetaObject::invokeMethod(&server, job, Qt::QueuedConnection);
            }
        });
        const auto press = [&](std::function<void()> job) {
            return fingerDoes([&] {
                {
                    std::lock_guard<std::mutex> lock(pressMutex);
                    onPress = std::move(job);
                }
                pressed.notify_one();
            });
        };
        int bareRound = 0;
        const auto bareKeyDown = [&]() -> double {
            if (!plugin)
                return -1;
            const QByteArray key = "floor-" + QByteArray::number(bareRound++);
            const QJsonObject message{{"action", "com.example.launchnode.action"},
                                      {"event", "keyDown"},
                                      {"context", QString::fromUtf8(key)},
                                      {"device", "floor"}};
            const QByteArray text = QJsonDocument(message).toJson(QJsonDocument::Compact);
            reports.drain();
            qint64 heard = -1;
            // Nothing is done on the way: the message was written before the press.
            const qint64 at = press([&plugin, text] {
                if (!plugin)
                    return;
                plugin->sendTextMessage(QString::fromUtf8(text));
                plugin->flush();
            });
            if (sleepUntil([&] { return takeReport(reports, "keyDown", key, &heard) >= 0; }, 2000) && heard >= at)
                return double(heard - at) / 1e6;
            return -1;
        };
        // The floor of a pressed picture: the same hops, then the built-in key's pressed look,
        // drawn beforehand as the application keeps it, handed to a sleeping thread that encodes
        // it as that keypad takes it. Each model's keys have a size and a format of their own, so
        // each keypad's pressed picture has a floor of its own.
        const auto pressedFloorOf = [&](const QString &model, const QString &serial, KXActionCanvasLabel *key) {
            std::vector<double> samples;
            if (!key || key->record().getThisActionUUID().isEmpty())
                return samples;
            // The press's job reaches this thread through its events, possibly after a wait here
            // gave up on it: it holds the writer and the picture itself, so they outlive it.
            const auto writer = std::make_shared<BenchFigures::FloorWriter>(
                [model, serial](const QImage &look, const QByteArray &) {
                    return Utilities::getImageByteArrayData(model, serial, look, CellOutput::kStillByteLimit);
                });
            const QImage look = CellOutput::pressedKeyImage(key->picture().getThisImage(true), false);
            for (int i = 0; i < std::max(10, rounds / 5); ++i) {
                qint64 bytes = 0;
                const qint64 at = press([writer, look] { writer->hand(look, QByteArray()); });
                // On a loaded machine the job may come after the finger's moment: the sample is
                // this press's own picture (the jobs come in order), never the one before.
                const quint64 presses = quint64(i) + 1;
                if (!sleepUntil([&] { return writer->handedCount() >= presses; }, 5000))
                    continue;
                const qint64 done = writer->waitDone(&bytes);
                if (bytes > 0 && done >= at)
                    samples.push_back(double(done - at) / 1e6);
            }
            return samples;
        };
        pressedFloorSamples = pressedFloorOf(kModel, kSerial, pressedKey);
        for (const PressModel &entry : std::as_const(familyModels)) {
            const QStringList place = entry.builtInKey.split(QLatin1Char(','));
            KXActionCanvasLabel *key = nullptr;
            waitFor(
                [&] {
                    key = cellAt(*window, entry.model, entry.serial, place.at(0).toInt(), place.at(1).toInt());
                    return key && !key->record().getThisActionUUID().isEmpty();
                },
                20000);
            const std::vector<double> samples = pressedFloorOf(entry.model, entry.serial, key);
            if (!samples.empty())
                familyPressedFloorMs.insert(entry.model, BenchFigures::of(samples).median);
        }
        const double messageFloorMs = BenchFigures::of(messageMs).median;
        const double pressedFloorMs = pressedFloorSamples.empty() ? 0 : BenchFigures::of(pressedFloorSamples).median;

        // ---- setTitle from the Node plugin to the new key picture --------------------------------------
        std::vector<double> titleMs;
        for (int i = 0; i < titleRounds; ++i) {
            const QByteArray title = QByteArray::number(i);
            reports.drain();
            const quint64 before = pad->recordCount();
            reports.writeDatagram("title " + title, titlePort);
            qint64 sent = -1;
            const bool written = sleepUntil(
                [&] {
                    return takeReport(reports, "sent", title, &sent) >= 0
                           && keyPictureWrittenNs(*pad, location, before) >= 0;
                },
                5000);
            const qint64 at = keyPictureWrittenNs(*pad, location, before);
            if (written && at >= sent)
                titleMs.push_back(double(at - sent) / 1e6);
        }
        measures.push_back(timeMeasure(QStringLiteral("setTitle to key picture written"), titleMs,
                                       messageMs.empty() ? 0 : messageFloorMs + composeFloorMs,
                                       QStringLiteral("n/a (no title reached the keypad)")));
        measures.push_back(timeMeasure(QStringLiteral("  floor: the plugin's message to a sleeping server"), messageMs,
                                       0, QStringLiteral("n/a (the plugin's floor message never came)")));
        measures.push_back(
            timeMeasure(QStringLiteral("  floor: bare compose and encode of the key"), {composeFloorMs}, 0, {}));
        // Filled in once the presses, between which its samples are taken, are done.
        const size_t keyDownFloorRow = measures.size();
        measures.emplace_back();
        measures.push_back(timeMeasure(QStringLiteral("  floor: a kept pressed look encoded through the same hops"),
                                       pressedFloorSamples, 0, QStringLiteral("n/a (the floor's picture never came)")));
        idleFor(100);

        // ---- Key press to keyDown in the Node plugin, and to the pressed picture -----------------------
        const int pressRounds = std::max(10, rounds / 5);
        pressMeasures(*pad, cell, pressedKey, reports, pressRounds, pressedFloorMs, bareKeyDown, &keyDownFloorSamples,
                      QString(), &measures);
        for (const PressModel &entry : std::as_const(familyModels)) {
            const std::shared_ptr<KXVirtualDevice> other = KXVirtualDevices::find(entry.serial);
            const QStringList pluginPlace = entry.pluginKey.split(QLatin1Char(','));
            const QStringList builtInPlace = entry.builtInKey.split(QLatin1Char(','));
            KXActionCanvasLabel *pluginCell = nullptr;
            waitFor(
                [&] {
                    pluginCell = cellAt(*window, entry.model, entry.serial, pluginPlace.at(0).toInt(),
                                        pluginPlace.at(1).toInt());
                    return other && other->isOpen() && pluginCell
                           && !pluginCell->record().getThisActionUUID().isEmpty();
                },
                20000);
            KXActionCanvasLabel *builtInCell = cellAt(*window, entry.model, entry.serial, builtInPlace.at(0).toInt(),
                                                      builtInPlace.at(1).toInt());
            if (!other || !pluginCell || pluginCell->record().getThisActionUUID().isEmpty()) {
                measures.push_back(timeMeasure(QStringLiteral("key press to keyDown, %1").arg(entry.model), {}, 0,
                                               QStringLiteral("n/a (the keypad or its page did not open)")));
                continue;
            }
            pressMeasures(*other, pluginCell, builtInCell, reports, pressRounds,
                          familyPressedFloorMs.value(entry.model), bareKeyDown, &keyDownFloorSamples, entry.model,
                          &measures);
        }
        measures[keyDownFloorRow] = timeMeasure(QStringLiteral("  floor: a bare keyDown through the same hops"),
                                                keyDownFloorSamples, 0,
                                                QStringLiteral("n/a (the floor's keyDown never came)"));
        {
            std::lock_guard<std::mutex> lock(pressMutex);
            stop = true;
        }
        pressed.notify_one();
        reader.join();
    }

    // ---- Idle: processor and memory with one keypad --------------------------------------------
    idleFor(1000);
    const double cpuBefore = processorSeconds();
    QElapsedTimer idle;
    idle.start();
    idleFor(5000);
    const double idleShare = 100.0 * (processorSeconds() - cpuBefore) / (double(idle.nsecsElapsed()) / 1e9);
    measures.push_back(valueMeasure(QStringLiteral("idle processor use, one keypad"), idleShare, QStringLiteral("%")));
    measures.push_back(valueMeasure(QStringLiteral("application resident memory"),
                                    double(residentKiB(QCoreApplication::applicationPid())) / 1024.0,
                                    QStringLiteral("MiB")));
    qint64 pluginsKiB = 0;
    int running = 0;
    for (const PluginCode &code : manager->getAllPluginCode()) {
        if (code.process) {
            pluginsKiB += residentKiB(code.process->processId());
            ++running;
        }
    }
    measures.push_back(valueMeasure(QStringLiteral("plugin processes resident memory (%1 running)").arg(running),
                                    double(pluginsKiB) / 1024.0, QStringLiteral("MiB")));

    BenchFigures::printHeader(json);
    for (const Measure &measure : measures)
        BenchFigures::print(measure, json);
    window.reset();
    return 0;
}

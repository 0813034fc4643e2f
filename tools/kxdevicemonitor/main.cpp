// Watches what a keypad sends.
//
//   kxdevicemonitor [--list] [--vid ID] [--pid ID] [--serial TEXT] [--usage-page N] [--usage N]
//                   [--seconds N]
//   kxdevicemonitor --keypads [--sysfs DIR]
//
// With --keypads it only tells which of the system's HID devices are keypads this edition
// supports, by their USB ids (read from sysfs, so no device is opened and no permission is
// needed): one line "keypad: <name> (...)" each, and "not a keypad of this edition: ..." for
// every other HID device (touchpads, keyboards, headsets). Exit status 0 with a keypad, 3 without.
//
// Lists every HID interface the device library finds (virtual keypads from
// KEXORA_VIRTUAL_DEVICES and USB HID devices), then opens one and logs every key event, every
// raw input report (hex), the connection, its end and every hot-plug notice, in the
// application's log format, until SIGINT or SIGTERM or for the given number of seconds. Ids and
// usages are hexadecimal ("0x" optional). Without a choice the first known keypad is taken.
// When the device goes away, the monitor waits for it and opens it again.
//
// Exit status: 0 ended by signal or time, 1 the device did not open, 2 usage error.

#include "app/kexoradevicerules.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxdevicemonitor.h"
#include "kxlibrary/kxmodelfacts.h"
#include "kxlibrary/kxudevmonitor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

// ---- output -------------------------------------------------------------------------------------

std::mutex &outputMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Every line is flushed at once: the output is often a pipe read while the monitor runs.
void writeLine(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::lock_guard<std::mutex> lock(outputMutex());
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// The application's log line: "[time] Level: text"; debug messages are dropped. The library's
// own messages (from its threads too) come through here as well.
void logHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    const char *level = nullptr;
    switch (type) {
    case QtDebugMsg: return;
    case QtInfoMsg: level = "Info:"; break;
    case QtWarningMsg: level = "Warning:"; break;
    case QtCriticalMsg: level = "Critical:"; break;
    case QtFatalMsg: level = "Fatal:"; break;
    }
    writeLine(QStringLiteral("[%1] %2 %3")
                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                       QLatin1String(level), text));
}

void logInfo(const QString &text)
{
    qInfo().noquote() << text;
}

void logWarning(const QString &text)
{
    qWarning().noquote() << text;
}

QString hex4(int value)
{
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString identity(int vendorId, int productId, const QString &serialNumber)
{
    return QStringLiteral("vid %1 pid %2 serial \"%3\"").arg(hex4(vendorId), hex4(productId), serialNumber);
}

// ---- devices ------------------------------------------------------------------------------------

// The first model key of the application's tables with these USB ids; empty for other devices.
QString modelOf(int vendorId, int productId)
{
    for (const VpidEntry &entry : VpidToUUID::datasheet()) {
        if (int(entry.vid) == vendorId && int(entry.pid) == productId)
            return entry.uuid;
    }
    return {};
}

void printList(const QList<QJsonObject> &records)
{
    if (records.isEmpty()) {
        writeLine(QStringLiteral("no devices"));
        return;
    }
    writeLine(QStringLiteral("VID     PID     SERIAL            USAGE PAGE  USAGE   IF  MODEL             "
                             "MANUFACTURER / PRODUCT / PATH"));
    for (const QJsonObject &record : records) {
        const int vendorId = record.value(QStringLiteral("VID")).toInt();
        const int productId = record.value(QStringLiteral("PID")).toInt();
        const QString model = modelOf(vendorId, productId);
        writeLine(QStringLiteral("%1  %2  %3 %4  %5  %6  %7 %8 / %9 / %10")
                      .arg(hex4(vendorId), hex4(productId))
                      .arg(record.value(QStringLiteral("SerialNumber")).toString().leftJustified(17))
                      .arg(hex4(record.value(QStringLiteral("UsagePage")).toInt()).leftJustified(10))
                      .arg(hex4(record.value(QStringLiteral("Usage")).toInt()))
                      .arg(QString::number(record.value(QStringLiteral("InterfaceNumber")).toInt()).leftJustified(2))
                      .arg((model.isEmpty() ? QStringLiteral("-") : model).leftJustified(17))
                      .arg(record.value(QStringLiteral("ManufacturerString")).toString(),
                           record.value(QStringLiteral("ProductString")).toString(),
                           record.value(QStringLiteral("Path")).toString()));
    }
}

// One HID device of the system with its hidraw nodes (a device has one per interface).
struct AttachedDevice
{
    KXHidIdentity identity;
    QString name;
    QStringList nodes;
};

constexpr int kNoKeypadAttached = 3;

// Tells the keypads this edition supports among the system's HID devices; the exit status.
int listAttachedKeypads(const QString &sysfsRoot)
{
    QList<AttachedDevice> devices;
    for (const KXHidrawNode &node : kxReadHidrawNodes(sysfsRoot + QStringLiteral("/class/hidraw"))) {
        auto same = std::find_if(devices.begin(), devices.end(),
                                 [&](const AttachedDevice &device) { return device.identity == node.identity; });
        if (same == devices.end())
            same = devices.insert(devices.end(), AttachedDevice{node.identity, node.name, {}});
        same->nodes.append(QStringLiteral("/dev/") + node.node);
    }
    bool anyKeypad = false;
    for (const AttachedDevice &device : std::as_const(devices)) {
        const int vendorId = device.identity.vendorId;
        const int productId = device.identity.productId;
        const QString where = QStringLiteral("id %1:%2, %3")
                                  .arg(vendorId, 4, 16, QLatin1Char('0'))
                                  .arg(productId, 4, 16, QLatin1Char('0'))
                                  .arg(device.nodes.join(QStringLiteral(", ")));
        if (KexoraDeviceRules::isSupportedModel(vendorId, productId)) {
            anyKeypad = true;
            const QString model = KXCoreConfiguration::getDeviceByVidPid(vendorId, productId);
            writeLine(QStringLiteral("keypad: %1 (%2)")
                          .arg(KXCoreConfiguration::getDeviceShownName(model, device.identity.serialNumber), where));
        } else {
            const QString name = device.name.isEmpty() ? QStringLiteral("unnamed device") : device.name;
            writeLine(QStringLiteral("not a keypad of this edition: %1 (%2)").arg(name, where));
        }
    }
    if (devices.isEmpty())
        writeLine(QStringLiteral("no HID devices"));
    return anyKeypad ? 0 : kNoKeypadAttached;
}

// Which interface to watch; -1 and an empty serial match anything.
struct Selection
{
    int vendorId = -1;
    int productId = -1;
    QString serialNumber;
    int usagePage = -1;
    int usage = -1;

    bool matchesDevice(int vid, int pid, const QString &serial) const
    {
        return (vendorId < 0 || vid == vendorId) && (productId < 0 || pid == productId)
               && (serialNumber.isEmpty() || serial == serialNumber);
    }

    bool matches(const QJsonObject &record) const
    {
        return matchesDevice(record.value(QStringLiteral("VID")).toInt(), record.value(QStringLiteral("PID")).toInt(),
                             record.value(QStringLiteral("SerialNumber")).toString())
               && (usagePage < 0 || record.value(QStringLiteral("UsagePage")).toInt() == usagePage)
               && (usage < 0 || record.value(QStringLiteral("Usage")).toInt() == usage);
    }
};

// USB enumeration lists every HID interface of the computer (mice, keyboards, ...), so among
// the matching ones a keypad of the model tables comes first, and of a keypad the interface
// its model talks through.
QJsonObject choose(const QList<QJsonObject> &records, const Selection &wanted)
{
    QJsonObject best;
    int bestScore = -1;
    for (const QJsonObject &record : records) {
        if (!wanted.matches(record))
            continue;
        int score = 0;
        const QString model = modelOf(record.value(QStringLiteral("VID")).toInt(),
                                      record.value(QStringLiteral("PID")).toInt());
        if (!model.isEmpty()) {
            const KXModelInfo info = KXModelFacts::info(model);
            const bool modelsInterface = (info.usagePage < 0
                                          || record.value(QStringLiteral("UsagePage")).toInt() == info.usagePage)
                                         && (info.usage < 0
                                             || record.value(QStringLiteral("Usage")).toInt() == info.usage);
            score = modelsInterface ? 2 : 1;
        }
        if (score > bestScore) {
            best = record;
            bestScore = score;
        }
    }
    return best;
}

// Opens the chosen interface and logs what it sends. Reads only: nothing is written to the
// device, so watching does not change what it does.
class DeviceWatcher
{
public:
    explicit DeviceWatcher(const Selection &wanted)
        : m_wanted(wanted)
    {
        m_device.setSupportAdjustBrightness(false);
        m_retry.setInterval(kRetryMs);
        QObject::connect(&m_retry, &QTimer::timeout, &m_context, [this] { retryOpen(); });

        QObject::connect(&m_device, &KXDevice::sigHandleKeyEvents, &m_context, [](int code, int value) {
            logInfo(QStringLiteral("key event: code %1, value %2").arg(code).arg(value));
        });
        QObject::connect(&m_device, &KXDevice::sigReadData, &m_context, [](const QByteArray &report) {
            logInfo(QStringLiteral("input report (%1 bytes): %2")
                        .arg(report.size())
                        .arg(QString::fromLatin1(report.toHex(' '))));
        });
        QObject::connect(&m_device, &KXDevice::sigClosedHidDeviceConnection, &m_context,
                         [](const QString &reason) { logInfo(QStringLiteral("device closed: %1").arg(reason)); });
        QObject::connect(&m_device, &KXDevice::sigClosedHidDeviceConnectionOnError, &m_context,
                         [this](const QString &reason, const QString &serial) {
                             logInfo(QStringLiteral("device disconnected: serial \"%1\": %2").arg(serial, reason));
                             if (!m_stopping)
                                 logInfo(QStringLiteral("waiting for the device to come back"));
                         });
        QObject::connect(KXDeviceMonitor::instance(), &KXDeviceMonitor::sigDeviceHotplug, &m_context,
                         [this](int vendorId, int productId, const QString &serial, bool added) {
                             onHotplug(vendorId, productId, serial, added);
                         });
    }

    // Opens the chosen device now, or waits for one to arrive when none matches. False when a
    // matching device is there but does not open.
    bool start(const QList<QJsonObject> &records)
    {
        const QJsonObject chosen = choose(records, m_wanted);
        if (chosen.isEmpty()) {
            logInfo(QStringLiteral("no matching device; waiting for one to arrive"));
            return true;
        }
        if (open(chosen))
            return true;
        logWarning(
            QStringLiteral("cannot open %1: %2")
                .arg(identity(chosen.value(QStringLiteral("VID")).toInt(), chosen.value(QStringLiteral("PID")).toInt(),
                              chosen.value(QStringLiteral("SerialNumber")).toString()),
                     m_device.lastError()));
        return false;
    }

    // Ends the connection and joins the device's threads.
    void stop()
    {
        m_stopping = true;
        m_retry.stop();
        m_device.closeHidDevice();
    }

private:
    static constexpr int kRetryMs = 250;
    // A USB device's nodes appear one by one and get their permissions a moment after the
    // first arrival notice, so reopening is tried for a few seconds.
    static constexpr int kRetries = 12;

    bool open(const QJsonObject &record)
    {
        const int vendorId = record.value(QStringLiteral("VID")).toInt();
        const int productId = record.value(QStringLiteral("PID")).toInt();
        const QString serial = record.value(QStringLiteral("SerialNumber")).toString();
        const int usagePage = record.value(QStringLiteral("UsagePage")).toInt();
        const int usage = record.value(QStringLiteral("Usage")).toInt();
        const QString model = modelOf(vendorId, productId);
        const KXModelInfo info = model.isEmpty() ? KXModelInfo() : KXModelFacts::info(model);
        m_device.setCurrentDeviceUUID(model);
        m_device.openHidDevice(vendorId, productId, serial, usagePage, usage, quint8(qMax(0, info.reportId)));
        if (!m_device.isHidDeviceOpen())
            return false;
        // From now on the same interface is watched, also after it comes back.
        m_wanted = Selection{vendorId, productId, serial, usagePage, usage};
        QString text = QStringLiteral("device open: %1, usage page %2, usage %3")
                           .arg(identity(vendorId, productId, serial), hex4(usagePage), hex4(usage));
        if (!model.isEmpty())
            text += QStringLiteral(", model %1").arg(model);
        if (!m_device.getFirmwareVersion().isEmpty())
            text += QStringLiteral(", firmware %1").arg(m_device.getFirmwareVersion());
        logInfo(text + QStringLiteral(" (%1)").arg(record.value(QStringLiteral("Path")).toString()));
        return true;
    }

    void onHotplug(int vendorId, int productId, const QString &serial, bool added)
    {
        logInfo(QStringLiteral("hot-plug: device %1: %2")
                    .arg(added ? QStringLiteral("arrived") : QStringLiteral("removed"),
                         identity(vendorId, productId, serial)));
        if (!added || m_stopping || m_device.isHidDeviceOpen() || !m_wanted.matchesDevice(vendorId, productId, serial))
            return;
        m_retriesLeft = kRetries;
        m_retry.start();
    }

    void retryOpen()
    {
        if (m_stopping || m_device.isHidDeviceOpen()) {
            m_retry.stop();
            return;
        }
        const QJsonObject chosen = choose(KXDevice::getAllConnectedDevices(), m_wanted);
        if (!chosen.isEmpty() && open(chosen)) {
            m_retry.stop();
            return;
        }
        if (--m_retriesLeft > 0)
            return;
        m_retry.stop();
        logWarning(QStringLiteral("the device arrived but did not open: %1")
                       .arg(chosen.isEmpty() ? QStringLiteral("not found") : m_device.lastError()));
    }

    Selection m_wanted;
    KXDevice m_device;
    QObject m_context; // receives the device's signals on this thread
    QTimer m_retry;
    int m_retriesLeft = 0;
    bool m_stopping = false;
};

// ---- signals ------------------------------------------------------------------------------------

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    if (::write(signalPipe[1], &byte, 1) < 0) {
        // Nothing can be done inside a signal handler; a full pipe already holds a wake-up.
    }
}

bool installSignalHandlers()
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action
    {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

// ---- arguments ----------------------------------------------------------------------------------

void printUsage(FILE *stream)
{
    std::fputs("usage: kxdevicemonitor [--list] [--vid ID] [--pid ID] [--serial TEXT]\n"
               "                       [--usage-page N] [--usage N] [--seconds N]\n"
               "       kxdevicemonitor --keypads [--sysfs DIR]\n"
               "  --list        list the connected devices and end\n"
               "  --keypads     tell which HID devices are keypads this edition supports (exit\n"
               "                status 0), or that none is (3), and end; --sysfs reads another tree\n"
               "  --vid, --pid  USB vendor and product id (hexadecimal, \"0x\" optional)\n"
               "  --serial      serial number of the device to open\n"
               "  --usage-page, --usage  HID interface to open (hexadecimal)\n"
               "  --seconds     end after N seconds (otherwise on SIGINT or SIGTERM)\n"
               "Without a choice the first keypad of the model tables is opened, else the first device.\n",
               stream);
}

bool parseHex(const QString &text, int *value)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const int parsed = digits.toInt(&ok, 16);
    if (!ok || parsed < 0 || parsed > 0xFFFF)
        return false;
    *value = parsed;
    return true;
}

struct Options
{
    bool listOnly = false;
    bool keypadsOnly = false;
    QString sysfsRoot = QStringLiteral("/sys");
    Selection wanted;
    int seconds = 0;
};

// Null on success, else the reason.
QString parseArguments(QStringList arguments, Options *options)
{
    while (!arguments.isEmpty()) {
        const QString option = arguments.takeFirst();
        if (option == QLatin1String("--list")) {
            options->listOnly = true;
            continue;
        }
        if (option == QLatin1String("--keypads")) {
            options->keypadsOnly = true;
            continue;
        }
        if (arguments.isEmpty())
            return QStringLiteral("unknown option or missing value: %1").arg(option);
        const QString value = arguments.takeFirst();
        int *hexTarget = nullptr;
        if (option == QLatin1String("--vid"))
            hexTarget = &options->wanted.vendorId;
        else if (option == QLatin1String("--pid"))
            hexTarget = &options->wanted.productId;
        else if (option == QLatin1String("--usage-page"))
            hexTarget = &options->wanted.usagePage;
        else if (option == QLatin1String("--usage"))
            hexTarget = &options->wanted.usage;
        if (hexTarget) {
            if (!parseHex(value, hexTarget))
                return QStringLiteral("%1 takes a hexadecimal number 0..ffff, not \"%2\"").arg(option, value);
        } else if (option == QLatin1String("--serial")) {
            options->wanted.serialNumber = value;
        } else if (option == QLatin1String("--sysfs")) {
            options->sysfsRoot = value;
        } else if (option == QLatin1String("--seconds")) {
            bool ok = false;
            options->seconds = value.toInt(&ok);
            if (!ok || options->seconds <= 0 || options->seconds > 7 * 24 * 3600)
                return QStringLiteral("--seconds takes a positive number, not \"%1\"").arg(value);
        } else {
            return QStringLiteral("unknown option: %1").arg(option);
        }
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        printUsage(stdout);
        return 0;
    }
    Options options;
    const QString error = parseArguments(arguments, &options);
    if (!error.isNull()) {
        std::fprintf(stderr, "kxdevicemonitor: %s\n", qPrintable(error));
        printUsage(stderr);
        return 2;
    }
    qInstallMessageHandler(logHandler);
    // The monitor only asks which keypads these are: the application's support notes are not
    // its to write, and it leaves no file behind.
    KXCoreConfiguration::setSupportDiagnosticWritten(false);
    if (options.keypadsOnly)
        return listAttachedKeypads(options.sysfsRoot);

    // Enumeration also starts the virtual keypads' control socket and the USB hot-plug watch.
    const QList<QJsonObject> records = KXDevice::getAllConnectedDevices();
    printList(records);
    if (options.listOnly)
        return 0;

    if (!installSignalHandlers()) {
        std::fprintf(stderr, "kxdevicemonitor: cannot install the signal handlers\n");
        return 2;
    }
    DeviceWatcher watcher(options.wanted);
    bool finishing = false;
    auto finish = [&](const QString &why) {
        if (finishing)
            return;
        finishing = true;
        logInfo(QStringLiteral("stopping: %1").arg(why));
        watcher.stop();
        // Queued behind the device's last notices, so they are logged first.
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [&] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        signalNotifier.setEnabled(false);
        finish(QStringLiteral("signal"));
    });
    if (options.seconds > 0)
        QTimer::singleShot(options.seconds * 1000, &app, [&] { finish(QStringLiteral("time is up")); });

    if (!watcher.start(records)) {
        watcher.stop();
        return 1;
    }
    return app.exec();
}

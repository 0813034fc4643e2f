/*
 * Builds small copies of /proc and /sys in a temporary folder and checks what KXMonitor::Sampler
 * makes of them. machine picks a map of paths and contents, writeTree lays it under the folder,
 * and the tests call sample with times of their own choosing, so no real interval has to pass.
 * Rates come from the difference between two samples, which is why files are rewritten in between.
 * Further tests put a MonitorPlugin on top of a sampler, or check the gauge drawing and the
 * WebSocket encoding without any files.
 */
#include "kxtestenv.h"

#include "gauge.h"
#include "monitorplugin.h"
#include "monitorreaders.h"
#include "wsclient.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using KXMonitor::Figure;

namespace {

using Tree = QMap<QString, QByteArray>;

// Keys are paths relative to root, without a leading slash. Only the files named in the tree are
// written and nothing is removed, so a second call with a few entries changes those and leaves the
// rest of the machine as it was.
void writeTree(const QString &root, const Tree &tree)
{
    for (auto it = tree.constBegin(); it != tree.constEnd(); ++it)
        KXTest::writeFile(root + QLatin1Char('/') + it.key(), it.value());
}

// Both values are running totals since boot, so a test gets a load only from the difference
// between two calls. The total line and the single core carry the same numbers, since arg replaces
// every occurrence of its place marker.
QByteArray stat(unsigned long long user, unsigned long long idle)
{
    // user nice system idle iowait irq softirq steal
    return QStringLiteral("cpu  %1 0 0 %2 0 0 0 0 0 0\ncpu0 %1 0 0 %2 0 0 0 0 0 0\nintr 1\n")
        .arg(user)
        .arg(idle)
        .toUtf8();
}

// The loopback line has large counters that are the same in each call, so it adds nothing to a
// difference; what a test passes in goes to eth0 alone. The received bytes are the first value
// after the name and the sent bytes the ninth.
QByteArray netDev(unsigned long long received, unsigned long long sent)
{
    return QStringLiteral(
               "Inter-|   Receive |  Transmit\n face |bytes packets errs drop fifo frame compressed multicast|bytes\n"
               "    lo: 999999 1 0 0 0 0 0 0 999999 1 0 0 0 0 0 0\n"
               "  eth0: %1 10 0 0 0 0 0 0 %2 10 0 0 0 0 0 0\n")
        .arg(received)
        .arg(sent)
        .toUtf8();
}

// ioMs is the tenth value after the name, the milliseconds the disk was busy. Only the whole disk
// sda moves; the partition and the loop device keep a fixed 99999, so between two calls their
// difference is zero.
QByteArray diskStats(unsigned long long ioMs)
{
    return QStringLiteral("   8       0 sda 100 0 800 50 100 0 800 50 0 %1 100 0 0 0 0\n"
                          "   8       1 sda1 100 0 800 50 100 0 800 50 0 99999 100 0 0 0 0\n"
                          "   7       0 loop0 1 0 8 0 0 0 0 0 0 99999 0 0 0 0 0\n")
        .arg(ioMs)
        .toUtf8();
}

// What every machine has: processor times, memory, network and disks.
Tree commonTree()
{
    // Memory use is expected from MemAvailable, not MemFree: (16000000 - 4000000) / 16000000 is
    // 75%, while MemFree would give about 94%. The two "cpu MHz" lines average 2500 MHz, the 2.50
    // GHz expected where no cpufreq files exist.
    return Tree{{"proc/stat", stat(100, 300)},
                {"proc/meminfo",
                 "MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:    4000000 kB\n"},
                {"proc/net/dev", netDev(1000, 500)},
                {"proc/diskstats", diskStats(1000)},
                {"sys/block/sda/size", "1000\n"},
                {"sys/block/loop0/size", "0\n"},
                {"proc/cpuinfo", "processor\t: 0\ncpu MHz\t\t: 2400.000\nprocessor\t: 1\ncpu MHz\t\t: 2600.000\n"}};
}

// Adds to the common files what one kind of machine has. The kind is matched as plain text, so
// "missing hwmon", like any other unmatched string, yields the common files unchanged.
Tree machine(const QString &kind)
{
    Tree tree = commonTree();
    if (kind == QLatin1String("no GPU")) {
        // cpufreq counts in kHz: 3000000 and 1000000 average 2000000, shown as 2.00 GHz. The
        // common "cpu MHz" lines are still there and would give 2.50 GHz, so the row also proves
        // which source wins.
        tree.insert("sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq", "3000000\n");
        tree.insert("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4000000\n");
        tree.insert("sys/devices/system/cpu/cpu1/cpufreq/scaling_cur_freq", "1000000\n");
        // Sensor values are thousandths of a degree. The expected 61 degrees is the "Package id 0"
        // input of coretemp; 27 from acpitz or 45 from the single core would fail the row.
        tree.insert("sys/class/hwmon/hwmon0/name", "acpitz\n");
        tree.insert("sys/class/hwmon/hwmon0/temp1_input", "27000\n");
        tree.insert("sys/class/hwmon/hwmon1/name", "coretemp\n");
        tree.insert("sys/class/hwmon/hwmon1/temp1_input", "45000\n");
        tree.insert("sys/class/hwmon/hwmon1/temp1_label", "Core 0\n");
        tree.insert("sys/class/hwmon/hwmon1/temp2_input", "61000\n");
        tree.insert("sys/class/hwmon/hwmon1/temp2_label", "Package id 0\n");
        tree.insert("sys/class/powercap/intel-rapl:0/name", "package-0\n");
        // A running total in microjoules. The second sample finds 20000000 here, so 15 J were used
        // in one second, which is 15.0 W.
        tree.insert("sys/class/powercap/intel-rapl:0/energy_uj", "5000000\n");
        tree.insert("sys/class/powercap/intel-rapl:0/max_energy_range_uj", "262143328850\n");
        tree.insert("sys/class/powercap/intel-rapl:0/constraint_0_power_limit_uw", "100000000\n");
        // A display adapter without any figures of its own.
        tree.insert("sys/class/drm/card0/device/vendor", "0x1234\n");
        tree.insert("sys/class/drm/card0-Virtual-1/status", "connected\n");
    } else if (kind == QLatin1String("AMD-like")) {
        tree.insert("sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq", "3600000\n");
        tree.insert("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4800000\n");
        tree.insert("sys/class/hwmon/hwmon2/name", "k10temp\n");
        // 70.5 degrees, chosen on the half: the row expects 71, so the title rounds up here
        // instead of cutting off.
        tree.insert("sys/class/hwmon/hwmon2/temp1_input", "70500\n");
        tree.insert("sys/class/hwmon/hwmon2/temp1_label", "Tctl\n");
        tree.insert("sys/class/drm/card1/device/gpu_busy_percent", "37\n");
        // The star marks the level in use. The expected title is 1.80 GHz, so neither the first
        // nor the highest entry will do.
        tree.insert("sys/class/drm/card1/device/pp_dpm_sclk", "0: 500Mhz \n1: 1800Mhz *\n2: 2400Mhz \n");
        // The starred level is below 1000 MHz, and its row expects "96 MHz" rather than a fraction
        // of a GHz.
        tree.insert("sys/class/drm/card1/device/pp_dpm_mclk", "0: 96Mhz *\n1: 1000Mhz \n");
        // Used and total are bytes: 2147483648 of 8589934592 is 25%.
        tree.insert("sys/class/drm/card1/device/mem_info_vram_used", "2147483648\n");
        tree.insert("sys/class/drm/card1/device/mem_info_vram_total", "8589934592\n");
        tree.insert("sys/class/drm/card1/device/hwmon/hwmon5/temp1_input", "52000\n");
    }
    // "missing hwmon": no sensors, no frequency driver, no power figures, no graphics.
    return tree;
}

} // namespace

// The System Monitor plugin's figures read from copies of the kernel files of machines of
// different kinds, its gauge pictures and its messages.
class TestSystemMonitorReaders : public QObject
{
    Q_OBJECT

private slots:
    void figuresOfMachines_data()
    {
        // The figure travels as an int and figuresOfMachines casts it back to Figure. The order of
        // the columns has to match the order in which the row lambda streams its values.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("figure");
        QTest::addColumn<QString>("title"); // after the second sample, one second later

        const auto row = [](const char *kind, Figure figure, const char *title) {
            QTest::addRow("%s: %s", kind, KXMonitor::shortNameOf(figure).c_str())
                << QString::fromLatin1(kind) << int(figure) << QString::fromUtf8(title);
        };
        // user 100 -> 400 and idle 300 -> 400 over the interval: 300 of 400 busy.
        for (const char *kind : {"no GPU", "AMD-like", "missing hwmon"}) {
            row(kind, Figure::CpuUsage, "75%");
            row(kind, Figure::Memory, "75%");
            // 2048 bytes came in and 1000 went out within one second; to one decimal that is 2.0
            // and 1.0 KB. The literal is broken after each arrow because a hex escape swallows all
            // hex digits behind it: without the break the "2" would become part of \x93. The
            // degree signs below are split from their "C" for the same reason.
            row(kind, Figure::Network,
                "\xE2\x86\x93"
                "2.0 KB/s\n\xE2\x86\x91"
                "1.0 KB/s");
            row(kind, Figure::PhysicalDisk, "25%");
        }
        row("no GPU", Figure::CpuClock, "2.00 GHz");
        row("no GPU", Figure::CpuTemperature,
            "61\xC2\xB0"
            "C");
        row("no GPU", Figure::CpuPackagePower, "15.0 W");
        // This machine does have a display adapter, but its folder holds only a vendor file, so
        // finding a card must not be enough to make a graphics figure available.
        row("no GPU", Figure::GpuCoreUsage, "N/A");
        row("no GPU", Figure::GpuTemperature, "N/A");
        row("no GPU", Figure::GpuMemoryUsage, "N/A");
        row("AMD-like", Figure::CpuClock, "3.60 GHz");
        row("AMD-like", Figure::CpuTemperature,
            "71\xC2\xB0"
            "C");
        row("AMD-like", Figure::CpuPackagePower, "N/A");
        row("AMD-like", Figure::GpuCoreUsage, "37%");
        row("AMD-like", Figure::GpuCoreClock, "1.80 GHz");
        row("AMD-like", Figure::GpuMemoryClock, "96 MHz");
        row("AMD-like", Figure::GpuMemoryUsage, "25%");
        row("AMD-like", Figure::GpuTemperature,
            "52\xC2\xB0"
            "C");
        row("missing hwmon", Figure::CpuClock, "2.50 GHz");
        row("missing hwmon", Figure::CpuTemperature, "N/A");
        row("missing hwmon", Figure::CpuPackagePower, "N/A");
        row("missing hwmon", Figure::GpuCoreClock, "N/A");
    }

    // Runs once per row. The files must be in place before the first sample and the counters must
    // move before the second, as the difference between the two, divided by the time from 10.0 to
    // 11.0, gives the rates.
    void figuresOfMachines()
    {
        QFETCH(QString, kind);
        QFETCH(int, figure);
        QFETCH(QString, title);
        QTemporaryDir root;
        writeTree(root.path(), machine(kind));
        KXMonitor::Sampler sampler(root.path().toStdString());
        sampler.sample(10.0, true);
        // One second later: 300 more busy and 100 more idle jiffies, 2 KB in and 1000 B out,
        // 250 ms of disk work, 15 J of package energy.
        writeTree(root.path(), {{"proc/stat", stat(400, 400)},
                                {"proc/net/dev", netDev(1000 + 2048, 500 + 1000)},
                                {"proc/diskstats", diskStats(1250)}});
        // Only this kind has a power folder. Writing the energy file for the others would create
        // one, and their rows expect N/A for the package power.
        if (kind == QLatin1String("no GPU"))
            writeTree(root.path(), {{"sys/class/powercap/intel-rapl:0/energy_uj", "20000000\n"}});
        sampler.sample(11.0, true);
        const KXMonitor::Reading reading = sampler.read(Figure(figure));
        QCOMPARE(QString::fromStdString(reading.title), title);
        // Ties the flag to the text: a reading that shows N/A must also say it is unavailable, and
        // one with a figure must not.
        QCOMPARE(reading.available, title != QLatin1String("N/A"));
    }

    // Rates need two samples: the first one says it is measuring, never a made-up figure.
    void ratesWaitForTheSecondSample()
    {
        QTemporaryDir root;
        writeTree(root.path(), machine("no GPU"));
        KXMonitor::Sampler sampler(root.path().toStdString());
        sampler.sample(1.0, false);
        // These three are worked out from running totals, so a single sample has nothing to
        // subtract from. The reading still counts as available: measuring means a figure is to
        // come, unlike N/A, where there is no source.
        for (Figure figure : {Figure::Network, Figure::CpuPackagePower, Figure::PhysicalDisk}) {
            const KXMonitor::Reading reading = sampler.read(figure);
            QVERIFY(reading.available);
            QVERIFY(reading.measuring);
        }
    }

    // A machine whose files vanish or hold rubbish shows N/A, never a crash.
    void unreadableFilesShowNotAvailable()
    {
        QTemporaryDir root;
        // Each entry fails in its own way: a line without the expected fields, a memory total of
        // zero that must not be divided by, and a sensor whose name is known but whose value is no
        // number. All other files are absent.
        writeTree(root.path(), {{"proc/stat", "garbage\n"},
                                {"proc/meminfo", "MemTotal: 0 kB\n"},
                                {"sys/class/hwmon/hwmon0/name", "coretemp\n"},
                                {"sys/class/hwmon/hwmon0/temp1_input", "not a number\n"}});
        KXMonitor::Sampler sampler(root.path().toStdString());
        sampler.sample(1.0, true);
        sampler.sample(2.0, true);
        // Walks the enum by its integer values, so it covers just the figures from Memory to
        // GpuMemoryUsage. A figure placed outside that range is not checked here.
        for (int figure = int(Figure::Memory); figure <= int(Figure::GpuMemoryUsage); ++figure) {
            const KXMonitor::Reading reading = sampler.read(Figure(figure));
            // A rate that never got usable samples may go on saying it is measuring, so either
            // answer passes; a made-up number does not.
            QVERIFY2(reading.title == "N/A" || reading.measuring, KXMonitor::shortNameOf(Figure(figure)).c_str());
        }
    }

    // nvidia-smi, when installed, gives the graphics figures; fields it cannot give stay N/A.
    void nvidiaFigures()
    {
        QTemporaryDir root;
        // This machine has no graphics files at all, so whatever graphics figure appears below can
        // only come from the command's answer.
        writeTree(root.path(), machine("missing hwmon"));
        std::vector<std::string> asked;
        // The third argument stands in for running the command: it keeps the arguments and returns
        // one line of comma-separated values. As the checks below show, that line starts with
        // temperature, core clock, highest core clock and core load, and ends with used and total
        // memory.
        KXMonitor::Sampler sampler(root.path().toStdString(), "nvidia-smi",
                                   [&asked](const std::vector<std::string> &argv) -> std::optional<std::string> {
                                       asked = argv;
                                       return std::string("64, 1500, 2000, 12, [N/A], [N/A], 1024, 4096\n");
                                   });
        sampler.sample(1.0, false);
        QVERIFY(asked.empty()); // nothing is run while no key shows a graphics figure
        sampler.sample(2.0, true);
        QCOMPARE(asked.front(), std::string("nvidia-smi"));
        QCOMPARE(sampler.read(Figure::GpuTemperature).title, std::string("64\xC2\xB0"
                                                                         "C"));
        QCOMPARE(sampler.read(Figure::GpuCoreClock).title, std::string("1.50 GHz"));
        // The gauge's share is the clock against its highest value: 1500 / 2000.
        QCOMPARE(sampler.read(Figure::GpuCoreClock).fraction, 0.75);
        QCOMPARE(sampler.read(Figure::GpuCoreUsage).title, std::string("12%"));
        // The memory clock falls on an "[N/A]" field. One such field must not spoil the rest of
        // the line, so the memory use after it is still read as 1024 / 4096, or 25%.
        QCOMPARE(sampler.read(Figure::GpuMemoryClock).title, std::string("N/A"));
        QCOMPARE(sampler.read(Figure::GpuMemoryUsage).title, std::string("25%"));
    }

    // The plugin sends a shown key its title and gauge once, then only what changes, and reads
    // nothing once no key shows a figure.
    void pluginSendsOnlyChanges()
    {
        QTemporaryDir root;
        writeTree(root.path(), machine("no GPU"));
        KXMonitor::Sampler sampler(root.path().toStdString());
        // Collects what the plugin sends, in order. The callback holds a reference to it, so it is
        // declared before the plugin and outlives it. parse throws on text that is not JSON, so a
        // malformed message cannot slip in.
        std::vector<nlohmann::json> sent;
        KXMonitor::MonitorPlugin plugin(sampler,
                                        [&sent](const std::string &m) { sent.push_back(nlohmann::json::parse(m)); });

        const std::string appear = R"({"event":"willAppear","action":"com.brenwick.stream.memory","context":"C1",
            "device":"D1","payload":{"settings":{},"coordinates":{"column":0,"row":0},"controller":"Keypad","state":0,
            "isInMultiAction":false}})";
        // The key gets its picture and title from handle itself, before any refresh, so a key that
        // has just appeared is not left blank until the next round.
        QVERIFY(plugin.handle(appear, 1.0));
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent[0]["event"].get<std::string>(), std::string("setImage"));
        QCOMPARE(sent[0]["context"].get<std::string>(), std::string("C1"));
        const std::string image = sent[0]["payload"]["image"].get<std::string>();
        // rfind with position 0 can match only at the start, so this asks whether the string
        // begins with the prefix.
        QVERIFY(image.rfind("data:image/svg+xml;base64,", 0) == 0);
        QCOMPARE(sent[1]["event"].get<std::string>(), std::string("setTitle"));
        QCOMPARE(sent[1]["payload"]["title"].get<std::string>(), std::string("75%"));

        plugin.refresh(2.0);
        QCOMPARE(sent.size(), size_t(2)); // nothing changed
        // 500 of 1000 kB is 50%, down from 75%. Both the gauge and the title differ now, which
        // makes two more messages, in the same order as before: the picture at index 2 and the
        // title at index 3.
        writeTree(root.path(), {{"proc/meminfo", "MemTotal: 1000 kB\nMemAvailable: 500 kB\n"}});
        plugin.refresh(3.0);
        QCOMPARE(sent.size(), size_t(4));
        QCOMPARE(sent[3]["payload"]["title"].get<std::string>(), std::string("50%"));

        // Actions of other plugins and broken messages change nothing.
        QVERIFY(!plugin.handle(R"({"event":"willAppear","action":"com.example.other","context":"C2"})", 4.0));
        QVERIFY(!plugin.handle("{not json", 4.0));
        // Unlike the two calls before, this one is for a key the plugin knows, so handle answers
        // true. The context must be the C1 that appeared, or the key would stay counted as shown.
        QVERIFY(
            plugin.handle(R"({"event":"willDisappear","action":"com.brenwick.stream.memory","context":"C1"})", 5.0));
        QVERIFY(!plugin.hasShownKeys());
    }

    // Three readings give three looks: a share of 0.2 has the green, 0.95 the red, and a reading
    // left as constructed must not show the green, which would look like a low but real figure.
    void gaugeFollowsTheFigure()
    {
        KXMonitor::Reading low;
        low.available = true;
        low.fraction = 0.2;
        KXMonitor::Reading high = low;
        high.fraction = 0.95;
        KXMonitor::Reading none;
        const std::string lowSvg = KXMonitor::gaugeSvg("CPU", low);
        QVERIFY(lowSvg.find("#3ccf6e") != std::string::npos);
        QVERIFY(KXMonitor::gaugeSvg("CPU", high).find("#ff4f45") != std::string::npos);
        QVERIFY(KXMonitor::gaugeSvg("CPU", none).find("#3ccf6e") == std::string::npos);
        // The label ends up as text inside XML, where a bare "<" would open a tag and break the
        // picture.
        QVERIFY(KXMonitor::gaugeSvg("A<B", low).find("A&lt;B") != std::string::npos);
        // The picture decodes.
        const QByteArray svg = QByteArray::fromStdString(lowSvg);
        QImage image;
        // Decoding goes through Qt's image plugins, so the SVG one has to be installed for this
        // test to pass.
        QVERIFY(image.loadFromData(svg, "SVG"));
        QCOMPARE(image.size(), QSize(144, 144));
    }

    // The handshake answer and frames follow RFC 6455 (its own example key).
    void webSocketEncoding()
    {
        QCOMPARE(KXPluginClient::WebSocketClient::acceptFor("dGhlIHNhbXBsZSBub25jZQ=="),
                 std::string("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="));
        // A fixed mask makes the bytes predictable. In the frame for "Hello", 81 is a final text
        // frame, 85 is the mask bit plus length 5, then come the mask and the text XORed with it:
        // 'H' 48 ^ 37 = 7f. The fifth letter starts the mask over: 'o' 6f ^ 37 = 58.
        const unsigned char mask[4] = {0x37, 0xfa, 0x21, 0x3d};
        const std::string hello = KXPluginClient::WebSocketClient::frame(1, "Hello", mask);
        QCOMPARE(QByteArray::fromStdString(hello).toHex(), QByteArray("818537fa213d7f9f4d5158"));
        // 300 does not fit the short length field, so the second byte is the mask bit plus 126
        // (fe), and two bytes follow, high one first: 012c is 300.
        QCOMPARE(KXPluginClient::WebSocketClient::frame(1, std::string(300, 'x'), mask).substr(0, 4),
                 std::string("\x81\xfe\x01\x2c", 4));
        // 70000 is more than two bytes hold, so the marker is 127 (ff with the mask bit) and eight
        // bytes follow: 11170 hex is 70000. The expected string needs its explicit length of 10,
        // or it would end at the first zero byte.
        QCOMPARE(KXPluginClient::WebSocketClient::frame(1, std::string(70000, 'x'), mask).substr(0, 10),
                 std::string("\x81\xff\x00\x00\x00\x00\x00\x01\x11\x70", 10));
    }
};

KX_TEST(TestSystemMonitorReaders)
#include "tst_readers.moc"

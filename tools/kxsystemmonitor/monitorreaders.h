#pragma once

// What the System Monitor plugin shows: live figures of this computer read from the kernel's
// /proc and /sys files (and nvidia-smi where it is installed). Everything is read below a root
// folder, so that tests can hand in copies of those files from machines of other kinds.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace KXMonitor {

// One figure as a key shows it.
struct Reading
{
    // The machine gives this figure (a false reading shows "N/A").
    bool available = false;
    // A rate or a usage needs two samples; until the second one the key says it is measuring.
    bool measuring = false;
    // Where the gauge stands, 0..1; negative when the figure has no natural scale.
    double fraction = -1.0;
    // The key's title ("23%", "3.42 GHz", "N/A").
    std::string title;
};

// The figures the plugin offers, by action UUID.
enum class Figure {
    Memory,
    CpuUsage,
    CpuTemperature,
    CpuClock,
    CpuPackagePower,
    Network,
    PhysicalDisk,
    GpuTemperature,
    GpuCoreClock,
    GpuCoreUsage,
    GpuMemoryClock,
    GpuMemoryUsage,
};

// The figure of an action UUID of the plugin's manifest, or none for another UUID.
std::optional<Figure> figureOf(const std::string &actionUuid);
// The short name the gauge shows ("CPU", "RAM", ...).
std::string shortNameOf(Figure figure);
bool isGpuFigure(Figure figure);

// Runs a program with arguments and returns what it printed, or nothing when it could not run
// or failed. The sampler uses it for nvidia-smi only.
using CommandRunner = std::function<std::optional<std::string>(const std::vector<std::string> &argv)>;

// The real runner: fork and exec without a shell, output capped, a few seconds at most.
std::optional<std::string> runCommand(const std::vector<std::string> &argv);
// Whether a program of that name is on PATH.
bool onPath(const std::string &program);

class Sampler
{
public:
    // `root` is "/" on a real machine. `nvidiaSmi` is empty when it is not installed.
    explicit Sampler(std::string root = "/", std::string nvidiaSmi = std::string(), CommandRunner runner = runCommand);

    // Reads what the wanted figures need; `nowSeconds` is a monotonic clock. Rates and usages
    // come from the difference to the previous sample.
    void sample(double nowSeconds, bool wantGpu);
    Reading read(Figure figure) const;

private:
    struct CpuTimes
    {
        unsigned long long busy = 0;
        unsigned long long total = 0;
    };
    struct Counter
    {
        bool valid = false;
        unsigned long long value = 0;
        double at = 0.0;
    };
    struct Rate
    {
        bool valid = false; // the source exists
        bool ready = false; // two samples taken
        double perSecond = 0.0;
    };

    std::string path(const std::string &relative) const;
    std::optional<std::string> readText(const std::string &relative) const;
    std::optional<double> readNumber(const std::string &relative) const;
    std::vector<std::string> list(const std::string &relativeFolder) const;

    void sampleCpu();
    void sampleMemory();
    void sampleClock();
    void sampleTemperature();
    void samplePower(double now);
    void sampleNetwork(double now);
    void sampleDisk(double now);
    void sampleGpu();
    void sampleNvidia();
    static void updateRate(Counter &previous, Rate &rate, std::optional<unsigned long long> value, double now,
                           unsigned long long wrapAt = 0);

    std::string m_root;
    std::string m_nvidiaSmi;
    CommandRunner m_runner;

    std::optional<CpuTimes> m_cpuPrevious;
    Reading m_cpu;
    Reading m_memory;
    Reading m_clock;
    Reading m_cpuTemperature;

    Counter m_energy;
    Rate m_power;
    double m_powerScaleWatts = 0.0;

    Counter m_received;
    Counter m_sent;
    Rate m_receiveRate;
    Rate m_sendRate;

    // Milliseconds each whole disk spent on I/O, by disk name.
    std::map<std::string, Counter> m_diskTicks;
    Reading m_disk;

    Reading m_gpuTemperature;
    Reading m_gpuCoreClock;
    Reading m_gpuCoreUsage;
    Reading m_gpuMemoryClock;
    Reading m_gpuMemoryUsage;
};

// "1.2 MB/s", "850 KB/s", "0 B/s".
std::string formatRate(double bytesPerSecond);

} // namespace KXMonitor

/*
 * Reads processor, memory, power, network, disk and GPU figures from the kernel's proc and sys
 * files, plus an optional GPU command, and turns them into titles and gauge fractions. A sampling
 * pass parses the sources and stores either finished readings or, for power and network, rates;
 * reading a figure afterwards only looks up or formats what that pass stored. Rates need two
 * samples at different times, so counters are kept between passes and a figure may first report
 * that it is still measuring. A source that cannot be read makes its own figure unavailable and
 * leaves the others alone.
 */
#include "monitorreaders.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KXMonitor {

namespace {

// Action identifiers are matched exactly, including their uneven capitals. The table is built on
// first use and shared after that.
const std::map<std::string, Figure> &figures()
{
    static const std::map<std::string, Figure> table = {
        {"com.brenwick.stream.memory", Figure::Memory},
        {"com.brenwick.stream.cpu", Figure::CpuUsage},
        {"com.brenwick.stream.cpu.temperature", Figure::CpuTemperature},
        {"com.brenwick.stream.Cpu_Clock", Figure::CpuClock},
        {"com.brenwick.stream.Cpu_Package_Power", Figure::CpuPackagePower},
        {"com.brenwick.stream.NetWork", Figure::Network},
        {"com.brenwick.stream.PhysicalDisk", Figure::PhysicalDisk},
        {"com.brenwick.stream.Gpu_Temperature", Figure::GpuTemperature},
        {"com.brenwick.stream.Gpu_Core_Clock", Figure::GpuCoreClock},
        {"com.brenwick.stream.Gpu_Core_Usage", Figure::GpuCoreUsage},
        {"com.brenwick.stream.Gpu_Memory_Clock", Figure::GpuMemoryClock},
        {"com.brenwick.stream.Gpu_Memory_Usage", Figure::GpuMemoryUsage},
    };
    return table;
}

std::string trimmed(const std::string &text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Parses the number at the start of the text and ignores what follows it, so "1800Mhz" gives 1800.
// Empty text, text without a leading number, out-of-range values and the "inf" or "nan" that
// strtod accepts all give no value.
std::optional<double> number(const std::string &text)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return std::nullopt;
    char *end = nullptr;
    // strtod reports a range error only through errno and does not clear it on success, so an
    // older error would otherwise be taken for its own.
    errno = 0;
    const double value = std::strtod(t.c_str(), &end);
    if (errno != 0 || end == t.c_str() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Keeps empty parts: "a,,b" gives three. The result has at least one element even for empty text,
// which lets a caller take front() without checking.
std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    parts.push_back(current);
    return parts;
}

// Splits on runs of white space and yields no empty words, which suits the padded columns of the
// proc files.
std::vector<std::string> words(const std::string &line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        out.push_back(word);
    return out;
}

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// "card0" and the like, not the connector folders ("card0-DP-1").
bool isNumbered(const std::string &name, const std::string &prefix)
{
    if (!startsWith(name, prefix) || name.size() == prefix.size())
        return false;
    // The rest must be digits to the end, so "cpu12" passes for the prefix "cpu" while "cpufreq"
    // does not.
    return std::all_of(name.begin() + long(prefix.size()), name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Rounds to the nearest whole percent after clamping: 0.456 gives "46%" and 1.3 gives "100%".
std::string percent(double fraction)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", int(std::lround(std::clamp(fraction, 0.0, 1.0) * 100.0)));
    return text;
}

// Changes unit at 1000 MHz: 800 gives "800 MHz" and 3600 gives "3.60 GHz".
std::string megahertz(double mhz)
{
    char text[32];
    if (mhz >= 1000.0)
        std::snprintf(text, sizeof text, "%.2f GHz", mhz / 1000.0);
    else
        std::snprintf(text, sizeof text, "%d MHz", int(std::lround(mhz)));
    return text;
}

std::string celsius(double degrees)
{
    char text[32];
    // The literal is split before the C because C is a hexadecimal digit and would otherwise be
    // read as part of the escape in front of it.
    std::snprintf(text, sizeof text,
                  "%d\xC2\xB0"
                  "C",
                  int(std::lround(degrees)));
    return text;
}

Reading unavailable()
{
    Reading reading;
    reading.title = "N/A";
    return reading;
}

Reading measuring()
{
    Reading reading;
    reading.available = true;
    reading.measuring = true;
    reading.title = "\xE2\x80\xA6"; // an ellipsis while the second sample is awaited
    return reading;
}

// The fraction is clamped because measured ratios can overshoot, for example when disk busy time
// and the sampling clock disagree slightly.
Reading usage(double fraction)
{
    Reading reading;
    reading.available = true;
    reading.fraction = std::clamp(fraction, 0.0, 1.0);
    reading.title = percent(fraction);
    return reading;
}

// The gauge spans 0 to 100 degrees, so 65 degrees fills 0.65 of it. Only the gauge is clamped; the
// title keeps the measured value.
Reading temperature(double degrees)
{
    Reading reading;
    reading.available = true;
    reading.fraction = std::clamp(degrees / 100.0, 0.0, 1.0);
    reading.title = celsius(degrees);
    return reading;
}

// A maximum of zero or less means that no scale is known, and the fraction becomes -1 instead of a
// share. Callers without a maximum pass -1.0.
Reading clock(double mhz, double maxMhz)
{
    Reading reading;
    reading.available = true;
    reading.fraction = maxMhz > 0.0 ? std::clamp(mhz / maxMhz, 0.0, 1.0) : -1.0;
    reading.title = megahertz(mhz);
    return reading;
}

// The frequency of the level marked "*" in an amdgpu "pp_dpm_*" file ("1: 1800Mhz *") and the
// highest level's.
std::optional<std::pair<double, double>> activeLevel(const std::string &text)
{
    // For "0: 500Mhz", "1: 1800Mhz *" and "2: 2400Mhz" the result is 1800 with a highest level of
    // 2400. Without a marked line there is no result, even if levels were listed.
    std::optional<double> active;
    double highest = 0.0;
    for (const std::string &line : split(text, '\n')) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string rest = line.substr(colon + 1);
        const bool marked = rest.find('*') != std::string::npos;
        // Takes the first run of digits after the colon and stops at the unit, so the level's own
        // index never gets mixed into the frequency.
        std::string digits;
        for (char c : rest) {
            if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
                digits.push_back(c);
            else if (!digits.empty())
                break;
        }
        const std::optional<double> mhz = number(digits);
        if (!mhz)
            continue;
        highest = std::max(highest, *mhz);
        if (marked)
            active = *mhz;
    }
    if (!active)
        return std::nullopt;
    return std::make_pair(*active, highest);
}

} // namespace

// An unknown action gives no figure, which is how the plugin turns away keys it cannot serve.
std::optional<Figure> figureOf(const std::string &actionUuid)
{
    const auto it = figures().find(actionUuid);
    if (it == figures().end())
        return std::nullopt;
    return it->second;
}

std::string shortNameOf(Figure figure)
{
    // There is no default case, so compilers that check enum switches can point out a figure
    // without a name.
    switch (figure) {
    case Figure::Memory: return "RAM";
    case Figure::CpuUsage: return "CPU";
    case Figure::CpuTemperature: return "CPU TEMP";
    case Figure::CpuClock: return "CPU CLOCK";
    case Figure::CpuPackagePower: return "CPU POWER";
    case Figure::Network: return "NET";
    case Figure::PhysicalDisk: return "DISK";
    case Figure::GpuTemperature: return "GPU TEMP";
    case Figure::GpuCoreClock: return "GPU CLOCK";
    case Figure::GpuCoreUsage: return "GPU";
    case Figure::GpuMemoryClock: return "VRAM CLOCK";
    case Figure::GpuMemoryUsage: return "VRAM";
    }
    return std::string();
}

// Decides whether a sample includes the GPU at all. A new GPU figure has to be listed here as
// well: the default case hides the omission from the compiler, and a key showing only that figure
// would not cause the GPU to be sampled.
bool isGpuFigure(Figure figure)
{
    switch (figure) {
    case Figure::GpuTemperature:
    case Figure::GpuCoreClock:
    case Figure::GpuCoreUsage:
    case Figure::GpuMemoryClock:
    case Figure::GpuMemoryUsage: return true;
    default: return false;
    }
}

std::string formatRate(double bytesPerSecond)
{
    static const char *const units[] = {"B/s", "KB/s", "MB/s", "GB/s"};
    double value = std::max(0.0, bytesPerSecond);
    int unit = 0;
    // Moves up at 1000 but divides by 1024, so a title never needs four digits before the unit
    // changes: 1000 B/s becomes 0.98 and prints as "1.0 KB/s". Beyond GB/s there is no further
    // unit, so the number simply grows.
    while (value >= 1000.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    // Whole bytes have no decimals, and from 100 upwards the decimal is dropped to keep the title
    // short: 153600 B/s prints as "150 KB/s".
    if (unit == 0 || value >= 100.0)
        std::snprintf(text, sizeof text, "%d %s", int(std::lround(value)), units[unit]);
    else
        std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

bool onPath(const std::string &program)
{
    const char *pathVariable = std::getenv("PATH");
    if (!pathVariable)
        return false;
    for (const std::string &folder : split(pathVariable, ':')) {
        // An empty PATH entry traditionally means the current folder; it is skipped here.
        if (folder.empty())
            continue;
        const std::string candidate = folder + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// Runs a program without a shell and returns its standard output. No value comes back if it cannot
// be started, exits with anything but 0, is ended by a signal or is still producing output when
// the time for reading runs out.
std::optional<std::string> runCommand(const std::vector<std::string> &argv)
{
    if (argv.empty())
        return std::nullopt;
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends from leaking into the new program. The copy that dup2
    // makes on standard output does not carry the flag, so that one survives the exec.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        // Input and errors go to /dev/null, so the program cannot wait for the terminal or write
        // messages into it.
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        std::vector<char *> args;
        for (const std::string &arg : argv)
            args.push_back(const_cast<char *>(arg.c_str()));
        // execvp finds the end of the argument list by this null pointer.
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent has just closed its write end; as long as it stayed open, the read below would
    // never see the end of the output.
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    bool timedOut = false;
    for (;;) {
        // The time left is worked out anew in each round, so a program that trickles output cannot
        // stretch the three seconds by restarting the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                                - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd fd{pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&fd, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            // poll returns 0 when the time ran out and a negative number when it failed; only the
            // first leads to the kill below.
            timedOut = ready == 0;
            break;
        }
        char buffer[4096];
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // Past the cap the output is still read but thrown away. If reading stopped, the program
        // would block on a full pipe instead of finishing.
        if (output.size() < 64 * 1024)
            output.append(buffer, size_t(got));
    }
    ::close(pipeFds[0]);
    // The kill has to come before waitpid, which would otherwise wait for a program that may still
    // be running.
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    // Collects the child so that it does not stay behind as a zombie, and tries again when a
    // signal interrupts the wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

Sampler::Sampler(std::string root, std::string nvidiaSmi, CommandRunner runner)
    : m_root(std::move(root))
    , m_nvidiaSmi(std::move(nvidiaSmi))
    , m_runner(std::move(runner))
{
    // The root is made to end in a slash, because path() only joins the two strings. Relative
    // paths are therefore written without a leading slash, and another root points the file
    // lookups at a different tree.
    if (m_root.empty())
        m_root = "/";
    if (m_root.back() != '/')
        m_root.push_back('/');
    // Reading a stored figure before the first sample gives "N/A".
    m_cpu = m_memory = m_clock = m_cpuTemperature = unavailable();
    m_disk = unavailable();
    m_gpuTemperature = m_gpuCoreClock = m_gpuCoreUsage = m_gpuMemoryClock = m_gpuMemoryUsage = unavailable();
}

std::string Sampler::path(const std::string &relative) const
{
    return m_root + relative;
}

std::optional<std::string> Sampler::readText(const std::string &relative) const
{
    std::ifstream in(path(relative), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    // Kernel files are small; anything larger is not one of them.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        // The last block is usually shorter than the buffer: read() then reports failure, yet
        // gcount() is above zero and the loop still takes those bytes.
        text.append(buffer, size_t(in.gcount()));
        if (text.size() > 1024 * 1024)
            return std::nullopt;
    }
    return text;
}

std::optional<double> Sampler::readNumber(const std::string &relative) const
{
    const std::optional<std::string> text = readText(relative);
    if (!text)
        return std::nullopt;
    return number(*text);
}

std::vector<std::string> Sampler::list(const std::string &relativeFolder) const
{
    std::vector<std::string> names;
    DIR *folder = ::opendir(path(relativeFolder).c_str());
    // A missing folder counts as an empty one, so callers simply find nothing to loop over.
    if (!folder)
        return names;
    while (dirent *entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(folder);
    // readdir gives no fixed order. Sorting makes "the first match" the same device in each
    // sample, though by text, so "card10" comes before "card2".
    std::sort(names.begin(), names.end());
    return names;
}

// Turns a growing counter into a rate per second. Without a value both the counter and the rate
// are reset; the first value only makes the rate valid, and a second one at a later time makes it
// ready. A counter going from 1000 at 10 s to 4000 at 12 s gives 1500 per second.
void Sampler::updateRate(Counter &previous, Rate &rate, std::optional<unsigned long long> value, double now,
                         unsigned long long wrapAt)
{
    if (!value) {
        previous = Counter();
        rate = Rate();
        return;
    }
    rate.valid = true;
    // If the clock has not advanced, the earlier rate stands and there is no division by zero.
    if (previous.valid && now > previous.at) {
        // A counter that fell without a usable wrap point leaves this at zero, as subtracting
        // would wrap the unsigned number to a huge one. With a wrap at 1000, going from 900 to 50
        // counts as 150.
        unsigned long long delta = 0;
        if (*value >= previous.value)
            delta = *value - previous.value;
        else if (wrapAt > previous.value)
            delta = wrapAt - previous.value + *value; // the counter wrapped around
        rate.perSecond = double(delta) / (now - previous.at);
        rate.ready = true;
    }
    previous.valid = true;
    previous.value = *value;
    previous.at = now;
}

// The steps that compute rates share one timestamp. When the GPU is not wanted its readings stay
// as they were, so the caller has to ask for it before showing a GPU figure.
void Sampler::sample(double now, bool wantGpu)
{
    sampleCpu();
    sampleMemory();
    sampleClock();
    sampleTemperature();
    samplePower(now);
    sampleNetwork(now);
    sampleDisk(now);
    if (wantGpu)
        sampleGpu();
}

void Sampler::sampleCpu()
{
    const std::optional<std::string> stat = readText("proc/stat");
    std::optional<CpuTimes> times;
    if (stat) {
        for (const std::string &line : split(*stat, '\n')) {
            const std::vector<std::string> fields = words(line);
            // Only the line named exactly "cpu" holds the sum over all processors; "cpu0" and the
            // others are single ones. Five fields guarantee that the idle column exists.
            if (fields.size() < 5 || fields[0] != "cpu")
                continue;
            CpuTimes t;
            unsigned long long idle = 0;
            // user nice system idle iowait irq softirq steal (guest time is inside user already)
            for (size_t i = 1; i < fields.size() && i <= 8; ++i) {
                const unsigned long long value = std::strtoull(fields[i].c_str(), nullptr, 10);
                t.total += value;
                // Waiting for I/O counts as idle, since the processor has nothing to run during
                // that time.
                if (i == 4 || i == 5)
                    idle += value;
            }
            t.busy = t.total - idle;
            times = t;
            break;
        }
    }
    if (!times) {
        m_cpu = unavailable();
        m_cpuPrevious.reset();
        return;
    }
    // The first sample shows the average since the computer started; later ones the last interval.
    CpuTimes delta = *times;
    if (m_cpuPrevious && times->total > m_cpuPrevious->total) {
        delta.total = times->total - m_cpuPrevious->total;
        // Going from 1000 to 1200 ticks in total and from 300 to 350 busy gives 50 / 200, or 25%.
        // The check keeps a busy count that went down from wrapping around in the unsigned
        // subtraction.
        delta.busy = times->busy >= m_cpuPrevious->busy ? times->busy - m_cpuPrevious->busy : 0;
    }
    m_cpuPrevious = times;
    m_cpu = delta.total > 0 ? usage(double(delta.busy) / double(delta.total)) : unavailable();
}

// Used memory is the total less what is available, so caches the kernel can give back do not count
// as used. Both numbers come in the same unit, which cancels out: 16000 in total with 4000
// available gives 75%.
void Sampler::sampleMemory()
{
    const std::optional<std::string> info = readText("proc/meminfo");
    std::map<std::string, double> values;
    if (info) {
        for (const std::string &line : split(*info, '\n')) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            const std::vector<std::string> rest = words(line.substr(colon + 1));
            if (!rest.empty()) {
                if (const std::optional<double> value = number(rest[0]))
                    values[line.substr(0, colon)] = *value;
            }
        }
    }
    const auto total = values.find("MemTotal");
    if (total == values.end() || total->second <= 0.0) {
        m_memory = unavailable();
        return;
    }
    // Kernels that do not report MemAvailable get an estimate from free memory, buffers and page
    // cache; a missing entry adds zero.
    double available = 0.0;
    if (values.count("MemAvailable"))
        available = values["MemAvailable"];
    else
        available = values["MemFree"] + values["Buffers"] + values["Cached"];
    m_memory = usage((total->second - available) / total->second);
}

// Shows the mean of the current clocks of all processors against the highest maximum found on any
// of them. Two at 2000000 and 3000000 kHz with a maximum of 5000000 give "2.50 GHz" and a
// half-full gauge.
void Sampler::sampleClock()
{
    double sum = 0.0;
    int count = 0;
    double maxKhz = 0.0;
    for (const std::string &name : list("sys/devices/system/cpu")) {
        // The same folder also holds entries such as "cpufreq" and "cpuidle", which are not
        // processors.
        if (!isNumbered(name, "cpu"))
            continue;
        const std::string folder = "sys/devices/system/cpu/" + name + "/cpufreq/";
        if (const std::optional<double> khz = readNumber(folder + "scaling_cur_freq")) {
            sum += *khz;
            ++count;
        }
        if (const std::optional<double> khz = readNumber(folder + "cpuinfo_max_freq"))
            maxKhz = std::max(maxKhz, *khz);
    }
    if (count > 0) {
        m_clock = clock(sum / count / 1000.0, maxKhz / 1000.0);
        return;
    }
    // Virtual machines often have no frequency driver; the processor list still says a clock.
    if (const std::optional<std::string> cpuinfo = readText("proc/cpuinfo")) {
        for (const std::string &line : split(*cpuinfo, '\n')) {
            if (!startsWith(line, "cpu MHz"))
                continue;
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            if (const std::optional<double> mhz = number(line.substr(colon + 1))) {
                sum += *mhz;
                ++count;
            }
        }
    }
    // The processor list names no maximum, so this clock has a title but no gauge scale.
    m_clock = count > 0 ? clock(sum / count, -1.0) : unavailable();
}

void Sampler::sampleTemperature()
{
    // Sensors of the processor by driver name, best first.
    static const std::vector<std::string> drivers = {"coretemp", "k10temp", "zenpower", "cpu_thermal", "soc_thermal"};
    // Within a driver, the sensor of the whole package when it has a label saying so.
    static const std::vector<std::string> packageLabels = {"Package id 0", "Tctl", "Tdie"};
    std::optional<double> best;
    // Starts one past the last rank, so any listed driver beats it.
    size_t bestRank = drivers.size();
    for (const std::string &hwmon : list("sys/class/hwmon")) {
        const std::string folder = "sys/class/hwmon/" + hwmon + "/";
        const std::optional<std::string> name = readText(folder + "name");
        if (!name)
            continue;
        const auto it = std::find(drivers.begin(), drivers.end(), trimmed(*name));
        if (it == drivers.end())
            continue;
        const size_t rank = size_t(it - drivers.begin());
        // An equal rank does not replace the sensor already found. With two chips of the same
        // driver, the first one in sorted order that gives a value is shown.
        if (rank >= bestRank)
            continue;
        std::optional<double> value;
        // Sensor numbers may have gaps, so a missing label does not end the search. A matching
        // label whose input cannot be read leaves the value empty and the search goes on.
        for (int sensor = 1; sensor <= 64 && !value; ++sensor) {
            const std::string prefix = folder + "temp" + std::to_string(sensor);
            const std::optional<std::string> label = readText(prefix + "_label");
            if (label && std::find(packageLabels.begin(), packageLabels.end(), trimmed(*label)) != packageLabels.end())
                value = readNumber(prefix + "_input");
        }
        // Without a usable package label, the driver's first sensor stands in for the processor.
        if (!value)
            value = readNumber(folder + "temp1_input");
        if (value) {
            // The kernel gives thousandths of a degree: 45000 is 45 degrees.
            best = *value / 1000.0;
            bestRank = rank;
        }
    }
    // Thermal zones are only consulted when no listed driver gave a value; the first matching zone
    // that can be read is used.
    if (!best) {
        for (const std::string &zone : list("sys/class/thermal")) {
            if (!startsWith(zone, "thermal_zone"))
                continue;
            const std::optional<std::string> type = readText("sys/class/thermal/" + zone + "/type");
            if (!type)
                continue;
            const std::string t = trimmed(*type);
            if (t != "x86_pkg_temp" && t != "cpu-thermal" && t != "soc-thermal" && t != "cpu_thermal")
                continue;
            if (const std::optional<double> milli = readNumber("sys/class/thermal/" + zone + "/temp")) {
                best = *milli / 1000.0;
                break;
            }
        }
    }
    m_cpuTemperature = best ? temperature(*best) : unavailable();
}

// Processor power comes from an energy counter in microjoules, whose growth per second is worked
// out by updateRate(). The zone's maximum range tells it where the counter starts again from zero.
void Sampler::samplePower(double now)
{
    std::optional<unsigned long long> energy;
    unsigned long long wrap = 0;
    double limitWatts = 0.0;
    for (const std::string &zone : list("sys/class/powercap")) {
        const std::string folder = "sys/class/powercap/" + zone + "/";
        const std::optional<std::string> name = readText(folder + "name");
        // Sub-zones for parts of a package are listed alongside it under other names and are
        // passed over, since their energy is already in the package's.
        if (!name || !startsWith(trimmed(*name), "package"))
            continue;
        // Often readable only by root: then the figure is not available here.
        const std::optional<double> microjoules = readNumber(folder + "energy_uj");
        if (!microjoules)
            continue;
        energy = static_cast<unsigned long long>(*microjoules);
        if (const std::optional<double> range = readNumber(folder + "max_energy_range_uj"))
            wrap = static_cast<unsigned long long>(*range);
        if (const std::optional<double> limit = readNumber(folder + "constraint_0_power_limit_uw"))
            limitWatts = *limit / 1e6;
        // The first package with a readable counter supplies the figure, so counter, range and
        // limit belong to the same zone.
        break;
    }
    // With no zone found the energy is empty, which resets the rate and makes the figure
    // unavailable.
    updateRate(m_energy, m_power, energy, now, wrap);
    m_powerScaleWatts = limitWatts;
}

void Sampler::sampleNetwork(double now)
{
    const std::optional<std::string> dev = readText("proc/net/dev");
    // These stay empty until an interface is counted, which keeps "no file" apart from "no
    // traffic".
    std::optional<unsigned long long> received;
    std::optional<unsigned long long> sent;
    if (dev) {
        for (const std::string &line : split(*dev, '\n')) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            const std::string name = trimmed(line.substr(0, colon));
            const std::vector<std::string> fields = words(line.substr(colon + 1));
            // Received bytes are in the first column after the colon and sent bytes in the ninth,
            // so nine fields are needed. Loopback traffic never leaves the machine and is left
            // out.
            if (fields.size() < 9 || name == "lo")
                continue;
            received = received.value_or(0) + std::strtoull(fields[0].c_str(), nullptr, 10);
            sent = sent.value_or(0) + std::strtoull(fields[8].c_str(), nullptr, 10);
        }
        // A machine with only the loopback interface still has a network figure: nothing moves.
        if (!received) {
            received = 0;
            sent = 0;
        }
    }
    updateRate(m_received, m_receiveRate, received, now);
    updateRate(m_sent, m_sendRate, sent, now);
}

// The figure is the share of time the busiest disk spent on I/O, not an average over the disks. A
// disk busy for 250 ms within one second gives 25%.
void Sampler::sampleDisk(double now)
{
    const std::optional<std::string> stats = readText("proc/diskstats");
    if (!stats) {
        m_diskTicks.clear();
        m_disk = unavailable();
        return;
    }
    std::map<std::string, Counter> current;
    // A negative value means that no disk could be compared with an earlier sample yet, which is
    // different from a disk that was idle.
    double busiest = -1.0;
    bool any = false;
    for (const std::string &line : split(*stats, '\n')) {
        const std::vector<std::string> fields = words(line);
        if (fields.size() < 13)
            continue;
        const std::string &name = fields[2];
        // Whole disks only (partitions have no folder of their own in /sys/block), and no
        // memory-backed or loop devices.
        if (startsWith(name, "loop") || startsWith(name, "ram") || startsWith(name, "zram"))
            continue;
        struct stat info;
        if (::stat(path("sys/block/" + name).c_str(), &info) != 0)
            continue;
        any = true;
        Counter counter;
        counter.valid = true;
        counter.value = std::strtoull(fields[12].c_str(), nullptr, 10); // milliseconds spent on I/O
        counter.at = now;
        const auto previous = m_diskTicks.find(name);
        // A disk that has just appeared, or whose counter went backwards, only sets a new starting
        // point this time.
        if (previous != m_diskTicks.end() && now > previous->second.at && counter.value >= previous->second.value) {
            const double busyMs = double(counter.value - previous->second.value);
            busiest = std::max(busiest, busyMs / ((now - previous->second.at) * 1000.0));
        }
        current[name] = counter;
    }
    // Replacing the whole map forgets disks that are gone, so one that returns later starts
    // afresh.
    m_diskTicks = current;
    if (!any)
        m_disk = unavailable();
    else if (busiest < 0.0)
        m_disk = measuring();
    else
        m_disk = usage(busiest);
}

// Fills the GPU readings from the first card in sorted order that reports anything, then lets the
// NVIDIA command, when one is configured, replace whatever it can report.
void Sampler::sampleGpu()
{
    // Clearing first keeps a card that vanished from leaving its last figures on the keys.
    m_gpuTemperature = m_gpuCoreClock = m_gpuCoreUsage = m_gpuMemoryClock = m_gpuMemoryUsage = unavailable();
    for (const std::string &card : list("sys/class/drm")) {
        if (!isNumbered(card, "card"))
            continue;
        const std::string device = "sys/class/drm/" + card + "/device/";
        // Readings are gathered per card and stored together below, so two cards' files do not get
        // mixed in one set.
        Reading temperatureReading = unavailable();
        Reading coreClock = unavailable();
        Reading coreUsage = unavailable();
        Reading memoryClock = unavailable();
        Reading memoryUsage = unavailable();

        if (const std::optional<double> busy = readNumber(device + "gpu_busy_percent"))
            coreUsage = usage(*busy / 100.0);
        if (const std::optional<std::string> levels = readText(device + "pp_dpm_sclk")) {
            if (const auto level = activeLevel(*levels))
                coreClock = clock(level->first, level->second);
        }
        if (const std::optional<std::string> levels = readText(device + "pp_dpm_mclk")) {
            if (const auto level = activeLevel(*levels))
                memoryClock = clock(level->first, level->second);
        }
        const std::optional<double> used = readNumber(device + "mem_info_vram_used");
        const std::optional<double> total = readNumber(device + "mem_info_vram_total");
        if (used && total && *total > 0.0)
            memoryUsage = usage(*used / *total);
        // The number of the monitoring folder differs between machines, so each one is tried, and
        // the first that supplies a value keeps it.
        for (const std::string &hwmon : list(device + "hwmon")) {
            const std::string folder = device + "hwmon/" + hwmon + "/";
            if (!temperatureReading.available) {
                if (const std::optional<double> milli = readNumber(folder + "temp1_input"))
                    temperatureReading = temperature(*milli / 1000.0);
            }
            // Some drivers give the clocks only here, in hertz.
            if (!coreClock.available) {
                if (const std::optional<double> hz = readNumber(folder + "freq1_input"))
                    coreClock = clock(*hz / 1e6, -1.0);
            }
            if (!memoryClock.available) {
                if (const std::optional<double> hz = readNumber(folder + "freq2_input"))
                    memoryClock = clock(*hz / 1e6, -1.0);
            }
        }
        // Integrated graphics of another driver say their clock in the card's own folder.
        if (!coreClock.available) {
            const std::string cardFolder = "sys/class/drm/" + card + "/";
            if (const std::optional<double> mhz = readNumber(cardFolder + "gt_cur_freq_mhz"))
                coreClock = clock(*mhz, readNumber(cardFolder + "gt_max_freq_mhz").value_or(-1.0));
        }
        const bool anything = temperatureReading.available || coreClock.available || coreUsage.available
                              || memoryClock.available || memoryUsage.available;
        // A card without a single figure does not end the search; a later one may have some.
        if (!anything)
            continue;
        m_gpuTemperature = temperatureReading;
        m_gpuCoreClock = coreClock;
        m_gpuCoreUsage = coreUsage;
        m_gpuMemoryClock = memoryClock;
        m_gpuMemoryUsage = memoryUsage;
        break;
    }
    if (!m_nvidiaSmi.empty())
        sampleNvidia();
}

// Asks for all figures in a single run of the command. A failed run or a short line leaves the
// readings from the card files untouched, and so does any single field without a number.
void Sampler::sampleNvidia()
{
    // The fields are used by position further down, so the order of this query and the indices
    // have to change together.
    const std::optional<std::string> output = m_runner(
        {m_nvidiaSmi,
         "--query-gpu=temperature.gpu,clocks.gr,clocks.max.gr,utilization.gpu,clocks.mem,clocks.max.mem,memory.used,"
         "memory.total",
         "--format=csv,noheader,nounits"});
    if (!output)
        return;
    // Each GPU has a line of its own, and the first one is used.
    const std::string firstLine = split(*output, '\n').front();
    const std::vector<std::string> fields = split(firstLine, ',');
    // Guards the indices 0 to 7 used below.
    if (fields.size() < 8)
        return;
    // "[N/A]" and "[Not Supported]" read as no number.
    std::vector<std::optional<double>> values;
    for (const std::string &field : fields)
        values.push_back(number(field));
    if (values[0])
        m_gpuTemperature = temperature(*values[0]);
    // A line "54, 1800, 2400, 37, 7000, 7000, 2048, 8192" gives a core clock of "1.80 GHz" at 0.75
    // of the gauge, 37% usage and 25% memory. A missing maximum only costs the clock its scale.
    if (values[1])
        m_gpuCoreClock = clock(*values[1], values[2].value_or(-1.0));
    if (values[3])
        m_gpuCoreUsage = usage(*values[3] / 100.0);
    if (values[4])
        m_gpuMemoryClock = clock(*values[4], values[5].value_or(-1.0));
    if (values[6] && values[7] && *values[7] > 0.0)
        m_gpuMemoryUsage = usage(*values[6] / *values[7]);
}

// Touches no files, so several keys can show the same sample. Most figures were finished during
// sampling; power and network are put together here from their rates.
Reading Sampler::read(Figure figure) const
{
    switch (figure) {
    case Figure::Memory: return m_memory;
    case Figure::CpuUsage: return m_cpu;
    case Figure::CpuTemperature: return m_cpuTemperature;
    case Figure::CpuClock: return m_clock;
    case Figure::CpuPackagePower: {
        if (!m_power.valid)
            return unavailable();
        if (!m_power.ready)
            return measuring();
        // Microjoules per second divided by a million are watts: 15000000 gives "15.0 W", and a
        // limit of 60 W puts the gauge at 0.25. Without a known limit the fraction is -1.
        const double watts = m_power.perSecond / 1e6;
        Reading reading;
        reading.available = true;
        reading.fraction = m_powerScaleWatts > 0.0 ? std::clamp(watts / m_powerScaleWatts, 0.0, 1.0) : -1.0;
        char text[32];
        std::snprintf(text, sizeof text, watts < 100.0 ? "%.1f W" : "%.0f W", watts);
        reading.title = text;
        return reading;
    }
    case Figure::Network: {
        // Both directions come from the same file and are updated together, so checking one of
        // them for validity is enough.
        if (!m_receiveRate.valid)
            return unavailable();
        if (!m_receiveRate.ready || !m_sendRate.ready)
            return measuring();
        Reading reading;
        reading.available = true;
        // No natural scale: the gauge follows the busier direction on a logarithmic scale up
        // to 100 MB/s.
        const double busier = std::max(m_receiveRate.perSecond, m_sendRate.perSecond);
        // Each tenfold increase adds an eighth of the gauge: 10000 bytes per second reach the
        // middle and 100000000 fill it. Rates up to 1 are handled apart, because the logarithm of
        // zero is not finite.
        reading.fraction = busier <= 1.0 ? 0.0 : std::clamp(std::log10(busier) / 8.0, 0.0, 1.0);
        // The title has two lines, the receive rate above the send rate.
        reading.title = "\xE2\x86\x93" + formatRate(m_receiveRate.perSecond) + "\n\xE2\x86\x91"
                        + formatRate(m_sendRate.perSecond);
        return reading;
    }
    case Figure::PhysicalDisk: return m_disk;
    case Figure::GpuTemperature: return m_gpuTemperature;
    case Figure::GpuCoreClock: return m_gpuCoreClock;
    case Figure::GpuCoreUsage: return m_gpuCoreUsage;
    case Figure::GpuMemoryClock: return m_gpuMemoryClock;
    case Figure::GpuMemoryUsage: return m_gpuMemoryUsage;
    }
    return unavailable();
}

} // namespace KXMonitor

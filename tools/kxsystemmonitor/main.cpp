// The System Monitor plugin: shows the computer's load on keys (memory, processor, network,
// disk and graphics figures), refreshed every second while a key shows one and idle otherwise.
//
// The application starts it with -port, -pluginUUID, -registerEvent and -info; it registers over
// a WebSocket on 127.0.0.1 and sends each shown key its title and a gauge picture.

#include "monitorplugin.h"
#include "monitorreaders.h"
#include "wsclient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>

namespace {

std::string argument(int argc, char **argv, const char *name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    }
    return std::string();
}

double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char **argv)
{
    // The plugin has no reason to outlive the application that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::signal(SIGPIPE, SIG_IGN);

    const std::string portText = argument(argc, argv, "-port");
    const std::string uuid = argument(argc, argv, "-pluginUUID");
    std::string registerEvent = argument(argc, argv, "-registerEvent");
    if (registerEvent.empty())
        registerEvent = "registerPlugin";
    char *end = nullptr;
    const long port = std::strtol(portText.c_str(), &end, 10);
    if (portText.empty() || *end != '\0' || port < 1 || port > 65535 || uuid.empty()) {
        std::fprintf(stderr, "kxsystemmonitor: started without -port and -pluginUUID\n");
        return 2;
    }

    KXMonitor::WebSocketClient client;
    std::string error;
    if (!client.connectTo(int(port), &error)) {
        std::fprintf(stderr, "kxsystemmonitor: cannot reach the application on port %ld: %s\n", port, error.c_str());
        return 1;
    }
    if (!client.sendText(nlohmann::json{{"event", registerEvent}, {"uuid", uuid}}.dump())) {
        std::fprintf(stderr, "kxsystemmonitor: the registration could not be sent\n");
        return 1;
    }

    const std::string root = std::getenv("KX_SYSTEM_MONITOR_ROOT") ? std::getenv("KX_SYSTEM_MONITOR_ROOT") : "/";
    KXMonitor::Sampler sampler(root, KXMonitor::onPath("nvidia-smi") ? "nvidia-smi" : std::string());
    KXMonitor::MonitorPlugin plugin(sampler, [&client](const std::string &message) { client.sendText(message); });

    double nextRefresh = 0.0;
    while (client.isOpen()) {
        int timeout = -1;   // no shown key: wait for the application, read nothing
        if (plugin.hasShownKeys())
            timeout = std::max(0, int(std::ceil((nextRefresh - now()) * 1000.0)));
        pollfd fd{client.socket(), POLLIN, 0};
        const int ready = ::poll(&fd, 1, timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            std::vector<std::string> messages;
            if (!client.readMessages(&messages))
                break;
            for (const std::string &message : messages) {
                const bool wasIdle = !plugin.hasShownKeys();
                plugin.handle(message, now());
                if (wasIdle && plugin.hasShownKeys())
                    nextRefresh = now() + KXMonitor::MonitorPlugin::interval;
            }
        }
        if (plugin.hasShownKeys() && now() >= nextRefresh) {
            plugin.refresh(now());
            nextRefresh = now() + KXMonitor::MonitorPlugin::interval;
        }
    }
    // The application closed the connection (it quits, or restarts the plugin).
    return 0;
}

// The System Monitor plugin: shows the computer's load on keys (memory, processor, network,
// disk and graphics figures), refreshed every second while a key shows one and idle otherwise.
//
// The application starts it with -port, -pluginUUID, -registerEvent and -info; it registers over
// a WebSocket on 127.0.0.1 and sends each shown key its title and a gauge picture.

#include "monitorplugin.h"
#include "monitorreaders.h"
#include "pluginstart.h"
#include "wsclient.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <poll.h>

namespace {

double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char **argv)
{
    KXPluginClient::followParentProcess();
    KXPluginClient::PluginStart start;
    std::string error;
    if (!KXPluginClient::parsePluginStart(argc, argv, &start, &error)) {
        std::fprintf(stderr, "kxsystemmonitor: %s\n", error.c_str());
        return 2;
    }
    KXPluginClient::WebSocketClient client;
    if (!KXPluginClient::connectAndRegister(client, start, &error)) {
        std::fprintf(stderr, "kxsystemmonitor: %s\n", error.c_str());
        return 1;
    }

    const std::string root = std::getenv("KX_SYSTEM_MONITOR_ROOT") ? std::getenv("KX_SYSTEM_MONITOR_ROOT") : "/";
    KXMonitor::Sampler sampler(root, KXMonitor::onPath("nvidia-smi") ? "nvidia-smi" : std::string());
    KXMonitor::MonitorPlugin plugin(sampler, [&client](const std::string &message) { client.sendText(message); });

    double nextRefresh = 0.0;
    while (client.isOpen()) {
        int timeout = -1; // no shown key: wait for the application, read nothing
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

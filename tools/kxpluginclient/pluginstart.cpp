/*
 * Turns the command line into a PluginStart, then opens the WebSocket and sends the registration
 * as its first message; parsing has to succeed first, because the port and UUID are used unchecked
 * when connecting.
 */
#include "pluginstart.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>

#include <signal.h>
#include <sys/prctl.h>

namespace KXPluginClient {

namespace {

// The loop stops one short of argc, so a name in last place has no value and counts as absent; the
// first match wins.
std::string argument(int argc, char **argv, const char *name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    }
    return std::string();
}

} // namespace

bool parsePluginStart(int argc, char **argv, PluginStart *start, std::string *error)
{
    const std::string portText = argument(argc, argv, "-port");
    start->uuid = argument(argc, argv, "-pluginUUID");
    const std::string registerEvent = argument(argc, argv, "-registerEvent");
    if (!registerEvent.empty())
        start->registerEvent = registerEvent;
    char *end = nullptr;
    const long port = std::strtol(portText.c_str(), &end, 10);
    // The whole text must be a number: "80x" leaves end at the x and is refused. A number too
    // large for long comes back as LONG_MAX and fails the range test.
    if (portText.empty() || *end != '\0' || port < 1 || port > 65535 || start->uuid.empty()) {
        *error = "started without -port and -pluginUUID";
        return false;
    }
    start->port = int(port);
    return true;
}

bool connectAndRegister(WebSocketClient &client, const PluginStart &start, std::string *error)
{
    std::string why;
    if (!client.connectTo(start.port, &why)) {
        *error = "cannot reach the application on port " + std::to_string(start.port) + ": " + why;
        return false;
    }
    if (!client.sendText(nlohmann::json{{"event", start.registerEvent}, {"uuid", start.uuid}}.dump())) {
        *error = "the registration could not be sent";
        return false;
    }
    return true;
}

// With SIGPIPE ignored, writing to a closed connection returns an error instead of ending the
// process.
void followParentProcess()
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::signal(SIGPIPE, SIG_IGN);
}

} // namespace KXPluginClient

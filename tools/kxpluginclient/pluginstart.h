#pragma once

// How a native plugin program is started and joins the application: the arguments the plugin
// manager passes (-port, -pluginUUID, -registerEvent, -info) and the registration that must be
// the connection's first message.

#include "wsclient.h"

#include <string>

namespace KXPluginClient {

struct PluginStart
{
    int port = 0;
    std::string uuid;
    std::string registerEvent = "registerPlugin";
};

// The start arguments; false with the reason when the port or the UUID is missing or wrong.
bool parsePluginStart(int argc, char **argv, PluginStart *start, std::string *error);
// Connects to the application's plugin server and registers; false with the reason.
bool connectAndRegister(WebSocketClient &client, const PluginStart &start, std::string *error);
// The plugin ends with the application that started it, and a closed connection is no signal.
void followParentProcess();

} // namespace KXPluginClient

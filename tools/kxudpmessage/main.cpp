// The UDP message plugin: sends the packet of a pressed "UDP Message" key to the address and port
// the user entered (udpmessage.h says what it accepts).
//
// The application starts it with -port, -pluginUUID, -registerEvent and -info; it registers over
// a WebSocket on 127.0.0.1 and then waits for key presses, reading nothing else.

#include "pluginstart.h"
#include "udpmessage.h"
#include "wsclient.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <poll.h>

int main(int argc, char **argv)
{
    KXPluginClient::followParentProcess();
    KXPluginClient::PluginStart start;
    std::string error;
    if (!KXPluginClient::parsePluginStart(argc, argv, &start, &error)) {
        std::fprintf(stderr, "kxudpmessage: %s\n", error.c_str());
        return 2;
    }
    KXPluginClient::WebSocketClient client;
    if (!KXPluginClient::connectAndRegister(client, start, &error)) {
        std::fprintf(stderr, "kxudpmessage: %s\n", error.c_str());
        return 1;
    }

    KXUdpMessage::DatagramSender sender;
    KXUdpMessage::UdpMessagePlugin plugin([&client](const std::string &message) { client.sendText(message); },
                                          [&sender](const KXUdpMessage::Packet &packet, std::string *why) {
                                              return sender.send(packet, why);
                                          });
    while (client.isOpen()) {
        pollfd fd{client.socket(), POLLIN, 0};
        const int ready = ::poll(&fd, 1, -1);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        std::vector<std::string> messages;
        if (!client.readMessages(&messages))
            break;
        for (const std::string &message : messages)
            plugin.handle(message);
    }
    // The application closed the connection (it quits, or restarts the plugin).
    return 0;
}

#pragma once

// A small WebSocket client (RFC 6455) for a native plugin's one connection to the application's
// plugin server on the loopback interface: the opening handshake, masked text frames out,
// text messages in (fragments joined), ping answered, close followed. Plain C++ (no Qt), so that
// the plugin programs stay small in memory.

#include <string>
#include <vector>

namespace KXPluginClient {

std::string base64(const std::string &bytes);

class WebSocketClient
{
public:
    WebSocketClient() = default;
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient &) = delete;
    WebSocketClient &operator=(const WebSocketClient &) = delete;

    // Connects to 127.0.0.1:port and completes the handshake, however late the answer comes.
    bool connectTo(int port, std::string *error);
    int socket() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

    bool sendText(const std::string &text);
    // Reads what the socket has (call when poll says it is readable) and returns the complete
    // text messages. False when the connection ended or broke the protocol.
    bool readMessages(std::vector<std::string> *messages);
    void close();

    // The encoded frame of a client message (masked with `mask`); public for tests.
    static std::string frame(int opcode, const std::string &payload, const unsigned char mask[4]);
    // What the server must answer to a handshake key.
    static std::string acceptFor(const std::string &key);

private:
    bool writeAll(const std::string &bytes);
    bool sendFrame(int opcode, const std::string &payload);
    // Takes complete frames from the buffer; false on a protocol fault or a close frame.
    bool takeFrames(std::vector<std::string> *messages);

    int m_fd = -1;
    std::string m_buffer;
    std::string m_fragments;
    bool m_inFragments = false;
    bool m_fragmentsAreText = false;
};

} // namespace KXPluginClient

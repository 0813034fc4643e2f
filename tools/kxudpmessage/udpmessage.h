#pragma once

// The UDP message action's behaviour, apart from its connection: on every key press it sends the
// bytes of the action's "networkPacket" (hexadecimal pairs such as "01 0a FF") to the
// "networkIP" and "networkPort" the user entered, and to nothing else. The key shows a check mark
// when the packet left and an alert, with a log line saying why, when it could not.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace KXUdpMessage {

// The action this plugin runs.
inline constexpr const char *kActionUuid = "com.brenwick.kexora.network.udp";

struct Packet
{
    std::string address; // as the user wrote it
    uint8_t ipv4[4] = {0, 0, 0, 0};
    uint16_t port = 0;
    std::string bytes;
};

// The packet of an action's settings; false with the reason when they cannot be used.
bool packetFrom(const nlohmann::json &settings, Packet *packet, std::string *error);

class UdpMessagePlugin
{
public:
    using Send = std::function<void(const std::string &message)>;
    // Sends one datagram; false with the reason when it could not leave.
    using SendPacket = std::function<bool(const Packet &packet, std::string *error)>;

    UdpMessagePlugin(Send send, SendPacket sendPacket);

    // One message of the application (JSON text).
    void handle(const std::string &message);

private:
    void log(const std::string &text);

    Send m_send;
    SendPacket m_sendPacket;
};

// Sends datagrams from one socket, opened on first use.
class DatagramSender
{
public:
    DatagramSender() = default;
    ~DatagramSender();
    DatagramSender(const DatagramSender &) = delete;
    DatagramSender &operator=(const DatagramSender &) = delete;

    bool send(const Packet &packet, std::string *error);

private:
    int m_fd = -1;
};

} // namespace KXUdpMessage

/*
 * Turns a key press message into one UDP datagram and answers with JSON events. handle() filters
 * the message and takes out its settings, packetFrom() checks them and builds the Packet, and the
 * injected m_sendPacket passes it on; main.cpp binds that to a DatagramSender. Past the filter, a
 * press ends in either showOk or showAlert, the alert coming after a log message with the reason.
 * Nothing is kept from one press to the next except the sender's socket.
 */
#include "udpmessage.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace KXUdpMessage {

namespace {

// A setting as text, the way the form stores it or a script would read it: a number or a truth
// value as written, anything missing as nothing.
std::string settingText(const nlohmann::json &settings, const char *name)
{
    // settings comes from outside and may be any JSON type, so the object test has to come before
    // the lookup.
    if (!settings.is_object() || !settings.contains(name))
        return std::string();
    const nlohmann::json &value = settings.at(name);
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    if (value.is_number_integer())
        return value.dump();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // A whole number stored as a float loses its fraction: 8080.0 becomes "8080", where dump()
        // would give "8080.0" and fail the digit check on the port. The 1e15 bound keeps the cast
        // within long long.
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
            return std::to_string(static_cast<long long>(number));
        return value.dump();
    }
    // Null counts as missing. An array or object becomes its JSON text, which the callers' checks
    // then judge like any other text.
    return value.is_null() ? std::string() : value.dump();
}

// The length of the white space (as the settings form may leave it: blanks, tabs, line breaks
// and the Unicode spaces) at `at`, 0 when there is none.
size_t whiteSpaceAt(const std::string &text, size_t at)
{
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == ' ' || (c >= '\t' && c <= '\r'))
        return 1;
    // These are UTF-8 byte sequences, so a match is two or three bytes long and callers must
    // advance by the returned length, not by one.
    static const char *const spaces[] = {"\xc2\xa0",     "\xe1\x9a\x80", "\xe2\x80\xa8", "\xe2\x80\xa9",
                                         "\xe2\x80\xaf", "\xe2\x81\x9f", "\xe3\x80\x80", "\xef\xbb\xbf"};
    for (const char *space : spaces) {
        const size_t length = std::strlen(space);
        // compare() stops at the end of the text, so a sequence cut off there does not match.
        if (text.compare(at, length, space) == 0)
            return length;
    }
    // U+2000 to U+200A.
    if (at + 2 < text.size() && c == 0xe2 && static_cast<unsigned char>(text[at + 1]) == 0x80) {
        const unsigned char last = static_cast<unsigned char>(text[at + 2]);
        if (last >= 0x80 && last <= 0x8a)
            return 3;
    }
    return 0;
}

std::string trimmed(const std::string &text)
{
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t space = whiteSpaceAt(text, begin);
        if (space == 0)
            break;
        begin += space;
    }
    size_t end = text.size();
    while (end > begin) {
        // Walk back to the start of the last character and look at it.
        size_t start = end - 1;
        // UTF-8 continuation bytes have the form 10xxxxxx. For a trailing "\xc2\xa0" this steps
        // from a0 back to c2, and the white space found there is 2 bytes long, exactly end -
        // start.
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xc0) == 0x80)
            --start;
        // The length must match exactly, not just be above 0: a blank followed by a stray
        // continuation byte gives 1 against 2 and is kept.
        if (whiteSpaceAt(text, start) != end - start)
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

// Four decimal parts of 0 to 255, each of one to three digits (leading zeros are no octal).
bool ipv4Address(const std::string &text, uint8_t parts4[4])
{
    int parts = 0;
    size_t i = 0;
    // The bound includes text.size() so that a trailing dot gets one more round, finds no digits
    // and is refused, as is an empty text.
    while (i <= text.size()) {
        size_t digits = 0;
        int value = 0;
        // Reading up to four digits lets "1234" be recognised as too long while value stays at
        // 9999 or less, so it cannot overflow.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            value = value * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        parts4[parts] = uint8_t(value);
        ++parts;
        if (i == text.size())
            return parts == 4;
        // Refusing a separator after the fourth part keeps the index into parts4 at 3 or less.
        if (text[i] != '.' || parts == 4)
            return false;
        ++i;
    }
    return false;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool packetFrom(const nlohmann::json &settings, Packet *packet, std::string *error)
{
    const std::string address = trimmed(settingText(settings, "networkIP"));
    const std::string portText = trimmed(settingText(settings, "networkPort"));
    const std::string data = settingText(settings, "networkPacket");
    // The parts are written straight into the packet, so after a failure ipv4 may already be
    // changed; the other fields are set once all checks have passed.
    if (!ipv4Address(address, packet->ipv4)) {
        *error = "not an IPv4 address: \"" + address + "\"";
        return false;
    }
    bool digitsOnly = !portText.empty();
    for (char c : portText)
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
    size_t firstDigit = 0;
    // Leading zeros are dropped but one digit stays: "0080" becomes "80" and "000" becomes "0",
    // which the range check refuses.
    while (firstDigit + 1 < portText.size() && portText[firstDigit] == '0')
        ++firstDigit;
    const std::string significant = portText.substr(firstDigit);
    // stol() throws on text without digits and on numbers too large for long. The digit test and
    // the limit of five characters rule out both, and 0 stands for unusable.
    const long port = digitsOnly && significant.size() <= 5 ? std::stol(significant) : 0;
    if (port < 1 || port > 65535) {
        *error = "not a port: \"" + portText + "\"";
        return false;
    }
    std::string digits;
    for (size_t i = 0; i < data.size();) {
        // White space is dropped before digits are paired, so it does not separate bytes: "1 2 3"
        // gives the digits "123" and the bytes 0x12 and 0x03.
        const size_t space = whiteSpaceAt(data, i);
        if (space > 0) {
            i += space;
            continue;
        }
        if (hexValue(data[i]) < 0) {
            *error = "the data holds characters that are not hexadecimal digits";
            return false;
        }
        digits.push_back(data[i]);
        ++i;
    }
    if (digits.empty()) {
        *error = "no data to send";
        return false;
    }
    packet->address = address;
    packet->port = uint16_t(port);
    packet->bytes.clear();
    // A last digit without its pair is a byte of its own ("1" is 0x01).
    for (size_t i = 0; i < digits.size(); i += 2) {
        int value = hexValue(digits[i]);
        if (i + 1 < digits.size())
            value = value * 16 + hexValue(digits[i + 1]);
        packet->bytes.push_back(char(value));
    }
    return true;
}

UdpMessagePlugin::UdpMessagePlugin(Send send, SendPacket sendPacket)
    : m_send(std::move(send))
    , m_sendPacket(std::move(sendPacket))
{
}

void UdpMessagePlugin::log(const std::string &text)
{
    m_send(nlohmann::json{{"event", "logMessage"}, {"payload", {{"message", "UDP message: " + text}}}}.dump());
}

void UdpMessagePlugin::handle(const std::string &message)
{
    // With exceptions turned off, text that is not JSON gives a discarded value, which is not an
    // object and so is ignored below.
    const nlohmann::json event = nlohmann::json::parse(message, nullptr, false);
    if (!event.is_object() || event.value("event", nlohmann::json()) != "keyDown"
        || event.value("action", nlohmann::json()) != kActionUuid)
        return;
    // The context is sent back unchanged in showOk or showAlert; it is null when the message had
    // none.
    const nlohmann::json context = event.value("context", nlohmann::json());
    nlohmann::json settings = nlohmann::json::object();
    // The contains() checks must come first, because operator[] on a const object requires the key
    // to exist. Without settings the empty object stays, and packetFrom() refuses its empty
    // address.
    if (event.contains("payload") && event["payload"].is_object() && event["payload"].contains("settings"))
        settings = event["payload"]["settings"];
    Packet packet;
    std::string error;
    if (!packetFrom(settings, &packet, &error)) {
        log(error);
        m_send(nlohmann::json{{"event", "showAlert"}, {"context", context}}.dump());
        return;
    }
    if (!m_sendPacket(packet, &error)) {
        log("sending to " + packet.address + ":" + std::to_string(packet.port) + " failed: " + error);
        m_send(nlohmann::json{{"event", "showAlert"}, {"context", context}}.dump());
        return;
    }
    m_send(nlohmann::json{{"event", "showOk"}, {"context", context}}.dump());
}

DatagramSender::~DatagramSender()
{
    // A descriptor of -1 means no socket was ever opened.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool DatagramSender::send(const Packet &packet, std::string *error)
{
    // The socket is kept for later packets. If opening fails, m_fd stays -1 and the next call
    // tries again.
    if (m_fd < 0)
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(packet.port);
    // The port needs htons(), but the address bytes are already in network order, first part
    // first, so they are copied as they are.
    std::memcpy(&address.sin_addr.s_addr, packet.ipv4, 4);
    const ssize_t sent = ::sendto(m_fd, packet.bytes.data(), packet.bytes.size(), 0,
                                  reinterpret_cast<const sockaddr *>(&address), sizeof address);
    // Success means the system accepted the whole datagram; UDP does not tell whether anyone
    // received it.
    if (sent != ssize_t(packet.bytes.size())) {
        *error = sent < 0 ? std::strerror(errno) : "the packet left incomplete";
        return false;
    }
    return true;
}

} // namespace KXUdpMessage

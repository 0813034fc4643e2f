/*
 * Opens a TCP connection to the loopback address, upgrades it to a WebSocket and then exchanges
 * frames over it. connectTo has to succeed before sendText or readMessages can do anything; both
 * return false while m_fd is negative. Outgoing text passes through sendFrame, frame and writeAll.
 * Incoming bytes collect in m_buffer, from which takeFrames cuts complete frames, joining
 * fragments in m_fragments. close resets the descriptor and both buffers, so one object can
 * connect again.
 */
#include "wsclient.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace KXPluginClient {

namespace {

// A message larger than this is no message the application sends to this plugin.
constexpr size_t maxMessageBytes = 16 * 1024 * 1024;

// The numbers are the opcodes of RFC 6455 and go onto the wire as they stand, in the low four bits
// of a frame's first byte.
enum Opcode { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

// Header names are compared without regard to case. The cast matters because tolower is undefined
// for negative char values.
std::string lowerCase(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of a header line of the handshake answer, or empty.
std::string headerValue(const std::string &head, const std::string &name)
{
    // Only the search uses the lowered copy. Lowering keeps every offset, so the value is cut from
    // the original head with its case intact, which the Base64 accept value needs.
    const std::string lowered = lowerCase(head);
    // The leading line break ties the name to the start of a line, so it can't match the tail of a
    // longer header name.
    const std::string wanted = "\r\n" + lowerCase(name) + ":";
    const size_t at = lowered.find(wanted);
    if (at == std::string::npos)
        return std::string();
    size_t begin = at + wanted.size();
    const size_t end = head.find("\r\n", begin);
    while (begin < end && (head[begin] == ' ' || head[begin] == '\t'))
        ++begin;
    size_t last = end;
    while (last > begin && (head[last - 1] == ' ' || head[last - 1] == '\t'))
        --last;
    return head.substr(begin, last - begin);
}

} // namespace

// Three bytes become four characters of six bits each, and a remainder is padded with '='. "Man"
// gives "TWFu", "Ma" gives "TWE=" and "M" gives "TQ==": 77 >> 2 is 19, T, and its low two bits
// shifted up by four are 16, Q.
std::string base64(const std::string &bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned value = (unsigned(static_cast<unsigned char>(bytes[i])) << 16)
                               | (unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8)
                               | unsigned(static_cast<unsigned char>(bytes[i + 2]));
        out.push_back(alphabet[(value >> 18) & 63]);
        out.push_back(alphabet[(value >> 12) & 63]);
        out.push_back(alphabet[(value >> 6) & 63]);
        out.push_back(alphabet[value & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned value = unsigned(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2)
            value |= unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out.push_back(alphabet[(value >> 18) & 63]);
        out.push_back(alphabet[(value >> 12) & 63]);
        out.push_back(rest == 2 ? alphabet[(value >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

WebSocketClient::~WebSocketClient()
{
    close();
}

// RFC 6455 defines the answer as the Base64 of the SHA-1 of the key text followed by this fixed
// GUID. The key goes in as its Base64 text, not as the decoded nonce.
std::string WebSocketClient::acceptFor(const std::string &key)
{
    const std::string text = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char *>(text.data()), text.size(), digest);
    return base64(std::string(reinterpret_cast<const char *>(digest), sizeof digest));
}

std::string WebSocketClient::frame(int opcode, const std::string &payload, const unsigned char mask[4])
{
    std::string out;
    // 0x80 marks the frame as final: outgoing messages are never split. A text frame therefore
    // starts with 0x81.
    out.push_back(char(0x80 | (opcode & 0x0f)));
    const size_t length = payload.size();
    // The shortest of three length forms is used, with 0x80 as the mask bit. A payload of 5 bytes
    // gives 0x85; one of 300 gives 0xFE 0x01 0x2C, high byte first.
    if (length < 126) {
        out.push_back(char(0x80 | length));
    } else if (length < 65536) {
        out.push_back(char(0x80 | 126));
        out.push_back(char((length >> 8) & 0xff));
        out.push_back(char(length & 0xff));
    } else {
        out.push_back(char(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            out.push_back(char((static_cast<unsigned long long>(length) >> shift) & 0xff));
    }
    out.append(reinterpret_cast<const char *>(mask), 4);
    for (size_t i = 0; i < length; ++i)
        out.push_back(char(payload[i] ^ char(mask[i % 4])));
    return out;
}

bool WebSocketClient::connectTo(int port, std::string *error)
{
    // Drops any earlier connection, so that its leftover bytes can't be read as the start of this
    // handshake answer.
    close();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On failure errno is turned into text before close, which could overwrite it.
    if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        *error = std::string("connect: ") + std::strerror(errno);
        close();
        return false;
    }
    const int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    unsigned char nonce[16];
    if (RAND_bytes(nonce, sizeof nonce) != 1) {
        *error = "no random bytes for the handshake";
        close();
        return false;
    }
    const std::string key = base64(std::string(reinterpret_cast<const char *>(nonce), sizeof nonce));
    const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port)
                                + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key
                                + "\r\nSec-WebSocket-Version: 13\r\n\r\n";
    if (!writeAll(request)) {
        *error = "the handshake could not be sent";
        close();
        return false;
    }

    // The answer is waited for as long as the application holds the connection: a busy
    // application answers late, and one that gives up on the handshake or ends closes it.
    size_t headEnd = std::string::npos;
    while (headEnd == std::string::npos) {
        pollfd fd{m_fd, POLLIN, 0};
        int ready = 0;
        do
            ready = ::poll(&fd, 1, -1);
        while (ready < 0 && errno == EINTR);
        if (ready <= 0) {
            *error = std::string("no handshake answer: ") + std::strerror(errno);
            close();
            return false;
        }
        char chunk[2048];
        const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, 0);
        // The limit stops a peer that keeps sending without ever ending its header. It is checked
        // before the append, so the buffer can exceed 16384 by at most one chunk.
        if (got <= 0 || m_buffer.size() > 16384) {
            *error = "the handshake answer ended early";
            close();
            return false;
        }
        m_buffer.append(chunk, size_t(got));
        headEnd = m_buffer.find("\r\n\r\n");
    }
    // Keeps the line break of the last header line, which headerValue needs to find the end of
    // that value. Bytes beyond the blank line already belong to frames and stay in m_buffer for
    // takeFrames.
    const std::string head = m_buffer.substr(0, headEnd + 2);
    m_buffer.erase(0, headEnd + 4);
    if (head.compare(0, 12, "HTTP/1.1 101") != 0 || headerValue(head, "Sec-WebSocket-Accept") != acceptFor(key)) {
        *error = "the server refused the handshake: " + head.substr(0, head.find("\r\n"));
        close();
        return false;
    }
    return true;
}

bool WebSocketClient::writeAll(const std::string &bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may accept only part of the bytes, hence the loop with an offset. MSG_NOSIGNAL
        // turns a broken connection into an error return instead of SIGPIPE.
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

bool WebSocketClient::sendFrame(int opcode, const std::string &payload)
{
    if (m_fd < 0)
        return false;
    unsigned char mask[4];
    if (RAND_bytes(mask, sizeof mask) != 1)
        return false;
    // A failed write may have left half a frame on the wire, after which the peer could not find
    // the next frame's start, so the connection is given up.
    if (!writeAll(frame(opcode, payload, mask))) {
        close();
        return false;
    }
    return true;
}

bool WebSocketClient::sendText(const std::string &text)
{
    return sendFrame(Text, text);
}

// Does a single non-blocking recv per call. Messages completed before a close frame or a protocol
// fault are already in the vector when this returns false.
bool WebSocketClient::readMessages(std::vector<std::string> *messages)
{
    if (m_fd < 0)
        return false;
    char chunk[65536];
    const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
    // Nothing to read, or an interrupted call, is not an end: the connection stays open and no
    // messages are added. A result of 0 means the peer has closed.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return true;
    if (got <= 0) {
        close();
        return false;
    }
    m_buffer.append(chunk, size_t(got));
    if (!takeFrames(messages)) {
        close();
        return false;
    }
    return true;
}

// A frame leaves m_buffer only once it is complete. Until then each call returns true and the next
// one parses it again from its first byte.
bool WebSocketClient::takeFrames(std::vector<std::string> *messages)
{
    for (;;) {
        if (m_buffer.size() < 2)
            return true;
        const auto byte = [this](size_t i) { return static_cast<unsigned char>(m_buffer[i]); };
        const bool final = byte(0) & 0x80;
        const int opcode = byte(0) & 0x0f;
        const bool masked = byte(1) & 0x80;
        unsigned long long length = byte(1) & 0x7f;
        size_t header = 2;
        // 126 and 127 announce a length in the next 2 or 8 bytes. The bytes 81 7E 01 2C mean a
        // final text frame of 300 bytes with a 4-byte header.
        if (length == 126) {
            if (m_buffer.size() < 4)
                return true;
            length = (static_cast<unsigned long long>(byte(2)) << 8) | byte(3);
            header = 4;
        } else if (length == 127) {
            if (m_buffer.size() < 10)
                return true;
            length = 0;
            for (size_t i = 2; i < 10; ++i)
                length = (length << 8) | byte(i);
            header = 10;
        }
        // A server never masks its frames; a frame too large to be ours ends the connection.
        if (masked || length > maxMessageBytes)
            return false;
        // The size limit above has already bounded length, so this sum can't wrap around.
        if (m_buffer.size() < header + length)
            return true;
        std::string payload = m_buffer.substr(header, size_t(length));
        m_buffer.erase(0, header + size_t(length));

        switch (opcode) {
        case Text:
        case Binary:
            // A new data frame may not start inside a fragmented message. Ping and pong may arrive
            // between fragments, and they leave m_fragments untouched.
            if (m_inFragments)
                return false;
            if (final) {
                // Binary messages are dropped, but their fragments are still followed so that the
                // sequence checks hold.
                if (opcode == Text)
                    messages->push_back(std::move(payload));
            } else {
                m_inFragments = true;
                m_fragmentsAreText = opcode == Text;
                m_fragments = std::move(payload);
            }
            break;
        case Continuation:
            if (!m_inFragments)
                return false;
            m_fragments += payload;
            if (m_fragments.size() > maxMessageBytes)
                return false;
            if (final) {
                if (m_fragmentsAreText)
                    messages->push_back(std::move(m_fragments));
                // A moved-from string has unspecified content, so it is emptied explicitly.
                m_fragments.clear();
                m_inFragments = false;
            }
            break;
        case Ping: sendFrame(Pong, payload); break;
        case Pong: break;
        // Echoes just the two-byte status code, or nothing if the payload was empty; returning
        // false then makes readMessages close the socket.
        case Close: sendFrame(Close, payload.substr(0, 2)); return false;
        default: return false;
        }
    }
}

// May be called repeatedly, as the failure paths and the destructor do. m_fragmentsAreText needs
// no reset, since each first fragment sets it.
void WebSocketClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
    m_fragments.clear();
    m_inFragments = false;
}

} // namespace KXPluginClient

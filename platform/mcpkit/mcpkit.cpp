/*
 * Runs a Model Context Protocol server over HTTP, with replies sent as server-sent events. A
 * client opens the event stream with a GET, learns its session id from the first event, then POSTs
 * JSON-RPC messages carrying that id. The POST handler runs the message through handle_message and
 * queues the answer on the session, and the GET's content provider writes it to the client. Tools,
 * sessions, server info and the token are shared between request threads under m_mutex, while a
 * session's queue has its own mutex. start() binds before it listens, and stop() wakes the open
 * streams before it joins the listening thread.
 */
#include "mcpkit/mcpkit.h"

#include <httplib.h>

#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <random>

namespace mcp {

namespace {

// Error codes defined by JSON-RPC 2.0.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;

// Callers pass a null id when the request's own id could not be read, as JSON-RPC requires.
json error_reply(const json &id, int code, const std::string &message)
{
    return json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json result_reply(const json &id, const json &result)
{
    return json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}};
}

// Gives two hex digits per byte, so 16 bytes make 32 characters; a byte 0xa7 becomes "a7".
std::string random_hex(std::size_t bytes)
{
    // One device per thread, because requests run on several threads and a random_device may not
    // be shared without a lock.
    static thread_local std::random_device device;
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes; ++i) {
        const unsigned value = device() & 0xffu;
        out += digits[value >> 4];
        out += digits[value & 0xfu];
    }
    return out;
}

// Compares without leaking through timing how much of the token was right.
bool same_secret(const std::string &a, const std::string &b)
{
    // A length mismatch is recorded rather than returned at once, so the loop runs over the whole
    // of a in either case.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i % (b.empty() ? 1 : b.size())]);
    // An empty b matches nothing, not even an empty a.
    return difference == 0 && !b.empty();
}

std::string host_part(std::string host)
{
    if (!host.empty() && host.front() == '[') {
        const auto end = host.find(']');
        return end == std::string::npos ? host : host.substr(0, end + 1);
    }
    const auto colon = host.rfind(':');
    return colon == std::string::npos ? host : host.substr(0, colon);
}

// Exact, case-sensitive match on the result of host_part, which keeps the brackets of an IPv6
// address.
bool loopback_name(const std::string &host)
{
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

} // namespace

// ---- Tools ------------------------------------------------------------------------------------

tool_builder::tool_builder(std::string name)
{
    m_tool.name = std::move(name);
}

tool_builder &tool_builder::with_description(const std::string &description)
{
    m_tool.description = description;
    return *this;
}

tool_builder &tool_builder::with_string_param(const std::string &name, const std::string &description, bool required)
{
    m_properties[name] = json{{"type", "string"}, {"description", description}};
    if (required)
        m_required.push_back(name);
    return *this;
}

// Works on a copy, so the builder can take more parameters and build again. The "required" key is
// left out when no parameter is required.
tool tool_builder::build() const
{
    tool out = m_tool;
    out.input_schema = json{{"type", "object"}, {"properties", m_properties}};
    if (!m_required.empty())
        out.input_schema["required"] = m_required;
    return out;
}

// ---- Sessions ---------------------------------------------------------------------------------

struct server::session
{
    // Guards events and closed, which the POST threads, the stream's own thread and stop() share.
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::string> events;
    // Once set, it stays set; the stream then ends without sending what is still queued.
    bool closed = false;

    void push(const std::string &event)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back(event);
        }
        ready.notify_all();
    }
    // The flag is set under the mutex so that a stream between testing its condition and going to
    // sleep cannot miss the wake-up. Calling it twice does no harm.
    void close()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            closed = true;
        }
        ready.notify_all();
    }
};

const std::vector<std::string> &server::supported_revisions()
{
    // Newest first: handle_message offers the front entry to a client whose revision is not
    // listed.
    static const std::vector<std::string> revisions{"2025-06-18", "2025-03-26", "2024-11-05"};
    return revisions;
}

server::server(const std::string &host, int port, const std::string &name, const std::string &version,
               const std::string &sse_endpoint, const std::string &message_endpoint)
    : m_host(host)
    , m_port(port)
    , m_sse_endpoint(sse_endpoint)
    , m_message_endpoint(message_endpoint)
    , m_name(name)
    , m_version(version)
{
}

// The listening thread uses this object, and destroying a std::thread that is still joinable ends
// the program, so the thread is joined here first.
server::~server()
{
    stop();
}

void server::set_server_info(const std::string &name, const std::string &version)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_name = name;
    m_version = version;
}

void server::set_capabilities(const json &capabilities)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_capabilities = capabilities;
}

void server::set_auth_token(const std::string &token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_token = token;
}

// Tools are appended without a check for duplicates. With two of the same name, tools/list shows
// both and tools/call runs the one registered last.
void server::register_tool(const tool &tool, tool_handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tools.emplace_back(tool, std::move(handler));
}

// Hands out shared ownership, so a session stays valid for the caller even if its stream ends and
// erases it from the map meanwhile.
std::shared_ptr<server::session> server::find_session(const std::string &id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_sessions.find(id);
    return it == m_sessions.end() ? nullptr : it->second;
}

// Expects "Bearer " followed by the exact token, with the scheme matched case-sensitively. While
// no token is set, same_secret refuses every request.
bool server::authorised(const std::string &authorization) const
{
    static const std::string scheme = "Bearer ";
    std::string token;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        token = m_token;
    }
    if (authorization.compare(0, scheme.size(), scheme) != 0)
        return false;
    return same_secret(authorization.substr(scheme.size()), token);
}

bool server::local_host_header(const std::string &host) const
{
    return loopback_name(host_part(host));
}

bool server::local_origin(const std::string &origin)
{
    if (origin.empty())
        return true;
    for (const char *scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (origin.compare(0, prefix.size(), prefix) == 0)
            return loopback_name(host_part(origin.substr(prefix.size())));
    }
    return false;
}

// Returns the reply to send, or a null json when nothing is to be sent. It may run on several
// threads at once, so members are read under m_mutex.
json server::handle_message(const json &message, const std::string &session_id)
{
    // A batch (a JSON array) also ends here, answered with a null id.
    if (!message.is_object() || message.value("jsonrpc", "") != "2.0" || !message.contains("method")
        || !message["method"].is_string())
        return error_reply(message.is_object() && message.contains("id") ? message["id"] : json(), kInvalidRequest,
                           "Invalid request");
    // Only a missing id makes a notification; an id that is present but null still gets a reply. A
    // tools/call without an id is dropped and its handler does not run.
    const bool notification = !message.contains("id");
    const json id = notification ? json() : message["id"];
    const std::string method = message["method"].get<std::string>();
    const json params = message.contains("params") ? message["params"] : json::object();

    if (notification)
        return json(); // notifications/initialized and the like need no answer

    if (method == "initialize") {
        // The client's revision when spoken here, otherwise the newest one; the client decides
        // whether it can go on with it.
        std::string revision = supported_revisions().front();
        if (params.is_object() && params.contains("protocolVersion") && params["protocolVersion"].is_string()) {
            const std::string wanted = params["protocolVersion"].get<std::string>();
            for (const std::string &known : supported_revisions()) {
                if (known == wanted)
                    revision = wanted;
            }
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        return result_reply(id, json{{"protocolVersion", revision},
                                     {"capabilities", m_capabilities},
                                     {"serverInfo", {{"name", m_name}, {"version", m_version}}}});
    }
    if (method == "ping")
        return result_reply(id, json::object());
    if (method == "tools/list") {
        json tools = json::array();
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &entry : m_tools)
            tools.push_back(json{{"name", entry.first.name},
                                 {"description", entry.first.description},
                                 {"inputSchema", entry.first.input_schema}});
        return result_reply(id, json{{"tools", tools}});
    }
    if (method == "tools/call") {
        if (!params.is_object() || !params.contains("name") || !params["name"].is_string())
            return error_reply(id, kInvalidParams, "Missing tool name");
        const std::string name = params["name"].get<std::string>();
        // The handler is copied out and called after the lock is released, so a slow tool does not
        // hold up other requests and a tool may itself call methods that take m_mutex.
        tool_handler handler;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (const auto &entry : m_tools) {
                if (entry.first.name == name)
                    handler = entry.second;
            }
        }
        if (!handler)
            return error_reply(id, kInvalidParams, "Unknown tool: " + name);
        const json arguments = params.contains("arguments") ? params["arguments"] : json::object();
        // A tool that throws still yields a normal result, marked isError, so the caller can read
        // the message; protocol errors are kept for bad requests.
        try {
            return result_reply(id, json{{"content", handler(arguments, session_id)}, {"isError", false}});
        } catch (const std::exception &failure) {
            return result_reply(id, json{{"content", json::array({json{{"type", "text"}, {"text", failure.what()}}})},
                                         {"isError", true}});
        }
    }
    return error_reply(id, kMethodNotFound, "Method not found: " + method);
}

// Returns false when the port cannot be bound, with the reason kept for port_taken() and
// bind_error(). When blocking, it returns only after listening has ended; otherwise it returns
// once the loop on m_thread is running or has already ended.
bool server::start(bool blocking)
{
    if (m_running)
        return true;
    m_http = std::make_unique<httplib::Server>();
    // Left set by an earlier stop(), it would end every new stream at once.
    m_stopping = false;
    m_bind_error = 0;
    // The library's default shares the port (SO_REUSEPORT): any process of the same user could
    // then listen on it too and take part of the connections, tokens included. Only the quick
    // rebind after a restart is allowed.
    m_http->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });

    // Every request: this machine's names only (against DNS rebinding), and the token.
    auto refused = [this](const httplib::Request &request, httplib::Response &response) {
        // An absent Host header gives an empty name and is refused.
        if (!local_host_header(request.get_header_value("Host")) || !local_origin(request.get_header_value("Origin"))) {
            response.status = 403;
            response.set_content("Forbidden", "text/plain");
            return true;
        }
        if (!authorised(request.get_header_value("Authorization"))) {
            response.status = 401;
            response.set_header("WWW-Authenticate", "Bearer");
            response.set_content("Unauthorized", "text/plain");
            return true;
        }
        return false;
    };

    m_http->Get(m_sse_endpoint, [this, refused](const httplib::Request &request, httplib::Response &response) {
        if (refused(request, response))
            return;
        const std::string id = random_hex(16);
        auto stream = std::make_shared<session>();
        {
            // The session is registered before its id is sent, so the client's first POST finds
            // it.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sessions[id] = stream;
        }
        // Queued first, this tells the client where to POST. The blank line ends an event.
        stream->push("event: endpoint\ndata: " + m_message_endpoint + "?session_id=" + id + "\n\n");
        response.set_header("Cache-Control", "no-cache");
        // httplib calls the provider again as long as it returns true; false ends the stream. The
        // lambdas hold the session, so it outlives its entry in the map.
        response.set_chunked_content_provider(
            "text/event-stream",
            [this, stream](size_t, httplib::DataSink &sink) {
                std::unique_lock<std::mutex> lock(stream->mutex);
                // Wakes for an event, a close or a stop, and otherwise after 15 seconds with
                // nothing to send.
                stream->ready.wait_for(lock, std::chrono::seconds(15),
                                       [&] { return !stream->events.empty() || stream->closed || m_stopping; });
                if (stream->closed || m_stopping)
                    return false;
                if (stream->events.empty()) {
                    // A comment line keeps idle connections open and finds closed ones.
                    static const std::string keepAlive = ": keep-alive\n\n";
                    return sink.write(keepAlive.data(), keepAlive.size());
                }
                while (!stream->events.empty()) {
                    const std::string event = stream->events.front();
                    stream->events.pop_front();
                    if (!sink.write(event.data(), event.size()))
                        return false;
                }
                return true;
            },
            [this, id, stream](bool) {
                // Runs when the response is over, whatever the cause. close() has released the
                // session's mutex before m_mutex is taken; stop() nests the two the other way
                // round, so holding both here could deadlock.
                stream->close();
                std::lock_guard<std::mutex> lock(m_mutex);
                m_sessions.erase(id);
            });
    });

    m_http->Post(m_message_endpoint, [this, refused](const httplib::Request &request, httplib::Response &response) {
        if (refused(request, response))
            return;
        const std::string id = request.get_param_value("session_id");
        const std::shared_ptr<session> stream = find_session(id);
        if (!stream) {
            response.status = 404;
            response.set_content("Unknown session", "text/plain");
            return;
        }
        json message;
        // A body that does not parse is answered in the HTTP response itself, not on the stream.
        try {
            message = json::parse(request.body);
        } catch (const json::exception &) {
            response.status = 400;
            response.set_content(error_reply(json(), kParseError, "Parse error").dump(), "application/json");
            return;
        }
        // A tool runs here, on the POST's thread, so the 202 goes out only after it has finished.
        const json answer = handle_message(message, id);
        // dump() without indentation writes one line and escapes line breaks inside strings, so a
        // single "data:" field holds the whole answer.
        if (!answer.is_null())
            stream->push("event: message\ndata: " + answer.dump() + "\n\n");
        response.status = 202;
        response.set_content("Accepted", "text/plain");
    });

    const int wanted = m_port;
    int bound = -1;
    // Cleared so that a failed bind does not report an error left over from an earlier call.
    errno = 0;
    if (wanted == 0) {
        bound = m_http->bind_to_any_port(m_host);
    } else if (m_http->bind_to_port(m_host, wanted)) {
        bound = wanted;
    }
    if (bound <= 0) {
        // Some failures, such as a host name that does not resolve, may leave errno at 0; a
        // non-zero value is stored anyway because bind_error() reads 0 as no error.
        m_bind_error = errno != 0 ? errno : EADDRNOTAVAIL;
        m_http.reset();
        return false;
    }
    // With port 0 the system picks one; keeping it here means a later start() asks for the same
    // port again.
    m_port = bound;
    // Set before the thread exists, so the wait below ends either when the loop runs or when the
    // thread clears this after listening has failed.
    m_running = true;
    if (blocking) {
        m_http->listen_after_bind();
        m_running = false;
        return true;
    }
    m_thread = std::thread([this] {
        m_http->listen_after_bind();
        m_running = false;
    });
    // The library's stop() ends only a loop that has begun: a stop() right after start() would
    // otherwise leave the loop running and the join waiting for ever.
    while (m_running && !m_http->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Tells a port in use from other bind failures of the last start().
bool server::port_taken() const
{
    return m_bind_error == EADDRINUSE;
}

std::string server::bind_error() const
{
    return m_bind_error == 0 ? std::string() : std::string(std::strerror(m_bind_error));
}

// Does nothing when the server was not started or has already been stopped.
void server::stop()
{
    if (!m_http)
        return;
    // Set before the sessions are closed, so a stream registered after the loop below still sees
    // it and ends.
    m_stopping = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto &entry : m_sessions)
            entry.second->close();
    }
    // The streams are woken first because each holds a request thread for up to 15 seconds, and
    // listening ends only when those threads are done.
    m_http->stop();
    if (m_thread.joinable())
        m_thread.join();
    // Only after the join, since the listening thread works on this object.
    m_http.reset();
    m_running = false;
}

} // namespace mcp

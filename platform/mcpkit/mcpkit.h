#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// A small Model Context Protocol server over HTTP with server-sent events: a client opens the
// event stream at the SSE endpoint, learns from its first event where to post its JSON-RPC
// messages, and receives every answer on the stream. It serves initialize (with revision
// negotiation), ping, tools/list and tools/call. It listens on the loopback interface only,
// accepts only requests that carry the configured bearer token, and refuses Host and Origin
// headers that name anything but this machine.
namespace mcp {

using json = nlohmann::ordered_json;

// A tool handler throws this to make the call fail with its text (reported with isError).
class tool_error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct tool
{
    std::string name;
    std::string description;
    json input_schema;
};

class tool_builder
{
public:
    explicit tool_builder(std::string name);
    tool_builder &with_description(const std::string &description);
    tool_builder &with_string_param(const std::string &name, const std::string &description, bool required = true);
    tool build() const;

private:
    tool m_tool;
    json m_properties = json::object();
    json m_required = json::array();
};

// The call's arguments and the session id; returns the call's content.
using tool_handler = std::function<json(const json &arguments, const std::string &session_id)>;

class server
{
public:
    // The protocol revisions spoken, newest first.
    static const std::vector<std::string> &supported_revisions();

    // Port 0 takes a free port (see port()).
    server(const std::string &host, int port, const std::string &name, const std::string &version,
           const std::string &sse_endpoint = "/sse", const std::string &message_endpoint = "/message");
    ~server();
    server(const server &) = delete;
    server &operator=(const server &) = delete;

    void set_server_info(const std::string &name, const std::string &version);
    void set_capabilities(const json &capabilities);
    // Every request must carry "Authorization: Bearer <token>"; an empty token refuses all.
    void set_auth_token(const std::string &token);
    void register_tool(const tool &tool, tool_handler handler);

    // Starts listening; blocking serves until stop(). False when the address cannot be bound.
    bool start(bool blocking = false);
    void stop();
    bool is_running() const { return m_running; }
    // Why the last start could not bind: the port is held by another listener, or the system's
    // text for another failure (empty after a successful start).
    bool port_taken() const;
    std::string bind_error() const;
    int port() const { return m_port; }

    // One JSON-RPC message of a session; the answer (null for notifications). Public for the
    // transport and for tests of the protocol rules.
    json handle_message(const json &message, const std::string &session_id);

private:
    struct session;
    std::shared_ptr<session> find_session(const std::string &id);
    bool authorised(const std::string &authorization) const;
    bool local_host_header(const std::string &host) const;
    static bool local_origin(const std::string &origin);

    std::string m_host;
    std::atomic<int> m_port;
    std::string m_sse_endpoint;
    std::string m_message_endpoint;
    std::string m_name;
    std::string m_version;
    json m_capabilities = json::object();
    std::string m_token;

    mutable std::mutex m_mutex;
    std::vector<std::pair<tool, tool_handler>> m_tools;
    std::map<std::string, std::shared_ptr<session>> m_sessions;

    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopping{false};
    int m_bind_error = 0;
};

} // namespace mcp

/*
 * Drives an mcp::server in two ways: by passing JSON-RPC messages straight to handle_message, and
 * by sending hand-written HTTP requests and rival listeners at its real port. init builds an
 * unstarted server with one tool and a token, so the message tests need no network, while the
 * tests about access and ports call start themselves. Raw requests go through statusOf, which
 * reduces the answer to a status code. ForeignListener plays another program competing for the
 * port.
 */
#include "kxtestenv.h"

#include "mcpkit/mcpkit.h"

#include <QTcpSocket>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The id is fixed at 7, since each message is answered by the return value of its own call and no
// two answers need telling apart.
mcp::json request(const std::string &method, const mcp::json &params = mcp::json::object())
{
    return mcp::json{{"jsonrpc", "2.0"}, {"id", 7}, {"method", method}, {"params", params}};
}

// The status line's code of a raw HTTP request to the server.
int statusOf(int port, const QByteArray &rawRequest)
{
    // The bytes go out as given, so a row can set Host, Origin and Authorization to whatever it
    // wants to try.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    // No HTTP status is -1, so a failed connection cannot pass for an expected answer.
    if (!socket.waitForConnected(KXTest::waitLimitMs))
        return -1;
    socket.write(rawRequest);
    socket.waitForBytesWritten(KXTest::waitLimitMs);
    QByteArray answer;
    // The answer may arrive in pieces. Reading stops at the first line end, when the status line
    // is complete, or when no more data comes within the limit.
    while (!answer.contains("\r\n") && socket.waitForReadyRead(KXTest::waitLimitMs))
        answer += socket.readAll();
    // "HTTP/1.1 401 Unauthorized" splits at the spaces, and part 1 gives 401. An empty answer has
    // a single part and gives -1.
    const QList<QByteArray> parts = answer.split(' ');
    return parts.size() > 1 ? parts.at(1).toInt() : -1;
}

// A listener of another program on 127.0.0.1:port, asking the system to share the port when
// `share` is set. Holds the descriptor (or -1) and the errno of the failed bind.
struct ForeignListener
{
    // Either fd is a listening socket and error is 0, or fd is -1 and error says why.
    int fd = -1;
    int error = 0;
    ForeignListener(int port, bool share)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        if (share)
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed listen counts like a failed bind. The errno is copied before close, which may
        // overwrite it.
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(fd, 4) != 0) {
            error = errno;
            ::close(fd);
            // Marks the descriptor as gone, so the destructor does not close the same number a
            // second time.
            fd = -1;
        }
    }
    ~ForeignListener()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Asks the system for the bound port, which is how a listener made with port 0 learns the
    // number it was given. It needs an open fd.
    int port() const
    {
        sockaddr_in address{};
        socklen_t size = sizeof(address);
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
        return ntohs(address.sin_port);
    }
};

} // namespace

// The rules of the tool server's protocol and of who may talk to it.
class TestMcpProtocol : public QObject
{
    Q_OBJECT

    std::unique_ptr<mcp::server> server;

private slots:
    void init()
    {
        // Port 0 lets the system pick a free port, so the tests read the number from
        // server->port() after start. A new server is made for each data row, so no state passes
        // from one row to the next.
        server = std::make_unique<mcp::server>("127.0.0.1", 0, "MCP Server", "0.0.1");
        server->set_server_info("ExampleServer", "1.0.0");
        server->set_capabilities(mcp::json{{"tools", mcp::json::object()}});
        // The HTTP rows are measured against this token. Messages given to handle_message carry
        // none.
        server->set_auth_token("right-token");
        // The last argument of with_string_param makes "text" required, which is what the
        // tools/list check later finds in the input schema.
        server->register_tool(
            mcp::tool_builder("echo").with_description("echo").with_string_param("text", "what", true).build(),
            [](const mcp::json &arguments, const std::string &) -> mcp::json {
                // The schema alone does not stop a call without "text" from getting here. The
                // exception's message becomes the text of a result marked isError.
                if (!arguments.contains("text"))
                    throw mcp::tool_error("no text");
                return mcp::json::array({{{"type", "text"}, {"text", arguments["text"]}}});
            });
    }
    void cleanup() { server.reset(); }

    void revisionIsNegotiated_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("answered");
        QTest::newRow("known revision is kept") << "2025-03-26"
                                                << "2025-03-26";
        QTest::newRow("oldest known") << "2024-11-05"
                                      << "2024-11-05";
        // An unknown revision is not an error: the server offers its own newest one, 2025-06-18,
        // and leaves it to the client to accept that or not.
        QTest::newRow("newer than ours gets our newest") << "2025-11-25"
                                                         << "2025-06-18";
        QTest::newRow("nonsense gets our newest") << "yesterday"
                                                  << "2025-06-18";
    }
    void revisionIsNegotiated()
    {
        QFETCH(QString, asked);
        QFETCH(QString, answered);
        // "s" stands in for the session id, as no transport has opened a session here.
        const mcp::json reply = server->handle_message(request("initialize",
                                                               {{"protocolVersion", asked.toStdString()},
                                                                {"capabilities", mcp::json::object()},
                                                                {"clientInfo", {{"name", "t"}, {"version", "1"}}}}),
                                                       "s");
        QCOMPARE(QString::fromStdString(reply["result"]["protocolVersion"].get<std::string>()), answered);
        QCOMPARE(reply["result"]["serverInfo"]["name"].get<std::string>(), std::string("ExampleServer"));
        QVERIFY(reply["result"]["capabilities"].contains("tools"));
    }

    void messagesAndErrors()
    {
        // A notification gets no answer at all.
        QVERIFY(server->handle_message(mcp::json{{"jsonrpc", "2.0"}, {"method", "notifications/initialized"}}, "s")
                    .is_null());
        // The JSON-RPC codes keep three failures apart: -32601 for an unknown method, -32600 for a
        // message without "jsonrpc", and -32602 for a call naming a tool that does not exist.
        QCOMPARE(server->handle_message(request("nothing/here"), "s")["error"]["code"].get<int>(), -32601);
        QCOMPARE(server->handle_message(mcp::json{{"id", 1}, {"method", "ping"}}, "s")["error"]["code"].get<int>(),
                 -32600);
        QCOMPARE(server->handle_message(request("tools/call", {{"name", "missing"}}), "s")["error"]["code"].get<int>(),
                 -32602);

        const mcp::json listed = server->handle_message(request("tools/list"), "s");
        QCOMPARE(listed["result"]["tools"][0]["inputSchema"]["required"][0].get<std::string>(), std::string("text"));

        const mcp::json ok = server->handle_message(request("tools/call",
                                                            {{"name", "echo"}, {"arguments", {{"text", "hi"}}}}),
                                                    "s");
        // isError has to be present and false on success too, since get<bool>() throws on a
        // missing value.
        QCOMPARE(ok["result"]["isError"].get<bool>(), false);
        QCOMPARE(ok["result"]["content"][0]["text"].get<std::string>(), std::string("hi"));
        // A failing tool is a failed call the client can tell from a result.
        const mcp::json failed = server->handle_message(request("tools/call",
                                                                {{"name", "echo"}, {"arguments", mcp::json::object()}}),
                                                        "s");
        QCOMPARE(failed["result"]["isError"].get<bool>(), true);
        QCOMPARE(failed["result"]["content"][0]["text"].get<std::string>(), std::string("no text"));
    }

    void onlyThisMachineWithTheToken_data()
    {
        // A row differs from a good request in as little as possible, so its status shows which
        // check refused it.
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<int>("status");
        QTest::newRow("no token") << QByteArray("Host: 127.0.0.1\r\n") << 401;
        QTest::newRow("wrong token") << QByteArray("Host: 127.0.0.1\r\nAuthorization: Bearer wrong-token\r\n") << 401;
        // The token itself is right here, so the refusal comes from the scheme alone.
        QTest::newRow("token of another scheme")
            << QByteArray("Host: 127.0.0.1\r\nAuthorization: Basic right-token\r\n") << 401;
        // With the right token sent, the 403 can only come from the Host header. It also differs
        // from the 401 of a bad token.
        QTest::newRow("foreign host name")
            << QByteArray("Host: attacker.example:80\r\nAuthorization: Bearer right-token\r\n") << 403;
        // Host and token are both good, which leaves the Origin header as the reason for the 403.
        QTest::newRow("web page origin") << QByteArray(
            "Host: localhost\r\nOrigin: https://attacker.example\r\nAuthorization: Bearer right-token\r\n")
                                         << 403;
        // The counterpart of the refusals: an IPv6 loopback host with the right token passes the
        // checks and gets as far as the session lookup, where "none" is not found.
        QTest::newRow("unknown session") << QByteArray("Host: [::1]\r\nAuthorization: Bearer right-token\r\n") << 404;
    }
    void onlyThisMachineWithTheToken()
    {
        QFETCH(QByteArray, headers);
        QFETCH(int, status);
        // With false the call returns while the server keeps running, so this same thread can go
        // on to send requests.
        QVERIFY(server->start(false));
        const QByteArray body = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
        const QByteArray raw = "POST /message?session_id=none HTTP/1.1\r\n" + headers
                               + "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
                               + "\r\nConnection: close\r\n\r\n" + body;
        QCOMPARE(statusOf(server->port(), raw), status);
        // Refused headers must be refused on the event stream as well. The 404 row is left out
        // because its headers are good and a stream request names no session that could be
        // unknown.
        if (status == 401 || status == 403) {
            const QByteArray stream = "GET /sse HTTP/1.1\r\n" + headers + "Connection: close\r\n\r\n";
            QCOMPARE(statusOf(server->port(), stream), status);
        }
    }

    // Nobody else listens on the server's port while it runs, not even a process of the same
    // user that asks the system to share it: it would take part of the connections and tokens.
    void portIsNotShared_data()
    {
        QTest::addColumn<bool>("share");
        QTest::newRow("listener asking to share") << true;
        QTest::newRow("plain listener") << false;
    }
    void portIsNotShared()
    {
        QFETCH(bool, share);
        QVERIFY(server->start(false));
        // Made after the server is listening, so it is the latecomer. Both rows must fail with
        // EADDRINUSE, with SO_REUSEPORT set or not.
        const ForeignListener other(server->port(), share);
        QCOMPARE(other.fd, -1);
        QCOMPARE(other.error, EADDRINUSE);

        // A second server of the same class is turned away too, and port_taken() gives the reason
        // apart from other start failures.
        mcp::server second("127.0.0.1", server->port(), "MCP Server", "0.0.1");
        QVERIFY(!second.start(false));
        QVERIFY(second.port_taken());
    }

    // A port another program holds is reported as taken, whether or not that program would share.
    void takenPortIsReported_data() { portIsNotShared_data(); }
    void takenPortIsReported()
    {
        QFETCH(bool, share);
        // Here the other program comes first. Port 0 gets it a free port, and other.port() passes
        // that number to the late server.
        const ForeignListener other(0, share);
        QVERIFY(other.fd >= 0);
        mcp::server late("127.0.0.1", other.port(), "MCP Server", "0.0.1");
        QVERIFY(!late.start(false));
        // A failed start must leave the server stopped, with both the port_taken() flag and a
        // readable bind_error() to report.
        QVERIFY(!late.is_running());
        QVERIFY(late.port_taken());
        QVERIFY(!late.bind_error().empty());
    }
};

KX_TEST(TestMcpProtocol)
#include "tst_mcpprotocol.moc"

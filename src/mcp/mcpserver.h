#pragma once

#include <QObject>
#include <QString>

#include "mcpkit/mcpkit.h"

#include <memory>

// The AI tool server: an MCP server over HTTP with server-sent events through which an assistant
// lists the actions stored in the current keypad's pages and runs one of them as a key press.
// Off unless the user switches it on; it listens on 127.0.0.1 only and every request must carry
// the server's token.
class mcpServer : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString host = QStringLiteral("127.0.0.1");
        int port = 28619; // 0: any free port (tests)
        QString token;
    };

    // Configures the server, registers the two tools and starts listening.
    explicit mcpServer(const Options &options, QObject *parent = nullptr);
    ~mcpServer() override;

    bool isListening() const;
    int port() const;
    // Why the server does not listen, in the user's words (empty while it listens).
    QString failure() const;

    // ---- The user's settings -------------------------------------------------------------------
    static bool isEnabled();
    static void setEnabled(bool enabled);
    static int configuredPort();
    static void setConfiguredPort(int port);
    // The token, made on first use and kept with the application's secrets.
    static QString token();
    // Replaces the token; clients holding the old one are refused from then on. Empty, and
    // nothing replaced, while the token waits for the keyring (tokenWaits).
    static QString renewToken();
    // The token's name among the application's secrets.
    static QString tokenSecretName();
    // The secrets store waits for the desktop keyring, which did not answer at this start: the
    // server is not started and its token is neither read nor made anew until a start that
    // reaches the keyring. The text says so to the user.
    static bool tokenWaits();
    static QString waitingText();
    // The settings' form of the options.
    static Options configuredOptions();

private:
    std::unique_ptr<mcp::server> m_server;
    QString m_failure;
};

// The tool handlers: the arguments of the call and the session id; they return the content.
mcp::json use_kexora_handler(const mcp::json &arguments, const std::string &sessionId);
mcp::json get_kexora_handler(const mcp::json &arguments, const std::string &sessionId);

#include "mcp/kxmcpserverdialog.h"

#include "common/languageutilities.h"
#include "mcp/mcpserver.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

KXMcpServerDialog::KXMcpServerDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerTitle"), QStringLiteral("AI tool server")));
    setMinimumWidth(460);
    auto *layout = new QGridLayout(this);

    m_enable = new QCheckBox(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerEnable"), QStringLiteral("Let AI assistants list and run the keypad's actions (MCP)")), this);
    m_enable->setChecked(mcpServer::isEnabled());
    layout->addWidget(m_enable, 0, 0, 1, 3);

    auto *warning = new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerWarning"), QStringLiteral("An assistant with the token can run every action of the current keypad, "
                                    "including hotkeys and opening programs. Give the token only to assistants you trust.")),
                               this);
    warning->setWordWrap(true);
    layout->addWidget(warning, 1, 0, 1, 3);

    layout->addWidget(new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerPort"), QStringLiteral("Port")), this), 2, 0);
    m_port = new QSpinBox(this);
    m_port->setRange(1024, 65535);
    m_port->setValue(mcpServer::configuredPort());
    layout->addWidget(m_port, 2, 1, 1, 2);

    layout->addWidget(new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerAddress"), QStringLiteral("Address")), this), 3, 0);
    m_address = new QLineEdit(this);
    m_address->setReadOnly(true);
    layout->addWidget(m_address, 3, 1, 1, 2);

    m_state = new QLabel(this);
    m_state->setWordWrap(true);
    layout->addWidget(m_state, 4, 0, 1, 3);

    layout->addWidget(new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerToken"), QStringLiteral("Token (Authorization: Bearer)")), this), 5, 0);
    m_token = new QLineEdit(mcpServer::token(), this);
    m_token->setReadOnly(true);
    m_token->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_token, 5, 1, 1, 2);

    auto *show = new QPushButton(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerShowToken"), QStringLiteral("Show")), this);
    show->setCheckable(true);
    auto *copy = new QPushButton(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerCopyToken"), QStringLiteral("Copy")), this);
    m_newToken = new QPushButton(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerNewToken"), QStringLiteral("New token")), this);
    layout->addWidget(show, 6, 0);
    layout->addWidget(copy, 6, 1);
    layout->addWidget(m_newToken, 6, 2);

    connect(show, &QPushButton::toggled, this,
            [this](bool shown) { m_token->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(m_token->text()); });
    connect(m_newToken, &QPushButton::clicked, this, [this] {
        m_token->setText(mcpServer::renewToken());
        emit sigServerSettingChanged();
    });
    connect(m_enable, &QCheckBox::toggled, this, [this](bool on) {
        mcpServer::setEnabled(on);
        emit sigServerSettingChanged();
    });
    // A new port counts once the user is done with the field, not at every step of typing.
    connect(m_port, &QSpinBox::editingFinished, this, [this] {
        if (m_port->value() == mcpServer::configuredPort())
            return;
        mcpServer::setConfiguredPort(m_port->value());
        emit sigServerSettingChanged();
    });
    showServerState(nullptr);
}

void KXMcpServerDialog::showServerState(const mcpServer *server)
{
    const int port = server ? server->port() : mcpServer::configuredPort();
    m_address->setText(QStringLiteral("http://127.0.0.1:%1/sse").arg(port));
    if (!mcpServer::isEnabled()) {
        m_state->setText(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerOff"), QStringLiteral("The server is off.")));
    } else if (server && server->isListening()) {
        m_state->setText(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerListening"), QStringLiteral("The server listens on port %1.")).arg(port));
    } else if (server) {
        m_state->setText(server->failure());
    } else {
        m_state->setText(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerNotStarted"), QStringLiteral("The server has not started.")));
    }
}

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

    layout->addWidget(new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerAddress"), QStringLiteral("Address")), this), 2, 0);
    m_address = new QLineEdit(QStringLiteral("http://127.0.0.1:%1/sse").arg(mcpServer::configuredPort()), this);
    m_address->setReadOnly(true);
    layout->addWidget(m_address, 2, 1, 1, 2);

    layout->addWidget(new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerToken"), QStringLiteral("Token (Authorization: Bearer)")), this), 3, 0);
    m_token = new QLineEdit(mcpServer::token(), this);
    m_token->setReadOnly(true);
    m_token->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_token, 3, 1, 1, 2);

    auto *show = new QPushButton(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerShowToken"), QStringLiteral("Show")), this);
    show->setCheckable(true);
    auto *copy = new QPushButton(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerCopyToken"), QStringLiteral("Copy")), this);
    m_newToken = new QPushButton(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerNewToken"), QStringLiteral("New token")), this);
    layout->addWidget(show, 4, 0);
    layout->addWidget(copy, 4, 1);
    layout->addWidget(m_newToken, 4, 2);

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
}

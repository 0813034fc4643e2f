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
#include <QStyle>
#include <QStyleOptionFrame>

KXMcpServerDialog::KXMcpServerDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerTitle"),
                                                                 QStringLiteral("AI tool server")));
    setMinimumWidth(460);
    auto *layout = new QGridLayout(this);

    m_enable = new QCheckBox(LanguageUtilities::instance()->getTranslation(
                                 QStringLiteral("McpServerEnable"),
                                 QStringLiteral("Let AI assistants list and run the keypad's actions (MCP)")),
                             this);
    m_enable->setChecked(mcpServer::isEnabled());
    layout->addWidget(m_enable, 0, 0, 1, 3);

    auto *warning = new QLabel(
        LanguageUtilities::instance()->getTranslation(
            QStringLiteral("McpServerWarning"),
            QStringLiteral("An assistant with the token can run every action of the current keypad, "
                           "including hotkeys and opening programs. Give the token only to assistants you trust.")),
        this);
    warning->setWordWrap(true);
    layout->addWidget(warning, 1, 0, 1, 3);

    layout->addWidget(new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerPort"),
                                                                               QStringLiteral("Port")),
                                 this),
                      2, 0);
    m_port = new QSpinBox(this);
    m_port->setRange(1024, 65535);
    m_port->setValue(mcpServer::configuredPort());
    layout->addWidget(m_port, 2, 1, 1, 2);

    layout->addWidget(new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerAddress"),
                                                                               QStringLiteral("Address")),
                                 this),
                      3, 0);
    m_address = new QLineEdit(this);
    m_address->setReadOnly(true);
    layout->addWidget(m_address, 3, 1, 1, 2);

    m_state = new QLabel(this);
    m_state->setWordWrap(true);
    layout->addWidget(m_state, 4, 0, 1, 3);

    // The token's name is long in some languages: it stands above the token, which then has
    // the window's whole width.
    layout->addWidget(new QLabel(LanguageUtilities::instance()->getTranslation(
                                     QStringLiteral("McpServerToken"), QStringLiteral("Token (Authorization: Bearer)")),
                                 this),
                      5, 0, 1, 3);
    m_token = new QLineEdit(this);
    m_token->setReadOnly(true);
    // Wide enough for the token shown whole (tokens are all of one length), so the window keeps
    // its size when it is shown.
    QStyleOptionFrame frame;
    frame.initFrom(m_token);
    frame.lineWidth = m_token->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, m_token);
    const QSize text(m_token->fontMetrics().horizontalAdvance(mcpServer::token()) + 4, m_token->fontMetrics().height());
    m_token->setMinimumWidth(m_token->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, m_token).width());
    layout->addWidget(m_token, 6, 0, 1, 3);
    showToken(false);

    auto *show = new QPushButton(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerShowToken"),
                                                                               QStringLiteral("Show")),
                                 this);
    show->setCheckable(true);
    auto *copy = new QPushButton(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerCopyToken"),
                                                                               QStringLiteral("Copy")),
                                 this);
    m_newToken = new QPushButton(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerNewToken"),
                                                                               QStringLiteral("New token")),
                                 this);
    layout->addWidget(show, 7, 0);
    layout->addWidget(copy, 7, 1);
    layout->addWidget(m_newToken, 7, 2);

    connect(show, &QPushButton::toggled, this, &KXMcpServerDialog::showToken);
    connect(copy, &QPushButton::clicked, this, [] { QApplication::clipboard()->setText(mcpServer::token()); });
    connect(m_newToken, &QPushButton::clicked, this, [this] {
        mcpServer::renewToken();
        showToken(m_tokenShown);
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

void KXMcpServerDialog::showToken(bool shown)
{
    m_tokenShown = shown;
    // Hidden, the token is a few dots whatever its length: the dots of a password field would
    // run past the field, and in a CJK font each dot is a full-width circle.
    m_token->setText(shown ? mcpServer::token() : QString(8, QChar(0x2022)));
}

void KXMcpServerDialog::keepTextsWhole()
{
    // A window whose texts wrap gets no minimum height of its own: it is the one its texts
    // need at its least width.
    if (QLayout *grid = layout())
        setMinimumHeight(grid->totalHeightForWidth(minimumWidth()));
}

void KXMcpServerDialog::showServerState(const mcpServer *server)
{
    const int port = server ? server->port() : mcpServer::configuredPort();
    m_address->setText(QStringLiteral("http://127.0.0.1:%1/sse").arg(port));
    m_newToken->setEnabled(!mcpServer::tokenWaits());
    if (!mcpServer::isEnabled()) {
        m_state->setText(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerOff"),
                                                                       QStringLiteral("The server is off.")));
    } else if (server && server->isListening()) {
        m_state->setText(
            LanguageUtilities::instance()
                ->getTranslation(QStringLiteral("McpServerListening"), QStringLiteral("The server listens on port %1."))
                .arg(port));
    } else if (server) {
        m_state->setText(server->failure());
    } else if (mcpServer::tokenWaits()) {
        m_state->setText(mcpServer::waitingText());
    } else {
        m_state->setText(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerNotStarted"),
                                                                       QStringLiteral("The server has not started.")));
    }
    keepTextsWhole();
}

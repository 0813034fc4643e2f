#include "app/kexora.h"

#include "account/kxaccountrequest.h"
#include "account/kxdownloadbutton.h"
#include "account/kxdownloadprogresswidget.h"
#include "account/kxuser.h"
#include "app/kxdebugger.h"
#include "app/startquestions.h"
#include "common/languageutilities.h"
#include "mcp/mcpserver.h"

// The account and what the window does with it. The account button and the download button
// live in the right tool bar, which places and connects them.

void Kexora::createAccount()
{
    m_kxUser = new KXUser(this);
    kxDownloadProgressWidget = new KXDownloadProgressWidget(this);
    kxDownloadProgressWidget->setFixedSize(420, 220);
    connect(m_kxUser, &KXUser::sigCreateDownloadItem, kxDownloadProgressWidget,
            &KXDownloadProgressWidget::addDownloadItem);
    connect(m_kxUser, &KXUser::sigUpdateDownloadProgress, kxDownloadProgressWidget,
            &KXDownloadProgressWidget::updateDownloadProgress);
    connect(kxDownloadProgressWidget, &KXDownloadProgressWidget::sigCancelDownload, m_kxUser,
            &KXUser::onCancelDownload);
    // The tool bar's download button sums the running downloads; it shows with the first
    // progress report. It is made here when the tool bar has not made it yet.
    if (!KXDownloadButton::interfaceDownloadButton)
        new KXDownloadButton;
    KXDownloadButton *button = KXDownloadButton::interfaceDownloadButton;
    connect(m_kxUser, &KXUser::sigUpdateDownloadProgress, button, &KXDownloadButton::updateDownloadProgress);
    connect(m_kxUser, &KXUser::sigDownloadFinished, button, &KXDownloadButton::removeDownloadItem);
}

void Kexora::wireAccount()
{
    if (m_kxUser)
        connect(m_kxUser, &KXUser::sigPrintLog, this, &Kexora::printToDebugger);
}

void Kexora::tellLostSecrets()
{
    startQuestions()->ask([this]() -> QWidget * {
        if (!m_kxUser)
            return nullptr;
        // Assistants set up with the lost token are refused from now on: the box leads to the
        // new one. Without the names of what was lost, only a server that is on had handed one out.
        LanguageUtilities *language = LanguageUtilities::instance();
        KXUser::LostSecretNote token;
        token.secret = mcpServer::tokenSecretName();
        token.toldWhenUnknown = mcpServer::isEnabled();
        token.text = language->getTranslation(
            QStringLiteral("McpServerTokenLost"),
            QStringLiteral("AI 工具服务的令牌也在其中：它已换成新令牌，用旧令牌设置的 AI 助手会被拒绝，"
                           "直到把新令牌交给它们。新令牌显示在“AI 工具服务…”窗口中（托盘菜单）。"));
        token.buttonText = language->getTranslation(QStringLiteral("McpServerMenu"), QStringLiteral("AI 工具服务…"));
        const QPointer<Kexora> self(this);
        token.open = [self] {
            if (self)
                self->showMcpServerDialog();
        };
        return m_kxUser->tellLostSignIn(isVisible() ? this : nullptr, token);
    });
}

bool Kexora::handleAccountRequest(const QString &arguments)
{
    if (!m_kxUser)
        return false;
    return KXAccountRequest::parse(arguments).dispatch(m_kxUser);
}

#include "app/kexora.h"

#include "account/kxaccountrequest.h"
#include "account/kxdownloadbutton.h"
#include "account/kxdownloadprogresswidget.h"
#include "account/kxuser.h"
#include "app/heldstorerequests.h"
#include "app/kxdebugger.h"
#include "app/startquestions.h"
#include "common/kxsecretstore.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_account.h"
#include "mcp/mcpserver.h"

#include <QDebug>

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
    if (!m_kxUser)
        return;
    connect(m_kxUser, &KXUser::sigPrintLog, this, &Kexora::printToDebugger);
    // A store request held beside the data is done once the service answered it.
    connect(m_kxUser, &KXUser::sigProductAnswered, this,
            [](const QString &productId) { HeldStoreRequests::answered(productId); });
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

void Kexora::tellSecretsWaitForKeyring()
{
    if (!KXSecretStore::waitsForKeyring())
        return;
    startQuestions()->ask([this]() -> QWidget * {
        LanguageUtilities *language = LanguageUtilities::instance();
        // Only what waits is named: a sign-in that was kept, a server that is switched on.
        const bool signIn = KXSecretStore::contains(Utilities::userTokenSecretName());
        const bool toolServer = mcpServer::isEnabled();
        QStringList text{
            language->getTranslation(QStringLiteral("SecretsWaitForKeyring"),
                                     QStringLiteral(
                                         "桌面密钥环没有响应，因此本次启动无法读取程序保存的密码和密钥。它们没有丢失："
                                         "在能连上密钥环的启动之前，它们保持原样。"))};
        if (signIn)
            text << language->getTranslation(QStringLiteral("SignInWaitsForKeyring"),
                                             QStringLiteral("您的登录信息也在其中：在此之前您处于退出登录状态。"));
        if (toolServer)
            text << mcpServer::waitingText();
        text << language->getTranslation(
            QStringLiteral("KeyringWhatToDo"),
            QStringLiteral("请解锁密钥环（如果它没有运行，请启动它，例如重新登录桌面），然后重新启动程序。"
                           "在此之前输入的密码和登录信息只保留到程序退出。"));
        qWarning().noquote() << QStringLiteral("Telling the user that the desktop keyring did not answer (the "
                                               "sign-in waits: %1; the AI tool server waits: %2)")
                                    .arg(signIn ? QStringLiteral("yes") : QStringLiteral("no"),
                                         toolServer ? QStringLiteral("yes") : QStringLiteral("no"));
        UiPrompts::Request request;
        request.kind = UiPrompts::Kind::Warning;
        request.parent = isVisible() ? this : nullptr;
        request.title = language->getTranslation(QStringLiteral("Account"), QStringLiteral("账户"));
        request.text = text.join(QLatin1Char(' '));
        request.buttons = QMessageBox::Ok;
        request.defaultButton = QMessageBox::Ok;
        return UiPrompts::messageLater(request, {}, nullptr);
    });
}

bool Kexora::handleAccountRequest(const QString &arguments)
{
    if (!m_kxUser)
        return false;
    return KXAccountRequest::parse(arguments).dispatch(m_kxUser);
}

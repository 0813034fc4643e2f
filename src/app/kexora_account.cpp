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
#include "mcp/kxmcpserverdialog.h"
#include "mcp/mcpserver.h"

#include <QDebug>
#include <QMessageBox>

#include <utility>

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
    // Heard before anything reads the store, so that no late answer goes untold.
    KXSecretStore::whenKeyringAnswers(this, [this] { takeAnsweringKeyring(); });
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
        // The keyring may have answered while the box waited its turn.
        if (!KXSecretStore::waitsForKeyring())
            return nullptr;
        LanguageUtilities *language = LanguageUtilities::instance();
        // Only what waits is named: a sign-in that was kept, a server that is switched on.
        const bool signIn = KXSecretStore::contains(Utilities::userTokenSecretName());
        const bool toolServer = mcpServer::isEnabled();
        QStringList text{
            language->getTranslation(QStringLiteral("SecretsWaitForKeyring"),
                                     QStringLiteral(
                                         "桌面密钥环没有响应，因此现在无法读取程序保存的密码和密钥。它们没有丢失："
                                         "在密钥环响应之前，它们保持原样。"))};
        if (signIn)
            text << language->getTranslation(QStringLiteral("SignInWaitsForKeyring"),
                                             QStringLiteral("您的登录信息也在其中：在此之前您处于退出登录状态。"));
        if (toolServer)
            text << mcpServer::waitingText();
        text << language->getTranslation(
            QStringLiteral("KeyringWhatToDo"),
            QStringLiteral("请解锁密钥环（如果它没有运行，请启动它，例如重新登录桌面）：密钥环一响应，程序就会取回"
                           "密钥，无需重新启动。在此之前输入的密码和登录信息保留到程序退出。"));
        const QString wayOut = language->getTranslation(
            QStringLiteral("KeyringWayOut"),
            QStringLiteral("如果密钥环已永久不可用（已被移除，或换了桌面），可以不用它重新开始：没有密钥环就无法读取"
                           "保存的密码、登录信息和 AI 工具服务的令牌，因此程序会把它们另存到存储旁边的一个文件中"
                           "（它们保留在那里），并用新的密钥文件重新开始。之后需要重新登录，AI 助手也需要 AI "
                           "工具服务的新令牌。"));
        qWarning().noquote() << QStringLiteral("Telling the user that the desktop keyring did not answer (the "
                                               "sign-in waits: %1; the AI tool server waits: %2)")
                                    .arg(signIn ? QStringLiteral("yes") : QStringLiteral("no"),
                                         toolServer ? QStringLiteral("yes") : QStringLiteral("no"));
        UiPrompts::Request request;
        request.kind = UiPrompts::Kind::Warning;
        request.parent = isVisible() ? this : nullptr;
        request.title = language->getTranslation(QStringLiteral("Account"), QStringLiteral("账户"));
        request.text = text.join(QLatin1Char(' '));
        request.informativeText = wayOut;
        // Waiting is what the box offers first; the way out is chosen only at the user's word.
        request.buttons = QMessageBox::Ok | QMessageBox::Discard;
        request.defaultButton = QMessageBox::Ok;
        // Escape and the title bar's close leave the store waiting, as OK does.
        request.escapeButton = QMessageBox::Ok;
        const QPointer<Kexora> self(this);
        QMessageBox *box = UiPrompts::messageLater(request,
                                                   {{QMessageBox::Discard,
                                                     language->getTranslation(QStringLiteral("KeyringStartAfresh"),
                                                                              QStringLiteral("不用密钥环，重新开始"))}},
                                                   [self](QMessageBox::StandardButton button) {
                                                       if (self && button == QMessageBox::Discard)
                                                           self->startSecretsWithoutKeyring();
                                                   });
        if (box) {
            m_keyringBox = box;
            m_keyringBoxShown = true;
        }
        return box;
    });
}

void Kexora::takeAnsweringKeyring()
{
    if (KXSecretStore::waitsForKeyring())
        return;
    qWarning().noquote() << "The desktop keyring answered: the sign-in and the AI tool server's token can be read "
                            "again";
    if (m_kxUser)
        m_kxUser->takeKeptSignIn();
    if (!m_mcpServer)
        applyMcpServerSetting();
    for (KXMcpServerDialog *dialog : findChildren<KXMcpServerDialog *>())
        dialog->showServerState(mcpToolServer());
    if (m_keyringBox) {
        qWarning().noquote() << "The box that said the desktop keyring did not answer is withdrawn";
        m_keyringBox->close();
        return;
    }
    if (!std::exchange(m_keyringBoxShown, false))
        return;
    // The user has seen the box and answered it: one line says that it is over.
    startQuestions()->ask([this]() -> QWidget * {
        LanguageUtilities *language = LanguageUtilities::instance();
        qWarning().noquote() << "Telling the user that the desktop keyring answered";
        UiPrompts::Request request;
        request.kind = UiPrompts::Kind::Information;
        request.parent = isVisible() ? this : nullptr;
        request.title = language->getTranslation(QStringLiteral("Account"), QStringLiteral("账户"));
        request.text = language->getTranslation(
            QStringLiteral("KeyringAnswered"),
            QStringLiteral("桌面密钥环已经响应：保存的密码、登录信息和 AI 工具服务的令牌又可以读取了。"));
        request.buttons = QMessageBox::Ok;
        request.defaultButton = QMessageBox::Ok;
        return UiPrompts::messageLater(request, {}, nullptr);
    });
}

void Kexora::startSecretsWithoutKeyring()
{
    if (!KXSecretStore::startAfreshWithoutKeyring()) {
        if (!KXSecretStore::waitsForKeyring())
            return;
        startQuestions()->ask([this]() -> QWidget * {
            LanguageUtilities *language = LanguageUtilities::instance();
            qWarning().noquote() << "Telling the user that the secrets store could not start afresh";
            UiPrompts::Request request;
            request.kind = UiPrompts::Kind::Warning;
            request.parent = isVisible() ? this : nullptr;
            request.title = language->getTranslation(QStringLiteral("Account"), QStringLiteral("账户"));
            request.text = language->getTranslation(
                QStringLiteral("KeyringStartAfreshFailed"),
                QStringLiteral("保存的密码无法另存，因此没有任何改变：程序仍在等待桌面密钥环。"));
            request.buttons = QMessageBox::Ok;
            request.defaultButton = QMessageBox::Ok;
            return UiPrompts::messageLater(request, {}, nullptr);
        });
        return;
    }
    m_keyringBoxShown = false;
    // The AI tool server starts with a new token, which the box of what was lost leads to.
    if (!m_mcpServer)
        applyMcpServerSetting();
    tellLostSecrets();
}

bool Kexora::handleAccountRequest(const QString &arguments)
{
    if (!m_kxUser)
        return false;
    return KXAccountRequest::parse(arguments).dispatch(m_kxUser);
}

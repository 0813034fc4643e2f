/*
 * Runs the AI tool server as the settings ask, tells the user when it does not listen, and opens
 * its settings dialog. A change made in the dialog rebuilds the server, and the dialog is then
 * handed the new one. The failure notice offers to open the same dialog. Everything reads one
 * guarded pointer, which is null while no server exists.
 */
#include "app/kexora.h"

#include "app/startquestions.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "mcp/kxmcpserverdialog.h"
#include "mcp/mcpserver.h"

#include <QDebug>

void Kexora::applyMcpServerSetting()
{
    // The old server goes before the checks, so both early returns leave mcpToolServer() null; a
    // changed setting takes effect only through a new object.
    delete m_mcpServer.data();
    if (!mcpServer::isEnabled())
        return;
    // Started with a token of its own, it would refuse every assistant set up with the kept one.
    if (mcpServer::tokenWaits()) {
        qWarning() << "The AI tool server is not started: its token waits for the desktop keyring";
        return;
    }
    m_mcpServer = new mcpServer(mcpServer::configuredOptions(), this);
}

void Kexora::tellMcpServerFailure()
{
    // Assistants keep the address they were given: while another program holds the port, their
    // requests and their token go to that program. Only the user can change that.
    const QPointer<mcpServer> server = m_mcpServer;
    if (!server || server->isListening())
        return;
    qWarning().noquote() << "Telling the user that the AI tool server does not listen:" << server->failure();
    startQuestions()->ask([this, server]() -> QWidget * {
        // Checked again because the question may be put later: applyMcpServerSetting may have
        // deleted or replaced the server by then, and null means nothing is shown.
        if (!server || server->isListening())
            return nullptr;
        LanguageUtilities *language = LanguageUtilities::instance();
        UiPrompts::Request request;
        request.kind = UiPrompts::Kind::Warning;
        request.parent = isVisible() ? this : nullptr;
        request.title = language->getTranslation(QStringLiteral("McpServerTitle"), QStringLiteral("AI tool server"));
        request.text = server->failure();
        request.informativeText = language->getTranslation(
            QStringLiteral("McpServerNotListeningRisk"),
            QStringLiteral("The AI tool server is switched on but does not listen. Assistants set up with its address "
                           "reach the program that holds the port, and hand it their token. Choose another port in "
                           "the AI tool server settings."));
        request.buttons = QMessageBox::Open | QMessageBox::Close;
        request.defaultButton = QMessageBox::Open;
        const QPointer<Kexora> self(this);
        const QString opener = language->getTranslation(QStringLiteral("McpServerMenu"),
                                                        QStringLiteral("AI tool server…"));
        // The answer arrives after this function has returned, so the window is reached through a
        // guarded pointer.
        return UiPrompts::messageLater(request, {{QMessageBox::Open, opener}},
                                       [self](QMessageBox::StandardButton button) {
                                           if (self && button == QMessageBox::Open)
                                               self->showMcpServerDialog();
                                       });
    });
}

mcpServer *Kexora::mcpToolServer() const
{
    return m_mcpServer.data();
}

void Kexora::showMcpServerDialog()
{
    auto *dialog = new KXMcpServerDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Applying deletes the server the dialog was showing, so the state is passed afresh, null when
    // the server is now off.
    connect(dialog, &KXMcpServerDialog::sigServerSettingChanged, this, [this, dialog] {
        applyMcpServerSetting();
        dialog->showServerState(mcpToolServer());
    });
    dialog->showServerState(mcpToolServer());
    dialog->show();
}

void Kexora::addHelpEntries()
{
    wireConnectionHelp();
}

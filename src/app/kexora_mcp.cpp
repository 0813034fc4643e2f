#include "app/kexora.h"

#include "mcp/kxmcpserverdialog.h"
#include "mcp/mcpserver.h"

void Kexora::applyMcpServerSetting()
{
    delete m_mcpServer.data();
    if (!mcpServer::isEnabled())
        return;
    m_mcpServer = new mcpServer(mcpServer::configuredOptions(), this);
}

mcpServer *Kexora::mcpToolServer() const
{
    return m_mcpServer.data();
}

void Kexora::showMcpServerDialog()
{
    auto *dialog = new KXMcpServerDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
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

#include "app/kexora.h"

#include "app/kxsystemtrayicon.h"
#include "common/languageutilities.h"
#include "mcp/kxmcpserverdialog.h"
#include "mcp/mcpserver.h"

#include <QAction>
#include <QMenu>

void Kexora::applyMcpServerSetting()
{
    delete m_mcpServer.data();
    if (!mcpServer::isEnabled())
        return;
    m_mcpServer = new mcpServer(mcpServer::configuredOptions(), this);
}

void Kexora::showMcpServerDialog()
{
    auto *dialog = new KXMcpServerDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &KXMcpServerDialog::sigServerSettingChanged, this, &Kexora::applyMcpServerSetting);
    dialog->show();
}

void Kexora::addHelpEntries()
{
    QMenu *menu = m_systemTrayIcon ? m_systemTrayIcon->contextMenu() : nullptr;
    if (!menu || menu->actions().isEmpty())
        return;
    // Above the exit entry.
    QAction *exit = menu->actions().constLast();
    auto *mcp = new QAction(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerMenu"),
                                                                          QStringLiteral("AI tool server…")),
                            menu);
    connect(mcp, &QAction::triggered, this, &Kexora::showMcpServerDialog);
    menu->insertAction(exit, mcp);
    menu->insertSeparator(exit);
}

#include "app/kexora.h"

#include "app/kxsystemtrayicon.h"
#include "common/languageutilities.h"
#include "mcp/kxmcpserverdialog.h"
#include "mcp/mcpserver.h"
#include "update/updater.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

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
    connect(dialog, &KXMcpServerDialog::sigServerSettingChanged, this, &Kexora::applyMcpServerSetting);
    dialog->show();
}

void Kexora::addHelpEntries()
{
    wireConnectionHelp();
    QMenu *menu = m_systemTrayIcon ? m_systemTrayIcon->contextMenu() : nullptr;
    if (!menu || menu->actions().isEmpty())
        return;
    // Above the exit entry.
    QAction *exit = menu->actions().constLast();
    auto *mcp = new QAction(LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerMenu"),
                                                                          QStringLiteral("AI tool server…")),
                            menu);
    connect(mcp, &QAction::triggered, this, &Kexora::showMcpServerDialog);
    auto *update = new QAction(LanguageUtilities::instance()->getTranslation(QStringLiteral("CheckForUpdatesMenu"),
                                                                             QStringLiteral("检查更新…")),
                               menu);
    connect(update, &QAction::triggered, this, &Kexora::checkForUpdates);
    auto *report = new QAction(LanguageUtilities::instance()->getTranslation(QStringLiteral("ConnectionReportMenu"),
                                                                             QStringLiteral("键盘连接检测报告…")),
                               menu);
    connect(report, &QAction::triggered, this, &Kexora::writeConnectionReport);
    for (QAction *entry : {update, report, mcp})
        menu->insertAction(exit, entry);
    menu->insertSeparator(exit);

    // The quiet background check of each start, when an update service is configured.
    QTimer::singleShot(250, this, [this] {
        if (!Updater::informationAddress().isEmpty())
            ensureUpdater()->checkForUpdates(true, 2);
    });
}

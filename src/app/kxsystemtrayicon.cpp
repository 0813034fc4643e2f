/*
 * Puts the edition's icon and name in the tray and builds the whole context menu once, in the
 * constructor. Texts are looked up at that moment, so a later change of language does not reach an
 * existing menu. Menu choices run from an action's triggered signal straight into one of the
 * class's own signals; the activation slot takes no part in this. The store and setting entries
 * depend on the constructor's flags, and their action pointers stay null when left out.
 */
#include "app/kxsystemtrayicon.h"

#include "common/kxbundle.h"
#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QAction>
#include <QDir>
#include <QIcon>
#include <QMenu>

KXSystemTrayIcon::KXSystemTrayIcon(bool showStore, bool showSetting, QObject *parent)
    : QSystemTrayIcon(parent)
{
    // The edition's icon inside the resources that ship with the program; a missing file
    // gives an empty icon.
    const QString iconPath = QDir::toNativeSeparators(KXBundle::resourcesPath() + QLatin1Char('/')
                                                      + KXCoreConfiguration::getSoftwareIcon());
    setIcon(QIcon(iconPath));
    setToolTip(KXCoreConfiguration::getSoftwareName());

    // No parent: a menu must not be owned by a non-widget; it is handed back in the destructor.
    m_menu = new QMenu;
    LanguageUtilities *language = LanguageUtilities::instance();

    m_showAction = m_menu->addAction(language->getTranslation(QStringLiteral("ShowApp"), QStringLiteral("显示主界面")));
    connect(m_showAction, &QAction::triggered, this, &KXSystemTrayIcon::sigShowKexora);
    m_menu->addSeparator();

    // The separator belongs to the optional entry, so leaving the entry out does not put two
    // separators in a row.
    if (showStore) {
        m_storeAction = m_menu->addAction(language->getTranslation(QStringLiteral("Store"), QStringLiteral("商店")));
        // A lambda is needed because triggered carries a bool while sigShowStore wants a page
        // name; the argument-free signals can be connected directly.
        connect(m_storeAction, &QAction::triggered, this, [this] { emit sigShowStore(QStringLiteral("discover")); });
        m_menu->addSeparator();
    }

    if (showSetting) {
        m_settingAction = m_menu->addAction(
            language->getTranslation(QStringLiteral("Setting"), QStringLiteral("设置")));
        connect(m_settingAction, &QAction::triggered, this, &KXSystemTrayIcon::sigShowSetting);
        m_menu->addSeparator();
    }

    // Help for the whole application, reachable while the window is closed.
    m_updateAction = m_menu->addAction(
        language->getTranslation(QStringLiteral("CheckForUpdatesMenu"), QStringLiteral("检查更新…")));
    connect(m_updateAction, &QAction::triggered, this, &KXSystemTrayIcon::sigCheckForUpdates);
    m_reportAction = m_menu->addAction(
        language->getTranslation(QStringLiteral("ConnectionReportMenu"), QStringLiteral("键盘连接检测报告…")));
    connect(m_reportAction, &QAction::triggered, this, &KXSystemTrayIcon::sigConnectionReport);
    m_mcpAction = m_menu->addAction(
        language->getTranslation(QStringLiteral("McpServerMenu"), QStringLiteral("AI tool server…")));
    connect(m_mcpAction, &QAction::triggered, this, &KXSystemTrayIcon::sigShowMcpServer);
    m_menu->addSeparator();

    m_exitAction = m_menu->addAction(language->getTranslation(QStringLiteral("Exit"), QStringLiteral("退出")));
    connect(m_exitAction, &QAction::triggered, this, &KXSystemTrayIcon::sigExitKexora);

    // The tray icon does not take ownership of its context menu, which is why the destructor has
    // to dispose of it.
    setContextMenu(m_menu);
    connect(this, &QSystemTrayIcon::activated, this, &KXSystemTrayIcon::activatedSystemTrayIcon);
}

KXSystemTrayIcon::~KXSystemTrayIcon()
{
    // Deletion waits for the event loop, so the menu is not destroyed under a signal that one of
    // its actions may still be delivering.
    m_menu->deleteLater();
}

void KXSystemTrayIcon::activatedSystemTrayIcon(QSystemTrayIcon::ActivationReason reason)
{
    Q_UNUSED(reason);
}

#pragma once

#include <QString>
#include <QSystemTrayIcon>

class QAction;
class QMenu;

// The application's icon in the system tray. Its menu is the way back to the window after it
// was closed (closing only hides it) and the way to quit. The icon only emits signals; the main
// window decides what they do. It does not show itself: its owner calls setVisible(true).
class KXSystemTrayIcon : public QSystemTrayIcon
{
    Q_OBJECT

public:
    // The two flags add the store entry and the setting entry.
    explicit KXSystemTrayIcon(bool showStore = true, bool showSetting = true, QObject *parent = nullptr);
    ~KXSystemTrayIcon() override;

signals:
    void sigShowKexora();
    // The store page to open; the tray always asks for "discover".
    void sigShowStore(const QString &defaultDisplay);
    void sigShowSetting();
    void sigCheckForUpdates();
    void sigConnectionReport();
    void sigShowMcpServer();
    void sigExitKexora();

private slots:
    // Clicking the icon only opens its menu, as the platform does; nothing else happens.
    void activatedSystemTrayIcon(QSystemTrayIcon::ActivationReason reason);

private:
    QMenu *m_menu = nullptr;
    QAction *m_showAction = nullptr;
    QAction *m_storeAction = nullptr;
    QAction *m_settingAction = nullptr;
    QAction *m_updateAction = nullptr;
    QAction *m_reportAction = nullptr;
    QAction *m_mcpAction = nullptr;
    QAction *m_exitAction = nullptr;
};

#include "app/kexora.h"

#include "account/kxdownloadprogresswidget.h"
#include "account/kxpurchasedcontent.h"
#include "account/kxuser.h"
#include "app/kxdebugger.h"
#include "app/kxnotificationwidget.h"
#include "app/kxpropertyanimationtips.h"
#include "app/kxtoolbarwidget.h"
#include "catalogue/kxactiontreewidget.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "common/windowplacement.h"
#include "edition/kxcoreconfiguration.h"
#include "images/kxiconlibrary.h"
#include "store/kxstore.h"
#include "store/kxstorecachehandler.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <QHBoxLayout>
#include <QPushButton>

// The store window and the two tool bars of the top row, which open the store, the settings
// dialog, the download list and whatever other windows are given an opener.

void Kexora::createToolbars(QHBoxLayout *topBarRow)
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    kxToolbarWidget = new KXToolbarWidget(m_kxUser, this);
    kxToolbarRightWidget = new KXToolbarRightWidget(m_kxUser, this);
    topBarRow->insertWidget(0, kxToolbarWidget);
    topBarRow->addWidget(kxToolbarRightWidget);

    const KXToolbarWidget::Visibility visibility = KXToolbarWidget::initialVisibility(edition);
    if (visibility.storeHidden)
        kxToolbarWidget->setStoreButtonHidden(*visibility.storeHidden);
    if (visibility.forumHidden)
        kxToolbarWidget->setForumButtonHidden(*visibility.forumHidden);
    if (visibility.tutorialsHidden)
        kxToolbarWidget->setTutorialsButtonHidden(*visibility.tutorialsHidden);
    kxToolbarWidget->updateStoreButtonHidden(Utilities::getCurrentDevice(), edition);

    connect(kxToolbarWidget, &KXToolbarWidget::sigShowKexoraStoreInterface, this, &Kexora::showStoreWindow);
    connect(kxToolbarWidget, &KXToolbarWidget::sigShowKexoraSettingInterface, this, &Kexora::showSettingWindow);
    kxPropertyAnimationTips = new KXPropertyAnimationTips(this);
    // Its height follows the texts it shows.
    kxPropertyAnimationTips->setFixedWidth(420);
    kxPropertyAnimationTips->updateLocation(size());
    if (m_kxUser) {
        KXPropertyAnimationTips *tips = kxPropertyAnimationTips;
        auto showTip = [tips](const QString &title, const QString &message, const QPixmap &icon, int time) {
            tips->showPropertyAnimationTips(title, message, icon, time);
        };
        connect(m_kxUser, &KXUser::sigCreateNotification, tips, showTip);
        connect(m_kxUser, &KXUser::sigCreateTmpNotification, tips, showTip);
    }
    // An action package opened from outside waits on the clipboard; the tip says where it goes.
    connect(this, &Kexora::sigActionPackageCopied, kxPropertyAnimationTips,
            [tips = kxPropertyAnimationTips](const QString &name, const QString &controller) {
                LanguageUtilities *language = LanguageUtilities::instance();
                const QString title = language
                                          ->getTranslation(QStringLiteral("TheOperationHasBeenCopiedToTheClipboard"),
                                                           QStringLiteral("“%1”操作已拷贝到剪贴板"))
                                          .arg(name);
                QString text;
                if (controller == QLatin1String("Keypad"))
                    text = language->getTranslation(QStringLiteral("YouCanPasteThisToAnyKey"),
                                                    QStringLiteral("你可将此粘贴到任意键"));
                else if (controller == QLatin1String("Knob"))
                    text = language->getTranslation(QStringLiteral("YouCanPasteThisToAnyKnob"),
                                                    QStringLiteral("你可将此粘贴到任意旋钮"));
                tips->showPropertyAnimationTips(title, text, QPixmap(QStringLiteral(":/images/success.png")), 3000);
            });

    kxNotificationWidget = new KXNotificationWidget(this);
    kxNotificationWidget->setMinimumSize(420, 240);
    kxNotificationWidget->resize(420, 240);
    kxNotificationWidget->updateLocation(size());
    KXNotificationWidget *centre = kxNotificationWidget;
    connect(kxToolbarRightWidget, &KXToolbarRightWidget::sigShowNotificationWidget, centre,
            &KXNotificationWidget::showNotificationWidget);
    connect(kxPropertyAnimationTips, &KXPropertyAnimationTips::sigShowNotificationWidget, centre,
            &KXNotificationWidget::showNotificationWidget);
    connect(centre, &KXNotificationWidget::sigClearUnreadMessageNotifications, kxToolbarRightWidget,
            &KXToolbarRightWidget::updateNotificationButtonState);
    if (m_kxUser) {
        connect(m_kxUser, &KXUser::sigLoadingMessageNotification, centre,
                &KXNotificationWidget::loadingMessageNotification);
        connect(m_kxUser, &KXUser::sigUpdateNotificationButtonState, kxToolbarRightWidget,
                &KXToolbarRightWidget::updateNotificationButtonState);
        connect(m_kxUser, &KXUser::sigCreateDownloadItem, centre, &KXNotificationWidget::addDownloadItem);
        connect(m_kxUser, &KXUser::sigUpdateDownloadProgress, centre, &KXNotificationWidget::updateDownloadProgress);
        connect(centre, &KXNotificationWidget::sigCancelDownload, m_kxUser, &KXUser::onCancelDownload);
    }

    if (kxDownloadProgressWidget)
        connect(kxToolbarRightWidget, &KXToolbarRightWidget::sigShowdownloadprogressWidget, kxDownloadProgressWidget,
                &KXDownloadProgressWidget::showDownloadProgressWidget);
}

KXStore *Kexora::storeWindow()
{
    return ensureStoreWindow();
}

KXStore *Kexora::ensureStoreWindow()
{
    if (m_kxStore)
        return m_kxStore;
    m_kxStore = new KXStore;
    m_kxStore->hide();
    // Top-level without a parent; it goes with the window.
    connect(this, &QObject::destroyed, m_kxStore, [store = QPointer<KXStore>(m_kxStore)] { delete store.data(); });
    KXStore *store = m_kxStore;
    connect(store, &KXStore::sigShowKexora, this, &Kexora::showKexora);
    // A new folder of a plugin is listed and started afresh, whether or not an older copy was
    // listed (the gate stopped that one before its folder was replaced).
    connect(store, &KXStore::sigLoadPlugin, this, &Kexora::updatePlugin);
    connect(store, &KXStore::sigUninstallPlugin, this, &Kexora::uninstallPlugin);
    connect(store, &KXStore::sigUninstallIconPack, this, &Kexora::uninstallIconPack);
    connect(store, &KXStore::sigUninstallScenes, this, &Kexora::uninstallScenes);
    connect(store, &KXStore::sigPrintLog, this, &Kexora::printToDebugger);
    if (kxActionTreeWidget) {
        connect(store, &KXStore::sigShowRedownloadedPlugin, kxActionTreeWidget, &KXActionTreeWidget::requestShowPlugin);
        connect(store, &KXStore::sigHideRedownloadedPlugin, kxActionTreeWidget, &KXActionTreeWidget::requestHidePlugin);
    }
    connect(store, &KXStore::sigLoadIconPack, this, &Kexora::loadIconPack);
    connect(store, &KXStore::sigSceneInstalled, this, &Kexora::tellSceneInstalled);
    return store;
}

void Kexora::tellSceneInstalled(const QString &title, const QString &became)
{
    const QString said = LanguageUtilities::instance()
                             ->getTranslation(QStringLiteral("StoreSceneInstalled"), QStringLiteral("“%1”已安装"))
                             .arg(title);
    // As the account's installs are told: a tip now, and a notice the bell keeps.
    KXPurchasedContent::saveLocalNotification(m_kxUser, title, became, QStringLiteral("success"),
                                              QDateTime::currentMSecsSinceEpoch(), said, QStringLiteral("scene"));
    if (kxPropertyAnimationTips)
        kxPropertyAnimationTips->showPropertyAnimationTips(said, became,
                                                           QPixmap(QStringLiteral(":/images/success.png")), 3000);
}

void Kexora::showStoreWindow(const QString &defaultDisplay)
{
    ensureStoreWindow();
    if (m_kxStore->isVisible()) {
        m_kxStore->activateWindow();
        m_kxStore->raise();
    } else {
        // It opens over the window it is asked from, as the other windows of the program do.
        WindowPlacement::centreOn(m_kxStore, this);
    }
    m_kxStore->loadStore(defaultDisplay);
    // The page brings the window forward when it starts loading; an unloadable page must not
    // leave the click without a window.
    m_kxStore->show();
}

void Kexora::storeFollowsDevice(const QString &modelKey)
{
    if (kxToolbarWidget)
        kxToolbarWidget->updateStoreButtonHidden(modelKey, KXCoreConfiguration::getSoftwareUUID());
    if (m_kxStore && m_kxStore->isVisible())
        m_kxStore->reloadStore();
}

void Kexora::closeStoreWindow()
{
    if (!m_kxStore)
        return;
    m_kxStore->releaseWebView();
    m_kxStore->close();
}

// ---- Removing store content ------------------------------------------------------------------

void Kexora::uninstallPlugin(const QString &kxPluginName, const QString &kxPluginPath)
{
    if (!kxActionTreeWidget)
        return;
    QString title;
    for (const QJsonValue &value : KXStoreCacheHandler::getDownloadedPluginsData(Utilities::getCurrentDevice())) {
        const QJsonObject record = value.toObject();
        if (record.value(QStringLiteral("fileName")).toString() == kxPluginName) {
            title = record.value(QStringLiteral("title")).toString();
            break;
        }
    }
    onUninstallUpdateKexoraStoreDownloadedData(QStringLiteral("plugins"), kxPluginName);
    // Another model still using the plugin keeps its folder; it is only hidden here.
    if (KXStoreCacheHandler::isDeletePluginDir(title, kxPluginName))
        kxActionTreeWidget->requestUninstallPlugin(kxPluginName, kxPluginPath);
    else
        kxActionTreeWidget->requestHidePlugin(kxPluginName, kxPluginPath);
}

void Kexora::onUninstallUpdateKexoraStoreDownloadedData(const QString &module, const QString &fileName)
{
    QJsonArray records;
    if (module == QLatin1String("plugins"))
        records = KXStoreCacheHandler::getDownloadedPluginsData(Utilities::getCurrentDevice());
    else if (module == QLatin1String("icons") || module == QLatin1String("music") || module == QLatin1String("sounds"))
        records = KXStoreCacheHandler::getDownloadedStoreCacheData(module, QString());
    QString title, localFile, serverFile;
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        if (record.value(QStringLiteral("fileName")).toString() == fileName) {
            title = record.value(QStringLiteral("title")).toString();
            localFile = record.value(QStringLiteral("localFile")).toString();
            serverFile = record.value(QStringLiteral("serverFile")).toString();
            break;
        }
    }
    KXStoreCacheHandler::updateStoreCacheData(module, title, fileName, localFile, serverFile,
                                              QStringLiteral("uninstall"));
    // Only a store page that shows is told; one opened later reads the record.
    if (m_kxStore && m_kxStore->isVisible() && !title.isEmpty())
        m_kxStore->sendMessage(QJsonObject{{QStringLiteral("kexoraStoreModule"), module},
                                           {QStringLiteral("kexoraStoreEvent"), QStringLiteral("uninstall")},
                                           {QStringLiteral("payload"), QJsonObject{{QStringLiteral("title"), title}}}});
}

void Kexora::uninstallIconPack(const QString &iconName, const QString &iconPath)
{
    Q_UNUSED(iconPath)
    // Only an entry of the icons folder is ever deleted, whatever the names say.
    if (!KXStore::isSafeItemName(iconName))
        return;
    const QString icons = Utilities::getKexoraIconsPath();
    // An open icon library drops the pack's section and stops reading its files first.
    if (m_iconLibrary)
        m_iconLibrary->requestUninstallIconPack(iconName, QDir::toNativeSeparators(icons));
    Utilities::deleteStoredPath(QDir::toNativeSeparators(icons + QLatin1Char('/') + iconName), icons);
}

void Kexora::uninstallScenes(const QString &scenesName, const QString &scenesPath)
{
    // Only a scene of the profile folder goes, whatever folder comes with the name.
    Q_UNUSED(scenesPath)
    if (!KXStore::isSafeItemName(scenesName))
        return;
    const QString profiles = Utilities::getKexoraProfilePath();
    Utilities::deleteStoredPath(QDir::toNativeSeparators(profiles + QLatin1Char('/') + scenesName), profiles);
}

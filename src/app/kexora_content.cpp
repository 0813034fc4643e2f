#include "app/kexora.h"

#include "account/kxpurchasedcontent.h"
#include "account/kxuser.h"
#include "canvas/kxactioncanvaswidget.h"
#include "plugin/kxpluginmanager.h"
#include "profile/kxprofilemanager.h"
#include "store/kxstorecachehandler.h"

#include <QFile>

// Purchased content reaches the libraries that own each kind: scenes the profile store, plugins
// the action list (which starts them), key-cap packs the current device view through the
// canvas. Icon packs and keyboard skins are announced by the account's signals for the icon
// library and the settings dialog.

void Kexora::wirePurchasedContent()
{
    if (!m_kxUser || m_purchasedContent)
        return;
    m_purchasedContent = new KXPurchasedContent(this);
    KXPurchasedContent::Hooks hooks;
    hooks.importScene = [](const QString &path) {
        // The store copies the package and removes it once it is a profile.
        if (!KXProfileManager::instance()->importProfile(path, true))
            QFile::remove(path);
    };
    hooks.stopPlugin = [](const QString &folderName, const QString &parentFolder) {
        if (KXPluginManager *manager = KXPluginManager::isInstancePointerRelease() ? nullptr : KXPluginManager::existingInstance())
            manager->onUninstallPlugin(folderName, parentFolder);
    };
    // A plugin the account installs or reinstalls starts over in the store's records.
    hooks.deletePluginCache = [](const QString &pluginName) { KXStoreCacheHandler::deletePluginCacheData(pluginName); };
    m_purchasedContent->setHooks(hooks);
    m_kxUser->setContentInstaller(m_purchasedContent);

    // A placed plugin folder is listed and started afresh, an older copy's rows replaced.
    connect(m_kxUser, &KXUser::sigLoadPlugin, this, &Kexora::updatePlugin);
    connect(m_kxUser, &KXUser::sigUpdatePlugin, this, &Kexora::updatePlugin);
    if (actionCanvasWidget)
        connect(m_kxUser, &KXUser::sigAddKeyPadPack, actionCanvasWidget, &KXActionCanvasWidget::sigAddKeyPadPack);
}

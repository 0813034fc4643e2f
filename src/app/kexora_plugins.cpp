#include "app/kexora.h"

#include "account/kxpurchasedcontent.h"
#include "account/kxuser.h"
#include "app/kxassembly.h"
#include "app/kxpropertyanimationtips.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/kxpluginserver.h"
#include "plugin/pluginserverservices.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QPixmap>
#include <QPointer>

// The plugin system inside the window: the server starts before the profile store, the manager
// loads the plugins in stage 4, the server's commands reach the canvas, and the canvas, its
// views and its cells reach the server and the manager.

namespace {

// What the canvas and its views ask of the plugin system, handed to the server the window
// installed; before that and after the server is released every call does nothing and lookups
// find nothing, so device events at start and at quit need no server.
class InstalledPluginServer final : public PluginCommandServices,
                                    public PluginConnectionServices,
                                    public PluginLampServices
{
public:
    void follow(KXPluginServer *server) { m_server = server; }
    KXPluginServer *server() const { return m_server; }

    void deviceDidConnect(const QString &pluginUUID, const QString &modelKey, const QString &name,
                          const QString &serialNumber) override
    {
        if (m_server)
            m_server->deviceDidConnect(pluginUUID, modelKey, name, serialNumber);
    }
    void lampDeviceDidConnect(const QString &pluginUUID, int vendorId, int productId,
                              const QString &serialNumber) override
    {
        if (m_server)
            m_server->lampDeviceDidConnect(pluginUUID, vendorId, productId, serialNumber);
    }
    void didReceiveSettings(const QString &recipient, const ActionAddress &address) override
    {
        if (m_server)
            m_server->didReceiveSettings(recipient, address);
    }
    void didReceiveGlobalSettings(const QString &recipient, const QJsonObject &settings) override
    {
        if (m_server)
            m_server->didReceiveGlobalSettings(recipient, settings);
    }
    void applicationDidLaunch(const QString &recipient, const QString &application) override
    {
        if (m_server)
            m_server->applicationDidLaunch(recipient, application);
    }
    RunningPlugin getPluginCode(const QString &pluginUUID, const QString &folderName,
                                const QString &folderPath) override
    {
        return m_server ? m_server->getPluginCode(pluginUUID, folderName, folderPath) : RunningPlugin();
    }
    QStringList applicationsToMonitor(const QString &actionUUID) override
    {
        return m_server ? m_server->applicationsToMonitor(actionUUID) : QStringList();
    }
    bool applicationIsLaunched(const QString &application) override
    {
        return m_server && m_server->applicationIsLaunched(application);
    }
    QJsonObject thirdPartyPluginData(const QString &pluginName) override
    {
        return m_server ? m_server->thirdPartyPluginData(pluginName) : QJsonObject();
    }
    QJsonObject privatePluginData(const QString &pluginName) override
    {
        return m_server ? m_server->privatePluginData(pluginName) : QJsonObject();
    }
    QStringList storeDeviceArray(const QString &pluginName) override
    {
        return m_server ? m_server->storeDeviceArray(pluginName) : QStringList();
    }
    QVariant globalSetting(const QString &folderName) override
    {
        return m_server ? m_server->globalSetting(folderName) : QVariant();
    }
    void setGlobalSetting(const QString &folderName, const QVariant &value) override
    {
        if (m_server)
            m_server->setGlobalSetting(folderName, value);
    }

    void onKeyBoardDeviceConnect(int productId, int vendorId) override
    {
        if (m_server)
            m_server->onKeyBoardDeviceConnect(productId, vendorId);
    }
    void deviceDidConnect(const QString &modelKey, const QString &name, const QString &serialNumber) override
    {
        if (m_server)
            m_server->deviceDidConnect(modelKey, name, serialNumber);
    }
    void deviceDidDisconnect(const QString &modelKey, const QString &serialNumber) override
    {
        if (m_server)
            m_server->deviceDidDisconnect(modelKey, serialNumber);
    }
    void lockScreen(const QString &modelKey, const QString &serialNumber) override
    {
        if (m_server)
            m_server->lockScreen(modelKey, serialNumber);
    }
    void unLockScreen(const QString &modelKey, const QString &serialNumber) override
    {
        if (m_server)
            m_server->unLockScreen(modelKey, serialNumber);
    }

    void deviceDidConnect(int vendorId, int productId, const QString &serialNumber) override
    {
        if (m_server)
            m_server->deviceDidConnect(vendorId, productId, serialNumber);
    }
    void deviceDidDisconnect(int vendorId, int productId, const QString &serialNumber) override
    {
        if (m_server)
            m_server->deviceDidDisconnect(vendorId, productId, serialNumber);
    }

private:
    QPointer<KXPluginServer> m_server;
};

InstalledPluginServer &installedServer()
{
    static InstalledPluginServer installed;
    return installed;
}

// A plugin as the user knows it: its manifest's name, else its folder's.
QString shownPluginName(KXPluginManager *manager, const QString &folderName)
{
    QString name = manager->getThirdPartyPluginData(folderName).value(QLatin1String("Name")).toString();
    if (name.isEmpty())
        name = manager->getPrivatePluginData(folderName).value(QLatin1String("Name")).toString();
    return name.trimmed().isEmpty() ? folderName : name.trimmed();
}

} // namespace

void Kexora::providePluginServer()
{
    InstalledPluginServer &installed = installedServer();
    KXServices::provide<PluginCommandServices>(&installed);
    KXServices::provide<PluginConnectionServices>(&installed);
    KXServices::provide<PluginLampServices>(&installed);
}

KXPluginServer *Kexora::installedPluginServer()
{
    return installedServer().server();
}

void Kexora::startPluginServer()
{
    KXPluginServer *server = KXPluginServer::instance();
    qInfo("KXPluginServer instance - end");
    if (server->isListening())
        qInfo().noquote() << "Plugin server listens on 127.0.0.1 port" << server->getServerPort();
}

void Kexora::loadPlugins()
{
    qInfo("init plugins mamnger ~~~~~~~~~~~~~");
    KXPluginManager *manager = KXPluginManager::instance(LanguageUtilities::instance());
    qInfo("init plugins mamnger  end ~~~~~~~~~~~~~");
    if (!manager) {
        // Only after a release in this process: the plugin system has shut down for good.
        qWarning("The plugin manager has been released; no plugins are loaded");
        return;
    }
    manager->setSoftwareUUID(KXCoreConfiguration::getSoftwareUUID());
    manager->setSoftwareCategory(KXCoreConfiguration::getCategory());
    // A plugin that does not run is told once, and again when it is given up: a notice the bell
    // keeps and a tip, neither of which takes the keyboard from where the user works.
    auto tell = [this](const QString &folderName, bool givenUp) {
        KXPluginManager *plugins = KXPluginManager::existingInstance();
        if (!plugins)
            return;
        LanguageUtilities *language = LanguageUtilities::instance();
        const QString name = shownPluginName(plugins, folderName);
        const QString title =
            givenUp
                ? language->getTranslation(QStringLiteral("PluginGivenUp"), QStringLiteral("插件“%1”已停止")).arg(name)
                : language->getTranslation(QStringLiteral("PluginDoesNotRun"), QStringLiteral("插件“%1”无法运行"))
                      .arg(name);
        const QString message =
            givenUp ? language
                          ->getTranslation(QStringLiteral("PluginGivenUpDetail"),
                                           QStringLiteral("该插件自启动以来已结束 %1 次，在应用程序重新启动或重新安装"
                                                          "该插件之前不会再启动。"))
                          .arg(KXPluginManager::maximumRestarts + 1)
                    : language->getTranslation(QStringLiteral("PluginDoesNotRunDetail"),
                                               QStringLiteral("插件程序无法启动，或在连接到应用程序之前就已结束。"));
        qInfo().noquote() << (givenUp ? "Told the user that the plugin was given up:"
                                      : "Told the user that the plugin does not run:")
                          << folderName;
        KXPurchasedContent::saveLocalNotification(m_kxUser, folderName, message, QStringLiteral("error"),
                                                  QDateTime::currentMSecsSinceEpoch(), title, QStringLiteral("plugin"));
        if (kxPropertyAnimationTips)
            kxPropertyAnimationTips->showPropertyAnimationTips(title, message,
                                                               QPixmap(QStringLiteral(":/images/error.png")), 5000);
    };
    // Queued: a program that cannot start is told while the window is still being built, and
    // the notice is heard once the bell and its list are there.
    connect(
        manager, &KXPluginManager::pluginDoesNotRun, this,
        [tell](const QString &folderName) { tell(folderName, false); }, Qt::QueuedConnection);
    connect(
        manager, &KXPluginManager::pluginGivenUp, this, [tell](const QString &folderName) { tell(folderName, true); },
        Qt::QueuedConnection);
    // The built-in plugins are listed first, then the installed ones are listed and started,
    // oldest first; the manager names each installed folder as the error information while it
    // reads and starts it.
    const int builtIn = int(manager->getPrivatePluginsData().size());
    manager->startBuiltInCodePlugins();
    manager->startThirdPartyPlugins();
    const int installed = int(manager->getThirdPartyPluginsData().size());
    qInfo().noquote()
        << QStringLiteral("Plugins listed: %1 built-in, %2 installed and started").arg(builtIn).arg(installed);
}

void Kexora::releasePluginServer()
{
    // The canvas's calls go nowhere from here on. The cells and views look the server up at
    // each call and stay as they are.
    installedServer().follow(nullptr);
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        server->setCommandHandler(nullptr);
    KXPluginServer::release();
}

void Kexora::releasePluginManager()
{
    KXPluginManager::release();
}

void Kexora::connectPluginServer(KXPluginServer *server, KXActionCanvasWidget *canvas)
{
    // The canvas takes the server's commands; a canvas that goes first lets go of the server.
    server->setCommandHandler(canvas);
    connect(canvas, &QObject::destroyed, server, [server, canvas] {
        if (server->getCommandHandler() == canvas)
            server->setCommandHandler(nullptr);
    });
}

void Kexora::installPluginServices(KXPluginServer *server)
{
    installedServer().follow(server);
    providePluginServer();
    // The cells and the strip's items find their plugins' folders and manifests through the
    // manager; their events already go to the server.
    KXAssembly::providePluginSystem(true);
}

void Kexora::uninstallPluginServices()
{
    installedServer().follow(nullptr);
    KXAssembly::providePluginSystem(false);
}

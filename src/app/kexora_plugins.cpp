#include "app/kexora.h"

#include "app/kxassembly.h"

#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/kxpluginserver.h"

#include <QWebSocket>
#include <QDebug>
#include <QDir>

// The plugin system inside the window: the server starts before the profile store, the manager
// loads the plugins in stage 4, the server's commands reach the canvas, and the canvas, its
// views and its cells reach the server and the manager.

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
    // The built-in plugins are listed first, then the installed ones are listed and started,
    // oldest first; the manager names each installed folder as the error information while it
    // reads and starts it.
    const int builtIn = int(manager->getPrivatePluginsData().size());
    manager->startBuiltInCodePlugins();
    manager->startThirdPartyPlugins();
    const int installed = int(manager->getThirdPartyPluginsData().size());
    qInfo().noquote() << QStringLiteral("Plugins listed: %1 built-in, %2 installed and started")
                             .arg(builtIn)
                             .arg(installed);
}

void Kexora::releasePluginServer()
{
    // The canvas holds the server by pointer: it lets go first. The cells and views look the
    // server up at each call and stay as they are.
    KXActionCanvasWidget::setPluginCommandServices(nullptr);
    KXActionCanvasWidget::setPluginConnectionServices(nullptr);
    KXActionCanvasWidget::setPluginLampServices(nullptr);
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
    KXActionCanvasWidget::setPluginCommandServices(server);
    KXActionCanvasWidget::setPluginConnectionServices(server);
    KXActionCanvasWidget::setPluginLampServices(server);
    // The cells and the strip's items find their plugins' folders and manifests through the
    // manager; their events already go to the server.
    KXAssembly::providePluginSystem(true);
}

void Kexora::uninstallPluginServices()
{
    KXActionCanvasWidget::setPluginCommandServices(nullptr);
    KXActionCanvasWidget::setPluginConnectionServices(nullptr);
    KXActionCanvasWidget::setPluginLampServices(nullptr);
    KXAssembly::providePluginSystem(false);
}

#include "app/kxassembly.h"

#include "account/kxpurchasedcontent.h"
#include "account/kxuserbutton.h"
#include "app/kexora.h"
#include "app/kxapplication.h"
#include "app/kxstartup.h"
#include "background/interfaces/screenbackgroundservices.h"
#include "background/kxriqualbackgroundstyle.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/builtinactionexecutor.h"
#include "cell/kxactioncanvaslabel.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdevicebackgrounddisplaywidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "images/kxactionpropertyinspectorlabel.h"
#include "inspector/forms/kxprofileforms.h"
#include "keyboard/yiflan8prowebwidget.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/volumecontroller.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/kxpluginserver.h"
#include "plugin/pluginneighbours.h"
#include "profileui/sceneuploaddialog.h"
#include "provisioning/kxdefaultprofileinstaller.h"
#include "store/kxstorecachehandler.h"
#include "update/kxconnecthelptipswidget.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QWebSocket>

#include <functional>
#include <utility>
#include <vector>

namespace {

// The store's records of what it installed, for which models, as the plugin system asks.
class StoreRecords final : public PluginStoreRecords
{
public:
    QStringList getDeviceArrayByPluginName(const QString &pluginName) const override
    {
        return KXStoreCacheHandler::getDeviceArrayByPluginName(pluginName);
    }
};

// The desktop's application monitor as the plugin system asks it; the window makes the monitor
// before any plugin starts and releases it when it quits.
class ApplicationMonitor final : public PluginApplicationMonitor
{
public:
    bool applicationIsLaunched(const QString &application) override
    {
        MonitorApplicationsTool *tool = MonitorApplicationsTool::existingInstance();
        return tool && tool->applicationIsLaunched(application);
    }
    void addMonitorApplication(const QString &uuid, const QStringList &applications) override
    {
        if (MonitorApplicationsTool *tool = MonitorApplicationsTool::existingInstance())
            tool->addMonitorApplication(uuid, applications);
    }
    void removeMonitorApplication(const QString &uuid) override
    {
        if (MonitorApplicationsTool *tool = MonitorApplicationsTool::existingInstance())
            tool->removeMonitorApplication(uuid);
    }
};

// A device's default background video: the background editor carries it over to the device's
// stored background.
void applyDefaultBackgroundVideo(const QString &video, const QString &modelKey, const QString &serialNumber)
{
    auto *editor = new KXRiqualBackGroundStyle(nullptr);
    editor->setSelectArea(2);
    editor->InitImage(video);
    editor->onSetDefautFile(modelKey, serialNumber);
    editor->deleteLater();
}

// The signed-in account as plugins learn it, sent to every running plugin.
void tellPluginsTheUser()
{
    KXPluginServer *server = KXPluginServer::existingInstance();
    KXPluginManager *manager =
        KXPluginManager::isInstancePointerRelease() ? nullptr : KXPluginManager::existingInstance();
    if (!server || !manager)
        return;
    KXPluginServer::UserInfo user;
    user.signedIn = KXUserButton::isLoginState;
    user.imageUrl = KXUserButton::loginImageUrl;
    user.name = KXUserButton::loginName;
    user.id = KXUserButton::loginID;
    server->setUserInfo(user);
    const QHash<QString, PluginCode> plugins = manager->getAllPluginCode();
    for (const PluginCode &code : plugins) {
        if (code.webSocket && !code.isPropertyInspector)
            server->sendUserInfo(code.webSocket, QString(), 0);
    }
}

// One interface a lower layer declares, and whether production filled it.
struct Interface
{
    const char *name;
    std::function<bool(const Kexora *window)> filled;
    bool needsWindow = false;
};

template<typename Function>
bool set(const Function &function)
{
    return bool(function);
}

std::vector<Interface> declaredInterfaces()
{
    using View = KXDeviceDisplayWidget;
    using Strip = KXActionTouchBarWidget;
    using Cell = KXActionCanvasLabel;
    using Canvas = KXActionCanvasWidget;
    using Executor = BuiltinActionExecutor;
    std::vector<Interface> all = {
        // Device views.
        {"KXDeviceDisplayWidget::Services::installDefaultBackgroundVideo",
         [](const Kexora *) { return set(View::services().installDefaultBackgroundVideo); }},
        {"KXDeviceDisplayWidget::Services::microphoneVolume",
         [](const Kexora *) { return set(View::services().microphoneVolume); }},
        {"KXDeviceDisplayWidget::Services::createPageBar",
         [](const Kexora *) { return set(View::services().createPageBar); }, true},
        {"KXDeviceDisplayWidget::Services::showConnectionHelp",
         [](const Kexora *) { return set(View::services().showConnectionHelp); }, true},
        {"KXDeviceDisplayWidget::ReportServices::fullScreenKeyDown",
         [](const Kexora *) { return set(View::reportServices().fullScreenKeyDown); }, true},
        {"KXDeviceDisplayWidget::ReportServices::webCommands",
         [](const Kexora *) { return set(View::reportServices().webCommands); }, true},
        {"KXDeviceDisplayWidget::ReportServices::deviceSendToWeb",
         [](const Kexora *) { return set(View::reportServices().deviceSendToWeb); }, true},
        {"KXDeviceDisplayWidget::ReportServices::updateBackground",
         [](const Kexora *) { return set(View::reportServices().updateBackground); }, true},
        {"KXDeviceDisplayWidget::ReportServices::openMediaUploadWindow",
         [](const Kexora *) { return set(View::reportServices().openMediaUploadWindow); }, true},
        {"KXDeviceDisplayWidget::PluginServices::appendBackgroundDeviceSocket",
         [](const Kexora *) { return set(View::pluginServices().appendBackgroundDeviceSocket); }, true},
        {"KXDeviceDisplayWidget::PluginServices::isPluginActionConnected",
         [](const Kexora *) { return set(View::pluginServices().isPluginActionConnected); }, true},
        {"KXDeviceDisplayWidget::PluginServices::pressCell",
         [](const Kexora *) { return set(View::pluginServices().pressCell); }, true},
        {"KXDeviceDisplayWidget::PluginServices::propertyInspectorVisible",
         [](const Kexora *) { return set(View::pluginServices().propertyInspectorVisible); }, true},
        {"KXDeviceDisplayWidget::PluginServices::startCarousel",
         [](const Kexora *) { return set(View::pluginServices().startCarousel); }, true},
        {"KXDeviceDisplayWidget::KeyboardServices::osChoice",
         [](const Kexora *) { return set(View::keyboardServices().osChoice); }, true},
        {"KXDeviceDisplayWidget::KeyboardServices::setOsChoice",
         [](const Kexora *) { return set(View::keyboardServices().setOsChoice); }, true},
        {"KXDeviceDisplayWidget::KeyboardServices::currentSkinImagePaths",
         [](const Kexora *) { return set(View::keyboardServices().currentSkinImagePaths); }, true},
        {"KXDeviceDisplayWidget::AnimationServices::carousel",
         [](const Kexora *) { return set(View::animationServices().carousel); }, true},
        {"KXDeviceDisplayWidget::AnimationServices::commandKeyHeld",
         [](const Kexora *) { return set(View::animationServices().commandKeyHeld); }, true},
        {"KXDeviceDisplayWidget::AnimationServices::showSelectActionTips",
         [](const Kexora *) { return set(View::animationServices().showSelectActionTips); }, true},
        {"KXDeviceBackGroundDisplayWidget::setMenuHandler",
         [](const Kexora *) { return KXDeviceBackGroundDisplayWidget::hasMenuHandler(); }, true},
        // Touch strips.
        {"KXActionTouchBarWidget::ItemServices::composedImage",
         [](const Kexora *) { return set(Strip::itemServices().composedImage); }, true},
        {"KXActionTouchBarWidget::ItemServices::setPressedLook",
         [](const Kexora *) { return set(Strip::itemServices().setPressedLook); }, true},
        {"KXActionTouchBarWidget::ItemServices::keyDown",
         [](const Kexora *) { return set(Strip::itemServices().keyDown); }, true},
        {"KXActionTouchBarWidget::ItemServices::keyUp",
         [](const Kexora *) { return set(Strip::itemServices().keyUp); }, true},
        {"KXActionTouchBarWidget::ItemServices::setPluginFilePath",
         [](const Kexora *) { return set(Strip::itemServices().setPluginFilePath); }, true},
        {"KXActionTouchBarWidget::ItemServices::dropOnItem",
         [](const Kexora *) { return set(Strip::itemServices().dropOnItem); }, true},
        {"KXActionTouchBarWidget::ItemServices::copyRecords",
         [](const Kexora *) { return set(Strip::itemServices().copyRecords); }, true},
        {"KXActionTouchBarWidget::ItemServices::sendSettingsToPlugin",
         [](const Kexora *) { return set(Strip::itemServices().sendSettingsToPlugin); }, true},
        {"KXActionTouchBarWidget::ItemServices::privatePluginsData",
         [](const Kexora *) { return set(Strip::itemServices().privatePluginsData); }, true},
        // Key cells and the actions they run.
        {"BuiltinActionExecutor::Services::keyPressReport",
         [](const Kexora *) { return set(Executor::services().keyPressReport); }, true},
        {"BuiltinActionExecutor::Services::keyReleaseReports",
         [](const Kexora *) { return set(Executor::services().keyReleaseReports); }, true},
        {"BuiltinActionExecutor::Services::consumerKeyReport",
         [](const Kexora *) { return set(Executor::services().consumerKeyReport); }, true},
        {"BuiltinActionExecutor::Services::keyboardSleep",
         [](const Kexora *) { return set(Executor::services().keyboardSleep); }, true},
        {"BuiltinActionExecutor::Services::lightingBrightness",
         [](const Kexora *) { return set(Executor::services().lightingBrightness); }, true},
        {"BuiltinActionExecutor::Services::lightingSpeed",
         [](const Kexora *) { return set(Executor::services().lightingSpeed); }, true},
        {"BuiltinActionExecutor::Services::lightingMode",
         [](const Kexora *) { return set(Executor::services().lightingMode); }, true},
        {"BuiltinActionExecutor::Services::keyboardSystem",
         [](const Kexora *) { return set(Executor::services().keyboardSystem); }, true},
        {"BuiltinActionExecutor::Services::isExecutionSuspended",
         [](const Kexora *) { return set(Executor::services().isExecutionSuspended); }, true},
        {"BuiltinActionExecutor::Services::startMultiAction",
         [](const Kexora *) { return set(Executor::services().startMultiAction); }, true},
        {"BuiltinActionExecutor::Services::stopMultiAction",
         [](const Kexora *) { return set(Executor::services().stopMultiAction); }, true},
        {"BuiltinActionExecutor::Services::multiActionSafe",
         [](const Kexora *) { return set(Executor::services().multiActionSafe); }, true},
        {"BuiltinActionExecutor::Services::keyboardLight",
         [](const Kexora *) { return set(Executor::services().keyboardLight); }, true},
        {"BuiltinActionExecutor::Services::keyboardSystemChoice",
         [](const Kexora *) { return set(Executor::services().keyboardSystemChoice); }, true},
        {"BuiltinActionExecutor::Services::setKeyboardSystemChoice",
         [](const Kexora *) { return set(Executor::services().setKeyboardSystemChoice); }, true},
        {"KXActionCanvasLabel::PluginSystem::findPluginPathByUUID",
         [](const Kexora *) { return set(Cell::pluginSystem().findPluginPathByUUID); }, true},
        {"KXActionCanvasLabel::PluginSystem::findActionDataFromPluginByUUID",
         [](const Kexora *) { return set(Cell::pluginSystem().findActionDataFromPluginByUUID); }, true},
        {"KXActionCanvasLabel::PluginSystem::isPluginRemoved",
         [](const Kexora *) { return set(Cell::pluginSystem().isPluginRemoved); }, true},
        {"KXActionCanvasLabel::PluginSystem::closeInspectorConnection",
         [](const Kexora *) { return set(Cell::pluginSystem().closeInspectorConnection); }, true},
        {"KXActionCanvasLabel::setMultiActionStepExecutor",
         [](const Kexora *) { return Cell::hasMultiActionStepExecutor(); }, true},
        {"KXActionCanvasLabel::setKnobHotkeyKeys", [](const Kexora *) { return Cell::hasKnobHotkeyKeys(); }, true},
        {"KXActionCanvasLabel::setHardwareKeyDown", [](const Kexora *) { return Cell::hasHardwareKeyDown(); }, true},
        {"KXActionCanvasLabel::setItemActionRunner", [](const Kexora *) { return Cell::hasItemActionRunner(); }, true},
        // The canvas and the plugin system.
        {"KXActionCanvasWidget::setPluginCommandServices",
         [](const Kexora *) { return Canvas::pluginCommandServices() != nullptr; }, true},
        {"KXActionCanvasWidget::setPluginConnectionServices",
         [](const Kexora *) { return Canvas::pluginConnectionServices() != nullptr; }, true},
        {"KXActionCanvasWidget::setPluginLampServices",
         [](const Kexora *) { return Canvas::pluginLampServices() != nullptr; }, true},
        {"KXActionCanvasWidget::setWindowServices",
         [](const Kexora *window) { return window->actionCanvas() && window->actionCanvas()->windowServices(); }, true},
        {"KXPluginManager::setStoreRecords", [](const Kexora *) { return KXPluginManager::storeRecords() != nullptr; }},
        {"KXPluginManager::setApplicationMonitor",
         [](const Kexora *) { return KXPluginManager::applicationMonitor() != nullptr; }},
        // Feature windows.
        {"KXProfileSwitchForm::setServices (connectedDevices)",
         [](const Kexora *) { return set(KXProfileSwitchForm::services().connectedDevices); }, true},
        {"KXProfileSwitchForm::setServices (profilePanelList)",
         [](const Kexora *) { return set(KXProfileSwitchForm::services().profilePanelList); }, true},
        {"SceneUploadDialog::Services::isConfigured",
         [](const Kexora *) { return set(SceneUploadDialog::services().isConfigured); }, true},
        {"SceneUploadDialog::Services::isSignedIn",
         [](const Kexora *) { return set(SceneUploadDialog::services().isSignedIn); }, true},
        {"SceneUploadDialog::Services::userToken",
         [](const Kexora *) { return set(SceneUploadDialog::services().userToken); }, true},
        {"SceneUploadDialog::Services::userName",
         [](const Kexora *) { return set(SceneUploadDialog::services().userName); }, true},
        {"SceneUploadDialog::Services::userAvatar",
         [](const Kexora *) { return set(SceneUploadDialog::services().userAvatar); }, true},
        {"SceneUploadDialog::Services::post", [](const Kexora *) { return set(SceneUploadDialog::services().post); }, true},
        {"SceneUploadDialog::Services::putFile",
         [](const Kexora *) { return set(SceneUploadDialog::services().putFile); }, true},
        {"SceneUploadDialog::Services::currentDeviceImage",
         [](const Kexora *) { return set(SceneUploadDialog::services().currentDeviceImage); }, true},
        {"SceneUploadDialog::Services::openServicePage",
         [](const Kexora *) { return set(SceneUploadDialog::services().openServicePage); }, true},
        {"KeyboardWebBundle::Transfer::fetchDocument",
         [](const Kexora *) { return set(KeyboardWebBundle::transfer().fetchDocument); }, true},
        {"KeyboardWebBundle::Transfer::fetchFile",
         [](const Kexora *) { return set(KeyboardWebBundle::transfer().fetchFile); }, true},
        {"ScreenBackgrounds::StoreServices::saveVedioJson",
         [](const Kexora *) { return set(ScreenBackgrounds::storeServices().saveVedioJson); }, true},
        {"ScreenBackgrounds::StoreServices::saveVedioJsonFullScreen",
         [](const Kexora *) { return set(ScreenBackgrounds::storeServices().saveVedioJsonFullScreen); }, true},
        {"ScreenBackgrounds::StoreServices::saveVedioJsonImage",
         [](const Kexora *) { return set(ScreenBackgrounds::storeServices().saveVedioJsonImage); }, true},
        {"ScreenBackgrounds::StoreServices::clearArea",
         [](const Kexora *) { return set(ScreenBackgrounds::storeServices().clearArea); }, true},
        {"ScreenBackgrounds::StoreServices::clearFull",
         [](const Kexora *) { return set(ScreenBackgrounds::storeServices().clearFull); }, true},
        {"ScreenBackgrounds::StoreServices::setCellBackground",
         [](const Kexora *) { return set(ScreenBackgrounds::storeServices().setCellBackground); }, true},
        {"KXActionPropertyInspectorLabel::setScreenshotBoxesProvider",
         [](const Kexora *) { return KXActionPropertyInspectorLabel::hasScreenshotBoxesProvider(); }, true},
        {"KXConnectHelpTipsWidget::setAutomaticDetectionFollower",
         [](const Kexora *) { return KXConnectHelpTipsWidget::hasAutomaticDetectionFollower(); }, true},
        {"KXDefaultProfileInstaller::setVideoApplier",
         [](const Kexora *) { return KXDefaultProfileInstaller::instance()->hasVideoApplier(); }},
        {"KXUserButton::setPluginNotifier", [](const Kexora *) { return KXUserButton::hasPluginNotifier(); }},
        {"KXPurchasedContent::Hooks::importScene",
         [](const Kexora *window) {
             return window->purchasedContent() && set(window->purchasedContent()->hooks().importScene);
         },
         true},
        {"KXPurchasedContent::Hooks::stopPlugin",
         [](const Kexora *window) {
             return window->purchasedContent() && set(window->purchasedContent()->hooks().stopPlugin);
         },
         true},
        {"KXPurchasedContent::Hooks::deletePluginCache",
         [](const Kexora *window) {
             return window->purchasedContent() && set(window->purchasedContent()->hooks().deletePluginCache);
         },
         true},
        // The window's own neighbours.
        {"Kexora::Services::checkFirmwareInBackground",
         [](const Kexora *) { return set(Kexora::services().checkFirmwareInBackground); }},
        {"Kexora::Services::calibrateDevice", [](const Kexora *) { return set(Kexora::services().calibrateDevice); }, true},
        {"Kexora::Services::importCurrentDefaultProfile",
         [](const Kexora *) { return set(Kexora::services().importCurrentDefaultProfile); }},
        {"Kexora::Services::importDefaultProfile",
         [](const Kexora *) { return set(Kexora::services().importDefaultProfile); }},
        {"Kexora::Services::clearCellClipboard",
         [](const Kexora *) { return set(Kexora::services().clearCellClipboard); }},
    };
    return all;
}

} // namespace

namespace KXAssembly {

void installProductionServices()
{
    Kexora::installProvisioningServices();
    Kexora::installUpdateServices();

    // The plugin system reads the store's records and watches the applications plugins name.
    static StoreRecords storeRecords;
    KXPluginManager::setStoreRecords(&storeRecords);
    static ApplicationMonitor applicationMonitor;
    KXPluginManager::setApplicationMonitor(&applicationMonitor);

    // A device seen for the first time, or its default profiles, bring a background video.
    KXDefaultProfileInstaller::instance()->setVideoApplier(&applyDefaultBackgroundVideo);
    KXDeviceDisplayWidget::Services view = KXDeviceDisplayWidget::services();
    view.installDefaultBackgroundVideo = [](const QString &modelKey, const QString &serialNumber,
                                            const QString &video) {
        applyDefaultBackgroundVideo(video, modelKey, serialNumber);
    };
    view.microphoneVolume = [] { return VolumeController().getMicrophoneVolume(); };
    KXDeviceDisplayWidget::setServices(view);

    // Another device became current: a cell copied from the last one is not pasted here.
    Kexora::services().clearCellClipboard = &KXActionCanvasLabel::clearCopiedCell;
    // A sign-in from the web page reaches the running plugins.
    KXUserButton::setPluginNotifier(&tellPluginsTheUser);
}

QStringList unfilledInterfaces(const Kexora *window)
{
    QStringList unfilled;
    for (const Interface &interface : declaredInterfaces()) {
        if (interface.needsWindow && !window)
            continue;
        if (!interface.filled(window))
            unfilled.append(QString::fromLatin1(interface.name));
    }
    return unfilled;
}

void reportUnfilledInterfaces(const Kexora *window)
{
    const QStringList unfilled = unfilledInterfaces(window);
    if (unfilled.isEmpty())
        return;
    const QString text = QStringLiteral("Interfaces that production left unfilled: ") + unfilled.join(QStringLiteral(", "));
#ifdef QT_DEBUG
    qFatal("%s", qPrintable(text));
#else
    qWarning().noquote() << text;
#endif
}

std::unique_ptr<Kexora> buildMainWindow(QApplication *app, QCefContext *context)
{
    installProductionServices();
    if (app)
        KXStartup::applyDarkLook();
    auto window = std::make_unique<Kexora>();
    Kexora *raw = window.get();
    if (app)
        app->installEventFilter(raw);
    raw->setGlobalCefContext(context);
    if (auto *own = qobject_cast<KXApplication *>(app)) {
        QObject::connect(own, &KXApplication::receivedMessage, raw,
                         [raw](const QByteArray &message) { raw->restoreWindow(QString::fromUtf8(message)); });
        QObject::connect(own, &KXApplication::pressedWindow, raw, &Kexora::pressedWindow);
    }
    // The tray keeps the program running while the window is hidden.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    reportUnfilledInterfaces(raw);
    return window;
}

} // namespace KXAssembly

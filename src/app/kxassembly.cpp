#include "app/kxassembly.h"

#include "common/downloader.h"
#include "account/kxhttprequest.h"
#include "account/purchasedcontentlibraries.h"
#include "account/kxuserbutton.h"
#include "account/kxuserinfoanddeviceinfoupload.h"
#include "account/pluginaccountnotice.h"
#include "app/crashreportconsent.h"
#include "app/heldstorerequests.h"
#include "app/kexora.h"
#include "app/kxapplication.h"
#include "app/kxstartup.h"
#include "app/windowneighbours.h"
#include "background/kxriqualbackgroundstyle.h"
#include "canvas/canvaswindowservices.h"
#include "canvas/inputlogreading.h"
#include "canvas/kxactioncanvaswidget.h"
#include "catalogue/kxactiontreewidget.h"
#include "catalogue/shownviewpages.h"
#include "cell/cellpluginsystem.h"
#include "cell/cellinputoperations.h"
#include "cell/cellpluginoperations.h"
#include "cell/cellrunner.h"
#include "cell/cellrunservices.h"
#include "cell/executionservices.h"
#include "cell/kxactioncanvaslabel.h"
#include "cell/mediaplayers.h"
#include "common/kxservices.h"
#include "common/packagegate.h"
#include "common/serviceaddress.h"
#include "common/utilities_account.h"
#include "controls/hotkeychecker.h"
#include "device/keyboardskinimages.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdevicebackgrounddisplaywidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "device/stripitemcells.h"
#include "device/cellkeyimages.h"
#include "device/deviceexecutionservices.h"
#include "device/viewservices.h"
#include "images/screenshotboxessource.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "inspector/forms/profileswitchwindow.h"
#include "keyboard/keyboardbundletransfer.h"
#include "inspector/forms/kxprofileforms.h"
#include "inspector/forms/kxstreamingactions.h"
#include "keyboard/kxreplacewidget.h"
#include "keyboard/yiflan8prokeycapskinwidget.h"
#include "keyboard/yiflan8prowebwidget.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/volumecontroller.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/kxpluginserver.h"
#include "plugin/pluginaccesstokens.h"
#include "plugin/pluginneighbours.h"
#include "profile/kxprofilemanager.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxpages.h"
#include "settings/kxsetting.h"
#include "settings/pluginpackageinstaller.h"
#include "store/kxstore.h"
#include "store/kxstorecachehandler.h"
#include "streaming/obspropertyinspector.h"
#include "upload/bootlogostages.h"
#include "upload/kxgifdisplaylabel.h"
#include "upload/backgroundareamenu.h"
#include "upload/kxgiforpicturelabel.h"
#include "update/automaticdetectionfollower.h"
#include "upload/storedbackgrounds.h"
#include "update/kxconnecthelptipswidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWebSocket>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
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
    QString recordsFile() const override { return KXStoreCacheHandler::storeCacheFilePath(); }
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

// The plugin manager that runs stops the plugin of a folder about to be replaced.
class RunningPluginHost final : public PackageGate::PluginHost
{
public:
    void stopPlugin(const QString &folderName, const QString &parentFolder) override
    {
        if (KXPluginManager::isInstancePointerRelease())
            return;
        if (KXPluginManager *manager = KXPluginManager::existingInstance())
            manager->stopPlugin(folderName, parentFolder);
    }
};

// The keyboard page fetches its bundle updates through the downloader.
class DownloaderBundleTransfer final : public KeyboardBundleTransfer
{
public:
    void fetchDocument(const QString &address, QObject *context, std::function<void(const QByteArray &)> done) override
    {
        Downloader::requestDocument(address, context,
                                    [done = std::move(done)](const QByteArray &body, QNetworkReply::NetworkError) {
                                        done(body);
                                    });
    }
    void fetchFile(const QString &address, const QString &target, const QString &sha256, QObject *context,
                   std::function<void(bool)> done) override
    {
        Downloader::requestFile(address, target, sha256, context, std::move(done));
    }
};

// The window's half of running key actions: a routine that may not run is reported over the
// window, and the keyboard system is the settings dialog's choice.
class WindowExecutionServices final : public RoutineSafety, public KeyboardSystemChoice
{
public:
    void follow(Kexora *window) { m_window = window; }

    bool mayRun(KXActionCanvasLabel *cell) override
    {
        if (HotKeyChecker::safe(cell))
            return true;
        HotKeyChecker::showRoutineIncompleteWarning(m_window);
        return false;
    }
    QString current() const override
    {
        const KXSetting *settings = m_window ? m_window->settingsDialog() : nullptr;
        return settings ? settings->osComboBox()->currentText() : QString();
    }
    void choose(const QString &choice) override
    {
        if (KXSetting *settings = m_window ? m_window->settingsDialog() : nullptr)
            settings->osComboBox()->setCurrentText(choice);
    }

private:
    QPointer<Kexora> m_window;
};

// Follows the window that is made; without one, each service goes without the window's part.
class FollowsWindow
{
public:
    void follow(Kexora *window) { m_window = window; }

protected:
    QPointer<Kexora> m_window;
};

// The keypads the window has connected, which starting plugins are told of; none once the
// window is gone.
class WindowKeypads final : public FollowsWindow, public PluginKeypads
{
public:
    QList<QPair<QString, QString>> connectedKeypads() const override
    {
        return m_window ? m_window->connectedKeypads() : QList<QPair<QString, QString>>();
    }
};

// The profile switch form's devices and profile list are the window's; none once it is gone.
class WindowProfileSwitch final : public FollowsWindow, public ProfileSwitchWindow
{
public:
    QList<QPair<QString, QString>> connectedDevices() const override
    {
        return m_window ? m_window->connectedKeypads() : QList<QPair<QString, QString>>();
    }
    QList<ProfileInformation> profilePanelList() const override
    {
        if (!m_window || !m_window->profilePanel())
            return {};
        return m_window->profilePanel()->getProfileInformationList();
    }
};

// What the canvas asks of the window and its panels; once the window is gone the screen counts
// as unlocked and the rest is left out.
class WindowCanvasServices final : public FollowsWindow, public CanvasWindowServices
{
public:
    bool isScreenLock() const override { return m_window && m_window->isScreenLock(); }
    void importDefaultProfiles(const QString &modelKey, const QString &serialNumber) override
    {
        if (m_window)
            m_window->importDefaultProfiles(modelKey, serialNumber);
    }
    int currentProfileEntryPosition() override { return m_window ? m_window->currentProfileEntryPosition() : -1; }
    void clickCurrentProfileEntry() override
    {
        if (m_window)
            m_window->clickCurrentProfileEntry();
    }
    void upDateBackGroundUI(KXDeviceDisplayWidget *view) override
    {
        if (m_window)
            m_window->upDateBackGroundUI(view);
    }
    void upDateBackGroundVedio(KXDeviceDisplayWidget *view) override
    {
        if (m_window)
            m_window->upDateBackGroundVedio(view);
    }
    void restartBackgroundVideo(KXDeviceDisplayWidget *view) override
    {
        if (m_window)
            m_window->restartBackgroundVideo(view);
    }
};

// The icon well's screenshot options are the settings dialog's boxes, read when a menu opens.
class SettingsScreenshotBoxes final : public FollowsWindow, public ScreenshotBoxesSource
{
public:
    ScreenshotBoxes screenshotBoxes() override
    {
        ScreenshotBoxes boxes;
        if (KXSetting *settings = m_window ? m_window->settingsDialog() : nullptr) {
            boxes.proportional = settings->proportionalScalingCheckBox();
            boxes.rounded = settings->roundedCornersCheckBox();
            boxes.circular = settings->circularScreenshotCheckBox();
        }
        return boxes;
    }
};

// Refusals and questions about packages show above the window while it lives.
class WindowPackageGate final : public FollowsWindow, public PackageGate::Window
{
public:
    QWidget *window() override { return m_window.data(); }
};

// The settings dialog calibrates a keypad.
class SettingsCalibration final : public FollowsWindow, public DeviceCalibration
{
public:
    void calibrate(KXDevice *device) override
    {
        if (KXSetting *settings = m_window ? m_window->settingsDialog() : nullptr)
            settings->calibrateFunction(device);
    }
};

// The key cells keep the clipboard of a copied cell.
class CopiedCellClipboard final : public CellClipboard
{
public:
    void clear() override { KXActionCanvasLabel::clearCopiedCell(); }
};

// The settings dialog's detection box follows the connection wizard's.
class SettingsDetectionFollower final : public FollowsWindow, public AutomaticDetectionFollower
{
public:
    void automaticDetectionChanged() override
    {
        if (KXSetting *settings = m_window ? m_window->settingsDialog() : nullptr)
            settings->updateAutomaticallyDetectState();
    }
};

// The action list installs the plugin packages of the settings' Plugins page.
class CataloguePluginInstaller final : public FollowsWindow, public PluginPackageInstaller
{
public:
    bool isReady() const override { return m_window && m_window->actionCatalogue(); }
    bool install(const QString &packagePath) override
    {
        KXActionTreeWidget *tree = m_window ? m_window->actionCatalogue() : nullptr;
        return tree && tree->importThirdPartyPlugins(packagePath);
    }
};

// The input lines are built only while the window's debug window exists and shows them.
class DebuggerInputLogReading final : public FollowsWindow, public InputLogReading
{
public:
    bool isInputLogRead() const override { return m_window && m_window->readsInputLog(); }
};

// The strip's items are key cells: while the window is there they compose, press, run, copy and
// take drops as cells do, and an action dropped onto the strip becomes its new item through the
// cell's own adding. While the plugin system is installed their plugins hear of them through the
// running plugin server, and the built-in plugins are the running manager's.
class WindowStripItemCells final : public FollowsWindow, public StripItemCells
{
public:
    void setPluginsInstalled(bool installed) { m_plugins = installed; }

    QImage composedImage(KXActionCanvasLabel *item) override
    {
        return m_window ? item->picture().getThisImage(false) : KXActionTouchBarWidget::shownImage(item);
    }
    void setPressedLook(KXActionCanvasLabel *item, bool down) override
    {
        if (m_window)
            item->runner().onKeyDown(down);
    }
    void keyDown(KXActionCanvasLabel *item) override
    {
        if (m_window)
            item->runner().performActionKeyDown();
    }
    void keyUp(KXActionCanvasLabel *item) override
    {
        if (m_window)
            item->runner().performActionKeyUp();
    }
    void setPluginFilePath(KXActionCanvasLabel *item, const QString &folder) override
    {
        if (m_window)
            item->record().setPluginFilePath(folder);
    }
    bool takesDrops() const override { return m_window; }
    void dropOnItem(KXActionCanvasLabel *item, QDropEvent *event) override
    {
        if (m_window && item->addDraggedAction(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void copyRecords(KXActionCanvasLabel *item, QList<QMimeData *> *records) override
    {
        if (m_window)
            item->MultiMyCopy(records);
    }
    void sendSettingsToPlugin(KXActionCanvasLabel *item) override
    {
        if (KXPluginServer *plugins = m_plugins ? KXPluginServer::existingInstance() : nullptr)
            plugins->didReceiveSettings(QString(), item->runner().actionAddress());
    }
    QHash<QString, QJsonObject> privatePluginsData() override
    {
        KXPluginManager *manager = !m_plugins || KXPluginManager::isInstancePointerRelease()
                                       ? nullptr
                                       : KXPluginManager::existingInstance();
        return manager ? manager->getPrivatePluginsData() : QHash<QString, QJsonObject>();
    }
    int deviceProfileCount(const QString &modelKey, const QString &serialNumber) override
    {
        return int(KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(modelKey, serialNumber).size());
    }

private:
    std::atomic<bool> m_plugins{false};
};

// The cells find their plugins' folders and manifests through the running plugin manager while
// the plugin system is installed; their events go to the server. An OBS key pressed while OBS
// Studio is away shows its alert; before the first window the OBS keys go ahead.
class WindowPluginSystem final : public PluginServerCells
{
public:
    void follow(Kexora *window)
    {
        m_window = window;
        if (window)
            m_hadWindow = true;
    }
    void setInstalled(bool installed) { m_installed = installed; }

    QString findPluginPathByUUID(const QString &uuid) override
    {
        KXPluginManager *manager = runningManager();
        return manager ? manager->findPluginPathByUUID(uuid) : QString();
    }
    QJsonObject findActionDataFromPluginByUUID(const QString &uuid) override
    {
        KXPluginManager *manager = runningManager();
        return manager ? manager->findActionDataFromPluginByUUID(uuid) : QJsonObject();
    }
    // Without a manager nothing is known of the plugins, so nothing counts as removed.
    bool isPluginRemoved(const QString &modelKey, const QString &uuid) override
    {
        return !uuid.isEmpty() && runningManager() && KXPluginManager::isPluginRemoved(modelKey, uuid);
    }
    // The inspector page of a deleted action loses its connection (normal closure).
    void closeInspectorConnection(const QString &context) override
    {
        KXPluginManager *manager = runningManager();
        if (!manager || context.isEmpty())
            return;
        const PluginCode code = manager->getPluginCode(context);
        if (code.webSocket)
            code.webSocket->close(QWebSocketProtocol::CloseCodeNormal, QString());
    }
    bool isObsConnected() override
    {
        if (!m_hadWindow)
            return true;
        KXStreamingActions *streaming = m_window ? m_window->streamingActions() : nullptr;
        OBSPropertyInspector *panel = streaming ? streaming->obsPanel() : nullptr;
        return panel && panel->isConnectedToOBS();
    }

private:
    // Looked up at each call: it may be released before the cells are gone.
    KXPluginManager *runningManager() const
    {
        if (!m_installed || KXPluginManager::isInstancePointerRelease())
            return nullptr;
        return KXPluginManager::existingInstance();
    }

    QPointer<Kexora> m_window;
    bool m_hadWindow = false;
    std::atomic<bool> m_installed{false};
};

// The window's page bars take a page for an action that finds no free key.
class WindowPageBars final : public FollowsWindow, public ShownViewPages
{
public:
    bool addPageAfterCurrent() override { return m_window && m_window->addPageAfterCurrent(); }
    void removeAddedPage() override
    {
        if (m_window)
            m_window->removeAddedPage();
    }
};

// The settings dialog runs the stages of a two-stage boot logo.
class SettingsBootLogoStages final : public FollowsWindow, public BootLogoStages
{
public:
    void startNextStage() override
    {
        if (KXSetting *settings = m_window ? m_window->settingsDialog() : nullptr)
            settings->changedLogoPlezel513();
    }
};

// Content the account installed reaches its libraries: a scene the profile store, a plugin's
// replacement stops the running plugin first, and the store forgets its record of a plugin.
class ContentLibraries final : public FollowsWindow, public PurchasedContentLibraries
{
public:
    void importScene(const QString &packagePath, const QString &name) override
    {
        KXProfileManager *profiles = KXProfileManager::instance();
        const QString package = QFileInfo(packagePath).absoluteFilePath();
        // The scene's name may be neither the product's nor the package's: the window says which
        // scene it became, as for a scene from the store page. One watcher per import.
        auto *watcher = new QObject(profiles);
        QObject::connect(profiles, &KXProfileManager::sigImportProfileFinished, watcher,
                         [this, watcher, package, name](const QString &imported, const QString &folder) {
                             if (imported != package)
                                 return;
                             watcher->deleteLater();
                             if (m_window)
                                 m_window->tellSceneInstalled(name, KXStore::sceneBecameText(folder));
                         });
        QObject::connect(profiles, &KXProfileManager::sigImportProfileFailed, watcher,
                         [watcher, package](const QString &imported, const QString &) {
                             if (imported == package)
                                 watcher->deleteLater();
                         });
        // The store copies the package and removes it once it is a profile.
        if (!profiles->importProfile(packagePath, true)) {
            delete watcher;
            QFile::remove(packagePath);
        }
    }
    void stopPlugin(const QString &folderName, const QString &parentFolder) override
    {
        KXPluginManager *manager = KXPluginManager::isInstancePointerRelease() ? nullptr
                                                                               : KXPluginManager::existingInstance();
        if (manager)
            manager->onUninstallPlugin(folderName, parentFolder);
    }
    // A plugin the account installs or reinstalls starts over in the store's records.
    void forgetPluginRecord(const QString &pluginName) override
    {
        KXStoreCacheHandler::deletePluginCacheData(pluginName);
    }
    // The background library lists its folder whenever it opens.
    void backgroundInstalled(const QString &) override {}
};

// The keyboard replica's skin keys show the chosen skin's pictures.
class CurrentSkinImages final : public KeyboardSkinImages
{
public:
    QStringList currentSkinImagePaths() const override
    {
        return Yiflan8ProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths();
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

// The answer to the usage-report question, as the account's upload keeps it.
class StoredCrashReportConsent final : public CrashReportConsent
{
public:
    bool agreed() const override { return KXUserInfoAndDeviceInfoUpload::storedConsent(); }
};

// What the device views take from the subsystems above them: the background editor installs a
// strip device's default video, the microphone's volume is the system's, the screen-mode
// replicas play GIFs and keep screensaver slots, and a keyboard's F keys get their functions
// from a row under its keys.
class ViewSubsystems final : public DefaultBackgroundVideos,
                             public MicrophoneLevel,
                             public ScreenMediaPanels,
                             public FunctionKeyRows
{
public:
    void installDefaultVideo(const QString &modelKey, const QString &serialNumber, const QString &video) override
    {
        applyDefaultBackgroundVideo(video, modelKey, serialNumber);
    }
    int microphoneVolume() const override { return VolumeController().getMicrophoneVolume(); }
    QLabel *createGifPlayer(QWidget *panel) override { return new KXGifDisplayLabel(panel); }
    QLabel *createScreensaverSlots(QWidget *panel, KXDevice *device) override
    {
        return new KXGifOrPictureLabel(panel, device);
    }
    QWidget *createFunctionKeyRow(KXDeviceDisplayWidget *view) override
    {
        // The popup is a window of its own; it goes with the view.
        auto *popup = new KXReplaceWidget(view->getCurrentDevice().data());
        popup->hide();
        QObject::connect(view, &QObject::destroyed, popup, [popup] { delete popup; });
        QWidget *row = popup->genFButton(view);
        row->setObjectName(QStringLiteral("functionKeyRow"));
        return row;
    }
};

// The window's parts of every device view: a page bar, through which the keypad's page keys and
// the strip's page buttons move, and the troubleshooting wizard for a keypad that stays closed.
class WindowViewParts final : public PageBars, public ConnectionHelp
{
public:
    void follow(Kexora *window) { m_window = window; }

    PageBar *createPageBar(KXDeviceDisplayWidget *view) override { return m_window ? new KXPages(view) : nullptr; }
    void showConnectionHelp() override
    {
        if (m_window)
            KXConnectHelpTipsWidget::instance()->showWidget(m_window);
    }

private:
    QPointer<Kexora> m_window;
};

// What the window does with its views' reports: touches of a full screen and the report prefixes
// of the web pages belong to its canvas, a keyboard's reports for its settings page go to the
// page through the plugin server, and the stored backgrounds and upload windows are its screen
// media's.
class WindowViewReports final : public CanvasReports,
                                public WebPageReports,
                                public ScreenMediaUpload,
                                public BackgroundAreaMenus
{
public:
    void follow(Kexora *window) { m_window = window; }

    void fullScreenKeyDown(KXDeviceDisplayWidget *, const QPoint &point, bool left) override
    {
        if (KXActionCanvasWidget *canvas = m_window ? m_window->actionCanvas() : nullptr)
            canvas->AcKeyDown(point, left);
    }
    QStringList webCommands(KXDeviceDisplayWidget *) override
    {
        QStringList prefixes;
        if (KXActionCanvasWidget *canvas = m_window ? m_window->actionCanvas() : nullptr) {
            for (const QByteArray &prefix : canvas->getWebCommand())
                prefixes.append(QString::fromUtf8(prefix));
        }
        return prefixes;
    }
    void sendToWebPages(const QByteArray &report) override
    {
        KXPluginServer *plugins = m_window ? KXPluginServer::existingInstance() : nullptr;
        if (plugins)
            plugins->onDeviceSendToWeb(report);
    }
    void reapplyBackground(KXDeviceDisplayWidget *view) override
    {
        if (m_window)
            StoredBackgrounds::UpDateBackGroundUI_Send2Dev(view);
    }
    void openUploadWindow(KXDeviceDisplayWidget *view, bool screensaver) override
    {
        if (m_window)
            m_window->openMediaUploadWindow(view, screensaver);
    }
    void showBackgroundMenu(KXDeviceBackGroundDisplayWidget *area) override
    {
        if (m_window)
            BackgroundAreaMenu::showMenu(area);
    }

private:
    QPointer<Kexora> m_window;
};

// What the window's views have the plugin server and their cells do: an interactive background
// joins the server's device sockets once its plugin is connected and presses its own cell, so
// the plugin hears the key and the touch; inspectors and carousels belong to the cells' execution.
class WindowViewCells final : public BackgroundPlugins, public ViewCellActions, public CellSelection
{
public:
    void follow(Kexora *window) { m_window = window; }

    void appendBackgroundDeviceSocket(const QString &action, const QString &modelKey,
                                      const QString &serialNumber) override
    {
        if (KXPluginServer *plugins = m_window ? KXPluginServer::existingInstance() : nullptr)
            plugins->appendBackgroundDeviceSocket(action, modelKey, serialNumber);
    }
    bool isPluginActionConnected(const QString &action) override
    {
        KXPluginServer *plugins = m_window ? KXPluginServer::existingInstance() : nullptr;
        return plugins && plugins->getPluginActionUUIDIsConnected(action);
    }
    void pressCell(KXActionCanvasLabel *cell, bool down) override
    {
        if (!m_window)
            return;
        if (down) {
            cell->runner().keyDown();
            cell->runner().keyDownCord();
        } else {
            cell->runner().keyUp();
            cell->runner().keyUpCord();
        }
    }
    void propertyInspectorVisible(KXActionCanvasLabel *cell, bool shown) override
    {
        if (!m_window)
            return;
        if (shown)
            cell->runner().propertyInspectorDidAppear();
        else
            cell->runner().propertyInspectorDidDisappear();
    }
    void startCarousel(KXActionCanvasLabel *cell) override
    {
        if (!m_window)
            return;
        cell->runner().PlayPerformMultiActionLunBo();
        cell->runner().tryToStartDisplayLunbo();
    }
    void setCarouselRunning(KXActionCanvasLabel *cell, bool running) override
    {
        if (!m_window)
            return;
        if (running)
            cell->runner().tryToStartDisplayLunbo();
        else
            cell->runner().tryToStopDisplayLunbo();
    }
    // Clicking keys with Control held selects several of them.
    bool commandKeyHeld() const override
    {
        return m_window && QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    }
    void showSelectActionTips(KXActionCanvasLabel *) override
    {
        if (KXPropertyInspectorWidget *inspector = m_window ? m_window->propertyInspector() : nullptr)
            inspector->showSelectActionTipsWidget();
    }

private:
    QPointer<Kexora> m_window;
};

// The signed-in account as plugins learn it; with `tellRunningPlugins` it goes to every running
// plugin at once.
void tellPluginsTheUser(bool tellRunningPlugins)
{
    KXPluginServer *server = KXPluginServer::existingInstance();
    if (!server)
        return;
    KXPluginServer::UserInfo user;
    user.signedIn = KXUserButton::isLoginState;
    user.imageUrl = KXUserButton::loginImageUrl;
    user.name = KXUserButton::loginName;
    user.id = KXUserButton::loginID;
    server->setUserInfo(user);
    if (tellRunningPlugins)
        server->sendUserInfo();
}

// Addresses of the user-info service's token login: the primary and the fallback base, each a
// setting (empty: not configured).
const QString kUserInfoServiceKey = QStringLiteral("UserInfoService/BaseUrl");
const QString kUserInfoFallbackKey = QStringLiteral("UserInfoService/FallbackBaseUrl");

QString tokenLoginAddress(const QString &settingKey, const QString &signInToken, qint64 time)
{
    const QString base = KXServiceAddress::baseUrl(settingKey);
    if (base.isEmpty())
        return QString();
    return base
           + QStringLiteral("/auth/token_login?token=%1&nonce=%2&timestamp=%3")
                 .arg(signInToken, QString::number(time), QString::number(time));
}

// The access token for plugins. The one request for every plugin waits for the service on a
// worker thread (3 s for the primary address, then 1 s for the fallback), a plugin's own request
// runs on the account's web client; neither holds up the window.
void fetchAccessToken(bool broadcast, QObject *context, std::function<void(const QByteArray &)> done)
{
    const QPointer<QObject> guard = context;
    const QString signInToken = Utilities::getUserTokenDecryptECB();
    if (broadcast) {
        const qint64 time = QDateTime::currentMSecsSinceEpoch();
        const QString primary = tokenLoginAddress(kUserInfoServiceKey, signInToken, time);
        const QString fallback = tokenLoginAddress(kUserInfoFallbackKey, signInToken, time);
        QThreadPool::globalInstance()->start([guard, primary, fallback, done] {
            QByteArray body = primary.isEmpty() ? QByteArray() : KXHttpRequest::blockingGetWithTimeout(primary, 3000);
            if (body.isEmpty() && !fallback.isEmpty())
                body = KXHttpRequest::blockingGetWithTimeout(fallback, 1000);
            if (QObject *receiver = guard.data()) {
                QMetaObject::invokeMethod(
                    receiver,
                    [guard, done, body] {
                        if (guard)
                            done(body);
                    },
                    Qt::QueuedConnection);
            }
        });
        return;
    }
    if (signInToken.isEmpty())
        return;
    auto *request = new KXHttpRequest;
    const QString primary = tokenLoginAddress(kUserInfoServiceKey, signInToken, QDateTime::currentMSecsSinceEpoch());
    // One outcome per attempt: an error of the primary address tries the fallback, an error of
    // the fallback answers without a token, a body answers with it.
    auto failedPrimary = std::make_shared<bool>(false);
    auto finished = std::make_shared<bool>(false);
    auto finish = [request, guard, done, finished](const QByteArray &body) {
        if (*finished)
            return;
        *finished = true;
        if (guard)
            done(body);
        request->deleteLater();
    };
    QObject::connect(request, &KXHttpRequest::onHttpRequestReturnError, request,
                     [request, primary, failedPrimary, finish](const QString &address, QNetworkReply::NetworkError,
                                                               const QString &) {
                         if (!*failedPrimary && !primary.isEmpty() && address == primary) {
                             *failedPrimary = true;
                             const QString fallback = tokenLoginAddress(kUserInfoFallbackKey,
                                                                        Utilities::getUserTokenDecryptECB(),
                                                                        QDateTime::currentMSecsSinceEpoch());
                             if (!fallback.isEmpty()) {
                                 request->getHttpRequest_zdy(fallback);
                                 return;
                             }
                         }
                         finish(QByteArray());
                     });
    QObject::connect(request, &KXHttpRequest::onHttpRequestReturn, request,
                     [primary, failedPrimary, finish](const QString &address, const QString &, const QString &,
                                                      const QString &body) {
                         // The body that follows an error of the same attempt does not count.
                         if (address == primary && *failedPrimary)
                             return;
                         finish(body.toUtf8());
                     });
    if (primary.isEmpty()) {
        // Not configured: the fallback alone, or an answer without a token.
        const QString fallback = tokenLoginAddress(kUserInfoFallbackKey, signInToken,
                                                   QDateTime::currentMSecsSinceEpoch());
        *failedPrimary = true;
        if (fallback.isEmpty()) {
            QTimer::singleShot(0, request, [finish] { finish(QByteArray()); });
            return;
        }
        request->getHttpRequest_zdy(fallback);
        return;
    }
    request->getHttpRequest_zdy(primary);
}

// The plugin server learns of the signed-in account.
class PluginServerAccountNotice final : public PluginAccountNotice
{
public:
    void accountChanged(bool tellRunningPlugins) override { tellPluginsTheUser(tellRunningPlugins); }
};

// Plugins' access tokens come from the user-info service.
class UserInfoAccessTokens final : public PluginAccessTokens
{
public:
    void fetch(bool broadcast, QObject *context, std::function<void(const QByteArray &)> done) override
    {
        fetchAccessToken(broadcast, context, std::move(done));
    }
};

// What the cells, the strip and the canvas ask of the window: provided from the start, so that
// what is made before the window finds them, and following the window once it is made.
struct FollowingServices
{
    WindowPluginSystem pluginSystem;
    WindowStripItemCells stripItemCells;
    DebuggerInputLogReading inputLogReading;

    void follow(Kexora *window)
    {
        pluginSystem.follow(window);
        stripItemCells.follow(window);
        inputLogReading.follow(window);
        KXServices::provide<CellPluginSystem>(&pluginSystem);
        KXServices::provide<StripItemCells>(&stripItemCells);
        KXServices::provide<InputLogReading>(&inputLogReading);
    }
    void installPlugins(bool installed)
    {
        pluginSystem.setInstalled(installed);
        stripItemCells.setPluginsInstalled(installed);
        KXServices::provide<CellPluginSystem>(&pluginSystem);
        KXServices::provide<StripItemCells>(&stripItemCells);
    }
};

FollowingServices &followingServices()
{
    static FollowingServices services;
    return services;
}

// Every interface the program asks for has its provider once the window is built: a missing one
// stops the program here, naming it, instead of on the first road that asks.
void checkServices()
{
    const std::vector<std::string> missing = KXServices::unprovided();
    if (missing.empty())
        return;
    std::string names;
    for (const std::string &name : missing)
        names += (names.empty() ? "" : ", ") + name;
    qFatal("The window was assembled without a provider of the service %s", names.c_str());
}

} // namespace

namespace KXAssembly {

void installCrashReportConsent()
{
    static StoredCrashReportConsent consent;
    KXServices::provide<CrashReportConsent>(&consent);
}

void providePluginSystem(bool installed)
{
    followingServices().installPlugins(installed);
}

void provideWindowServices(Kexora *window)
{
    static WindowExecutionServices execution;
    execution.follow(window);
    KXServices::provide<RoutineSafety>(&execution);
    KXServices::provide<KeyboardSystemChoice>(&execution);
    static SettingsCalibration calibration;
    calibration.follow(window);
    KXServices::provide<DeviceCalibration>(&calibration);
    static CopiedCellClipboard cellClipboard;
    KXServices::provide<CellClipboard>(&cellClipboard);
    followingServices().follow(window);
    static SettingsDetectionFollower detectionFollower;
    detectionFollower.follow(window);
    KXServices::provide<AutomaticDetectionFollower>(&detectionFollower);
    static CataloguePluginInstaller pluginInstaller;
    pluginInstaller.follow(window);
    KXServices::provide<PluginPackageInstaller>(&pluginInstaller);
    static WindowPageBars pageBars;
    pageBars.follow(window);
    KXServices::provide<ShownViewPages>(&pageBars);
    static SettingsBootLogoStages bootLogoStages;
    bootLogoStages.follow(window);
    KXServices::provide<BootLogoStages>(&bootLogoStages);
    static ContentLibraries contentLibraries;
    contentLibraries.follow(window);
    KXServices::provide<PurchasedContentLibraries>(&contentLibraries);
    static CurrentSkinImages skinImages;
    KXServices::provide<KeyboardSkinImages>(&skinImages);
    static WindowViewParts viewParts;
    viewParts.follow(window);
    KXServices::provide<PageBars>(&viewParts);
    KXServices::provide<ConnectionHelp>(&viewParts);
    static WindowViewReports viewReports;
    viewReports.follow(window);
    KXServices::provide<CanvasReports>(&viewReports);
    KXServices::provide<WebPageReports>(&viewReports);
    KXServices::provide<ScreenMediaUpload>(&viewReports);
    // The account button tells the plugins who is signed in.
    static PluginServerAccountNotice accountNotice;
    KXServices::provide<PluginAccountNotice>(&accountNotice);
    KXServices::provide<BackgroundAreaMenus>(&viewReports);
    static WindowViewCells viewCells;
    viewCells.follow(window);
    KXServices::provide<BackgroundPlugins>(&viewCells);
    KXServices::provide<ViewCellActions>(&viewCells);
    KXServices::provide<CellSelection>(&viewCells);
    static WindowCanvasServices canvasServices;
    canvasServices.follow(window);
    KXServices::provide<CanvasWindowServices>(&canvasServices);
    static WindowKeypads keypads;
    keypads.follow(window);
    KXServices::provide<PluginKeypads>(&keypads);
    static WindowProfileSwitch profileSwitch;
    profileSwitch.follow(window);
    KXServices::provide<ProfileSwitchWindow>(&profileSwitch);
    static SettingsScreenshotBoxes screenshotBoxes;
    screenshotBoxes.follow(window);
    KXServices::provide<ScreenshotBoxesSource>(&screenshotBoxes);
    // Refusals of packages, and questions about what an address names, show above the window.
    static WindowPackageGate packageGate;
    packageGate.follow(window);
    KXServices::provide<PackageGate::Window>(&packageGate);
    // A keypad's firmware offer opens over the window.
    Kexora::placeFirmwareOfferOn(window);
}

void installProductionServices()
{
    installCrashReportConsent();
    // The window's services are there before the window: its own start (the plugins it loads,
    // the profiles it installs) asks for them while no window is followed yet.
    provideWindowServices(nullptr);
    Kexora::installProvisioningServices();
    Kexora::installUpdateServices();

    // The plugin system reads the store's records and watches the applications plugins name.
    static StoreRecords storeRecords;
    KXServices::provide<PluginStoreRecords>(&storeRecords);
    static ApplicationMonitor applicationMonitor;
    KXServices::provide<PluginApplicationMonitor>(&applicationMonitor);
    static RunningPluginHost pluginHost;
    KXServices::provide<PackageGate::PluginHost>(&pluginHost);
    static DownloaderBundleTransfer bundleTransfer;
    KXServices::provide<KeyboardBundleTransfer>(&bundleTransfer);
    // The canvas reaches whichever plugin server the window installed.
    Kexora::providePluginServer();

    followingServices().follow(nullptr);
    // Simulated keys go to the device library's input simulation; the cells' runners reach the
    // device side, which runs while the window's canvas is there.
    static DesktopKeyPoster keyPoster;
    KXServices::provide<SimulatedKeyPoster>(&keyPoster);
    DeviceExecutionServices::provideCellRunning();
    // Device input and plugin commands reach the cells' own runners and pictures; the
    // soundboard's players have the media engine.
    KXServices::provide<CellInputOperations>(&KXCellRunner::inputOperations());
    KXServices::provide<CellPluginOperations>(&KXCellRunner::pluginOperations());
    static EngineMediaPlayers mediaPlayers;
    KXServices::provide<MediaPlayers>(&mediaPlayers);

    // A device seen for the first time, or its default profiles, bring a background video.
    static ViewSubsystems viewSubsystems;
    KXServices::provide<DefaultBackgroundVideos>(&viewSubsystems);
    KXServices::provide<MicrophoneLevel>(&viewSubsystems);
    KXServices::provide<ScreenMediaPanels>(&viewSubsystems);
    KXServices::provide<FunctionKeyRows>(&viewSubsystems);
    static CellKeyImages keyImages;
    KXServices::provide<KeyImageSource>(&keyImages);

    // The signed-in user reaches the plugins with an access token of the user-info service.
    static UserInfoAccessTokens accessTokens;
    KXServices::provide<PluginAccessTokens>(&accessTokens);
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
        // A store address is kept beside the data as it arrives, before the hand-over is confirmed.
        QObject::connect(own, &KXApplication::requestArriving, own, [](const QByteArray &message) {
            HeldStoreRequests::hold(KXApplication::decodeRequest(QString::fromUtf8(message)));
        });
        QObject::connect(own, &KXApplication::receivedMessage, raw,
                         [raw](const QByteArray &message) { raw->restoreWindow(QString::fromUtf8(message)); });
        QObject::connect(own, &KXApplication::pressedWindow, raw, &Kexora::pressedWindow);
        QObject::connect(raw, &Kexora::sigQuitting, own, &KXApplication::stopTakingRequests);
    }
    // The tray keeps the program running while the window is hidden.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    checkServices();
    return window;
}

} // namespace KXAssembly

#pragma once

#include "canvas/canvaswindowservices.h"
#include "common/kxservices.h"
#include "common/packagegate.h"
#include "images/screenshotboxessource.h"
#include "inspector/forms/profileswitchwindow.h"
#include "keyboard/keyboardbundletransfer.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/pluginneighbours.h"
#include "plugin/pluginserverservices.h"

// What the lower layers ask of the window's side, for tests that build canvases, plugin systems
// or windows without the assembly: no plugin server runs (events go nowhere, lookups find
// nothing), the screen is unlocked, no profile entry is current and no background is shown; the
// plugin system has no store records, watches no applications and knows of no keypads; no
// device is connected and the profile panel lists nothing; the network answers nothing; there
// is no settings dialog with screenshot boxes; package refusals stand alone, and a plugin
// folder about to be replaced has its plugin stopped by the plugin manager that runs, if any.
// Provided before the first test for the whole run, for each of them that nobody provides; a
// test that provided its own hands the interface back with provideInstead<I>().
class KXWindowServicesQuiet final : public CanvasWindowServices,
                                    public PluginCommandServices,
                                    public PluginConnectionServices,
                                    public PluginLampServices,
                                    public PluginStoreRecords,
                                    public PluginApplicationMonitor,
                                    public PluginKeypads,
                                    public ProfileSwitchWindow,
                                    public KeyboardBundleTransfer,
                                    public ScreenshotBoxesSource,
                                    public PackageGate::Window,
                                    public PackageGate::PluginHost
{
public:
    static void provideWhereMissing()
    {
        provideIfMissing<CanvasWindowServices>();
        provideIfMissing<PluginCommandServices>();
        provideIfMissing<PluginConnectionServices>();
        provideIfMissing<PluginLampServices>();
        provideIfMissing<PluginStoreRecords>();
        provideIfMissing<PluginApplicationMonitor>();
        provideIfMissing<PluginKeypads>();
        provideIfMissing<ProfileSwitchWindow>();
        provideIfMissing<KeyboardBundleTransfer>();
        provideIfMissing<ScreenshotBoxesSource>();
        provideIfMissing<PackageGate::Window>();
        provideIfMissing<PackageGate::PluginHost>();
    }
    template <typename Interface>
    static void provideInstead()
    {
        KXServices::provide<Interface>(&instance());
    }

    bool isScreenLock() const override { return false; }
    void importDefaultProfiles(const QString &, const QString &) override {}
    int currentProfileEntryPosition() override { return -1; }
    void clickCurrentProfileEntry() override {}
    void upDateBackGroundUI(KXDeviceDisplayWidget *) override {}
    void upDateBackGroundVedio(KXDeviceDisplayWidget *) override {}
    void restartBackgroundVideo(KXDeviceDisplayWidget *) override {}

    void deviceDidConnect(const QString &, const QString &, const QString &, const QString &) override {}
    void lampDeviceDidConnect(const QString &, int, int, const QString &) override {}
    void didReceiveSettings(const QString &, const ActionAddress &) override {}
    void didReceiveGlobalSettings(const QString &, const QJsonObject &) override {}
    void applicationDidLaunch(const QString &, const QString &) override {}
    RunningPlugin getPluginCode(const QString &, const QString &, const QString &) override { return {}; }
    QStringList applicationsToMonitor(const QString &) override { return {}; }
    bool applicationIsLaunched(const QString &) override { return false; }
    QJsonObject thirdPartyPluginData(const QString &) override { return {}; }
    QJsonObject privatePluginData(const QString &) override { return {}; }
    QStringList storeDeviceArray(const QString &) override { return {}; }
    QVariant globalSetting(const QString &) override { return {}; }
    void setGlobalSetting(const QString &, const QVariant &) override {}

    void onKeyBoardDeviceConnect(int, int) override {}
    void deviceDidConnect(const QString &, const QString &, const QString &) override {}
    void deviceDidDisconnect(const QString &, const QString &) override {}
    void lockScreen(const QString &, const QString &) override {}
    void unLockScreen(const QString &, const QString &) override {}

    void deviceDidConnect(int, int, const QString &) override {}
    void deviceDidDisconnect(int, int, const QString &) override {}

    QStringList getDeviceArrayByPluginName(const QString &) const override { return {}; }
    void addMonitorApplication(const QString &, const QStringList &) override {}
    void removeMonitorApplication(const QString &) override {}
    QList<QPair<QString, QString>> connectedKeypads() const override { return {}; }

    QList<QPair<QString, QString>> connectedDevices() const override { return {}; }
    QList<ProfileInformation> profilePanelList() const override { return {}; }

    void fetchDocument(const QString &, QObject *, std::function<void(const QByteArray &)> done) override { done({}); }
    void fetchFile(const QString &, const QString &, const QString &, QObject *,
                   std::function<void(bool)> done) override
    {
        done(false);
    }

    ScreenshotBoxes screenshotBoxes() override { return {}; }

    QWidget *window() override { return nullptr; }
    void stopPlugin(const QString &folderName, const QString &parentFolder) override
    {
        if (KXPluginManager::isInstancePointerRelease())
            return;
        if (KXPluginManager *manager = KXPluginManager::existingInstance())
            manager->stopPlugin(folderName, parentFolder);
    }

private:
    static KXWindowServicesQuiet &instance()
    {
        static KXWindowServicesQuiet quiet;
        return quiet;
    }
    template <typename Interface>
    static void provideIfMissing()
    {
        if (!KXServices::isProvided<Interface>())
            provideInstead<Interface>();
    }
};

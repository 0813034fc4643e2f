#pragma once

#include "canvas/inputlogreading.h"
#include "cell/cellpluginsystem.h"
#include "cell/cellinputoperations.h"
#include "cell/cellpluginoperations.h"
#include "cell/cellrunner.h"
#include "cell/cellrunservices.h"
#include "cell/kxactioncanvaslabel.h"
#include "cell/mediaplayers.h"
#include "common/kxservices.h"
#include "kxstandinlifecycle.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/stripitemcells.h"
#include "profile/kxprofilemanager.h"

#include <QDropEvent>

#include <type_traits>

// What the window gives the cells, their runners, the canvas and the touch strip, for tests that
// build them without it: the cells' plugin system finds no plugin and sends the events to the
// running plugin server (PluginServerCells); every input line counts as read, so a test that listens to the canvas's
// lines sees them; a strip item shows what its cell shows, its presses are recorded and run nothing, its plugin hears
// nothing, no drop is taken and no built-in plugin is known; simulated keys go to the device library's input
// simulation, knob hotkeys have no keys, no hardware key report is sent, an item press is asked for through its cell
// and built-in steps of multi-actions do nothing; device input and plugin commands reach the cells' own runners and
// pictures, and the soundboard's players have the media engine. Provided for as long as it lives; a test overrides what
// it needs (KXProvidedFake).
class KXCellServicesStandIn : public KXStandInLifecycle<KXCellServicesStandIn>,
                              public InputLogReading,
                              public StripItemCells,
                              public SimulatedKeyPoster,
                              public KnobHotkeyKeys,
                              public HardwareKeyReports,
                              public ItemActionRunner,
                              public MultiActionStepExecutor
{
public:
    KXCellServicesStandIn() { provideAll(); }
    ~KXCellServicesStandIn() override { withdrawAll(); }
    KXCellServicesStandIn(const KXCellServicesStandIn &) = delete;
    KXCellServicesStandIn &operator=(const KXCellServicesStandIn &) = delete;

    bool isInputLogRead() const override { return inputLogRead; }

    QImage composedImage(KXActionCanvasLabel *item) override { return KXActionTouchBarWidget::shownImage(item); }
    void setPressedLook(KXActionCanvasLabel *, bool) override {}
    void keyDown(KXActionCanvasLabel *item) override { stripKeyDowns.append(item); }
    void keyUp(KXActionCanvasLabel *item) override { stripKeyUps.append(item); }
    void setPluginFilePath(KXActionCanvasLabel *, const QString &) override {}
    bool takesDrops() const override { return false; }
    void dropOnItem(KXActionCanvasLabel *, QDropEvent *event) override { event->ignore(); }
    void copyRecords(KXActionCanvasLabel *, QList<QMimeData *> *) override {}
    void sendSettingsToPlugin(KXActionCanvasLabel *) override {}
    QHash<QString, QJsonObject> privatePluginsData() override { return {}; }
    int deviceProfileCount(const QString &modelKey, const QString &serialNumber) override
    {
        return int(KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(modelKey, serialNumber).size());
    }

    void postKey(int keyCode, bool downOnly) override { desktopKeys.postKey(keyCode, downOnly); }
    QList<unsigned short> knobHotkeyKeys(KXActionCanvasLabel *, int) override { return {}; }
    void hardwareKeyDown(KXActionCanvasLabel *, const QList<HardwareKey> &) override {}
    void runItemAction(KXActionCanvasLabel *cell, const QString &uuid, int item) override
    {
        emit cell->runner().sigExecPerformAction(true, true, 10, uuid, item);
    }
    void runMultiActionStep(KXActionCanvasLabel *, const QJsonObject &, int, int) override {}

    bool inputLogRead = true;
    // Strip items pressed and released on the device.
    QList<KXActionCanvasLabel *> stripKeyDowns;
    QList<KXActionCanvasLabel *> stripKeyUps;

private:
    friend class KXStandInLifecycle<KXCellServicesStandIn>;
    explicit KXCellServicesStandIn(Quiet quiet)
        : KXStandInLifecycle(quiet)
    {
    }

    template <typename Visit>
    void forEachService(Visit visit)
    {
        visit(static_cast<CellPluginSystem *>(&pluginCells));
        visit(static_cast<InputLogReading *>(this));
        visit(static_cast<StripItemCells *>(this));
        visit(static_cast<SimulatedKeyPoster *>(this));
        visit(static_cast<KnobHotkeyKeys *>(this));
        visit(static_cast<HardwareKeyReports *>(this));
        visit(static_cast<ItemActionRunner *>(this));
        visit(static_cast<MultiActionStepExecutor *>(this));
        visit(&KXCellRunner::inputOperations());
        visit(&KXCellRunner::pluginOperations());
        visit(static_cast<MediaPlayers *>(&mediaPlayers));
    }

    PluginServerCells pluginCells;
    DesktopKeyPoster desktopKeys;
    EngineMediaPlayers mediaPlayers;
};

// A test's own implementation of one service (on top of Base, when the test changes only part of
// what the program's does), provided for as long as it lives; the quiet stand-in takes over again
// afterwards.
template <typename Service, typename Base = Service>
class KXProvidedFake : public Base
{
public:
    KXProvidedFake() { KXServices::provide<Service>(this); }
    ~KXProvidedFake() override
    {
        KXServices::withdraw<Service>(this);
        KXCellServicesStandIn::provideWhereMissing();
    }
    KXProvidedFake(const KXProvidedFake &) = delete;
    KXProvidedFake &operator=(const KXProvidedFake &) = delete;
};

#pragma once

#include "common/kxservices.h"
#include "kxstandinlifecycle.h"
#include "device/cellkeyimages.h"
#include "device/viewservices.h"
#include "cell/kxactioncanvaslabel.h"

#include <QLabel>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QStringList>

#include <type_traits>

// The subsystems above the device views, for tests that build views or windows without the
// assembly: keys show the cells' own images (or keyImageData at every key), the microphone
// reads `microphone`, a view gets no page bar, GIF player, screensaver slots or F-key row, and
// the web pages registered the prefixes of webCommandPrefixes. What the views ask of them is
// recorded. Provided for as long as it lives; a test overrides what it needs.
class KXViewServicesStandIn : public KXStandInLifecycle<KXViewServicesStandIn>,
                              public DefaultBackgroundVideos,
                              public KeyImageSource,
                              public MicrophoneLevel,
                              public PageBars,
                              public ConnectionHelp,
                              public ScreenMediaPanels,
                              public FunctionKeyRows,
                              public CanvasReports,
                              public WebPageReports,
                              public ScreenMediaUpload,
                              public BackgroundPlugins,
                              public ViewCellActions,
                              public CellSelection,
                              public BackgroundAreaMenus
{
public:
    KXViewServicesStandIn() { provideAll(); }
    ~KXViewServicesStandIn() override { withdrawAll(); }
    KXViewServicesStandIn(const KXViewServicesStandIn &) = delete;
    KXViewServicesStandIn &operator=(const KXViewServicesStandIn &) = delete;

    void installDefaultVideo(const QString &modelKey, const QString &serialNumber, const QString &video) override
    {
        defaultVideos.append(modelKey + QLatin1Char('|') + serialNumber + QLatin1Char('|') + video);
    }
    ImageStruct keyImage(KXActionCanvasLabel *cell) override
    {
        return keyImageData.isEmpty() ? cellImages.keyImage(cell)
                                      : ImageStruct::keyImage(cell->record().getLocation(), keyImageData);
    }
    QByteArray storedKeyImage(KXActionCanvasLabel *cell) override
    {
        return keyImageData.isEmpty() ? cellImages.storedKeyImage(cell) : keyImageData;
    }
    int microphoneVolume() const override { return microphone; }
    PageBar *createPageBar(KXDeviceDisplayWidget *) override { return nullptr; }
    void showConnectionHelp() override { ++connectionHelpShown; }
    QLabel *createGifPlayer(QWidget *) override { return nullptr; }
    QLabel *createScreensaverSlots(QWidget *, KXDevice *) override { return nullptr; }
    QWidget *createFunctionKeyRow(KXDeviceDisplayWidget *) override { return nullptr; }
    void fullScreenKeyDown(KXDeviceDisplayWidget *, const QPoint &point, bool left) override
    {
        touches.append({point, left});
    }
    QStringList webCommands(KXDeviceDisplayWidget *) override { return webCommandPrefixes; }
    void sendToWebPages(const QByteArray &report) override { webReports.append(report); }
    void reapplyBackground(KXDeviceDisplayWidget *) override { ++backgroundsReapplied; }
    void openUploadWindow(KXDeviceDisplayWidget *, bool screensaver) override { uploadWindows.append(screensaver); }
    void appendBackgroundDeviceSocket(const QString &action, const QString &modelKey,
                                      const QString &serialNumber) override
    {
        backgroundSockets.append(action + QLatin1Char(' ') + modelKey + QLatin1Char(' ') + serialNumber);
    }
    bool isPluginActionConnected(const QString &) override
    {
        ++connectionQuestions;
        return pluginConnected;
    }
    void pressCell(KXActionCanvasLabel *cell, bool down) override { presses.append({cell, down}); }
    void propertyInspectorVisible(KXActionCanvasLabel *cell, bool shown) override
    {
        inspectorVisibility.append({cell, shown});
    }
    void startCarousel(KXActionCanvasLabel *cell) override { carouselsStarted.append(cell); }
    void setCarouselRunning(KXActionCanvasLabel *cell, bool running) override { carousels.append({cell, running}); }
    bool commandKeyHeld() const override { return commandHeld; }
    void showSelectActionTips(KXActionCanvasLabel *) override { ++selectActionTips; }
    void showBackgroundMenu(KXDeviceBackGroundDisplayWidget *) override { ++backgroundMenus; }

    QByteArray keyImageData;
    int microphone = -1;
    // "<model key>|<serial number>|<video>" per default video installed.
    QStringList defaultVideos;
    int connectionHelpShown = 0;
    // Full-screen touches (point, left-hand orientation), the web pages' report prefixes and the
    // reports handed to them.
    QList<QPair<QPoint, bool>> touches;
    QStringList webCommandPrefixes;
    QList<QByteArray> webReports;
    int backgroundsReapplied = 0;
    // Upload windows opened: true for a screensaver, false for a boot logo.
    QList<bool> uploadWindows;
    // "<action> <model key> <serial number>" per interactive background that joined its device;
    // whether its plugin counts as connected, and how often a view asked.
    QStringList backgroundSockets;
    bool pluginConnected = false;
    int connectionQuestions = 0;
    // Cells pressed (true) and released, inspectors shown (true) and hidden, carousels started.
    QList<QPair<KXActionCanvasLabel *, bool>> presses;
    QList<QPair<KXActionCanvasLabel *, bool>> inspectorVisibility;
    QList<KXActionCanvasLabel *> carouselsStarted;
    // Carousel timers started (true) and stopped; whether the Command key counts as held, and
    // the select-an-action tips shown.
    QList<QPair<KXActionCanvasLabel *, bool>> carousels;
    bool commandHeld = false;
    int selectActionTips = 0;
    // Background menus shown.
    int backgroundMenus = 0;

private:
    friend class KXStandInLifecycle<KXViewServicesStandIn>;
    explicit KXViewServicesStandIn(Quiet quiet)
        : KXStandInLifecycle(quiet)
    {
    }

    template <typename Visit>
    void forEachService(Visit visit)
    {
        visit(static_cast<DefaultBackgroundVideos *>(this));
        visit(static_cast<KeyImageSource *>(this));
        visit(static_cast<MicrophoneLevel *>(this));
        visit(static_cast<PageBars *>(this));
        visit(static_cast<ConnectionHelp *>(this));
        visit(static_cast<ScreenMediaPanels *>(this));
        visit(static_cast<FunctionKeyRows *>(this));
        visit(static_cast<CanvasReports *>(this));
        visit(static_cast<WebPageReports *>(this));
        visit(static_cast<ScreenMediaUpload *>(this));
        visit(static_cast<BackgroundPlugins *>(this));
        visit(static_cast<ViewCellActions *>(this));
        visit(static_cast<CellSelection *>(this));
        visit(static_cast<BackgroundAreaMenus *>(this));
    }

    CellKeyImages cellImages;
};

#pragma once

#include "common/kxservices.h"
#include "device/cellkeyimages.h"
#include "device/viewservices.h"
#include "cell/kxactioncanvaslabel.h"

#include <QLabel>
#include <QStringList>

// The subsystems above the device views, for tests that build views or windows without the
// assembly: keys show the cells' own images (or keyImageData at every key), the microphone
// reads `microphone`, and a view gets no page bar, GIF player, screensaver slots or F-key row.
// What the views ask of them is recorded. Provided for as long as it lives; a test overrides
// what it needs.
class KXViewServicesStandIn : public DefaultBackgroundVideos,
                              public KeyImageSource,
                              public MicrophoneLevel,
                              public PageBars,
                              public ConnectionHelp,
                              public ScreenMediaPanels,
                              public FunctionKeyRows
{
public:
    KXViewServicesStandIn() { provideAll(); }
    // Provides every one of them again (after another stand-in was withdrawn).
    void provideAll()
    {
        KXServices::provide<DefaultBackgroundVideos>(this);
        KXServices::provide<KeyImageSource>(this);
        KXServices::provide<MicrophoneLevel>(this);
        KXServices::provide<PageBars>(this);
        KXServices::provide<ConnectionHelp>(this);
        KXServices::provide<ScreenMediaPanels>(this);
        KXServices::provide<FunctionKeyRows>(this);
    }
    // A quiet stand-in, kept for the run, for each of them that nobody provides: the test views
    // and canvases ask for it, so a test provides only what it looks at.
    static void provideWhereMissing()
    {
        static KXViewServicesStandIn quiet(Quiet{});
        quiet.fillMissing<DefaultBackgroundVideos>();
        quiet.fillMissing<KeyImageSource>();
        quiet.fillMissing<MicrophoneLevel>();
        quiet.fillMissing<PageBars>();
        quiet.fillMissing<ConnectionHelp>();
        quiet.fillMissing<ScreenMediaPanels>();
        quiet.fillMissing<FunctionKeyRows>();
    }
    ~KXViewServicesStandIn() override
    {
        KXServices::withdraw<DefaultBackgroundVideos>(this);
        KXServices::withdraw<KeyImageSource>(this);
        KXServices::withdraw<MicrophoneLevel>(this);
        KXServices::withdraw<PageBars>(this);
        KXServices::withdraw<ConnectionHelp>(this);
        KXServices::withdraw<ScreenMediaPanels>(this);
        KXServices::withdraw<FunctionKeyRows>(this);
    }
    KXViewServicesStandIn(const KXViewServicesStandIn &) = delete;
    KXViewServicesStandIn &operator=(const KXViewServicesStandIn &) = delete;

    void installDefaultVideo(const QString &modelKey, const QString &serialNumber, const QString &video) override
    {
        defaultVideos.append(modelKey + QLatin1Char('|') + serialNumber + QLatin1Char('|') + video);
    }
    ImageStruct keyImage(KXActionCanvasLabel *cell) override
    {
        return keyImageData.isEmpty() ? cellImages.keyImage(cell)
                                      : ImageStruct::keyImage(cell->getLocation(), keyImageData);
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

    QByteArray keyImageData;
    int microphone = -1;
    // "<model key>|<serial number>|<video>" per default video installed.
    QStringList defaultVideos;
    int connectionHelpShown = 0;

private:
    struct Quiet {};
    explicit KXViewServicesStandIn(Quiet) {}
    template<typename Interface>
    void fillMissing()
    {
        if (!KXServices::isProvided<Interface>())
            KXServices::provide<Interface>(this);
    }

    CellKeyImages cellImages;
};

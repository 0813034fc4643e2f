#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>

class KXActionCanvasLabel;
class KXDeviceDisplayWidget;
class KXRiqualBackGroundStyle;
struct VedioFloatPair;
struct VedioFloatPair_IMAGE;

// What the screen background editor needs of the stored backgrounds and of the key cells, and
// what the background subsystem offers to the rest of the program. The stored-background
// operations belong to the device's screen media (which knows where each model keeps them);
// until that work installs its own, the settings-file records of the device are used.
namespace ScreenBackgrounds {

struct StoreServices
{
    // A video of the keys (top) or knob area: copies the file into the store, stores the
    // placement, returns the stored copy's path (empty when nothing was copied).
    std::function<QString(KXDeviceDisplayWidget *, const VedioFloatPair &, const QString &path,
                          const QString &name, bool top)>
        saveVedioJson;
    // The same for the whole screen; an empty path stores the placement alone.
    std::function<QString(KXDeviceDisplayWidget *, const VedioFloatPair &, const QString &path,
                          const QString &name)>
        saveVedioJsonFullScreen;
    // The still pictures: position, keys-area preview, knob-area preview, device image,
    // visible image, file name, isTop, isFullScreen, isVideo.
    std::function<void(KXDeviceDisplayWidget *, const VedioFloatPair_IMAGE &, const QPixmap &, const QPixmap &,
                       const QImage &, const QImage &, const QString &, bool, bool, bool)>
        saveVedioJsonImage;
    // Clears the stored background of the keys (true) or knob area, on the device and on screen.
    std::function<void(KXDeviceDisplayWidget *, bool top)> clearArea;
    // Forgets the stored whole-screen video.
    std::function<void(KXDeviceDisplayWidget *)> clearFull;
    // A key cell's background picture of the keys (true) or knob area; a null pixmap removes it.
    std::function<void(KXActionCanvasLabel *, const QPixmap &, bool top)> setCellBackground;
};

// Installs the operations; empty members keep the default.
void setStoreServices(const StoreServices &services);
const StoreServices &storeServices();

// Starts a background video on an area of a view (0 knob, 1 keys, 2 whole screen): the decoder
// goes into the view's slot (ending the one there) and runs. False when the view has no device.
bool startVideo(KXDeviceDisplayWidget *view, int area, const QString &path, const VedioFloatPair &pair);

// Opens a new screen background editor for the view's device (the previous editor goes),
// application-modal, and loads the file. isTop 0 or 1 chooses the knob or keys area (its entry
// of the editor's area list) as the recording toolbar does; -1 leaves the editor's own choice.
// Null when the view has no device.
KXRiqualBackGroundStyle *openEditor(KXDeviceDisplayWidget *view, const QString &path, int isTop = -1);

} // namespace ScreenBackgrounds

#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

class KXActionCanvasLabel;
class KXDeviceDisplayWidget;
class KXRiqualBackGroundStyle;
struct VedioFloatPair;
struct VedioFloatPair_IMAGE;

// What the screen background editor needs of the stored backgrounds and of the key cells, and
// what the background subsystem offers to the rest of the program. The stored-background
// operations belong to the device's screen media (which knows where each model keeps them); it
// provides them (KXServices).
class ScreenBackgroundStore
{
public:
    virtual ~ScreenBackgroundStore() = default;
    // A video of the keys (top) or knob area: copies the file into the store, stores the
    // placement, returns the stored copy's path (empty when nothing was copied).
    virtual QString saveVedioJson(KXDeviceDisplayWidget *view, const VedioFloatPair &pair, const QString &path,
                                  const QString &name, bool top) = 0;
    // The same for the whole screen; an empty path stores the placement alone.
    virtual QString saveVedioJsonFullScreen(KXDeviceDisplayWidget *view, const VedioFloatPair &pair,
                                            const QString &path, const QString &name) = 0;
    // The still pictures: position, keys-area preview, knob-area preview, device image,
    // visible image, file name, isTop, isFullScreen, isVideo.
    virtual void saveVedioJsonImage(KXDeviceDisplayWidget *view, const VedioFloatPair_IMAGE &position,
                                    const QPixmap &top, const QPixmap &bottom, const QImage &device,
                                    const QImage &visible, const QString &name, bool isTop, bool isFullScreen,
                                    bool isVideo) = 0;
    // Clears the stored background of the keys (true) or knob area, on the device and on screen.
    virtual void clearArea(KXDeviceDisplayWidget *view, bool top) = 0;
    // Forgets the stored whole-screen video.
    virtual void clearFull(KXDeviceDisplayWidget *view) = 0;
    // A key cell's background picture of the keys (true) or knob area; a null pixmap removes it.
    virtual void setCellBackground(KXActionCanvasLabel *cell, const QPixmap &picture, bool top) = 0;
};

namespace ScreenBackgrounds {

// Starts a background video on an area of a view (0 knob, 1 keys, 2 whole screen): the decoder
// goes into the view's slot (ending the one there) and runs. False when the view has no device.
bool startVideo(KXDeviceDisplayWidget *view, int area, const QString &path, const VedioFloatPair &pair);

// A new screen background editor for the view's device (the previous editor goes),
// application-modal, its area chosen as for openEditor, placed centred on the view's window and
// not shown yet. Null when the view has no device.
KXRiqualBackGroundStyle *newEditor(KXDeviceDisplayWidget *view, int isTop = -1);

// Opens a new screen background editor for the view's device (the previous editor goes),
// application-modal, and loads the file. isTop 0 or 1 chooses the knob or keys area (its entry
// of the editor's area list) as the recording toolbar does; -1 leaves the editor's own choice.
// Null when the view has no device.
KXRiqualBackGroundStyle *openEditor(KXDeviceDisplayWidget *view, const QString &path, int isTop = -1);

} // namespace ScreenBackgrounds

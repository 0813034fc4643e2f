#pragma once

#include <QList>
#include <QString>

class KXActionCanvasLabel;
class KXDevice;
class QWidget;
class QTimer;

// What a cell needs of the device view that owns its device. The view is the QObject parent of
// the KXDevice; it implements this so that a cell reaches it without knowing the view's class.
class KXCellHost
{
public:
    virtual ~KXCellHost() = default;

    // The host of a device: its parent when that is a view; null otherwise.
    static KXCellHost *of(const KXDevice *device);

    // The view's shared animation tick (10 ms, precise); pumped animations step on it.
    virtual QTimer *animationTick() const = 0;
    // While a full-screen background video plays, only the first ten animated cells move.
    virtual bool isFullScreenVideoRunning() const = 0;
    virtual int getcurrMotionGraphNumber() const = 0;
    virtual bool getcurrLabel(KXActionCanvasLabel *cell) const = 0;

    // Clearing the background areas of a screen-behind-keys view.
    virtual QString getCurrentDeviceUUID() const = 0;
    virtual QString getCurrentDeviceSerialNumber() const = 0;
    virtual QList<KXActionCanvasLabel *> getActionCanvasLabelList() const = 0;
    // Stops the decoders of both areas and of the whole screen and empties the frame queue.
    virtual void stopBackgroundVideos() = 0;
    virtual void clearTouchbarBackground() = 0;
    // Empties the picture of the view's background area when `cellParent` is that area.
    virtual void clearBackgroundAreaPicture(QWidget *cellParent) = 0;
    virtual void deleteActionInteractiveBackgroundLabel() = 0;
    // A key's press effect starts (false: the view's frame sender wakes and draws it) or its key
    // went up (true: the effect runs out). Views without a frame sender ignore it.
    virtual void setKeysReleased(bool released) { Q_UNUSED(released) }
    // The view itself, for repainting.
    virtual QWidget *hostWidget() = 0;
};

#pragma once

#include <QSize>

class KXActionCanvasLabel;
class KXDevice;
class QPixmap;
class QRecursiveMutex;

// What a cell's picture asks of the cell it belongs to. The picture composes from its record and
// reaches its cell only through this, so that it is composed and sent without a widget: from the
// device writer thread, and in tests with a host of their own. The cell provides it through a
// small object it owns.
class KXCellPictureHost
{
public:
    virtual ~KXCellPictureHost() = default;

    // ---- The replica on the window ---------------------------------------------------------
    // The cell's size on the replica: the window's pictures are made to it, and the device size
    // of some controls follows from it.
    virtual QSize replicaSize() const = 0;
    // Whether the cell is an item of a touch strip, which frames its picture with a border.
    virtual bool isTouchStripItem() const = 0;
    // Puts a finished picture on the replica as it is (a frame of the turning wheel).
    virtual void showOnReplica(const QPixmap &pixmap) = 0;

    // ---- Requests to the cell, in the order the picture makes them ----------------------------
    // Makes the replica's picture anew, and the cell tells its listeners (redrawThisPixmap).
    virtual void requestRepaint() = 0;
    // Makes the replica's picture anew without telling anyone.
    virtual void repaintNow() = 0;
    // Sends the device picture, and the cell tells its listeners (sendThisPixmap).
    virtual void requestSend() = 0;
    // Asks for the animation of the shown picture to start, when it animates.
    virtual void requestMotionStart() = 0;
    // Tells the editors that the picture of the chosen cell may have changed.
    virtual void requestChoosingPicture() = 0;
    // Asks the view to clear a background area: with its own current device when useViewDevice,
    // else with device (nothing when that is null).
    virtual void requestBackgroundAreaClear(int area, bool useViewDevice, KXDevice *device) = 0;
    // Asks the touch strip to show the cell's item anew.
    virtual void requestStripRefresh() = 0;
    // Tells the user that no more cells animate while a full-screen video plays.
    virtual void showAnimationLimitTips() = 0;

    // ---- What the cell's runner knows ---------------------------------------------------------
    // Whether the key is held down now: a held key shows its pressed picture.
    virtual bool isPressedNow() const = 0;
    // How often the carousel has moved on: 0 before it first moves, then one more each time.
    virtual int carouselStep() const = 0;
    // Asks the cells a trigger acts on to make their trigger pictures anew.
    virtual void refreshTriggerTargets() = 0;
    // Clears the key a while later, for the keypads that need a pause before a clear.
    virtual void scheduleLateKeyClear() = 0;

    // ---- Identity and locking --------------------------------------------------------------
    // The cell, only to compare with the cells others hold (never dereferenced by the picture).
    virtual KXActionCanvasLabel *identity() = 0;
    // The lock every picture, key report and light command of a cell is queued under.
    virtual QRecursiveMutex &sendLock() = 0;
};

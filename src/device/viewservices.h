#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

class KXActionCanvasLabel;
class KXDevice;
class KXDeviceBackGroundDisplayWidget;
class KXDeviceDisplayWidget;
class PageBar;
class QLabel;
class QWidget;

// What a device view needs from the subsystems above it. Each is provided once (KXServices) by
// its owner; a view asks for it where it needs it.

// Installs a device's default background video: a touch-strip device seen for the first time, or
// default profiles that bring one (the background editor's job).
class DefaultBackgroundVideos
{
public:
    virtual ~DefaultBackgroundVideos() = default;
    virtual void installDefaultVideo(const QString &modelKey, const QString &serialNumber, const QString &video) = 0;
};

// The key images a view sends to its device and the device memory stores: the cells' own
// composition (CellKeyImages).
class KeyImageSource
{
public:
    virtual ~KeyImageSource() = default;
    // The record of a cell's composed key image; empty data when the cell has nothing to show.
    virtual ImageStruct keyImage(KXActionCanvasLabel *cell) = 0;
    // The image a key keeps in the device memory; empty when it has none.
    virtual QByteArray storedKeyImage(KXActionCanvasLabel *cell) = 0;
};

// The microphone input volume in percent; -1 when it cannot be read.
class MicrophoneLevel
{
public:
    virtual ~MicrophoneLevel() = default;
    virtual int microphoneVolume() const = 0;
};

// The page bar of a view (profile and page management), parented to the view; null: the view
// has none and its page moves go nowhere.
class PageBars
{
public:
    virtual ~PageBars() = default;
    virtual PageBar *createPageBar(KXDeviceDisplayWidget *view) = 0;
};

// The connection troubleshooting wizard (diagnostics), for a keypad that stays closed after the
// user asked to reopen it.
class ConnectionHelp
{
public:
    virtual ~ConnectionHelp() = default;
    virtual void showConnectionHelp() = 0;
};

// The media upload's parts of the screen-mode replicas, children of their panels; null: a plain
// label holds the place.
class ScreenMediaPanels
{
public:
    virtual ~ScreenMediaPanels() = default;
    // The GIF player of a GIF panel.
    virtual QLabel *createGifPlayer(QWidget *panel) = 0;
    // The list of screensaver slots of a type-13 replica for the view's device; kept hidden.
    virtual QLabel *createScreensaverSlots(QWidget *panel, KXDevice *device) = 0;
};

// The row of F-key buttons of a keyboard whose F keys take functions (keyboard configuration), a
// child of the view; each button opens the remap popup of the view's device, which sends its
// table when it closes. Null: the replica has no row.
class FunctionKeyRows
{
public:
    virtual ~FunctionKeyRows() = default;
    virtual QWidget *createFunctionKeyRow(KXDeviceDisplayWidget *view) = 0;
};


// What the canvas does with a view's reports: a touch of a full screen becomes its key-down
// there (point, left-hand orientation), and the report prefixes its web pages registered.
class CanvasReports
{
public:
    virtual ~CanvasReports() = default;
    virtual void fullScreenKeyDown(KXDeviceDisplayWidget *view, const QPoint &point, bool left) = 0;
    virtual QStringList webCommands(KXDeviceDisplayWidget *view) = 0;
};

// Hands a keyboard's report to the web pages (plugin server).
class WebPageReports
{
public:
    virtual ~WebPageReports() = default;
    virtual void sendToWebPages(const QByteArray &report) = 0;
};

// The screen media of a view's device (media upload): re-applies the stored background picture of
// a screen-behind-keys model, and opens the window that uploads a boot logo (false) or a
// screensaver (true) to the device.
class ScreenMediaUpload
{
public:
    virtual ~ScreenMediaUpload() = default;
    virtual void reapplyBackground(KXDeviceDisplayWidget *view) = 0;
    virtual void openUploadWindow(KXDeviceDisplayWidget *view, bool screensaver) = 0;
};

// The plugin server's part in a view's interactive background: the background's action joins
// the device's plugin sockets, and whether the action's plugin is connected yet.
class BackgroundPlugins
{
public:
    virtual ~BackgroundPlugins() = default;
    virtual void appendBackgroundDeviceSocket(const QString &action, const QString &modelKey,
                                              const QString &serialNumber) = 0;
    virtual bool isPluginActionConnected(const QString &action) = 0;
};

// What a view has its cells do (their execution half): press (true) or release one as a key and
// a touch, tell a cell's plugin that its inspector appeared (true) or disappeared (false), and
// start a carousel.
class ViewCellActions
{
public:
    virtual ~ViewCellActions() = default;
    virtual void pressCell(KXActionCanvasLabel *cell, bool down) = 0;
    virtual void propertyInspectorVisible(KXActionCanvasLabel *cell, bool shown) = 0;
    virtual void startCarousel(KXActionCanvasLabel *cell) = 0;
    // Starts (true) or stops a carousel cell's timer: carousels rest while their view is away.
    virtual void setCarouselRunning(KXActionCanvasLabel *cell, bool running) = 0;
};

// What the clicks on a view's cells need from the window: whether the Command key is held (the
// user is selecting several cells), and the property inspector's select-an-action tip shown for
// a cell that is released.
class CellSelection
{
public:
    virtual ~CellSelection() = default;
    virtual bool commandKeyHeld() const = 0;
    virtual void showSelectActionTips(KXActionCanvasLabel *cell) = 0;
};

// What a right click on a replica's background area opens: the background menu (media upload).
class BackgroundAreaMenus
{
public:
    virtual ~BackgroundAreaMenus() = default;
    virtual void showBackgroundMenu(KXDeviceBackGroundDisplayWidget *area) = 0;
};

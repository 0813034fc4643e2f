#pragma once

#include <QString>

class KXActionCanvasLabel;

// What the plugin commands ask of a key cell: images a plugin sets, its removed look and the
// messages it relays. The canvas asks for it by type (KXServices); the cell's runner and picture
// answer it (KXCellRunner::pluginOperations).
class CellPluginOperations
{
public:
    virtual ~CellPluginOperations() = default;

    // A plugin file path becomes the image of the cell's current state.
    virtual void setImage(KXActionCanvasLabel *cell, const QString &path) = 0;
    // The cell animates a GIF data URI.
    virtual void startMotionGraph(KXActionCanvasLabel *cell, const QString &dataUri) = 0;
    // Greyed look of a removed plugin's action; notify tells the plugin.
    virtual void pluginRemoved(KXActionCanvasLabel *cell, bool removed, bool notify) = 0;
    // A message (compact JSON) to the cell's inspector, or to the cell's plugin.
    virtual void sendToPropertyInspector(KXActionCanvasLabel *cell, const QString &message) = 0;
    virtual void sendToPlugin(KXActionCanvasLabel *cell, const QString &message) = 0;
    // The full-screen action image on the cell's device, and clearing its keys.
    virtual void setActionFullScreen(KXActionCanvasLabel *cell, const QString &image) = 0;
    virtual void clearAllPixmap(KXActionCanvasLabel *cell) = 0;
};

#pragma once

#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>

class KXActionCanvasLabel;
class QDropEvent;
class QMimeData;

// What the touch strip asks of the halves of its item cells (image composition, action
// execution and editing of the key cell), of the plugin system and of the profile store. The
// window provides it; while no window is there, an item's image is what the cell shows on
// screen (KXActionTouchBarWidget::shownImage), presses and plugin folders go nowhere and drops
// are not taken.
class StripItemCells
{
public:
    virtual ~StripItemCells() = default;

    // The item's picture as the strip sends it to the device.
    virtual QImage composedImage(KXActionCanvasLabel *item) = 0;
    virtual void setPressedLook(KXActionCanvasLabel *item, bool down) = 0;
    virtual void keyDown(KXActionCanvasLabel *item) = 0;
    virtual void keyUp(KXActionCanvasLabel *item) = 0;
    virtual void setPluginFilePath(KXActionCanvasLabel *item, const QString &folder) = 0;
    // Whether an action dropped onto the strip can become an item: the drop builds the item's
    // record from the drag (dropOnItem), so without it no item is made.
    virtual bool takesDrops() const = 0;
    virtual void dropOnItem(KXActionCanvasLabel *item, QDropEvent *event) = 0;
    // Adds the item's clipboard records (a keyboard copy).
    virtual void copyRecords(KXActionCanvasLabel *item, QList<QMimeData *> *records) = 0;
    // The item's plugin learns its settings.
    virtual void sendSettingsToPlugin(KXActionCanvasLabel *item) = 0;
    // The built-in plugins by name; none while no plugin system runs.
    virtual QHash<QString, QJsonObject> privatePluginsData() = 0;
    // The number of profiles of the strip's device.
    virtual int deviceProfileCount(const QString &modelKey, const QString &serialNumber) = 0;
};

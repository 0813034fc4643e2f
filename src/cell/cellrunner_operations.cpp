#include "cell/cellrunner.h"

#include "cell/cellinputoperations.h"
#include "cell/cellpluginoperations.h"

namespace {

// A key or knob of the device runs the cell's whole action, also while the multi-action editor
// has one of its steps selected.
class CellInput final : public CellInputOperations
{
public:
    void onKeyDown(KXActionCanvasLabel *cell, bool down) override { cell->runner().onKeyDown(down); }
    void sendThisPixmap(KXActionCanvasLabel *cell) override { cell->sendThisPixmap(); }
    void updateThisPixmap(KXActionCanvasLabel *cell) override { cell->redrawThisPixmap(); }
    void performAction(KXActionCanvasLabel *cell, bool keyDown, bool keyUp, int delay, const QString &customUUID,
                       int count) override
    {
        const KXCellRecord::SubjectScope own(cell->record(), -1);
        cell->runner().performAction(keyDown, keyUp, delay, customUUID, count);
    }
    void performActionKeyDown(KXActionCanvasLabel *cell) override
    {
        const KXCellRecord::SubjectScope own(cell->record(), -1);
        cell->runner().performActionKeyDown();
    }
    void performActionKeyUp(KXActionCanvasLabel *cell) override
    {
        const KXCellRecord::SubjectScope own(cell->record(), -1);
        cell->runner().performActionKeyUp();
    }
    void performActionKnob(KXActionCanvasLabel *cell, KnobActionType type, bool held, const QString &kind) override
    {
        const KXCellRecord::SubjectScope own(cell->record(), -1);
        cell->runner().performActionKnob(type, held, kind);
    }
    void dialUp(KXActionCanvasLabel *cell) override
    {
        const KXCellRecord::SubjectScope own(cell->record(), -1);
        cell->runner().dialUp();
    }
    bool haveAction(KXActionCanvasLabel *cell) override { return cell->record().haveAction(); }
    void sendDeviceCoordinates(KXActionCanvasLabel *cell, const QPoint &point, bool left) override
    {
        cell->runner().sendDeviceCoordinates(point, left);
    }
};

class CellPlugin final : public CellPluginOperations
{
public:
    void setImage(KXActionCanvasLabel *cell, const QString &path) override { cell->picture().setImage(path); }
    void startMotionGraph(KXActionCanvasLabel *cell, const QString &dataUri) override
    {
        cell->picture().tryToStartMotionGraphMovie(dataUri);
    }
    void pluginRemoved(KXActionCanvasLabel *cell, bool removed, bool notify) override
    {
        cell->runner().thePluginHaveBeenRemoved(removed, notify);
    }
    void sendToPropertyInspector(KXActionCanvasLabel *cell, const QString &message) override
    {
        cell->runner().sendToPropertyInspector(message);
    }
    void sendToPlugin(KXActionCanvasLabel *cell, const QString &message) override
    {
        cell->runner().sendToPlugin(message);
    }
    void setActionFullScreen(KXActionCanvasLabel *cell, const QString &image) override
    {
        cell->picture().setActionFullScreen(image);
    }
    void clearAllPixmap(KXActionCanvasLabel *cell) override { cell->picture().clearAllPixmap(); }
};

} // namespace

CellInputOperations &KXCellRunner::inputOperations()
{
    static CellInput operations;
    return operations;
}

CellPluginOperations &KXCellRunner::pluginOperations()
{
    static CellPlugin operations;
    return operations;
}

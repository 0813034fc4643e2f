/*
 * Forwards calls made through two abstract interfaces, one for input and one for plugin requests,
 * to the canvas cell passed with each call. The adapter classes hold no data, so a single static
 * object of each can serve many cells, and the two accessors at the end hand them out as interface
 * references. The methods mostly call the matching cell method; a few emit one of its signals or
 * read its record instead.
 */
#include "cell/kxactioncanvaslabel.h"

#include "cell/cellinputoperations.h"
#include "cell/cellpluginoperations.h"

namespace {

// The cell pointer is used without a null test, so a caller must pass a live cell.
class CellInput final : public CellInputOperations
{
public:
    void onKeyDown(KXActionCanvasLabel *cell, bool down) override { cell->onKeyDown(down); }
    void sendThisPixmap(KXActionCanvasLabel *cell) override { emit cell->sigSendThisPixmap(); }
    void updateThisPixmap(KXActionCanvasLabel *cell) override { emit cell->sigUpdateThisPixmap(); }
    void performAction(KXActionCanvasLabel *cell, bool keyDown, bool keyUp, int delay,
                       const QString &customUUID, int count) override
    {
        cell->performAction(keyDown, keyUp, delay, customUUID, count);
    }
    void performActionKeyDown(KXActionCanvasLabel *cell) override { cell->performActionKeyDown(); }
    void performActionKeyUp(KXActionCanvasLabel *cell) override { cell->performActionKeyUp(); }
    void performActionKnob(KXActionCanvasLabel *cell, KnobActionType type, bool held, const QString &kind) override
    {
        cell->performActionKnob(type, held, kind);
    }
    void dialUp(KXActionCanvasLabel *cell) override { cell->dialUp(); }
    // An action whose UUID is empty counts as no action.
    bool haveAction(KXActionCanvasLabel *cell) override { return !cell->record().getActionData().UUID.isEmpty(); }
    void sendDeviceCoordinates(KXActionCanvasLabel *cell, const QPoint &point, bool left) override
    {
        cell->sendDeviceCoordinates(point, left);
    }
};

class CellPlugin final : public CellPluginOperations
{
public:
    void setImage(KXActionCanvasLabel *cell, const QString &path) override { cell->setImage(path); }
    // The data URI selects the overload that takes one; the cell also has a
    // tryToStartMotionGraphMovie() without arguments.
    void startMotionGraph(KXActionCanvasLabel *cell, const QString &dataUri) override
    {
        cell->tryToStartMotionGraphMovie(dataUri);
    }
    void pluginRemoved(KXActionCanvasLabel *cell, bool removed, bool notify) override
    {
        cell->thePluginHaveBeenRemoved(removed, notify);
    }
    void sendToPropertyInspector(KXActionCanvasLabel *cell, const QString &message) override
    {
        cell->sendToPropertyInspector(message);
    }
    void sendToPlugin(KXActionCanvasLabel *cell, const QString &message) override { cell->sendToPlugin(message); }
    void setActionFullScreen(KXActionCanvasLabel *cell, const QString &image) override
    {
        cell->setActionFullScreen(image);
    }
    void clearAllPixmap(KXActionCanvasLabel *cell) override { cell->clearAllPixmap(); }
};

} // namespace

CellInputOperations &KXActionCanvasLabel::inputOperations()
{
    // Built on the first call and kept until the program ends; the language runs this
    // initialisation once even when threads arrive together.
    static CellInput operations;
    return operations;
}

CellPluginOperations &KXActionCanvasLabel::pluginOperations()
{
    static CellPlugin operations;
    return operations;
}

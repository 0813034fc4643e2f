#include "cell/kxactioncanvaslabel.h"

#include "cell/cellinputoperations.h"
#include "cell/cellpluginoperations.h"

namespace {

class CellInput final : public CellInputOperations
{
public:
    void onKeyDown(KXActionCanvasLabel *, bool) override {}
    void sendThisPixmap(KXActionCanvasLabel *cell) override { emit cell->sigSendThisPixmap(); }
    void updateThisPixmap(KXActionCanvasLabel *cell) override { emit cell->sigUpdateThisPixmap(); }
    void performAction(KXActionCanvasLabel *cell, bool keyDown, bool keyUp, int delay,
                       const QString &customUUID, int count) override
    {
        emit cell->sigExecPerformAction(keyDown, keyUp, delay, customUUID, count);
    }
    void performActionKeyDown(KXActionCanvasLabel *) override {}
    void performActionKeyUp(KXActionCanvasLabel *) override {}
    void performActionKnob(KXActionCanvasLabel *, KnobActionType, bool, const QString &) override {}
    void dialUp(KXActionCanvasLabel *cell) override { emit cell->sigPluginDialUp(); }
    bool haveAction(KXActionCanvasLabel *cell) override { return !cell->getActionData().UUID.isEmpty(); }
    void sendDeviceCoordinates(KXActionCanvasLabel *, const QPoint &, bool) override {}
};

class CellPlugin final : public CellPluginOperations
{
public:
    void setImage(KXActionCanvasLabel *, const QString &) override {}
    void startMotionGraph(KXActionCanvasLabel *, const QString &) override {}
    void pluginRemoved(KXActionCanvasLabel *, bool, bool) override {}
    void sendToPropertyInspector(KXActionCanvasLabel *, const QString &) override {}
    void sendToPlugin(KXActionCanvasLabel *, const QString &) override {}
    void setActionFullScreen(KXActionCanvasLabel *, const QString &) override {}
    void clearAllPixmap(KXActionCanvasLabel *) override {}
};

} // namespace

CellInputOperations &KXActionCanvasLabel::inputOperations()
{
    static CellInput operations;
    return operations;
}

CellPluginOperations &KXActionCanvasLabel::pluginOperations()
{
    static CellPlugin operations;
    return operations;
}

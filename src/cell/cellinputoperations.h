#pragma once

#include "cell/knobactions.h"

#include <QPoint>
#include <QString>

class KXActionCanvasLabel;

// What device input asks of a key cell: its pressed look, its images and running its action.
// The canvas's input dispatch and its network test devices ask for it by type (KXServices); the
// cell's runner answers it (KXCellRunner::inputOperations).
class CellInputOperations
{
public:
    using KnobActionType = KXKnobActions::KnobActionType;

    virtual ~CellInputOperations() = default;

    // The cell's pressed look (true) or released look (false).
    virtual void onKeyDown(KXActionCanvasLabel *cell, bool down) = 0;
    virtual void sendThisPixmap(KXActionCanvasLabel *cell) = 0;
    virtual void updateThisPixmap(KXActionCanvasLabel *cell) = 0;
    // A whole press: key-down and/or key-up, the pause between them, the action to run instead
    // of the cell's own (empty: its own) and the repeat count (-1: the action's own).
    virtual void performAction(KXActionCanvasLabel *cell, bool keyDown, bool keyUp, int delay,
                               const QString &customUUID, int count) = 0;
    virtual void performActionKeyDown(KXActionCanvasLabel *cell) = 0;
    virtual void performActionKeyUp(KXActionCanvasLabel *cell) = 0;
    virtual void performActionKnob(KXActionCanvasLabel *cell, KnobActionType type, bool held,
                                   const QString &customUUID) = 0;
    virtual void dialUp(KXActionCanvasLabel *cell) = 0;
    // Whether an action is placed on the cell.
    virtual bool haveAction(KXActionCanvasLabel *cell) = 0;
    // Hands a touch of a full screen to the cell's plugin.
    virtual void sendDeviceCoordinates(KXActionCanvasLabel *cell, const QPoint &point, bool left) = 0;
};

#pragma once

#include "cell/kxactioncanvaslabel.h"
#include "device/kxdevicedisplaywidget.h"

namespace KXTest {

// The key cell (no page button) at a column and row of a device view's key grid, or null.
inline KXActionCanvasLabel *keyCellAt(const KXDeviceDisplayWidget *view, int column, int row)
{
    if (!view)
        return nullptr;
    for (KXActionCanvasLabel *cell : view->getGridCells()) {
        if (cell->record().getColumn() == column && cell->record().getRow() == row
            && cell->record().getController() != QLatin1String("btn"))
            return cell;
    }
    return nullptr;
}

} // namespace KXTest

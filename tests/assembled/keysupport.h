#pragma once

// Finding and choosing keys of the window's device views as a user does: by their place on the
// replica, with a click.

#include "assembledwindow.h"
#include "kxgridcells.h"

#include "cell/kxactioncanvaslabel.h"
#include "device/kxdevicedisplaywidget.h"

#include <QTest>

namespace Assembled {

// The key at a column and row of the view's key grid, or null.
inline KXActionCanvasLabel *keyAt(const KXDeviceDisplayWidget *view, int column, int row)
{
    return KXTest::keyCellAt(view, column, row);
}

// The first cell of the view whose own action is of that kind, or null.
inline KXActionCanvasLabel *cellOfKind(const KXDeviceDisplayWidget *view, const QString &kind)
{
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (cell->record().getThisActionUUID() == kind)
            return cell;
    }
    return nullptr;
}

// A left click on the key, as the user selects it for editing.
inline void selectKey(KXActionCanvasLabel *cell)
{
    QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

} // namespace Assembled

#pragma once

#include "navigation/imagelabel.h"
#include "navigation/navigationgrid.h"

#include <QGridLayout>
#include <QList>
#include <QPoint>

// Tiles in a grid by position, and how many fillers it holds.
struct GridShape
{
    QList<QPoint> tilePlaces;   // (column, row)
    QList<QPoint> fillerPlaces; // (column, row)
};
inline GridShape shapeOf(QGridLayout *grid)
{
    GridShape shape;
    for (int i = 0; i < grid->count(); ++i) {
        int row, column, rows, columns;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        QWidget *widget = grid->itemAt(i)->widget();
        // A filler counts only when clicks pass through it.
        if (NavigationGrid::isFiller(widget)) {
            if (widget->testAttribute(Qt::WA_TransparentForMouseEvents))
                shape.fillerPlaces.append(QPoint(column, row));
        } else if (qobject_cast<ImageLabel *>(widget)) {
            shape.tilePlaces.append(QPoint(column, row));
        }
    }
    return shape;
}

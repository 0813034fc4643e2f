#pragma once

#include <QPoint>
#include <QString>

// How the cells of a device are numbered, per model key:
//  - grid index: the 0-based order in which the device view creates a model's cells;
//  - location: the cell's number on the device (images go out under it, cells are found by it);
//  - key code: what the device reports when a key is pressed or released;
//  - coordinates: column (x) and row (y).
// The four mappings are not inverse to one another for every model, and callers rely on each of
// them as it stands. None keeps state, so all are safe to call from any thread.
namespace Utilities {

// Location of the key cell at a grid index; index + 1 where the model's layout says nothing.
int mapToDeviceLocation(const QString &model, int index);
// Location of the cell for a reported key code; the code itself where the layout says nothing.
int mapToSoftwareLocation(const QString &model, int keyCode);
// Location at the given column and row, or -1.
int getLocationByCoordinates(const QString &model, int column, int row);
int getLocationByCoordinates(const QString &model, const QPoint &coordinates);
// Location for a position text "column,row" as profiles store it, or -1 when the text is not
// made of exactly two parts; a part that is not a number counts as 0.
int getLocationByCoordinates(const QString &model, const QString &position);
// Column and row of a location, or (-1, -1).
QPoint getCoordinatesByLocation(const QString &model, int location);

} // namespace Utilities

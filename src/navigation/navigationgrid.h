#pragma once

#include <QList>

class QGridLayout;
class QWidget;

// Grid placement shared by the navigation pages.
namespace NavigationGrid {

// Puts widget i at row i / columns, column i % columns, and completes a short last row with
// transparent fillers that take no clicks, so tiles of that row keep the width of full rows.
void place(QGridLayout *grid, const QList<QWidget *> &widgets, int columns);

// Whether a grid cell holds one of those fillers.
bool isFiller(const QWidget *widget);

} // namespace NavigationGrid

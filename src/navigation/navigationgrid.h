#pragma once

#include <QList>
#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

// Grid placement shared by the navigation pages.
namespace NavigationGrid {

// Puts widget i at row i / columns, column i % columns, and completes a short last row with
// transparent fillers that take no clicks, so tiles of that row keep the width of full rows.
void place(QGridLayout *grid, const QList<QWidget *> &widgets, int columns);

// Whether a grid cell holds one of those fillers.
bool isFiller(const QWidget *widget);

// What an empty page says: nothing while it has items or still waits for the service; that
// the content service has no address (and where to set one); or, once fetched, that there is
// nothing to show.
QString emptyNotice(int itemCount, bool fetched);
// The grey label that carries that notice; hidden while the notice is empty.
QLabel *makeNoticeLabel(QWidget *parent);
void showNotice(QLabel *label, const QString &notice);

} // namespace NavigationGrid

#pragma once

#include <QJsonArray>
#include <QString>

class KXDeviceDisplayWidget;

// Moving a device view through the pages of its main profile, kept in the profile store: the
// main profile's "Pages" list and its "Current" page. Previous and next wrap around; page
// numbers count from 1.
namespace PageNavigation {

// The 0-based position a step reaches from the current page, wrapping at both ends; a current
// page that is not in the list counts as the first. -1 for an empty list.
int steppedIndex(const QJsonArray &pages, const QString &current, int step);
// The 0-based position of a page number; -1 for 0, negative numbers and numbers past the list.
int numberedIndex(const QJsonArray &pages, int page);

// The view's main profile makes the page current in the store and the view shows it. A profile
// without a page list is its only page: nothing moves.
void step(KXDeviceDisplayWidget *view, int step);
void go(KXDeviceDisplayWidget *view, int page);

} // namespace PageNavigation

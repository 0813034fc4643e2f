#pragma once

#include <QJsonArray>
#include <QString>

// Page moves through a main profile's "Pages" list, as positions: previous and next wrap around;
// page numbers count from 1. For views that move through pages without a page bar.
namespace PageNavigation {

// The 0-based position a step reaches from the current page, wrapping at both ends; a current
// page that is not in the list counts as the first. -1 for an empty list.
int steppedIndex(const QJsonArray &pages, const QString &current, int step);
// The 0-based position of a page number; -1 for 0, negative numbers and numbers past the list.
int numberedIndex(const QJsonArray &pages, int page);

} // namespace PageNavigation

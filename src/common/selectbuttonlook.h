#pragma once

#include <QIcon>
#include <QPoint>
#include <QString>

class QMenu;
class QWidget;

// The look and the menu habits that the drop-down choosers share.
namespace SelectButtonLook {

// The chooser's style sheet: dark button with a down arrow, white 12px text.
QString buttonStyle(bool centredText);
// The menu's style sheet; labelRule adds the grey text of labels inside entries.
QString menuStyle(bool centredItems, bool labelRule);
// The mark of the current entry, ":/images/selected.png".
QIcon selectionMark();

// Removes the old mark, then marks the entry at index when it lies inside the menu, else the
// first entry showing text (when text is not empty), else the first entry. The marked entry
// carries the selection mark and becomes the menu's default action.
void markCurrent(QMenu *menu, int index, const QString &text, const QIcon &mark);
// The screen point under the button's bottom-left corner.
QPoint belowLeft(const QWidget *button);

} // namespace SelectButtonLook

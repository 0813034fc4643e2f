#pragma once

class QWidget;

// What the user has open in hand: a menu, a combo box's list, or a list of the window's own that
// opens over it and closes once it loses the keyboard (the downloads, the notices, the keypads).
// Whatever comes up of its own accord waits while one is open: taking the keyboard would close
// it under the user's hand. GUI thread only.
namespace WindowPopups {

// The list closes when it loses the keyboard, so it counts as a pop-up while it is shown; Escape
// closes it too, handing the keyboard back to where it was when the list opened.
void closesOnFocusLoss(QWidget *list);

// The pop-up open now, or null.
QWidget *open();

} // namespace WindowPopups

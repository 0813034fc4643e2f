#pragma once

class QRect;
class QWidget;

namespace WindowPlacement {

// Places a window of its own (a library, a connection form, a tool window) centred on the
// window of the widget that opens it, kept inside that screen's free area. Without an opener
// on screen it is centred on the primary screen. Call it before showing the window.
void centreOn(QWidget *window, const QWidget *opener);

// Centres the window on its opener's window now, and again whenever it takes a new size (a
// message box lays its words out as it shows, after it was placed by the size it would have
// had) and whenever the opener's window moves or takes a new size (a window manager places a
// window after it shows), until the user moves it. A second call only changes the opener.
void keepCentredOn(QWidget *window, QWidget *opener);

// A box or question made without a parent (so that it keeps its own look, not the window's)
// belongs to the window the user works in: it stays above that window and is kept centred on
// it as keepCentredOn keeps it, as a box of that window would; with no window shown, centred on
// the screen. Call it before showing the box; a box with a parent is left alone.
void keepOverFrontWindow(QWidget *box);

// Shows the window again where it stood before it was hidden (its geometry then, without the
// frame). The place is asked of the window system anew, also when the window still holds it: a
// window manager places a window that names no place of its own wherever it likes each time it
// is shown. Call it instead of show().
void showAt(QWidget *window, const QRect &geometry);

// The window closes on Escape, as a dialog does, unless the part that has the keyboard takes
// the key for itself (an open list, a key being recorded).
void closeOnEscape(QWidget *window);

} // namespace WindowPlacement

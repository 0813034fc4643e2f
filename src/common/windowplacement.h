#pragma once

class QWidget;

namespace WindowPlacement {

// Places a window of its own (a library, a connection form, a tool window) centred on the
// window of the widget that opens it, kept inside that screen's free area. Without an opener
// on screen it is centred on the primary screen. Call it before showing the window.
void centreOn(QWidget *window, const QWidget *opener);

} // namespace WindowPlacement

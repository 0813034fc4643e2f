#pragma once

#include <QImage>

class KXActionCanvasLabel;

// The picture one refresh of a cell composed for its keypad, for the window's replica of the
// same refresh (KXActionCanvasLabel::sendAndShowThisPixmap): a cell sends and then shows it,
// with nothing between. Kept per thread, for the cell of the refresh under way only.
namespace CellSharedCompose {

struct Share
{
    // The cell whose refresh is under way, none otherwise; only compared, so that a picture can
    // tell without knowing the widget.
    const KXActionCanvasLabel *cell = nullptr;
    QImage picture;                     // what its keypad took, until the window takes it
};

inline Share &current()
{
    thread_local Share share;
    return share;
}

} // namespace CellSharedCompose

#pragma once

#include <QString>

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QWidget;
class RiqualSlider;

// The controls both background editors put above the picture: the snapping box, the zoom slider
// and the three fit buttons.
namespace PlacementTools {

// A 20 x 20 button drawn from three pictures (normal, hovered, pressed).
QPushButton *pictureButton(QWidget *parent, const QString &normal, const QString &hover, const QString &pressed);
// The "image snapping" box, checked at first.
QCheckBox *makeSnapBox(QWidget *parent);

struct ZoomTools
{
    RiqualSlider *slider = nullptr;
    QPushButton *widthFit = nullptr;
    QPushButton *heightFit = nullptr;
    QPushButton *defaultFit = nullptr;
};
// Appends the zoom slider (1..100) and the width, height and default fit buttons to a tool row,
// then a stretch.
ZoomTools addZoomTools(QHBoxLayout *row, QWidget *parent);

} // namespace PlacementTools
